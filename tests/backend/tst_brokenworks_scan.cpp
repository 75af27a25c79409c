/*
 * Two independent helpers for tests: one lists what could run as script in an HTML text, the other
 * compares a folder tree at two points in time. liveScript walks the text by hand, and passes
 * attribute values to isScriptAddress, which undoes character references before it looks for
 * script schemes. For the tree, call snapshot before and after the action under test and give both
 * maps to changes; an empty list means no difference outside the allowed paths.
 */
#include "tst_brokenworks_scan.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace brokenworks {

namespace {

// Decodes the character references a browser decodes in attribute values.
QString decodeEntities(const QString& s) {
    // The semicolon is optional, so "&#106" and "&#x6A;" both become "j". Replacement is a single
    // pass: "&amp;lt;" gives "&lt;" and is not decoded again.
    static const QRegularExpression ref(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);?"));
    QString out;
    int last = 0;
    auto it = ref.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.midRef(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        QString rep = m.captured(0);
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                                  ? name.mid(2).toUInt(&ok, 16)
                                  : name.mid(1).toUInt(&ok, 10);
            // Zero, values past the Unicode range and numbers too large for uint leave the
            // reference in the output as written.
            if (ok && code > 0 && code < 0x110000)
                rep = QString::fromUcs4(&code, 1);
        } else {
            // Keys are lower case because the lookup lowers the name, so "&Tab;" and "&NewLine;"
            // match. Unknown names stay as text.
            static const QMap<QString, QString> named{
                {"colon", ":"}, {"tab", "\t"}, {"newline", "\n"}, {"amp", "&"},
                {"lt", "<"},    {"gt", ">"},   {"quot", "\""},    {"apos", "'"}};
            rep = named.value(name.toLower(), rep);
        }
        out += rep;
        last = m.capturedEnd();
    }
    out += s.midRef(last);
    return out;
}

bool isScriptAddress(const QString& value) {
    QString v;
    // Decoding must come before dropping spaces and control characters: "java&#10;script:" first
    // gains a real newline, which is then removed to leave "javascript:".
    for (QChar c : decodeEntities(value))
        if (c.unicode() > 0x20)
            v += c.toLower();
    // Schemes count only at the start, but the two style forms may sit anywhere in a value, as in
    // "width: expression(".
    return v.startsWith(QLatin1String("javascript:")) || v.startsWith(QLatin1String("vbscript:"))
           || v.startsWith(QLatin1String("livescript:")) || v.startsWith(QLatin1String("data:text/html"))
           || v.contains(QLatin1String("url(javascript:")) || v.contains(QLatin1String("expression("));
}

} // namespace

QStringList liveScript(const QString& html) {
    static const QSet<QString> scriptElements{"script", "iframe", "frame", "frameset", "object",
                                              "embed",  "applet", "base"};
    QStringList found;
    const int n = html.size();
    int i = 0;
    while ((i = html.indexOf(QLatin1Char('<'), i)) >= 0) {
        ++i;
        if (html.midRef(i, 3) == QLatin1String("!--")) {
            const int end = html.indexOf(QLatin1String("-->"), i + 3);
            // An unclosed comment swallows the rest of the text; i = n makes the next search fail
            // and ends the loop.
            i = end < 0 ? n : end + 3;
            continue;
        }
        // Closing tags take the same path as opening ones, so a script element with its end tag
        // gives two findings.
        if (i < n && html.at(i) == QLatin1Char('/'))
            ++i;
        if (i >= n || !html.at(i).isLetter())
            continue;
        const int nameStart = i;
        // A slash also ends the name, so "svg/onload=x" splits into tag "svg" and attribute
        // "onload".
        while (i < n && !html.at(i).isSpace() && html.at(i) != QLatin1Char('/') && html.at(i) != QLatin1Char('>'))
            ++i;
        const QString tag = html.mid(nameStart, i - nameStart).toLower();
        if (scriptElements.contains(tag))
            found << QStringLiteral("element <%1>").arg(tag);
        // Attributes up to the closing ">".
        while (i < n && html.at(i) != QLatin1Char('>')) {
            if (html.at(i).isSpace() || html.at(i) == QLatin1Char('/')) {
                ++i;
                continue;
            }
            const int attrStart = i;
            while (i < n && !html.at(i).isSpace() && html.at(i) != QLatin1Char('/')
                   && html.at(i) != QLatin1Char('>') && html.at(i) != QLatin1Char('='))
                ++i;
            const QString attr = html.mid(attrStart, i - attrStart).toLower();
            // Only "=" can give an empty name here, since the other delimiters were handled above.
            // Without the step forward the loop would never end.
            if (attr.isEmpty()) { // a stray "=": skip it
                ++i;
                continue;
            }
            // If no "=" follows the spaces, i already stands at the next attribute and the value
            // stays empty.
            while (i < n && html.at(i).isSpace())
                ++i;
            QString value;
            if (i < n && html.at(i) == QLatin1Char('=')) {
                ++i;
                while (i < n && html.at(i).isSpace())
                    ++i;
                if (i < n && (html.at(i) == QLatin1Char('"') || html.at(i) == QLatin1Char('\''))) {
                    const QChar q = html.at(i);
                    // Searching for the matching quote keeps a ">" inside the value from ending
                    // the tag. With quotes at 5 and 9, the value is characters 6 to 8 and i moves
                    // to 10.
                    const int end = html.indexOf(q, i + 1);
                    value = html.mid(i + 1, (end < 0 ? n : end) - i - 1);
                    i = end < 0 ? n : end + 1;
                } else {
                    const int vs = i;
                    // A slash does not end an unquoted value, so addresses stay whole.
                    while (i < n && !html.at(i).isSpace() && html.at(i) != QLatin1Char('>'))
                        ++i;
                    value = html.mid(vs, i - vs);
                }
            }
            // Handlers are reported whatever their value, even empty. The three-argument arg()
            // substitutes in one pass, so a "%1" inside the value is left alone.
            if (attr.startsWith(QLatin1String("on")))
                found << QStringLiteral("<%1 %2=\"%3\">").arg(tag, attr, value);
            else if (isScriptAddress(value))
                found << QStringLiteral("<%1 %2=\"%3\">").arg(tag, attr, value);
        }
    }
    return found;
}

QMap<QString, QString> snapshot(const QString& root) {
    QMap<QString, QString> result;
    const QDir base(root);
    // Without QDir::System, Qt would omit links whose target is gone. Linked folders are listed
    // but not entered.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        const QString rel = base.relativeFilePath(path);
        const QString time = QString::number(fi.lastModified().toMSecsSinceEpoch());
        // Must precede isDir(), which follows links and would record a link to a folder as a
        // folder.
        if (fi.isSymLink()) {
            result.insert(rel, QStringLiteral("link ") + fi.symLinkTarget());
        } else if (fi.isDir()) {
            // The time is left out because it moves when entries are added or removed, which would
            // report the parent of an allowed path as changed.
            result.insert(rel, QStringLiteral("dir ") + QString::number(fi.permissions()));
        } else {
            QFile f(path);
            QCryptographicHash hash(QCryptographicHash::Sha1);
            if (f.open(QIODevice::ReadOnly))
                hash.addData(&f);
            result.insert(rel, QStringLiteral("file %1 %2 %3 %4")
                                   .arg(fi.size())
                                   .arg(time)
                                   .arg(QString::number(fi.permissions()))
                                   .arg(QString::fromLatin1(hash.result().toHex())));
        }
    }
    return result;
}

QStringList changes(const QMap<QString, QString>& before, const QMap<QString, QString>& after,
                    const QStringList& allowed) {
    auto isAllowed = [&](const QString& rel) {
        for (const QString& a : allowed)
            if (rel == a || rel.startsWith(a + QLatin1Char('/')))
                return true;
        return false;
    };
    QStringList out;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (isAllowed(it.key()))
            continue;
        if (!after.contains(it.key()))
            out << QStringLiteral("removed ") + it.key();
        else if (after.value(it.key()) != it.value())
            out << QStringLiteral("changed ") + it.key();
    }
    // The first loop sees only paths that existed before, so new ones need this second pass. A
    // renamed file shows up as one "removed" and one "created" line.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!isAllowed(it.key()) && !before.contains(it.key()))
            out << QStringLiteral("created ") + it.key();
    return out;
}

} // namespace brokenworks
