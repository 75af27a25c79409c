/*
 * Postpones reading an icon file until the icon is needed. The drawing and query methods forward
 * to a QIcon obtained through icon(), which loads it on first use and keeps it.
 */
#include "util/lmfileiconengine.h"

#include <QPainter>

LmFileIconEngine::LmFileIconEngine(const QString& fileName) : m_fileName(fileName) {}

// The flag is set even when the file gives no icon, so a failed read is not repeated. Later
// changes to the file go unnoticed.
const QIcon& LmFileIconEngine::icon() const {
    if (!m_read) {
        m_read = true;
        m_icon = QIcon(m_fileName);
    }
    return m_icon;
}

void LmFileIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap LmFileIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return icon().pixmap(size, mode, state);
}

QSize LmFileIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return icon().actualSize(size, mode, state);
}

QList<QSize> LmFileIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) const {
    return icon().availableSizes(mode, state);
}

QString LmFileIconEngine::iconName() const {
    return icon().name();
}

QString LmFileIconEngine::key() const {
    return QStringLiteral("LmFileIconEngine");
}

// The copy takes over an icon already read; a copy made earlier reads the file for itself.
QIconEngine* LmFileIconEngine::clone() const {
    return new LmFileIconEngine(*this);
}

// The id decides what type data points to, so each case must cast to the matching one.
void LmFileIconEngine::virtual_hook(int id, void* data) {
    switch (id) {
    case QIconEngine::AvailableSizesHook: {
        auto* arg = static_cast<QIconEngine::AvailableSizesArgument*>(data);
        arg->sizes = icon().availableSizes(arg->mode, arg->state);
        break;
    }
    case QIconEngine::IconNameHook:
        *static_cast<QString*>(data) = icon().name();
        break;
    case QIconEngine::IsNullHook:
        // A file that is no icon gives a null icon, as it did read at once.
        *static_cast<bool*>(data) = icon().isNull();
        break;
    default:
        QIconEngine::virtual_hook(id, data);
        break;
    }
}
