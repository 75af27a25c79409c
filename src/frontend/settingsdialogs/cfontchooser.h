#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_CFONTCHOOSER_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_CFONTCHOOSER_H

#include <QFont>
#include <QFrame>
#include <QString>

class CListWidget;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;
class QWebView;

/// Three lists (family, style, size) and a sample text shown in the chosen
/// font.
class CFontChooser : public QFrame {
    Q_OBJECT
public:
    explicit CFontChooser(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(170, 100); }

    /// Shows the font in the lists and the sample without emitting fontSelected().
    void setFont(const QFont& font);
    void setSampleText(const QString& text);

    /// The page that the sample view shows for the text; exposed for its
    /// placeholders and their escaping.
    QString sampleHtml(const QString& text) const;

signals:
    void fontSelected(const QFont& font);

private slots:
    void fontChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void setFontStyle(const QString& styleString, QFont* font);
    void sizeChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void styleChanged(QListWidgetItem* current, QListWidgetItem* previous);

private:
    void createLayout();
    void createFontAreaLayout();
    void createTextAreaLayout();
    void connectListWidgets();
    void disconnectListWidgets();
    void loadFonts();
    void loadStyles(const QString& family);
    void loadSizes(const QString& family, const QString& style);
    void outputHtmlText();
    static QString formatAsHtml(const QString& text);
    void restoreListWidgetValue(QListWidget* listWidget, const QString& value);
    QString saveListWidgetValue(QListWidget* listWidget) const;
    /// The listed style nearest to the font's, for a style name the list lacks.
    QString closestStyle(const QFont& font);

    QWebView* m_webView;
    CListWidget* m_fontListWidget;
    CListWidget* m_styleListWidget;
    CListWidget* m_sizeListWidget;
    QString m_htmlText;
    QFont m_font;
    QVBoxLayout* m_vBoxLayout;
    QString m_choosenStyle;
};

#endif
