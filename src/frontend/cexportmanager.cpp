/*
 * Saves, copies and prints passages of works. Most public methods first gather a tree of key
 * items, each naming a work and a key or key range, and then hand it to a text renderer for a file
 * or the clipboard, or to the printer; saving or copying one key renders it directly. The trees
 * hold raw pointers, so whoever consumes a tree also has to delete its items. An optional progress
 * dialog, made on first use, is shared by all steps of a manager, and its cancel state is looked
 * at between items and before output is written.
 */
#include "frontend/cexportmanager.h"

#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QObject>
#include <QProgressDialog>
#include <QTextCodec>

#include <listkey.h>
#include <swmodule.h>
#include <versekey.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/referencemanager.h"
#include "backend/rendering/chtmlexportrendering.h"
#include "backend/rendering/cplaintextexportrendering.h"
#include "frontend/cprinter.h"
#include "util/gui/dialogutil.h"
#include "util/gui/tool.h"

using Rendering::CHTMLExportRendering;
using Rendering::CPlainTextExportRendering;
using Rendering::CTextRendering;
using KeyTreeItem = CTextRendering::KeyTreeItem;
using ItemSettings = KeyTreeItem::Settings;

namespace {

/** Saved and copied text carries neither notes nor word data nor variants. */
CSwordBackend::FilterOptions exportOptions(CSwordBackend::FilterOptions options) {
    // This works on a copy, so the manager's own options stay as they were. Printing does not pass
    // through here and uses the filter options it is given.
    options.footnotes = 0;
    options.strongNumbers = 0;
    options.morphTags = 0;
    options.lemmas = 0;
    options.scriptureReferences = 0;
    options.textualVariants = 0;
    return options;
}

std::unique_ptr<CTextRendering> makeRenderer(CExportManager::Format format, bool addText,
                                             const CSwordBackend::DisplayOptions& display,
                                             const CSwordBackend::FilterOptions& filters) {
    const CHTMLExportRendering::Settings settings(addText);
    // Every format other than HTML ends up with the plain text renderer.
    if (format == CExportManager::FormatHtml)
        return std::make_unique<CHTMLExportRendering>(settings, display, exportOptions(filters));
    return std::make_unique<CPlainTextExportRendering>(settings, display, exportOptions(filters));
}

ItemSettings printSettings(const CSwordBackend::DisplayOptions& display) {
    return ItemSettings(false, display.verseNumbers ? ItemSettings::KeyFaceVerseNumber : ItemSettings::KeyFaceNone);
}

/** The list's current entry as the work's keys read it, whatever the locale. */
QString entryText(sword::ListKey* list, const CSwordModuleInfo* module) {
    // verse references are UTF-8 in every work, in a form that parses back;
    // other keys follow the work's encoding
    if (const auto* verse = dynamic_cast<sword::VerseKey*>(list->getElement()))
        return QString::fromUtf8(CSwordVerseKey::parseableText(*verse));
    const char* text = list->getText();
    if (module->isUnicode())
        return QString::fromUtf8(text);
    return CSwordKey::cp1252Codec()->toUnicode(text);
}

void print(const CTextRendering::KeyTree& tree, const CSwordBackend::DisplayOptions& display,
           const CSwordBackend::FilterOptions& filters) {
    Printing::CPrinter printer(nullptr, display, filters);
    printer.printKeyTree(tree);
}

} // namespace

CExportManager::CExportManager(const QString& caption, bool showProgress, const QString& progressLabel,
                               const CSwordBackend::FilterOptions& filterOptions,
                               const CSwordBackend::DisplayOptions& displayOptions)
    : m_caption(caption.isEmpty() ? QStringLiteral("Lumora") : caption),
      m_progressLabel(progressLabel),
      m_showProgress(showProgress),
      m_filterOptions(filterOptions),
      m_displayOptions(displayOptions) {}

CExportManager::~CExportManager() {
    // The dialog has no parent that would delete it; when none was ever made, the pointer is null
    // and nothing happens.
    delete m_progressDialog;
}

// Both the key and its work must be non-null, which saveKey() and copyKey() check first. A key
// with bounds is rendered as one range, from its lower to its upper verse; any other key is
// rendered as the single entry it stands on.
QString CExportManager::keyText(CSwordKey* key, Format format, bool addText) {
    const std::unique_ptr<CTextRendering> render = makeRenderer(format, addText, m_displayOptions, m_filterOptions);
    const QList<CSwordModuleInfo*> modules{key->module()};
    const ItemSettings settings(false, ItemSettings::KeyFaceVerseNumber);
    auto* vk = dynamic_cast<CSwordVerseKey*>(key);
    if (vk && vk->isBoundSet()) {
        // The bound accessors share one temporary key: take each text at once.
        const QString lower = QString::fromUtf8(CSwordVerseKey::parseableText(vk->getLowerBound()));
        const QString upper = QString::fromUtf8(CSwordVerseKey::parseableText(vk->getUpperBound()));
        return render->renderKeyRange(lower, upper, modules, QString(), settings);
    }
    return render->renderSingleKey(key->key(), modules, settings);
}

bool CExportManager::writeFile(const QString& fileName, const QString& text, Format format) {
    // HTML declares UTF-8 and is written so whatever the locale.
    QTextCodec* codec = format == FormatHtml ? QTextCodec::codecForName("UTF-8") : QTextCodec::codecForLocale();
    return util::tool::savePlainFile(fileName, text, false, codec);
}

// Walks the list from its top and makes one item per entry; the caller owns the items. The walk
// moves the list's own position, so a caller that needs the old position has to keep it. When
// cancelled, it returns the items made so far. With steps set, setProgressRange() should have been
// called with the list's count.
CTextRendering::KeyTree CExportManager::listTree(sword::ListKey* list, CSwordModuleInfo* module, bool steps) {
    CTextRendering::KeyTree tree;
    const ItemSettings settings(false, ItemSettings::KeyFaceVerseNumber);
    list->setPosition(sword::TOP);
    // Stepping past the last entry sets the list's error, which ends the loop; popError() also
    // clears it, so the list is left without a pending error.
    while (!list->popError() && !progressWasCancelled()) {
        tree.append(new KeyTreeItem(entryText(list, module), module, settings));
        if (steps)
            incProgress();
        list->increment();
    }
    return tree;
}

CTextRendering::KeyTree CExportManager::keysTree(const QList<CSwordKey*>& keys) {
    CTextRendering::KeyTree tree;
    const ItemSettings settings(false, ItemSettings::KeyFaceVerseNumber);
    for (CSwordKey* key : keys) {
        if (progressWasCancelled())
            break;
        if (key && key->module())
            tree.append(new KeyTreeItem(key->key(), key->module(), settings));
        // Keys that are null or have no work add no item but still count as a step. With a range
        // of 3 and one null key, the bar thus still reaches 3.
        incProgress();
    }
    return tree;
}

// Takes over the tree's items: they are deleted and the tree emptied on every path, whether or not
// a file is written. False means cancelled or not written.
bool CExportManager::saveTree(const QString& fileName, CTextRendering::KeyTree& tree, Format format, bool addText) {
    const std::unique_ptr<CTextRendering> render = makeRenderer(format, addText, m_displayOptions, m_filterOptions);
    const QString text = render->renderKeyTree(tree);
    // The items are needed until the text is rendered and not after it, so they go before the
    // first return.
    qDeleteAll(tree);
    tree.clear();
    if (progressWasCancelled())
        return false;
    const bool written = writeFile(fileName, text, format);
    closeProgressDialog();
    return written;
}

bool CExportManager::printTree(CTextRendering::KeyTree& tree, const CSwordBackend::DisplayOptions& displayOptions,
                               const CSwordBackend::FilterOptions& filterOptions) {
    // The answer is kept in a variable because closeProgressDialog() resets the dialog and with it
    // the cancel state; asking again for the return value would lose it.
    const bool cancelled = progressWasCancelled();
    if (!cancelled) {
        print(tree, displayOptions, filterOptions);
        closeProgressDialog();
    }
    // This runs for a cancelled job too, since the items belong to this method by now. The result
    // only tells whether the job was cancelled, as print() reports nothing back.
    qDeleteAll(tree);
    tree.clear();
    return !cancelled;
}

bool CExportManager::saveKey(CSwordKey* key, Format format, bool addText) {
    if (!key || !key->module())
        return false;
    // The name is asked for before anything is rendered, so dismissing the file dialog costs no
    // work; an empty name means it was dismissed.
    const QString fileName = getSaveFileName(format);
    if (fileName.isEmpty())
        return false;
    const QString text = keyText(key, format, addText);
    if (progressWasCancelled())
        return false;
    const bool written = writeFile(fileName, text, format);
    closeProgressDialog();
    return written;
}

bool CExportManager::saveKeyList(sword::ListKey* list, CSwordModuleInfo* module, Format format, bool addText) {
    if (!list || !module || !list->getCount())
        return false;
    const QString fileName = getSaveFileName(format);
    if (fileName.isEmpty())
        return false;

    // The range is set only after the file dialog has closed, so the progress window does not
    // appear next to it. One step is counted for each list entry.
    setProgressRange(list->getCount());
    CTextRendering::KeyTree tree = listTree(list, module, true);
    return saveTree(fileName, tree, format, addText);
}

bool CExportManager::saveKeyList(QList<CSwordKey*>& keys, Format format, bool addText) {
    if (keys.isEmpty())
        return false;
    const QString fileName = getSaveFileName(format);
    if (fileName.isEmpty())
        return false;

    setProgressRange(keys.count());
    CTextRendering::KeyTree tree = keysTree(keys);
    return saveTree(fileName, tree, format, addText);
}

bool CExportManager::copyKey(CSwordKey* key, Format format, bool addText) {
    if (!key || !key->module())
        return false;
    // The text goes to the ordinary clipboard, not to the mouse selection that X11 keeps apart
    // from it.
    QApplication::clipboard()->setText(keyText(key, format, addText), QClipboard::Clipboard);
    return true;
}

bool CExportManager::copyKeyList(sword::ListKey* list, CSwordModuleInfo* module, Format format, bool addText) {
    if (!list || !module || !list->getCount())
        return false;
    // No range is set and no steps are counted here, as the false argument tells listTree().
    CTextRendering::KeyTree tree = listTree(list, module, false);
    const std::unique_ptr<CTextRendering> render = makeRenderer(format, addText, m_displayOptions, m_filterOptions);
    QApplication::clipboard()->setText(render->renderKeyTree(tree), QClipboard::Clipboard);
    qDeleteAll(tree);
    return true;
}

bool CExportManager::copyKeyList(QList<CSwordKey*>& keys, Format format, bool addText) {
    if (keys.isEmpty())
        return false;
    CTextRendering::KeyTree tree = keysTree(keys);
    const std::unique_ptr<CTextRendering> render = makeRenderer(format, addText, m_displayOptions, m_filterOptions);
    QApplication::clipboard()->setText(render->renderKeyTree(tree), QClipboard::Clipboard);
    qDeleteAll(tree);
    // The cancel state has to be asked for first, because closing resets the dialog.
    if (!progressWasCancelled())
        closeProgressDialog();
    return true;
}

bool CExportManager::printKey(CSwordKey* key, const CSwordBackend::DisplayOptions& displayOptions,
                              const CSwordBackend::FilterOptions& filterOptions) {
    if (!key || !key->module())
        return false;
    CTextRendering::KeyTree tree;
    tree.append(new KeyTreeItem(key->key(), key->module(), printSettings(displayOptions)));
    print(tree, displayOptions, filterOptions);
    qDeleteAll(tree);
    return true;
}

bool CExportManager::printKey(CSwordModuleInfo* module, const QString& startKey, const QString& stopKey,
                              const CSwordBackend::DisplayOptions& displayOptions,
                              const CSwordBackend::FilterOptions& filterOptions) {
    if (!module)
        return false;
    CTextRendering::KeyTree tree;
    const ItemSettings settings = printSettings(displayOptions);
    // Equal keys make a single-key item, different ones a range: "Genesis 1:1" twice prints one
    // verse, while "Genesis 1:1" and "Genesis 1:3" print the passage between them, with both ends
    // passed on as given.
    if (startKey != stopKey)
        tree.append(new KeyTreeItem(startKey, stopKey, module, settings));
    else
        tree.append(new KeyTreeItem(startKey, module, settings));
    print(tree, displayOptions, filterOptions);
    qDeleteAll(tree);
    return true;
}

// Prints what a link points to. The link is split into work, key and type; Bibles and commentaries
// have the key parsed into verses and ranges, while other works take it as it stands. False means
// that no work was found or that the key gave nothing to print.
bool CExportManager::printByHyperlink(const QString& hyperlink, const CSwordBackend::DisplayOptions& displayOptions,
                                      const CSwordBackend::FilterOptions& filterOptions) {
    QString moduleName;
    QString keyName;
    ReferenceManager::Type type = ReferenceManager::UnknownLink;
    ReferenceManager::decodeHyperlink(hyperlink, moduleName, keyName, type);
    // A link that names no work falls back to the preferred work for its type.
    if (moduleName.isEmpty())
        moduleName = ReferenceManager::preferredModule(type);

    CSwordModuleInfo* module = backend() ? backend()->findModuleByName(moduleName) : nullptr;
    if (!module)
        return false; // a work that is not installed: nothing is printed

    CTextRendering::KeyTree tree;
    const ItemSettings settings = printSettings(displayOptions);
    if (module->type() == CSwordModuleInfo::Bible || module->type() == CSwordModuleInfo::Commentary) {
        // The work's own versification reads the books it has beyond others.
        sword::VerseKey parser;
        // The cast gives null when the work's key is not a verse key, and the parser then stays
        // with its default versification.
        if (const auto* own = dynamic_cast<const sword::VerseKey*>(module->module()->getKey()))
            parser.setVersificationSystem(own->getVersificationSystem());
        const QByteArray text = keyName.toUtf8();
        sword::ListKey verses;
        // A key that is not a bounded list leaves the list empty, so no item is made and the
        // method returns false below. "Genesis 1:1" is the context for incomplete references, and
        // the true argument asks for ranges to be kept as elements with bounds.
        if (CSwordKey::isBoundedList(keyName))
            verses = parser.parseVerseList(text.constData(), "Genesis 1:1", true, false);
        for (int i = 0; i < verses.getCount(); ++i) {
            sword::SWKey* element = verses.getElement(i);
            if (auto* vk = dynamic_cast<sword::VerseKey*>(element)) {
                // The lower text is copied before the upper bound is asked for, as in keyText(). A
                // range from verse 1 to verse 3 becomes one item with these two ends, not three
                // items.
                const QString lower = QString::fromUtf8(CSwordVerseKey::parseableText(vk->getLowerBound()));
                const QString upper = QString::fromUtf8(CSwordVerseKey::parseableText(vk->getUpperBound()));
                tree.append(new KeyTreeItem(lower, upper, module, settings));
            } else if (element) {
                tree.append(new KeyTreeItem(QString::fromUtf8(element->getText()), module, settings));
            }
        }
    } else {
        tree.append(new KeyTreeItem(keyName, module, settings));
    }
    if (tree.isEmpty())
        return false;
    print(tree, displayOptions, filterOptions);
    qDeleteAll(tree);
    return true;
}

bool CExportManager::printKeyList(sword::ListKey* list, CSwordModuleInfo* module,
                                  const CSwordBackend::DisplayOptions& displayOptions,
                                  const CSwordBackend::FilterOptions& filterOptions) {
    if (!list || !module || !list->getCount())
        return false;
    setProgressRange(list->getCount());
    CTextRendering::KeyTree tree = listTree(list, module, true);
    return printTree(tree, displayOptions, filterOptions);
}

bool CExportManager::printKeyList(const QStringList& keys, CSwordModuleInfo* module,
                                  const CSwordBackend::DisplayOptions& displayOptions,
                                  const CSwordBackend::FilterOptions& filterOptions) {
    if (keys.isEmpty() || !module)
        return false;
    // One step per key, so five keys give a range of 5. The items go to printTree(), which deletes
    // them even when the loop stopped early.
    setProgressRange(keys.count());
    CTextRendering::KeyTree tree;
    const ItemSettings settings = printSettings(displayOptions);
    for (const QString& key : keys) {
        if (progressWasCancelled())
            break;
        tree.append(new KeyTreeItem(key, module, settings));
        incProgress();
    }
    return printTree(tree, displayOptions, filterOptions);
}

const QString CExportManager::filterString(Format format) {
    switch (format) {
    case FormatHtml:
        // Two semicolons separate the filters of a Qt file dialog, so this offers "HTML files
        // (*.html *.htm)" first and "All files (*.*)" second.
        return QObject::tr("HTML files") + QStringLiteral(" (*.html *.htm);;") + QObject::tr("All files")
               + QStringLiteral(" (*.*)");
    case FormatText:
        return QObject::tr("Text files") + QStringLiteral(" (*.txt);;") + QObject::tr("All files")
               + QStringLiteral(" (*.*)");
    }
    // Reached only for a value outside the cases above; the dialog then offers all files.
    return QObject::tr("All files") + QStringLiteral(" (*.*)");
}

const QString CExportManager::getSaveFileName(Format format) {
    // The file tool asks before it overwrites, so the dialog does not ask as well.
    return util::getSaveFileName(nullptr, QObject::tr("Save file"), filterString(format),
                                 QFileDialog::DontConfirmOverwrite);
}

// Gives null when the manager was made without progress, so each caller has to test the result.
// Otherwise the dialog is built on the first call, and that call may be a mere question such as
// progressWasCancelled().
QProgressDialog* CExportManager::progressDialog() {
    if (!m_showProgress)
        return nullptr;
    if (!m_progressDialog) {
        m_progressDialog = new QProgressDialog(nullptr, Qt::Dialog);
        m_progressDialog->setLabelText(m_progressLabel);
        m_progressDialog->setWindowTitle(QStringLiteral("Lumora"));
        // shown only when a range is set
        m_progressDialog->reset();
    }
    return m_progressDialog;
}

void CExportManager::setProgressRange(int items) {
    if (QProgressDialog* dialog = progressDialog()) {
        dialog->setMaximum(items);
        dialog->setValue(0);
        // The zero duration and the explicit show() put the dialog up at once instead of after
        // Qt's default wait of four seconds; processing events lets it be painted before the work
        // begins.
        dialog->setMinimumDuration(0);
        dialog->show();
        qApp->processEvents();
    }
}

void CExportManager::incProgress() {
    // Reaching the maximum makes QProgressDialog reset and hide itself by default: with a range of
    // 3 the third step does so, before the gathered tree is rendered.
    if (QProgressDialog* dialog = progressDialog())
        dialog->setValue(dialog->value() + 1);
}

bool CExportManager::progressWasCancelled() {
    // Without a dialog nobody can cancel.
    QProgressDialog* dialog = progressDialog();
    return dialog ? dialog->wasCanceled() : false;
}

void CExportManager::closeProgressDialog() {
    if (QProgressDialog* dialog = progressDialog()) {
        // QProgressDialog treats being closed as a cancel, so reset() has to come second to clear
        // that state again; in the other order a finished job would leave the dialog marked as
        // cancelled.
        dialog->close();
        dialog->reset();
    }
    qApp->processEvents();
}
