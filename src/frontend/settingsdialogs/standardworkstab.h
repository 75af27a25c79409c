#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_STANDARDWORKSTAB_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_STANDARDWORKSTAB_H

#include "backend/config/clmconfig.h"
#include "util/cpointers.h"

#include <QWidget>

class QComboBox;

/// The desk page's tab of standard works: one list per kind of standard
/// work, each holding the installed works of that kind by description.
class StandardWorksTab : public QWidget, CPointers {
    Q_OBJECT
public:
    StandardWorksTab();

    /// Stores the chosen work of each kind by name. A kind is written only
    /// when its list holds the stored work or the user chose another, so
    /// works that are not installed (or no works at all) keep the setting.
    void save();

private:
    QComboBox* m_combos[CLMConfig::MaxModules];
    bool m_changed[CLMConfig::MaxModules] = {};
};

#endif
