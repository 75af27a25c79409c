/*
 * Carries the state of one text window as plain values: each setter stores what it is given
 * without a check, and the matching getter returns it. Nothing here touches a real window or a
 * file. No field depends on another, so the setters can be called in any order.
 */
#ifndef LUMORA_FRONTEND_PROFILE_CPROFILEWINDOW_H
#define LUMORA_FRONTEND_PROFILE_CPROFILEWINDOW_H

#include "backend/drivers/cswordmoduleinfo.h"

#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

namespace Profile {

/// What a session stores of one text window.
class CProfileWindow {
public:
    // The default lets a record be made before its type is known; setType() fills it in later.
    explicit CProfileWindow(CSwordModuleInfo::ModuleType type = CSwordModuleInfo::UnknownType);

    CSwordModuleInfo::ModuleType type() const { return m_type; }
    void setType(const CSwordModuleInfo::ModuleType& type) { m_type = type; }

    // This and the other getters that return references point into the record: copy the value if
    // it must outlive the record or a later setter call.
    const QRect& geometry() const { return m_windowGeometry; }
    void setGeometry(const QRect& geometry) { m_windowGeometry = geometry; }

    const QStringList& modules() const { return m_modules; }
    void setModules(const QStringList& modules) { m_modules = modules; }

    const QString& key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }

    /// Horizontal, then vertical.
    QPair<int, int> scrollbarPositions() const { return m_scrollbarPositions; }
    void setScrollbarPositions(const int& horizontal, const int& vertical) {
        m_scrollbarPositions = qMakePair(horizontal, vertical);
    }

    bool maximized() const { return m_maximized; }
    void setMaximized(const bool& maximized) { m_maximized = maximized; }

    bool hasFocus() const { return m_hasFocus; }
    void setFocus(const bool& hasFocus) { m_hasFocus = hasFocus; }

    int windowSettings() const { return m_windowSettings; }
    void setWindowSettings(const int& settings) { m_windowSettings = settings; }

    /// 0 for a read window, else the editor kind (1 rich text, 2 plain text).
    int writeWindowType() const { return m_writeWindowType; }
    void setWriteWindowType(const int& type) { m_writeWindowType = type; }

private:
    CSwordModuleInfo::ModuleType m_type;
    // A null rectangle until setGeometry() is called.
    QRect m_windowGeometry;
    QStringList m_modules;
    QString m_key;
    QPair<int, int> m_scrollbarPositions;
    bool m_maximized;
    bool m_hasFocus;
    int m_windowSettings;
    int m_writeWindowType;
};

} // namespace Profile

#endif
