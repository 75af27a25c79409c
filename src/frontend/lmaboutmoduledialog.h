#ifndef LUMORA_FRONTEND_LMABOUTMODULEDIALOG_H
#define LUMORA_FRONTEND_LMABOUTMODULEDIALOG_H

#include <QDialog>

class CSwordModuleInfo;

/// Shows the About text of one work; closes when the work is destroyed.
class LMAboutModuleDialog : public QDialog {
    Q_OBJECT
public:
    LMAboutModuleDialog(CSwordModuleInfo* module, QWidget* parent = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags());
};

#endif
