#ifndef LUMORA_FRONTEND_DISPLAY_CHTMLWRITEDISPLAY_H
#define LUMORA_FRONTEND_DISPLAY_CHTMLWRITEDISPLAY_H

#include "frontend/display/cplainwritedisplay.h"

#include <QColor>
#include <QFont>

class QAction;

/// The rich-text editor of the HTML editing window, with its format toolbar.
class CHTMLWriteDisplay : public CPlainWriteDisplay {
    Q_OBJECT
public:
    CHTMLWriteDisplay(CWriteWindow* window, QWidget* parent = nullptr);

    /// Sets the text as HTML.
    void setText(const QString& newText) override;
    QString plainText() override;
    /// Adds font, size and colour controls and the six formatting actions;
    /// each call makes new controls.
    void setupToolbar(QToolBar* bar, LmActionCollection* actions) override;

    /// The document's body as HTML, with nothing that would run, react or
    /// fetch anything when the entry is shown: images only from inline data,
    /// links only to the program's own and to web and mail addresses.
    QString bodyHtml();

signals:
    void fontChanged(const QFont& font);
    void fontSizeChanged(int size);
    void setColor(const QColor& color);

public slots:
    void toggleBold(bool);
    void toggleItalic(bool);
    void toggleUnderline(bool);
    void alignLeft(bool on);
    void alignCenter(bool on);
    void alignRight(bool on);
    void changeFontSize(int size);
    void slotFontChanged(const QFont& font);
    void slotFontFamilyChoosen(const QFont& font);
    void slotAlignmentChanged(int flags);
    void slotColorSelected(const QColor& color);
    void slotColorChanged(const QColor& color);

private slots:
    /// Shows the format at the cursor in every control.
    void showCursorFormat();

private:
    struct {
        QAction* bold = nullptr;
        QAction* italic = nullptr;
        QAction* underline = nullptr;
        QAction* alignLeft = nullptr;
        QAction* alignCenter = nullptr;
        QAction* alignRight = nullptr;
    } m_actions;
    bool m_followsCursor = false;
    bool m_showingFormat = false;
};

#endif
