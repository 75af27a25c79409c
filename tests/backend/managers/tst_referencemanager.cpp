/*
 * Checks how ReferenceManager packs a work name, key and type into a link and unpacks it again,
 * and how it rewrites verse references from one language to another. The table tests come in
 * pairs: a slot ending in _data fills rows, and the slot of the same name runs once per row.
 * initTestCase builds one shared backend and picks the standard works in CLMConfig; many expected
 * strings contain those names because they stand in for an empty work name. A test that changes a
 * standard work therefore has to put it back before it can fail.
 */
#include <QtTest>

#include "backend/config/clmconfig.h"
#include "backend/managers/cswordbackend.h"
#include "backend/managers/referencemanager.h"
#include "testkit/testkit.h"
#include "util/cpointers.h"

using RM = ReferenceManager::Type;
// Lets the enum travel inside a QVariant, which addColumn<RM> and QFETCH(RM, ...) need. The alias
// names the same type, so one declaration covers both spellings.
Q_DECLARE_METATYPE(ReferenceManager::Type)

class TestReferenceManager : public QObject {
    Q_OBJECT

    static void setStandard(CLMConfig::modules which, const QString& name) {
        // The lookup result goes into the configuration unchecked. An empty name serves to clear a
        // standard work, so that links of that type get no work name.
        CLMConfig::set(which, CPointers::backend()->findModuleByName(name));
    }

private slots:
    // The order matters: directories and libraries come first, then the backend that loads them,
    // and last the standard works, which are looked up by name among the loaded modules.
    void initTestCase() {
        QVERIFY(testkit::initDirectories());
        // The system's library first: its folder holds the locales of the
        // book names.
        testkit::useLibraries({testkit::systemLibrary(), testkit::fixtureLibrary()});
        // The backend has to be registered before setStandard runs, because that helper reaches it
        // through CPointers and not through this local pointer.
        auto* backend = new CSwordBackend();
        CPointers::setBackend(backend);
        backend->initModules(CSwordBackend::OtherChange);
        // Ends the run here if the fixture library did not load. Otherwise the standard works
        // would be unset and the tests would fail later with misleading differences.
        QVERIFY(backend->findModuleByName("LmTestBible"));
        setStandard(CLMConfig::standardBible, "LmTestBible");
        setStandard(CLMConfig::standardCommentary, "LmTestComm");
        setStandard(CLMConfig::standardLexicon, "LmTestTEI");
        setStandard(CLMConfig::standardGreekLexicon, "LmTestLex");
        setStandard(CLMConfig::standardHebrewLexicon, QString());
        setStandard(CLMConfig::standardGreekMorphLexicon, QString());
        setStandard(CLMConfig::standardHebrewMorphLexicon, QString());
    }

    // An empty work asks for the standard work of the type; the link column holds the exact text
    // expected.
    void encode_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("key");
        QTest::addColumn<RM>("type");
        QTest::addColumn<QString>("link");
        QTest::newRow("bible") << "KJV" << "Genesis 1:1" << RM::Bible << "sword://Bible/KJV/Genesis 1:1";
        QTest::newRow("standard bible") << "" << "Genesis 1:1" << RM::Bible << "sword://Bible/LmTestBible/Genesis 1:1";
        QTest::newRow("commentary") << "LmTestComm" << "John 3:16" << RM::Commentary
                                    << "sword://Commentary/LmTestComm/John 3:16";
        QTest::newRow("standard lexicon") << "" << "MOSES" << RM::Lexicon << "sword://Lexicon/LmTestTEI/MOSES";
        // A slash inside a book key is written as backslash and slash, so it can't be taken for
        // the separator after the work name. The doubled backslash in the source is one character
        // in the link.
        QTest::newRow("book") << "Book1" << "Part 1/Chapter 2" << RM::GenericBook
                              << "sword://Book/Book1/Part 1\\/Chapter 2";
        // Books have no standard work, so the name stays empty and two separators meet before the
        // escaped key.
        QTest::newRow("book without standard work") << "" << "/a" << RM::GenericBook << "sword://Book//\\/a";
        // Work names use percent codes instead of the backslash escape. With a bare slash, a/b
        // would decode as work "a" and a key beginning with "b".
        QTest::newRow("slash in the name") << "a/b" << "John 3:16" << RM::Bible << "sword://Bible/a%2Fb/John 3:16";
        // The name is 50%\x. The percent sign becomes %25 and the backslash %5C; encoding the
        // percent sign too keeps a name that already looks like a code distinguishable.
        QTest::newRow("percent and backslash in the name") << "50%\\x" << "k" << RM::Lexicon
                                                           << "sword://Lexicon/50%25%5Cx/k";
        // These links hold a language and a key but no work. In the morph row the given work "x"
        // is dropped.
        QTest::newRow("strongs") << "" << "00026" << RM::StrongsGreek << "strongs://Greek/00026";
        QTest::newRow("morph") << "x" << "N-NSM" << RM::MorphHebrew << "morph://Hebrew/N-NSM";
        QTest::newRow("unknown type writes the key only") << "x" << "k" << RM::UnknownLink << "k";
    }
    void encode() {
        QFETCH(QString, work);
        QFETCH(QString, key);
        QFETCH(RM, type);
        QFETCH(QString, link);
        QCOMPARE(ReferenceManager::encodeHyperlink(work, key, type), link);
    }

    // The standard Bible is restored before the comparison, since a failed QCOMPARE leaves the
    // function at once and later tests would then run without one.
    void encodeWithoutStandardBible() {
        setStandard(CLMConfig::standardBible, QString());
        const QString link = ReferenceManager::encodeHyperlink(QString(), "Genesis 1:1", RM::Bible);
        setStandard(CLMConfig::standardBible, "LmTestBible");
        QCOMPARE(link, QString("sword://Bible//Genesis 1:1"));
    }

    // ok is the expected return value. Rows with false also fix what the three output arguments
    // hold after a failure: empty strings and UnknownLink.
    void decode_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("key");
        QTest::addColumn<RM>("type");
        QTest::newRow("bible") << "sword://Bible/KJV/Genesis 1:1" << true << "KJV" << "Genesis 1:1" << RM::Bible;
        // Scheme and category are matched without regard to case, and the trailing slash is not
        // part of the key.
        QTest::newRow("case and trailing slash")
            << "SWORD://bible/KJV/John 3:16/" << true << "KJV" << "John 3:16" << RM::Bible;
        QTest::newRow("no work name") << "sword://Bible//John 3:16" << true << "" << "John 3:16" << RM::Bible;
        QTest::newRow("commentary") << "sword://Commentary/LmTestComm/Gen 1:1" << true << "LmTestComm" << "Gen 1:1"
                                    << RM::Commentary;
        QTest::newRow("lexicon") << "sword://Lexicon/LmTestTEI/MOSES" << true << "LmTestTEI" << "MOSES" << RM::Lexicon;
        QTest::newRow("book") << "sword://Book/Book1/Part 1\\/Chapter 2" << true << "Book1" << "Part 1/Chapter 2"
                              << RM::GenericBook;
        // The counterpart to the trailing slash above: an escaped one belongs to the key, so a\/
        // gives "a/" and must not be shortened to "a".
        QTest::newRow("book key ending in an escaped slash")
            << "sword://Book/B/a\\/" << true << "B" << "a/" << RM::GenericBook;
        // No plain slash follows the category, so there is no separator and the whole rest is the
        // key, with an empty work.
        QTest::newRow("escaped slash only") << "sword://Book/A\\/B" << true << "" << "A/B" << RM::GenericBook;
        // Decoding succeeds although the type is unknown, and the category itself comes back as
        // the work. A caller can't take a true result as proof of a known type.
        QTest::newRow("unknown category") << "sword://Map/x/y" << true << "Map" << "x/y" << RM::UnknownLink;
        // The link names no work, so the decoder supplies the standard Greek lexicon from the
        // configuration.
        QTest::newRow("strongs greek") << "strongs://GREEK/00026" << true << "LmTestLex" << "00026" << RM::StrongsGreek;
        QTest::newRow("strongs hebrew without standard work")
            << "strongs://hebrew/0430" << true << "" << "0430" << RM::StrongsHebrew;
        QTest::newRow("morph greek") << "morph://Greek/N-NSM" << true << "" << "N-NSM" << RM::MorphGreek;
        QTest::newRow("morph without code") << "morph://Hebrew/" << false << "" << "" << RM::UnknownLink;
        // A foreign language still yields the key and true, unlike the missing code in the row
        // before, which fails.
        QTest::newRow("other language") << "morph://Latin/N-NSM" << true << "" << "N-NSM" << RM::UnknownLink;
        QTest::newRow("slash first") << "strongs:///1" << false << "" << "" << RM::UnknownLink;
        QTest::newRow("other scheme") << "http://example.org/x" << false << "" << "" << RM::UnknownLink;
        QTest::newRow("empty") << "" << false << "" << "" << RM::UnknownLink;
    }
    void decode() {
        QFETCH(QString, link);
        QFETCH(bool, ok);
        QFETCH(QString, work);
        QFETCH(QString, key);
        QFETCH(RM, type);
        // The outputs start with values that no failing row expects. A decoder that returned false
        // without touching them would be caught by the comparisons below.
        QString decodedWork = "junk";
        QString decodedKey = "junk";
        RM decodedType = RM::Bible;
        QCOMPARE(ReferenceManager::decodeHyperlink(link, decodedWork, decodedKey, decodedType), ok);
        QCOMPARE(decodedWork, work);
        QCOMPARE(decodedKey, key);
        QCOMPARE(decodedType, type);
    }

    // These rows hold no expected link; what counts is that encoding and decoding undo each other,
    // above all for names with separators or escapes in them.
    void roundTrip_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("key");
        QTest::addColumn<RM>("type");
        QTest::newRow("bible") << "LmTestBible" << "John 3:16" << RM::Bible;
        QTest::newRow("commentary") << "LmTestComm" << "Genesis 1:1" << RM::Commentary;
        QTest::newRow("lexicon") << "LmTestTEI" << "AARON" << RM::Lexicon;
        QTest::newRow("book") << "LmTestBook" << "/Part One/Chapter 1/Section A" << RM::GenericBook;
        QTest::newRow("name with a slash") << "a/b" << "John 3:16" << RM::Bible;
        QTest::newRow("name that is a path") << "../LmTestBible" << "John 3:16" << RM::Commentary;
        // The name itself holds a slash and a backslash followed by a slash, the same pair that
        // escapes a slash in a key. It must not be mixed up with the key's own escapes.
        QTest::newRow("book whose name holds slashes") << "x/y\\/z" << "/A/B" << RM::GenericBook;
        // Encoded, the percent sign turns this into 100%252F. Decoding once gives 100%2F back;
        // decoding twice would produce a slash.
        QTest::newRow("name with a percent sign") << "100%2F" << "AARON" << RM::Lexicon;
        QTest::newRow("strongs hebrew") << "" << "07225" << RM::StrongsHebrew;
        // The work is not stored in such a link. It survives because it equals the standard Greek
        // lexicon chosen in initTestCase.
        QTest::newRow("strongs greek") << "LmTestLex" << "00025" << RM::StrongsGreek;
        QTest::newRow("morph greek") << "" << "V-PAI-3S" << RM::MorphGreek;
        QTest::newRow("morph hebrew") << "" << "HNcmpa" << RM::MorphHebrew;
    }
    void roundTrip() {
        QFETCH(QString, work);
        QFETCH(QString, key);
        QFETCH(RM, type);
        const QString link = ReferenceManager::encodeHyperlink(work, key, type);
        QVERIFY(ReferenceManager::isHyperlink(link));
        QString decodedWork;
        QString decodedKey;
        RM decodedType = RM::UnknownLink;
        QVERIFY(ReferenceManager::decodeHyperlink(link, decodedWork, decodedKey, decodedType));
        QCOMPARE(decodedType, type);
        QCOMPARE(decodedKey, key);
        // An empty work comes back as the standard work of the type. Where none is set,
        // preferredModule gives a null string, which compares equal to an empty one.
        QCOMPARE(decodedWork, work.isEmpty() ? ReferenceManager::preferredModule(type) : work);
    }

    void isHyperlink_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("link");
        QTest::newRow("sword") << "sword://Bible/KJV/Gen 1:1" << true;
        QTest::newRow("strongs") << "strongs://Greek/1" << true;
        QTest::newRow("morph") << "morph://Hebrew/x" << true;
        // decodeHyperlink accepts this very text, but isHyperlink is stricter and wants the scheme
        // in lower case.
        QTest::newRow("case counts") << "SWORD://bible/KJV/John 3:16/" << false;
        QTest::newRow("web") << "http://x" << false;
    }
    void isHyperlink() {
        QFETCH(QString, text);
        QFETCH(bool, link);
        QCOMPARE(ReferenceManager::isHyperlink(text), link);
    }

    // Tests for null, not just empty, both where a standard work is unset and where the type has
    // none at all.
    void preferredModule() {
        QCOMPARE(ReferenceManager::preferredModule(RM::Bible), QString("LmTestBible"));
        QCOMPARE(ReferenceManager::preferredModule(RM::Commentary), QString("LmTestComm"));
        QCOMPARE(ReferenceManager::preferredModule(RM::StrongsGreek), QString("LmTestLex"));
        QVERIFY(ReferenceManager::preferredModule(RM::StrongsHebrew).isNull());
        QVERIFY(ReferenceManager::preferredModule(RM::GenericBook).isNull());
        QVERIFY(ReferenceManager::preferredModule(RM::UnknownLink).isNull());
    }

    void typeFromModule() {
        QCOMPARE(ReferenceManager::typeFromModule(CSwordModuleInfo::Bible), RM::Bible);
        QCOMPARE(ReferenceManager::typeFromModule(CSwordModuleInfo::Commentary), RM::Commentary);
        QCOMPARE(ReferenceManager::typeFromModule(CSwordModuleInfo::Lexicon), RM::Lexicon);
        QCOMPARE(ReferenceManager::typeFromModule(CSwordModuleInfo::GenericBook), RM::GenericBook);
        QCOMPARE(ReferenceManager::typeFromModule(CSwordModuleInfo::UnknownType), RM::UnknownLink);
    }

    // "from" is the language the references are read in, "to" the one the result is written in.
    // Each reference that parses is followed by a semicolon and a space, even the last.
    void parseVerseReference_data() {
        QTest::addColumn<QString>("refs");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("result");
        QTest::newRow("english") << "Gen 1:1" << "LmTestBible" << "" << "en" << "en" << "Genesis 1:1; ";
        QTest::newRow("osis reference") << "Gen.1.1" << "LmTestBible" << "" << "en" << "en" << "Genesis 1:1; ";
        QTest::newRow("german into english")
            << "1. Mose 1:1; Johannes 3:16" << "LmTestBible" << "" << "de" << "en" << "Genesis 1:1; John 3:16; ";
        QTest::newRow("english into german") << "John 3:16" << "LmTestBible" << "" << "en" << "de" << "Johannes 3:16; ";
        // Both ends are written out in full, so 1:1-3 becomes two complete references joined by a
        // hyphen.
        QTest::newRow("range") << "Gen 1:1-3" << "LmTestComm" << "" << "en" << "en" << "Genesis 1:1-Genesis 1:3; ";
        // A bare number is completed from the base: 5 with John 3:1 gives John 3:5.
        QTest::newRow("verse read against the base") << "5" << "LmTestBible" << "John 3:1" << "en" << "en"
                                                     << "John 3:5; ";
        // Text that can't be parsed is kept as it stands, without the separator, which is why xyz
        // runs straight into Genesis.
        QTest::newRow("piece that does not parse") << "xyz;Gen 1:1" << "LmTestBible" << "" << "en" << "en"
                                                   << "xyzGenesis 1:1; ";
        QTest::newRow("unknown locale") << "Gen 1:1" << "LmTestBible" << "" << "xx" << "yy" << "Genesis 1:1; ";
        // A book the English names do not parse back, in the work that has it.
        QTest::newRow("Greek Esther") << "EsthGr 1:1-3" << "engWEB2015eb" << "" << "en" << "en"
                                      << "EsthGr 1:1-EsthGr 1:3; ";
        QTest::newRow("Greek Esther base") << "5" << "engWEB2015eb" << "EsthGr 1:1" << "en" << "en"
                                           << "EsthGr 1:5; ";
        // With an unknown work the input comes back untouched, with neither a full book name nor a
        // separator.
        QTest::newRow("unknown destination") << "Gen 1:1" << "NoSuchWork" << "" << "en" << "en" << "Gen 1:1";
    }
    void parseVerseReference() {
        QFETCH(QString, refs);
        QFETCH(QString, destination);
        QFETCH(QString, base);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, result);
        ReferenceManager::ParseOptions options;
        options.refDestinationModule = destination;
        options.refBase = base;
        options.sourceLanguage = from;
        options.destinationLanguage = to;
        // The language of the book names belongs to the shared backend. Translating may switch it,
        // so it has to be the same afterwards or later parsing would read names in the wrong
        // language.
        const QString before = CPointers::backend()->booknameLanguage();
        QCOMPARE(ReferenceManager::parseVerseReference(refs, options), result);
        QCOMPARE(CPointers::backend()->booknameLanguage(), before);
    }

    // A lexicon has no verses, so the result is null. That differs from an unknown work, which
    // hands the text back.
    void parseIntoLexicon() {
        ReferenceManager::ParseOptions options;
        options.refDestinationModule = "LmTestTEI";
        QVERIFY(ReferenceManager::parseVerseReference("Gen 1:1", options).isNull());
        QCOMPARE(ReferenceManager::ParseOptions().destinationLanguage, QString("en"));
    }
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestReferenceManager)
#include "tst_referencemanager.moc"
