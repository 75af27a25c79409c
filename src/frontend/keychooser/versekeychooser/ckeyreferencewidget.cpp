/*
 * Edits one verse key, m_key, through a text line, three scrollers and a strip of drop-down
 * buttons. An edit emits beforeChange(), moves the key and then emits changed(); the line is
 * rewritten by updateText(), which is connected to the key's signaler. While a scroller handle is
 * held, m_antiMouseWheelBlock holds changed() back, and slotUpdateUnlock() makes up for it with
 * one signal. The strip is shown in the top-level window below the line, and the enter and leave
 * events of both widgets share m_dropDownHoverTimer to decide when it goes.
 */
#include "frontend/keychooser/versekeychooser/ckeyreferencewidget.h"

#include "backend/drivers/cswordbiblemoduleinfo.h"
#include "backend/keys/cswordversekey.h"
#include "frontend/keychooser/cscrollerwidgetset.h"
#include "frontend/keychooser/versekeychooser/lmbookdropdownchooserbutton.h"
#include "frontend/keychooser/versekeychooser/lmchapterdropdownchooserbutton.h"
#include "frontend/keychooser/versekeychooser/lmlineedit.h"
#include "frontend/keychooser/versekeychooser/lmversedropdownchooserbutton.h"
#include "frontend/keychooser/versekeychooser/lmversestep.h"
#include "util/directory.h"
#include "util/lmsignal.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

CKeyReferenceWidget::CKeyReferenceWidget(CSwordBibleModuleInfo* module, CSwordVerseKey* key,
                                         QWidget* parent, const char* /*name*/)
    : QWidget(parent), m_key(key), m_module(module) {
    setFocusPolicy(Qt::WheelFocus);

    m_clearButton = new QToolButton(this);
    m_clearButton->setObjectName(QStringLiteral("clearReference"));
    m_clearButton->setAutoRaise(true);
    m_clearButton->setIcon(util::directory::getIcon(QStringLiteral("edit_clear_locationbar")));
    m_clearButton->setStyleSheet(QStringLiteral("QToolButton{margin:0px;}"));
    connect(m_clearButton, &QToolButton::clicked, this, &CKeyReferenceWidget::slotClearRef);

    m_bookScroller = new CScrollerWidgetSet(this);
    m_bookScroller->setObjectName(QStringLiteral("bookScroller"));

    m_textbox = new LmLineEdit(this);
    m_textbox->setObjectName(QStringLiteral("referenceEdit"));
    setFocusProxy(m_textbox);
    m_textbox->setContentsMargins(0, 0, 0, 0);

    // m_key is this same key, so it is only set to its own text. The signaler is not connected
    // yet; the line gets its text from updateText() at the end of the constructor.
    setKey(key);

    m_chapterScroller = new CScrollerWidgetSet(this);
    m_chapterScroller->setObjectName(QStringLiteral("chapterScroller"));
    m_verseScroller = new CScrollerWidgetSet(this);
    m_verseScroller->setObjectName(QStringLiteral("verseScroller"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_clearButton);
    layout->addWidget(m_bookScroller);
    layout->addWidget(m_textbox);
    layout->addWidget(m_chapterScroller);
    layout->addWidget(m_verseScroller);

    m_dropDownButtons = new QWidget(nullptr);
    m_dropDownButtons->setObjectName(QStringLiteral("dropDownStrip"));
    m_dropDownButtons->setCursor(Qt::ArrowCursor);
    auto* strip = new QHBoxLayout(m_dropDownButtons);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    // The argument names the widget the button works for, not its parent; addWidget() makes the
    // strip the parent.
    m_bookDropdownButton = new LmBookDropdownChooserButton(this);
    m_bookDropdownButton->setObjectName(QStringLiteral("bookDropdown"));
    // Stretch factors 2, 1 and 1: a strip 200 pixels wide gives the book about 100 and chapter and
    // verse about 50 each.
    strip->addWidget(m_bookDropdownButton, 2);
    m_chapterDropdownButton = new LmChapterDropdownChooserButton(this);
    m_chapterDropdownButton->setObjectName(QStringLiteral("chapterDropdown"));
    strip->addWidget(m_chapterDropdownButton, 1);
    m_verseDropdownButton = new LmVerseDropdownChooserButton(this);
    m_verseDropdownButton->setObjectName(QStringLiteral("verseDropdown"));
    strip->addWidget(m_verseDropdownButton, 1);
    m_dropDownButtons->setParent(this);
    m_dropDownButtons->hide();
    // Once placed, the strip is no descendant of this widget, so its Enter and Leave events have
    // to be caught by a filter.
    m_dropDownButtons->installEventFilter(this);

    m_dropDownHoverTimer = new QTimer(this);
    // Half a second lets the pointer cross from this widget to the strip, whose Enter event stops
    // the timer.
    m_dropDownHoverTimer->setInterval(500);
    m_dropDownHoverTimer->setSingleShot(true);
    connect(m_dropDownHoverTimer, &QTimer::timeout, m_dropDownButtons, &QWidget::hide);
    for (LmDropdownChooserButton* button :
         {static_cast<LmDropdownChooserButton*>(m_bookDropdownButton),
          static_cast<LmDropdownChooserButton*>(m_chapterDropdownButton),
          static_cast<LmDropdownChooserButton*>(m_verseDropdownButton)}) {
        // A choice is made: the strip goes at once. A menu closed without
        // one leaves the strip to the mouse, which may have left meanwhile.
        connect(button->menu(), &QMenu::triggered, this, [this]() {
            m_dropDownHoverTimer->stop();
            m_dropDownButtons->hide();
        });
        connect(button->menu(), &QMenu::aboutToHide, this, [this]() {
            if (m_dropDownButtons->isVisible() && !underMouse() && !m_dropDownButtons->underMouse())
                m_dropDownHoverTimer->start();
        });
    }

    const QString scrollButtonToolTip =
        tr("Scroll through the entries of the list. Press the button and move the mouse to "
           "increase or decrease the item.");
    m_bookScroller->setToolTips(tr("Next book"), scrollButtonToolTip, tr("Previous book"));
    m_chapterScroller->setToolTips(tr("Next chapter"), scrollButtonToolTip,
                                   tr("Previous chapter"));
    m_verseScroller->setToolTips(tr("Next verse"), scrollButtonToolTip, tr("Previous verse"));

    connect(m_bookScroller, &CScrollerWidgetSet::change, this, &CKeyReferenceWidget::slotStepBook);
    connect(m_chapterScroller, &CScrollerWidgetSet::change, this,
            &CKeyReferenceWidget::slotStepChapter);
    connect(m_verseScroller, &CScrollerWidgetSet::change, this,
            &CKeyReferenceWidget::slotStepVerse);
    for (CScrollerWidgetSet* scroller : {m_bookScroller, m_chapterScroller, m_verseScroller}) {
        connect(scroller, &CScrollerWidgetSet::scroller_pressed, this,
                &CKeyReferenceWidget::slotUpdateLock);
        connect(scroller, &CScrollerWidgetSet::scroller_released, this,
                &CKeyReferenceWidget::slotUpdateUnlock);
    }
    connect(m_textbox, &QLineEdit::returnPressed, this, &CKeyReferenceWidget::slotReturnPressed);
    if (m_key) {
        const bool ok = connect(m_key->signaler(), &LmSignal::changed, this,
                                &CKeyReferenceWidget::updateText);
        Q_ASSERT(ok);
        Q_UNUSED(ok);
    }
    updateText();
}

// The strip's parent is the top-level window once it has been shown, so it would outlive this
// widget. If the window has deleted it already, the QPointer is null and the delete does nothing.
CKeyReferenceWidget::~CKeyReferenceWidget() {
    delete m_dropDownButtons.data();
}

void CKeyReferenceWidget::setModule(CSwordBibleModuleInfo* module) {
    if (!module)
        return;
    m_module = module;
    if (m_key)
        m_key->module(module);
}

// Copies the text and keeps the pointer, so the signaler connection and the pointer sent with the
// signals stay the same. Also false when the widget itself has no key.
bool CKeyReferenceWidget::setKey(CSwordVerseKey* key) {
    if (!key || !m_key)
        return false;
    m_key->key(key->key());
    return true;
}

void CKeyReferenceWidget::updateText() {
    if (!m_key)
        return;
    m_textbox->setText(m_key->key());
    // The minimum width only grows, so stepping through short and long references does not make
    // the layout jump. With a hint of 30 and a text of 90 it becomes 120; a later text of 40 wants
    // 70 and changes nothing.
    const int wanted = m_textbox->minimumSizeHint().width()
                       + m_textbox->fontMetrics().horizontalAdvance(m_textbox->text());
    if (m_textbox->minimumWidth() < wanted) {
        m_textbox->setMinimumWidth(wanted);
        m_textbox->updateGeometry();
    }
}

// Empties the line alone and readies it for typing; the key keeps its place.
void CKeyReferenceWidget::slotClearRef() {
    m_textbox->setText(QString());
    m_textbox->setFocus();
}

void CKeyReferenceWidget::slotReturnPressed() {
    if (!m_key)
        return;
    // Announced before the key moves, so an editing window can save first.
    emit beforeChange(m_key);
    m_key->key(m_textbox->text());
    emit changed(m_key);
}

void CKeyReferenceWidget::slotUpdateLock() {
    m_antiMouseWheelBlock = true;
    m_oldKey = m_key ? m_key->key() : QString();
}

void CKeyReferenceWidget::slotUpdateUnlock() {
    m_antiMouseWheelBlock = false;
    // A drag that ends where it began, say from verse 3 to 5 and back to 3, reports no change.
    if (m_key && m_oldKey != m_key->key())
        emit changed(m_key);
}

void CKeyReferenceWidget::step(Step what, int n) {
    if (!m_key)
        return;
    emit beforeChange(m_key);
    const CSwordVerseKey::JumpType type = what == BookStep      ? CSwordVerseKey::UseBook
                                          : what == ChapterStep ? CSwordVerseKey::UseChapter
                                                                : CSwordVerseKey::UseVerse;
    LmVerseStep::move(m_key, n > 0, type);
    // During a drag changed() waits for slotUpdateUnlock(), so listeners need not react to each
    // step; beforeChange() is emitted every time.
    if (!m_antiMouseWheelBlock)
        emit changed(m_key);
}

void CKeyReferenceWidget::slotStepBook(int n) {
    step(BookStep, n);
}

void CKeyReferenceWidget::slotStepChapter(int n) {
    step(ChapterStep, n);
}

void CKeyReferenceWidget::slotStepVerse(int n) {
    step(VerseStep, n);
}

void CKeyReferenceWidget::slotChangeBook(QString bookname) {
    if (!m_key)
        return;
    // For the present book nothing moves and beforeChange() is left out, but changed() is still
    // emitted unless a handle is held. The chapter and verse slots below work the same way.
    if (m_key->book() != bookname) {
        emit beforeChange(m_key);
        m_key->book(bookname);
        setKey(m_key);
    }
    if (!m_antiMouseWheelBlock)
        emit changed(m_key);
}

void CKeyReferenceWidget::slotChangeChapter(int chapter) {
    if (!m_key)
        return;
    if (m_key->getChapter() != chapter) {
        emit beforeChange(m_key);
        m_key->setChapter(chapter);
        setKey(m_key);
    }
    if (!m_antiMouseWheelBlock)
        emit changed(m_key);
}

void CKeyReferenceWidget::slotChangeVerse(int verse) {
    if (!m_key)
        return;
    if (m_key->getVerse() != verse) {
        emit beforeChange(m_key);
        m_key->setVerse(verse);
        setKey(m_key);
    }
    if (!m_antiMouseWheelBlock)
        emit changed(m_key);
}

void CKeyReferenceWidget::enterEvent(QEvent* event) {
    m_dropDownHoverTimer->stop();
    // Placed anew at each entry, because the line may have moved or changed its size since;
    // raise() then puts the strip above its siblings in the window.
    resetDropDownButtons();
    m_dropDownButtons->raise();
    m_dropDownButtons->show();
    QWidget::enterEvent(event);
}

void CKeyReferenceWidget::leaveEvent(QEvent* event) {
    m_dropDownHoverTimer->start();
    QWidget::leaveEvent(event);
}

// The strip is not in this widget's layout, so it has to be realigned with the line by hand while
// it is shown.
void CKeyReferenceWidget::resizeEvent(QResizeEvent* event) {
    if (m_dropDownButtons && m_dropDownButtons->isVisible())
        resetDropDownButtons();
    QWidget::resizeEvent(event);
}

bool CKeyReferenceWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_dropDownButtons) {
        if (event->type() == QEvent::Enter) {
            m_dropDownHoverTimer->stop();
            return true;
        }
        if (event->type() == QEvent::Leave) {
            m_dropDownHoverTimer->start();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CKeyReferenceWidget::resetDropDownButtons() {
    QWidget* top = window();
    // As a child of this widget the strip would be clipped to its area. The parent is checked each
    // time since the widget may have come into another window, and setParent() hides the strip, so
    // its visibility is restored.
    if (m_dropDownButtons->parentWidget() != top) {
        const bool visible = m_dropDownButtons->isVisible();
        m_dropDownButtons->setParent(top);
        m_dropDownButtons->setVisible(visible);
    }
    const int height = m_dropDownButtons->layout()->minimumSize().height();
    // The lower left corner of the line in window coordinates: a line at (20, 0) and 25 high, in a
    // widget at (100, 40), puts the strip at (120, 65).
    const QPoint topLeft =
        mapTo(top, QPoint(m_textbox->x(), m_textbox->y() + m_textbox->height()));
    m_dropDownButtons->setGeometry(topLeft.x(), topLeft.y(), m_textbox->width(), height);
}
