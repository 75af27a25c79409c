#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMTEXTWINDOWHEADER_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMTEXTWINDOWHEADER_H

#include <QStringList>
#include <QWidget>

#include "backend/drivers/cswordmoduleinfo.h"

class CDisplayWindow;
class QHBoxLayout;

/// The row above a read window's text that names each of its works.
/// For now it only names them; the menus to add, replace and remove works
/// are not built yet.
class LmTextWindowHeader : public QWidget {
    Q_OBJECT
public:
    LmTextWindowHeader(CSwordModuleInfo::ModuleType type, QStringList names, CDisplayWindow* window);

public slots:
    void setModules(QStringList names);

private:
    QHBoxLayout* m_layout;
};

#endif
