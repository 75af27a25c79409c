#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CDISPLAYWINDOW_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CDISPLAYWINDOW_H

#include "backend/managers/cswordbackend.h"
#include "util/cpointers.h"

#include <QList>
#include <QMainWindow>
#include <QStringList>

class CDisplay;
class CKeyChooser;
class CMDIArea;
class CSwordKey;
class CSwordModuleInfo;
class LMHistory;
class LmActionCollection;
class LmDisplaySettingsButton;
class LmModuleChooserBar;
class Lumora;
class QCloseEvent;
class QMenu;
class QToolBar;
namespace Profile {
class CProfileWindow;
}

/// Base of every reading and editing window: one key of one or more works,
/// shown side by side in a sub-window of the multi-document area. The window
/// keeps only the names of its works and resolves them on every use.
class CDisplayWindow : public QMainWindow, public CPointers {
    Q_OBJECT
public:
    enum WriteWindowType { WriteWindowHtml = 1, WriteWindowPlainText = 2 };

    /// Adds the actions every text window has to the collection.
    static void insertKeyboardActions(LmActionCollection* a);

    /// Removes every entry of the toolbar; widgets put in with addWidget()
    /// are deleted with their entry, so repeated filling does not pile them up.
    static void clearToolBar(QToolBar* bar);

    ~CDisplayWindow() override;

    /// The installed works of the window, in display order.
    QList<CSwordModuleInfo*> modules() const;
    const QStringList& getModuleList() const { return m_modules; }

    /// The caption: key text and work names, "K (A | B)".
    QString windowCaption();

    virtual void storeProfileSettings(Profile::CProfileWindow* profileWindow) = 0;
    virtual void applyProfileSettings(Profile::CProfileWindow* profileWindow) = 0;
    /// Whether the window may close; true in the base.
    virtual bool queryClose();
    /// Builds the window in a fixed order; true when done.
    virtual bool init();

    CSwordKey* key() const;
    CKeyChooser* keyChooser() const { return m_keyChooser; }
    LmActionCollection* actionCollection() const { return m_actionCollection; }
    const CSwordBackend::DisplayOptions& displayOptions() const { return m_displayOptions; }
    const CSwordBackend::FilterOptions& filterOptions() const { return m_filterOptions; }
    QToolBar* mainToolBar() const { return m_mainToolBar; }
    QToolBar* buttonsToolBar() const { return m_buttonsToolBar; }
    QToolBar* formatToolBar() const { return m_formatToolBar; }
    QToolBar* headerBar() const { return m_headerBar; }
    LmModuleChooserBar* moduleChooserBar() const { return m_moduleChooserBar; }
    /// Made on first use, with the window as parent.
    LMHistory* history();
    CMDIArea* mdi() const { return m_mdi; }
    bool isReady() const { return m_isReady; }
    /// The popup menu of the text area, made on first use.
    QMenu* popup();
    /// The parent of the multi-document area as main window, or null.
    Lumora* lmMainWindow() const;

    virtual CDisplay* displayWidget() const;
    virtual void setDisplayWidget(CDisplay* newDisplay);
    /// Whether the window follows the active Bible window; false in the base.
    virtual bool syncAllowed() const { return false; }

    /// Puts the window's controls into the main window's toolbars.
    void windowActivated();

    void setKey(CSwordKey* key);
    void setKeyChooser(CKeyChooser* ck);
    void setModules(const QList<CSwordModuleInfo*>& modules);
    void setMainToolBar(QToolBar* bar);
    void setButtonsToolBar(QToolBar* bar);
    void setFormatToolBar(QToolBar* bar);
    void setHeaderBar(QToolBar* bar);
    void setModuleChooserBar(LmModuleChooserBar* bar);
    void setDisplaySettingsButton(LmDisplaySettingsButton* button);
    void setReady(bool ready) { m_isReady = ready; }

signals:
    void sigModuleListSet(QStringList modules);
    void sigModuleListChanged();
    void sigDisplayOptionsChanged(const CSwordBackend::DisplayOptions& displayOptions);
    void sigFilterOptionsChanged(const CSwordBackend::FilterOptions& filterOptions);
    void sigModulesChanged(const QList<CSwordModuleInfo*>& modules);
    void sigKeyChanged(CSwordKey* key);

public slots:
    void slotAddModule(int index, QString module);
    void slotReplaceModule(int index, QString newModule);
    void slotRemoveModule(int index);
    /// Looks the key up in the named work: this window when it shows the
    /// work, a new window otherwise; nothing for a work that is not installed.
    virtual void lookupModKey(const QString& module, const QString& key);
    /// Looks the key up in the first work.
    virtual void lookupKey(const QString& key);
    /// Follows a change of the installed works; closes without works left.
    virtual void reload(CSwordBackend::SetupChangedReason reason);
    /// Shows the window's key again.
    void lookup();

    void slotShowNavigator(bool show);
    void slotShowToolButtons(bool show);
    void slotShowModuleChooser(bool show);
    void slotShowFormatToolBar(bool show);
    void slotShowHeader(bool show);

protected:
    CDisplayWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent);

    virtual void initToolbars() = 0;
    virtual void setupPopupMenu() = 0;
    virtual void initActions();
    virtual void initConnections() = 0;
    virtual void initView() = 0;
    virtual void setupMainWindowToolBars() = 0;

    void closeEvent(QCloseEvent* e) override;

    /// Clears the main window's navigation, tools and format toolbars.
    void clearMainWindowToolBars();
    /// After a reload removed every work of a window whose close was refused.
    void keepWithoutWorks();

protected slots:
    void setFilterOptions(const CSwordBackend::FilterOptions& filterOptions);
    void setDisplayOptions(const CSwordBackend::DisplayOptions& displayOptions);
    virtual void modulesChanged();
    virtual void lookupSwordKey(CSwordKey* key) = 0;
    virtual void updatePopupMenu() {}
    void slotSearchInModules();
    void printAll();
    void printAnchorWithText();
    void setFocusKeyChooser();

private slots:
    /// Fills the main window's toolbars anew when this window filled them.
    void refillMainWindowToolBars();

private:
    LmActionCollection* m_actionCollection = nullptr;
    CMDIArea* m_mdi;
    QStringList m_modules;
    CSwordBackend::FilterOptions m_filterOptions;
    CSwordBackend::DisplayOptions m_displayOptions;
    CKeyChooser* m_keyChooser = nullptr;
    CSwordKey* m_swordKey = nullptr;
    bool m_isReady = false;
    LmModuleChooserBar* m_moduleChooserBar = nullptr;
    QToolBar* m_mainToolBar = nullptr;
    QToolBar* m_buttonsToolBar = nullptr;
    QToolBar* m_formatToolBar = nullptr;
    QToolBar* m_headerBar = nullptr;
    QMenu* m_popupMenu = nullptr;
    CDisplay* m_displayWidget = nullptr;
    LMHistory* m_history = nullptr;
};

#endif
