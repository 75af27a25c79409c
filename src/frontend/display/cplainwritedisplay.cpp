#include "frontend/display/cplainwritedisplay.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/displaywindow/cwritewindow.h"
#include "frontend/lmmimedata.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <memory>

namespace {

const char* const bookmarkFormat = "Lumora/Bookmark";

bool acceptable(const QMimeData* data) {
    return data
           && (data->hasFormat(QLatin1String(bookmarkFormat))
               || data->hasFormat(QStringLiteral("text/plain")));
}

} // namespace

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
    QString text = newText;
    text.replace(QLatin1String("<br />"), QLatin1String("\n"));
    QTextEdit::setText(text);
}

bool CPlainWriteDisplay::hasSelection() {
    return textCursor().hasSelection();
}

QWidget* CPlainWriteDisplay::view() {
    qDebug("CPlainWriteDisplay::view()");
    return this;
}

QString CPlainWriteDisplay::text(TextType format, TextPart part) {
    const QTextCursor cursor = textCursor();
    if (part == Selection && cursor.hasSelection())
        return format == HtmlText ? cursor.selection().toHtml() : cursor.selection().toPlainText();
    return format == HtmlText ? toHtml() : toPlainText();
}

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
    QString text = toPlainText();
    text.replace(QLatin1String("\n"), QLatin1String("<br />"));
    return text;
}

void CPlainWriteDisplay::setupToolbar(QToolBar*, LmActionCollection*) {}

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
    setTextCursor(cursorForPosition(e->pos()));
    ensureCursorVisible();
    e->acceptProposedAction();
}

void CPlainWriteDisplay::dropEvent(QDropEvent* e) {
    const QMimeData* data = e->mimeData();
    const auto* payload = qobject_cast<const LMMimeData*>(data);
    if (payload && data->hasFormat(QLatin1String(bookmarkFormat))) {
        e->acceptProposedAction();
        for (const BookmarkItem& item : payload->bookmarks()) {
            CSwordModuleInfo* const work = backend() ? backend()->findModuleByName(item.module()) : nullptr;
            if (!work)
                continue;
            const std::unique_ptr<CSwordKey> key(CSwordKey::createInstance(work));
            if (!key)
                continue;
            key->key(item.key());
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
