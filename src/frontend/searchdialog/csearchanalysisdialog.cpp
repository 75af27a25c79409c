/*
 * Shows the analysis chart in a window of its own. The constructor builds scene, view and buttons,
 * then fills the scene once from the given works and takes the window width from the result. Later
 * resizes only pass the new height on to the scene. When the library changes, the scene lets go of
 * its works before the dialog closes.
 */
#include "frontend/searchdialog/csearchanalysisdialog.h"

#include "frontend/searchdialog/csearchanalysisscene.h"
#include "frontend/searchdialog/csearchanalysisview.h"
#include "backend/managers/cswordbackend.h"
#include "util/cpointers.h"
#include "util/gui/dialogutil.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QScreen>
#include <QVBoxLayout>

namespace Search {

CSearchAnalysisDialog::CSearchAnalysisDialog(const QList<CSwordModuleInfo*>& modules, QWidget* parent)
    : QDialog(parent) {
    auto* const layout = new QVBoxLayout(this);
    m_analysis = new CSearchAnalysisScene(this);
    m_analysisView = new CSearchAnalysisView(m_analysis, this);
    m_analysisView->setObjectName(QStringLiteral("analysisView"));
    layout->addWidget(m_analysisView);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Save, Qt::Horizontal, this);
    util::prepareDialogBox(m_buttonBox);
    layout->addWidget(m_buttonBox);
    bool ok = connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Q_ASSERT(ok);
    ok = connect(m_buttonBox, &QDialogButtonBox::clicked, this, &CSearchAnalysisDialog::buttonClicked);
    Q_ASSERT(ok);
    Q_UNUSED(ok);

    // The chart holds works of the library as it is now; a reload deletes
    // them, and the chart goes with them.
    if (CSwordBackend* const backend = CPointers::backend())
        connect(backend, &CSwordBackend::sigSwordSetupChanged, this, [this] {
            m_analysis->reset();
            m_analysis->clearModules();
            reject();
        });
    // analyse adds a new legend and only ever raises the highest count, so both have to be cleared
    // before it.
    m_analysis->reset();
    m_analysis->analyse(modules);
    // The width is known only after analyse: a scene 500 wide asks for 530, cut to what the screen
    // offers.
    int w = static_cast<int>(m_analysis->sceneRect().width() + 30);
    if (QScreen* const s = screen())
        w = qMin(w, s->availableGeometry().width());
    resize(w, 400);
}

void CSearchAnalysisDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    m_analysis->resizeHeight(height());
}

void CSearchAnalysisDialog::buttonClicked(QAbstractButton* button) {
    // clicked comes for Close as well, which the rejected signal already handles, so only the
    // accept role of Save may write the file.
    if (m_buttonBox->buttonRole(button) == QDialogButtonBox::AcceptRole)
        m_analysis->saveAsHTML();
}

} // namespace Search
