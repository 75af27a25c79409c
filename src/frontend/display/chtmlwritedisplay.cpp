/*
 * Edits HTML text and keeps a format toolbar in step with the cursor. A control's signal runs a
 * slot that formats the selection; a cursor or format change runs showCursorFormat(), which pushes
 * the current values back into the controls. That return path must not format the text again, so
 * the actions are set with their signals blocked, and the font and size slots check
 * m_showingFormat. For storage, bodyHtml() filters a copy of the document and cuts the result down
 * to what stands inside the body.
 */
#include "frontend/display/chtmlwritedisplay.h"

#include "frontend/display/lmcolorwidget.h"
#include "frontend/display/lmfontsizewidget.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QAction>
#include <QFontComboBox>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// The action belongs to the given parent and is checkable, since its checked state both shows and
// sets the format.
QAction* formatAction(QObject* parent, const QString& icon, const QString& text, const QString& tip) {
    auto* action = new QAction(util::directory::getIcon(icon), text, parent);
    action->setCheckable(true);
    action->setToolTip(tip);
    return action;
}

// Empty links and jumps within the page pass; anything else must parse and carry a listed scheme.
// A relative link such as "page.html" has no scheme and is refused. The scheme is compared in
// lower case, so "HTTP" counts as "http".
bool safeLink(const QString& href) {
    if (href.isEmpty() || href.startsWith(QLatin1Char('#')))
        return true;
    static const QStringList schemes = {"sword", "strongs", "morph", "http", "https", "ftp", "mailto"};
    const QUrl url(href);
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

/// Takes every background picture out of the frame and what it holds.
void dropBackgrounds(QTextFrame* frame) {
    QTextFrameFormat format = frame->frameFormat();
    if (format.hasProperty(QTextFormat::BackgroundImageUrl)) {
        format.clearProperty(QTextFormat::BackgroundImageUrl);
        frame->setFrameFormat(format);
    }
    // Cells carry formats of their own, which the table's frame format does not cover. A cell that
    // spans several rows or columns is met more than once; later visits find the property already
    // gone.
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextCharFormat cellFormat = cell.format();
                if (cellFormat.hasProperty(QTextFormat::BackgroundImageUrl)) {
                    cellFormat.clearProperty(QTextFormat::BackgroundImageUrl);
                    cell.setFormat(cellFormat);
                }
            }
    }
    // Nested frames and tables are both child frames, so the recursion reaches tables inside table
    // cells too.
    for (QTextFrame* child : frame->childFrames())
        dropBackgrounds(child);
}

} // namespace

CHTMLWriteDisplay::CHTMLWriteDisplay(CWriteWindow* window, QWidget* parent)
    : CPlainWriteDisplay(window, parent) {
    namespace ww = CResMgr::displaywindows::writeWindow;
    // The actions are made here and not in setupToolbar(), because the slots that show a format
    // use them whether or not a toolbar exists. They are connected through toggled, which also
    // fires on setChecked(); code that only shows a state must therefore block their signals.
    m_actions.bold = formatAction(this, ww::boldText::icon, tr("Bold"), tr("Bold"));
    m_actions.italic = formatAction(this, ww::italicText::icon, tr("Italic"), tr("Italic"));
    m_actions.underline = formatAction(this, ww::underlinedText::icon, tr("Underline"), tr("Underline"));
    m_actions.alignLeft = formatAction(this, ww::alignLeft::icon, tr("Left"), tr("Align left"));
    m_actions.alignCenter = formatAction(this, ww::alignCenter::icon, tr("Center"), tr("Center"));
    m_actions.alignRight = formatAction(this, ww::alignRight::icon, tr("Right"), tr("Align right"));
    m_actions.bold->setObjectName(QStringLiteral("formatBold"));
    m_actions.italic->setObjectName(QStringLiteral("formatItalic"));
    m_actions.underline->setObjectName(QStringLiteral("formatUnderline"));
    m_actions.alignLeft->setObjectName(QStringLiteral("formatAlignLeft"));
    m_actions.alignCenter->setObjectName(QStringLiteral("formatAlignCenter"));
    m_actions.alignRight->setObjectName(QStringLiteral("formatAlignRight"));
    connect(m_actions.bold, &QAction::toggled, this, &CHTMLWriteDisplay::toggleBold);
    connect(m_actions.italic, &QAction::toggled, this, &CHTMLWriteDisplay::toggleItalic);
    connect(m_actions.underline, &QAction::toggled, this, &CHTMLWriteDisplay::toggleUnderline);
    connect(m_actions.alignLeft, &QAction::toggled, this, &CHTMLWriteDisplay::alignLeft);
    connect(m_actions.alignCenter, &QAction::toggled, this, &CHTMLWriteDisplay::alignCenter);
    connect(m_actions.alignRight, &QAction::toggled, this, &CHTMLWriteDisplay::alignRight);

    // The base constructor turned rich text off. Turning it on also disables the Shift+Return
    // handling in the base class's keyPressEvent(), which applies to plain text only.
    setAcceptRichText(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

// Bypasses the base class's conversion of line breaks, because here the markup is interpreted and
// not shown.
void CHTMLWriteDisplay::setText(const QString& newText) {
    QTextEdit::setHtml(newText);
}

QString CHTMLWriteDisplay::plainText() {
    return toPlainText();
}

QString CHTMLWriteDisplay::bodyHtml() {
    // All filtering is done on a copy, so the text, undo history and modified state of the editor
    // stay as they are.
    const std::unique_ptr<QTextDocument> doc(document()->clone());

    // Pictures that would be fetched and links that would run: collected
    // first, changed from the end so that earlier positions stay valid.
    struct Change {
        int position;
        int length;
        bool remove;
    };
    QList<Change> changes;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                // A picture is kept only if its data is inside the name itself; any other name
                // would have to be loaded from somewhere.
                if (!format.toImageFormat().name().startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                    changes.append({fragment.position(), fragment.length(), true});
            } else if (format.isAnchor() && !safeLink(format.anchorHref())) {
                // Only the link is taken off; its text stays in the entry.
                changes.append({fragment.position(), fragment.length(), false});
            }
        }
    }
    // With pictures of length 1 at positions 5 and 20, the one at 20 goes first and 5 still holds.
    // In rising order, removing the one at 5 would move the other to 19 and the stored 20 would
    // miss it.
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.position > b.position; });
    for (const Change& change : qAsConst(changes)) {
        QTextCursor cursor(doc.get());
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        if (change.remove) {
            cursor.removeSelectedText();
        } else {
            // Merging changes only the properties set here, so bold, colour and the like survive.
            // Both must be set explicitly, as a property left out of the merged format keeps its
            // old value.
            QTextCharFormat unlinked;
            unlinked.setAnchor(false);
            unlinked.setAnchorHref(QString());
            cursor.mergeCharFormat(unlinked);
        }
    }
    dropBackgrounds(doc->rootFrame());

    QString html = doc->toHtml();
    // Inverted greediness makes each ".*" stop at the first possible match. Greedy matching would
    // run on to the last closing bracket and take the entry's text with it. The dot must match
    // line breaks as well, since the head spans several lines.
    const QRegularExpression::PatternOptions options = QRegularExpression::CaseInsensitiveOption
                                                       | QRegularExpression::DotMatchesEverythingOption
                                                       | QRegularExpression::InvertedGreedinessOption;
    html.remove(QRegularExpression(QStringLiteral("<!DOCTYPE.*>"), options));
    // Removes everything from the html tag through the end of the opening body tag, including the
    // head and its styles.
    html.remove(QRegularExpression(QStringLiteral("(?:<html.*>.+<body.*>)"), options));
    html.remove(QRegularExpression(QStringLiteral("</body></html>"), options));
    return html.trimmed();
}

void CHTMLWriteDisplay::setupToolbar(QToolBar* bar, LmActionCollection*) {
    auto* fontBox = new QFontComboBox(this);
    fontBox->setObjectName(QStringLiteral("formatFont"));
    fontBox->setToolTip(tr("Font"));
    bar->addWidget(fontBox);
    // Each control is connected both ways: its own signal formats the text, and the editor's
    // signal updates the control. This has to happen before the calls at the end of this method,
    // which give the new controls their first values.
    bool ok = connect(fontBox, &QFontComboBox::currentFontChanged, this,
                      &CHTMLWriteDisplay::slotFontFamilyChoosen);
    Q_ASSERT(ok);
    ok = connect(this, &CHTMLWriteDisplay::fontChanged, fontBox, &QFontComboBox::setCurrentFont);
    Q_ASSERT(ok);

    auto* sizeBox = new LmFontSizeWidget(this);
    sizeBox->setObjectName(QStringLiteral("formatFontSize"));
    sizeBox->setToolTip(tr("Font size"));
    bar->addWidget(sizeBox);
    ok = connect(sizeBox, &LmFontSizeWidget::fontSizeChanged, this, &CHTMLWriteDisplay::changeFontSize);
    Q_ASSERT(ok);
    ok = connect(this, &CHTMLWriteDisplay::fontSizeChanged, sizeBox, &LmFontSizeWidget::setFontSize);
    Q_ASSERT(ok);

    // Created without a parent because the toolbar takes ownership in addWidget().
    auto* colorBox = new LmColorWidget();
    colorBox->setObjectName(QStringLiteral("formatColor"));
    colorBox->setToolTip(tr("Font color"));
    bar->addWidget(colorBox);
    ok = connect(colorBox, &LmColorWidget::changed, this, &CHTMLWriteDisplay::slotColorSelected);
    Q_ASSERT(ok);
    ok = connect(this, &CHTMLWriteDisplay::setColor, colorBox, &LmColorWidget::setColor);
    Q_ASSERT(ok);
    Q_UNUSED(ok);

    bar->addSeparator();
    bar->addAction(m_actions.bold);
    bar->addAction(m_actions.italic);
    bar->addAction(m_actions.underline);
    bar->addSeparator();
    bar->addAction(m_actions.alignLeft);
    bar->addAction(m_actions.alignCenter);
    bar->addAction(m_actions.alignRight);

    // These connections run from the editor to itself, so one set serves every toolbar. A second
    // set would run showCursorFormat() twice for each change.
    if (!m_followsCursor) {
        m_followsCursor = true;
        connect(this, &QTextEdit::currentCharFormatChanged, this, &CHTMLWriteDisplay::showCursorFormat);
        connect(this, &QTextEdit::cursorPositionChanged, this, &CHTMLWriteDisplay::showCursorFormat);
    }
    slotFontChanged(font());
    slotAlignmentChanged(int(alignment()));
    slotColorChanged(textColor());
}

// Listens to cursor moves as well as format changes, because alignment belongs to the paragraph:
// moving between two paragraphs with the same character format can still change it.
void CHTMLWriteDisplay::showCursorFormat() {
    slotFontChanged(currentFont());
    slotAlignmentChanged(int(alignment()));
    slotColorChanged(textColor());
}

// The state is read from the action, not from the argument, so a direct call applies whatever the
// button shows.
void CHTMLWriteDisplay::toggleBold(bool) {
    setFontWeight(m_actions.bold->isChecked() ? QFont::Bold : QFont::Normal);
}

void CHTMLWriteDisplay::toggleItalic(bool) {
    setFontItalic(m_actions.italic->isChecked());
}

void CHTMLWriteDisplay::toggleUnderline(bool) {
    setFontUnderline(m_actions.underline->isChecked());
}

// Switching off is ignored, as a paragraph always has some alignment. The three actions are in no
// exclusive group, so slotAlignmentChanged() has to uncheck the other two.
void CHTMLWriteDisplay::alignLeft(bool on) {
    if (on && alignment() != Qt::AlignLeft) {
        setAlignment(Qt::AlignLeft);
        slotAlignmentChanged(Qt::AlignLeft);
    }
}

void CHTMLWriteDisplay::alignCenter(bool on) {
    if (on && alignment() != Qt::AlignHCenter) {
        setAlignment(Qt::AlignHCenter);
        slotAlignmentChanged(Qt::AlignHCenter);
    }
}

void CHTMLWriteDisplay::alignRight(bool on) {
    if (on && alignment() != Qt::AlignRight) {
        setAlignment(Qt::AlignRight);
        slotAlignmentChanged(Qt::AlignRight);
    }
}

// Flags are tested bit by bit, left first. A value with none of these bits, such as justified
// text, logs a warning and shows left.
void CHTMLWriteDisplay::slotAlignmentChanged(int flags) {
    QAction* checked = m_actions.alignLeft;
    if (flags & Qt::AlignLeft) {
        checked = m_actions.alignLeft;
    } else if ((flags & Qt::AlignHCenter) || (flags & Qt::AlignVCenter)) {
        checked = m_actions.alignCenter;
    } else if (flags & Qt::AlignRight) {
        checked = m_actions.alignRight;
    } else {
        qWarning("unknown alignment %i", flags);
    }
    for (QAction* action : {m_actions.alignLeft, m_actions.alignCenter, m_actions.alignRight}) {
        // Without the blocker, setChecked() would emit toggled and run the alignment slots from
        // within this update.
        const QSignalBlocker blocker(action);
        action->setChecked(action == checked);
    }
}

// The size box reports 0 for text that is not a number, hence the lower limit.
void CHTMLWriteDisplay::changeFontSize(int size) {
    if (size > 0 && !m_showingFormat)
        setFontPointSize(size);
}

void CHTMLWriteDisplay::slotFontChanged(const QFont& font) {
    // The controls answer by reporting their new value: that must not
    // format the selection (and mark the text changed) by itself.
    const bool wasShowing = m_showingFormat;
    // When the cursor enters 12 point text, the size box moves to 12 and reports it, and
    // changeFontSize() then returns because this flag is set. The former value is restored instead
    // of false, so that a nested call does not lift the guard of the outer one.
    m_showingFormat = true;
    emit fontChanged(font);
    emit fontSizeChanged(font.pointSize());
    m_showingFormat = wasShowing;
    for (const auto& state : {qMakePair(m_actions.bold, font.bold()),
                              qMakePair(m_actions.italic, font.italic()),
                              qMakePair(m_actions.underline, font.underline())}) {
        const QSignalBlocker blocker(state.first);
        state.first->setChecked(state.second);
    }
}

// Only the family is taken from the chosen font; size, weight and slant of the selection stay.
void CHTMLWriteDisplay::slotFontFamilyChoosen(const QFont& font) {
    if (!m_showingFormat)
        setFontFamily(font.family());
}

void CHTMLWriteDisplay::slotColorSelected(const QColor& color) {
    setTextColor(color);
}

// Needs no guard, because LmColorWidget::setColor() does not emit changed.
void CHTMLWriteDisplay::slotColorChanged(const QColor& color) {
    emit setColor(color);
}
