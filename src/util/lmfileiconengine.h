#ifndef LUMORA_UTIL_LMFILEICONENGINE_H
#define LUMORA_UTIL_LMFILEICONENGINE_H

#include <QIcon>
#include <QIconEngine>
#include <QString>

/// An icon that reads its file the first time it is drawn, measured or
/// asked about. A scalable icon is otherwise parsed once when it is made and
/// again when it is drawn: the icons of menus and buttons nobody has shown yet
/// cost nothing at start.
class LmFileIconEngine : public QIconEngine {
public:
    explicit LmFileIconEngine(const QString& fileName);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override;
    QString iconName() const override;
    QString key() const override;
    QIconEngine* clone() const override;
    void virtual_hook(int id, void* data) override;

private:
    /// The icon read from the file, once.
    const QIcon& icon() const;

    QString m_fileName;
    mutable QIcon m_icon;
    mutable bool m_read = false;
};

#endif
