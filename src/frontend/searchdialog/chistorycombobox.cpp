#include "frontend/searchdialog/chistorycombobox.h"

#include <QCompleter>

namespace Search {

CHistoryComboBox::CHistoryComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
}

void CHistoryComboBox::addToHistory(const QString& text) {
    const int old = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    const int position = count() - (old >= 0 ? 1 : 0) == 0 ? 0 : 1;
    // Already where it goes: taking it out and in again would only set the
    // field's text twice.
    if (old != position) {
        if (old >= 0)
            removeItem(old);
        insertItem(position, text);
    }
    setCurrentIndex(position);
}

QStringList CHistoryComboBox::historyItems() const {
    QStringList items;
    for (int i = 0; i < count(); ++i) {
        const QString text = itemText(i);
        if (!text.isEmpty())
            items << text;
    }
    return items;
}

} // namespace Search
