/*
 * Tests the language table and its three ways in: by code, by translated name and by position.
 * Most checks compare record pointers, since a language is meant to have one record however it is
 * reached. The slots share one manager, so records made for unknown codes in one slot are still
 * there in later ones. Lookups that find nothing are covered too, and they give a usable record
 * rather than null.
 */
#include "backend/managers/clanguagemgr.h"

#include <QtTest>

using Language = CLanguageMgr::Language;

class TestCLanguageMgr : public QObject {
    Q_OBJECT

    CLanguageMgr m_mgr;

private slots:
    void tableHas149Languages() {
        const QList<Language*>& all = m_mgr.languages();
        QCOMPARE(all.size(), 149);
        QCOMPARE(all.first()->abbrev(), QStringLiteral("af"));
        // Rows 102 and 105 share one code; duplicateCodeMapsToLaterRow relies on these positions.
        QCOMPARE(all.at(102)->abbrev(), QStringLiteral("ppk"));
        QCOMPARE(all.at(105)->abbrev(), QStringLiteral("ppk"));
        QCOMPARE(all.last()->abbrev(), QStringLiteral("zu"));
        for (const Language* lang : all)
            QVERIFY2(lang->isValid(), qPrintable(lang->abbrev()));
    }

    void byCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("abbrev");
        QTest::addColumn<QString>("name");
        QTest::newRow("de") << "de" << "de" << "German";
        QTest::newRow("en_US") << "en_US" << "en_US" << "American English";
        QTest::newRow("pt_BR") << "pt_BR" << "pt_BR" << "Brasilian Portuguese";
        // An alternative code leads to the main record, so asking for "gre" gives a language whose
        // own code is "el".
        QTest::newRow("alt gre") << "gre" << "el" << "Greek, Modern (1453-)";
        QTest::newRow("alt ell") << "ell" << "el" << "Greek, Modern (1453-)";
        QTest::newRow("grc") << "grc" << "grc" << "Greek, Ancient (to 1453)";
        // An unknown code serves as its own name, and byCode expects the record to be valid all
        // the same.
        QTest::newRow("unknown") << "xx-qq" << "xx-qq" << "xx-qq";
    }
    void byCode() {
        QFETCH(QString, code);
        QFETCH(QString, abbrev);
        QFETCH(QString, name);
        const Language* lang = m_mgr.languageForAbbrev(code);
        QVERIFY(lang);
        QVERIFY(lang->isValid());
        QCOMPARE(lang->abbrev(), abbrev);
        QCOMPARE(lang->name(), name);
    }

    void alternativeCodes() {
        const Language* el = m_mgr.languageForAbbrev(QStringLiteral("el"));
        QCOMPARE(el->alternativeAbbrevs(), QStringList({"gre", "ell"}));
        QCOMPARE(m_mgr.languageForAbbrev(QStringLiteral("ell")), el);
    }

    void unknownCodeGivesOneRecordPerCode() {
        const Language* a = m_mgr.languageForAbbrev(QStringLiteral("qaa"));
        QCOMPARE(a->translatedName(), QStringLiteral("qaa"));
        QVERIFY(a->alternativeAbbrevs().isEmpty());
        // Asking again must give the same record, otherwise two works with the same unknown code
        // would seem to differ in language.
        QCOMPARE(m_mgr.languageForAbbrev(QStringLiteral("qaa")), a);
        QVERIFY(m_mgr.languageForAbbrev(QStringLiteral("qab")) != a);
    }

    void emptyCodeIsInvalid() {
        // A null code still gives a record that can be dereferenced; callers tell it apart by
        // isValid().
        QVERIFY(!m_mgr.languageForAbbrev(QString())->isValid());
        QVERIFY(!m_mgr.defaultLanguage()->isValid());
    }

    void duplicateCodeMapsToLaterRow() {
        const QList<Language*>& all = m_mgr.languages();
        QCOMPARE(m_mgr.languageForAbbrev(QStringLiteral("ppk")), all.at(105));
        // The earlier row loses its code to the later one but can still be reached by its name.
        QCOMPARE(m_mgr.languageForTranslatedName(QStringLiteral("Uma")), all.at(102));
    }

    void byTranslatedName() {
        QCOMPARE(m_mgr.languageForTranslatedName(QStringLiteral("German"))->abbrev(),
                 QStringLiteral("de"));
        // Unlike an unknown code, an unknown name makes no new record and falls back to the
        // default language.
        QCOMPARE(m_mgr.languageForTranslatedName(QStringLiteral("No such tongue")),
                 m_mgr.defaultLanguage());
        const Language* yo = m_mgr.languageForAbbrev(QStringLiteral("yo"));
        QCOMPARE(yo->name(), QStringLiteral("Yoruba"));
        QCOMPARE(yo->translatedName(), QStringLiteral("Yoryba"));
        QCOMPARE(m_mgr.languageForTranslatedName(QStringLiteral("Yoryba")), yo);
    }

    void nonAsciiNames() {
        // The English name keeps the UTF-8 bytes read as Latin-1 (the font
        // keys of older settings files); the translated name is the letter.
        const Language* kek = m_mgr.languageForAbbrev(QStringLiteral("kek"));
        // The same two bytes are one letter as UTF-8 and two characters as Latin-1, so the
        // translated name has 6 characters and the English one 7.
        QCOMPARE(kek->translatedName(), QString::fromUtf8("Kekch\xc3\xad"));
        QCOMPARE(kek->name(), QString::fromLatin1("Kekch\xc3\xad"));
        QCOMPARE(m_mgr.languageForTranslatedName(QString::fromUtf8("Kekch\xc3\xad")), kek);
        int nonAscii = 0;
        for (const Language* lang : m_mgr.languages())
            nonAscii += lang->name() != lang->translatedName() ? 1 : 0;
        // Counts the rows whose two names differ: 13 through non-ASCII letters, and "yo" through
        // its spelling.
        QCOMPARE(nonAscii, 13 + 1); // and "yo"
    }

    void makeStringListKeepsEmptyParts() {
        QCOMPARE(CLanguageMgr::makeStringList(QStringLiteral("gre;ell")), QStringList({"gre", "ell"}));
        // The empty middle part stays, so "a;;b" gives three entries and not two.
        QCOMPARE(CLanguageMgr::makeStringList(QStringLiteral("a;;b")), QStringList({"a", "", "b"}));
    }
};

QTEST_GUILESS_MAIN(TestCLanguageMgr)
#include "tst_clanguagemgr.moc"
