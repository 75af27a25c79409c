/*
 * Offers a font through three lists, for family, style and size, and draws a sample text in it.
 * The lists form a cascade: a new family refills the styles, a new current style refills the
 * sizes, and each step updates m_font, redraws the sample and emits fontSelected. setFont() fills
 * the same lists from a given font with their signals disconnected, so it emits nothing. The
 * wanted style is remembered apart from the list, so that it survives a change to another family.
 */
#include "frontend/settingsdialogs/cfontchooser.h"

#include "frontend/settingsdialogs/clistwidget.h"
#include "frontend/settingsdialogs/webviewerwidget.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebView>

namespace {

/// A font family as a quoted CSS string: a family read from the settings
/// file can never end the string, the rule or the style element.
QString cssFamily(const QString& family) {
    // Characters outside the allowed set become a CSS escape of a backslash, the hex code and a
    // space. A"B turns into "A\22 B": the space ends the escape, as otherwise the B would be read
    // as a further hex digit.
    QString out = QStringLiteral("\"");
    for (const QChar c : family) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-')
            || c == QLatin1Char('_') || c == QLatin1Char('.'))
            out += c;
        else
            out += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
    }
    return out + QLatin1Char('"');
}

} // namespace

// The order matters. Lists and sample view must exist and be connected before loadFonts(), because
// its selection of row 0 starts the cascade that fills styles and sizes and draws the sample.
CFontChooser::CFontChooser(QWidget* parent) : QFrame(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    createLayout();
    connectListWidgets();
    loadFonts();
    setFrameStyle(QFrame::Box | QFrame::Raised);
}

void CFontChooser::createLayout() {
    m_vBoxLayout = new QVBoxLayout(this);
    createFontAreaLayout();
    createTextAreaLayout();
}

void CFontChooser::createFontAreaLayout() {
    auto* const row = new QHBoxLayout;
    // Builds one labelled list and adds it to the shared row, so the order of the three calls
    // below is the order on screen.
    const auto column = [this, row](const QString& title, const char* name) {
        auto* const columnLayout = new QVBoxLayout;
        auto* const label = new QLabel(title, this);
        auto* const list = new CListWidget(this);
        list->setObjectName(QLatin1String(name));
        list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        list->setMinimumHeight(50);
        label->setBuddy(list);
        columnLayout->addWidget(label);
        columnLayout->addWidget(list);
        row->addLayout(columnLayout);
        return list;
    };
    m_fontListWidget = column(tr("Font name:"), "fontFamilies");
    m_styleListWidget = column(tr("Font style:"), "fontStyles");
    m_styleListWidget->setCharWidth(12);
    m_sizeListWidget = column(tr("Size:"), "fontSizes");
    m_sizeListWidget->setCharWidth(5);
    m_vBoxLayout->addLayout(row);
}

void CFontChooser::createTextAreaLayout() {
    auto* const holder = new WebViewerWidget(this);
    auto* const layout = new QVBoxLayout(holder);
    m_webView = new QWebView(holder);
    m_webView->setObjectName(QStringLiteral("fontSample"));
    layout->addWidget(m_webView);
    holder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_vBoxLayout->addWidget(holder);
}

// The counterpart of disconnectListWidgets(). Calling it twice without a disconnect in between
// would make each handler run twice per change.
void CFontChooser::connectListWidgets() {
    connect(m_fontListWidget, &QListWidget::currentItemChanged, this, &CFontChooser::fontChanged);
    connect(m_styleListWidget, &QListWidget::currentItemChanged, this, &CFontChooser::styleChanged);
    connect(m_sizeListWidget, &QListWidget::currentItemChanged, this, &CFontChooser::sizeChanged);
}

// The null signal and slot cut every connection from the lists to this object, so a further one
// has to be added to connectListWidgets() to come back after setFont().
void CFontChooser::disconnectListWidgets() {
    disconnect(m_fontListWidget, nullptr, this, nullptr);
    disconnect(m_styleListWidget, nullptr, this, nullptr);
    disconnect(m_sizeListWidget, nullptr, this, nullptr);
}

void CFontChooser::loadFonts() {
    m_fontListWidget->clear();
    m_fontListWidget->addItems(QFontDatabase().families());
    m_fontListWidget->setCurrentRow(0);
}

// The selection is set anew after each added style. With Regular, Bold and Bold Italic and a
// remembered Bold, row 0 is current at first, then row 1, and it stays there. While the signals
// are connected, styleChanged() runs for each such change.
void CFontChooser::loadStyles(const QString& family) {
    m_styleListWidget->clear();
    for (const QString& style : QFontDatabase().styles(family)) {
        m_styleListWidget->addItem(style);
        // Keep the style the user picked when the new family has it.
        const QList<QListWidgetItem*> found = m_styleListWidget->findItems(m_choosenStyle, Qt::MatchExactly);
        if (!m_choosenStyle.isEmpty() && !found.isEmpty())
            m_styleListWidget->setCurrentItem(found.first());
        else
            m_styleListWidget->setCurrentRow(0);
    }
}

void CFontChooser::loadSizes(const QString& family, const QString& style) {
    // Taken before clear(), which drops the current item. If 11 was selected and the new style
    // offers 10 and 12, the selection falls back to the first row, 10.
    const QString size = saveListWidgetValue(m_sizeListWidget);
    m_sizeListWidget->clear();
    for (const int points : QFontDatabase().pointSizes(family, style))
        m_sizeListWidget->addItem(QString::number(points));
    restoreListWidgetValue(m_sizeListWidget, size);
}

// Selects the first row with exactly this text. An empty or unlisted value selects row 0, which
// has no effect on an empty list.
void CFontChooser::restoreListWidgetValue(QListWidget* listWidget, const QString& value) {
    if (!value.isEmpty()) {
        for (int row = 0; row < listWidget->count(); ++row) {
            if (listWidget->item(row)->text() == value) {
                listWidget->setCurrentRow(row);
                return;
            }
        }
    }
    listWidget->setCurrentRow(0);
}

QString CFontChooser::saveListWidgetValue(QListWidget* listWidget) const {
    const QListWidgetItem* const item = listWidget->currentItem();
    return item ? item->text() : QString();
}

// Weight and slant are derived from the style's name. "Semibold" counts as bold and "Bold Oblique"
// as bold and italic; a name with none of the words clears both flags, so nothing is left from the
// previous style.
void CFontChooser::setFontStyle(const QString& styleString, QFont* font) {
    font->setBold(styleString.contains(QLatin1String("bold"), Qt::CaseInsensitive));
    font->setItalic(styleString.contains(QLatin1String("italic"), Qt::CaseInsensitive)
                    || styleString.contains(QLatin1String("oblique"), Qt::CaseInsensitive));
}

void CFontChooser::fontChanged(QListWidgetItem* current, QListWidgetItem* /*previous*/) {
    if (current == nullptr)
        return;
    // Set before the styles are loaded, because that can trigger styleChanged(), which emits
    // m_font and must already carry the new family. One click can thus emit fontSelected several
    // times.
    m_font.setFamily(current->text());
    loadStyles(current->text());
    outputHtmlText();
    emit fontSelected(m_font);
}

void CFontChooser::styleChanged(QListWidgetItem* current, QListWidgetItem* /*previous*/) {
    if (current == nullptr)
        return;
    setFontStyle(current->text(), &m_font);
    // Only a style the user picks is kept for the next family.
    if (m_styleListWidget->hasFocus())
        m_choosenStyle = current->text();
    // Sizes depend on family and style together, so the family is read from its list.
    loadSizes(saveListWidgetValue(m_fontListWidget), current->text());
    outputHtmlText();
    emit fontSelected(m_font);
}

void CFontChooser::sizeChanged(QListWidgetItem* current, QListWidgetItem* /*previous*/) {
    if (current == nullptr)
        return;
    bool ok = false;
    const double size = saveListWidgetValue(m_sizeListWidget).toDouble(&ok);
    // A text that is not a positive number leaves the previous size in place.
    if (ok && size > 0)
        m_font.setPointSizeF(size);
    outputHtmlText();
    emit fontSelected(m_font);
}

QString CFontChooser::closestStyle(const QFont& font) {
    // The database names a plain face "Normal", families name it "Book" or
    // "Regular": take the shortest listed style of the same weight and slant.
    QString best;
    for (int row = 0; row < m_styleListWidget->count(); ++row) {
        const QString style = m_styleListWidget->item(row)->text();
        // Each listed name goes through the same name test as a picked style. For a plain font and
        // the styles Condensed, Book and Bold, Condensed is taken first, Book replaces it as
        // shorter, and Bold is rejected. Equal lengths keep the earlier one; no match gives an
        // empty string.
        QFont probe;
        setFontStyle(style, &probe);
        if (probe.bold() == font.bold() && probe.italic() == font.italic()
            && (best.isEmpty() || style.size() < best.size()))
            best = style;
    }
    return best;
}

// The signals stay off until the last line, so m_font keeps the given font even where the lists
// cannot show its values. A return added in between would leave the lists without handlers.
void CFontChooser::setFont(const QFont& font) {
    disconnectListWidgets();
    m_font = font;
    restoreListWidgetValue(m_fontListWidget, font.family());
    loadStyles(font.family());
    // Replaces the remembered style, so a later change of family looks for the style of this font.
    // If closestStyle() finds nothing either, the empty name selects the first style.
    m_choosenStyle = QFontDatabase().styleString(font);
    if (m_styleListWidget->findItems(m_choosenStyle, Qt::MatchExactly).isEmpty())
        m_choosenStyle = closestStyle(font);
    restoreListWidgetValue(m_styleListWidget, m_choosenStyle);
    loadSizes(font.family(), saveListWidgetValue(m_styleListWidget));
    // Overrides the size kept by loadSizes(). A font sized in pixels reports -1 here, which is not
    // listed, so the first size is selected.
    restoreListWidgetValue(m_sizeListWidget, QString::number(font.pointSize()));
    outputHtmlText();
    connectListWidgets();
}

void CFontChooser::setSampleText(const QString& text) {
    m_htmlText = text;
    outputHtmlText();
}

// The text goes in unchanged, so the caller must have escaped it. The font rule applies to
// elements with lang "en", which is the inner div around the sample; its # placeholders are filled
// in by sampleHtml().
QString CFontChooser::formatAsHtml(const QString& text) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
               "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
               "<head>\n"
               "    <style type=\"text/css\">\n"
               "        *[lang=en] { font-family:#FONT-FAMILY#; font-size:#FONT-SIZE#pt; "
               "font-weight:#FONT-WEIGHT#; font-style:#FONT-STYLE#; }\n"
               "    </style>\n"
               "</head>\n"
               "<body>\n"
               "    <div>\n"
               "        <div style=\"display: inline;\" lang=\"en\">\n")
           + text
           + QStringLiteral("        </div>\n"
                            "</body>\n"
                            "</html>\n");
}

QString CFontChooser::sampleHtml(const QString& text) const {
    QString html = formatAsHtml(text);
    // cssFamily() writes a # as \23, so a family name cannot bring in one of the placeholders
    // replaced after it.
    html.replace(QLatin1String("#FONT-FAMILY#"), cssFamily(m_font.family()));
    html.replace(QLatin1String("#FONT-SIZE#"), QString::number(m_font.pointSize()));
    html.replace(QLatin1String("#FONT-WEIGHT#"),
                 m_font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"));
    html.replace(QLatin1String("#FONT-STYLE#"),
                 m_font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    return html;
}

// The sample is kept as plain text and escaped on each drawing, so characters such as < appear as
// typed.
void CFontChooser::outputHtmlText() {
    m_webView->setHtml(sampleHtml(m_htmlText.toHtmlEscaped()), QUrl());
}
