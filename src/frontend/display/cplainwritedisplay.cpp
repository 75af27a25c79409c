/*
 * Edits an entry as plain text and converts between its stored form and the editor's. setText()
 * maps stored break tags to paragraphs and raw line breaks to line separators, and plainText()
 * maps them back, so the two must be changed together. keyPressEvent() protects that mapping by
 * keeping Shift+Return from typing a line separator. Drags are checked by one shared test, and a
 * drop inserts either the text of the dropped references or plain text.
 */
#include "frontend/display/cplainwritedisplay.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/displaywindow/cwritewindow.h"
#include "frontend/lmmimedata.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <memory>

namespace {

const char* const bookmarkFormat = "Lumora/Bookmark";

// Also false when there is no data at all.
bool acceptable(const QMimeData* data) {
    return data
           && (data->hasFormat(QLatin1String(bookmarkFormat))
               || data->hasFormat(QStringLiteral("text/plain")));
}

} // namespace

// The window becomes the parent widget if there is one; the parent argument counts only without a
// window.
CPlainWriteDisplay::CPlainWriteDisplay(CWriteWindow* window, QWidget* parent)
    : QTextEdit(window ? static_cast<QWidget*>(window) : parent), CWriteDisplay(window) {
    setAcceptRichText(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(this, &QTextEdit::textChanged, connectionsProxy(), &CDisplayConnections::emitTextChanged);
}

void CPlainWriteDisplay::selectAll() {
    QTextEdit::selectAll();
}

void CPlainWriteDisplay::setText(const QString& newText) {
    // The stored text is shown as it is, markup as text: a stored line
    // break ("<br />") is a line of its own, a raw one in the entry's file
    // a line break within the line, so that each goes back as it came.
    QString text = newText;
    // Raw breaks must be replaced first, or the newlines made from break tags on the next line
    // would become separators too. Text with a raw break after "a" and a break tag after "b"
    // becomes two paragraphs, the first holding "a" and "b" on separate lines.
    text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    text.replace(QLatin1String("<br />"), QLatin1String("\n"));
    QTextEdit::setPlainText(text);
}

bool CPlainWriteDisplay::hasSelection() {
    return textCursor().hasSelection();
}

QWidget* CPlainWriteDisplay::view() {
    qDebug("CPlainWriteDisplay::view()");
    return this;
}

// Any part other than an existing selection, anchors included, gives the whole text.
QString CPlainWriteDisplay::text(TextType format, TextPart part) {
    const QTextCursor cursor = textCursor();
    if (part == Selection && cursor.hasSelection())
        return format == HtmlText ? cursor.selection().toHtml() : cursor.selection().toPlainText();
    return format == HtmlText ? toHtml() : toPlainText();
}

// Printing is not offered by the editors; false tells the caller that nothing was printed.
bool CPlainWriteDisplay::print(TextPart, const CSwordBackend::DisplayOptions&,
                               const CSwordBackend::FilterOptions&) {
    return false;
}

bool CPlainWriteDisplay::isModified() const {
    return document()->isModified();
}

void CPlainWriteDisplay::setModified(bool modified) {
    document()->setModified(modified);
}

QString CPlainWriteDisplay::plainText() {
    // The raw text keeps what toPlainText() would change (no-break spaces).
    QString text = document()->toRawText();
    text.replace(QChar(QChar::LineSeparator), QLatin1String("\n"));
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1String("<br />"));
    return text;
}

void CPlainWriteDisplay::setupToolbar(QToolBar*, LmActionCollection*) {}

void CPlainWriteDisplay::keyPressEvent(QKeyEvent* e) {
    // A line break typed with Shift is a line of its own like any other:
    // the editor's line separator stands for a raw line break of the entry.
    if (!acceptRichText() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && (e->modifiers() & Qt::ShiftModifier)) {
        // The event is passed on as a copy without Shift, so the editor starts a new paragraph,
        // which plainText() stores as a break tag. The caller looks at the original event, so the
        // accepted state is copied back.
        QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text(),
                        e->isAutoRepeat(), ushort(e->count()));
        QTextEdit::keyPressEvent(&plain);
        e->setAccepted(plain.isAccepted());
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void CPlainWriteDisplay::dragEnterEvent(QDragEnterEvent* e) {
    if (acceptable(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void CPlainWriteDisplay::dragMoveEvent(QDragMoveEvent* e) {
    if (!acceptable(e->mimeData())) {
        e->ignore();
        return;
    }
    // The text cursor follows the mouse to show where the drop will land, which gives up any
    // selection.
    setTextCursor(cursorForPosition(e->pos()));
    ensureCursorVisible();
    e->acceptProposedAction();
}

void CPlainWriteDisplay::dropEvent(QDropEvent* e) {
    const QMimeData* data = e->mimeData();
    const auto* payload = qobject_cast<const LMMimeData*>(data);
    // References are tried first, so data that also offers plain text is still inserted as
    // references.
    if (payload && data->hasFormat(QLatin1String(bookmarkFormat))) {
        e->acceptProposedAction();
        for (const BookmarkItem& item : payload->bookmarks()) {
            // An item whose work or key cannot be had is skipped, and the rest are still inserted.
            CSwordModuleInfo* const work = backend() ? backend()->findModuleByName(item.module()) : nullptr;
            if (!work)
                continue;
            const std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(work));
            if (!key)
                continue;
            key->key(item.key());
            // The three values are filled in by a single arg() call, so a "%2" inside the verse
            // text is not taken for a placeholder.
            const QString text = QStringLiteral("%1\n(%2, %3)\n")
                                     .arg(key->strippedText(), item.key(), item.module());
            setTextCursor(cursorForPosition(e->pos()));
            textCursor().insertText(text);
        }
        return;
    }
    if (data && data->hasFormat(QStringLiteral("text/plain"))) {
        e->acceptProposedAction();
        setTextCursor(cursorForPosition(e->pos()));
        textCursor().insertText(data->text());
    }
}
