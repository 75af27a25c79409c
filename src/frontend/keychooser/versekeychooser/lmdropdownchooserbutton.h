#ifndef LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMDROPDOWNCHOOSERBUTTON_H
#define LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_LMDROPDOWNCHOOSERBUTTON_H

#include <QToolButton>

class CKeyReferenceWidget;

/// A thin button below the reference line whose menu lists the books,
/// chapters or verses to choose from; its wheel steps the key.
class LmDropdownChooserButton : public QToolButton {
    Q_OBJECT
public:
    explicit LmDropdownChooserButton(CKeyReferenceWidget* ref);

    CKeyReferenceWidget* ref() const { return m_ref; }

    /// Fills the (emptied) menu afresh.
    virtual void newList() = 0;

public slots:
    virtual void slotMenuTriggered(QAction* action) = 0;

signals:
    void stepItem(int step);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    CKeyReferenceWidget* m_ref;
};

#endif
