/*
 * Holds what keys have in common: reading text at a position, choosing the key class for a work,
 * and the limits and encodings of key text. rawText, strippedText and renderedText take the same
 * path: rawKey gives the position, positionModuleKey sets it on the module, and the module then
 * delivers the text. Nothing else may move the module between those last two steps. Lengths are
 * not tested on this path, so a key text has to pass isBounded earlier.
 */
#include "backend/keys/cswordkey.h"

#include <QDebug>
#include <QRegularExpression>
#include <QTextCodec>

#include <swkey.h>
#include <swmodule.h>
#include <versekey.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordldkey.h"
#include "backend/keys/cswordtreekey.h"
#include "backend/keys/cswordversekey.h"
#include "util/lmsignal.h"

CSwordKey::CSwordKey(CSwordModuleInfo* module) : m_module(module) {}

// m_signal is not copied: each key deletes its own in the destructor, and listeners of the
// original do not hear the copy.
CSwordKey::CSwordKey(const CSwordKey& copy) : m_module(copy.m_module) {}

CSwordKey::~CSwordKey() {
    delete m_signal.data();
}

CSwordModuleInfo* CSwordKey::module(CSwordModuleInfo* newModule) {
    if (newModule)
        m_module = newModule;
    return m_module;
}

QString CSwordKey::rawText() {
    if (!m_module)
        return QString();
    sword::SWModule* mod = m_module->module();
    positionModuleKey(mod->getKey());
    if (key().isNull())
        return QString();
    return QString::fromUtf8(mod->getRawEntry());
}

QString CSwordKey::strippedText() {
    if (!m_module)
        return QString();
    sword::SWModule* mod = m_module->module();
    positionModuleKey(mod->getKey());
    return QString::fromUtf8(mod->stripText());
}

namespace {

QString addStrongsLinks(const QString& rendered) {
    static const QRegularExpression finder(QStringLiteral("(GREEK|HEBREW) for 0*([1-9]\\d*)"));
    QString result = rendered;
    int pos = 0;
    QRegularExpressionMatch m;
    // The search runs over rendered while the changes go into result, so pos stays valid as result
    // grows.
    while ((m = finder.match(rendered, pos)).hasMatch()) {
        const QString language = m.captured(1);
        const QString letter = language.left(1);
        const QString number = m.captured(2);
        // "GREEK for 25" gives number 25 and padded 00025, hence the lemma "G00025" and a link
        // ending in "GREEK/00025".
        const QString padded = number.rightJustified(5, QLatin1Char('0'));
        // The number must follow other text after a ">", so digits inside a tag are left alone,
        // and one already linked, standing right after its tag, is not wrapped twice.
        const QRegularExpression target(
            QStringLiteral("(>[^<>]+)\\b(0*%1)\\b").arg(number));
        result.replace(target, QStringLiteral("\\1<span lemma=\"%1%2\"><a href=\"strongs://%3/%4\">\\2</a></span>")
                                   .arg(letter, padded, language, padded));
        pos = m.capturedStart() + m.capturedLength();
    }
    return result;
}

QString htmlEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 1 && u <= 255)
            out.append(c);
        else
            out.append(QStringLiteral("&#%1;").arg(u));
    }
    return out;
}

} // namespace

QString CSwordKey::renderedText(TextRenderType mode) {
    Q_ASSERT(m_module);
    sword::SWModule* mod = m_module->module();
    if (sword::VerseKey* vk = dynamic_cast<sword::VerseKey*>(mod->getKey())) {
        // Has to come before the positioning, or the library would not stay on chapter 0 or verse
        // 0, where introductions stand.
        if (!vk->isIntros())
            vk->setIntros(true);
    }

    const bool lexicon = m_module->type() == CSwordModuleInfo::Lexicon;
    const QByteArray wanted = lexicon ? QByteArray(rawKey()) : QByteArray();
    positionModuleKey(mod->getKey());

    if (lexicon) {
        m_module->snap();
        const QString now = QString::fromUtf8(mod->getKeyText());
        const QString want = QString::fromUtf8(wanted);
        // The module may now stand on another entry than the one asked for. "ABBA" is accepted for
        // "abba" and "00025" for "25"; an unrelated entry counts as not found.
        if (now.compare(want, Qt::CaseInsensitive) != 0 && !now.contains(want)) {
            qDebug("return an empty key for %s", mod->getKeyText());
            return QString();
        }
    }

    // A verse key always has a text.
    if (!dynamic_cast<const CSwordVerseKey*>(this) && key().isNull())
        return QString();

    const bool render = mode != ProcessEntryAttributesOnly;
    // With render false the call is made for the entry attributes it leaves in the module; its
    // text is dropped.
    const QString text = QString::fromUtf8(mod->renderText(nullptr, -1, render).c_str());
    if (!render)
        return QString();

    QString result = lexicon ? addStrongsLinks(text) : text;
    return mode == HTMLEscaped ? htmlEscaped(result) : result;
}

CSwordKey* CSwordKey::createInstance(const CSwordModuleInfo* module) {
    if (!module)
        return nullptr;
    CSwordModuleInfo* work = const_cast<CSwordModuleInfo*>(module);
    sword::SWKey* modKey = work->module()->getKey();
    switch (module->type()) {
        case CSwordModuleInfo::Bible:
        case CSwordModuleInfo::Commentary:
            return new CSwordVerseKey(dynamic_cast<sword::VerseKey*>(modKey), work);
        case CSwordModuleInfo::Lexicon:
            return new CSwordLDKey(modKey, work);
        case CSwordModuleInfo::GenericBook:
            if (sword::TreeKeyIdx* tree = dynamic_cast<sword::TreeKeyIdx*>(modKey))
                return new CSwordTreeKey(tree, work);
            return nullptr;
        default:
            return nullptr;
    }
}

LmSignal* CSwordKey::signaler() {
    if (!m_signal)
        m_signal = new LmSignal(nullptr);
    return m_signal.data();
}

void CSwordKey::emitChanged() {
    if (m_signal)
        m_signal->emitChanged();
}

void CSwordKey::positionModuleKey(sword::SWKey* moduleKey) const {
    // A null rawKey becomes an empty text here, so setText does not get a null pointer.
    const QByteArray text(rawKey());
    moduleKey->setText(text.constData());
}

bool CSwordKey::isBounded(const QString& text) {
    // A UTF-16 unit takes at least one byte: longer texts need no encoding.
    if (text.size() > MaxKeyTextBytes)
        return false;
    // 600 two-byte letters pass the first test but make 1200 bytes and are refused.
    return text.toUtf8().size() <= MaxKeyTextBytes;
}

bool CSwordKey::isBounded(const char* text) {
    // Null counts as bounded. At most 1025 bytes are looked at, enough to tell 1024 from too long.
    return !text || qstrnlen(text, MaxKeyTextBytes + 1) <= static_cast<uint>(MaxKeyTextBytes);
}

bool CSwordKey::isBoundedList(const QString& text) {
    // Two references of 800 bytes pass as a list although the whole is over the limit; an empty
    // list passes too.
    for (const QStringRef& piece : text.splitRef(QLatin1Char(';')))
        if (!isBounded(piece.toString()))
            return false;
    return true;
}

QTextCodec* CSwordKey::cp1252Codec() {
    static QTextCodec* const codec = QTextCodec::codecForName("Windows-1252");
    return codec;
}

QByteArray CSwordKey::encodeKeyText(const QString& text) const {
    Q_ASSERT(m_module);
    // Must choose as decodeKeyText does, or a text would not survive the way there and back.
    if (m_module->isUnicode())
        return text.toUtf8();
    return cp1252Codec()->fromUnicode(text);
}

QString CSwordKey::decodeKeyText(const char* text) const {
    Q_ASSERT(m_module);
    if (m_module->isUnicode())
        return QString::fromUtf8(text);
    return cp1252Codec()->toUnicode(text);
}
