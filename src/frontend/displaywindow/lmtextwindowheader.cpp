/*
 * Keeps a row of header widgets in step with the window's list of works. The window's signals lead
 * to the slots here, which fetch the list, fit the number of widgets to it and hand out names and
 * indexes; choices in a widget go back to the window's slots. Names and widgets are matched by
 * position, so the count is adjusted before the widgets are updated.
 */
#include "frontend/displaywindow/lmtextwindowheader.h"

#include "frontend/displaywindow/lmtextwindowheaderwidget.h"

#include <QDebug>
#include <QHBoxLayout>

LmTextWindowHeader::LmTextWindowHeader(CSwordModuleInfo::ModuleType modtype, QStringList modules,
                                       CDisplayWindow* window)
    : QWidget(window), LmWindowModuleChooser(modtype, window) {
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Keeps the first work at the left even where the application's layout runs right to left.
    setLayoutDirection(Qt::LeftToRight);
    setModules(modules);
    if (window) {
        connect(window, &CDisplayWindow::sigModuleListSet, this,
                &LmTextWindowHeader::slotBackendModulesChanged);
        connect(window, &CDisplayWindow::sigModuleListChanged, this,
                &LmTextWindowHeader::slotWindowModulesChanged);
    }
}

QList<LmTextWindowHeaderWidget*> LmTextWindowHeader::headerWidgets() const {
    QList<LmTextWindowHeaderWidget*> list;
    for (const auto& w : m_widgetList)
        if (w)
            list.append(w);
    return list;
}

void LmTextWindowHeader::setModules(QStringList useModules) {
    m_modules = useModules;
    adjustWidgetCount(true);
    for (int i = 0; i < m_modules.size(); ++i)
        addWidget();
    updateWidgets();
}

LmTextWindowHeaderWidget* LmTextWindowHeader::addWidget() {
    auto* w = new LmTextWindowHeaderWidget(this, m_moduleType);
    m_layout->addWidget(w);
    m_widgetList.append(w);
    if (m_window) {
        connect(w, &LmTextWindowHeaderWidget::sigModuleAdd, m_window.data(),
                &CDisplayWindow::slotAddModule);
        connect(w, &LmTextWindowHeaderWidget::sigModuleReplace, m_window.data(),
                &CDisplayWindow::slotReplaceModule);
        connect(w, &LmTextWindowHeaderWidget::sigModuleRemove, m_window.data(),
                &CDisplayWindow::slotRemoveModule);
    }
    return w;
}

void LmTextWindowHeader::adjustWidgetCount(bool adjustToZero) {
    // Widgets destroyed elsewhere leave null pointers, which must go before counting and before
    // the callers dereference the entries.
    m_widgetList.removeAll(QPointer<LmTextWindowHeaderWidget>());
    // Three widgets for one work give 2, so two are removed; one widget for three works gives -2,
    // so two are added. GenericBook keeps a single widget whatever the list's length.
    int surplus = m_widgetList.size() - m_modules.size();
    if (adjustToZero)
        surplus = m_widgetList.size();
    else if (m_moduleType == CSwordModuleInfo::GenericBook)
        surplus = m_widgetList.size() - 1;

    if (surplus > 0) {
        for (int i = 0; i < surplus; ++i) {
            LmTextWindowHeaderWidget* w = m_widgetList.takeFirst();
            m_layout->removeWidget(w);
            w->hide();
            // Deferred, since the change may have been started from this widget's own menu, whose
            // handler is then still running.
            w->deleteLater();
        }
    } else {
        for (int i = surplus; i < 0; ++i)
            addWidget();
    }
}

void LmTextWindowHeader::updateWidgets() {
    // value(i) gives an empty name where the list is shorter than the row, as for a GenericBook
    // widget without a work.
    for (int i = 0; i < m_widgetList.size(); ++i)
        m_widgetList.at(i)->updateWidget(m_modules, m_modules.value(i), i);
}

void LmTextWindowHeader::slotWindowModulesChanged() {
    if (!m_window)
        return;
    m_modules = m_window->getModuleList();
    adjustWidgetCount();
    updateWidgets();
}

void LmTextWindowHeader::slotBackendModulesChanged() {
    if (!m_window)
        return;
    m_modules = m_window->getModuleList();
    adjustWidgetCount();
    // The installed works may differ now, so the menus are rebuilt, while slotWindowModulesChanged
    // only renews the marks.
    for (int i = 0; i < m_widgetList.size(); ++i) {
        const QString name = m_modules.value(i);
        qDebug() << "refresh button's menu:" << name << i;
        m_widgetList.at(i)->recreateWidget(m_modules, name, i);
    }
}
