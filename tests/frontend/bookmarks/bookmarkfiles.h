#ifndef LUMORA_TESTS_FRONTEND_BOOKMARKFILES_H
#define LUMORA_TESTS_FRONTEND_BOOKMARKFILES_H

// Bookmarks files shared by the bookmark tests, and a reading of a tree of
// bookmark items that a test can compare.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>

#include "frontend/mainindex/bookmarks/lmbookmarkfolder.h"
#include "frontend/mainindex/bookmarks/lmbookmarkitem.h"

namespace bookmarkfiles {

/// Three levels of folders, an empty folder, a bookmark of a work that is not
/// installed, a lexicon key and texts that need escaping.
inline QByteArray nested() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE DOC>\n"
        "<SwordBookmarks syntaxVersion=\"1\">\n"
        " <Folder caption=\"Gospels\">\n"
        "  <Bookmark modulename=\"engKJV2006eb\" key=\"John 3:16\" description=\"God so loved\" moduledescription=\"x\"/>\n"
        "  <Folder caption=\"Sermon &amp; Mount\">\n"
        "   <Bookmark modulename=\"engWEB2015eb\" key=\"Matthew 5:3\" description=\"&lt;b&gt;poor&lt;/b&gt; in spirit\"/>\n"
        "   <Folder caption=\"Deep\">\n"
        "    <Bookmark modulename=\"engKJV2006eb\" key=\"Matthew 6:9\" description=\"\"/>\n"
        "   </Folder>\n"
        "  </Folder>\n"
        " </Folder>\n"
        " <Folder caption=\"Empty\"/>\n"
        " <Bookmark modulename=\"NotInstalledWork\" key=\"Gen 1:1\" description=\"kept\"/>\n"
        " <Bookmark modulename=\"StrongsGreek\" key=\"00025\" description=\"agapao\"/>\n"
        "</SwordBookmarks>\n");
}

/// The tree below root, one line per item, children indented by two spaces:
/// "F name" for folders, "B work|english key|description" for bookmarks.
inline QStringList rows(const QTreeWidgetItem* root, const QString& indent = QString()) {
    QStringList out;
    for (int i = 0; i < root->childCount(); ++i) {
        const QTreeWidgetItem* item = root->child(i);
        if (auto* f = dynamic_cast<const LmBookmarkFolder*>(item))
            out << indent + "F " + f->text(0);
        else if (auto* b = dynamic_cast<const LmBookmarkItem*>(item))
            out << indent + "B " + b->moduleName() + "|" + b->englishKey() + "|" + b->description();
        else
            continue;
        out << rows(item, indent + "  ");
    }
    return out;
}

inline const QStringList& nestedRows() {
    static const QStringList r{"F Gospels",
                               "  B engKJV2006eb|John 3:16|God so loved",
                               "  F Sermon & Mount",
                               "    B engWEB2015eb|Matthew 5:3|<b>poor</b> in spirit",
                               "    F Deep",
                               "      B engKJV2006eb|Matthew 6:9|",
                               "F Empty",
                               "B NotInstalledWork|Gen 1:1|kept",
                               "B StrongsGreek|00025|agapao"};
    return r;
}

} // namespace bookmarkfiles

#endif
