/*
 * Reads HTML page templates from two folders into a map at construction, then turns rendered
 * content into complete pages. fillTemplate() picks a template, works out the page type, adds a
 * table with a heading row when several works are shown, builds font rules from the configured
 * languages, and replaces the placeholders in a copy of the template. The stored templates stay
 * unchanged, so one manager can fill any number of pages. Font rules need a GUI application, and
 * the per-language ones also need the backend; without them the page is still built, with less
 * style.
 */
#include "backend/managers/cdisplaytemplatemgr.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/clanguagemgr.h"
#include "util/cpointers.h"
#include "util/directory.h"

namespace {

// Gives full paths of the matching files. canonicalPath() is empty for a folder that does not
// exist, so a missing folder simply adds nothing to the list.
QStringList templateFiles(const QDir& dir) {
    QStringList paths;
    const QString base = dir.canonicalPath();
    if (base.isEmpty())
        return paths;
    const QStringList names = dir.entryList(QStringList(QStringLiteral("*.tmpl")));
    for (const QString& name : names)
        paths << base + QLatin1Char('/') + name;
    return paths;
}

// A null work yields an empty heading, which keeps the number of columns equal to the number of
// works.
QString escapedName(const CSwordModuleInfo* module) {
    return module ? module->name().toHtmlEscaped() : QString();
}

// Accepts pt_BR, but not an empty code or one holding a space, quote or bracket, since the code is
// written unquoted into a CSS attribute selector.
bool isPlainLanguageCode(const QString& code) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return plain.match(code).hasMatch();
}

// A font family as a quoted CSS string. Every character that could end the
// string, the rule or the style element is written as a CSS escape.
QString cssFontFamily(const QString& family) {
    QString out = QStringLiteral("\"");
    for (const QChar c : family) {
        // A double quote, U+0022, becomes \22 and a space. The space ends the escape, so a
        // following letter such as a is not read as one more hex digit. A percent sign is escaped
        // too, which keeps the later arg() calls from taking part of a family name for a
        // placeholder.
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_')
            || c == QLatin1Char('.') || c == QLatin1Char(','))
            out += c;
        else
            out += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
    }
    return out + QLatin1Char('"');
}

} // namespace

CDisplayTemplateMgr::CDisplayTemplateMgr() {
    loadTemplates();
}

QStringList CDisplayTemplateMgr::availableTemplates() const {
    return m_templateMap.keys();
}

QString CDisplayTemplateMgr::defaultTemplate() {
    return QStringLiteral("Blue.tmpl");
}

void CDisplayTemplateMgr::loadTemplates() {
    QStringList files = templateFiles(util::directory::getDisplayTemplatesDir());
    // User files come second because insert() replaces an entry with the same key: a user file
    // named like an installed one takes its place.
    files << templateFiles(util::directory::getUserDisplayTemplatesDir());
    for (const QString& path : files) {
        QFile file(path);
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            continue;
        // Templates are HTML pages in UTF-8, whatever the locale.
        QTextStream in(&file);
        // Must be set before readAll(), which decodes the text.
        in.setCodec("UTF-8");
        const QString text = in.readAll();
        // An empty file is passed over, so an empty user file does not displace the installed
        // template of that name.
        if (!text.isEmpty())
            m_templateMap.insert(QFileInfo(path).fileName(), text);
    }
}

QString CDisplayTemplateMgr::fillTemplate(const QString& name, const QString& content,
                                          const Settings& settings) const {
    qDebug() << "CDisplayTemplateMgr::fillTemplate";

    // If the default is not loaded either, the lookup further down yields an empty string and so
    // does the whole call.
    const QString templateName = m_templateMap.contains(name) ? name : defaultTemplate();

    QString displayType = settings.displayTypeId;
    if (displayType.isEmpty()) {
        displayType = QStringLiteral("bible");
        // Only the first work decides the type. With no works, or a null first one, the type stays
        // "bible".
        if (!settings.modules.isEmpty() && settings.modules.first()) {
            switch (settings.modules.first()->type()) {
            case CSwordModuleInfo::Bible:
                displayType = QStringLiteral("bible");
                break;
            case CSwordModuleInfo::GenericBook:
                displayType = QStringLiteral("book");
                break;
            default:
                displayType = QStringLiteral("singleentry");
                break;
            }
        }
    }

    QString newContent = content;
    const int moduleCount = settings.modules.count();
    if (moduleCount > 1) {
        qDebug() << "There were more than 1 module, create headers";
        // Integer division: three works get 33% each, and the remaining 1% is left to the browser.
        const int width = 100 / moduleCount;
        QString header;
        for (const CSwordModuleInfo* module : settings.modules) {
            header += QStringLiteral("<th style=\"width:%1%;\">").arg(width);
            header += escapedName(module);
            header += QStringLiteral("</th>");
        }
        // The content goes straight after the heading row, so with several works it has to consist
        // of table rows.
        newContent = QStringLiteral("<table><tr>") + header + QStringLiteral("</tr>") + content
                     + QStringLiteral("</table>");
    }

    QString langCSS;
    // Fonts need a GUI application; the languages of the installed works need the backend.
    const bool haveFonts = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (haveFonts && CPointers::backend()) {
        // This call rebuilds the map from the installed works. It is a hash, so the rules come out
        // in no fixed order.
        const auto* langMap = CPointers::languageMgr()->availableLanguages();
        qDebug() << "langMap length:" << langMap->count();
        qDebug() << "loop through langMap";
        for (auto it = langMap->constBegin(); it != langMap->constEnd(); ++it) {
            const CLanguageMgr::Language* lang = it.value();
            // The codes come from the works' configurations and go into the style sheet.
            if (!lang || !isPlainLanguageCode(lang->abbrev()))
                continue;
            const std::pair<bool, QFont> fontPair = CLMConfig::get(lang);
            if (!fontPair.first)
                continue;
            const QFont& f = fontPair.second;
            const QString rule =
                QStringLiteral("{ font-family:%1; font-size:%2pt /*!important*/; font-weight:%3; font-style:%4; }\n")
                    .arg(cssFontFamily(f.family()))
                    .arg(f.pointSize())
                    .arg(f.bold() ? QStringLiteral("bold") : QStringLiteral("normal /*!important*/"))
                    .arg(f.italic() ? QStringLiteral("italic") : QStringLiteral("normal /*!important*/"));
            langCSS += QStringLiteral("\n*[lang=%1] %2").arg(lang->abbrev(), rule);
        }
    }

    if (haveFonts) {
        // A temporary record that serves only to ask for the default font.
        const CLanguageMgr::Language english(QStringLiteral("en"), QStringLiteral("English"),
                                             QStringLiteral("English"), QStringList());
        const QFont& f = CLMConfig::getDefault(&english);
        langCSS.prepend(
            QStringLiteral("\n#content {font-family:%1; font-size:%2pt; font-weight:%3; font-style: %4;}\n")
                .arg(cssFontFamily(f.family()))
                .arg(f.pointSize())
                .arg(f.bold() ? QStringLiteral("bold") : QStringLiteral("normal"))
                .arg(f.italic() ? QStringLiteral("italic") : QStringLiteral("normal")));
    }

    QString output = m_templateMap.value(templateName);
    output.replace(QLatin1String("#TITLE#"), settings.title.toHtmlEscaped());
    // The language comes from the work's configuration.
    output.replace(QLatin1String("#LANG_ABBREV#"),
                   settings.langAbbrev.isEmpty() ? QStringLiteral("en") : settings.langAbbrev.toHtmlEscaped());
    output.replace(QLatin1String("#DISPLAYTYPE#"), displayType.toHtmlEscaped());
    output.replace(QLatin1String("#LANG_CSS#"), langCSS);
    // Any other value leaves the placeholder empty.
    const bool direction = settings.pageDirection == QLatin1String("ltr") || settings.pageDirection == QLatin1String("rtl");
    output.replace(QLatin1String("#PAGE_DIRECTION#"), direction ? settings.pageDirection : QString());
    // Content goes in last and unescaped: it is already HTML, and text in it that looks like one
    // of the other placeholders is not replaced.
    output.replace(QLatin1String("#CONTENT#"), newContent);
    return output;
}
