#ifndef LUMORA_FRONTEND_CINFODISPLAY_H
#define LUMORA_FRONTEND_CINFODISPLAY_H

#include <QWidget>

namespace InfoDisplay {

/// The information panel. It shows nothing yet.
class CInfoDisplay : public QWidget {
    Q_OBJECT
public:
    explicit CInfoDisplay(QWidget* parent = nullptr);
};

} // namespace InfoDisplay

#endif
