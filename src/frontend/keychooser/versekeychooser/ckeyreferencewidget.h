#ifndef LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_CKEYREFERENCEWIDGET_H
#define LUMORA_FRONTEND_KEYCHOOSER_VERSEKEYCHOOSER_CKEYREFERENCEWIDGET_H

#include <QPointer>
#include <QString>
#include <QWidget>

class CScrollerWidgetSet;
class CSwordBibleModuleInfo;
class CSwordVerseKey;
class LmBookDropdownChooserButton;
class LmChapterDropdownChooserButton;
class LmLineEdit;
class LmVerseDropdownChooserButton;
class QTimer;
class QToolButton;

/// Edits a verse key in place: a reference line, scroller columns for book,
/// chapter and verse, and a strip of drop-down menus shown while the mouse
/// is over the widget.
class CKeyReferenceWidget : public QWidget {
    Q_OBJECT
public:
    CKeyReferenceWidget(CSwordBibleModuleInfo* module, CSwordVerseKey* key,
                        QWidget* parent = nullptr, const char* name = nullptr);
    ~CKeyReferenceWidget() override;

    /// Takes the text of the given key; false for a null key.
    bool setKey(CSwordVerseKey* key);
    void setModule(CSwordBibleModuleInfo* module = nullptr);

    CSwordVerseKey* key() const { return m_key; }
    CSwordBibleModuleInfo* module() const { return m_module; }

signals:
    void beforeChange(CSwordVerseKey* key);
    void changed(CSwordVerseKey* key);

public slots:
    void updateText();
    void slotStepBook(int n);
    void slotStepChapter(int n);
    void slotStepVerse(int n);
    void slotChangeBook(QString bookname);
    void slotChangeChapter(int chapter);
    void slotChangeVerse(int verse);

protected slots:
    void slotClearRef();
    void slotReturnPressed();
    void slotUpdateLock();
    void slotUpdateUnlock();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resetDropDownButtons();

private:
    enum Step { BookStep, ChapterStep, VerseStep };
    void step(Step what, int n);

    CSwordVerseKey* m_key;
    CSwordBibleModuleInfo* m_module;

    QToolButton* m_clearButton;
    LmLineEdit* m_textbox;
    CScrollerWidgetSet* m_bookScroller;
    CScrollerWidgetSet* m_chapterScroller;
    CScrollerWidgetSet* m_verseScroller;
    /// Lives in the top-level window while placed, so it is deleted here.
    QPointer<QWidget> m_dropDownButtons;
    LmBookDropdownChooserButton* m_bookDropdownButton;
    LmChapterDropdownChooserButton* m_chapterDropdownButton;
    LmVerseDropdownChooserButton* m_verseDropdownButton;
    QTimer* m_dropDownHoverTimer;

    bool m_antiMouseWheelBlock = false;
    QString m_oldKey;
};

#endif
