#ifndef LUMORA_LMHTMLREADDISPLAY_H
#define LUMORA_LMHTMLREADDISPLAY_H

#include <QMap>
#include <QWebPage>

#include "frontend/display/creaddisplay.h"

class CReadWindow;
class LmHtmlJsObject;
class LmHtmlReadDisplayView;
class LmReadDisplayNetworkManager;

/// The web page of a read display. Every page gets the page script and finds
/// the bridge object "lmHtmlJsObject"; only that script runs, the page never
/// navigates and reads nothing but the program's and the shown works' files.
class LmHtmlReadDisplay : public QWebPage, public CReadDisplay {
    Q_OBJECT
public:
    LmHtmlReadDisplay(CReadWindow* readWindow, QWidget* parent = nullptr);
    ~LmHtmlReadDisplay() override;

    QString text(const CDisplay::TextType format = CDisplay::HtmlText,
                 const CDisplay::TextPart part = CDisplay::All) override;
    void setText(const QString& newText) override;
    bool hasSelection() override;
    QWidget* view() override;
    void selectAll() override;
    void moveToAnchor(const QString& anchor) override;
    void openFindTextDialog() override;
    QMap<CDisplay::NodeInfoType, QString> getCurrentNodeInfo() const override { return m_nodeInfo; }

    void setLemma(const QString& lemma) { m_nodeInfo[CDisplay::Lemma] = lemma; }
    virtual QString getCurrentSource() { return m_currentSource; }

    LmHtmlJsObject* jsObject() const { return m_jsObject; }

signals:
    void completed();

public slots:
    void loadJSObject();
    void slotLoadFinished(bool ok);

protected:
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request,
                                 NavigationType type) override;
    QObject* createPlugin(const QString& classid, const QUrl& url, const QStringList& paramNames,
                          const QStringList& paramValues) override;
    QWebPage* createWindow(WebWindowType type) override;
    // Dialogs opened by a page would block the program.
    void javaScriptAlert(QWebFrame*, const QString&) override {}
    bool javaScriptConfirm(QWebFrame*, const QString&) override { return false; }
    bool javaScriptPrompt(QWebFrame*, const QString&, const QString&, QString*) override { return false; }

private slots:
    void slotGoToAnchor(const QString& anchor);

private:
    /// After pages are closed: the web engine's memory goes back.
    static void releaseEngineMemory();

    void initJavascript();
    void updateAllowedFolders();

    LmHtmlReadDisplayView* m_view;
    LmHtmlJsObject* m_jsObject = nullptr;
    QString m_currentSource;
    QMap<CDisplay::NodeInfoType, QString> m_nodeInfo;
};

#endif
