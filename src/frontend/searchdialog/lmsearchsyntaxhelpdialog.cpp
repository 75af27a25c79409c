/*
 * Builds a help page about the search syntax as one HTML string and shows it in a web view above a
 * Close button. The constructor creates the view and the buttons, then calls retranslateUi(),
 * which puts the page together from palette colours, translated texts and a list of sections.
 * Jumps inside the page are left to the view, while external links reach linkClicked() and open
 * outside the application.
 */
#include "frontend/searchdialog/lmsearchsyntaxhelpdialog.h"

#include "util/directory.h"
#include "util/gui/dialogutil.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <QWebPage>
#include <QWebView>

namespace Search {

LmSearchSyntaxHelpDialog::LmSearchSyntaxHelpDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    // The dialog deletes itself when closed, so it must be created with new, and a pointer to it
    // is not valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(550, 340);
    auto* const layout = new QVBoxLayout(this);
    m_webView = new QWebView(this);
    m_webView->setObjectName(QStringLiteral("syntaxHelpView"));
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    // Only links to non-local addresses are delegated; the "#..." links of the page still scroll
    // within the view.
    m_webView->page()->setLinkDelegationPolicy(QWebPage::DelegateExternalLinks);
    connect(m_webView, &QWebView::linkClicked, this, &LmSearchSyntaxHelpDialog::linkClicked);
    layout->addWidget(m_webView);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    // A Close button has the reject role, so its click arrives as rejected().
    connect(m_buttons, &QDialogButtonBox::rejected, this, &LmSearchSyntaxHelpDialog::close);
    layout->addWidget(m_buttons);
    // Comes last because it fills m_webView and prepares m_buttons.
    retranslateUi();
}

// Target of the link in the last section. It is not local, so a click on it goes to linkClicked().
QString LmSearchSyntaxHelpDialog::luceneSyntaxUrl() {
    return QStringLiteral("https://lucene.apache.org/core/2_9_4/queryparsersyntax.html");
}

// Builds the whole page anew and replaces the old one, so it can be run again. Texts and colours
// are those of the moment of the call; a later palette change shows only after another call.
void LmSearchSyntaxHelpDialog::retranslateUi() {
    const QString title = tr("Search Syntax Help");
    setWindowTitle(title);

    const QPalette& p = palette();
    // name() gives the "#rrggbb" form, which can go straight into the style sheet.
    const auto colour = [&p](QPalette::ColorRole role) { return p.color(role).name(); };

    QString html = QStringLiteral("<html><head><title>") + title
                   + QStringLiteral("</title><style type=\"text/css\">body{background-color:")
                   + colour(QPalette::Window) + QStringLiteral(";color:") + colour(QPalette::WindowText)
                   + QStringLiteral("}h3{font-weight:bold;text-align:center}a{text-decoration:underline}"
                                    "a:link{color:")
                   + colour(QPalette::Link) + QStringLiteral("}a:visited{color:")
                   + colour(QPalette::LinkVisited)
                   + QStringLiteral("}h1 a{font-size:medium}table{margin-left:2em;border-collapse:collapse}"
                                    "td{padding:0.2em 0.3em;border:3px solid ")
                   + colour(QPalette::WindowText) + QStringLiteral(";color:") + colour(QPalette::Text)
                   + QStringLiteral(";background-color:") + colour(QPalette::Base)
                   + QStringLiteral("}ul#links{list-style-type:none}</style></head><body><p>");

    // The targets "#wildcards" and "#fields" must match section ids in the list below, in
    // translations too, or the links lead nowhere.
    html += tr("This help is mainly for 'Full syntax' option. 'All words' and 'Some words' options "
               "have more limited syntax; <a href='#wildcards'>wildcards</a> and <a "
               "href='#fields'>text fields</a> are supported for them. Some other syntax features "
               "may give strange or wrong results with All words/Some words.");
    html += QStringLiteral("</p><p><ul id='links'>");

    // Both members are plain text and are escaped when written, so quotes and angle brackets are
    // allowed in them.
    struct Example {
        QString example;
        QString description;
    };
    // The id serves as anchor name and as link target, so it must be unique. Unlike the examples,
    // title and text go into the page unescaped: they may hold markup, and a literal "<" has to be
    // written as an entity.
    struct Section {
        QString id;
        QString title;
        QString text;
        QList<Example> examples;
    };

    // Ends with an open table on purpose: the example rows of the "fields" section are added to
    // it, and the loop below closes it.
    const QString fieldsText =
        tr("Available text fields:") + QStringLiteral("<br/><table>")
        + QStringLiteral("<tr><td>heading:</td><td>") + tr("Searches headings") + QStringLiteral("</td></tr>")
        + QStringLiteral("<tr><td>footnote:</td><td>") + tr("Searches footnotes") + QStringLiteral("</td></tr>")
        + QStringLiteral("<tr><td>strong:</td><td>") + tr("Searches Strong's numbers")
        + QStringLiteral("</td></tr>") + QStringLiteral("<tr><td>morph:</td><td>")
        + tr("Searches morphology codes") + QStringLiteral("</td></tr>")
        + QStringLiteral("</table></p><p>") + tr("Examples:") + QStringLiteral("<br/><table>");

    // The order here is the order of both the link list and the sections. "lucene" has to stay
    // last, since the loop that writes the sections stops there. The second argument of tr() is a
    // note for translators: operators and field names are part of the query syntax and must stay
    // as they are.
    const QList<Section> sections{
        {QStringLiteral("allsome"), tr("Which words to find"),
         tr("Search terms are separated by spaces. <strong>AND</strong> (all words), "
            "<strong>OR</strong> (some words) and <strong>NOT</strong> (not the following word) "
            "can be added between the words. If none is added explicitly OR is used "
            "automatically. '<strong>+</strong>word' means the word must be in the results, "
            "'<strong>-</strong>word' means it must not be in the results."),
         {{tr("jesus AND god", "Do not translate \"AND\"."), tr("Finds verses with both 'Jesus' and 'God'")},
          {tr("jesus OR god", "Do not translate \"OR\"."), tr("Finds verses with 'Jesus' or 'God' or both")},
          {tr("jesus NOT god", "Do not translate \"NOT\"."), tr("Finds verses with 'Jesus' but with no 'God'")},
          {tr("+jesus -god"), tr("Finds verses with 'Jesus' but with no 'God'")}}},
        {QStringLiteral("grouping"), tr("Grouping and order"),
         tr("Words can be grouped with <strong>parenthesis</strong>. Strict word order can be "
            "defined with <strong>quotes</strong>."),
         {{tr("(a AND b) OR c", "Do not translate \"AND\" and \"OR\"."),
           tr("Finds verses with both 'a' AND 'b', and verses with 'c'")},
          {tr("\"says lord\""), tr("Finds e.g. '...Isaiah says, \"Lord...' but not '...says the LORD'")},
          {tr("\"says the lord\""), tr("Finds all verses with 'says the LORD'")}}},
        {QStringLiteral("wildcards"), tr("Wildcards (partial words)"),
         tr("'<strong>*</strong>' matches any sequence of 0 or more characters, while "
            "'<strong>?</strong>' matches any single character. A wildcard can not be used in the "
            "beginning of a word."),
         {{tr("a*"), tr("All words beginning with 'a'")},
          {tr("a*a"), tr("'Assyria', 'aroma', 'abba' etc.")},
          {tr("a?"), tr("'at' and 'an'")},
          {tr("a??a"), tr("'abba', 'area', 'Asia' etc.")}}},
        {QStringLiteral("fields"), tr("Text fields (different parts of text)"), fieldsText,
         {{tr("heading:Jesus", "Do not translate \"heading:\"."), tr("Finds headings with 'Jesus'")},
          {tr("footnote:Jesus AND footnote:said", "Do not translate \"footnote:\" and \"AND\"."),
           tr("Finds footnotes with 'Jesus' and 'said'")},
          {tr("strong:G846", "Do not translate \"strong:\"."),
           tr("Finds verses with Strong's Greek number 846")},
          {tr("morph:\"N-NSF\"", "Do not translate \"morph:\"."),
           tr("Finds verses with morphology code 'N-NSF'")}}},
        {QStringLiteral("lucene"), tr("Other syntax features"),
         tr("Lumora uses the CLucene search engine. You can read more on the <a href='%1'>lucene "
            "syntax web page</a> (in external browser).")
             .arg(luceneSyntaxUrl()),
         {}},
    };

    // First pass: the list of links at the top, one for each section. The second pass below writes
    // the anchors they jump to.
    for (const Section& s : sections)
        html += QStringLiteral("<li><a href='#") + s.id + QStringLiteral("'>") + s.title
                + QStringLiteral("</a></li>");
    html += QStringLiteral("</ul></p>");

    for (const Section& s : sections) {
        html += QStringLiteral("<h1><a name='") + s.id + QStringLiteral("'>") + s.title
                + QStringLiteral("</a></h1><p>") + s.text;
        // This section has no examples, so no table is opened; its paragraph is closed by the end
        // of the page after the loop.
        if (s.id == QLatin1String("lucene"))
            break;
        // The text of "fields" has already opened its table; a second one here would be nested and
        // left unclosed.
        if (s.id != QLatin1String("fields"))
            html += QStringLiteral("</p><p><table>");
        // An example such as "says lord" with its quotes becomes &quot;says lord&quot; in the
        // source and shows as typed.
        for (const Example& e : s.examples)
            html += QStringLiteral("<tr><td>") + e.example.toHtmlEscaped() + QStringLiteral("</td><td>")
                    + e.description.toHtmlEscaped() + QStringLiteral("</td></tr>");
        html += QStringLiteral("</table></p>");
    }
    html += QStringLiteral("</p></body></html>");

    // The local base address makes "#wildcards" a local link, which the view follows itself. The
    // slash at the end marks the path as a directory; without it relative names would be looked up
    // one level higher.
    m_webView->setHtml(html, QUrl::fromLocalFile(util::directory::getIconDir().absolutePath() + '/'));
    util::prepareDialogBox(m_buttons);
}

void LmSearchSyntaxHelpDialog::linkClicked(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace Search
