#ifndef CSWORDKEY_H
#define CSWORDKEY_H

#include <QPointer>
#include <QString>

namespace sword {
class SWKey;
}
class CSwordModuleInfo;
class LmSignal;
class QTextCodec;

/// A position in one work. Every text read first moves the work's library
/// module to this key, so all keys of a work share that module's position.
class CSwordKey {
public:
    enum TextRenderType { NormalText = 0, HTMLEscaped = 1, ProcessEntryAttributesOnly = 2 };

    virtual ~CSwordKey();

    virtual QString key() const = 0;
    virtual bool key(const QString& newKey) = 0;
    /// Bytes in the work's key encoding.
    virtual bool key(const char* newKey) = 0;
    /// A new key of the same class, owned by the caller.
    virtual CSwordKey* copy() const = 0;
    virtual CSwordModuleInfo* module(CSwordModuleInfo* newModule = nullptr);
    virtual QString rawText();
    virtual QString renderedText(TextRenderType mode = NormalText);
    virtual QString strippedText();
    virtual const char* rawKey() const = 0;

    /// A key of the work's kind standing where the work's own key stands;
    /// null for a null work or one of unknown type.
    static CSwordKey* createInstance(const CSwordModuleInfo* module);

    /// Made on first use; owned by the key.
    LmSignal* signaler();
    void emitChanged();

    static QTextCodec* cp1252Codec();

    /// The longest key text handed to the library, in bytes. No real
    /// reference, entry name or book path comes near it; the library's
    /// reference parser overruns its buffers on texts a few times longer
    /// and its lexicon lookups slow down with the length.
    static constexpr int MaxKeyTextBytes = 1024;
    /// Whether a key text from anywhere (typed, sent, linked, stored) is
    /// short enough to be parsed at all; a longer one is refused as
    /// unparseable before it reaches the library.
    static bool isBounded(const QString& text);
    static bool isBounded(const char* text);
    /// The same for a list of references: every piece between ";" bounded.
    static bool isBoundedList(const QString& text);

    /// Moves the work's library module key to this key; reading, writing
    /// and deleting all position the module through this.
    virtual void positionModuleKey(sword::SWKey* moduleKey) const;

protected:
    explicit CSwordKey(CSwordModuleInfo* module = nullptr);
    CSwordKey(const CSwordKey& copy);
    CSwordKey& operator=(const CSwordKey&) = delete;

    /// Encodes/decodes a lexicon or book key text for the key's work.
    QByteArray encodeKeyText(const QString& text) const;
    QString decodeKeyText(const char* text) const;

    // Guarded: a reload of the library deletes every work, and a window
    // keeps its key across it.
    QPointer<CSwordModuleInfo> m_module;
    QPointer<LmSignal> m_signal;
};

#endif
