// The About text of a work, kept apart from the rest of CSwordModuleInfo.
#include "backend/drivers/cswordmoduleinfo.h"

#include "backend/drivers/lmrawfiles.h"
#include "backend/managers/clanguagemgr.h"
#include "backend/managers/cswordbackend.h"
#include "util/tool.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

// Puts both texts in as they are, so a caller must escape whatever comes from the work's
// configuration. The two-argument arg() fills both places in one pass, so a "%2" inside a label is
// not taken for a placeholder.
QString row(const QString& label, const QString& value) {
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(label, value);
}

/// In a few words, why a personal commentary cannot be written; empty for
/// every other work.
QString writeHindrance(const CSwordModuleInfo& work) {
    // The cast gives null for a work on another driver, so such works leave here with no reason to
    // show.
    const auto* const driver = dynamic_cast<const LmRawFiles*>(work.module());
    if (!driver || work.type() != CSwordModuleInfo::Commentary)
        return QString();
    // The checks run from the most particular reason to the most general, and the first that holds
    // is the one named.
    if (!driver->writeProblem().isEmpty())
        return QCoreApplication::translate("CSwordModuleInfo", "an entry names a file outside its folder");
    // The file names are appended below with no separator, so this counts on the path ending in a
    // slash.
    const QString folder = work.config(CSwordModuleInfo::AbsoluteDataPath);
    QStringList missing;
    // isFile() also fails for a folder of that name. With only "ot" and "nt" in place the text
    // ends in "lacks ot.vss, nt.vss".
    for (const char* const file : {"ot", "ot.vss", "nt", "nt.vss"})
        if (!QFileInfo(folder + QLatin1String(file)).isFile())
            missing << QLatin1String(file);
    if (!missing.isEmpty())
        return QCoreApplication::translate("CSwordModuleInfo", "its folder lacks %1")
            .arg(missing.join(QStringLiteral(", ")));
    // Reached by elimination: the driver reports no problem and all four files exist.
    return QCoreApplication::translate("CSwordModuleInfo", "its files may not be written");
}

} // anonymous namespace

QString CSwordModuleInfo::aboutText() const {
    QString text = QStringLiteral("<table>");

    text += row(tr("Version"), hasVersion() ? config(Version).toHtmlEscaped() : tr("unknown"));

    const QString sourceType = getSimpleConfigEntry(QStringLiteral("SourceType"));
    text += row(tr("Markup"), sourceType.isEmpty() ? tr("unknown") : sourceType.toHtmlEscaped());

    text += row(tr("Location"), config(AbsoluteDataPath).toHtmlEscaped());

    const CLanguageMgr::Language* const lang = language();
    // A work without a language keeps its row, with an empty cell.
    text += row(tr("Language"), lang ? lang->translatedName().toHtmlEscaped() : QString());

    // This is the configuration's own wording; the enum value from category() is asked for
    // separately further down.
    const QString category = getSimpleConfigEntry(QStringLiteral("Category"));
    if (!category.isEmpty())
        text += row(tr("Category"), category.toHtmlEscaped());

    const QString lcsh = getSimpleConfigEntry(QStringLiteral("LCSH"));
    if (!lcsh.isEmpty())
        text += row(tr("LCSH"), lcsh.toHtmlEscaped());

    QString writable = tr("yes");
    // An empty hindrance means there is nothing particular to explain, so a plain "no" is shown.
    if (!isWritable()) {
        const QString hindrance = writeHindrance(*this);
        writable = hindrance.isEmpty() ? tr("no") : tr("no (%1)").arg(hindrance.toHtmlEscaped());
    }
    text += row(tr("Writable"), writable);

    QStringList options;
    // Walks the enum by number, from 0 to 11, so FilterTypes must stay without gaps, and a value
    // added after morphSegmentation needs a new upper bound here.
    for (int i = footnotes; i <= morphSegmentation; ++i) {
        const FilterTypes option = static_cast<FilterTypes>(i);
        if (has(option))
            options << CSwordBackend::translatedOptionName(option);
    }
    if (!options.isEmpty())
        text += row(tr("Features"), options.join(QStringLiteral(", ")));

    text += QStringLiteral("</table><hr>");

    // The local string named category hides the method, hence the explicit this.
    if (this->category() == Cult)
        text += QStringLiteral("<br/><b>%1</b><br/><br/>")
                    .arg(tr("Take care, this work contains cult / questionable material!"));

    // The About entry is RTF; markup of its own is shown as text.
    text += QStringLiteral("<b>%1:</b><br/>%2</font>")
                .arg(tr("About"), util::tool::escapedRtfToHtml(getSimpleConfigEntry(QStringLiteral("About"))));

    text += QStringLiteral("<hr><table>");
    // The table is built once and holds untranslated labels; QT_TRANSLATE_NOOP only marks them for
    // extraction. tr() looks them up on each call, under the same "CSwordModuleInfo" context.
    static const struct {
        ConfigEntry entry;
        const char* label;
    } entries[] = {
        {DistributionLicense, QT_TRANSLATE_NOOP("CSwordModuleInfo", "Distribution license")},
        {DistributionSource, QT_TRANSLATE_NOOP("CSwordModuleInfo", "Distribution source")},
        {DistributionNotes, QT_TRANSLATE_NOOP("CSwordModuleInfo", "Distribution notes")},
        {TextSource, QT_TRANSLATE_NOOP("CSwordModuleInfo", "Text source")},
        {CopyrightNotes, QT_TRANSLATE_NOOP("CSwordModuleInfo", "Copyright notes")},
        {CopyrightHolder, QT_TRANSLATE_NOOP("CSwordModuleInfo", "Copyright holder")},
        {CopyrightDate, QT_TRANSLATE_NOOP("CSwordModuleInfo", "Copyright date")},
        {CopyrightContactName, QT_TRANSLATE_NOOP("CSwordModuleInfo", "Copyright contact name")},
        {CopyrightContactAddress, QT_TRANSLATE_NOOP("CSwordModuleInfo", "Copyright contact address")},
        {CopyrightContactEmail, QT_TRANSLATE_NOOP("CSwordModuleInfo", "Copyright contact email")},
    };
    for (const auto& e : entries) {
        const QString value = config(e.entry);
        if (!value.isEmpty())
            text += row(tr(e.label), value.toHtmlEscaped());
    }
    text += QStringLiteral("</table></font>");
    return text;
}
