/*
 * Prepares text, icons and files for other parts of the program: markup for display, Strong's
 * numbers for comparison, verse lists and XML for parsing. Tool tips send a work's description
 * through the RTF conversion, and icons are chosen by name before they are loaded. Input meant for
 * a parser is measured first, by length for verse lists and by nesting for XML. The functions keep
 * no state of their own between calls and report trouble through their return value.
 */
#include "util/tool.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <rtfhtml.h>
#include <swbuf.h>
#include <versekey.h>

namespace util {
namespace tool {

QString escapedRtfToHtml(const QString& value) {
    sword::SWBuf buffer(value.toHtmlEscaped().toUtf8().constData());
    sword::RTFHTML filter;
    filter.processText(buffer, nullptr, nullptr);
    return QString::fromUtf8(buffer.c_str());
}

QString getIconNameForModule(const CSwordModuleInfo* work) {
    if (work == nullptr)
        return CResMgr::modules::book::icon;
    // Tested before the type, because a cult work also has a type and would otherwise get that
    // type's ordinary icon.
    if (work->category() == CSwordModuleInfo::Cult)
        return QStringLiteral("stop.svg");
    switch (work->type()) {
    case CSwordModuleInfo::Bible: return CResMgr::modules::bible::icon;
    case CSwordModuleInfo::Commentary: return CResMgr::modules::commentary::icon;
    case CSwordModuleInfo::Lexicon: return CResMgr::modules::lexicon::icon;
    default: return CResMgr::modules::book::icon;
    }
}

QIcon getIconForModule(const CSwordModuleInfo* work) {
    return util::directory::getIcon(getIconNameForModule(work));
}

bool inHTMLTag(int position, const QString& text) {
    const int lastOpen = text.lastIndexOf(QLatin1Char('<'), position);
    const int lastClose = text.lastIndexOf(QLatin1Char('>'), position);
    const int nextClose = text.indexOf(QLatin1Char('>'), position);
    int nextOpen = text.indexOf(QLatin1Char('<'), position);
    // Without a later '<' the search gives -1, which would fail the comparison below. In "a<b>c"
    // at position 2, nextClose is 3 and nextOpen becomes 4, so the position counts as inside the
    // tag.
    if (nextClose > 0 && nextOpen == -1)
        nextOpen = nextClose + 1;
    return lastOpen > lastClose && nextClose < nextOpen;
}

QString remoteModuleToolTip(const CSwordModuleInfo* work, const QString& installedVersion) {
    Q_ASSERT(work);
    QString text = QStringLiteral("<p style='white-space:pre'><b>%1</b> ").arg(work->name().toHtmlEscaped());
    if (work->category() == CSwordModuleInfo::Cult)
        text += QStringLiteral("<small><b>%1</b></small><br/>")
                    .arg(QCoreApplication::translate("QObject", "Take care, this work contains cult / questionable material!"));
    text += QStringLiteral("<small>(") + escapedRtfToHtml(work->getSimpleConfigEntry(QStringLiteral("Description")))
            + QStringLiteral(")</small><hr/>");
    // An empty installedVersion leaves out both this notice and the installed version further
    // down.
    if (!installedVersion.isEmpty())
        text += QStringLiteral("<b>") + QCoreApplication::translate("QObject", "Updated version available!") + QStringLiteral("</b><br/>");
    if (work->hasVersion())
        text += QCoreApplication::translate("QObject", "Version") + QStringLiteral(": %1").arg(work->config(CSwordModuleInfo::Version).toHtmlEscaped());
    if (!installedVersion.isEmpty())
        text += QStringLiteral("  ") + QCoreApplication::translate("QObject", "Installed version")
                + QStringLiteral(": %1").arg(installedVersion.toHtmlEscaped());
    text += QStringLiteral("<br/>");
    text += QStringLiteral("<small>(") + QCoreApplication::translate("QObject", "Double click for more information") + QStringLiteral(")</small></p>");
    return text;
}

sword::ListKey parseVerseRanges(const QByteArray& utf8Text, const char* locale) {
    // The parser collects book names in fixed buffers: a few thousand
    // characters without a separator overrun them.
    if (utf8Text.size() > maxVerseRangeBytes || !CSwordKey::isBoundedList(QString::fromUtf8(utf8Text)))
        return sword::ListKey();
    sword::VerseKey parser;
    // With a null locale the parser keeps the one it was constructed with.
    if (locale)
        parser.setLocale(locale);
    return parser.parseVerseList(utf8Text.constData(), "Genesis 1:1", true, false);
}

QString normalizedStrongsNumber(const QString& number) {
    if (number.size() < 3)
        return number;
    const QChar prefix = number.at(0).toUpper();
    if (prefix != QLatin1Char('H') && prefix != QLatin1Char('G'))
        return number;
    int digits = 1;
    while (digits < number.size() && number.at(digits).isDigit())
        ++digits;
    // Only a number made of digits and at most a trailing letter is one.
    if (digits == 1 || digits < number.size() - 1
        || (digits == number.size() - 1 && !number.at(digits).isLetter()))
        return number;
    // Stops before the last digit, so a number of zeros keeps one: "H000" ends with zeros at 3 and
    // gives "H0".
    int zeros = 1;
    while (zeros < digits - 1 && number.at(zeros) == QLatin1Char('0'))
        ++zeros;
    if (zeros == 1)
        return number;
    return number.left(1) + number.mid(zeros);
}

// Texts that are no Strong's numbers are compared whole, still ignoring case. "h0430" equals
// "H430", but "G25a" and "G25" differ.
bool sameStrongsNumber(const QString& a, const QString& b) {
    return normalizedStrongsNumber(a).compare(normalizedStrongsNumber(b), Qt::CaseInsensitive) == 0;
}

bool xmlNestedWithin(const QString& xml, int maxDepth) {
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The depth grows just for start elements, as && skips the increment for other tokens.
        // With maxDepth 2, a third open element ends the reading at once.
        if (token == QXmlStreamReader::StartElement && ++depth > maxDepth)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return true;
}

QString keepFileAside(const QString& fileName) {
    QString backup = fileName + QStringLiteral(".bak");
    // exists() follows links and is false for a link whose target is gone, so links are tested
    // separately to keep their names from being taken as free.
    for (int n = 1; QFileInfo::exists(backup) || QFileInfo(backup).isSymLink(); ++n)
        backup = fileName + QStringLiteral(".bak") + QString::number(n);
    // After a successful copy the original is still in its place; callers cannot tell the two
    // cases apart by the returned path.
    if (QFile::rename(fileName, backup) || QFile::copy(fileName, backup))
        return backup;
    return QString();
}

} // namespace tool
} // namespace util
