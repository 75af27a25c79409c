/*
 * Combines an editable combo box with scroller buttons and reports the chosen position through
 * changed() or focusOut(). The reset() overloads all end in the pointer version, which swaps the
 * whole list. Choices come in from the list, the Return and Tab keys and the scroller. While a
 * scroller button is held, lock() keeps changeCombo() silent, and unlock() reports the final
 * position once. m_oldKey holds the text that decides whether a choice counts as new.
 */
#include "frontend/keychooser/ckeychooserwidget.h"

#include "frontend/keychooser/ckccombobox.h"
#include "frontend/keychooser/cscrollerwidgetset.h"

#include <QCompleter>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringListModel>

// init() must come before reset(), which needs the combo box. Called from a constructor, the
// virtual init() is this class's own, even for a subclass that overrides it.
CKeyChooserWidget::CKeyChooserWidget(int count, QWidget* parent)
    : QWidget(parent), m_list(countList(count)) {
    init();
    reset(&m_list, 0, false);
}

CKeyChooserWidget::CKeyChooserWidget(const QStringList* list, QWidget* parent) : QWidget(parent) {
    if (list)
        m_list = *list;
    init();
    reset(&m_list, 0, false);
}

QStringList CKeyChooserWidget::countList(int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(QString::number(i));
    return list;
}

void CKeyChooserWidget::init() {
    m_oldKey = QString();
    setFocusPolicy(Qt::WheelFocus);

    m_comboBox = new CKCComboBox();
    setFocusProxy(m_comboBox);
    m_comboBox->setEditable(true);
    if (!m_comboBox->completer())
        m_comboBox->setCompleter(new QCompleter(m_comboBox->model(), m_comboBox));
    m_comboBox->setInsertPolicy(QComboBox::NoInsert);
    m_comboBox->setFocusPolicy(Qt::WheelFocus);

    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->addWidget(m_comboBox);

    m_scroller = new CScrollerWidgetSet(this);
    m_mainLayout->addWidget(m_scroller);
    m_mainLayout->addSpacing(0);

    connect(m_scroller, &CScrollerWidgetSet::scroller_pressed, this, &CKeyChooserWidget::lock);
    connect(m_scroller, &CScrollerWidgetSet::scroller_released, this, &CKeyChooserWidget::unlock);
    connect(m_scroller, &CScrollerWidgetSet::change, this, &CKeyChooserWidget::changeCombo);
    connect(m_comboBox, QOverload<int>::of(&QComboBox::activated), this,
            &CKeyChooserWidget::slotComboChanged);
    connect(m_comboBox->lineEdit(), &QLineEdit::returnPressed, this,
            &CKeyChooserWidget::slotReturnPressed);
    connect(m_comboBox, &CKCComboBox::focusOut, this, &CKeyChooserWidget::focusOut);

    m_isLocked = false;
    m_isResetting = false;
}

void CKeyChooserWidget::reset(int count, int index, bool doEmit) {
    m_list = countList(count);
    reset(&m_list, index, doEmit);
}

void CKeyChooserWidget::reset(const QStringList& list, int index, bool doEmit) {
    m_list = list;
    reset(&m_list, index, doEmit);
}

void CKeyChooserWidget::reset(const QStringList* list, int index, bool doEmit) {
    // Receivers of changed() may call reset() again while it is being emitted; such a nested call
    // is dropped, not queued.
    if (m_isResetting)
        return;
    m_isResetting = true;
    // Null, as opposed to a text, lets the next choice through slotComboChanged() whatever item it
    // names.
    m_oldKey = QString();

    m_comboBox->hide();
    // A list model takes thousands of entries at once, where items are made one by one.
    auto* model = qobject_cast<QStringListModel*>(m_comboBox->model());
    if (model == nullptr) {
        model = new QStringListModel(m_comboBox);
        m_comboBox->setModel(model);
    }
    model->setStringList(list ? *list : QStringList());

    const bool empty = !list || list->isEmpty();
    if (empty)
        setEnabled(false);
    else if (!isEnabled())
        setEnabled(true);

    // This does not emit activated, so slotComboChanged() stays out of it and doEmit alone decides
    // about a report.
    if (!empty)
        m_comboBox->setCurrentIndex(index);
    // After an empty list the position is -1, so receivers must be ready for a negative index.
    if (doEmit)
        emit changed(m_comboBox->currentIndex());

    m_comboBox->show();
    m_isResetting = false;
}

void CKeyChooserWidget::setToolTips(const QString& comboTip, const QString& nextEntryTip,
                                    const QString& scrollButtonTip,
                                    const QString& previousEntryTip) {
    m_comboBox->setToolTip(comboTip);
    m_scroller->setToolTips(nextEntryTip, scrollButtonTip, previousEntryTip);
}

bool CKeyChooserWidget::setItem(const QString& item) {
    const int index = m_comboBox->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_comboBox->setCurrentIndex(index);
    return index != -1;
}

void CKeyChooserWidget::lock() {
    m_isLocked = true;
    // Read-only rather than not editable: dropping the editable flag would
    // delete the line edit with its connections.
    m_comboBox->lineEdit()->setReadOnly(true);
    m_oldKey = m_comboBox->currentText();
}

// Reports a whole scroll as one change: pressed on item 3 and released on item 7, it emits
// changed() once, with 7. The edit text is first set to the current item's, since currentText()
// reads the line edit.
void CKeyChooserWidget::unlock() {
    m_isLocked = false;
    m_comboBox->lineEdit()->setReadOnly(false);
    m_comboBox->setEditText(m_comboBox->itemText(m_comboBox->currentIndex()));
    if (m_comboBox->currentText() != m_oldKey)
        emit changed(m_comboBox->currentIndex());
}

// Moves by n items and stops at the ends of the list. With 10 items, index 8 and n = 5, the target
// 13 becomes 9; a further step down finds target equal to current and reports nothing.
void CKeyChooserWidget::changeCombo(int n) {
    const int current = m_comboBox->currentIndex();
    int target = current + n;
    if (target > m_comboBox->count() - 1)
        target = m_comboBox->count() - 1;
    if (target < 0)
        target = 0;
    if (target == current)
        return;
    m_comboBox->setCurrentIndex(target);
    if (!m_isLocked)
        emit changed(target);
}

void CKeyChooserWidget::slotComboChanged(int index) {
    qDebug("CKeyChooserWidget::slotComboChanged(int index)");
    // Switched-off updates double as the guard against re-entry: a choice that arrives while
    // changed() is being handled is ignored.
    if (!updatesEnabled())
        return;
    setUpdatesEnabled(false);
    // Read before emitting, because a receiver may reset the list and index would then name
    // another item.
    const QString text = m_comboBox->itemText(index);
    if (m_oldKey.isNull() || m_oldKey != text)
        emit changed(index);
    m_oldKey = text;
    setUpdatesEnabled(true);
}

// The first item with exactly this text, case included, is reported as if the field had been left
// with Tab. Other text goes to the owner to look up, and empty text is ignored.
void CKeyChooserWidget::slotReturnPressed() {
    Q_ASSERT(comboBox()->lineEdit());
    qDebug("return pressed");
    const QString text = comboBox()->lineEdit()->text();
    for (int i = 0; i < m_comboBox->count(); ++i) {
        if (m_comboBox->itemText(i) == text) {
            emit focusOut(i);
            return;
        }
    }
    if (!text.isEmpty())
        emit unlistedTextEntered(text);
}
