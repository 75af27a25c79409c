/*
 * Tests the About dialog through the pages it shows: the five tabs and their text, the colours
 * taken from the application palette, and what becomes of a clicked link. The helper tabs()
 * fetches the web views in tab order, and clickLink() sends a mouse click to a link in one of
 * them. Handlers registered with QDesktopServices pass addresses to a UrlRecorder, so a test can
 * tell a link handed to the desktop from one handled inside the dialog. Handlers and palette are
 * shared by the whole process, so the tests put them back after use.
 */
#include "frontend/lmaboutdialog.h"
#include "testkit/gui/modal.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

#include <swversion.h>

namespace {

/// Stands in for the desktop's URL handler and records what it is given.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Entry i is the view of tab i. The tab widget keeps the ownership, and a page that is not a
// QWebView would come out as null.
QList<QWebView*> tabs(LmAboutDialog* d) {
    auto* tw = d->findChild<QTabWidget*>();
    QList<QWebView*> views;
    for (int i = 0; i < tw->count(); ++i)
        views << qobject_cast<QWebView*>(tw->widget(i));
    return views;
}

/// Clicks the first link of a page whose address starts with the prefix.
bool clickLink(QWebView* view, const QString& prefix) {
    // The click below applies no scroll offset, so the link has to lie within these 500 by 300
    // pixels.
    view->resize(500, 300);
    const QWebElement a =
        view->page()->mainFrame()->findFirstElement(QStringLiteral("a[href^=\"%1\"]").arg(prefix));
    if (a.isNull())
        return false;
    // The last line of a wrapped link starts at its box's left edge.
    const QPoint at = a.geometry().bottomLeft() + QPoint(3, -4);
    // For a box at (10, 100) of 80 by 20 pixels, bottomLeft() is (10, 119) and the click lands at
    // (13, 115), just inside the last line.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

} // namespace

class TestLmAboutDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(testkit::initDirectories()); }

    void fivePagesWithTheirContent() {
        auto* d = new LmAboutDialog;
        // The dialog deletes itself on closing, so it lives on the heap and the guard shows when
        // it has gone.
        QPointer<LmAboutDialog> guard(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("About Lumora"));
        QCOMPARE(d->size(), QSize(550, 340));
        auto* tw = d->findChild<QTabWidget*>();
        QStringList titles;
        for (int i = 0; i < tw->count(); ++i)
            titles << tw->tabText(i);
        QCOMPARE(titles, (QStringList{"&Lumora", "&Contributors", "&SWORD", "&Qt", "&License"}));

        const QList<QWebView*> views = tabs(d);
        auto text = [&](int i) { return views[i]->page()->mainFrame()->toPlainText(); };
        QVERIFY(text(0).contains("Lumora is an easy to use but powerful Bible study tool."));
        QVERIFY(text(1).contains("@"));
        QVERIFY(text(2).contains(QStringLiteral("SWORD library version %1")
                                     .arg(sword::SWVersion::currentVersion.getText())));
        QVERIFY(text(2).contains("The SWORD Project: "));
        QVERIFY(text(3).contains(QStringLiteral("Qt toolkit version %1").arg(qVersion())));
        QVERIFY(text(3).contains(QStringLiteral("This program uses Qt version %1.").arg(qVersion())));
        QVERIFY(text(3).contains("More info..."));
        // The licence file's markers are filled: summary above, style in the head.
        QVERIFY(text(4).contains("The complete legally binding license is below."));
        QVERIFY(text(4).contains("GNU General Public License"));
        const QString licenceHtml = views[4]->page()->mainFrame()->toHtml();
        QVERIFY(!licenceHtml.contains("<!-- HEADER -->"));
        QVERIFY(licenceHtml.contains("a:visited{color:"));

        d->show();
        QTRY_VERIFY(!views[0]->page()->mainFrame()->toPlainText().isEmpty());
        const QImage shot = d->grab().toImage();
        QVERIFY(QDir().mkpath(testkit::buildDir() + "/artefacts"));
        QVERIFY(shot.save(testkit::buildDir() + "/artefacts/about-dialog.png"));

        auto* box = d->findChild<QDialogButtonBox*>();
        QCOMPARE(box->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Close));
        d->show();
        box->button(QDialogButtonBox::Close)->click();
        QTRY_VERIFY(guard.isNull()); // closes and destroys itself
    }

    void pageColoursFollowThePalette() {
        QPalette p = QApplication::palette();
        const QPalette saved = p;
        p.setColor(QPalette::Window, QColor("#123456"));
        p.setColor(QPalette::WindowText, QColor("#abcdef"));
        // Set before the dialog is built, because the page's HTML is read straight after
        // construction.
        QApplication::setPalette(p);
        LmAboutDialog d;
        const QString html = tabs(&d)[0]->page()->mainFrame()->toHtml();
        // Put back before the checks: a failing QVERIFY2 returns at once and would leave the test
        // colours to later tests.
        QApplication::setPalette(saved);
        QVERIFY2(html.contains("body{background-color:#123456;color:#abcdef}"), qPrintable(html));
        QVERIFY(html.contains("h3{font-weight:bold;text-align:center}a{text-decoration:underline}a:link{color:"));
    }

    void linksGoToTheDesktopNotTheTab() {
        UrlRecorder recorder;
        // The handler is called by the slot's name, so "open" has to stay a slot taking a QUrl.
        QDesktopServices::setUrlHandler("mailto", &recorder, "open");
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        LmAboutDialog d;
        d.show();
        QWebView* lm = tabs(&d)[0];
        d.findChild<QTabWidget*>()->setCurrentIndex(0);
        // Noted before the clicks, so that a navigation inside the tab shows up at the end.
        const QUrl before = lm->page()->mainFrame()->url();
        const QString beforeText = lm->page()->mainFrame()->toPlainText();
        QVERIFY(clickLink(lm, "mailto:"));
        QTRY_COMPARE(recorder.urls.size(), 1);
        QCOMPARE(recorder.urls[0].scheme(), QStringLiteral("mailto"));
        QVERIFY(clickLink(lm, "https:"));
        QTRY_COMPARE(recorder.urls.size(), 2);
        QCOMPARE(recorder.urls[1].scheme(), QStringLiteral("https"));
        // The tab still shows its own page.
        QCOMPARE(lm->page()->mainFrame()->url(), before);
        QCOMPARE(lm->page()->mainFrame()->toPlainText(), beforeText);
        QDesktopServices::unsetUrlHandler("mailto");
        QDesktopServices::unsetUrlHandler("https");
    }

    void aboutQtOpensTheToolkitBoxAndKeepsTheDialog() {
        UrlRecorder recorder;
        // Registered so that an about:qt address passed to the desktop would land in the list,
        // which has to stay empty.
        QDesktopServices::setUrlHandler("about", &recorder, "open");
        LmAboutDialog d;
        d.show();
        auto* tw = d.findChild<QTabWidget*>();
        tw->setCurrentIndex(3);
        QString seen;
        // Set up before the click, because a modal box can run its own event loop until it is
        // closed.
        testkit::ModalAnswer modal([&](QWidget* w) {
            seen = w->windowTitle();
            w->close();
        });
        QVERIFY(clickLink(tabs(&d)[3], "about:qt"));
        QTRY_VERIFY(modal.answered());
        QVERIFY(seen.contains("About Qt"));
        QVERIFY(d.isVisible());
        QVERIFY(recorder.urls.isEmpty()); // never handed to the desktop
        QDesktopServices::unsetUrlHandler("about");
    }
};

QTEST_MAIN(TestLmAboutDialog)
#include "tst_lmaboutdialog.moc"
