/*
 * Groups works by language, taking the language from the work the group is made for and labelling
 * itself with the translated name.
 */
#include "backend/bookshelfmodel/languageitem.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "util/directory.h"

namespace BookshelfModel {

LanguageItem::LanguageItem(CSwordModuleInfo* work)
    : Item(ITEM_LANGUAGE), m_language(work->language()) {}

QVariant LanguageItem::data(int role) const {
    switch (role) {
    case Qt::DisplayRole:
        // The language may be null: the label is then empty, and fitFor matches other works whose
        // language is null.
        return m_language ? m_language->translatedName() : QString();
    case Qt::DecorationRole:
        return util::directory::getIcon(QStringLiteral("flag.svg"));
    default:
        return Item::data(role);
    }
}

bool LanguageItem::fitFor(CSwordModuleInfo* work) const {
    return work->language() == m_language;
}

} // namespace BookshelfModel
