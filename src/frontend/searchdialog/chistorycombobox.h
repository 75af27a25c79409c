#ifndef LUMORA_FRONTEND_SEARCHDIALOG_CHISTORYCOMBOBOX_H
#define LUMORA_FRONTEND_SEARCHDIALOG_CHISTORYCOMBOBOX_H

#include <QComboBox>
#include <QStringList>

namespace Search {

/// An editable box whose items are the texts searched before; its
/// completer offers them in a popup list.
class CHistoryComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CHistoryComboBox(QWidget* parent = nullptr);

    /// Moves the text to position 1 (0 in an empty box) and makes it current.
    void addToHistory(const QString& text);
    /// The texts of all items in box order, empty ones left out.
    QStringList historyItems() const;
};

} // namespace Search

#endif
