/*
 * Renders a key of one or more works into a read display and keeps the page scrolled to that key.
 * Key changes arrive at lookupSwordKey(), which updates the window's key, sets the new text and
 * refreshes the title. Scrolling is a separate, later step: an HTML display reports that the page
 * is complete or its view resized, and slotMoveToAnchor() then reads the window's key again.
 * initView() has to run before initConnections(), which chooses its signal by whether a key
 * chooser exists. The profile methods save the window's state and restore its geometry.
 */
#include "frontend/displaywindow/creadwindow.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QResizeEvent>

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordkey.h"
#include "backend/keys/cswordversekey.h"
#include "backend/rendering/cdisplayrendering.h"
#include "backend/rendering/centrydisplay.h"
#include "frontend/cexportmanager.h"
#include "frontend/cmdiarea.h"
#include "frontend/display/cdisplayconnections.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/keychooser/ckeychooser.h"
#include "frontend/display/creaddisplay.h"
#include "frontend/display/lmhtmlreaddisplay.h"
#include "frontend/display/lmhtmlreaddisplayview.h"
#include "frontend/profile/cprofilewindow.h"
#include "frontend/searchdialog/csearchdialog.h"

CReadWindow::CReadWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent)
    : CDisplayWindow(modules, parent) {}

CReadWindow::~CReadWindow() = default;

void CReadWindow::initView() {
    // The key comes first because the chooser below is created with it. The list of works must not
    // be empty here.
    setKey(CSwordKey::createInstance(modules().first()));
    CReadDisplay* display = CDisplay::createReadInstance(this, this);
    setDisplayWidget(display);
    setCentralWidget(display->view());

    auto* bar = new QToolBar(this);
    setMainToolBar(bar);
    addToolBar(bar);
    if (CKeyChooser* chooser = CKeyChooser::createInstance(modules(), history(), key(), bar)) {
        setKeyChooser(chooser);
        bar->addWidget(chooser);
    }
}

void CReadWindow::initConnections() {
    // Without a chooser the window renders every key it is told.
    if (keyChooser())
        connect(keyChooser(), &CKeyChooser::keyChanged, this, &CReadWindow::lookupSwordKey);
    else
        connect(this, &CDisplayWindow::sigKeyChanged, this, &CReadWindow::lookupSwordKey);
}

// The two named actions appear only if the window's collection holds them; the entries added after
// them do not depend on it.
void CReadWindow::setupPopupMenu() {
    QMenu* menu = popup();
    for (const char* name : {"selectAll", "copySelectedText"}) {
        if (QAction* action = actionCollection()->action(QLatin1String(name)))
            menu->addAction(action);
    }
    menu->addAction(tr("Strong's Search"), this, &CReadWindow::openSearchStrongsDialog);
    menu->addAction(tr("Copy entry with text"), this, &CReadWindow::copyDisplayedText);
}

void CReadWindow::setDisplayWidget(CDisplay* newDisplay) {
    Q_ASSERT(dynamic_cast<CReadDisplay*>(newDisplay));
    CDisplayWindow::setDisplayWidget(newDisplay);
    // The member still points to the previous display here. Its connections are cut before the new
    // ones are made, so setting the same display twice does not make the slots run twice per
    // signal.
    if (m_readDisplayWidget) {
        disconnect(m_readDisplayWidget->connectionsProxy(), &CDisplayConnections::referenceClicked, this,
                   &CReadWindow::lookupModKey);
        disconnect(m_readDisplayWidget->connectionsProxy(), &CDisplayConnections::referenceDropped, this,
                   &CReadWindow::lookupKey);
        if (auto* html = dynamic_cast<LmHtmlReadDisplay*>(m_readDisplayWidget)) {
            disconnect(html, &LmHtmlReadDisplay::completed, this, &CReadWindow::slotMoveToAnchor);
            if (auto* view = qobject_cast<LmHtmlReadDisplayView*>(html->view()))
                disconnect(view, &LmHtmlReadDisplayView::resized, this, &CReadWindow::slotMoveToAnchor);
        }
    }
    m_readDisplayWidget = dynamic_cast<CReadDisplay*>(newDisplay);
    if (!m_readDisplayWidget)
        return;
    connect(m_readDisplayWidget->connectionsProxy(), &CDisplayConnections::referenceClicked, this,
            &CReadWindow::lookupModKey);
    connect(m_readDisplayWidget->connectionsProxy(), &CDisplayConnections::referenceDropped, this,
            &CReadWindow::lookupKey);
    // Only HTML displays have these signals; with another kind of display neither of them triggers
    // the scrolling.
    if (auto* html = dynamic_cast<LmHtmlReadDisplay*>(m_readDisplayWidget)) {
        connect(html, &LmHtmlReadDisplay::completed, this, &CReadWindow::slotMoveToAnchor);
        // The view may take its new size after the window's own resize, as
        // when a hidden window is resized and shown later: the page is laid
        // out anew at that size, and the key is scrolled to again.
        if (auto* view = qobject_cast<LmHtmlReadDisplayView*>(html->view()))
            connect(view, &LmHtmlReadDisplayView::resized, this, &CReadWindow::slotMoveToAnchor);
    }
}

void CReadWindow::lookupSwordKey(CSwordKey* newKey) {
    Q_ASSERT(newKey);
    if (!isReady() || !newKey || modules().isEmpty() || !modules().first())
        return;
    // The text is copied into the window's own key and the passed pointer is not kept. This must
    // precede setText(), because slotMoveToAnchor() takes its target from key() once the page is
    // complete. If the caller passes the window's key itself, there is nothing to copy.
    if (key() != newKey)
        key()->key(newKey->key());

    // A work without a display object leaves the page as it is.
    Rendering::CEntryDisplay* display = modules().first()->getDisplay();
    // The first work's display renders all the works together, so the order of the list decides
    // how the page is made.
    if (display && m_readDisplayWidget)
        m_readDisplayWidget->setText(display->text(modules(), newKey->key(), displayOptions(), filterOptions()));
    setWindowTitle(windowCaption());
}

void CReadWindow::slotMoveToAnchor() {
    if (m_readDisplayWidget)
        m_readDisplayWidget->moveToAnchor(Rendering::CDisplayRendering::keyToHTMLAnchor(key()->key()));
}

void CReadWindow::resizeEvent(QResizeEvent* e) {
    // The key is scrolled to once the view has its new size (its resized()
    // signal): scrolling here would lay the page out once more at the size
    // the view still has.
    CDisplayWindow::resizeEvent(e);
}

// The copy is made with the configured default options, while the page is rendered with the
// window's own, so the two can differ.
void CReadWindow::copyDisplayedText() {
    CExportManager mgr(QString(), true, QString(), CLMConfig::getFilterOptionDefaults(),
                       CLMConfig::getDisplayOptionDefaults());
    mgr.copyKey(key(), CExportManager::FormatText, true);
}

void CReadWindow::openSearchStrongsDialog() {
    QString searchText;
    if (m_readDisplayWidget) {
        const auto info = m_readDisplayWidget->getCurrentNodeInfo();
        const QString lemma = info.value(CDisplay::Lemma);
        // A lemma can hold several numbers separated by bars, and each becomes its own search
        // term: "G25|G26" gives "strong:G25 strong:G26 ". Without a lemma the dialog still opens,
        // with an empty search text.
        if (!lemma.isNull()) {
            for (const QString& part : lemma.split(QLatin1Char('|')))
                searchText.append(QStringLiteral("strong:") + part + QLatin1Char(' '));
        }
    }
    Search::CSearchDialog::openDialog(modules(), searchText, nullptr);
}

void CReadWindow::storeProfileSettings(Profile::CProfileWindow* const settings) {
    // Inside the MDI area the parent is the frame that carries position and size; a window without
    // a parent stands for itself.
    QWidget* frame = parentWidget() ? parentWidget() : this;
    settings->setGeometry(QRect(frame->x(), frame->y(), frame->width(), frame->height()));
    if (!modules().isEmpty())
        settings->setType(modules().first()->type());
    settings->setMaximized(isMaximized() || frame->isMaximized());
    QMdiSubWindow* active = mdi() ? mdi()->currentSubWindow() : nullptr;
    settings->setFocus(active && active->widget() == this);

    if (CSwordKey* k = key()) {
        // Sessions store English book names.
        if (auto* vk = dynamic_cast<CSwordVerseKey*>(k)) {
            // The name is copied before the switch, as the returned pointer need not outlive it.
            // The key is the window's live one, so without setting the locale back the window
            // would go on with English book names.
            const QString oldLocale = QString::fromLatin1(vk->getLocale());
            vk->setLocale("en");
            settings->setKey(k->key());
            vk->setLocale(oldLocale.toLatin1().constData());
        } else {
            settings->setKey(k->key());
        }
    }

    // The order is kept, since the first work determines the stored type and the rendering.
    QStringList names;
    for (CSwordModuleInfo* module : modules())
        names << module->name();
    settings->setModules(names);
}

void CReadWindow::applyProfileSettings(Profile::CProfileWindow* const settings) {
    // Painting is held back so that the steps between resizing and moving do not show; it has to
    // be turned on again on both paths.
    setUpdatesEnabled(false);
    QWidget* frame = parentWidget() ? parentWidget() : this;
    // A maximized window ignores the stored rectangle, so the geometry is applied only in the
    // other case.
    if (settings->maximized()) {
        frame->showMaximized();
    } else {
        const QRect rect = settings->geometry();
        frame->resize(rect.width(), rect.height());
        frame->move(rect.x(), rect.y());
    }
    setUpdatesEnabled(true);
}
