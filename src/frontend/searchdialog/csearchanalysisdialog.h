#ifndef LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHANALYSISDIALOG_H
#define LUMORA_FRONTEND_SEARCHDIALOG_CSEARCHANALYSISDIALOG_H

#include <QDialog>
#include <QList>

class CSwordModuleInfo;
class QAbstractButton;
class QDialogButtonBox;

namespace Search {

class CSearchAnalysisScene;
class CSearchAnalysisView;

/// The per-book chart of the hits of the searched Bibles and commentaries,
/// saved as an HTML table on request.
class CSearchAnalysisDialog : public QDialog {
    Q_OBJECT
public:
    CSearchAnalysisDialog(const QList<CSwordModuleInfo*>& modules, QWidget* parent);
    CSearchAnalysisScene* scene() const { return m_analysis; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void buttonClicked(QAbstractButton* button);

private:
    CSearchAnalysisScene* m_analysis;
    CSearchAnalysisView* m_analysisView;
    QDialogButtonBox* m_buttonBox;
};

} // namespace Search

#endif
