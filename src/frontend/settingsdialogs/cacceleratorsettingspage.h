#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_CACCELERATORSETTINGSPAGE_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_CACCELERATORSETTINGSPAGE_H

#include "frontend/bookshelfmanager/lmconfigpage.h"
#include "util/cpointers.h"

#include <QList>
#include <QPointer>
#include <QString>

class LmActionCollection;
class LmShortcutsEditor;
class QComboBox;
class QStackedWidget;

/// The Shortcuts page: one shortcuts editor for each of six action groups
/// (main window, all text windows, Bible, commentary, lexicon and book
/// windows), each over a private action collection read from and written to
/// the group's section of the settings file. Captured keys are checked
/// against the related groups before they are taken.
class CAcceleratorSettingsPage : public LmConfigPage, CPointers {
    Q_OBJECT
public:
    explicit CAcceleratorSettingsPage(QWidget* parent = nullptr);

    const QIcon& icon() const override;
    QString label() const override;
    QString header() const override;

    /// Commits every editor and writes all six sections.
    void save();

protected slots:
    void slotKeyChooserTypeChanged(const QString& title);
    void completeKeyChangeRequest(LmShortcutsEditor* shortcutsEditor, const QString& keys);

private:
    struct WindowType {
        WindowType() = default;
        explicit WindowType(const QString& title) : title(title) {}
        QPointer<LmShortcutsEditor> keyChooser;
        LmActionCollection* actionCollection = nullptr;
        QString title;
    };

    QList<LmShortcutsEditor*> getShortcutsEditorListForGroup(LmShortcutsEditor* editor) const;
    QString findConflictsWithKeys(const QString& keys, const QList<LmShortcutsEditor*>& list) const;
    void clearConflictsWithKeys(const QString& keys, const QList<LmShortcutsEditor*>& list);
    QString getTitleForEditor(LmShortcutsEditor* editor) const;

    WindowType m_application;
    WindowType m_general;
    WindowType m_bible;
    WindowType m_commentary;
    WindowType m_lexicon;
    WindowType m_book;
    QComboBox* m_typeChooser;
    QStackedWidget* m_keyChooserStack;
};

#endif
