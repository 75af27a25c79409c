#ifndef LUMORA_FRONTEND_DISPLAY_CDISPLAY_H
#define LUMORA_FRONTEND_DISPLAY_CDISPLAY_H

#include "backend/managers/cswordbackend.h"
#include "util/cpointers.h"

#include <QMap>
#include <QString>

class CDisplayConnections;
class CDisplayWindow;
class CReadDisplay;
class CReadWindow;
class CWriteDisplay;
class CWriteWindow;
class QMenu;
class QWidget;

/// The text area of a text window, the information panel or the search
/// preview. Not a Qt object: its signals and slots live in the connections
/// object it owns.
class CDisplay : public CPointers {
public:
    enum WriteDisplayType { HtmlWriteDisplay = 0, PlainWriteDisplay = 1 };
    enum TextType { HtmlText = 0, PlainText = 1 };
    enum TextPart { All = 0, Selection = 1, AnchorOnly = 2, AnchorTextOnly = 3, AnchorWithText = 4 };
    enum NodeInfoType { Lemma = 0 };

    /// The web read display for the window (which may be null).
    static CReadDisplay* createReadInstance(CReadWindow* readWindow, QWidget* parent = nullptr);
    /// The plain-text editor for PlainWriteDisplay, the rich-text editor otherwise.
    static CWriteDisplay* createWriteInstance(CWriteWindow* writeWindow,
                                              const WriteDisplayType& type = PlainWriteDisplay,
                                              QWidget* parent = nullptr);

    ~CDisplay() override;

    /// Puts text(format, part) on the clipboard.
    virtual bool copy(TextType format, TextPart part);
    /// Asks for a file and writes text(format, part) into it: HTML as UTF-8,
    /// plain text in the locale's encoding. False when the dialog was
    /// cancelled or nothing was written.
    virtual bool save(TextType format, TextPart part);
    virtual QString text(TextType format = HtmlText, TextPart part = All) = 0;
    virtual void setText(const QString& newText) = 0;
    virtual bool hasSelection() = 0;
    /// The widget to place in layouts.
    virtual QWidget* view() = 0;
    virtual void selectAll() = 0;
    virtual CDisplayConnections* connectionsProxy() const;
    virtual bool print(TextPart part, const CSwordBackend::DisplayOptions& displayOptions,
                       const CSwordBackend::FilterOptions& filterOptions) = 0;
    virtual void zoomIn() {}
    virtual void zoomOut() {}
    virtual void openFindTextDialog() {}
    virtual QMap<NodeInfoType, QString> getCurrentNodeInfo() const {
        return QMap<NodeInfoType, QString>();
    }

    CDisplayWindow* parentWindow() const { return m_parentWindow; }
    /// The menu the view opens on a right click; not owned.
    void installPopup(QMenu* popup) { m_popup = popup; }
    QMenu* installedPopup() const { return m_popup; }

    /// Decodes the internal link (an empty work name becomes the preferred
    /// work of its type) and reports it through the connections object.
    void emitReferenceClicked(const QString& reference);
    void emitReferenceDropped(const QString& reference);

protected:
    explicit CDisplay(CDisplayWindow* parent);

private:
    CDisplayWindow* m_parentWindow;
    CDisplayConnections* m_connections;
    QMenu* m_popup = nullptr;
};

#endif
