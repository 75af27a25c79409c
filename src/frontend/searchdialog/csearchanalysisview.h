#ifndef LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHANALYSISVIEW_H
#define LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHANALYSISVIEW_H

#include <QGraphicsView>

namespace Search {

class CSearchAnalysisScene;

/// Shows the analysis chart; its height follows the window.
class CSearchAnalysisView : public QGraphicsView {
    Q_OBJECT
public:
    CSearchAnalysisView(CSearchAnalysisScene* scene, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace Search

#endif
