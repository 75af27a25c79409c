#ifndef LUMORA_FRONTEND_MAININDEX_BOOKMARKS_LMBOOKMARKITEM_H
#define LUMORA_FRONTEND_MAININDEX_BOOKMARKS_LMBOOKMARKITEM_H

#include "backend/keys/cswordkey.h"
#include "frontend/mainindex/bookmarks/lmbookmarkitembase.h"

class CSwordModuleInfo;
class LmBookmarkLoader;

/// A bookmark: a key of a work with a description. The key is kept with
/// English book names and shown in the current book-name language; the work
/// is kept by name only, so the bookmark outlives reloads of the library and
/// the removal of its work.
class LmBookmarkItem : public LmBookmarkItemBase {
public:
    /// Keys beyond the bound of every key text are no keys of any work;
    /// they never reach the library.
    static bool keyWithinBound(const QString& key) { return CSwordKey::isBounded(key); }

    /// key is in the current book-name language.
    LmBookmarkItem(const CSwordModuleInfo* work, const QString& key, const QString& description);
    /// An empty bookmark for the file reader, which fills it.
    explicit LmBookmarkItem(QTreeWidgetItem* parent);
    /// A copy without parent.
    LmBookmarkItem(const LmBookmarkItem& other);

    /// The installed work of the stored name, or null.
    CSwordModuleInfo* module() const;
    /// The key in the current book-name language.
    QString key() const;
    const QString& englishKey() const { return m_key; }
    const QString& description() const { return m_description; }
    const QString& moduleName() const { return m_moduleName; }
    /// Whether the key may be handed to the library (it is within the bound).
    bool usableKey() const { return keyWithinBound(m_key); }

    using QTreeWidgetItem::toolTip;
    QString toolTip() const override;
    bool enableAction(MenuAction action) const override;
    /// Asks for a new description.
    void rename() override;
    void update() override;

    /// A verse reference of the work read in one locale and written in another;
    /// the text unchanged when it does not parse.
    static QString translateKey(const CSwordModuleInfo* work, const QString& key, const char* fromLocale,
                                const char* toLocale);

private:
    friend class LmBookmarkLoader;
    LmBookmarkItem& operator=(const LmBookmarkItem&) = delete;
    /// The key in the current book-name language for the installed work (or null).
    QString keyFor(const CSwordModuleInfo* work) const;
    QString toolTipFor(const CSwordModuleInfo* work, const QString& shownKey) const;

    QString m_key;
    QString m_description;
    QString m_moduleName;
};

#endif
