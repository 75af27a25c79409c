#ifndef LUMORA_FRONTEND_PROFILE_CPROFILE_H
#define LUMORA_FRONTEND_PROFILE_CPROFILE_H

#include "frontend/cmdiarea.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace Profile {

class CProfileWindow;

/// One saved session and its XML file.
class CProfile {
public:
    /// Opens an existing session by its file name alone, or creates a new
    /// session (and writes its file at once) by its name alone.
    explicit CProfile(const QString& fileName, const QString& name = QString());
    ~CProfile();
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    /// Reads the file. The records stay owned by the session.
    QList<CProfileWindow*> load();
    /// Writes the whole file through a temporary file, so that a failed write
    /// keeps the old one. A failure is logged and shown; returns false then.
    bool save(const QList<CProfileWindow*>& windows);
    bool save();

    const QString& name() const { return m_name; }
    const QString& filename() const { return m_filename; }
    /// Also rewrites the name stored in the file.
    void setName(const QString& name);

    void setMDIArrangementMode(CMDIArea::MDIArrangementMode mode) { m_mdiArrangementMode = mode; }
    CMDIArea::MDIArrangementMode getMDIArrangementMode() const { return m_mdiArrangementMode; }
    void setMainwindowGeometry(const QByteArray& geometry) { m_mainwindowGeometry = geometry; }
    QByteArray getMainwindowGeometry() const { return m_mainwindowGeometry; }
    void setMainwindowState(const QByteArray& state) { m_mainwindowState = state; }
    QByteArray getMainwindowState() const { return m_mainwindowState; }

    /// The file of a new session of this name inside the given folder, or an
    /// empty string when the name cannot be turned into a file there.
    static QString fileNameForName(const QString& name, const QString& folder);
    /// The same inside the user's sessions folder.
    static QString fileNameForName(const QString& name);

private:
    void init(const QString& fileName);
    void loadBasics();
    void saveBasics();

    QList<CProfileWindow*> m_profileWindows;
    QString m_name;
    QString m_filename;
    CMDIArea::MDIArrangementMode m_mdiArrangementMode;
    QByteArray m_mainwindowGeometry;
    QByteArray m_mainwindowState;
};

} // namespace Profile

#endif
