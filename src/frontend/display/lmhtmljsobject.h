#ifndef LUMORA_LMHTMLJSOBJECT_H
#define LUMORA_LMHTMLJSOBJECT_H

#include <QObject>
#include <QPoint>
#include <QString>

class LmHtmlReadDisplay;

/// The object that a read display's page script finds as "lmHtmlJsObject".
/// The script reports the mouse through the slots; the signals ask the script
/// to start the hover timer, scroll to an anchor or make the page editable.
/// Every public slot can be called by the page, so the object takes nothing
/// from it but texts and positions.
class LmHtmlJsObject : public QObject {
    Q_OBJECT
public:
    struct DNDData {
        bool mousePressed = false;
        bool isDragging = false;
        QPoint startPos;
        QString url;
    };

    explicit LmHtmlJsObject(LmHtmlReadDisplay* display);

    /// Emits gotoAnchor for the page script.
    void moveToAnchor(const QString& anchor);
    void setBodyEditable(bool editable);
    /// Forgets the last hovered attributes, so a pending timer shows nothing.
    void clearPrevAttribute() { m_prevAttributes.clear(); }

public slots:
    void mouseMoveEvent(const QString& attributes, int x, int y, bool shiftKey);
    void mouseDownLeft(const QString& url, int X, int Y);
    void mouseClick(const QString& url);
    void mouseDownRight(const QString& url, const QString& lemma);
    void timeOutEvent(const QString& attributes);

    /// Hides QObject::deleteLater from the page: a page may not destroy the
    /// bridge of its display (the display deletes it).
    void deleteLater() {}

signals:
    void startTimer(int time);
    void mouseMoveAttribute(const QString& attrName, const QString& attrValue);
    void gotoAnchor(const QString& anchor);
    void selectAll();
    void setDocumentEditable();
    void setDocumentNotEditable();

private:
    LmHtmlReadDisplay* m_display;
    QString m_prevAttributes;
    DNDData m_dndData;
};

#endif
