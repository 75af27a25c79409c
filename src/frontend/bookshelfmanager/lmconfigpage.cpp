#include "frontend/bookshelfmanager/lmconfigpage.h"

#include "util/gui/tool.h"

#include <QLabel>
#include <QVBoxLayout>

LmConfigPage::LmConfigPage(QWidget* parent) : QWidget(parent) {
    auto* const layout = new QVBoxLayout(this);
    m_headerLabel = new QLabel(this);
    m_headerLabel->setObjectName(QStringLiteral("configPageHeader"));
    layout->addWidget(m_headerLabel);
}

void LmConfigPage::showEvent(QShowEvent* event) {
    // label() and header() are virtual: only call them once the page is built.
    if (!m_headerLabelFilled) {
        util::tool::initExplanationLabel(m_headerLabel, header(), label());
        m_headerLabelFilled = true;
    }
    QWidget::showEvent(event);
}
