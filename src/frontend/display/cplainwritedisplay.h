#ifndef LUMORA_FRONTEND_DISPLAY_CPLAINWRITEDISPLAY_H
#define LUMORA_FRONTEND_DISPLAY_CPLAINWRITEDISPLAY_H

#include "frontend/display/cwritedisplay.h"

#include <QTextEdit>

class CWriteWindow;

/// The editor of the plain-text editing window: the stored text as it is,
/// markup shown as text; stored line breaks ("<br />") become editable lines
/// and back; dropped references and text are inserted at the drop position.
class CPlainWriteDisplay : public QTextEdit, public CWriteDisplay {
    Q_OBJECT
public:
    CPlainWriteDisplay(CWriteWindow* window, QWidget* parent = nullptr);

    void selectAll() override;
    void setText(const QString& newText) override;
    bool hasSelection() override;
    QWidget* view() override;
    /// The selection or the whole text: copying from an editor never leaves
    /// an empty clipboard behind while the editor holds text.
    QString text(TextType format = HtmlText, TextPart part = All) override;
    bool print(TextPart part, const CSwordBackend::DisplayOptions& displayOptions,
               const CSwordBackend::FilterOptions& filterOptions) override;
    bool isModified() const override;
    void setModified(bool modified) override;
    QString plainText() override;
    void setupToolbar(QToolBar* bar, LmActionCollection* actions) override;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

#endif
