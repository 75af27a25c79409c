/*
 * Declares the chooser that ties a window's verse key to a reference widget: keys come in through
 * the setKey() overloads, edits come back through beforeRefChange() and refChanged(), and both
 * leave as the signals of CKeyChooser.
 */
#ifndef LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_CBIBLEKEYCHOOSER_H
#define LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_CBIBLEKEYCHOOSER_H

#include "frontend/keychooser/ckeychooser.h"

#include <QList>

class CKeyReferenceWidget;
class CSwordBibleModuleInfo;
class CSwordVerseKey;

/// The key chooser of Bible and commentary windows: one reference widget
/// on the window's verse key.
class CBibleKeyChooser : public CKeyChooser {
    Q_OBJECT
public:
    CBibleKeyChooser(const QList<CSwordModuleInfo*>& modules, LMHistory* history,
                     CSwordKey* key = nullptr, QWidget* parent = nullptr);

public slots:
    CSwordKey* key() override;
    void setKey(CSwordKey* key) override;
    void updateKey(CSwordKey* key) override;
    void setModules(const QList<CSwordModuleInfo*>& modules, bool refresh = true) override;
    void refreshContent() override;
    void adjustFont() override {}

protected slots:
    void setKey(QString& newKey) override;
    void beforeRefChange(CSwordVerseKey* key);
    void refChanged(CSwordVerseKey* key);

private:
    // Null until the constructor builds it, and for good when no module given there is a Bible or
    // commentary.
    CKeyReferenceWidget* w_ref = nullptr;
    QList<CSwordBibleModuleInfo*> m_modules;
    CSwordVerseKey* m_key;
};

#endif
