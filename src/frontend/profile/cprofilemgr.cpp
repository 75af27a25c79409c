/*
 * Keeps the sessions of one folder in memory as owned objects, with the start-up session held
 * apart from the listed ones. The constructor and refresh() both go through listedFiles(), which
 * drops files that are nested too deeply before a CProfile is made for them. remove() deletes the
 * file first and the object afterwards, so that a failed deletion keeps the session listed.
 * Pointers handed out are valid until their session is removed or replaced, or refresh() runs.
 */
#include "frontend/profile/cprofilemgr.h"

#include "frontend/profile/cprofile.h"
#include "util/directory.h"
#include "util/messagehook.h"
#include "util/tool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QtDebug>

namespace Profile {

namespace {
const QString startupName() { return QStringLiteral("_startup_"); }
const QString startupFile() { return QStringLiteral("_startup_.xml"); }
}

// The trailing slash lets file names be appended directly to the folder. The start-up session is
// recognised by its file name here, but by its stored name in refresh().
CProfileMgr::CProfileMgr()
    : m_profilePath(util::directory::getUserSessionsDir().absolutePath() + QLatin1Char('/')),
      m_startupProfile(nullptr) {
    const QStringList files = listedFiles();
    for (const QString& entry : files) {
        if (entry == startupFile())
            m_startupProfile = new CProfile(m_profilePath + entry);
        else
            m_profiles.append(new CProfile(m_profilePath + entry));
    }
}

CProfileMgr::~CProfileMgr() {
    qDeleteAll(m_profiles);
    delete m_startupProfile;
}

QStringList CProfileMgr::listedFiles() {
    QStringList files = QDir(m_profilePath).entryList(QStringList(QStringLiteral("*.xml")));
    // Backwards, so that removing an entry does not shift those still to be checked.
    for (int i = files.size() - 1; i >= 0; --i)
        if (setAsideWhenTooDeep(files.at(i)))
            files.removeAt(i);
    return files;
}

bool CProfileMgr::setAsideWhenTooDeep(const QString& entry) {
    const QString path = m_profilePath + entry;
    QFile file(path);
    // A file that cannot be opened is not judged and stays in the listing.
    if (!file.open(QIODevice::ReadOnly) || util::tool::xmlNestedWithin(QString::fromUtf8(file.readAll())))
        return false;
    // Closed first, as Windows does not let an open file be renamed.
    file.close();
    // Warned about before and still in the folder: left out without a second message.
    if (m_refusedFiles.contains(path))
        return true;

    const QString kept = util::tool::keepFileAside(path);
    // A copy leaves the file in the listing: it is passed over from now on.
    if (kept.isEmpty() || QFile::exists(path))
        m_refusedFiles.append(path);
    const QString text =
        kept.isEmpty()
            ? QObject::tr("The session file %1 is nested too deeply to be read. It could not be set "
                          "aside and is passed over.").arg(path)
            : QObject::tr("The session file %1 is nested too deeply to be read. It has been set "
                          "aside as %2.").arg(path, kept);
    qWarning().noquote() << text;
    // Shown once the program runs, not in the middle of building its window.
    if (QCoreApplication::instance() != nullptr)
        QTimer::singleShot(0, QCoreApplication::instance(), [text] {
            // The text is captured by value, as the function has returned by the time this runs.
            util::showBackendMessage(util::MessageKind::Warning, QObject::tr("Session set aside"), text);
        });
    return true;
}

CProfile* CProfileMgr::create(const QString& name) {
    const QString file = CProfile::fileNameForName(name, m_profilePath);
    // Checked by name and by resulting file, so that no other name that leads to the start-up file
    // can overwrite it.
    if (file.isEmpty() || name == startupName() || file == m_profilePath + startupFile()) {
        qWarning() << "CProfileMgr::create: refused session name" << name;
        return nullptr;
    }
    // A file can exist without a listed session, for example one that refresh() passed over for
    // its duplicate name.
    if (profile(name) != nullptr || QFile::exists(file)) {
        const int answer = util::showBackendMessage(
            util::MessageKind::Question, QObject::tr("Replace Session"),
            QObject::tr("A session named \"%1\" already exists. Do you want to replace it?").arg(name),
            0x00004000 | 0x00010000 /* Yes | No */, 0x00010000);
        if (answer != 0x00004000)
            return nullptr;
    }
    CProfile* const p = new CProfile(QString(), name);
    // The failed write has been reported; a session without a file is not listed.
    if (!QFile::exists(p->filename())) {
        delete p;
        return nullptr;
    }
    // The replaced sessions wrote the same file.
    for (int i = m_profiles.size() - 1; i >= 0; --i)
        if (QDir::cleanPath(m_profiles.at(i)->filename()) == QDir::cleanPath(p->filename()))
            delete m_profiles.takeAt(i);
    // Appended only after the clean-up, which goes by file name and would delete the new session
    // too.
    m_profiles.append(p);
    return p;
}

bool CProfileMgr::remove(CProfile* p) {
    Q_ASSERT(p);
    QFile file(p->filename());
    // A file that is already gone counts as deleted.
    if (file.exists() && !file.remove()) {
        qWarning() << "CProfileMgr::remove: could not delete" << p->filename() << ":" << file.errorString();
        return false;
    }
    // Only a listed session is destroyed; the start-up session is not in the list, so its object
    // stays.
    if (m_profiles.removeOne(p))
        delete p;
    return true;
}

bool CProfileMgr::remove(const QString& name) {
    bool removed = false;
    // A copy, because remove(p) takes entries out of m_profiles during the loop.
    const QList<CProfile*> all = m_profiles;
    for (CProfile* p : all)
        if (p->name() == name && remove(p))
            removed = true;
    return removed;
}

CProfile* CProfileMgr::profile(const QString& name) const {
    for (CProfile* p : m_profiles)
        if (p->name() == name)
            return p;
    return nullptr;
}

CProfile* CProfileMgr::startupProfile() {
    if (m_startupProfile == nullptr)
        m_startupProfile = new CProfile(QString(), startupName());
    return m_startupProfile;
}

void CProfileMgr::refresh() {
    qDeleteAll(m_profiles);
    m_profiles.clear();

    const QStringList files = listedFiles();
    for (const QString& entry : files) {
        CProfile* const p = new CProfile(m_profilePath + entry);
        if (p->name() == startupName()) {
            // A start-up session already held keeps its state in memory; the newly read one is
            // deleted below.
            if (m_startupProfile == nullptr) {
                m_startupProfile = p;
                continue;
            }
        } else if (profile(p->name()) == nullptr) {
            // Of several files with the same session name the first is listed; the others stay on
            // disk.
            m_profiles.append(p);
            continue;
        }
        delete p;
    }
}

} // namespace Profile
