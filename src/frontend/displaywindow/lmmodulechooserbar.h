#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMMODULECHOOSERBAR_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMMODULECHOOSERBAR_H

#include <QToolBar>

/// The works toolbar. Its work buttons are not built yet.
class LmModuleChooserBar : public QToolBar {
    Q_OBJECT
public:
    explicit LmModuleChooserBar(QWidget* parent = nullptr);
};

#endif
