/*
 * Offers the standard font sizes and reports a change of the current item as a number. A change
 * made by setFontSize() is reported too, so a caller that only shows a size must ignore the echo.
 */
#include "frontend/display/lmfontsizewidget.h"

#include <QCompleter>
#include <QFontDatabase>

LmFontSizeWidget::LmFontSizeWidget(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    for (int size : QFontDatabase::standardSizes())
        addItem(QString::number(size));
    const bool ok = connect(this, QOverload<const QString&>::of(&QComboBox::currentIndexChanged), this,
                            &LmFontSizeWidget::changed);
    Q_ASSERT(ok);
    Q_UNUSED(ok);
}

int LmFontSizeWidget::fontSize() const {
    return currentText().toInt();
}

void LmFontSizeWidget::setFontSize(int size) {
    const int index = findText(QString::number(size), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        setCurrentIndex(index);
}

void LmFontSizeWidget::changed(const QString& text) {
    // Text that is not a whole number is reported as 0.
    emit fontSizeChanged(text.toInt());
}
