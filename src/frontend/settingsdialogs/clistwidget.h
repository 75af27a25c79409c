#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_CLISTWIDGET_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_CLISTWIDGET_H

#include <QListWidget>

/// A list of the font chooser whose width can be limited to some letters.
class CListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit CListWidget(QWidget* parent = nullptr) : QListWidget(parent) {}
    QSize sizeHint() const override { return QSize(100, 120); }
    /// At most as wide as width capital letters M.
    void setCharWidth(int width);
};

#endif
