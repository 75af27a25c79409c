#ifndef LUMORA_FRONTEND_KEYCHOOSER_CLEXICONKEYCHOOSER_H
#define LUMORA_FRONTEND_KEYCHOOSER_CLEXICONKEYCHOOSER_H

#include "frontend/keychooser/ckeychooser.h"

#include <QList>
#include <QStringList>

class CKeyChooserWidget;
class CSwordLDKey;
class CSwordLexiconModuleInfo;
class QHBoxLayout;

/// The key chooser of lexicon windows: one combo box of the entries of the
/// window's lexicons, their union when there are several.
class CLexiconKeyChooser : public CKeyChooser {
    Q_OBJECT
public:
    CLexiconKeyChooser(const QList<CSwordModuleInfo*>& modules, LMHistory* history,
                       CSwordKey* key = nullptr, QWidget* parent = nullptr);

    /// The union of entry lists: shortest first, each merged in as a sorted
    /// sequence by plain text comparison.
    static QStringList mergedEntries(QList<QStringList> lists);

public slots:
    CSwordKey* key() override;
    void setKey(CSwordKey* key) override;
    void updateKey(CSwordKey* key) override;
    void setModules(const QList<CSwordModuleInfo*>& modules, bool refresh = true) override;
    void refreshContent() override;
    void adjustFont() override {}

    virtual void activated(int index);

protected slots:
    void setKey(QString& newKey) override;

private:
    /// A typed text goes where the library's lookup of it lands.
    void lookUp(const QString& text);
    /// The key takes the text of the entry the library shows for it ("25"
    /// becomes "00025"), so box, title and history name that entry.
    void landOnEntry();
    /// The drop-down list as wide as its widest entry.
    void fitListWidth(const QStringList& entries);

    CKeyChooserWidget* m_widget = nullptr;
    QList<CSwordLexiconModuleInfo*> m_modules;
    CSwordLDKey* m_key;
    QHBoxLayout* m_layout = nullptr;
};

#endif
