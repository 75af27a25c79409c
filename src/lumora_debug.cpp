// The "Whats this widget?" window: names the widget under the pointer and
// its parents while it is open.
#include "lumora.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMetaObject>
#include <QMutexLocker>
#include <QTimer>

// Polls the pointer position from the event loop. Showing creates the label if needed and queues
// slotDebugTimeout, which queues itself again while the label exists and is visible. Unchecking
// the action deletes the label directly; when the user closes it, Qt deletes it and the destroyed
// signal clears the pointer. The methods share m_debugWindow under m_debugWindowLock, so
// deleteDebugWindow, which locks for itself, is called here before the lock is taken.
void Lumora::slotShowDebugWindow(bool show) {
    if (!show) {
        deleteDebugWindow();
        return;
    }
    QMutexLocker locker(&m_debugWindowLock);
    if (!m_debugWindow) {
        m_debugWindow = new QLabel(nullptr, Qt::Dialog);
        m_debugWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_debugWindow->setTextFormat(Qt::RichText);
        m_debugWindow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_debugWindow->setWindowTitle(tr("Whats this widget?"));
    }
    m_debugWindow->show();
    connect(m_debugWindow, &QObject::destroyed, this, &Lumora::slotDebugWindowClosing,
            Qt::DirectConnection);
    QTimer::singleShot(0, this, &Lumora::slotDebugTimeout);
}

void Lumora::deleteDebugWindow() {
    QMutexLocker locker(&m_debugWindowLock);
    if (!m_debugWindow)
        return;
    // Disconnect first: the closing slot takes the same lock.
    disconnect(m_debugWindow, &QObject::destroyed, this, &Lumora::slotDebugWindowClosing);
    delete m_debugWindow;
    m_debugWindow = nullptr;
}

void Lumora::slotDebugWindowClosing() {
    QMutexLocker locker(&m_debugWindowLock);
    m_debugWindow = nullptr;
    // setChecked() emits toggled but not triggered, and the action is connected through triggered,
    // so this does not call slotShowDebugWindow again.
    m_debugWidgetAction->setChecked(false);
}

void Lumora::slotDebugTimeout() {
    QMutexLocker locker(&m_debugWindowLock);
    if (!m_debugWindow || !m_debugWindow->isVisible())
        return;
    // A zero delay runs the next round once pending events are handled, so this is no recursion
    // and the window stays responsive.
    QTimer::singleShot(0, this, &Lumora::slotDebugTimeout);

    if (QObject* object = QApplication::widgetAt(QCursor::pos())) {
        QString text;
        for (; object; object = object->parent()) {
            QStringList classes;
            // Walks up the class chain, so a plain label reads "QLabel: QFrame: QWidget: QObject".
            for (const QMetaObject* m = object->metaObject(); m; m = m->superClass())
                classes << QString::fromLatin1(m->className());
            const QString line = classes.join(QStringLiteral(": "));
            text += text.isEmpty() ? QStringLiteral("<b>This widget is:</b> ") + line
                                   : QStringLiteral("<br/><b>child of:</b> ") + line;
        }
        m_debugWindow->setText(text);
    } else {
        m_debugWindow->setText(QStringLiteral("No widget"));
    }
    m_debugWindow->resize(m_debugWindow->minimumSizeHint());
}
