#ifndef LUMORA_FILTERTESTKIT_H
#define LUMORA_FILTERTESTKIT_H

// Shared by the filter tests: a backend over the fixture library, rendering
// of single fragments through a filter, and a check that HTML is balanced.

#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <swfilter.h>
#include <swmodule.h>

#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "util/cpointers.h"

namespace filtertest {

/// Makes and registers the shared backend once.
inline CSwordBackend* backend() {
    if (!CPointers::backend()) {
        auto* b = new CSwordBackend();
        CPointers::setBackend(b);
        b->initModules(CSwordBackend::OtherChange);
    }
    return CPointers::backend();
}

inline void setStandardBible(const QString& name) {
    CLMConfig::set(CLMConfig::standardBible, backend()->findModuleByName(name));
}

/// Runs one filter over a fragment as if it were the entry at key of the
/// work.
inline QString render(sword::SWFilter& filter, const char* work, const char* key, const QString& fragment) {
    sword::SWModule* module = backend()->getModule(work);
    if (!module)
        return QStringLiteral("<no work %1>").arg(QString::fromUtf8(work));
    module->setKey(key);
    sword::SWBuf text(fragment.toUtf8().constData());
    filter.processText(text, module->getKey(), module);
    return QString::fromUtf8(text.c_str());
}

/// True when every element of the HTML is closed and properly nested; the
/// reason goes to error otherwise. Void elements need no end tag, and HTML
/// entities count as characters.
inline bool isBalanced(QString html, QString* error = nullptr) {
    static const QRegularExpression entity(QStringLiteral("&(?!(amp|lt|gt|quot|apos|#[0-9]+|#x[0-9a-fA-F]+);)([A-Za-z][A-Za-z0-9]*;)?"));
    static const QRegularExpression voids(QStringLiteral("<(br|img|hr|wbr)(\\s[^>]*[^/>])?\\s*>"));
    html.replace(entity, QStringLiteral("&amp;"));
    html.replace(voids, QStringLiteral("<\\1\\2/>"));
    QXmlStreamReader reader(QStringLiteral("<root>") + html + QStringLiteral("</root>"));
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError() && error)
        *error = reader.errorString() + QStringLiteral(" at column ") + QString::number(reader.columnNumber());
    return !reader.hasError();
}

/// The value of an attribute as a browser reads it: character references
/// decoded, blanks and control characters dropped, lower case.
inline QString addressOf(QString value) {
    static const QRegularExpression reference(QStringLiteral("&#(x?)([0-9a-fA-F]+);?"));
    QString out;
    int last = 0;
    for (auto it = reference.globalMatch(value); it.hasNext();) {
        const auto m = it.next();
        out += value.mid(last, m.capturedStart() - last);
        bool ok = false;
        const uint code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        if (ok && code < 0x110000)
            out += QString::fromUcs4(&code, 1);
        last = m.capturedEnd();
    }
    out += value.mid(last);
    out.replace(QStringLiteral("&colon;"), QStringLiteral(":"), Qt::CaseInsensitive);
    QString compact;
    for (const QChar c : out) {
        if (c.unicode() > 0x20)
            compact += c.toLower();
    }
    return compact;
}

/// Every tag of the HTML that runs a script, embeds another page, loads from
/// an address that is not a file, or has an event handler or a script
/// address among its attributes.
inline QStringList unsafeTags(const QString& html) {
    static const QRegularExpression tag(QStringLiteral("<([^>]*)>"));
    static const QRegularExpression element(
        QStringLiteral("^/?\\s*(script|iframe|object|embed|svg|frame|frameset|applet|style|base|meta|link|form|image|video|audio|"
                       "source|track|bgsound|plaintext)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(
        QStringLiteral("\\s([^\\s=/>\"']+)\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"));
    QStringList found;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto t = it.next();
        bool bad = element.match(t.captured(1)).hasMatch();
        for (auto a = attribute.globalMatch(t.captured(1)); a.hasNext() && !bad;) {
            const auto m = a.next();
            const QString value = addressOf(m.captured(3) + m.captured(4) + m.captured(5));
            const QString name = m.captured(1).toLower();
            static const QStringList loading = {"src", "srcset", "lowsrc", "dynsrc", "background", "poster",
                                                "data", "ping", "action", "formaction"};
            bad = (loading.contains(name) && (!value.startsWith(QStringLiteral("file://")) || value.contains("/../")))
                  || (name == QLatin1String("style")
                      && (value.contains(QStringLiteral("url")) || value.contains(QStringLiteral("image"))
                          || value.contains(QLatin1Char('\\'))))
                  || name.startsWith(QStringLiteral("on"))
                  || value.startsWith(QStringLiteral("javascript:")) || value.startsWith(QStringLiteral("vbscript:"))
                  || value.startsWith(QStringLiteral("data:"));
        }
        if (bad)
            found << t.captured();
    }
    return found;
}

} // namespace filtertest

#endif
