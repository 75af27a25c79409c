#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CPLAINWRITEWINDOW_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CPLAINWRITEWINDOW_H

#include "frontend/displaywindow/cwritewindow.h"

class QAction;

/// The plain-text editing window of a personal commentary: one verse's
/// entry, saved with its line breaks as "<br />".
class CPlainWriteWindow : public CWriteWindow {
    Q_OBJECT
public:
    CPlainWriteWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent);

    /// The synchronise, save, delete and restore actions.
    static void insertKeyboardActions(LmActionCollection* a);

    void storeProfileSettings(Profile::CProfileWindow* profileWindow) override;
    void applyProfileSettings(Profile::CProfileWindow* profileWindow) override;
    bool syncAllowed() const override;
    WriteWindowType writeWindowType() const override { return WriteWindowPlainText; }

public slots:
    void lookupSwordKey(CSwordKey* key) override;
    /// Also takes the editing windows' shortcuts from the settings again.
    void reload(CSwordBackend::SetupChangedReason reason) override;

protected:
    void initToolbars() override;
    void setupPopupMenu() override {}
    void initActions() override;
    void initConnections() override;
    void initView() override;
    void setupMainWindowToolBars() override;
    using CWriteWindow::saveCurrentText;
    bool saveCurrentText(const QString& key) override;

    /// The text as stored, without the document frame a rich-text editor adds.
    static QString withoutDocumentFrame(QString text);
    /// Stores the text and tells the user when that failed.
    bool store(const QString& key, const QString& text, const QString& messagePattern);

    QAction* action(const char* name) const;

protected slots:
    virtual void textChanged();
    virtual void restoreText();
    virtual void deleteEntry();
};

#endif
