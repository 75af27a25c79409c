#include "backend/managers/lmlocalemgr.h"
#include "backend/managers/lmstringmgr.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <swlocale.h>
#include <versekey.h>

#include <memory>

namespace {

const char debianLocales[] = "/usr/share/sword/locales.d";

bool write(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

/// Locale files the library reads in its own ways: a byte order mark,
/// comments and Windows line ends before the head, encodings it does or does
/// not take, no name, a name given twice, the list of language names, files
/// that are no locale files.
bool writeOddLocales(const QString& folder) {
    const QByteArray books = "Genesis=Aa-Gen\nExodus=Aa-Ex\n[Book Abbrevs]\nAAGEN=Gen\nAAEX=Exod\n";
    return write(folder + "/a.conf", "[Meta]\nName=aa\nDescription=A plain\nEncoding=UTF-8\n[Text]\n" + books)
           && write(folder + "/bom.conf",
                    "\xEF\xBB\xBF[Meta]\nName=bb\nDescription=With a mark\nEncoding=UTF-8\n[Text]\nGenesis=B\xC3\xA9-Gen\n")
           && write(folder + "/comments.conf",
                    "# a comment\r\n\r\n# another\r\n[Meta]\r\nName = cc \r\nDescription= Spaced \r\n"
                    "Encoding=UTF-8\r\n[Text]\r\nGenesis=Cc-Gen\r\n")
           && write(folder + "/latin1.conf", "[Meta]\nName=dd\nDescription=Latin\nEncoding=ISO8859-1\n[Text]\nGenesis=D\xE9\n")
           && write(folder + "/noencoding.conf", "[Meta]\nName=ee\nDescription=None given\n[Text]\nGenesis=Ee\n")
           && write(folder + "/ascii.conf", "[Meta]\nName=ff\nDescription=Ascii\nEncoding=ASCII\n[Text]\nGenesis=Ff\n")
           && write(folder + "/twice-1.conf", "[Meta]\nName=gg\nDescription=Twice\nEncoding=UTF-8\n[Text]\nGenesis=Gg-Gen\n")
           && write(folder + "/twice-2.conf", "[Meta]\nName=gg\nEncoding=UTF-8\n[Text]\nExodus=Gg-Ex\n")
           && write(folder + "/noname.conf", "[Meta]\nDescription=Nameless\nEncoding=UTF-8\n[Text]\nGenesis=X\n")
           && write(folder + "/late.conf", "[Text]\nGenesis=Hh-Gen\n[Meta]\nName=hh\nEncoding=UTF-8\n")
           && write(folder + "/locales.conf", "[Meta]\nName=locales\nEncoding=UTF-8\n[Text]\naa=Aa language\n")
           && write(folder + "/aa.txt", "[Meta]\nName=zz\nEncoding=UTF-8\n")
           && QDir(folder).mkdir("sub")
           && write(folder + "/sub/inner.conf", "[Meta]\nName=yy\nEncoding=UTF-8\n");
}

QStringList names(const sword::StringList& list) {
    QStringList out;
    for (const sword::SWBuf& n : list)
        out << QString::fromUtf8(n.c_str());
    return out;
}

/// What a locale gives: its head, the names of the books and the book
/// abbreviations it parses.
QStringList contents(sword::SWLocale* locale) {
    if (!locale)
        return {QStringLiteral("(none)")};
    QStringList out{QString::fromUtf8(locale->getName()), QString::fromUtf8(locale->getDescription()),
                    QString::fromUtf8(locale->getEncoding() ? locale->getEncoding() : "(no encoding)")};
    sword::VerseKey books;
    for (int testament = 1; testament <= 2; ++testament) {
        books.setTestament(char(testament));
        for (int book = 1; book <= books.getBookMax(); ++book) {
            books.setBook(char(book));
            out << QString::fromUtf8(locale->translate(books.getBookName()));
        }
    }
    int count = 0;
    const sword::abbrev* abbrevs = locale->getBookAbbrevs(&count);
    for (int i = 0; i < count; ++i)
        out << QString::fromUtf8(abbrevs[i].ab) + QLatin1Char('=') + QString::fromUtf8(abbrevs[i].osis);
    return out;
}

} // namespace

class TestLmLocaleMgr : public QObject {
    Q_OBJECT

    QTemporaryDir m_odd;

private slots:
    void initTestCase() {
        // As in the program: the library takes UTF-8 locale files.
        LmLocaleMgr::install(new LMStringMgr());
        QVERIFY(m_odd.isValid());
        QVERIFY(writeOddLocales(m_odd.path()));
    }

    // Whatever the library's own manager makes of a folder, ours makes too.
    void sameLocalesAsTheLibrary_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("Debian's locales") << QString::fromLatin1(debianLocales);
        QTest::newRow("odd files") << m_odd.path();
    }
    void sameLocalesAsTheLibrary() {
        QFETCH(QString, folder);
        QVERIFY(QDir(folder).exists());
        sword::LocaleMgr library("");
        library.loadConfigDir(QFile::encodeName(folder).constData());
        LmLocaleMgr ours({folder});

        const QStringList available = names(library.getAvailableLocales());
        QVERIFY(!available.isEmpty());
        QCOMPARE(names(ours.getAvailableLocales()), available);
        QStringList asked = available;
        asked << "locales" << "dd" << "ee" << "yy" << "zz";
        for (const QString& name : asked) {
            const QByteArray n = name.toUtf8();
            QCOMPARE(contents(ours.getLocale(n.constData())), contents(library.getLocale(n.constData())));
            QCOMPARE(QString::fromUtf8(ours.translate("Genesis", n.constData())),
                     QString::fromUtf8(library.translate("Genesis", n.constData())));
        }
    }

    void readsALocaleWhenFirstAskedFor() {
        QTemporaryDir folder;
        QVERIFY(write(folder.path() + "/a.conf", "[Meta]\nName=aa\nDescription=Before\nEncoding=UTF-8\n"));
        LmLocaleMgr ours({folder.path()});
        QVERIFY(write(folder.path() + "/a.conf", "[Meta]\nName=aa\nDescription=After\nEncoding=UTF-8\n"));
        QCOMPARE(QString::fromUtf8(ours.getLocale("aa")->getDescription()), QStringLiteral("After"));
        // once read, it is kept
        QVERIFY(write(folder.path() + "/a.conf", "[Meta]\nName=aa\nDescription=Later\nEncoding=UTF-8\n"));
        QCOMPARE(QString::fromUtf8(ours.getLocale("aa")->getDescription()), QStringLiteral("After"));
    }

    // The library keeps an empty entry for a name it does not have, and its
    // next list of locales reads that entry.
    void aMissingLocaleLeavesTheListWhole() {
        LmLocaleMgr ours({m_odd.path()});
        const QStringList before = names(ours.getAvailableLocales());
        QCOMPARE(ours.getLocale("xx"), static_cast<sword::SWLocale*>(nullptr));
        QCOMPARE(ours.getLocale(sword::SWLocale::DEFAULT_LOCALE_NAME), static_cast<sword::SWLocale*>(nullptr));
        QCOMPARE(QString::fromUtf8(ours.translate("Genesis", "xx")), QStringLiteral("Genesis"));
        QCOMPARE(names(ours.getAvailableLocales()), before);
    }

    // Keys look up their locale in the manager of the moment, not in the
    // replaced one that the last key looked it up in.
    void keysAfterAnotherInstall() {
        QTemporaryDir folder;
        QVERIFY(write(folder.path() + "/en.conf", "[Meta]\nName=en\nEncoding=UTF-8\n[Text]\nJohn=Old John\n"));
        sword::LocaleMgr::setSystemLocaleMgr(new LmLocaleMgr({folder.path()}));
        sword::VerseKey other;
        other.setLocale("other");
        other.getBookName();
        sword::VerseKey before("John 1:1");
        QCOMPARE(QString::fromUtf8(before.getBookName()), QStringLiteral("Old John"));
        LmLocaleMgr::install(new LMStringMgr());
        sword::VerseKey after;
        after.setBookName("John");
        QCOMPARE(QString::fromUtf8(after.getText()), QStringLiteral("John 1:1"));
        QCOMPARE(QString::fromUtf8(after.getBookName()), QStringLiteral("John"));
    }

    // The standard locale is the name, or the name without its country, as
    // the library finds them; an encoding or modifier is left out.
    void standardLocaleName_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"de", "de_DE", "de_DE.UTF-8", "de_CH@euro", "pt_BR", "pt_PT", "zh_Hant", "xx_YY", "en_US"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void standardLocaleName() {
        QFETCH(QString, name);
        sword::LocaleMgr library("");
        library.loadConfigDir(debianLocales);
        LmLocaleMgr ours({QString::fromLatin1(debianLocales)});
        library.setDefaultLocaleName(name.toUtf8().constData());
        ours.setDefaultLocaleName(name.toUtf8().constData());
        QCOMPARE(QString::fromUtf8(ours.getDefaultLocaleName()), QString::fromUtf8(library.getDefaultLocaleName()));
    }

    // Installed, the library's locale manager is ours, reading from where
    // the library reads, also after the working folder changed.
    void installedForTheLibrary() {
        // The library finds a library in the working folder first.
        QVERIFY(QDir().mkpath("mods.d") && QDir().mkpath("locales.d"));
        QVERIFY(write("locales.d/k.conf", "[Meta]\nName=kk\nDescription=Here\nEncoding=UTF-8\n"));
        const QString working = QDir::currentPath();
        LmLocaleMgr::install(new LMStringMgr());
        QCOMPARE(QDir::currentPath(), working);
        QVERIFY(dynamic_cast<LMStringMgr*>(sword::StringMgr::getSystemStringMgr()));
        auto* installed = dynamic_cast<LmLocaleMgr*>(sword::LocaleMgr::getSystemLocaleMgr());
        QVERIFY(installed);
        const QStringList ours = names(installed->getAvailableLocales());
        QVERIFY(ours.contains("kk"));
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        QVERIFY(installed->getLocale("kk"));
        QCOMPARE(QString::fromUtf8(installed->getLocale("kk")->getDescription()), QStringLiteral("Here"));
        QVERIFY(QDir::setCurrent(working));
        // the library's own, made its locale manager
        sword::LocaleMgr::setSystemLocaleMgr(new sword::LocaleMgr());
        QCOMPARE(ours, names(sword::LocaleMgr::getSystemLocaleMgr()->getAvailableLocales()));
        QVERIFY(QDir("locales.d").removeRecursively() && QDir("mods.d").removeRecursively());

        // keys parse and name books through it
        sword::LocaleMgr::setSystemLocaleMgr(new LmLocaleMgr({QString::fromLatin1(debianLocales)}));
        sword::VerseKey key;
        key.setLocale("de");
        key.setText("1. Mose 3:4");
        QCOMPARE(QString::fromUtf8(key.getOSISRef()), QStringLiteral("Gen.3.4"));
        QCOMPARE(QString::fromUtf8(key.getBookName()), QStringLiteral("1. Mose"));
        key.setLocale("en");
        key.setText("Rev 2:1");
        QCOMPARE(QString::fromUtf8(key.getBookName()), QStringLiteral("Revelation of John"));
    }
};

QTEST_GUILESS_MAIN(TestLmLocaleMgr)
#include "tst_lmlocalemgr.moc"
