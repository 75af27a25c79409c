/*
 * Renders a key tree to HTML, loads it into a web page that is never shown, and prints that page
 * either to a preset PDF file or to the printer picked in a dialog. printKeyTree() drives this;
 * the overrides shape the text, giving entries unlinked names, grouping children under a heading
 * and wrapping the result in the printer template.
 */
#include "frontend/cprinter.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWebFrame>
#include <QWebPage>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cdisplaytemplatemgr.h"
#include "backend/managers/clanguagemgr.h"
#include "util/cpointers.h"

namespace Printing {

namespace {

// A static inside the function is built on first use, so it is ready however early a caller sets
// it, and all printers share it.
QString& pdfOutputFile() {
    static QString file;
    return file;
}

} // namespace

CPrinter::CPrinter(QObject*, const CSwordBackend::DisplayOptions& displayOptions,
                   const CSwordBackend::FilterOptions& filterOptions)
    : QObject(nullptr), CDisplayRendering(displayOptions, filterOptions), m_htmlPage(new QWebPage(this)) {
    // Printed text shows neither notes nor word data nor headings.
    m_filterOptions.footnotes = 0;
    // The constructor body runs after the base class has received the caller's options, so these
    // zeros win over whatever the caller asked for.
    m_filterOptions.strongNumbers = 0;
    m_filterOptions.headings = 0;
    m_filterOptions.morphTags = 0;
    m_filterOptions.scriptureReferences = 0;
}

CPrinter::~CPrinter() {
    // A deleted child removes itself from its parent, so QObject's own clean-up does not delete
    // the page a second time.
    delete m_htmlPage;
}

void CPrinter::setPdfOutputFile(const QString& fileName) {
    pdfOutputFile() = fileName;
}

void CPrinter::printKeyTree(const KeyTree& tree) {
    const QString html = renderKeyTree(tree);
    m_htmlPage->mainFrame()->setHtml(html, QUrl());

    QPrinter printer(QPrinter::ScreenResolution);
    if (!pdfOutputFile().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfOutputFile());
        m_htmlPage->mainFrame()->print(&printer);
        return;
    }
    QPrintDialog dialog(&printer);
    // The dialog writes the user's choices into the printer object, which is then used for
    // printing; on cancel nothing is printed.
    if (dialog.exec() == QDialog::Accepted)
        m_htmlPage->mainFrame()->print(&printer);
}

QString CPrinter::entryLink(const KeyTreeItem& item, CSwordModuleInfo* module) {
    Q_ASSERT(module);
    if (!module || module->type() != CSwordModuleInfo::Bible)
        return item.key().toHtmlEscaped();

    CSwordVerseKey vk(module);
    // Introductions are allowed before the key is set, so that a key pointing at a book or chapter
    // introduction is kept as such.
    vk.setIntros(true);
    vk.key(item.key());
    switch (item.settings().keyRenderingFace) {
    case KeyTreeItem::Settings::KeyFaceShortReference:
        return QString::fromUtf8(vk.getShortText()).toHtmlEscaped();
    case KeyTreeItem::Settings::KeyFaceFullReference:
        return vk.key().toHtmlEscaped();
    case KeyTreeItem::Settings::KeyFaceNone:
        return QString();
    // Any other face shows the bare verse number: verse 3 of a chapter gives "3", which needs no
    // escaping, unlike the names above.
    default:
        return QString::number(vk.getVerse());
    }
}

QString CPrinter::renderEntry(const KeyTreeItem& item, CSwordKey*) {
    // The alternative content is inserted unescaped, so it has to be valid HTML already. The
    // qualified calls run the base version directly; an unqualified one would come back to this
    // override.
    if (item.hasAlternativeContent()) {
        QString text = QStringLiteral("<div class=\"entry\"><div class=\"rangeheading\">%1</div>")
                           .arg(item.getAlternativeContent());
        for (const KeyTreeItem* child : *item.childList())
            text.append(CHTMLExportRendering::renderEntry(*child));
        text.append(QStringLiteral("</div>"));
        return text;
    }
    return CHTMLExportRendering::renderEntry(item);
}

QString CPrinter::finishText(const QString& text, const KeyTree& tree) {
    const QList<CSwordModuleInfo*> modules = collectModules(tree);
    Q_ASSERT(!modules.isEmpty());

    CDisplayTemplateMgr::Settings settings;
    settings.displayTypeId = QStringLiteral("printer");
    const CLanguageMgr::Language* lang = modules.isEmpty() ? nullptr : modules.first()->language();
    // A language is named only when a single work with a valid language is printed. Two works give
    // "unknown", even if they share a language.
    settings.langAbbrev = (modules.count() == 1 && lang && lang->isValid()) ? lang->abbrev()
                                                                          : QStringLiteral("unknown");
    settings.pageDirection = pageDirection(modules);

    return CPointers::displayTemplateManager()->fillTemplate(CLMConfig::get(CLMConfig::displayStyle), text,
                                                             settings);
}

} // namespace Printing
