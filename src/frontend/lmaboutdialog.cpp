/*
 * Builds a tabbed information box whose pages are HTML strings shown in web views. The constructor
 * makes the frame and the empty views through initTab(), then retranslateUi() gives each tab its
 * title and page. Most pages are put together from small helpers and wrapped by framePage(); the
 * licence page is read from a file in which two markers are replaced. Clicked links end in
 * linkClicked(), which picks out Qt's own box and leaves other addresses to the desktop.
 */
#include "frontend/lmaboutdialog.h"

#include "util/directory.h"
#include "util/gui/dialogutil.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

#include <swversion.h>

namespace {

const char* const PROGRAM_HOME = "https://lumora.example.org/";
const char* const CONTACT_MAIL = "lumora-devel@lumora.example.org";
const char* const SWORD_HOME = "https://www.crosswire.org/sword/";

// The text goes in unescaped so that callers can pass links inside it; whatever is not meant as
// markup has to be escaped beforehand.
QString paragraph(const QString& text) {
    return QStringLiteral("<p>") + text + QStringLiteral("</p>");
}

// Both parts are escaped for HTML. The two-argument arg() fills both places in one pass, so a "%2"
// inside the url stays as it is and is not taken for a place marker.
QString link(const QString& url, const QString& text) {
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped());
}

// Unlike paragraph(), this escapes what it is given: entries are plain text and cannot hold links.
QString listOf(const QStringList& items) {
    QString html = QStringLiteral("<ul>");
    for (const QString& item : items)
        html += QStringLiteral("<li>") + item.toHtmlEscaped() + QStringLiteral("</li>");
    return html + QStringLiteral("</ul>");
}

} // namespace

LmAboutDialog::LmAboutDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setAttribute(Qt::WA_DeleteOnClose);
    resize(550, 340);

    auto* mainLayout = new QVBoxLayout(this);

    auto* headerLayout = new QHBoxLayout;
    m_iconLabel = new QLabel(this);
    m_iconLabel->setPixmap(
        QIcon(util::directory::getIconDir().filePath(QStringLiteral("lumora.svg"))).pixmap(48));
    headerLayout->addWidget(m_iconLabel, 0, Qt::AlignHCenter);
    m_versionLabel = new QLabel(this);
    m_versionLabel->setText(QStringLiteral("<h1>Lumora %1</h1>").arg(QStringLiteral(LUMORA_VERSION)));
    m_versionLabel->setTextFormat(Qt::RichText);
    headerLayout->addWidget(m_versionLabel, 1, Qt::AlignHCenter);
    mainLayout->addLayout(headerLayout);

    m_tabWidget = new QTabWidget(this);
    mainLayout->addWidget(m_tabWidget);
    // initTab() adds to m_tabWidget, which therefore has to exist by now. The order of these calls
    // is the order of the tabs.
    m_lmTab = initTab();
    m_contributorsTab = initTab();
    m_swordTab = initTab();
    m_qtTab = initTab();
    m_licenceTab = initTab();

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::close);
    mainLayout->addWidget(m_buttonBox);

    // Comes last because it writes to the views and to the button box.
    retranslateUi();
}

QWebView* LmAboutDialog::initTab() {
    auto* view = new QWebView(this);
    // Our own pages: no script, no plug-ins, and every link goes to linkClicked.
    view->settings()->setAttribute(QWebSettings::JavascriptEnabled, false);
    view->settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    view->settings()->setAttribute(QWebSettings::JavaEnabled, false);
    view->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(view, &QWebView::linkClicked, this, &LmAboutDialog::linkClicked);
    // The title stays empty until the matching retranslate method looks the tab up by this view,
    // so no tab number has to be kept.
    m_tabWidget->addTab(view, QString());
    return view;
}

// The colours are read when a page is built, so a later palette change shows only once the page is
// set again. name() gives them as "#rrggbb", which CSS takes directly.
QString LmAboutDialog::styleElement(const QWebView* view) {
    const QPalette& p = view->palette();
    return QStringLiteral("<style type=\"text/css\">"
                          "body{background-color:%1;color:%2}"
                          "h3{font-weight:bold;text-align:center}"
                          "a{text-decoration:underline}"
                          "a:link{color:%3}"
                          "a:visited{color:%4}"
                          "</style>")
        .arg(p.color(QPalette::Window).name(), p.color(QPalette::WindowText).name(),
             p.color(QPalette::Link).name(), p.color(QPalette::LinkVisited).name());
}

// The parts are joined with + and not with arg(), so a percent sign in the body needs no care. The
// body must already be finished HTML.
QString LmAboutDialog::framePage(const QWebView* view, const QString& body) {
    return QStringLiteral("<html><head>") + styleElement(view) + QStringLiteral("</head><body>")
           + body + QStringLiteral("</body></html>");
}

void LmAboutDialog::retranslateUi() {
    setWindowTitle(tr("About Lumora"));
    retranslateLmTab();
    retranslateContributorsTab();
    retranslateSwordTab();
    retranslateQtTab();
    retranslateLicenceTab();
    util::prepareDialogBox(m_buttonBox);
}

void LmAboutDialog::retranslateLmTab() {
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_lmTab), tr("&Lumora"));
    QString body = paragraph(tr("Lumora is an easy to use but powerful Bible study tool."));
    // The link is filled in after translation, so translators see only %1 and the address is the
    // same in each language.
    body += paragraph(tr("We are looking for developers and translators. If you would like to "
                         "join our team, please send an email to %1.")
                          .arg(link(QStringLiteral("mailto:") + QLatin1String(CONTACT_MAIL),
                                    QLatin1String(CONTACT_MAIL))));
    body += paragraph(tr("Lumora's web site: %1")
                          .arg(link(QLatin1String(PROGRAM_HOME), QLatin1String(PROGRAM_HOME))));
    m_lmTab->setHtml(framePage(m_lmTab, body), QUrl());
}

void LmAboutDialog::retranslateContributorsTab() {
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_contributorsTab), tr("&Contributors"));
    const QString developer = tr("developer");
    const QString tester = tr("tester");
    const QString documentation = tr("documentation");
    const QString design = tr("design");
    QString body = QStringLiteral("<p><b>") + tr("The following people contributed to Lumora:")
                   + QStringLiteral("</b></p>");
    // The roles are translated apart from the entries and filled in by arg(): untranslated, the
    // first entry reads "Lumora developers (developer, design)".
    body += listOf({QStringLiteral("Lumora developers (%1, %2)").arg(developer, design),
                    QStringLiteral("Lumora testers (%1)").arg(tester),
                    QStringLiteral("Lumora writers (%1)").arg(documentation)});
    body += QStringLiteral("<p><b>") + tr("The following people translated Lumora into their language:")
            + QStringLiteral("</b></p>");
    body += listOf({tr("No translations have been contributed yet.")});
    body += paragraph(
        tr("Some names may be missing; please email %1 if you notice errors or omissions.")
            .arg(link(QStringLiteral("mailto:") + QLatin1String(CONTACT_MAIL),
                      QLatin1String(CONTACT_MAIL))));
    m_contributorsTab->setHtml(framePage(m_contributorsTab, body), QUrl());
}

void LmAboutDialog::retranslateSwordTab() {
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_swordTab), tr("&SWORD"));
    const QString version = QString::fromLatin1(sword::SWVersion::currentVersion.getText());
    QString body = QStringLiteral("<h3>") + tr("SWORD library version %1").arg(version.toHtmlEscaped())
                   + QStringLiteral("</h3>");
    body += paragraph(tr("Lumora makes use of the SWORD Project. The SWORD Project is the "
                         "CrossWire Bible Society's free Bible software project. Its purpose is "
                         "to create cross-platform open-source tools, covered by the GNU General "
                         "Public License, that allow programmers and Bible societies to write new "
                         "Bible software more quickly and easily."));
    body += paragraph(tr("The SWORD Project: ")
                      + link(QLatin1String(SWORD_HOME), QLatin1String(SWORD_HOME)));
    m_swordTab->setHtml(framePage(m_swordTab, body), QUrl());
}

void LmAboutDialog::retranslateQtTab() {
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_qtTab), tr("&Qt"));
    // qVersion() reports the Qt library in use at run time, which can differ from the one the
    // program was built with.
    const QString version = QString::fromLatin1(qVersion()).toHtmlEscaped();
    QString body = QStringLiteral("<h3>") + tr("Qt toolkit version %1").arg(version)
                   + QStringLiteral("</h3>");
    body += paragraph(tr("This program uses Qt version %1.").arg(version));
    // The about:qt link is no page to load: linkClicked() recognises its scheme and opens Qt's own
    // box.
    body += paragraph(tr("Qt is a cross-platform application and UI framework, created with C++ "
                         "language. It has been released under the LGPL license.")
                      + QStringLiteral(" ") + link(QStringLiteral("about:qt"), tr("More info...")));
    m_qtTab->setHtml(framePage(m_qtTab, body), QUrl());
}

void LmAboutDialog::retranslateLicenceTab() {
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_licenceTab), tr("&License"));
    // The file's text is the page itself and does not pass through framePage(); the style element
    // gets in through a marker instead.
    QFile file(util::directory::getLicenseDir().filePath(QStringLiteral("license.html")));
    // If the file cannot be opened, the tab has its title but no page is set.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    QString text = in.readAll();
    const QString summary =
        paragraph(tr("Lumora is released under the GPL license. You can download and use the "
                     "program for free for any purpose. You can study and change the program "
                     "and pass it on, with or without your changes, under the same license."))
        + paragraph(tr("The complete legally binding license is below."))
        + QStringLiteral("<hr/>");
    // This marker has to match letter for letter, while the next one is found in upper or lower
    // case. If a marker is absent, only its part is left out.
    text.replace(QStringLiteral("<!-- TR TEXT -->"), summary);
    text.replace(QRegularExpression(QStringLiteral("<!-- HEADER -->"),
                                    QRegularExpression::CaseInsensitiveOption),
                 styleElement(m_licenceTab));
    m_licenceTab->setHtml(text, QUrl());
}

// Receives the links because initTab() delegates them all. "about:qt" splits into the scheme
// "about" and the path "qt" and opens Qt's box; another about: address ends at the return without
// effect; the rest, mailto: included, goes to the desktop's handler.
void LmAboutDialog::linkClicked(const QUrl& url) {
    if (url.scheme() == QLatin1String("about")) {
        if (url.path() == QLatin1String("qt"))
            QApplication::aboutQt();
        return;
    }
    QDesktopServices::openUrl(url);
}
