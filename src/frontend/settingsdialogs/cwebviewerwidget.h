#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_CWEBVIEWERWIDGET_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_CWEBVIEWERWIDGET_H

#include <QWidget>

/// Holds the display page's preview and its caption; small by default so
/// that the layout gives it the room that is left.
class CWebViewerWidget : public QWidget {
    Q_OBJECT
public:
    explicit CWebViewerWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    QSize sizeHint() const override { return QSize(100, 100); }
};

#endif
