/*
 * Lets the user change the shortcuts of a collection's actions in a table with one row per action.
 * An edit goes to two places that must stay in step: the row's cells, which hold the keys for
 * display and comparison, and the row's item, which commitChanges() later asks to commit.
 * changeRow() sets the current row, on which the three radio buttons act. While the dialog runs, a
 * typed combination goes out as keyChangeRequest(), and the receiver can look for conflicts, clear
 * them and hand the keys back through changeShortcutInDialog().
 */
#include "frontend/settingsdialogs/lmshortcutseditor.h"

#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/settingsdialogs/lmshortcutsdialog.h"
#include "frontend/settingsdialogs/lmshortcutseditoritem.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The numbering matters: the constructor subtracts FirstColumn from a column to get the index into
// the action's shortcut list.
enum { NameColumn = 0, FirstColumn = 1, SecondColumn = 2 };

// Cells keep their keys as key sequences beside the shown text, so that a
// translated toolkit's key names never decide a comparison.
constexpr int KeysRole = Qt::UserRole + 1;

QString portable(const QKeySequence& keys) {
    return keys.toString(QKeySequence::PortableText);
}

// Comparisons use the parsed sequence, so "ctrl+f" and "Ctrl+F" count as the same keys.
QKeySequence fromPortable(const QString& keys) {
    return QKeySequence(keys, QKeySequence::PortableText);
}

} // namespace

LmShortcutsEditor::LmShortcutsEditor(LmActionCollection* collection, QWidget* parent)
    : QWidget(parent) {
    m_dialog = new LmShortcutsDialog(this);

    auto* const layout = new QVBoxLayout(this);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("shortcutsTable"));
    m_table->setColumnCount(3);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setHorizontalHeaderLabels(
        {tr("Action\nname"), tr("First\nshortcut"), tr("Second\nshortcut")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->resizeSection(NameColumn, 180);
    m_table->horizontalHeader()->resizeSection(FirstColumn, 100);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    m_table->setShowGrid(false);
    connect(m_table, &QTableWidget::cellClicked, this, &LmShortcutsEditor::changeRow);
    layout->addWidget(m_table);

    auto* const box = new QGroupBox(tr("Shortcut for selected action name"), this);
    box->setFlat(false);
    m_shortcutChooser = box;
    auto* const boxLayout = new QVBoxLayout(box);
    auto* const top = new QHBoxLayout;
    boxLayout->addLayout(top);
    m_noneButton = new QRadioButton(tr("None"), box);
    m_noneButton->setObjectName(QStringLiteral("shortcutNone"));
    m_defaultButton = new QRadioButton(tr("Default"), box);
    m_defaultButton->setObjectName(QStringLiteral("shortcutDefault"));
    m_customButton = new QRadioButton(tr("Custom"), box);
    m_customButton->setObjectName(QStringLiteral("shortcutCustom"));
    // clicked() comes only from the user, unlike toggled(), so the setChecked() calls in
    // changeRow() do not run these handlers and change keys.
    connect(m_noneButton, &QRadioButton::clicked, this, &LmShortcutsEditor::noneButtonClicked);
    connect(m_defaultButton, &QRadioButton::clicked, this, &LmShortcutsEditor::defaultButtonClicked);
    connect(m_customButton, &QRadioButton::clicked, this, &LmShortcutsEditor::customButtonClicked);
    m_customPushButton = new QPushButton(box);
    m_customPushButton->setObjectName(QStringLiteral("shortcutKeys"));
    m_customPushButton->setMinimumWidth(140);
    top->addWidget(m_noneButton);
    top->addWidget(m_defaultButton);
    top->addWidget(m_customButton);
    top->addWidget(m_customPushButton);
    top->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* const bottom = new QHBoxLayout;
    boxLayout->addLayout(bottom);
    bottom->addWidget(new QLabel(tr("Default key:"), box));
    m_defaultLabelValue = new QLabel(box);
    m_defaultLabelValue->setObjectName(QStringLiteral("shortcutDefaultKeys"));
    bottom->addWidget(m_defaultLabelValue);
    bottom->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(box);

    const QString tip = tr("Select to change key");
    for (QAction* const action : collection->actions()) {
        if (action == nullptr)
            continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto* const item = new LmShortcutsEditorItem(action);
        // The ampersand marks the mnemonic letter, so "&Find" is listed as "Find".
        item->setText(action->text().remove(QLatin1Char('&')));
        item->setIcon(action->icon());
        item->setDefaultKeys(collection->getDefaultShortcut(action));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        m_table->setItem(row, NameColumn, item);
        const QList<QKeySequence> shortcuts = action->shortcuts();
        for (int column : {FirstColumn, SecondColumn}) {
            auto* const cell = new QTableWidgetItem;
            cell->setToolTip(tip);
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // setKeysAt() writes into an existing cell, so the cell has to be in the table first.
            m_table->setItem(row, column, cell);
            // Column 1 takes shortcut 0 and column 2 takes shortcut 1; an action with fewer
            // shortcuts gets an empty sequence in the rest.
            const int index = column - FirstColumn;
            setKeysAt(row, column, index < shortcuts.size() ? shortcuts.at(index) : QKeySequence());
        }
    }
    // Sorted once, after the rows are filled. Sorting moves items to other rows, so a row number
    // from the loop above is no longer valid after it.
    m_table->sortItems(NameColumn, Qt::AscendingOrder);
    if (m_table->rowCount() > 0) {
        m_table->selectRow(0);
        // selectRow() emits no cellClicked(), so the chooser has to be filled by hand for the
        // first row.
        changeRow(0, 0);
    }

    // Connected once, since the same dialog object serves all rows.
    connect(m_dialog, &LmShortcutsDialog::keyChangeRequest, this,
            &LmShortcutsEditor::makeKeyChangeRequest);
}

LmShortcutsEditorItem* LmShortcutsEditor::itemAt(int row) const {
    // The cast holds because the constructor puts an LmShortcutsEditorItem into the name column of
    // every row.
    return static_cast<LmShortcutsEditorItem*>(m_table->item(row, NameColumn));
}

// A missing cell, or one without stored keys, reads as an empty sequence, which stands for no
// shortcut.
QKeySequence LmShortcutsEditor::keysAt(int row, int column) const {
    const QTableWidgetItem* const cell = m_table->item(row, column);
    return cell ? cell->data(KeysRole).value<QKeySequence>() : QKeySequence();
}

// Sets the compared keys and the shown text together, so that the two can't drift apart. The cell
// must exist.
void LmShortcutsEditor::setKeysAt(int row, int column, const QKeySequence& keys) {
    QTableWidgetItem* const cell = m_table->item(row, column);
    cell->setData(KeysRole, QVariant::fromValue(keys));
    cell->setText(keys.toString(QKeySequence::NativeText));
}

// Passes the commit to the item of every row; the editor itself writes nothing to the actions.
void LmShortcutsEditor::commitChanges() {
    for (int row = 0; row < m_table->rowCount(); ++row)
        itemAt(row)->commitChanges();
}

// Makes the row current and rebuilds the chooser from its cells. It also runs after edits and
// after a cancelled dialog, so it must only show keys and not change them.
void LmShortcutsEditor::changeRow(int row, int /*column*/) {
    m_currentRow = row;
    LmShortcutsEditorItem* const item = itemAt(row);
    const QKeySequence defaultKeys = item->getDefaultKeys();
    m_defaultLabelValue->setText(defaultKeys.toString(QKeySequence::NativeText));

    const QKeySequence first = keysAt(row, FirstColumn);
    const QKeySequence second = keysAt(row, SecondColumn);
    // Two shortcuts are joined for display, such as "F3; Ctrl+F".
    QString keysText = first.toString(QKeySequence::NativeText);
    if (!second.isEmpty())
        keysText += QStringLiteral("; ") + second.toString(QKeySequence::NativeText);
    m_customPushButton->setText(keysText);

    // The default is tested before the empty case: an action with no default and no keys shows
    // Default, while one with the default Ctrl+F and no keys shows None. A second shortcut rules
    // out both and shows Custom.
    if (second.isEmpty() && first == defaultKeys)
        m_defaultButton->setChecked(true);
    else if (first.isEmpty() && second.isEmpty())
        m_noneButton->setChecked(true);
    else
        m_customButton->setChecked(true);
}

void LmShortcutsEditor::noneButtonClicked(bool /*checked*/) {
    // A negative row means that no row has been chosen, as with an empty table.
    if (m_currentRow < 0)
        return;
    LmShortcutsEditorItem* const item = itemAt(m_currentRow);
    m_customPushButton->setText(QString());
    // The item and both cells are emptied together; a key left in a cell would still be reported
    // as a conflict.
    item->deleteHotkeys();
    item->setFirstHotkey(QKeySequence());
    setKeysAt(m_currentRow, FirstColumn, QKeySequence());
    setKeysAt(m_currentRow, SecondColumn, QKeySequence());
}

// Makes the default the only shortcut of the row, so the second cell is emptied as well.
void LmShortcutsEditor::defaultButtonClicked(bool /*checked*/) {
    if (m_currentRow < 0)
        return;
    LmShortcutsEditorItem* const item = itemAt(m_currentRow);
    const QKeySequence defaultKeys = item->getDefaultKeys();
    item->deleteHotkeys();
    item->setFirstHotkey(defaultKeys);
    m_customPushButton->setText(defaultKeys.toString(QKeySequence::NativeText));
    setKeysAt(m_currentRow, FirstColumn, defaultKeys);
    setKeysAt(m_currentRow, SecondColumn, QKeySequence());
}

void LmShortcutsEditor::customButtonClicked(bool /*checked*/) {
    if (m_currentRow < 0)
        return;
    // The dialog runs its own event loop, so the row is kept here and does not depend on
    // m_currentRow staying the same.
    const int row = m_currentRow;
    m_dialog->setSecondKeys(portable(keysAt(row, SecondColumn)));
    m_dialog->setFirstKeys(portable(keysAt(row, FirstColumn)));
    // The click has already checked Custom. Cancel skips this block, and the changeRow() below
    // sets the button from the unchanged keys, for instance back to Default.
    if (m_dialog->exec() == QDialog::Accepted) {
        const QString first = m_dialog->getFirstKeys();
        QString second = m_dialog->getSecondKeys();
        // The same keys typed twice are kept once: Ctrl+F in both places leaves Ctrl+F as the
        // first shortcut and no second.
        if (fromPortable(first) == fromPortable(second))
            second.clear();
        LmShortcutsEditorItem* const item = itemAt(row);
        item->setFirstHotkey(fromPortable(first));
        // The second hotkey is passed as portable text, the first as a key sequence.
        item->setSecondHotkey(second);
        setKeysAt(row, FirstColumn, fromPortable(first));
        setKeysAt(row, SecondColumn, fromPortable(second));
    }
    // The keys button and the chooser show what the row holds now.
    if (m_currentRow == row)
        changeRow(row, 0);
}

// Adds this editor to the signal, so that the receiver knows which one to answer.
void LmShortcutsEditor::makeKeyChangeRequest(const QString& keys) {
    emit keyChangeRequest(this, keys);
}

QString LmShortcutsEditor::findConflictWithKeys(const QString& keys) const {
    const QKeySequence wanted = fromPortable(keys);
    // Empty keys conflict with nothing; without this test a row with a free shortcut column would
    // match.
    if (wanted.isEmpty())
        return QString();
    // The search covers all rows, the current one included, and returns the name of the first
    // action that holds the keys, or an empty string.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (keysAt(row, FirstColumn) == wanted || keysAt(row, SecondColumn) == wanted)
            return m_table->item(row, NameColumn)->text();
    }
    return QString();
}

void LmShortcutsEditor::clearConflictWithKeys(const QString& keys) {
    const QKeySequence wanted = fromPortable(keys);
    if (wanted.isEmpty())
        return;
    // The loop does not stop at the first match, so every row that holds the keys loses them, in
    // the cell and in the item alike.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        LmShortcutsEditorItem* const item = itemAt(row);
        if (keysAt(row, FirstColumn) == wanted) {
            setKeysAt(row, FirstColumn, QKeySequence());
            item->setFirstHotkey(QKeySequence());
        }
        if (keysAt(row, SecondColumn) == wanted) {
            setKeysAt(row, SecondColumn, QKeySequence());
            item->setSecondHotkey(QString());
        }
    }
    // The current row may have lost keys too, so its button and keys text are set again.
    if (m_currentRow >= 0)
        changeRow(m_currentRow, 0);
}

// The last step of a key request: the dialog takes the typed keys only through this call, so a
// receiver that refuses them simply leaves it out.
void LmShortcutsEditor::changeShortcutInDialog(const QString& keys) {
    m_dialog->changeSelectedShortcut(keys);
}
