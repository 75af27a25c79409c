#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_LMCONFIGPAGE_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_LMCONFIGPAGE_H

#include <QWidget>

class LmConfigDialog;
class QIcon;
class QLabel;
class QVBoxLayout;

/// A page of an LmConfigDialog. It names its icon, header and explanation;
/// the header and explanation fill the label at the page's top the first
/// time the page is shown. Subclasses add their widgets to layout().
class LmConfigPage : public QWidget {
    Q_OBJECT
    friend class LmConfigDialog;

public:
    explicit LmConfigPage(QWidget* parent = nullptr);

    virtual const QIcon& icon() const = 0;
    /// The explanation below the header; may be empty.
    virtual QString label() const = 0;
    /// The short title, also shown under the icon.
    virtual QString header() const = 0;

    /// The dialog the page was added to, or null.
    LmConfigDialog* parentDialog() const { return m_parentDialog; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    LmConfigDialog* m_parentDialog = nullptr;
    QLabel* m_headerLabel;
    bool m_headerLabelFilled = false;
};

#endif
