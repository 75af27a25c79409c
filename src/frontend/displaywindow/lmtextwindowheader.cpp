#include "frontend/displaywindow/lmtextwindowheader.h"

#include <QHBoxLayout>
#include <QLabel>

#include "frontend/displaywindow/cdisplaywindow.h"

LmTextWindowHeader::LmTextWindowHeader(CSwordModuleInfo::ModuleType type, QStringList names,
                                       CDisplayWindow* window)
    : QWidget(window), m_layout(new QHBoxLayout(this)) {
    Q_UNUSED(type);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setModules(names);
    connect(window, &CDisplayWindow::sigModuleListSet, this, &LmTextWindowHeader::setModules);
}

void LmTextWindowHeader::setModules(QStringList names) {
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& name : names) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setText(name);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        m_layout->addWidget(label, 1);
    }
}
