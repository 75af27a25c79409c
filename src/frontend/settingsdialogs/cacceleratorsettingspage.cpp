/*
 * Edits the keyboard shortcuts of six action groups, each with its own action collection and
 * editor, and shows one editor at a time. The constructor fills each collection with actions,
 * applies the stored keys and puts an editor over it. A key captured in an editor comes back as a
 * request, which is compared with the related groups and may need the user's consent before the
 * editor takes it. Changes reach the settings in save(), which first commits the editors and then
 * writes the collections.
 */
#include "frontend/settingsdialogs/cacceleratorsettingspage.h"

#include "backend/config/clmconfig.h"
#include "frontend/displaywindow/cbiblereadwindow.h"
#include "frontend/displaywindow/cbookreadwindow.h"
#include "frontend/displaywindow/ccommentaryreadwindow.h"
#include "frontend/displaywindow/cdisplaywindow.h"
#include "frontend/displaywindow/clexiconreadwindow.h"
#include "frontend/displaywindow/lmactioncollection.h"
#include "frontend/settingsdialogs/lmshortcutseditor.h"
#include "lumora.h"
#include "util/cresmgr.h"
#include "util/directory.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using Inserter = void (*)(LmActionCollection*);

} // namespace

CAcceleratorSettingsPage::CAcceleratorSettingsPage(QWidget* parent) : LmConfigPage(parent) {
    // The cast is unchecked: it relies on the base class constructor having installed a
    // QVBoxLayout.
    auto* const mainLayout = static_cast<QVBoxLayout*>(layout());

    auto* const row = new QHBoxLayout;
    auto* const label = new QLabel(tr("Choose action group:"), this);
    row->addWidget(label);
    m_typeChooser = new QComboBox(this);
    m_typeChooser->setObjectName(QStringLiteral("shortcutGroup"));
    label->setBuddy(m_typeChooser);
    row->addWidget(m_typeChooser);
    mainLayout->addLayout(row);
    // The activated signal reports a choice by the user, not a change made by code, which is why
    // the constructor calls the slot itself at the end.
    connect(m_typeChooser, qOverload<const QString&>(&QComboBox::activated), this,
            &CAcceleratorSettingsPage::slotKeyChooserTypeChanged);

    m_keyChooserStack = new QStackedWidget(this);

    // These assignments replace whole WindowType values, so they must come before the loop that
    // stores collections and editors in them.
    m_application = WindowType(tr("Main Window"));
    m_general = WindowType(tr("All text windows"));
    m_bible = WindowType(tr("Bible windows"));
    m_commentary = WindowType(tr("Commentary windows"));
    m_lexicon = WindowType(tr("Lexicon windows"));
    m_book = WindowType(tr("Book windows"));

    // One table feeds both the combo box and the stack. Its row order thus makes index 2 mean the
    // Bible group in both, and slotKeyChooserTypeChanged() depends on that.
    const struct {
        WindowType* group;
        Inserter insert;
        CLMConfig::keys keys;
    } groups[] = {
        {&m_application, &Lumora::insertKeyboardActions, CLMConfig::application},
        {&m_general, &CDisplayWindow::insertKeyboardActions, CLMConfig::allWindows},
        {&m_bible, &CBibleReadWindow::insertKeyboardActions, CLMConfig::bibleWindow},
        {&m_commentary, &CCommentaryReadWindow::insertKeyboardActions, CLMConfig::commentaryWindow},
        {&m_lexicon, &CLexiconReadWindow::insertKeyboardActions, CLMConfig::lexiconWindow},
        {&m_book, &CBookReadWindow::insertKeyboardActions, CLMConfig::bookWindow},
    };
    for (const auto& g : groups)
        m_typeChooser->addItem(g.group->title);
    for (const auto& g : groups) {
        // The actions must be in the collection before the stored keys are applied to it; the
        // editor comes last, over a collection that is already set up.
        g.group->actionCollection = new LmActionCollection(this);
        g.insert(g.group->actionCollection);
        CLMConfig::setupAccelSettings(g.keys, g.group->actionCollection);
        auto* const editor = new LmShortcutsEditor(g.group->actionCollection, m_keyChooserStack);
        g.group->keyChooser = editor;
        m_keyChooserStack->addWidget(editor);
        // An editor asks the page before it takes a key, because it knows just its own group and a
        // conflict may lie in another.
        connect(editor, &LmShortcutsEditor::keyChangeRequest, this,
                &CAcceleratorSettingsPage::completeKeyChangeRequest);
    }
    mainLayout->addWidget(m_keyChooserStack);

    slotKeyChooserTypeChanged(QString());
    m_typeChooser->setFocus(Qt::MouseFocusReason);
}

const QIcon& CAcceleratorSettingsPage::icon() const {
    return util::directory::getIcon(CResMgr::settings::keys::icon);
}

QString CAcceleratorSettingsPage::label() const {
    return QString();
}

QString CAcceleratorSettingsPage::header() const {
    return tr("Shortcuts");
}

void CAcceleratorSettingsPage::slotKeyChooserTypeChanged(const QString& /*title*/) {
    m_keyChooserStack->setCurrentIndex(m_typeChooser->currentIndex());
}

// Main window and general shortcuts are compared with all six groups. Those of one window kind are
// compared with these two and their own group, so a Bible editor gets three editors to check, and
// Bible and book windows may use the same key.
QList<LmShortcutsEditor*>
CAcceleratorSettingsPage::getShortcutsEditorListForGroup(LmShortcutsEditor* editor) const {
    QList<LmShortcutsEditor*> list{m_application.keyChooser, m_general.keyChooser};
    if (editor == m_application.keyChooser || editor == m_general.keyChooser)
        list << m_bible.keyChooser << m_commentary.keyChooser << m_lexicon.keyChooser
             << m_book.keyChooser;
    else
        list << editor;
    // The editors are held in QPointers, which turn null when an editor is destroyed; the callers
    // dereference each entry unchecked.
    list.removeAll(nullptr);
    return list;
}

QString CAcceleratorSettingsPage::getTitleForEditor(LmShortcutsEditor* editor) const {
    for (const WindowType* group :
         {&m_application, &m_general, &m_bible, &m_commentary, &m_lexicon, &m_book}) {
        if (group->keyChooser == editor)
            return group->title;
    }
    return QString();
}

// An empty result means no conflict. Otherwise each editor with a conflict adds one line that
// starts with a line break, such as "Copy" in the "Bible windows" group.
QString CAcceleratorSettingsPage::findConflictsWithKeys(
    const QString& keys, const QList<LmShortcutsEditor*>& list) const {
    QString conflicts;
    for (LmShortcutsEditor* const editor : list) {
        const QString actionName = editor->findConflictWithKeys(keys);
        // Both texts go into one arg() call, so a "%2" inside an action name is not taken for a
        // placeholder.
        if (!actionName.isEmpty())
            conflicts += tr("\n   \"%1\" in the \"%2\" group").arg(actionName, getTitleForEditor(editor));
    }
    return conflicts;
}

void CAcceleratorSettingsPage::clearConflictsWithKeys(const QString& keys,
                                                      const QList<LmShortcutsEditor*>& list) {
    for (LmShortcutsEditor* const editor : list)
        editor->clearConflictWithKeys(keys);
}

// The list includes the requesting editor, so a key already used by another action of the same
// group is found too.
void CAcceleratorSettingsPage::completeKeyChangeRequest(LmShortcutsEditor* shortcutsEditor,
                                                        const QString& keys) {
    const QList<LmShortcutsEditor*> list = getShortcutsEditorListForGroup(shortcutsEditor);
    const QString conflicts = findConflictsWithKeys(keys, list);
    if (conflicts.isEmpty()) {
        shortcutsEditor->changeShortcutInDialog(keys);
        return;
    }
    QMessageBox box(this);
    box.setIcon(QMessageBox::Question);
    box.setText(QObject::tr("This shortcut conflicts with the shortcut for the following actions:")
                + QStringLiteral("\n") + conflicts);
    box.setInformativeText(QObject::tr("Do you want to clear the conflicting shortcuts and continue?"));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Any answer but Yes leaves both the old and the requested shortcut as they were.
    if (box.exec() == QMessageBox::Yes) {
        // Clearing comes first: the requesting editor is in the list, so clearing afterwards could
        // take away the key just given.
        clearConflictsWithKeys(keys, list);
        shortcutsEditor->changeShortcutInDialog(keys);
    }
}

void CAcceleratorSettingsPage::save() {
    const struct {
        const WindowType* group;
        CLMConfig::keys keys;
    } groups[] = {
        {&m_application, CLMConfig::application}, {&m_general, CLMConfig::allWindows},
        {&m_bible, CLMConfig::bibleWindow},         {&m_commentary, CLMConfig::commentaryWindow},
        {&m_lexicon, CLMConfig::lexiconWindow},     {&m_book, CLMConfig::bookWindow},
    };
    // All editors are committed before the first section is written, because saveAccelSettings()
    // reads the collections and not the editors. A destroyed editor is skipped, yet its group's
    // collection is still written.
    for (const auto& g : groups) {
        if (g.group->keyChooser)
            g.group->keyChooser->commitChanges();
    }
    for (const auto& g : groups)
        CLMConfig::saveAccelSettings(g.keys, g.group->actionCollection);
}
