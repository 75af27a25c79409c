#ifndef LUMORA_FRONTEND_KEYCHOOSER_CKEYCHOOSERWIDGET_H
#define LUMORA_FRONTEND_KEYCHOOSER_CKEYCHOOSERWIDGET_H

#include <QStringList>
#include <QWidget>

class CKCComboBox;
class CScrollerWidgetSet;
class QHBoxLayout;

/// An editable combo box of keys with a scroller column beside it. It only
/// reports positions; its owner turns them into keys.
class CKeyChooserWidget : public QWidget {
    Q_OBJECT
public:
    /// Items "1" to count.
    CKeyChooserWidget(int count = 0, QWidget* parent = nullptr);
    /// A copy of the list; no items for a null list.
    CKeyChooserWidget(const QStringList* list, QWidget* parent = nullptr);

    void reset(int count, int index, bool doEmit);
    void reset(const QStringList& list, int index, bool doEmit);
    void reset(const QStringList* list, int index, bool doEmit);

    CKCComboBox* comboBox() const { return m_comboBox; }

    void setToolTips(const QString& comboTip, const QString& nextEntryTip,
                     const QString& scrollButtonTip, const QString& previousEntryTip);

    /// Makes the first item of exactly this text current; without one no
    /// item is current. Emits nothing.
    bool setItem(const QString& item);

signals:
    void changed(int index);
    void focusOut(int index);
    /// Return on a text that is no item of the list.
    void unlistedTextEntered(const QString& text);

public slots:
    void lock();
    void unlock();
    void changeCombo(int n);
    void slotComboChanged(int index);

protected slots:
    void slotReturnPressed();

protected:
    virtual void init();

private:
    static QStringList countList(int count);

    QStringList m_list;
    CKCComboBox* m_comboBox = nullptr;
    QHBoxLayout* m_mainLayout = nullptr;
    CScrollerWidgetSet* m_scroller = nullptr;
    QString m_oldKey;
    bool m_isLocked = false;
    bool m_isResetting = false;
};

#endif
