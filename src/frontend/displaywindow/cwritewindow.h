#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_CWRITEWINDOW_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_CWRITEWINDOW_H

#include "frontend/displaywindow/cdisplaywindow.h"

#include <QString>

class CWriteDisplay;
class LmActionCollection;

/// Base of the editing windows of personal commentaries. The text in the
/// editor belongs to the entry it was loaded from: changed text is saved
/// there, or the user is asked, before any move of the key shows another
/// entry, and a text that could not be saved keeps the window where it is.
/// After a save the other windows on the entry show the new text unless
/// they hold changes of their own; a save or a delete asks first when the
/// entry changed since the window showed it.
class CWriteWindow : public CDisplayWindow {
    Q_OBJECT
public:
    CWriteWindow(const QList<CSwordModuleInfo*>& modules, CMDIArea* parent);

    static void insertKeyboardActions(LmActionCollection*) {}

    void storeProfileSettings(Profile::CProfileWindow* profileWindow) override;
    void applyProfileSettings(Profile::CProfileWindow* profileWindow) override;
    /// Asks about changed text; false keeps the window open.
    bool queryClose() override;
    /// Takes only write displays.
    void setDisplayWidget(CDisplay* display) override;

    virtual WriteWindowType writeWindowType() const = 0;

    /// The key of the entry the editor holds, as a text that reads back to
    /// the same entry whatever the book-name language.
    const QString& entryKey() const { return m_entryKey; }

public slots:
    /// Shows the stored entry of the key, unless the editor holds changed
    /// text of another entry: then the key goes back to that entry.
    void lookupSwordKey(CSwordKey* key) override;
    /// Synchronisation, links and D-Bus: asks about changed text before the
    /// key moves.
    void lookupModKey(const QString& module, const QString& key) override;

protected:
    /// NotReplaced: the entry changed since the window showed it and the
    /// user kept it.
    enum StoreResult { Stored, NotWritable, NotStored, NotReplaced };

    void initActions() override;
    void initConnections() override;

    /// Stores the edited text under the given key; false when it was not stored.
    virtual bool saveCurrentText(const QString& key) = 0;
    /// Writes the text into the first work at the key (a text as entryKey()
    /// gives, or as the key chooser shows) and reads it back.
    StoreResult storeEntry(const QString& key, const QString& text);
    /// Deletes the entry the editor holds; false (and a message, unless the
    /// user chose to keep an entry changed elsewhere) when it stays.
    bool deleteStoredEntry();

    /// Whether the key text names the entry the editor holds.
    bool isEntryKey(const QString& key) const;

    CWriteDisplay* writeDisplay() const { return m_writeDisplay; }

protected slots:
    /// Saves the text under the entry it belongs to.
    bool saveCurrentText();
    void beforeKeyChange(const QString& oldKey);

private:
    /// Whether the stored entry at the target differs from what the window
    /// showed; if so the user is asked whether to go on (true) all the same.
    bool mayChange(CSwordKey* target, bool deleting);
    /// Shows the new text in every reading window on the entry's chapter of
    /// the work and in every other editing window on the entry that holds
    /// no changes of its own.
    void entryChanged(CSwordModuleInfo* work, const QString& entry);

    CWriteDisplay* m_writeDisplay = nullptr;
    QString m_entryKey;
    // The stored text of the entry as the window last loaded or saved it.
    QString m_loadedText;
};

#endif
