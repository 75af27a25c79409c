#ifndef LUMORA_FRONTEND_KEYCHOOSER_CKEYCHOOSER_H
#define LUMORA_FRONTEND_KEYCHOOSER_CKEYCHOOSER_H

#include <QList>
#include <QString>
#include <QWidget>

class CSwordKey;
class CSwordModuleInfo;
class LMHistory;

/// The widget in which a text window shows and picks its key. Subclasses
/// keep the works and the key; the history belongs to the window.
class CKeyChooser : public QWidget {
    Q_OBJECT
public:
    /// The chooser for the type of the first work, or null for an empty list
    /// or a type that has no chooser. The parent owns the result.
    static CKeyChooser* createInstance(const QList<CSwordModuleInfo*>& modules, LMHistory* history,
                                       CSwordKey* key, QWidget* parent);

public slots:
    /// Takes the key (not a copy), shows it and emits keyChanged.
    virtual void setKey(CSwordKey* key) = 0;
    /// Shows the key without emitting anything.
    virtual void updateKey(CSwordKey* key) = 0;
    virtual CSwordKey* key() = 0;
    /// Keeps the works of the chooser's kind; with refresh, refreshContent().
    virtual void setModules(const QList<CSwordModuleInfo*>& modules, bool refresh = true) = 0;
    virtual void refreshContent() = 0;
    virtual void adjustFont() = 0;

    LMHistory* history() { return m_history; }

signals:
    void keyChanged(CSwordKey* newKey);
    void beforeKeyChange(const QString& key);

protected:
    CKeyChooser(const QList<CSwordModuleInfo*>& modules, LMHistory* history, CSwordKey* key = nullptr,
                QWidget* parent = nullptr);

protected slots:
    /// Sets the held key from the text and shows it; target of history moves.
    virtual void setKey(QString& newKey) = 0;

private:
    LMHistory* m_history;
};

#endif
