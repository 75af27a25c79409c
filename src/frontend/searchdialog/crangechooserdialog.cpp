/*
 * Edits the named search scopes of the configuration. Each scope is a RangeItem in the list, which
 * holds its own caption and range. Making one current runs editRange(), which loads the edit
 * fields; their change signals run nameChanged() and rangeChanged(), which write the texts
 * straight back to the current item, while parseRange() shows how the range is understood. The
 * items thus carry the edited state, and only slotOk() stores it, so closing the dialog in another
 * way discards the changes.
 */
#include "frontend/searchdialog/crangechooserdialog.h"

#include "backend/config/clmconfig.h"
#include "util/gui/dialogutil.h"
#include "util/tool.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Search {

// Passing the view to the base class puts the item into the list at once, and the list then owns
// it.
CRangeChooserDialog::RangeItem::RangeItem(QListWidget* view, QListWidgetItem*, const QString& caption,
                                          const QString& range)
    : QListWidgetItem(view), m_range(range) {
    setText(caption);
}

CRangeChooserDialog::CRangeChooserDialog(QWidget* parent) : QDialog(parent) {
    // The dialog deletes itself when closed: it must be created with new and not used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    initView();
    initConnections();

    const CLMConfig::StringMap scopes = CLMConfig::get(CLMConfig::searchScopes);
    for (auto it = scopes.constBegin(); it != scopes.constEnd(); ++it)
        new RangeItem(m_rangeList, nullptr, it.key(), it.value());
    // Filling the list makes no item current, so the dialog starts with the edit fields and the
    // delete button disabled.
    editRange(nullptr);
    if (RangeItem* const item = currentRangeItem())
        nameChanged(item->caption());
}

void CRangeChooserDialog::initView() {
    setWindowTitle(tr("Setup Search Scopes"));

    m_rangeList = new QListWidget(this);
    m_rangeList->setObjectName(QStringLiteral("scopeList"));
    m_rangeList->setToolTip(tr("Select a scope from the list to edit the search ranges"));
    auto* const rangeListLabel = new QLabel(tr("S&earch range:"), this);
    // The letter after the & in a label's text is a shortcut that moves the focus to the label's
    // buddy.
    rangeListLabel->setBuddy(m_rangeList);

    m_newRangeButton = new QPushButton(tr("&Add new scope"), this);
    m_newRangeButton->setToolTip(
        tr("Add a new search scope. First enter an appropriate name, then edit the search ranges."));
    m_deleteRangeButton = new QPushButton(tr("Delete current &scope"), this);
    m_deleteRangeButton->setToolTip(tr("Delete the selected search scope"));

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("scopeName"));
    m_nameEdit->setToolTip(tr("Change the name of the selected search scope"));
    auto* const nameLabel = new QLabel(tr("&Name:"), this);
    nameLabel->setBuddy(m_nameEdit);

    m_rangeEdit = new QTextEdit(this);
    m_rangeEdit->setObjectName(QStringLiteral("scopeRanges"));
    // Formatting in pasted text is dropped; the range is read back as plain text anyway.
    m_rangeEdit->setAcceptRichText(false);
    m_rangeEdit->setToolTip(
        tr("Change the search ranges of the selected search scope item. Have a look at the "
           "predefined search scopes to see how search ranges are constructed."));
    auto* const rangeLabel = new QLabel(tr("Edi&t current range:"), this);
    rangeLabel->setBuddy(m_rangeEdit);

    m_resultList = new QListWidget(this);
    m_resultList->setObjectName(QStringLiteral("parsedRanges"));
    m_resultList->setToolTip(
        tr("The search ranges which will be used for the search, parsed to the canonical form"));
    auto* const resultLabel = new QLabel(tr("Parsed search range:"), this);
    resultLabel->setBuddy(m_resultList);

    auto* const buttonRow = new QHBoxLayout();
    buttonRow->addWidget(m_newRangeButton);
    buttonRow->addWidget(m_deleteRangeButton);
    auto* const left = new QVBoxLayout();
    left->addWidget(rangeListLabel);
    left->addWidget(m_rangeList);
    left->addLayout(buttonRow);

    auto* const nameRow = new QHBoxLayout();
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_nameEdit);
    auto* const right = new QVBoxLayout();
    right->addLayout(nameRow);
    right->addWidget(rangeLabel);
    right->addWidget(m_rangeEdit);
    right->addWidget(resultLabel);
    right->addWidget(m_resultList);

    auto* const columns = new QHBoxLayout();
    // Equal stretch factors give both halves the same share of extra width.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto* const line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_buttonBox = new QDialogButtonBox(
        QDialogButtonBox::Cancel | QDialogButtonBox::Ok | QDialogButtonBox::RestoreDefaults,
        Qt::Horizontal, this);
    util::prepareDialogBox(m_buttonBox);

    auto* const layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(line);
    layout->addWidget(m_buttonBox);
    // At least 640 by 420 pixels, more where the contents need it: a size hint of 700 by 400 gives
    // 700 by 420.
    resize(qMax(sizeHint().width(), 640), qMax(sizeHint().height(), 420));
}

void CRangeChooserDialog::initConnections() {
    connect(m_rangeList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem*) { editRange(current); });
    // Each change of the text does two independent things: it refreshes the parsed list and stores
    // the text in the current item.
    connect(m_rangeEdit, &QTextEdit::textChanged, this, &CRangeChooserDialog::parseRange);
    connect(m_rangeEdit, &QTextEdit::textChanged, this, &CRangeChooserDialog::rangeChanged);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &CRangeChooserDialog::nameChanged);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &CRangeChooserDialog::slotOk);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &CRangeChooserDialog::close);
    connect(m_newRangeButton, &QPushButton::clicked, this, &CRangeChooserDialog::addNewRange);
    connect(m_deleteRangeButton, &QPushButton::clicked, this,
            &CRangeChooserDialog::deleteCurrentRange);
    // This button has the reset role, for which the box emits neither accepted() nor rejected(),
    // so it needs its own connection.
    connect(m_buttonBox->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &CRangeChooserDialog::slotDefault);
}

CRangeChooserDialog::RangeItem* CRangeChooserDialog::currentRangeItem() const {
    // Null when no item is current, as dynamic_cast passes a null pointer through.
    return dynamic_cast<RangeItem*>(m_rangeList->currentItem());
}

// Removes the white space around each hyphen: "Gen 1 - Ex 3" becomes "Gen 1-Ex 3". Line breaks
// count as white space too, so a range may be split after its hyphen.
QString CRangeChooserDialog::normalizedRangeText() const {
    static const QRegularExpression minus(QStringLiteral("\\s{0,}-\\s{0,}"));
    return m_rangeEdit->toPlainText().replace(minus, QStringLiteral("-"));
}

// Loads a scope into the edit fields, or disables them for null. Setting the texts can emit their
// change signals, whose slots write to the current item. The item given must therefore be the
// current one already, or its texts would end up in another scope.
void CRangeChooserDialog::editRange(QListWidgetItem* item) {
    RangeItem* const range = dynamic_cast<RangeItem*>(item);
    m_nameEdit->setEnabled(range != nullptr);
    m_rangeEdit->setEnabled(range != nullptr);
    m_resultList->setEnabled(range != nullptr);
    m_deleteRangeButton->setEnabled(range != nullptr);
    if (range) {
        m_nameEdit->setText(range->caption());
        m_rangeEdit->setText(range->range());
    }
}

// An empty name locks the list, the add button and OK, so that the user can neither switch to
// another scope nor save while the name is missing.
void CRangeChooserDialog::nameChanged(const QString& name) {
    m_rangeEdit->setEnabled(!name.isEmpty());
    m_resultList->setEnabled(!name.isEmpty());
    RangeItem* const item = currentRangeItem();
    if (!item)
        return;
    QPushButton* const ok = m_buttonBox->button(QDialogButtonBox::Ok);
    if (!name.isEmpty()) {
        m_newRangeButton->setEnabled(true);
        ok->setEnabled(true);
        m_rangeList->setEnabled(true);
        item->setCaption(name);
    } else {
        // Marks the nameless scope in the list; the name field itself stays empty, and the next
        // name typed replaces this caption.
        item->setCaption(tr("<invalid name of search range>"));
        m_newRangeButton->setEnabled(false);
        ok->setEnabled(false);
        m_rangeList->setEnabled(false);
    }
}

// The item gets the normalized text while the field keeps what was typed. Writing it back to the
// field would emit textChanged() again.
void CRangeChooserDialog::rangeChanged() {
    if (RangeItem* const item = currentRangeItem())
        item->setRange(normalizedRangeText());
}

// Builds the result list anew on each change. It parses the same normalized text that
// rangeChanged() stores, so the rows match the scope that will be saved.
void CRangeChooserDialog::parseRange() {
    m_resultList->clear();
    const sword::ListKey ranges = util::tool::parseVerseRanges(normalizedRangeText().toUtf8());
    for (long i = 0; i < ranges.getCount(); ++i)
        new QListWidgetItem(QString::fromUtf8(ranges.getElement(i)->getRangeText()), m_resultList);
}

void CRangeChooserDialog::addNewRange() {
    RangeItem* const item = new RangeItem(m_rangeList, nullptr, tr("New range"));
    // Made current before its fields are filled, because the change signals write to the current
    // item.
    m_rangeList->setCurrentItem(item);
    editRange(item);
    // Lets the user type a name at once in place of the stock one.
    m_nameEdit->setFocus();
}

void CRangeChooserDialog::deleteCurrentRange() {
    if (RangeItem* const item = currentRangeItem()) {
        // takeItem() gives up the list's ownership, so the item has to be deleted here.
        delete m_rangeList->takeItem(m_rangeList->row(item));
        // Loads the scope that has become current instead, or disables the fields when none is
        // left.
        editRange(m_rangeList->currentItem());
    }
}

// Replaces the rows only. The configuration keeps its scopes until OK is pressed, so Cancel still
// undoes this.
void CRangeChooserDialog::slotDefault() {
    m_rangeList->clear();
    const CLMConfig::StringMap scopes = CLMConfig::getDefault(CLMConfig::searchScopes);
    for (auto it = scopes.constBegin(); it != scopes.constEnd(); ++it)
        new RangeItem(m_rangeList, nullptr, it.key(), it.value());
    m_rangeList->setCurrentItem(nullptr);
    editRange(nullptr);
}

void CRangeChooserDialog::slotOk() {
    m_rangeList->sortItems();
    CLMConfig::StringMap map;
    // Captions are the keys of the map: of two scopes with the same caption the later row is kept.
    for (int row = 0; row < m_rangeList->count(); ++row)
        if (auto* const item = dynamic_cast<RangeItem*>(m_rangeList->item(row)))
            map[item->caption()] = item->range();
    // Stores the whole set at once, so that deleted and renamed scopes do not live on under their
    // old names.
    CLMConfig::set(CLMConfig::searchScopes, map);
    // Last, because accepting closes the dialog and so leads to its deletion.
    accept();
}

} // namespace Search
