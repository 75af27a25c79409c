#include "frontend/mainindex/bookmarks/cbookmarkindex.h"

CBookmarkIndex::CBookmarkIndex(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
}
