/*
 * Pairs a list of icons with a stack of pages and keeps both on the same index. A click in the
 * list or a call from outside ends in slotChangePage(), which moves both widgets. This relies on
 * addPage() appending to list and stack together, so that row and stack index stay equal.
 */
#include "frontend/bookshelfmanager/lmconfigdialog.h"

#include "frontend/bookshelfmanager/lmconfigpage.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

LmConfigDialog::LmConfigDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Window);

    m_iconWidget = new QListWidget(this);
    m_iconWidget->setObjectName(QStringLiteral("configPageList"));
    m_iconWidget->setViewMode(QListView::IconMode);
    m_iconWidget->setMovement(QListView::Static);

    m_pageWidget = new QStackedWidget(this);
    m_pageWidget->setObjectName(QStringLiteral("configPageStack"));
    m_pageWidget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    auto* const mainLayout = new QHBoxLayout(this);
    mainLayout->addWidget(m_iconWidget);
    m_pageLayout = new QVBoxLayout;
    mainLayout->addLayout(m_pageLayout);
    m_pageLayout->addWidget(m_pageWidget);

    auto* const line = new QFrame(this);
    line->setGeometry(QRect(1, 1, 1, 3));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pageLayout->addWidget(line);

    connect(m_iconWidget, &QListWidget::currentRowChanged, this, &LmConfigDialog::slotChangePage);
}

void LmConfigDialog::addPage(LmConfigPage* page) {
    page->m_parentDialog = this;
    // The page enters the stack before its icon enters the list, so a row never lacks its page.
    m_pageWidget->addWidget(page);

    auto* const item = new QListWidgetItem(m_iconWidget);
    item->setIcon(page->icon());
    item->setText(page->header());
    item->setTextAlignment(Qt::AlignHCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);

    // Measured only now, because the width depends on the icon and text set above. A widest item
    // of 90 with a frame of 1 gives a list 92 wide.
    const QRect rect = m_iconWidget->visualItemRect(item);
    if (rect.width() > m_maxItemWidth) {
        m_maxItemWidth = rect.width();
        m_iconWidget->setFixedWidth(m_maxItemWidth + m_iconWidget->frameWidth() * 2);
    }
    // Every icon sits in a cell of the same width.
    for (int row = 0; row < m_iconWidget->count(); ++row) {
        QListWidgetItem* const other = m_iconWidget->item(row);
        other->setSizeHint(QSize(m_maxItemWidth, m_iconWidget->visualItemRect(other).height()));
    }
    slotChangePage(m_iconWidget->row(item));
}

void LmConfigDialog::addButtonBox(QDialogButtonBox* buttonBox) {
    // Appended to the column, so it lands below the line the constructor has already placed there.
    m_pageLayout->addWidget(buttonBox);
}

void LmConfigDialog::slotChangePage(int newIndex) {
    // Setting the list's row calls this slot again.
    if (newIndex == m_previousPageIndex)
        return;
    // Stored before the row is set: the nested call then finds the index unchanged and returns at
    // once.
    m_previousPageIndex = newIndex;
    m_iconWidget->setCurrentRow(newIndex);
    m_pageWidget->setCurrentIndex(newIndex);
}
