/*
 * Builds a tree of works grouped by language, by category, by both in either order, or not at all.
 * The root constructor takes the list of works and runs create_tree(), which filters them, finds
 * or makes the group nodes and hangs each remaining work under the innermost one; sort_children()
 * then orders the finished tree. Siblings are chained through m_firstChild and m_next. A node
 * deletes its children, so deleting the root frees the whole tree but leaves the works alone.
 */
#include "backend/lmmoduletreeitem.h"

#include "backend/managers/clanguagemgr.h"
#include "backend/managers/cswordbackend.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/tool.h"

#include <QCoreApplication>
#include <QMap>
#include <QtAlgorithms>
#include <QtDebug>

namespace {

// The table is filled at the first call and keeps the translations in force then, so the
// translator has to be installed before the first tree is built. A category not listed gives an
// empty label.
QString categoryLabel(CSwordModuleInfo::Category category) {
    static const QMap<int, QString> labels{
        {CSwordModuleInfo::Bibles, QCoreApplication::translate("QObject", "Bibles")},
        {CSwordModuleInfo::Commentaries, QCoreApplication::translate("QObject", "Commentaries")},
        {CSwordModuleInfo::Books, QCoreApplication::translate("QObject", "Books")},
        {CSwordModuleInfo::Lexicons, QCoreApplication::translate("QObject", "Lexicons and Dictionaries")},
        {CSwordModuleInfo::Glossary, QCoreApplication::translate("QObject", "Glossaries")},
        {CSwordModuleInfo::DailyDevotional, QCoreApplication::translate("QObject", "Daily Devotionals")},
        {CSwordModuleInfo::Images, QCoreApplication::translate("QObject", "Maps and Images")},
        {CSwordModuleInfo::Cult, QCoreApplication::translate("QObject", "Cults/Unorthodox")}};
    return labels.value(category);
}

// Looks up the translated label, so the source strings here must stay the same as those in
// categoryLabel(). An unlisted label ranks 0 and sorts ahead of Bibles at 1.
int categoryRank(const QString& label) {
    static const QMap<QString, int> ranks{
        {QCoreApplication::translate("QObject", "Bibles"), 1},
        {QCoreApplication::translate("QObject", "Commentaries"), 2},
        {QCoreApplication::translate("QObject", "Books"), 3},
        {QCoreApplication::translate("QObject", "Lexicons and Dictionaries"), 4},
        {QCoreApplication::translate("QObject", "Glossaries"), 5},
        {QCoreApplication::translate("QObject", "Daily Devotionals"), 6},
        {QCoreApplication::translate("QObject", "Maps and Images"), 7},
        {QCoreApplication::translate("QObject", "Cults/Unorthodox"), 8}};
    return ranks.value(label, 0);
}

QString languageLabel(CSwordModuleInfo* work) {
    const CLanguageMgr::Language* const language = work->language();
    return language ? language->translatedName() : QString();
}

} // anonymous namespace

// Without a list of its own the tree covers all works of the backend.
LMModuleTreeItem::LMModuleTreeItem(const QList<Filter*>& filters, Grouping grouping,
                                   const QList<CSwordModuleInfo*>* works)
    : m_moduleInfo(nullptr),
      m_firstChild(nullptr),
      m_next(nullptr),
      m_type(RootNode),
      m_category(CSwordModuleInfo::UnknownCategory) {
    m_originalModuleList = works ? *works : CPointers::backend()->moduleList();
    create_tree(filters, grouping);
}

// The new node links itself into its parent, which owns it from then on; this is why create_tree()
// can drop the result of new.
LMModuleTreeItem::LMModuleTreeItem(LMModuleTreeItem* parentItem, const QString& text, Type type,
                                   CSwordModuleInfo* work, CSwordModuleInfo::Category category)
    : m_moduleInfo(work),
      m_text(text),
      m_firstChild(nullptr),
      m_next(nullptr),
      m_type(type),
      m_category(category) {
    // New children go to the front of the chain.
    m_next = parentItem->m_firstChild;
    parentItem->m_firstChild = this;
}

// The next sibling is read before the delete, as the chain runs through the deleted node. A node
// does not unlink itself from its parent, so deleting anything but the root leaves the parent with
// a dangling pointer.
LMModuleTreeItem::~LMModuleTreeItem() {
    LMModuleTreeItem* child = m_firstChild;
    while (child != nullptr) {
        LMModuleTreeItem* const next = child->m_next;
        delete child;
        child = next;
    }
}

QList<LMModuleTreeItem*> LMModuleTreeItem::children() const {
    QList<LMModuleTreeItem*> result;
    for (LMModuleTreeItem* child = m_firstChild; child != nullptr; child = child->m_next)
        result.append(child);
    return result;
}

QString LMModuleTreeItem::iconName() const {
    switch (m_type) {
    case CategoryNode:
        switch (m_category) {
        case CSwordModuleInfo::Bibles: return CResMgr::categories::bibles::icon;
        case CSwordModuleInfo::Commentaries: return CResMgr::categories::commentaries::icon;
        case CSwordModuleInfo::Books: return CResMgr::categories::books::icon;
        case CSwordModuleInfo::Lexicons: return CResMgr::categories::lexicons::icon;
        case CSwordModuleInfo::Glossary: return CResMgr::categories::glossary::icon;
        case CSwordModuleInfo::DailyDevotional: return CResMgr::categories::dailydevotional::icon;
        case CSwordModuleInfo::Images: return CResMgr::categories::images::icon;
        case CSwordModuleInfo::Cult: return CResMgr::categories::cults::icon;
        default: return QString();
        }
    case ModuleNode:
        return util::tool::getIconNameForModule(m_moduleInfo);
    case LanguageNode:
        return QStringLiteral("flag.svg");
    default:
        return QString();
    }
}

void LMModuleTreeItem::create_tree(const QList<Filter*>& filters, Grouping grouping) {
    qDebug("LMModuleTreeItem::create_tree");
    for (CSwordModuleInfo* work : m_originalModuleList) {
        bool included = true;
        // A work must pass every filter, and the first refusal settles it. An empty filter list
        // lets all works in.
        for (Filter* f : filters) {
            if (!f->filter(work)) {
                included = false;
                break;
            }
        }
        if (!included)
            continue;

        // All three parents start as the root, so a grouping that meets none of the tests below
        // puts the work directly under it. With CatLangMod, the category node goes under the root
        // and becomes langParent, then the language node goes under that and becomes modParent: an
        // English Bible lands at Bibles, English, work. LangCatMod does the reverse through
        // catParent.
        LMModuleTreeItem* langParent = this;
        LMModuleTreeItem* catParent = this;
        LMModuleTreeItem* modParent = this;

        if (grouping == LangMod || grouping == LangCatMod) {
            LMModuleTreeItem* const lang =
                create_parent_item(langParent, languageLabel(work), LanguageNode, CSwordModuleInfo::UnknownCategory);
            if (grouping == LangMod)
                modParent = lang;
            else
                catParent = lang;
        }
        if (grouping == CatMod || grouping == CatLangMod) {
            LMModuleTreeItem* const cat =
                create_parent_item(catParent, categoryLabel(work->category()), CategoryNode, work->category());
            if (grouping == CatMod)
                modParent = cat;
            else
                langParent = cat;
        }
        if (grouping == CatLangMod)
            modParent = create_parent_item(langParent, languageLabel(work), LanguageNode,
                                           CSwordModuleInfo::UnknownCategory);
        if (grouping == LangCatMod)
            modParent = create_parent_item(catParent, categoryLabel(work->category()), CategoryNode,
                                           work->category());

        new LMModuleTreeItem(modParent, work->name(), ModuleNode, work);
    }
    sort_children(this);
}

// Groups are matched by text among the direct children only, so English under Bibles and English
// under Commentaries are two nodes. Works with an empty label share one node, which keeps the
// category of the work that caused it to be made.
LMModuleTreeItem* LMModuleTreeItem::create_parent_item(LMModuleTreeItem* parentItem, const QString& text,
                                                       Type type, CSwordModuleInfo::Category category) {
    for (LMModuleTreeItem* child = parentItem->m_firstChild; child != nullptr; child = child->m_next)
        if (child->m_text == text)
            return child;
    return new LMModuleTreeItem(parentItem, text, type, nullptr, category);
}

// Sorts a copy of the child list, then rewrites the chain from it: m_firstChild gets the first
// item and the last m_next becomes null, which ends the loops over the chain. The early return for
// leaves is needed because first() must not be called on an empty list.
void LMModuleTreeItem::sort_children(LMModuleTreeItem* parentItem) {
    QList<LMModuleTreeItem*> items = parentItem->children();
    if (items.isEmpty())
        return;
    for (LMModuleTreeItem* item : items)
        sort_children(item);
    std::sort(items.begin(), items.end(), &LMModuleTreeItem::localeAwareLessThan);
    parentItem->m_firstChild = items.first();
    for (int i = 0; i < items.size(); ++i)
        items[i]->m_next = (i + 1 < items.size()) ? items.at(i + 1) : nullptr;
}

// Siblings are of one type, so looking at the first is enough. Categories follow their fixed rank,
// which puts Commentaries (2) before Books (3); languages and works follow the alphabet of the
// user's locale.
bool LMModuleTreeItem::localeAwareLessThan(LMModuleTreeItem* first, LMModuleTreeItem* second) {
    if (first->type() == CategoryNode)
        return categoryRank(first->text()) < categoryRank(second->text());
    return QString::localeAwareCompare(first->text(), second->text()) < 0;
}
