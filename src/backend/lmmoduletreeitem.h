#ifndef LUMORA_BACKEND_LMMODULETREEITEM_H
#define LUMORA_BACKEND_LMMODULETREEITEM_H

#include "backend/drivers/cswordmoduleinfo.h"

#include <QList>
#include <QString>

/// A small sorted tree of works grouped by category and/or language, built
/// once for menus and tree widgets. The root owns the whole tree.
class LMModuleTreeItem {
public:
    /// Decides which works enter the tree; owned by the caller.
    class Filter {
    public:
        virtual bool filter(CSwordModuleInfo* work) = 0;
        virtual ~Filter() = default;
    };

    /// Lets in the works that are not hidden.
    class HiddenOff : public Filter {
    public:
        bool filter(CSwordModuleInfo* work) override { return work && !work->isHidden(); }
    };

    enum Grouping { CatLangMod = 0, CatMod = 1, LangCatMod = 2, LangMod = 3, Mod = 4 };
    enum Type { RootNode = 0, CategoryNode = 1, LanguageNode = 2, ModuleNode = 3 };

    /// Builds the tree of the given works, or of all loaded works when the
    /// list is null, keeping the works every filter accepts.
    LMModuleTreeItem(const QList<Filter*>& filters, Grouping grouping,
                     const QList<CSwordModuleInfo*>* works = nullptr);
    ~LMModuleTreeItem();
    LMModuleTreeItem(const LMModuleTreeItem&) = delete;
    LMModuleTreeItem& operator=(const LMModuleTreeItem&) = delete;

    QList<LMModuleTreeItem*> children() const;
    Type type() const { return m_type; }
    const QString& text() const { return m_text; }
    CSwordModuleInfo* moduleInfo() const { return m_moduleInfo; }
    CSwordModuleInfo::Category category() const { return m_category; }
    QString iconName() const;

    static bool localeAwareLessThan(LMModuleTreeItem* first, LMModuleTreeItem* second);

private:
    LMModuleTreeItem(LMModuleTreeItem* parentItem, const QString& text, Type type,
                     CSwordModuleInfo* work = nullptr,
                     CSwordModuleInfo::Category category = CSwordModuleInfo::UnknownCategory);

    void create_tree(const QList<Filter*>& filters, Grouping grouping);
    LMModuleTreeItem* create_parent_item(LMModuleTreeItem* parentItem, const QString& text,
                                         Type type, CSwordModuleInfo::Category category);
    void sort_children(LMModuleTreeItem* parentItem);

    CSwordModuleInfo* m_moduleInfo;
    QString m_text;
    LMModuleTreeItem* m_firstChild;
    LMModuleTreeItem* m_next;
    Type m_type;
    CSwordModuleInfo::Category m_category;
    QList<CSwordModuleInfo*> m_originalModuleList;
};

#endif
