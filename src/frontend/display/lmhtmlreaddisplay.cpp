/*
 * Prepares a work's HTML, shows it in a web view and gives its text back for copying. setText adds
 * the page script and a security policy, renews the folders the page may read and passes the
 * result to the view. When the engine clears the script window for the new document, loadJSObject
 * puts the bridge object into it, and from then on the script can reach the program. The view owns
 * the page, while the page deletes the bridge itself. Closing pages also queues one shared
 * clean-up of the engine's memory.
 */
#include "frontend/display/lmhtmlreaddisplay.h"

#include "frontend/display/lmhtmlfindtext.h"

#include <malloc.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QTimer>
#include <QWebFrame>
#include <QWebSettings>
#include <memory>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/managers/cswordbackend.h"
#include "backend/managers/referencemanager.h"
#include "frontend/displaywindow/creadwindow.h"
#include "frontend/display/lmhtmljsobject.h"
#include "frontend/display/lmhtmlreaddisplayview.h"
#include "frontend/display/lmreaddisplaynetworkmanager.h"
#include "util/directory.h"

namespace {

// The page script looks the bridge up under this name, so the two must change together.
const char bridgeName[] = "lmHtmlJsObject";

// Read once per process, once a read succeeded.
QString pageScript;

// The page may run the inserted page script and nothing else: script
// elements, handler attributes and "javascript:" addresses of a work's text
// are refused by the engine, as are plug-ins and frames.
QString securityPolicy() {
    // The hash must match the content of the script element byte for byte. setText therefore puts
    // nothing but pageScript between the tags; a single added space or line break there would make
    // the engine refuse the script.
    const QByteArray hash =
        QCryptographicHash::hash(pageScript.toUtf8(), QCryptographicHash::Sha256).toBase64();
    return QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'sha256-%1'; "
                          "object-src 'none'; frame-src 'none'\">")
        .arg(QString::fromLatin1(hash));
}

QString withSecurityPolicy(const QString& html) {
    // The engine reads the policy only in the head; before the document it
    // lands there too.
    static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString policy = securityPolicy();
    const QRegularExpressionMatch match = head.match(html);
    // The pattern matches "<head>" and "<HEAD lang=...>" but not "<header>". The policy goes
    // directly behind the tag because a policy in a meta element does not cover content that comes
    // before it.
    if (match.hasMatch())
        return QString(html).insert(match.capturedEnd(), policy);
    return policy + html;
}

// Leaves headings and words of Christ in the text and drops notes, numbers and other marks. The
// options belong to the shared backend, not to one key, so this has to run before strippedText is
// called.
void stripFilterOptions() {
    CSwordBackend::FilterOptions options;
    options.footnotes = 0;
    options.strongNumbers = 0;
    options.morphTags = 0;
    options.lemmas = 0;
    options.textualVariants = 0;
    options.scriptureReferences = 0;
    options.headings = 1;
    options.redLetterWords = 1;
    CPointers::backend()->setFilterOptions(options);
}

} // namespace

LmHtmlReadDisplay::LmHtmlReadDisplay(CReadWindow* readWindow, QWidget* parentWidget)
    : QWebPage(parentWidget), CReadDisplay(readWindow) {
    QWebSettings* s = settings();
    // Pages come from the program: no page cache, and a small object cache.
    static const bool bounded = [] {
        // These two settings are static and hold for the whole process, hence the initializer that
        // runs just for the first display. The object cache may keep up to 2 MiB of unused objects
        // and 8 MiB in total.
        QWebSettings::setMaximumPagesInCache(0);
        QWebSettings::setObjectCacheCapacities(0, 2 * 1024 * 1024, 8 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(bounded);
    // Scripting has to stay on for the page script, which reports the mouse and scrolls to
    // anchors. Which scripts may run is limited by the policy that setText adds.
    s->setAttribute(QWebSettings::JavascriptEnabled, true);
    s->setAttribute(QWebSettings::PluginsEnabled, false);
    s->setAttribute(QWebSettings::JavaEnabled, false);
    s->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebSettings::JavascriptCanCloseWindows, false);
    s->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebSettings::OfflineStorageDatabaseEnabled, false);
    s->setAttribute(QWebSettings::OfflineWebApplicationCacheEnabled, false);
    s->setAttribute(QWebSettings::WebGLEnabled, false);

    // Requests of the page for images and other files pass through this manager, which decides on
    // each address. updateAllowedFolders gives it the folders.
    setNetworkAccessManager(new LmReadDisplayNetworkManager(this));

    m_view = new LmHtmlReadDisplayView(this, parentWidget ? parentWidget : readWindow, readWindow);
    m_view->setAcceptDrops(true);
    m_view->setPage(this);
    // Reverses the ownership: the page was created under parentWidget and now belongs to its view,
    // so deleting the view deletes the page too.
    setParent(m_view);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_view->setHtml(QString(), QUrl());

    initJavascript();

    bool ok = connect(this, &QWebPage::loadFinished, this, &LmHtmlReadDisplay::slotLoadFinished);
    Q_ASSERT(ok);
    Q_UNUSED(ok);
}

LmHtmlReadDisplay::~LmHtmlReadDisplay() {
    // The page may not reach the bridge once it is gone.
    disconnect(mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, nullptr, nullptr);
    // The bridge has no parent, and the page script was given no ownership of it, so it must be
    // deleted here.
    delete m_jsObject;
    // The QWebPage base is still alive at this point; the clean-up is therefore queued and not run
    // at once.
    releaseEngineMemory();
}

void LmHtmlReadDisplay::releaseEngineMemory() {
    // Once for all pages closed together, after they are gone: the web
    // engine's caches and collected script objects, and the freed heap, go
    // back, so closed windows do not keep their memory.
    static bool queued = false;
    // Several pages closed in a row share one clean-up. Without an application object there is no
    // event loop to run it in.
    if (queued || QCoreApplication::instance() == nullptr)
        return;
    queued = true;
    // A zero timer fires when control is back in the event loop, after the destructors have
    // finished. With the application as context, the call is dropped if the application goes
    // first.
    QTimer::singleShot(0, QCoreApplication::instance(), []() {
        // Cleared first, so that pages closed later can queue a new clean-up.
        queued = false;
        QWebSettings::clearMemoryCaches();
        malloc_trim(0);
    });
}

void LmHtmlReadDisplay::initJavascript() {
    // If the file cannot be opened the text stays empty, and the next display tries again.
    if (pageScript.isEmpty()) {
        QFile file(util::directory::getJavascriptDir().canonicalPath() + QStringLiteral("/lmhtml.js"));
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd())
                pageScript.append(QString::fromLatin1(file.readLine()));
            file.close();
        }
    }
    // Made even when the script could not be read, because selectAll and slotGoToAnchor use the
    // bridge without a null check.
    m_jsObject = new LmHtmlJsObject(this);
    m_jsObject->setObjectName(QLatin1String(bridgeName));
}

// Runs each time the engine clears the script window, since objects added before are lost then.
// QtOwnership keeps the script's garbage collector from deleting the bridge.
void LmHtmlReadDisplay::loadJSObject() {
    // A fixed name: the page can rename the object, not move it.
    mainFrame()->addToJavaScriptWindowObject(QLatin1String(bridgeName), m_jsObject, QWebFrame::QtOwnership);
}

// The result is ignored: completed is emitted for a failed load as well.
void LmHtmlReadDisplay::slotLoadFinished(bool) {
    emit completed();
}

void LmHtmlReadDisplay::slotGoToAnchor(const QString& anchor) {
    m_jsObject->moveToAnchor(anchor);
}

// Lets the page read the data folders of the works in its window, or of all works of the backend
// when it has no window.
void LmHtmlReadDisplay::updateAllowedFolders() {
    QList<CSwordModuleInfo*> works;
    if (parentWindow())
        works = parentWindow()->modules();
    else if (CPointers::backend())
        works = CPointers::backend()->moduleList();
    QStringList folders;
    for (CSwordModuleInfo* work : works) {
        const QString path = work->config(CSwordModuleInfo::AbsoluteDataPath);
        if (path.isEmpty())
            continue;
        // For a path such as "/works/dict/names", where "names" is just the common start of
        // several file names, isDir is false and the folder "/works/dict" is taken.
        const QFileInfo info(path);
        // A lexicon's data path ends in the file stem.
        folders << (info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    }
    if (auto* manager = qobject_cast<LmReadDisplayNetworkManager*>(networkAccessManager()))
        manager->setAllowedFolders(folders);
}

void LmHtmlReadDisplay::setText(const QString& newText) {
    QString text = newText;
    // The script stands at the end of the body, so the text before it has been parsed when it
    // runs. A text without a lower-case "</body>" gets no script.
    text.replace(QLatin1String("</body>"),
                 QStringLiteral("<script  type=\"text/javascript\">") + pageScript + QStringLiteral("</script></body>"));

    // Dropping the old connection first keeps repeated calls from piling up connections, which
    // would add the bridge several times per document.
    disconnect(mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, nullptr, nullptr);
    const bool ok = connect(mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
                            &LmHtmlReadDisplay::loadJSObject);
    Q_ASSERT(ok);
    Q_UNUSED(ok);

    // Has to come before setHtml, since the new page may request its images as soon as it is
    // parsed.
    updateAllowedFolders();
    m_view->setHtml(withSecurityPolicy(text), QUrl());
    // The kept source contains the page script but not the policy.
    m_currentSource = text;
}

// Gives the page, the selection or the target of the active link as text. Plain text of the whole
// page comes from the window's key, not from the HTML, and ends with its source: a key "faith" in
// a work "Dict" adds a line "(faith, Dict)".
QString LmHtmlReadDisplay::text(const CDisplay::TextType format, const CDisplay::TextPart part) {
    switch (part) {
        case All: {
            if (format == HtmlText)
                return mainFrame()->toHtml();
            CDisplayWindow* window = parentWindow();
            Q_ASSERT(window);
            if (!window)
                return QString();
            CSwordKey* const key = window->key();
            CSwordModuleInfo* const module = key->module();
            // A Bible has no plain text for the whole page here: debug builds stop at the
            // assertion, release builds return an empty string.
            Q_ASSERT(module && module->type() != CSwordModuleInfo::Bible);
            if (!module || module->type() == CSwordModuleInfo::Bible)
                return QString();
            stripFilterOptions();
            return key->strippedText() + QStringLiteral("\n(") + key->key() + QStringLiteral(", ")
                   + module->name() + QLatin1Char(')');
        }
        case Selection: {
            if (format == HtmlText)
                return selectedHtml();
            const QString selection = selectedText();
            return selection.isEmpty() ? QString() : selection;
        }
        case AnchorOnly: {
            QString module;
            QString key;
            ReferenceManager::Type type;
            // The work named in the link is dropped; callers of AnchorOnly get the key alone.
            ReferenceManager::decodeHyperlink(activeAnchor(), module, key, type);
            return key;
        }
        case AnchorTextOnly:
        case AnchorWithText: {
            QString moduleName;
            QString keyName;
            ReferenceManager::Type type;
            ReferenceManager::decodeHyperlink(activeAnchor(), moduleName, keyName, type);
            CSwordModuleInfo* module = CPointers::backend()->findModuleByName(moduleName);
            if (!module)
                return QString();
            std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(module));
            if (!key)
                return QString();
            key->key(keyName);
            // The text alone is returned with the filter options as they stand; the form with the
            // source line sets them first.
            if (part == AnchorTextOnly)
                return key->strippedText();
            stripFilterOptions();
            return key->strippedText() + QStringLiteral("\n(") + key->key() + QStringLiteral(", ")
                   + module->name() + QLatin1Char(')');
        }
    }
    return QString();
}

bool LmHtmlReadDisplay::hasSelection() {
    return !selectedText().isEmpty();
}

QWidget* LmHtmlReadDisplay::view() {
    return m_view;
}

// The page is made editable for just these two actions, which work on the caret. Their order
// matters: the second extends the selection from where the first has put the caret.
void LmHtmlReadDisplay::selectAll() {
    m_jsObject->setBodyEditable(true);
    m_view->page()->triggerAction(QWebPage::MoveToStartOfDocument, true);
    m_view->page()->triggerAction(QWebPage::SelectEndOfDocument, true);
    m_jsObject->setBodyEditable(false);
}

void LmHtmlReadDisplay::moveToAnchor(const QString& anchor) {
    slotGoToAnchor(anchor);
}

void LmHtmlReadDisplay::openFindTextDialog() {
    if (parentWindow() && parentWindow()->mdi())
        showLmHtmlFindText(parentWindow()->mdi());
}

// A click on a link reaches the program through LmHtmlJsObject::mouseClick instead.
bool LmHtmlReadDisplay::acceptNavigationRequest(QWebFrame*, const QNetworkRequest&, NavigationType) {
    // Pages come only from setText; links are followed by the program.
    return false;
}

// A null result means that embedded objects in the text stay without a widget.
QObject* LmHtmlReadDisplay::createPlugin(const QString&, const QUrl&, const QStringList&, const QStringList&) {
    return nullptr;
}

// A null result refuses a new window, for example for a link with a "_blank" target.
QWebPage* LmHtmlReadDisplay::createWindow(WebWindowType) {
    return nullptr;
}
