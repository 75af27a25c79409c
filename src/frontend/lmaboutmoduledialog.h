#ifndef LUMORA_FRONTEND_LMABOUTMODULEDIALOG_H
#define LUMORA_FRONTEND_LMABOUTMODULEDIALOG_H

#include <QDialog>
#include <QPointer>

class CSwordModuleInfo;
class QDialogButtonBox;
class QTextEdit;

/// Shows a work's About text, read-only. Closes when the work is destroyed.
class LMAboutModuleDialog : public QDialog {
    Q_OBJECT
public:
    explicit LMAboutModuleDialog(CSwordModuleInfo* module, QWidget* parent = nullptr,
                                 Qt::WindowFlags flags = Qt::WindowFlags());

    void retranslateUi();

private:
    QPointer<CSwordModuleInfo> m_module;
    QTextEdit* m_textEdit;
    QDialogButtonBox* m_buttons;
};

#endif
