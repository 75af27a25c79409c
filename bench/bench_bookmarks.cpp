// P10: the bookmarks panel's load of a file of 10,000 bookmarks against a
// bare read of the same file with QXmlStreamReader into as many tree items
// with the same texts; then whether closing the panel with nothing changed
// writes the file.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <versekey.h>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "backend/managers/cswordbackend.h"
#include "benchfigures.h"
#include "frontend/mainindex/bookmarks/cbookmarkindex.h"
#include "frontend/mainindex/bookmarks/lmbookmarkloader.h"
#include "util/cpointers.h"

namespace {

// Writes a bookmarks file of known content, then times the panel and the bare reader on it in
// alternating rounds, first with English and then with German book names. Both sides turn the file
// into tree rows, and the row counts are compared so that a ratio between unequal loads gets a
// note. File stamps from before the panel opens and after it closes show whether the file was
// touched. The shared backend must already have both works loaded; its book name language is
// changed for the rounds and put back at the end.
const int bookmarks = 10000;
// 10,000 bookmarks at 100 to a folder give 100 folders, captioned "Folder 0" to "Folder 99".
const int perFolder = 100;

/// A bookmarks file of folders of a hundred verses each, of two works.
bool writeFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter out(&file);
    out.setAutoFormatting(true);
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("SwordBookmarks"));
    out.writeAttribute(QStringLiteral("syntaxVersion"), QStringLiteral("1"));
    sword::VerseKey key;
    // The locale is fixed so that the walk through the verses does not depend on the language the
    // program runs in.
    key.setLocale("en");
    key.setPosition(sword::TOP);
    for (int i = 0; i < bookmarks; ++i) {
        // At i = 0 a folder is opened with nothing to close; at i = 100 "Folder 0" is closed
        // before "Folder 1" is opened. The loop leaves the last folder open.
        if (i % perFolder == 0) {
            if (i > 0)
                out.writeEndElement();
            out.writeStartElement(QStringLiteral("Folder"));
            out.writeAttribute(QStringLiteral("caption"), QStringLiteral("Folder %1").arg(i / perFolder));
        }
        out.writeStartElement(QStringLiteral("Bookmark"));
        out.writeAttribute(QStringLiteral("key"), QString::fromUtf8(CSwordVerseKey::parseableText(key)));
        // The angle brackets and the ampersand force escaping in the XML here and again in the
        // HTML tooltip that bareLoad builds.
        out.writeAttribute(QStringLiteral("description"), QStringLiteral("Note %1 <on> this & that").arg(i));
        out.writeAttribute(QStringLiteral("modulename"),
                           i % 2 ? QStringLiteral("engWEB2015eb") : QStringLiteral("engKJV2006eb"));
        out.writeAttribute(QStringLiteral("moduledescription"), QStringLiteral("A Bible"));
        out.writeEndElement();
        key.increment();
    }
    // The first call closes the last folder, the second the SwordBookmarks root.
    out.writeEndElement();
    out.writeEndElement();
    out.writeEndDocument();
    return file.error() == QFileDevice::NoError;
}

/// The bare side: the same file into a tree widget, the same texts on each
/// row as the panel shows; the number of bookmarks read.
int bareLoad(const QString& fileName, QTreeWidget& tree) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QXmlStreamReader reader(&file);
    QList<QTreeWidgetItem*> top;
    // The folder opened last. End tags are skipped, so this relies on writeFile never nesting
    // folders and putting each bookmark inside one.
    QTreeWidgetItem* folder = nullptr;
    int read = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == QLatin1String("Folder")) {
            folder = new QTreeWidgetItem();
            folder->setText(0, a.value(QStringLiteral("caption")).toString());
            top.append(folder);
        } else if (reader.name() == QLatin1String("Bookmark")) {
            const QString key = a.value(QStringLiteral("key")).toString();
            const QString work = a.value(QStringLiteral("modulename")).toString();
            const QString description = a.value(QStringLiteral("description")).toString();
            auto* item = new QTreeWidgetItem(folder);
            // The two-argument arg() fills both places in one pass, so a percent sign inside the
            // key could not be taken for a placeholder.
            item->setText(0, QStringLiteral("%1 (%2)").arg(key, work));
            item->setToolTip(0, QStringLiteral("<b>%1 (%2)</b><hr>%3")
                                    .arg(key.toHtmlEscaped(), work.toHtmlEscaped(), description.toHtmlEscaped()));
            ++read;
        }
    }
    // The items are built detached and handed over in one call, which spares the view a notice for
    // each row. From here the tree owns the folders and their children.
    tree.addTopLevelItems(top);
    return read;
}

/// The bookmarks shown by the panel.
int shownBookmarks(const QTreeWidget& tree) {
    int shown = 0;
    // Bookmark rows end in ")", as in "key (work)", while a caption such as "Folder 7" does not,
    // so each matching row adds one and folders add nothing. The cast is needed because the
    // iterator takes only a non-const tree; nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
        shown += (*it)->text(0).endsWith(QLatin1Char(')'));
    return shown;
}

// Identity of a file at one moment. A rewrite in place shows in the modification time, a
// replacement by another file in the inode, even when the size stays the same. If either stat call
// failed the comparison is false, so a vanished file counts as changed.
struct Stamp {
    bool ok = false;
    struct stat st {};
    explicit Stamp(const QString& fileName) { ok = ::stat(QFile::encodeName(fileName).constData(), &st) == 0; }
    bool operator==(const Stamp& o) const {
        return ok && o.ok && st.st_ino == o.st.st_ino && st.st_mtim.tv_sec == o.st.st_mtim.tv_sec
               && st.st_mtim.tv_nsec == o.st.st_mtim.tv_nsec && st.st_size == o.st.st_size;
    }
};

} // namespace

void benchBookmarks() {
    CSwordBackend* backend = CPointers::backend();
    if (!backend || !backend->findModuleByName(QStringLiteral("engKJV2006eb"))
        || !backend->findModuleByName(QStringLiteral("engWEB2015eb"))) {
        std::printf("P10 not measured: engKJV2006eb or engWEB2015eb is not installed\n");
        return;
    }
    const QString fileName = LmBookmarkLoader::defaultFile();
    if (!writeFile(fileName)) {
        std::printf("P10 not measured: the bookmarks file was not written\n");
        return;
    }

    const QString language = backend->booknameLanguage();
    for (const char* bookNames : {"en", "de"}) {
        backend->booknameLanguage(QString::fromLatin1(bookNames));
        // The two sides take turns; each builds its tree anew and drops it
        // untimed.
        double ours = 1e300, bare = 1e300, quit = 1e300;
        int oursShown = 0, bareShown = 0;
        bool untouched = true;
        // bestOf(1, ...) ignores LUMORA_BENCH_RUNS, so these five rounds stay five whatever the
        // variable says.
        for (int i = 0; i < 5; ++i) {
            const Stamp before(fileName);
            std::unique_ptr<CBookmarkIndex> panel;
            ours = std::min(ours, bench::bestOf(1, [&] { panel.reset(new CBookmarkIndex()); }));
            oursShown = shownBookmarks(*panel);
            quit = std::min(quit, bench::bestOf(1, [&] { panel.reset(); }));
            // The result is sticky: one changed stamp in any round leaves it false, although each
            // round takes a fresh stamp to compare with.
            untouched = untouched && Stamp(fileName) == before;

            // The empty widget is made outside the timed job, so the bare time covers only reading
            // the file and filling the tree.
            std::unique_ptr<QTreeWidget> tree(new QTreeWidget());
            bare = std::min(bare, bench::bestOf(1, [&] { bareShown = bareLoad(fileName, *tree); }));
        }
        if (oursShown != bareShown)
            std::printf("P10 note: the panel shows %d bookmarks, the bare read %d\n", oursShown, bareShown);
        // qstrcmp returns 0 for equal strings, so "en" yields "P10" and "de" yields "P10b". The
        // named array keeps the bytes alive for constData() below.
        const QByteArray label = QByteArray("P10") + (qstrcmp(bookNames, "en") ? "b" : "")
                                 + " load of 10,000 bookmarks, " + bookNames + " book names";
        bench::ratioLine(label.constData(), "bookmarks panel", ours, "bare QXmlStreamReader", bare);
        std::printf("%s close of the unchanged panel: %.1f ms, the file %s\n",
                    qstrcmp(bookNames, "en") ? "P10b" : "P10", quit,
                    untouched ? "not written" : "WRITTEN");
        std::fflush(stdout);
    }
    backend->booknameLanguage(language);
    // A home folder named by LUMORA_BENCH_HOME outlives the run, so the file is removed
    // explicitly.
    QFile::remove(fileName);
}
