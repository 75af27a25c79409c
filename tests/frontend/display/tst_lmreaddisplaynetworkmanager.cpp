/*
 * Checks which addresses the display's network manager lets a page read. A temporary tree with a
 * work folder, a sibling and a link between them is built once; decidesByAddress asks isAllowed()
 * for a verdict, and replies sends real requests to see that the outcome agrees.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QTemporaryDir>

#include "frontend/display/lmreaddisplaynetworkmanager.h"
#include "testkit/testkit.h"
#include "util/directory.h"

class TestReadDisplayNetworkManager : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_work;    // an allowed work folder
    QString m_outside; // a folder beside it

private slots:
    void initTestCase() {
        QVERIFY(testkit::initDirectories());
        QVERIFY(m_tmp.isValid());
        m_work = m_tmp.path() + QStringLiteral("/work");
        // Begins with the full path of m_work, so a prefix test without a closing slash would
        // accept it.
        m_outside = m_tmp.path() + QStringLiteral("/workother");
        QVERIFY(QDir().mkpath(m_work + QStringLiteral("/pics")));
        QVERIFY(QDir().mkpath(m_outside));
        QVERIFY(testkit::writeBytes(m_work + QStringLiteral("/pics/dove.png"), "dove"));
        QVERIFY(testkit::writeBytes(m_outside + QStringLiteral("/secret.txt"), "secret"));
        // The link lies inside the allowed folder but leads out of it, so its path looks right
        // until it is resolved.
        QVERIFY(QFile::link(m_outside, m_work + QStringLiteral("/escape")));
    }

    void decidesByAddress_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        // Can use m_work because QtTest runs initTestCase before it asks for the rows.
        const QString work = QUrl::fromLocalFile(m_work).toString();
        // This folder is not passed to setAllowedFolders(), yet its files are expected to be
        // allowed.
        const QString data = QUrl::fromLocalFile(util::directory::getIconDir().absolutePath()).toString();
        QTest::newRow("work file") << work + "/pics/dove.png" << true;
        QTest::newRow("data folder file") << data + "/bible.svg" << true;
        QTest::newRow("inline data") << "data:image/png;base64,AAAA" << true;
        QTest::newRow("http") << "http://127.0.0.1/x.png" << false;
        QTest::newRow("https") << "https://example.invalid/x.png" << false;
        QTest::newRow("ftp") << "ftp://example.invalid/x" << false;
        QTest::newRow("file with host") << "file://example.invalid/etc/passwd" << false;
        QTest::newRow("file outside") << "file:///etc/passwd" << false;
        QTest::newRow("sibling with common prefix") << QUrl::fromLocalFile(m_outside + "/secret.txt").toString() << false;
        // Two steps up from work/pics lead to the temporary folder, so this resolves to
        // workother/secret.txt.
        QTest::newRow("dot-dot") << work + "/pics/../../workother/secret.txt" << false;
        QTest::newRow("link out of the folder") << work + "/escape/secret.txt" << false;
        QTest::newRow("missing file") << work + "/pics/none.png" << false;
        QTest::newRow("qrc") << "qrc:/anything" << false;
        QTest::newRow("relative") << "pics/dove.png" << false;
    }

    void decidesByAddress() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        LmReadDisplayNetworkManager manager;
        manager.setAllowedFolders({m_work, m_tmp.path() + QStringLiteral("/does-not-exist")});
        // Folders are kept in canonical form. The one that does not exist has no such form and is
        // dropped, so one entry of two remains.
        QCOMPARE(manager.allowedFolders(), QStringList{QFileInfo(m_work).canonicalFilePath()});
        QCOMPARE(manager.isAllowed(QUrl(url)), allowed);
    }

    // What the page really gets back: the allowed file, an error for the rest.
    void replies() {
        LmReadDisplayNetworkManager manager;
        manager.setAllowedFolders({m_work});
        const struct {
            QString url;
            QByteArray body;
        } cases[] = {
            {QUrl::fromLocalFile(m_work + "/pics/dove.png").toString(), "dove"},
            {QUrl::fromLocalFile(m_outside + "/secret.txt").toString(), QByteArray()},
            {QUrl::fromLocalFile(m_work + "/escape/secret.txt").toString(), QByteArray()},
        };
        for (const auto& c : cases) {
            QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(c.url)));
            QSignalSpy finished(reply, &QNetworkReply::finished);
            // A refused request may have finished before the spy was connected, and waiting for
            // its signal would then time out.
            if (!reply->isFinished())
                QVERIFY(finished.wait(5000));
            QCOMPARE(reply->readAll(), c.body);
            // Ties both results together: a body comes without an error, and an empty body must
            // come with one.
            QCOMPARE(reply->error() == QNetworkReply::NoError, !c.body.isEmpty());
            // The caller owns the replies that the manager hands out.
            delete reply;
        }
        // Only reading: a page cannot write through the manager.
        QNetworkReply* post = manager.post(QNetworkRequest(QUrl::fromLocalFile(m_work + "/pics/dove.png")), QByteArray("x"));
        QSignalSpy finished(post, &QNetworkReply::finished);
        if (!post->isFinished())
            QVERIFY(finished.wait(5000));
        QVERIFY(post->error() != QNetworkReply::NoError);
        delete post;
    }
};

QTEST_MAIN(TestReadDisplayNetworkManager)
#include "tst_lmreaddisplaynetworkmanager.moc"
