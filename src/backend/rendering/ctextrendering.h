#ifndef LUMORA_CTEXTRENDERING_H
#define LUMORA_CTEXTRENDERING_H

#include <QList>
#include <QString>

class CSwordKey;
class CSwordModuleInfo;

namespace Rendering {

/**
 * Base of the renderers: turns a tree of keys of one or several works into
 * one page.
 */
class CTextRendering {
public:
    class KeyTreeItem;
    using KeyTree = QList<KeyTreeItem*>;

    /** One node of a key tree: a key in one or more works, or ready HTML. */
    class KeyTreeItem {
    public:
        struct Settings {
            enum KeyRenderingFace {
                KeyFaceNone = 0,
                KeyFaceVerseNumber = 1,
                KeyFaceShortReference = 2,
                KeyFaceFullReference = 3
            };

            Settings(bool highlight_ = false, KeyRenderingFace face = KeyFaceVerseNumber)
                : highlight(highlight_), keyRenderingFace(face) {}

            bool highlight;
            KeyRenderingFace keyRenderingFace;
        };

        KeyTreeItem();
        KeyTreeItem(const QString& key, const CSwordModuleInfo* module, const Settings& settings);
        KeyTreeItem(const QString& key, const QList<CSwordModuleInfo*>& modules,
                    const Settings& settings);
        /** An item that shows content instead of a work's text. */
        KeyTreeItem(const QString& content, const Settings& settings);
        /** A range of one work: one child per verse and a heading for the range. */
        KeyTreeItem(const QString& startKey, const QString& stopKey, CSwordModuleInfo* module,
                    const Settings& settings);
        /** Deep copy: the copy owns its own children. */
        KeyTreeItem(const KeyTreeItem& other);
        virtual ~KeyTreeItem();

        KeyTreeItem& operator=(const KeyTreeItem&) = delete;

        const QString& key() const { return m_key; }
        const QList<CSwordModuleInfo*>& modules() const { return m_modules; }
        const Settings& settings() const { return m_settings; }
        bool hasAlternativeContent() const { return !m_alternativeContent.isNull(); }
        const QString& getAlternativeContent() const { return m_alternativeContent; }
        /** Children, owned by this item; builders append to the list. */
        KeyTree* childList() const { return &m_childList; }

    private:
        Settings m_settings;
        QList<CSwordModuleInfo*> m_modules;
        QString m_key;
        mutable KeyTree m_childList;
        QString m_stopKey;
        QString m_alternativeContent;
    };

    CTextRendering() = default;
    virtual ~CTextRendering() = default;

    QString renderKeyTree(const KeyTree& tree);
    QString renderKeyRange(const QString& startKey, const QString& stopKey,
                           const QList<CSwordModuleInfo*>& modules,
                           const QString& highlightKey = QString(),
                           const KeyTreeItem::Settings& keySettings = KeyTreeItem::Settings());
    QString renderSingleKey(const QString& key, const QList<CSwordModuleInfo*>& modules,
                            const KeyTreeItem::Settings& keySettings = KeyTreeItem::Settings());

    /** Works of the top-level items, each once, in order of first appearance. */
    QList<CSwordModuleInfo*> collectModules(const KeyTree& tree) const;

protected:
    virtual QString renderEntry(const KeyTreeItem& item, CSwordKey* key = nullptr) = 0;
    virtual QString finishText(const QString& text, const KeyTree& tree) = 0;
    virtual void initRendering() = 0;
};

} // namespace Rendering

#endif
