#ifndef LUMORA_FRONTEND_KEYCHOOSER_CBOOKKEYCHOOSER_H
#define LUMORA_FRONTEND_KEYCHOOSER_CBOOKKEYCHOOSER_H

#include <QList>
#include <QMap>

#include "frontend/keychooser/ckeychooser.h"

class CKeyChooserWidget;
class CSwordBookModuleInfo;
class CSwordTreeKey;
class QHBoxLayout;

/// Chooses a section of a general book with one combo box per level of the
/// book's tree: the first lists the top-level sections, each further one the
/// children of the section chosen above it.
class CBookKeyChooser : public CKeyChooser {
    Q_OBJECT
public:
    CBookKeyChooser(const QList<CSwordModuleInfo*>& modules, LMHistory* history, CSwordKey* key = nullptr,
                    QWidget* parent = nullptr);

public slots:
    void setKey(CSwordKey* key) override;
    void updateKey(CSwordKey* key) override;
    CSwordKey* key() override;
    void setModules(const QList<CSwordModuleInfo*>& modules, bool refresh = true) override;
    void refreshContent() override;
    void adjustFont() override;

protected slots:
    void setKey(QString& newKey) override;
    /// A level's widget reported a choice.
    void keyChooserChanged(int index);

private:
    void setKey(CSwordKey* key, bool emitSignal);
    /// Fills the level's widget with the sections beside the one at key.
    void setupCombo(const QString& key, int level, int currentItem);

    CSwordTreeKey* m_key;
    QList<CSwordBookModuleInfo*> m_modules;
    QList<CKeyChooserWidget*> m_chooserWidgets;
    QHBoxLayout* m_layout;
    /// The level of every level widget ever made, shared by all book choosers.
    static QMap<QObject*, int> m_levels;
};

#endif
