#include "lumorastartupreport.h"

#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplay.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "lumora.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

#include <cstdio>

void LumoraStartupReport::installIfWanted(Lumora* mainWindow) {
    if (qEnvironmentVariableIsSet("LUMORA_REPORT_STARTED"))
        new LumoraStartupReport(mainWindow);
}

LumoraStartupReport::LumoraStartupReport(Lumora* mainWindow)
    : QObject(mainWindow), m_mainWindow(mainWindow) {
    mainWindow->installEventFilter(this);
}

bool LumoraStartupReport::eventFilter(QObject* watched, QEvent* event) {
    // The window paints on its update requests; its children may cover it whole.
    if (watched == m_mainWindow && event->type() == QEvent::UpdateRequest && !m_painted) {
        m_painted = true;
        // After this paint has been drawn.
        QTimer::singleShot(0, this, &LumoraStartupReport::check);
    }
    return QObject::eventFilter(watched, event);
}

void LumoraStartupReport::check() {
    // A paint during the start (a session restore lets events run) comes
    // before the program's own event loop, which the start ends in.
    if (QThread::currentThread()->loopLevel() < 1) {
        QTimer::singleShot(5, this, &LumoraStartupReport::check);
        return;
    }
    if (m_reported)
        return;
    const CMDIArea* const area = m_mainWindow->findChild<CMDIArea*>();
    const QList<QMdiSubWindow*> windows = area ? area->subWindowList() : QList<QMdiSubWindow*>();
    bool waiting = false;
    for (QMdiSubWindow* sub : windows) {
        auto* const window = qobject_cast<CDisplayWindow*>(sub->widget());
        auto* const page = window ? dynamic_cast<QWebPage*>(window->displayWidget()) : nullptr;
        if (page && page->mainFrame()->findFirstElement(QStringLiteral("body")).toPlainText().isEmpty()) {
            // Looked at again as soon as the page has loaded, and now and then.
            connect(page, &QWebPage::loadFinished, this, &LumoraStartupReport::check,
                    Qt::UniqueConnection);
            waiting = true;
        }
    }
    if (waiting) {
        QTimer::singleShot(5, this, &LumoraStartupReport::check);
        return;
    }
    m_reported = true;
    std::printf("started\n");
    std::fflush(stdout);
    QCoreApplication::quit();
}
