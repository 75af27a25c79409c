/*
 * Turns typed pieces of data into small HTML blocks and shows them in an embedded read display.
 * setInfo sends each item through the decoder for its type and joins the results, while lookupInfo
 * renders a single entry of a named work. Both end in showPage, which remembers the bare content
 * before wrapping it in the display template, so refresh can wrap the same content again after a
 * style change. The decoders read the works through short-lived keys, and a work that is not found
 * or not configured arrives as a null pointer they have to handle.
 */
#include "frontend/cinfodisplay.h"

#include <QAction>
#include <QRegularExpression>
#include <QTextCodec>
#include <QVBoxLayout>
#include <memory>

#include <listkey.h>
#include <swmodule.h>
#include <versekey.h>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cdisplaytemplatemgr.h"
#include "backend/managers/clanguagemgr.h"
#include "backend/managers/cswordbackend.h"
#include "frontend/crossrefrendering.h"
#include "frontend/display/cdisplay.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/display/creaddisplay.h"
#include "util/cpointers.h"

namespace InfoDisplay {

namespace {

// The language code of a work, for a lang attribute (the code comes from the
// work's configuration file).
QString langOf(const CSwordModuleInfo* module) {
    // Falls back to "en" for a null work, so the decoders can call this with a work they failed to
    // find.
    if (!module || !module->language())
        return QStringLiteral("en");
    // Escaped because the result goes straight into an HTML attribute.
    return module->language()->abbrev().toHtmlEscaped();
}

// Positions a temporary key of the work on keyName and returns its rendered text. Without a work,
// or when no key can be made for it, the text is empty. The key is owned here and deleted on
// return.
QString entryText(CSwordModuleInfo* module, const QString& keyName) {
    if (!module)
        return QString();
    std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(module));
    if (!key)
        return QString();
    key->key(keyName);
    return key->renderedText(CSwordKey::NormalText);
}

} // namespace

CInfoDisplay::CInfoDisplay(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    // The display has to exist before showPage is called at the end of this constructor. Only its
    // view goes into the layout.
    m_htmlPart = CDisplay::createReadInstance(nullptr, this);
    m_htmlPart->setMouseTracking(false);
    m_htmlPart->view()->setAcceptDrops(false);

    // A reference clicked inside the panel is opened in the panel itself.
    const bool ok = connect(m_htmlPart->connectionsProxy(), &CDisplayConnections::referenceClicked, this,
                            &CInfoDisplay::lookupInfo);
    // Q_ASSERT compiles to nothing in release builds, and Q_UNUSED then keeps the variable from
    // raising a warning.
    Q_ASSERT(ok);
    Q_UNUSED(ok);

    // Ctrl+C copies the selection while the panel has the focus.
    m_copyAction = new QAction(tr("Copy"), this);
    m_copyAction->setShortcut(QKeySequence::Copy);
    m_copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_copyAction, &QAction::triggered, m_htmlPart->connectionsProxy(),
            &CDisplayConnections::copySelection);
    // The shortcut works only once the action belongs to a widget, because its context is this
    // widget and its children.
    addAction(m_copyAction);

    layout->addWidget(m_htmlPart->view());

    // The help text goes through showPage like any other content, so refresh restyles it too.
    showPage(QStringLiteral("<div class=\"infodisplay\">%1</div>")
                 .arg(tr("<small>This is the Mag viewer area. Hover the mouse over links or other items which "
                         "include some data and the contents appear in the Mag after a short delay. Move the "
                         "mouse into Mag rapidly or lock the view by pressing and holding Shift while moving "
                         "the mouse.</small>")));
}

// The registration is cleared only if it still names this panel, so deleting an older panel does
// not unregister a newer one.
CInfoDisplay::~CInfoDisplay() {
    // No dangling registration once the panel is gone.
    if (CPointers::infoDisplay() == this)
        CPointers::setInfoDisplay(nullptr);
}

QSize CInfoDisplay::sizeHint() const {
    return QSize(100, 150);
}

// Does nothing after setInfo was given an empty list, since that clears the remembered content.
void CInfoDisplay::refresh() {
    if (!m_shownContent.isEmpty())
        showPage(m_shownContent);
}

// Takes an HTML fragment, not a whole page; the template supplies the rest. refresh passes
// m_shownContent itself, so the first assignment may be a self-assignment, which QString allows.
void CInfoDisplay::showPage(const QString& content) {
    m_shownContent = content;
    CDisplayTemplateMgr::Settings settings;
    settings.displayTypeId = QStringLiteral("infodisplay");
    m_htmlPart->setText(CPointers::displayTemplateManager()->fillTemplate(
        CLMConfig::get(CLMConfig::displayStyle), content, settings));
}

// Wraps the pair in a list of one, so that both overloads share the visibility check and the
// decoders.
void CInfoDisplay::setInfo(InfoType type, const QString& data) {
    setInfo(ListInfoData{qMakePair(type, data)});
}

void CInfoDisplay::setInfo(const ListInfoData& list) {
    // A hidden panel decodes nothing and keeps its former content, which refresh would still show.
    if (!isVisible())
        return;
    // An empty list blanks the panel without the template and forgets the content, so a later
    // refresh does not bring the old page back.
    if (list.isEmpty()) {
        m_shownContent.clear();
        m_htmlPart->setText(QStringLiteral("<html></html>"));
        return;
    }
    QString text;
    // The blocks appear in the order of the list. A decoder that finds nothing returns an empty
    // string and so leaves no trace on the page.
    for (const InfoData& item : list) {
        switch (item.first) {
            case Abbreviation:
                text.append(decodeAbbreviation(item.second));
                break;
            case CrossReference:
                text.append(decodeCrossReference(item.second));
                break;
            case Footnote:
                text.append(decodeFootnote(item.second));
                break;
            case Strongs:
                text.append(decodeStrongs(item.second));
                break;
            case Morph:
                text.append(decodeMorph(item.second));
                break;
            case WordTranslation:
                text.append(getWordTranslation(item.second));
                break;
            // Appended without escaping, so the caller must pass HTML here.
            case RawText:
                text.append(item.second);
                break;
            default:
                break;
        }
    }
    showPage(text);
}

// An unknown work leaves the current page as it is. Unlike setInfo, this does not check whether
// the panel is visible.
void CInfoDisplay::lookupInfo(const QString& moduleName, const QString& keyName) {
    CSwordModuleInfo* module = CPointers::backend()->findModuleByName(moduleName);
    if (!module)
        return;
    showPage(QStringLiteral("<div class=\"infodisplay\" lang=\"%1\">%2</div>")
                 .arg(langOf(module), entryText(module, keyName)));
}

// The data is plain text and is escaped. Passing all strings to one arg() call fills the places in
// a single pass, so a "%1" within the data is not taken for a place.
QString CInfoDisplay::decodeAbbreviation(const QString& data) {
    return QStringLiteral("<div class=\"abbreviation\"><h3>%1: %2</h3><p>%3</p></div>")
        .arg(tr("Abbreviation"), QStringLiteral("text"), data.toHtmlEscaped());
}

// Accepts references with or without a leading work name, builds a tree with one item for each
// verse or range, and renders it with CrossRefRendering. Empty data gives just the heading.
QString CInfoDisplay::decodeCrossReference(const QString& data) {
    if (data.isEmpty())
        return QStringLiteral("<div class=\"crossrefinfo\"><h3>%1</h3></div>").arg(tr("Cross references"));

    CSwordModuleInfo* module = CLMConfig::get(CLMConfig::standardBible);
    static const QRegularExpression prefix(QStringLiteral("^[^ ]+:"));
    // Only a colon before the first space can end a work name. "Work:Gen 1:1" gives pos 4, the
    // name "Work" and the references "Gen 1:1". Plain "Gen 1:1" does not match, so pos is -1 and
    // the whole text is kept.
    const QRegularExpressionMatch match = prefix.match(data);
    const int pos = match.hasMatch() ? match.capturedEnd() - 1 : -1;
    if (pos > 0) {
        // A name that is not found keeps the standard Bible as the work, but the prefix is still
        // cut off below.
        if (CSwordModuleInfo* named = CPointers::backend()->findModuleByName(data.left(pos)))
            module = named;
    }
    const QString references = pos >= 0 ? data.mid(pos + 1) : data;

    using Item = Rendering::CTextRendering::KeyTreeItem;
    const Item::Settings settings(false, Item::Settings::KeyFaceShortReference);
    Rendering::CTextRendering::KeyTree tree;
    if (module && module->type() == CSwordModuleInfo::Bible) {
        // Read in the work's own versification; the items get texts that the
        // work's keys read back, which the library's shown texts are not always.
        sword::VerseKey vk;
        if (const auto* own = dynamic_cast<const sword::VerseKey*>(module->module()->getKey()))
            vk.setVersificationSystem(own->getVersificationSystem());
        sword::ListKey refs;
        // If this check fails, refs stays empty and the loop adds no items. "Gen 1:1" is the
        // starting point from which the library completes partial references. With the last
        // argument true, a range such as Gen 1:1-3 comes back as one element with bounds.
        if (CSwordKey::isBoundedList(references))
            refs = vk.parseVerseList(references.toUtf8().constData(), "Gen 1:1", true);
        for (int i = 0; i < refs.getCount(); ++i) {
            sword::SWKey* key = refs.getElement(i);
            auto* range = dynamic_cast<sword::VerseKey*>(key);
            if (range && range->isBoundSet()) {
                // The bound accessors share one key: take each text at once.
                const QString lower = QString::fromUtf8(CSwordVerseKey::parseableText(range->getLowerBound()));
                const QString upper = QString::fromUtf8(CSwordVerseKey::parseableText(range->getUpperBound()));
                tree.append(new Item(lower, upper, module, settings));
            } else {
                // A single verse is an item whose two ends are the same. An element that is not a
                // verse key has no bounds and supplies its own text.
                const QString text = range ? QString::fromUtf8(CSwordVerseKey::parseableText(*range))
                                           : QString::fromUtf8(key->getText());
                tree.append(new Item(text, text, module, settings));
            }
        }
    } else if (module) {
        // Other works have no verse lists to parse, so the whole text is taken as one key.
        tree.append(new Item(references, module, settings));
    }

    // The options are local to this renderer: verse numbers and red letters stay on, notes,
    // headings and word tags are off to keep the block short.
    CSwordBackend::DisplayOptions displayOptions;
    displayOptions.lineBreaks = 0;
    displayOptions.verseNumbers = 1;
    CSwordBackend::FilterOptions filterOptions;
    filterOptions.footnotes = 0;
    filterOptions.strongNumbers = 0;
    filterOptions.headings = 0;
    filterOptions.morphTags = 0;
    filterOptions.lemmas = 0;
    filterOptions.scriptureReferences = 0;
    filterOptions.redLetterWords = 1;
    CrossRefRendering renderer(displayOptions, filterOptions);
    const QString rendered = renderer.renderKeyTree(tree);
    // The tree holds plain pointers to items created here, so they are deleted once the rendering
    // is done.
    qDeleteAll(tree);

    QString direction;
    if (module)
        direction = module->textDirection() == CSwordModuleInfo::RightToLeft ? QStringLiteral("rtl")
                                                                             : QStringLiteral("ltr");
    return QStringLiteral("<div class=\"crossrefinfo\" lang=\"%1\"><h3>%2</h3><div class=\"para\" dir=\"%3\">%4</div></div>")
        .arg(langOf(module), tr("Cross references"), direction, rendered);
}

// The data has the form work/key/note id. The key may contain slashes itself, so the first and
// last parts are taken off and the rest is joined again: "Work/A/B/2" gives the work "Work", the
// key "A/B" and the id "2". Fewer than three parts give an empty result.
QString CInfoDisplay::decodeFootnote(const QString& data) {
    QStringList list = data.split(QLatin1Char('/'));
    if (list.count() < 3)
        return QString();

    CSwordBackend::FilterOptions filterOptions;
    filterOptions.footnotes = 1;
    filterOptions.strongNumbers = 0;
    filterOptions.headings = 0;
    filterOptions.morphTags = 0;
    filterOptions.lemmas = 0;
    filterOptions.scriptureReferences = 0;
    filterOptions.redLetterWords = 1;
    // These options go to the shared backend, not to a renderer of this method. They must be set
    // before the entry is rendered, and this method does not put the former ones back.
    CPointers::backend()->setFilterOptions(filterOptions);

    const QString modulename = list.first();
    const QString swordFootnote = list.last();
    list.removeFirst();
    list.removeLast();
    const QString keyname = list.join(QLatin1Char('/'));

    CSwordModuleInfo* module = CPointers::backend()->findModuleByName(modulename);
    if (!module)
        return QString();
    std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(module));
    if (!key)
        return QString();
    key->key(keyname);
    // Called for its side effect: processing the entry fills the attributes of the work that are
    // read below. The returned text is not needed.
    key->renderedText(CSwordKey::ProcessEntryAttributesOnly);

    sword::SWModule* swModule = module->module();
    const QByteArray id = swordFootnote.toUtf8();
    // Copied into a buffer of its own before the work renders again. An id the entry does not have
    // gives an empty body, and the block then shows only its heading.
    const sword::SWBuf rawBody = swModule->getEntryAttributes()["Footnote"][id.constData()]["body"];
    const QString body = module->isUnicode() ? QString::fromUtf8(rawBody.c_str())
                                             : QString::fromLatin1(rawBody.c_str());
    // The body is the work's own markup: it goes through the work's filters
    // like every entry text.
    const QByteArray encoded = module->isUnicode() ? body.toUtf8() : body.toLatin1();
    // The body is handed over in the work's own encoding, with -1 for the length up to the
    // terminating null. The result is read as UTF-8 in either case.
    const QString rendered = QString::fromUtf8(swModule->renderText(encoded.constData(), -1, true).c_str());

    return QStringLiteral("<div class=\"footnoteinfo\" lang=\"%1\"><h3>%2</h3><p>%3</p></div>")
        .arg(langOf(module), tr("Footnote"), rendered);
}

// Takes numbers separated by "|". For "H123|G456" the first is looked up as "123" in the Hebrew
// lexicon and the second as "456" in the Greek one, which also serves any other first letter. The
// headings keep the full number. Without a configured lexicon the block has a heading and no text.
QString CInfoDisplay::decodeStrongs(const QString& data) {
    QString ret;
    for (const QString& part : data.split(QLatin1Char('|'))) {
        // An empty number names no entry.
        if (part.isEmpty())
            continue;
        CSwordModuleInfo* module = CLMConfig::get(part.at(0) == QLatin1Char('H') ? CLMConfig::standardHebrewLexicon
                                                                                 : CLMConfig::standardGreekLexicon);
        const QString text = entryText(module, part.mid(1));
        ret.append(QStringLiteral("<div class=\"strongsinfo\" lang=\"%1\"><h3>%2: %3</h3><p>%4</p></div>")
                       .arg(langOf(module), tr("Strongs"), part.toHtmlEscaped(), text));
    }
    return ret;
}

// Takes codes separated by "|", each with an optional work name before a colon. value is what the
// heading shows, while valueClass is what gets looked up, and the two differ when a leading letter
// is cut off.
QString CInfoDisplay::decodeMorph(const QString& data) {
    QString ret;
    for (const QString& part : data.split(QLatin1Char('|'))) {
        if (part.isEmpty())
            continue;
        CSwordModuleInfo* module = nullptr;
        QString value = part;
        const int colon = part.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            // A name that is not found leaves module null, so the lexicon is then chosen from the
            // code itself.
            module = CPointers::backend()->findModuleByName(part.left(colon));
            value = part.mid(colon + 1);
        }
        QString valueClass = value;
        if (!module) {
            // Only a letter followed by a digit counts as a language mark: "G5656" is looked up as
            // "5656" in the Greek lexicon. "N-NSM" has no digit in second place and stays whole.
            // The size test comes first because at(1) needs two characters.
            if (value.size() > 1 && value.at(1).isDigit()) {
                if (value.at(0) == QLatin1Char('G')) {
                    module = CLMConfig::get(CLMConfig::standardGreekMorphLexicon);
                    valueClass = value.mid(1);
                } else if (value.at(0) == QLatin1Char('H')) {
                    module = CLMConfig::get(CLMConfig::standardHebrewMorphLexicon);
                    valueClass = value.mid(1);
                }
            }
            // Reached by codes without a language mark, and also when the lexicon chosen above is
            // not configured.
            if (!module)
                module = CLMConfig::get(CLMConfig::standardGreekMorphLexicon);
        }
        // Drops a part such as "Work:" that has nothing after the colon.
        if (valueClass.isEmpty())
            continue;

        QString text;
        if (module) {
            std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(module));
            if (key) {
                // When the lookup reports failure, the same key is moved to the Hebrew lexicon and
                // tried once more. The text then comes from that work.
                if (!key->key(valueClass)) {
                    key->module(CLMConfig::get(CLMConfig::standardHebrewMorphLexicon));
                    key->key(valueClass);
                }
                text = key->renderedText(CSwordKey::NormalText);
            }
        }
        ret.append(QStringLiteral("<div class=\"morphinfo\" lang=\"%1\"><h3>%2: %3</h3><p>%4</p></div>")
                       .arg(langOf(module), tr("Morphology"), value.toHtmlEscaped(), text));
    }
    return ret;
}

// Looks the word up in the standard lexicon and returns a block only when the lexicon has that
// very word, otherwise an empty string.
QString CInfoDisplay::getWordTranslation(const QString& data) {
    CSwordModuleInfo* module = CLMConfig::get(CLMConfig::standardLexicon);
    if (!module)
        return QString();
    std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(module));
    if (!key)
        return QString();
    // Only an exact entry, ignoring case: the library's key stands on the
    // entry it found.
    key->key(data);
    const char* settled = module->module()->getKeyText();
    const QString found = module->isUnicode() ? QString::fromUtf8(settled) : CSwordKey::cp1252Codec()->toUnicode(settled);
    // A lookup may settle on a neighbouring entry. "love" accepts the entry "LOVE", but "lov"
    // settling on "LOVE" is turned down.
    if (found.toUpper() != data.toUpper())
        return QString();
    return QStringLiteral("<div class=\"translationinfo\" lang=\"%1\"><h3>%2: %3</h3><p>%4</p></div>")
        .arg(langOf(module), tr("Word lookup"), data.toHtmlEscaped(), key->renderedText(CSwordKey::NormalText));
}

} // namespace InfoDisplay
