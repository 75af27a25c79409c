#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_WEBVIEWERWIDGET_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_WEBVIEWERWIDGET_H

#include <QWidget>

/// Holds the font chooser's sample view; small by default.
class WebViewerWidget : public QWidget {
    Q_OBJECT
public:
    explicit WebViewerWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    QSize sizeHint() const override { return QSize(100, 100); }
};

#endif
