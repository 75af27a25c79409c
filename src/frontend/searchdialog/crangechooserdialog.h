#ifndef LUMORA_FRONTEND_SEARCHDIALOG_CRANGECHOOSERDIALOG_H
#define LUMORA_FRONTEND_SEARCHDIALOG_CRANGECHOOSERDIALOG_H

#include <QDialog>
#include <QListWidgetItem>
#include <QString>

class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace Search {

/// Edits the named search scopes: adds, renames, deletes and edits them,
/// shows each range text parsed while it is typed, restores the predefined
/// scopes and stores the whole set with OK. Deletes itself when closed.
class CRangeChooserDialog : public QDialog {
    Q_OBJECT
public:
    /// One scope of the list: its name is the item's text.
    class RangeItem : public QListWidgetItem {
    public:
        RangeItem(QListWidget* view, QListWidgetItem* after = nullptr,
                  const QString& caption = QString(), const QString& range = QString());
        QString caption() const { return text(); }
        void setCaption(const QString& caption) { setText(caption); }
        const QString& range() const { return m_range; }
        void setRange(const QString& range) { m_range = range; }

    private:
        QString m_range;
    };

    explicit CRangeChooserDialog(QWidget* parent = nullptr);

protected slots:
    virtual void slotDefault();
    virtual void slotOk();
    void addNewRange();
    void editRange(QListWidgetItem* item);
    void parseRange();
    void nameChanged(const QString& name);
    void rangeChanged();
    void deleteCurrentRange();

private:
    void initView();
    void initConnections();
    RangeItem* currentRangeItem() const;
    QString normalizedRangeText() const;

    QListWidget* m_rangeList;
    QListWidget* m_resultList;
    QLineEdit* m_nameEdit;
    QTextEdit* m_rangeEdit;
    QPushButton* m_newRangeButton;
    QPushButton* m_deleteRangeButton;
    QDialogButtonBox* m_buttonBox;
};

} // namespace Search

#endif
