#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMINSTALLPAGE_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_INSTALLPAGE_LMINSTALLPAGE_H

#include "frontend/bookshelfmanager/lmconfigpage.h"

class LmSourceWidget;
class QComboBox;
class QPushButton;
class QToolButton;

/// The bookshelf manager's page for installing and updating works: the
/// install folder, the tabs of the install sources and the Install button.
class LmInstallPage : public LmConfigPage {
    Q_OBJECT
public:
    explicit LmInstallPage(QWidget* parent = nullptr);

    const QIcon& icon() const override;
    QString label() const override;
    QString header() const override;

    /// The folder the next install writes into; empty when there is none.
    QString selectedInstallPath();
    void setInstallEnabled(bool enable);

public slots:
    void slotSwordSetupChanged();

private slots:
    void slotPathChanged(const QString& pathText);
    void slotEditPaths();

private:
    void initView();
    void initConnections();
    void initPathCombo();

    QToolButton* m_configurePathButton;
    QComboBox* m_pathCombo;
    QPushButton* m_installButton;
    LmSourceWidget* m_sourceWidget;
};

#endif
