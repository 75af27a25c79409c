/*
 * Collects the input of a search: text, search type, works and scope. Each new choice of works,
 * whether from the history box, the chooser or a reloaded library, ends in setModules, which keeps
 * the work pointers, their names and the stored history in step. Scopes are held in the settings
 * as range texts under a name and are parsed only when asked for. Pressing Return in the text
 * field records the text and emits the start signal; the search itself runs elsewhere.
 */
#include "frontend/searchdialog/lmsearchoptionsarea.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/searchdialog/chistorycombobox.h"
#include "frontend/searchdialog/crangechooserdialog.h"
#include "frontend/searchdialog/lmsearchmodulechooserdialog.h"
#include "frontend/searchdialog/lmsearchsyntaxhelpdialog.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "util/gui/tool.h"
#include "util/tool.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

namespace Search {

// The order is fixed: the connections and the settings both need the widgets that initView
// creates.
LmSearchOptionsArea::LmSearchOptionsArea(QWidget* parent) : QWidget(parent) {
    initView();
    initConnections();
    readSettings();
}

// The child widgets still exist here, since QWidget deletes them only after this body has run, so
// their contents can still be read.
LmSearchOptionsArea::~LmSearchOptionsArea() { saveSettings(); }

void LmSearchOptionsArea::initView() {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* const outer = new QHBoxLayout(this);
    auto* const box = new QGroupBox(this);
    outer->addWidget(box);
    auto* const grid = new QGridLayout(box);
    grid->setHorizontalSpacing(3);

    auto* const searchLabel = new QLabel(tr("Search for:"), box);
    searchLabel->setWordWrap(false);
    m_searchTextCombo = new CHistoryComboBox(box);
    m_searchTextCombo->setObjectName(QStringLiteral("searchText"));
    m_searchTextCombo->setToolTip(tr("The text you want to search for"));
    m_searchTextCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_searchTextCombo->setFocusPolicy(Qt::WheelFocus);
    // The box adds nothing by itself on Return; texts enter through addToHistory, setSearchText
    // and readSettings.
    m_searchTextCombo->setInsertPolicy(QComboBox::NoInsert);
    m_searchTextCombo->setDuplicatesEnabled(false);
    searchLabel->setBuddy(m_searchTextCombo);
    m_searchButton = new QPushButton(tr("&Search"), box);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_searchButton->setIcon(util::directory::getIcon(CResMgr::searchdialog::icon));
    m_searchButton->setToolTip(tr("Start to search the text in the chosen works"));
    grid->addWidget(searchLabel, 0, 0);
    grid->addWidget(m_searchTextCombo, 0, 1);
    grid->addWidget(m_searchButton, 0, 2);

    const int m = util::tool::mWidth(this, 1);
    auto* const typeRow = new QHBoxLayout();
    typeRow->setContentsMargins(0, 0, 0, typeRow->contentsMargins().bottom() + m);
    typeRow->setSpacing(typeRow->spacing() + m);
    // The three buttons share the group box as parent, which makes Qt treat them as one exclusive
    // group. One is checked from the start, so there is a valid type even before the settings are
    // read.
    m_typeAndButton = new QRadioButton(tr("All words"), box);
    m_typeAndButton->setObjectName(QStringLiteral("allWords"));
    m_typeAndButton->setToolTip(tr("All of the words (AND is added between the words)"));
    m_typeAndButton->setChecked(true);
    m_typeOrButton = new QRadioButton(tr("Some words"), box);
    m_typeOrButton->setObjectName(QStringLiteral("someWords"));
    m_typeOrButton->setToolTip(tr("Some of the words (OR is added between the words)"));
    m_typeFreeButton = new QRadioButton(tr("Free"), box);
    m_typeFreeButton->setObjectName(QStringLiteral("freeSyntax"));
    m_typeFreeButton->setToolTip(tr("Full lucene syntax"));
    // The link target is a mere marker: the label does not open it, and a click arrives at
    // syntaxHelp through linkActivated.
    m_syntaxLabel = new QLabel(tr(" (<a href='syntax_help'>full syntax</a>)"), box);
    m_syntaxLabel->setObjectName(QStringLiteral("syntaxHelpLink"));
    m_syntaxLabel->setToolTip(tr("Click the link to get help for search syntax"));
    auto* const freeRow = new QHBoxLayout();
    freeRow->setSpacing(m / 2);
    freeRow->addWidget(m_typeFreeButton);
    freeRow->addWidget(m_syntaxLabel);
    typeRow->addWidget(m_typeAndButton);
    typeRow->addWidget(m_typeOrButton);
    typeRow->addLayout(freeRow);
    typeRow->addStretch(1);
    grid->addLayout(typeRow, 1, 1, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);

    auto* const worksLabel = new QLabel(tr("Works:"), box);
    m_modulesCombo = new QComboBox(box);
    m_modulesCombo->setObjectName(QStringLiteral("worksHistory"));
    m_modulesCombo->setEditable(false);
    m_modulesCombo->setDuplicatesEnabled(false);
    m_modulesCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The width hint follows the fixed minimum of 20 characters and not the entries, since a
    // joined list of many works would otherwise stretch the window.
    m_modulesCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_modulesCombo->setMinimumContentsLength(20);
    worksLabel->setBuddy(m_modulesCombo);
    m_chooseModulesButton = new QPushButton(tr("Ch&oose..."), box);
    m_chooseModulesButton->setObjectName(QStringLiteral("chooseWorks"));
    m_chooseModulesButton->setIcon(util::directory::getIcon(CResMgr::searchdialog::chooseworks_icon));
    m_chooseModulesButton->setToolTip(tr("Choose works for the search"));
    grid->addWidget(worksLabel, 2, 0);
    grid->addWidget(m_modulesCombo, 2, 1);
    grid->addWidget(m_chooseModulesButton, 2, 2);

    auto* const scopeLabel = new QLabel(tr("Scope:"), box);
    scopeLabel->setWordWrap(false);
    m_rangeChooserCombo = new QComboBox(box);
    m_rangeChooserCombo->setObjectName(QStringLiteral("scopeBox"));
    m_rangeChooserCombo->setToolTip(tr("Choose the scope (books/chapters/verses to search in).<br />"
                                       "Applicable for Bibles and commentaries."));
    m_rangeChooserCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scopeLabel->setBuddy(m_rangeChooserCombo);
    m_chooseRangeButton = new QPushButton(tr("S&etup..."), box);
    m_chooseRangeButton->setObjectName(QStringLiteral("setupScopes"));
    m_chooseRangeButton->setIcon(util::directory::getIcon(CResMgr::searchdialog::setupscope_icon));
    m_chooseRangeButton->setToolTip(tr("Configure predefined scopes for search"));
    grid->addWidget(scopeLabel, 3, 0);
    grid->addWidget(m_rangeChooserCombo, 3, 1);
    grid->addWidget(m_chooseRangeButton, 3, 2);

    setMinimumSize(minimumSizeHint());
    refreshRanges();
    m_searchTextCombo->setFocus();
    // Keys can arrive at the box, its edit field or its opened list, so all three are watched;
    // eventFilter compares against the same three objects.
    m_searchTextCombo->installEventFilter(this);
    m_searchTextCombo->lineEdit()->installEventFilter(this);
    m_searchTextCombo->view()->installEventFilter(this);
}

void LmSearchOptionsArea::initConnections() {
    connect(m_searchTextCombo->lineEdit(), &QLineEdit::returnPressed, this,
            &LmSearchOptionsArea::slotSearchTextEditReturnPressed);
    connect(m_chooseModulesButton, &QPushButton::clicked, this, &LmSearchOptionsArea::chooseModules);
    connect(m_chooseRangeButton, &QPushButton::clicked, this, &LmSearchOptionsArea::setupRanges);
    // The activated signal comes only from a choice by the user. The setCurrentIndex calls in
    // setModules do not raise it, so there is no loop back into moduleListTextSelected.
    connect(m_modulesCombo, qOverload<int>(&QComboBox::activated), this,
            &LmSearchOptionsArea::moduleListTextSelected);
    connect(m_syntaxLabel, &QLabel::linkActivated, this, &LmSearchOptionsArea::syntaxHelp);
}

void LmSearchOptionsArea::readSettings() {
    for (const QString& text : CLMConfig::get(CLMConfig::searchTexts))
        if (!text.isEmpty())
            m_searchTextCombo->addItem(text);
    // An entry is the joined names of one choice of works, as setModules wrote it. The tooltip
    // repeats it in full because the box may cut it off.
    const QStringList works = CLMConfig::get(CLMConfig::searchModulesHistory);
    for (int i = 0; i < works.size(); ++i) {
        m_modulesCombo->insertItem(i, works.at(i));
        m_modulesCombo->setItemData(i, works.at(i), Qt::ToolTipRole);
    }
    // No work is chosen yet: the box shows none of the earlier choices.
    m_modulesCombo->setCurrentIndex(-1);
    // The numbers match those searchType returns; a value other than 0 or 1 selects the free
    // syntax.
    switch (CLMConfig::get(CLMConfig::searchType)) {
    case 0: m_typeAndButton->setChecked(true); break;
    case 1: m_typeOrButton->setChecked(true); break;
    default: m_typeFreeButton->setChecked(true); break;
    }
}

// The history of works is missing here because setModules stores it at each change.
void LmSearchOptionsArea::saveSettings() {
    CLMConfig::set(CLMConfig::searchTexts, m_searchTextCombo->historyItems());
    CLMConfig::set(CLMConfig::searchType, searchType());
}

QString LmSearchOptionsArea::searchText() const { return m_searchTextCombo->currentText(); }

QWidget* LmSearchOptionsArea::searchTextBox() const { return m_searchTextCombo; }

// These numbers are written to the settings and steer prepareSearchText, so they must keep their
// meaning.
int LmSearchOptionsArea::searchType() const {
    if (m_typeAndButton->isChecked())
        return 0;
    if (m_typeOrButton->isChecked())
        return 1;
    return 2;
}

// Reuses an equal entry instead of adding a second one; the box's own duplicate check covers only
// what the user enters. With the entries "faith" and "hope", setting "hope" picks index 1, while
// "love" is inserted at index 0. The comparison is case-sensitive.
void LmSearchOptionsArea::setSearchText(const QString& text) {
    int index = -1;
    for (int i = 0; i < m_searchTextCombo->count() && index < 0; ++i)
        if (m_searchTextCombo->itemText(i) == text)
            index = i;
    if (index < 0) {
        m_searchTextCombo->insertItem(0, text);
        index = 0;
    }
    m_searchTextCombo->setCurrentIndex(index);
    // An empty item does not reach the edit field by itself; setting the
    // text it already shows lays the field out again.
    if (m_searchTextCombo->currentText() != text)
        m_searchTextCombo->setEditText(text);
    m_searchTextCombo->setFocus();
}

void LmSearchOptionsArea::addToHistory(const QString& text) { m_searchTextCombo->addToHistory(text); }

// Null and repeated works are dropped and the order of the rest is kept. Works named A, B and
// again A give the text "A, B", which is both the entry shown and the key for finding an equal
// earlier choice; "B, A" counts as a different one.
void LmSearchOptionsArea::setModules(const QList<CSwordModuleInfo*>& modules) {
    m_modules.clear();
    QStringList names;
    for (CSwordModuleInfo* work : modules) {
        if (work == nullptr || m_modules.contains(work))
            continue;
        m_modules.append(work);
        names << work->name();
    }
    // The names are kept apart from the pointers so that findModulesAgain can do without the works
    // themselves.
    m_moduleNames = names;
    const QString text = names.join(QStringLiteral(", "));
    if (m_modulesCombo->count() > 0 && m_modulesCombo->itemText(0) == text) {
        // Chosen last time too: the history stays as it is.
        m_modulesCombo->setCurrentIndex(0);
        m_modulesCombo->setToolTip(text);
        return;
    }
    // An equal older entry is taken out first, so that the insertion below moves it to the front.
    // Leaving the loop at once matters, as the removal shifts the later indices.
    for (int i = 0; i < m_modulesCombo->count(); ++i) {
        if (m_modulesCombo->itemText(i) == text) {
            m_modulesCombo->removeItem(i);
            break;
        }
    }
    // Trimming happens before the insertion: 11 entries shrink to 10 and grow to 11 again, so the
    // box settles at 11 and not at 10. At most one entry is trimmed per call.
    if (m_modulesCombo->count() > 10)
        m_modulesCombo->removeItem(m_modulesCombo->count() - 1);
    m_modulesCombo->insertItem(0, text);
    m_modulesCombo->setItemData(0, text, Qt::ToolTipRole);
    m_modulesCombo->setCurrentIndex(0);
    m_modulesCombo->setToolTip(text);

    // The history is read back from the box after the change, so the settings hold the same order
    // that the user sees.
    QStringList history;
    for (int i = 0; i < m_modulesCombo->count(); ++i)
        history << m_modulesCombo->itemText(i);
    CLMConfig::set(CLMConfig::searchModulesHistory, history);
}

// Undoes the join in setModules, and so relies on names that do not contain a comma followed by a
// space. Names the backend does not know are skipped: choosing "A, B" when B is gone selects A
// alone, and "A" becomes the front entry.
void LmSearchOptionsArea::moduleListTextSelected(int index) {
    const QStringList names = m_modulesCombo->itemText(index).split(QStringLiteral(", "));
    QList<CSwordModuleInfo*> works;
    for (const QString& name : names)
        if (CSwordModuleInfo* const work = CPointers::backend()->findModuleByName(name))
            works.append(work);
    setModules(works);
}

// Call this once the backend holds the new library, because the names are looked up there. Works
// no longer found also drop out of the remembered names, as setModules replaces them. If no works
// were chosen, the history is left untouched.
void LmSearchOptionsArea::findModulesAgain() {
    // The works of the old library are deleted: only their names are read.
    m_modules.clear();
    if (m_moduleNames.isEmpty())
        return;
    QList<CSwordModuleInfo*> works;
    for (const QString& name : m_moduleNames)
        if (CSwordModuleInfo* const work = CPointers::backend()->findModuleByName(name))
            works.append(work);
    setModules(works);
}

void LmSearchOptionsArea::chooseModules() {
    // exec() runs an event loop of its own, during which the parent may be destroyed and the
    // chooser with it. The guarded pointer then turns null, the result is not read, and deleting
    // null does nothing.
    QPointer<LmSearchModuleChooserDialog> chooser = new LmSearchModuleChooserDialog(this);
    chooser->setCheckedModules(QSet<CSwordModuleInfo*>(m_modules.begin(), m_modules.end()));
    // Cancelling leaves the chosen works as they were.
    if (chooser->exec() == QDialog::Accepted && chooser) {
        const QSet<CSwordModuleInfo*> checked = chooser->checkedModules();
        setModules(QList<CSwordModuleInfo*>(checked.begin(), checked.end()));
    }
    delete chooser;
}

// Index 0 is the entry for no scope. Clearing the edit text keeps the history entries, and the
// chosen works are not touched.
void LmSearchOptionsArea::reset(bool keepText) {
    m_rangeChooserCombo->setCurrentIndex(0);
    if (!keepText)
        m_searchTextCombo->clearEditText();
}

// Keeps the entry for no scope at index 0, which scopeChosen and reset depend on. Rebuilding the
// list also drops the current choice of scope.
void LmSearchOptionsArea::refreshRanges() {
    m_rangeChooserCombo->clear();
    m_rangeChooserCombo->insertItem(0, QStringLiteral("[") + tr("No search scope") + QStringLiteral("]"));
    const CLMConfig::StringMap scopes = CLMConfig::get(CLMConfig::searchScopes);
    for (auto it = scopes.constBegin(); it != scopes.constEnd(); ++it)
        m_rangeChooserCombo->addItem(it.key());
    m_rangeChooserCombo->setCurrentIndex(0);
}

// Excludes both index 0, the entry for no scope, and -1, which Qt reports when nothing is current.
bool LmSearchOptionsArea::scopeChosen() const { return m_rangeChooserCombo->currentIndex() > 0; }

// Looks the name up in the settings at each call; a name that is not stored there gives an empty
// text.
QString LmSearchOptionsArea::chosenScopeText() const {
    return CLMConfig::get(CLMConfig::searchScopes).value(m_rangeChooserCombo->currentText());
}

// An empty list means no restriction was chosen or the stored range text is empty. A text that
// yields no verses can look the same, which is what unreadableScope tells apart.
sword::ListKey LmSearchOptionsArea::searchScope() const {
    if (!scopeChosen())
        return sword::ListKey();
    const QString range = chosenScopeText();
    if (range.isEmpty())
        return sword::ListKey();
    return util::tool::parseVerseRanges(range.toUtf8());
}

bool LmSearchOptionsArea::hasSearchScope() const { return searchScope().getCount() > 0; }

// Gives the name of a chosen scope that yields no verses, and an empty text otherwise. If a scope
// called "Letters" is chosen and its stored range is empty, the result is "Letters"; with no scope
// chosen it is empty.
QString LmSearchOptionsArea::unreadableScope() const {
    if (!scopeChosen() || hasSearchScope())
        return QString();
    return m_rangeChooserCombo->currentText();
}

void LmSearchOptionsArea::setupRanges() {
    // The editor deletes itself when it closes.
    auto* const editor = new CRangeChooserDialog(this);
    // Blocks until the editor is closed, so the list below is rebuilt from the scopes stored by
    // then.
    editor->exec();
    refreshRanges();
}

void LmSearchOptionsArea::syntaxHelp() {
    auto* const help = new LmSearchSyntaxHelpDialog(this, Qt::Dialog);
    help->show();
}

// The text enters the history before the signal goes out, so it is recorded whatever the receiver
// does with the request.
void LmSearchOptionsArea::slotSearchTextEditReturnPressed() {
    m_searchTextCombo->addToHistory(m_searchTextCombo->currentText());
    emit sigStartSearch();
}

// Handles the key event on the spot by calling the object's event() directly, which does not pass
// through event filters again. Returning true then ends Qt's own delivery, so the key is neither
// handled twice nor passed up to the parent widgets. The edit field still emits returnPressed,
// because it has processed the key itself.
bool LmSearchOptionsArea::eventFilter(QObject* object, QEvent* event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && (object == m_searchTextCombo || object == m_searchTextCombo->lineEdit()
            || object == m_searchTextCombo->view())) {
        // Return and Escape typed here never reach the dialog's default
        // button and close handling.
        static_cast<QObject*>(object)->event(event);
        event->accept();
        return true;
    }
    return QWidget::eventFilter(object, event);
}

} // namespace Search
