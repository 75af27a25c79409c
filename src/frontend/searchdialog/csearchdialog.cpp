/*
 * Runs the one search window and the searches started in it. openDialog creates or reuses the
 * dialog, passes on works and text and, if both are given, goes straight to startSearch, which
 * rewrites the text, deals with missing indices and drives the searcher. The finished signal then
 * fills or empties the result area. Chosen works, text and scope live in the options area, while
 * m_searchedWorks holds the works the last search used. A flag for the whole file keeps a second
 * search from starting inside a running one.
 */
#include "frontend/searchdialog/csearchdialog.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/cmoduleindexdialog.h"
#include "frontend/searchdialog/lmsearchoptionsarea.h"
#include "frontend/searchdialog/lmsearchresultarea.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "util/gui/dialoggeometry.h"
#include "util/gui/dialogutil.h"
#include "util/messagehook.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Search {

namespace {

// Set and cleared by startSearch alone. Once it is set, no return may come before the line that
// clears it, or later searches would be refused.
bool searching = false;

/// While the works are searched, their messages are held and shown once
/// each afterwards: a refused query fails in every work alike.
struct HeldMessage {
    util::MessageKind kind;
    QString title;
    QString text;
};
QList<HeldMessage> heldMessages;

int holdMessage(util::MessageKind kind, const QString& title, const QString& text, int buttons,
                int defaultButton) {
    bool known = false;
    for (const HeldMessage& m : heldMessages)
        known = known || (m.kind == kind && m.title == title && m.text == text);
    if (!known)
        heldMessages.append({kind, title, text});
    // Nobody is asked while messages are held, so the caller gets its answer at once: the default
    // button if there is one, else 0x400 if it is among the buttons, else the buttons value as it
    // is.
    if (defaultButton != 0)
        return defaultButton;
    return (buttons & 0x400) ? 0x400 : buttons;
}

} // namespace

CSearchDialog* CSearchDialog::m_staticDialog = nullptr;

void CSearchDialog::openDialog(const QList<CSwordModuleInfo*>& modules, const QString& searchText,
                               QWidget* parentDialog) {
    // Going on would reset the result area and m_searchedWorks under the running search.
    if (searching) {
        qWarning("A search request came while a search runs; it is refused.");
        return;
    }
    // The parent counts only when the dialog is created; a dialog that is still open keeps its
    // first one.
    if (m_staticDialog == nullptr)
        m_staticDialog = new CSearchDialog(parentDialog);
    CSearchDialog* const dialog = m_staticDialog;
    // A text given is set at once: emptying the field first would lay it
    // out twice.
    dialog->reset(!searchText.isEmpty());
    if (!modules.isEmpty())
        dialog->setModules(modules);
    else
        dialog->showModulesSelector();
    dialog->setSearchText(searchText);
    if (dialog->isHidden())
        dialog->show();
    // With works or text missing the user completes the input and starts the search. The dialog is
    // shown before this, as the search may put questions on top of it.
    if (!modules.isEmpty() && !searchText.isEmpty())
        dialog->startSearch();
    dialog->raise();
    dialog->activateWindow();
}

void CSearchDialog::closeDialog() {
    if (m_staticDialog != nullptr)
        m_staticDialog->close();
}

CSearchDialog* CSearchDialog::getSearchDialog() {
    // Callers have to make sure that a dialog exists: where assertions are compiled out, null is
    // returned.
    Q_ASSERT(m_staticDialog);
    return m_staticDialog;
}

bool CSearchDialog::isSearching() { return searching; }

CSearchDialog::CSearchDialog(QWidget* parent) : QDialog(parent) {
    setWindowIcon(util::directory::getIcon(CResMgr::searchdialog::icon));
    setWindowTitle(tr("Search"));
    // Closing deletes the dialog, and the destructor then saves its geometry and clears the static
    // pointer, so the next openDialog builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(&m_searcher, &CSwordModuleSearch::finished, this, &CSearchDialog::searchFinished);
    // The areas and buttons made here have to exist before initConnections, which connects their
    // signals.
    initView();
    loadDialogSettings();
    initConnections();
    if (CSwordBackend* const backend = CPointers::backend())
        connect(backend, &CSwordBackend::sigSwordSetupChanged, this,
                &CSearchDialog::slotSwordSetupChanged);
}

CSearchDialog::~CSearchDialog() {
    saveDialogSettings();
    if (m_staticDialog == this)
        m_staticDialog = nullptr;
}

void CSearchDialog::initView() {
    auto* const layout = new QVBoxLayout(this);
    m_searchOptionsArea = new LmSearchOptionsArea(this);
    layout->addWidget(m_searchOptionsArea);
    m_searchResultArea = new LmSearchResultArea(this);
    layout->addWidget(m_searchResultArea);

    auto* const buttons = new QHBoxLayout();
    m_analyseButton = new QPushButton(tr("&Analyze results..."), this);
    m_analyseButton->setObjectName(QStringLiteral("analyseButton"));
    m_analyseButton->setToolTip(tr("Show a graphical analysis of the search result"));
    m_analyseButton->setEnabled(false);
    buttons->addWidget(m_analyseButton);
    buttons->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_closeButton = new QPushButton(tr("&Close"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setIcon(util::directory::getIcon(CResMgr::searchdialog::close_icon));
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);
}

void CSearchDialog::initConnections() {
    bool ok = connect(m_searchOptionsArea->searchButton(), &QPushButton::clicked, this,
                      &CSearchDialog::startSearch);
    Q_ASSERT(ok);
    ok = connect(m_searchOptionsArea, &LmSearchOptionsArea::sigStartSearch, this,
                 &CSearchDialog::startSearch);
    Q_ASSERT(ok);
    ok = connect(m_closeButton, &QPushButton::clicked, this, &CSearchDialog::closeButtonClicked);
    Q_ASSERT(ok);
    ok = connect(m_analyseButton, &QPushButton::clicked, m_searchResultArea, &LmSearchResultArea::showAnalysis);
    Q_ASSERT(ok);
    Q_UNUSED(ok);
}

void CSearchDialog::loadDialogSettings() {
    util::restoreDialogGeometry(this, CLMConfig::searchDialogWidth, CLMConfig::searchDialogHeight,
                                      CLMConfig::searchDialogX, CLMConfig::searchDialogY);
}

void CSearchDialog::saveDialogSettings() {
    util::saveDialogGeometry(this, CLMConfig::searchDialogWidth, CLMConfig::searchDialogHeight,
                                   CLMConfig::searchDialogX, CLMConfig::searchDialogY);
}

// The dialog keeps no copy of the choice, so two calls can differ if the library is reloaded in
// between.
QList<CSwordModuleInfo*> CSearchDialog::modules() const { return m_searchOptionsArea->modules(); }

void CSearchDialog::setModules(const QList<CSwordModuleInfo*>& modules) {
    m_searchOptionsArea->setModules(modules);
}

QString CSearchDialog::searchText() const { return m_searchOptionsArea->searchText(); }

void CSearchDialog::setSearchText(const QString& text) { m_searchOptionsArea->setSearchText(text); }

sword::ListKey CSearchDialog::searchScope() { return m_searchOptionsArea->searchScope(); }

void CSearchDialog::reset(bool keepText) {
    m_searchOptionsArea->reset(keepText);
    m_searchResultArea->reset();
    m_searchedWorks.clear();
}

void CSearchDialog::showModulesSelector() { m_searchOptionsArea->chooseModules(); }

void CSearchDialog::closeButtonClicked() { close(); }

QString CSearchDialog::prepareSearchText(const QString& text) {
    return prepareSearchText(text, m_searchOptionsArea->searchType());
}

QString CSearchDialog::prepareSearchText(const QString& orig, int searchType) {
    qDebug() << "Original search text:" << orig;
    // Type 2 passes the text on untouched, with its operators and quotes. Type 0 demands all
    // words, and other types leave plain spaces between them.
    if (searchType == 2) {
        qDebug() << "The final search string:" << orig;
        return orig;
    }
    static const QRegularExpression syntaxCharacters(QStringLiteral("[+\\-()!\"~]"));
    static const QRegularExpression andWord(QStringLiteral("\\band\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orWord(QStringLiteral("\\bor\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Runs of typed spaces shrink to one first, as type 0 turns each space into an AND.
    QString text = orig.simplified();
    if (searchType == 0)
        qDebug() << "AND type" << text;
    // This has to precede the next two replacements, because it would strip the quotes they add.
    text.remove(syntaxCharacters);
    if (searchType == 0)
        qDebug() << "After syntax characters removed:" << text;
    // Typed words "and" and "or" are quoted in lower case so that they are searched as words. Only
    // whole words match, so "sand" and "Lord" stay as they are.
    text.replace(andWord, QStringLiteral("\"and\""));
    text.replace(orWord, QStringLiteral("\"or\""));
    if (searchType == 0) {
        qDebug() << "After andor repclaced:" << text;
        // Comes last, or the inserted AND would itself be quoted. For type 0, "faith and (hope)"
        // becomes faith "and" hope and then faith AND "and" AND hope.
        text.replace(QLatin1Char(' '), QStringLiteral(" AND "));
    }
    qDebug() << "The final search string:" << text;
    return text;
}

void CSearchDialog::startSearch() {
    if (searching)
        return;
    const QString originalText = m_searchOptionsArea->searchText();

    static const QRegularExpression fieldPrefixes(QStringLiteral("heading:|footnote:|morph:|strong:"));
    // A field prefix without a word after it counts as no input: "heading: strong:" leaves one
    // space, which simplifies to nothing, and neither the history nor the old result is touched.
    QString blankTest = originalText;
    if (blankTest.remove(fieldPrefixes).simplified().isEmpty())
        return;

    const QString searchText = prepareSearchText(originalText);
    // The history gets the text as typed, not the rewritten query.
    m_searchOptionsArea->addToHistory(originalText);

    const QString unreadable = m_searchOptionsArea->unreadableScope();
    // A null string means that the scope can be used. Otherwise the old result is cleared too, so
    // it cannot be taken for the answer to this search; the flag is not set yet, so returning here
    // is allowed.
    if (!unreadable.isNull()) {
        m_searchResultArea->reset();
        m_searchedWorks.clear();
        util::showWarning(this, tr("Search scope"),
                          tr("The scope \"%1\" holds no verse range that can be read, so nothing "
                             "was searched. Correct it with \"Setup...\" or choose another scope.")
                              .arg(unreadable));
        return;
    }

    searching = true;
    QWidget* const textBox = m_searchOptionsArea->searchTextBox();
    const bool indexed = CSwordModuleSearch::modulesHaveIndices(modules());
    // Events are handled during a search only while indices are built or
    // hits are grouped by Strong's number; only then can the box and the
    // button be reached, and disabling the focused box moves the focus
    // around twice.
    const bool eventsRun = !indexed || originalText.contains(QLatin1String("strong:"));
    if (eventsRun) {
        m_searchOptionsArea->searchButton()->setEnabled(false);
        textBox->setEnabled(false);
    }

    bool go = true;
    // If the user declines, no search runs and the previous result stays on show.
    if (!indexed) {
        const QMessageBox::StandardButton answer = util::showQuestion(
            this, tr("Missing indices"),
            tr("One or more works need indexing before they can be searched.\n"
               "This could take a long time. Proceed with indexing?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            // A reload meanwhile finds the chosen works again by name.
            CModuleIndexDialog::getInstance()->indexUnindexedModules(modules());
        else
            go = false;
    }

    if (go) {
        // A cancelled build leaves works without an index: they are left out.
        m_searchedWorks.clear();
        // modules() is asked again because building indices may have let a reload replace the
        // works. If all had an index from the start, hasIndex is not called.
        for (CSwordModuleInfo* work : modules())
            if (indexed || work->hasIndex())
                m_searchedWorks.append(work);

        const sword::ListKey scope = m_searchOptionsArea->searchScope();
        // An empty scope means no limit; it has to be reset, as the searcher would otherwise keep
        // the scope of an earlier search.
        if (scope.getCount() > 0)
            m_searcher.setSearchScope(scope);
        else
            m_searcher.resetSearchScope();
        m_searcher.setModules(m_searchedWorks);
        m_searcher.setSearchedText(searchText);

        heldMessages.clear();
        const util::MessageHook outer = util::messageHook();
        util::setMessageHook(&holdMessage);
        m_searcher.startSearch();
        // The former hook returns before the held messages are shown, else they would only be held
        // again. They are shown from a copy, so the shared list is already empty by then.
        util::setMessageHook(outer);
        const QList<HeldMessage> messages = heldMessages;
        heldMessages.clear();
        for (const HeldMessage& m : messages)
            util::showBackendMessage(m.kind, m.title, m.text);
    }

    // The condition was fixed before the search, so exactly what was disabled is enabled again,
    // even if indices were built meanwhile.
    if (eventsRun) {
        m_searchOptionsArea->searchButton()->setEnabled(true);
        textBox->setEnabled(true);
    }
    textBox->setFocus();
    searching = false;
}

void CSearchDialog::searchFinished() {
    if (m_searcher.foundItems())
        m_searchResultArea->setSearchResult(m_searchedWorks);
    else
        showNoResult();
    raise();
    activateWindow();
}

void CSearchDialog::showNoResult() {
    // With no hits the area is merely emptied. The extra text appears only if works are chosen but
    // none could be searched, so that this is not mistaken for a search without hits.
    m_searchResultArea->reset();
    // Works were chosen, but none of them has an index to search.
    if (m_searchedWorks.isEmpty() && !modules().isEmpty())
        m_searchResultArea->showSearchNotRun(
            tr("The search did not run: none of the chosen works has a search index, as building it "
               "was cancelled or failed. Search again to build the missing indices."));
}

void CSearchDialog::slotSwordSetupChanged() {
    // The shown result and m_searchedWorks refer to works of the old library and are dropped
    // first; then the options area looks up its chosen works again.
    m_searchResultArea->reset();
    m_searchedWorks.clear();
    m_searchOptionsArea->findModulesAgain();
}

} // namespace Search
