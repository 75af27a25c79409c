#ifndef LUMORA_FRONTEND_KEYCHOOSER_CBOOKTREECHOOSER_H
#define LUMORA_FRONTEND_KEYCHOOSER_CBOOKTREECHOOSER_H

#include <QList>

#include "frontend/keychooser/ckeychooser.h"

class CSwordBookModuleInfo;
class CSwordTreeKey;
class LmWalkGuard;
class QTreeWidget;
class QTreeWidgetItem;

/// The whole table of contents of a general book as a tree; built when it is
/// first shown.
class CBookTreeChooser : public CKeyChooser {
    Q_OBJECT
public:
    CBookTreeChooser(const QList<CSwordModuleInfo*>& modules, LMHistory* history, CSwordKey* key = nullptr,
                     QWidget* parent = nullptr);

    QTreeWidget* treeWidget() const { return m_treeView; }

public slots:
    void setKey(CSwordKey* key) override;
    void updateKey(CSwordKey* key) override;
    CSwordKey* key() override;
    void setModules(const QList<CSwordModuleInfo*>& modules, bool refresh = true) override;
    void refreshContent() override;
    void adjustFont() override;
    /// Shows the chooser and builds the tree on the first show.
    virtual void show();

protected slots:
    void setKey(QString& newKey) override;
    void itemActivated(QTreeWidgetItem* item);

private:
    void setKey(CSwordKey* key, bool emitSignal);
    void setupTree();
    void addKeyChildren(CSwordTreeKey* key, QTreeWidgetItem* item, LmWalkGuard* seen);

    CSwordTreeKey* m_key;
    QList<CSwordBookModuleInfo*> m_modules;
    QTreeWidget* m_treeView;
};

#endif
