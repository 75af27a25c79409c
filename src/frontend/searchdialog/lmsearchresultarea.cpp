/*
 * Shows a finished search as a list of works, the hits of the chosen work and a preview of the
 * chosen hit. setSearchResult() empties the area, fills the work list and makes its first entry
 * current; from there signals carry a chosen work to the hit list and a chosen key to a timer.
 * When the timer fires, updatePreview() renders the key and sends the HTML through
 * highlightSearchedText(), which gets its words from QueryParser(). m_searchedText is stored along
 * with the result, so later typing in the search field does not change what is marked.
 */
#include "frontend/searchdialog/lmsearchresultarea.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "backend/rendering/cdisplayrendering.h"
#include "frontend/display/creaddisplay.h"
#include "frontend/searchdialog/cmoduleresultview.h"
#include "frontend/searchdialog/csearchanalysisdialog.h"
#include "frontend/searchdialog/csearchdialog.h"
#include "frontend/searchdialog/csearchresultview.h"
#include "util/gui/tool.h"
#include "util/tool.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <swmodule.h>
#include <versekey.h>

namespace Search {

namespace {

// Loaded whenever no hit is previewed. m_previewEmpty must be true exactly while this page is in
// the display.
const QString emptyPage = QStringLiteral("<html><head/><body></body></html>");

} // namespace

// The order is fixed: initConnections() connects the widgets that initView() creates.
LmSearchResultArea::LmSearchResultArea(QWidget* parent) : QWidget(parent) {
    initView();
    initConnections();
}

// The splitters are children and still exist here; QWidget deletes them only after this body has
// run.
LmSearchResultArea::~LmSearchResultArea() { saveDialogSettings(); }

void LmSearchResultArea::initView() {
    const int m = util::tool::mWidth(this, 1);
    setMinimumSize(QSize(40 * m, 15 * m));
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_noteLabel = new QLabel(this);
    m_noteLabel->setObjectName(QStringLiteral("searchResultNote"));
    // Plain text, so that a reason containing "<" or "&" is shown literally.
    m_noteLabel->setTextFormat(Qt::PlainText);
    m_noteLabel->setWordWrap(true);
    m_noteLabel->setFrameShape(QFrame::StyledPanel);
    m_noteLabel->setMargin(m / 2);
    m_noteLabel->hide();
    layout->addWidget(m_noteLabel);
    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_mainSplitter);

    auto* const left = new QWidget(m_mainSplitter);
    auto* const leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_resultListSplitter = new QSplitter(Qt::Vertical, left);
    leftLayout->addWidget(m_resultListSplitter);
    m_moduleListBox = new CModuleResultView(m_resultListSplitter);
    m_resultListBox = new CSearchResultView(m_resultListSplitter);
    m_resultListSplitter->addWidget(m_moduleListBox);
    m_resultListSplitter->addWidget(m_resultListBox);
    m_mainSplitter->addWidget(left);

    m_displayFrame = new QFrame(m_mainSplitter);
    m_displayFrame->setFrameShape(QFrame::NoFrame);
    m_displayFrame->setFrameShadow(QFrame::Plain);
    auto* const frameLayout = new QVBoxLayout(m_displayFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_previewDisplay = CDisplay::createReadInstance(nullptr, m_displayFrame);
    m_previewDisplay->setText(emptyPage);
    m_previewDisplay->view()->setObjectName(QStringLiteral("searchPreview"));
    m_previewDisplay->view()->setToolTip(tr("Text of the selected search result item"));
    frameLayout->addWidget(m_previewDisplay->view());
    m_mainSplitter->addWidget(m_displayFrame);

    // Must come last, as it reads the work list's size hint and sets the sizes of both splitters,
    // which need their children by then.
    loadDialogSettings();
}

void LmSearchResultArea::initConnections() {
    m_previewTimer = new QTimer(this);
    m_previewTimer->setSingleShot(true);
    // With an interval of 0 a single-shot timer fires as soon as control is back in the event
    // loop. Starting it again before that replaces the pending shot, so several keys chosen in a
    // row give one rendering, that of the last m_previewKey.
    m_previewTimer->setInterval(0);
    connect(m_previewTimer, &QTimer::timeout, this, [this] { updatePreview(m_previewKey); });
    connect(m_resultListBox, &CSearchResultView::keySelected, this, &LmSearchResultArea::schedulePreview);
    connect(m_resultListBox, &CSearchResultView::keyDeselected, this, &LmSearchResultArea::cancelPreview);
    connect(m_moduleListBox, &CModuleResultView::moduleSelected, m_resultListBox,
            &CSearchResultView::setupTree);
    // A preview that is shown or still pending belongs to a hit of the previous work, so it goes
    // when the work changes.
    connect(m_moduleListBox, &CModuleResultView::moduleChanged, this, &LmSearchResultArea::cancelPreview);
    connect(m_moduleListBox, &CModuleResultView::strongsSelected, m_resultListBox,
            &CSearchResultView::setupStrongsTree);
    // splitterMoved comes from dragging the handle, not from setSizes(), so the widths set by this
    // class do not count as the user's choice.
    connect(m_mainSplitter, &QSplitter::splitterMoved, this, [this] { m_listWidthChosen = true; });
}

// Saved main sizes count as chosen by the user and keep fitWorkList() from changing them. Without
// saved sizes the left column starts at the size hint of the work list and the preview gets the
// rest.
void LmSearchResultArea::loadDialogSettings() {
    QList<int> mainSizes = CLMConfig::get(CLMConfig::searchMainSplitterSizes);
    m_listWidthChosen = !mainSizes.isEmpty();
    if (mainSizes.isEmpty()) {
        const int listWidth = m_moduleListBox->sizeHint().width();
        mainSizes = {listWidth, width() - listWidth};
    }
    m_mainSplitter->setSizes(mainSizes);
    const QList<int> resultSizes = CLMConfig::get(CLMConfig::searchResultSplitterSizes);
    // An empty list means nothing was saved; the splitter then keeps its own division.
    if (!resultSizes.isEmpty())
        m_resultListSplitter->setSizes(resultSizes);
}

void LmSearchResultArea::saveDialogSettings() {
    CLMConfig::set(CLMConfig::searchMainSplitterSizes, m_mainSplitter->sizes());
    CLMConfig::set(CLMConfig::searchResultSplitterSizes, m_resultListSplitter->sizes());
}

// The button belongs to the parent widget and is found by its object name. If no such button
// exists, nothing happens, so a new name there must be repeated here.
void LmSearchResultArea::setAnalysisEnabled(bool enabled) {
    if (QWidget* const dialog = parentWidget())
        if (auto* const button = dialog->findChild<QPushButton*>(QStringLiteral("analyseButton")))
            button->setEnabled(enabled);
}

// The order matters: reset() clears m_modules and m_searchedText, so both are set after it, and
// they are set before setupTree() so that the check below can tell whether the area was reset
// meanwhile.
void LmSearchResultArea::setSearchResult(const QList<CSwordModuleInfo*>& modules) {
    const QString searchedText = CSearchDialog::getSearchDialog()->searchText();
    reset();
    m_modules = modules;
    m_searchedText = searchedText;
    m_moduleListBox->setupTree(modules, searchedText);
    // A reload while the hits were grouped has reset the area.
    if (m_modules.isEmpty())
        return;
    // Needs the filled tree, since the column widths depend on its contents.
    fitWorkList();
    m_moduleListBox->setCurrentItem(m_moduleListBox->topLevelItem(0));
    setAnalysisEnabled(true);
}

// Widens the left column to its needed width but leaves the preview at least 20 "m" widths where
// possible. With sizes {200, 600}, an "m" of 10 and 300 needed, the result is {300, 500}; with 700
// needed it stops at {600, 200}. The inner qMax keeps the column from getting narrower than it is
// when the area is small.
void LmSearchResultArea::fitWorkList() {
    if (m_listWidthChosen)
        return;
    // The columns alone are not enough: the frame on both sides and a vertical scroll bar take
    // width from them.
    const int needed = m_moduleListBox->fittedColumnsWidth() + 2 * m_moduleListBox->frameWidth()
                       + m_moduleListBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_moduleListBox);
    const QList<int> sizes = m_mainSplitter->sizes();
    if (sizes.size() != 2 || sizes.at(0) >= needed)
        return;
    const int total = sizes.at(0) + sizes.at(1);
    const int left = qMin(needed, qMax(sizes.at(0), total - 20 * util::tool::mWidth(this, 1)));
    m_mainSplitter->setSizes({left, total - left});
}

void LmSearchResultArea::showSearchNotRun(const QString& reason) {
    m_noteLabel->setText(reason);
    m_noteLabel->show();
}

// Also run at the start of setSearchResult(), so a note from showSearchNotRun() never stays above
// new hits.
void LmSearchResultArea::reset() {
    m_noteLabel->hide();
    m_noteLabel->clear();
    m_moduleListBox->clearResults();
    m_resultListBox->clearResults();
    // Comes after the lists are cleared, so that a preview scheduled while they empty would be
    // stopped as well.
    cancelPreview();
    setAnalysisEnabled(false);
    m_modules.clear();
    m_searchedText.clear();
}

void LmSearchResultArea::schedulePreview(const QString& key) {
    m_previewKey = key;
    m_previewTimer->start();
}

void LmSearchResultArea::cancelPreview() {
    // The timer is null until initConnections() has run.
    if (m_previewTimer)
        m_previewTimer->stop();
    clearPreview();
}

void LmSearchResultArea::clearPreview() {
    // Loading a page costs milliseconds: an empty preview stays as it is.
    if (m_previewEmpty)
        return;
    m_previewDisplay->setText(emptyPage);
    m_previewEmpty = true;
}

// Renders the key in the work that is active now. For a Bible the page spans about two verses on
// either side of the hit, for a commentary the entry itself, and for other works the single key.
// Without an active work the display stays as it is.
void LmSearchResultArea::updatePreview(const QString& key) {
    CSwordModuleInfo* const work = m_moduleListBox->activeModule();
    if (!work)
        return;
    using Settings = Rendering::CTextRendering::KeyTreeItem::Settings;
    Rendering::CDisplayRendering render(CLMConfig::getDisplayOptionDefaults(),
                                        CLMConfig::getFilterOptionDefaults());
    const QList<CSwordModuleInfo*> works{work};
    Settings settings(false, Settings::KeyFaceVerseNumber);
    QString text;

    // Moves a range start at verse 1 back to the heading before it: 2:1 becomes 2:0, and 1:1
    // becomes 0:0, so that introductions are shown too. Other verses stay unchanged.
    const auto toHeading = [](CSwordVerseKey& k) {
        if (k.getVerse() == 1) {
            k.setVerse(0);
            if (k.getChapter() == 1)
                k.setChapter(0);
        }
    };
    if (work->type() == CSwordModuleInfo::Bible || work->type() == CSwordModuleInfo::Commentary) {
        CSwordVerseKey vk(work);
        // Verse 0 and chapter 0 are valid positions only with intros on, so this is set before the
        // key, and on the work's own key as well.
        vk.setIntros(true);
        if (auto* const own = dynamic_cast<sword::VerseKey*>(work->module()->getKey()))
            own->setIntros(true);
        vk.key(key);
        if (work->type() == CSwordModuleInfo::Bible) {
            vk.previous(CSwordVerseKey::UseVerse);
            vk.previous(CSwordVerseKey::UseVerse);
        }
        toHeading(vk);
        const QString start = vk.key();
        QString stop = key;
        if (work->type() == CSwordModuleInfo::Bible) {
            // The steps back and toHeading() have moved vk, so it returns to the hit before
            // stepping forward.
            vk.key(key);
            vk.next(CSwordVerseKey::UseVerse);
            vk.next(CSwordVerseKey::UseVerse);
            stop = vk.key();
            settings.keyRenderingFace = Settings::KeyFaceShortReference;
        } else {
            settings.keyRenderingFace = Settings::KeyFaceNone;
        }
        text = render.renderKeyRange(start, stop, works, key, settings);
    } else {
        text = render.renderSingleKey(key, works, settings);
    }
    m_previewDisplay->setText(highlightSearchedText(text, m_searchedText));
    m_previewEmpty = false;
    // The range starts before the hit, so the view scrolls to the hit's anchor; the page has to be
    // loaded first.
    m_previewDisplay->moveToAnchor(Rendering::CDisplayRendering::keyToHTMLAnchor(key));
}

// Works in two passes: the first cuts the query into words and operators, the second drops the
// operators and what they negate. For "+jesus -god" the tokens are "+", "jesus", "-", "god", and
// only "jesus" is returned.
QStringList LmSearchResultArea::QueryParser(const QString& queryString) {
    QStringList tokens;
    QString token;
    const auto finish = [&] {
        if (!token.isEmpty() && token != QLatin1String("*"))
            tokens << token;
        token.clear();
    };
    // Characters without a branch, such as parentheses, are left out and do not end the token:
    // "(lord" gives "lord".
    for (int i = 0; i < queryString.size(); ++i) {
        const QChar c = queryString.at(i);
        const QChar next = i + 1 < queryString.size() ? queryString.at(i + 1) : QChar();
        if (c.isLetterOrNumber() || c == QLatin1Char('*') || c == QLatin1Char('?')) {
            token += c;
        } else if (c == QLatin1Char(' ')) {
            finish();
        } else if (c == QLatin1Char('"')) {
            // part of a phrase: the token goes on
        } else if (c == QLatin1Char('!') || c == QLatin1Char('-') || c == QLatin1Char('+')) {
            finish();
            tokens << QString(c);
        } else if (c == QLatin1Char('|') && next == QLatin1Char('|')) {
            finish();
            tokens << QStringLiteral("||");
            // Skips the second character of the pair, which would otherwise be looked at again.
            ++i;
        } else if (c == QLatin1Char('&') && next == QLatin1Char('&')) {
            finish();
            tokens << QStringLiteral("&&");
            ++i;
        }
    }
    finish();

    QStringList terms;
    for (int i = 0; i < tokens.size(); ++i) {
        const QString& t = tokens.at(i);
        if (t == QLatin1String("!") || t == QLatin1String("NOT") || t == QLatin1String("-")) {
            // Steps over the negated token as well; after an operator at the end of the query this
            // just ends the loop.
            ++i;
            continue;
        }
        if (t == QLatin1String("||") || t == QLatin1String("OR") || t == QLatin1String("+")
            || t == QLatin1String("AND") || t == QLatin1String("&&"))
            continue;
        // A term of wildcards only would mark empty runs everywhere.
        bool wildcardsOnly = true;
        for (const QChar c : t)
            wildcardsOnly = wildcardsOnly && (c == QLatin1Char('*') || c == QLatin1Char('?'));
        if (!wildcardsOnly)
            terms << t;
    }
    return terms;
}

// Strong's numbers are handled first, by adding a style attribute to the element that carries the
// lemma; the words follow, by putting a span around each match. All insertions go into the same
// string, so each one has to move the search position past what it added.
QString LmSearchResultArea::highlightSearchedText(const QString& content, const QString& searchedText) {
    static const QString openMark = QStringLiteral("<span style=\"background-color:#FFFF66;\">");
    static const QString closeMark = QStringLiteral("</span>");
    static const QString attributeMark = QStringLiteral("style=\"background-color:#FFFF66;\" ");
    static const QRegularExpression lemmaSeparators(QStringLiteral("[ |]"));
    QString result = content;
    // Keeps the marks out of the head. Without a body tag indexOf() gives -1 and the search starts
    // at 0.
    const auto bodyStart = [&result] { return qMax(0, result.indexOf(QLatin1String("<body"))); };

    for (const QString& part : searchedText.split(QRegularExpression(QStringLiteral("\\s")))) {
        const int at = part.indexOf(QLatin1String("strong:"));
        if (at < 0)
            continue;
        // 7 is the length of "strong:".
        const QString number = part.mid(at + 7);
        if (number.isEmpty())
            continue;
        const QString plainNumber = util::tool::normalizedStrongsNumber(number);
        int index = bodyStart();
        for (;;) {
            index = result.indexOf(QLatin1String("lemma="), index, Qt::CaseInsensitive);
            if (index < 0)
                break;
            const int open = result.indexOf(QLatin1Char('"'), index);
            const int close = open < 0 ? -1 : result.indexOf(QLatin1Char('"'), open + 2);
            // Zero-padded numbers ("H0430") hold the plain one too.
            bool holds = false;
            if (close > open) {
                const QString value = result.mid(open + 1, close - open - 1);
                holds = value.contains(number);
                for (const QString& lemma : value.split(lemmaSeparators, Qt::SkipEmptyParts))
                    holds = holds || util::tool::normalizedStrongsNumber(lemma).contains(plainNumber);
            }
            if (holds) {
                // Goes right before "lemma=", inside the tag. Adding its length puts index back on
                // "lemma=", and the 6 below steps over that word, so the same attribute is not
                // found twice.
                result.insert(index, attributeMark);
                index += attributeMark.size();
            }
            index += 6;
        }
    }

    for (const QString& term : QueryParser(searchedText)) {
        QString pattern;
        QRegularExpression::PatternOptions options = QRegularExpression::CaseInsensitiveOption;
        int step;
        if (term.contains(QLatin1Char('*'))) {
            // Inverted greediness makes "\S*" take as little as it can: "lo*d" marks "lord", while
            // "god*" marks just "god" in "godly". A greedy match would run on into a tag that
            // follows the word without a space.
            pattern = QString(term).replace(QLatin1Char('*'), QStringLiteral("\\S*"));
            options |= QRegularExpression::InvertedGreedinessOption;
            step = term.size() - 1;
        } else if (term.contains(QLatin1Char('?'))) {
            pattern = QString(term).replace(QLatin1Char('?'), QStringLiteral("\\S?"));
            options |= QRegularExpression::InvertedGreedinessOption;
            step = term.size() - 1;
        } else {
            // Terms from QueryParser() hold just letters, digits and wildcards, so nothing needs
            // escaping. The word boundaries keep "god" from matching inside "godly".
            pattern = QStringLiteral("\\b") + term + QStringLiteral("\\b");
            step = term.size();
        }
        const QRegularExpression re(pattern, options);
        if (!re.isValid())
            continue;
        int index = bodyStart();
        for (;;) {
            const QRegularExpressionMatch match = re.match(result, index);
            if (!match.hasMatch())
                break;
            const int position = match.capturedStart();
            const int length = match.capturedLength();
            if (length == 0) {
                // Nothing to mark: move on, never stay.
                index = position + 1;
                continue;
            }
            // Leaves tag names and attributes alone, including those of spans inserted for earlier
            // terms; otherwise a query for "span" would break the page.
            if (!util::tool::inHTMLTag(position, result)) {
                step = length;
                // The closing mark goes in first: inserting the opening one first would shift the
                // end of the match. The search then goes on behind both marks.
                result.insert(position + length, closeMark);
                result.insert(position, openMark);
                index = position + length + openMark.size() + closeMark.size();
            } else {
                // Moves on by at least one character, so a match inside a tag cannot hold the loop
                // in place.
                index = position + qMax(1, step);
            }
        }
    }
    return result;
}

// The dialog is modal and lives until exec() returns; it works on the modules of the last result,
// which reset() empties.
void LmSearchResultArea::showAnalysis() {
    CSearchAnalysisDialog dialog(m_modules, this);
    dialog.exec();
}

} // namespace Search
