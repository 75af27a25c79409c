#ifndef LUMORA_FRONTEND_PROFILE_CPROFILEMGR_H
#define LUMORA_FRONTEND_PROFILE_CPROFILEMGR_H

#include <QList>
#include <QString>

namespace Profile {

class CProfile;

/// The sessions of the user's sessions folder and the start-up session.
class CProfileMgr {
public:
    CProfileMgr();
    ~CProfileMgr();
    CProfileMgr(const CProfileMgr&) = delete;
    CProfileMgr& operator=(const CProfileMgr&) = delete;

    QList<CProfile*>& profiles() { return m_profiles; }

    /// Makes a new session and writes its file at once. Returns null when the
    /// name cannot be a session file, is the start-up session's, names an
    /// existing session that the user chose not to replace, or the file could
    /// not be written.
    CProfile* create(const QString& name);

    /// Deletes the session's file and destroys the session. False when the
    /// file exists but could not be deleted; the session is kept then.
    bool remove(CProfile* p);
    /// Removes every session of that name; true when at least one was removed.
    bool remove(const QString& name);

    CProfile* profile(const QString& name) const;
    /// Made (and written) on first use when the folder has none.
    CProfile* startupProfile();

    /// Reads the sessions folder again; the start-up session stays.
    void refresh();

private:
    /// The session files of the folder, those nested too deeply to be read
    /// set aside first.
    QStringList listedFiles();
    /// Moves a file that cannot be read safely out of the listing and warns
    /// once about it; true when the file is such a one.
    bool setAsideWhenTooDeep(const QString& entry);

    QList<CProfile*> m_profiles;
    QString m_profilePath;
    CProfile* m_startupProfile;
    // Files already warned about that could not be moved out of the listing.
    QStringList m_refusedFiles;
};

} // namespace Profile

#endif
