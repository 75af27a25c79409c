#ifndef LUMORA_FRONTEND_LMMODULECHOOSERDIALOG_H
#define LUMORA_FRONTEND_LMMODULECHOOSERDIALOG_H

#include <QDialog>

class CSwordModuleInfo;
class LmBookshelfWidget;
class QDialogButtonBox;
class QLabel;

/// Frame of the dialogs that pick works from a bookshelf tree: a label, the
/// tree and Ok/Cancel. Subclasses give the tree its models and the label its
/// text; activating a work shows its About dialog.
class LmModuleChooserDialog : public QDialog {
    Q_OBJECT
public:
    explicit LmModuleChooserDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QLabel* label() const { return m_captionLabel; }
    LmBookshelfWidget* bookshelfWidget() const { return m_bookshelfWidget; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

    void retranslateUi();

public slots:
    void slotModuleAbout(CSwordModuleInfo* module);

private:
    QLabel* m_captionLabel;
    LmBookshelfWidget* m_bookshelfWidget;
    QDialogButtonBox* m_buttonBox;
};

#endif
