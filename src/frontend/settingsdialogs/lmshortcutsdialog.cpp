/*
 * Turns key events into shortcut text and holds two shortcuts until the caller reads them. A press
 * records the key and its modifiers, and the release builds the text and emits it without changing
 * either shortcut. The receiver hands keys back through changeSelectedShortcut(), which writes to
 * the shortcut whose radio button is checked. The stored strings are portable text, while the
 * labels show the platform's native form.
 */
#include "frontend/settingsdialogs/lmshortcutsdialog.h"

#include "util/gui/dialogutil.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Also true for 0 and Key_unknown, which name no usable key, so such events can neither start nor
// finish a shortcut.
bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt
           || key == 0 || key == Qt::Key_unknown;
}

// For display only: native text differs by platform and language, so it is not parsed back.
QString nativeText(const QString& portable) {
    return QKeySequence(portable, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

} // namespace

LmShortcutsDialog::LmShortcutsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Configure shortcuts"));
    setMinimumWidth(350);

    auto* const layout = new QVBoxLayout(this);
    auto* const grid = new QGridLayout;
    layout->addLayout(grid);

    const QString tip = tr("Select first or second shortcut and type the shortcut with keyboard");
    m_firstButton = new QRadioButton(tr("First shortcut"), this);
    m_firstButton->setObjectName(QStringLiteral("firstShortcut"));
    m_firstButton->setToolTip(tip);
    // One of the two must be checked from the start, or changeSelectedShortcut() would drop the
    // keys.
    m_firstButton->setChecked(true);
    grid->addWidget(m_firstButton, 0, 0);
    m_firstKeysLabel = new QLabel(this);
    m_firstKeysLabel->setObjectName(QStringLiteral("firstKeys"));
    m_firstKeysLabel->setToolTip(tip);
    m_firstKeysLabel->setMinimumWidth(100);
    m_firstKeysLabel->setFrameShape(QFrame::Panel);
    grid->addWidget(m_firstKeysLabel, 0, 1);

    m_secondButton = new QRadioButton(tr("Second shortcut"), this);
    m_secondButton->setObjectName(QStringLiteral("secondShortcut"));
    m_secondButton->setToolTip(tip);
    grid->addWidget(m_secondButton, 1, 0);
    m_secondKeysLabel = new QLabel(this);
    m_secondKeysLabel->setObjectName(QStringLiteral("secondKeys"));
    m_secondKeysLabel->setToolTip(tip);
    m_secondKeysLabel->setMinimumWidth(100);
    m_secondKeysLabel->setFrameShape(QFrame::Panel);
    grid->addWidget(m_secondKeysLabel, 1, 1);

    auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                               Qt::Horizontal, this);
    util::prepareDialogBox(buttons);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void LmShortcutsDialog::setFirstKeys(const QString& keys) {
    m_firstKeys = keys;
    m_firstKeysLabel->setText(nativeText(keys));
}

void LmShortcutsDialog::setSecondKeys(const QString& keys) {
    m_secondKeys = keys;
    m_secondKeysLabel->setText(nativeText(keys));
}

// Radio buttons with the same parent exclude each other, so just one of the two branches runs.
void LmShortcutsDialog::changeSelectedShortcut(const QString& keys) {
    if (m_firstButton->isChecked())
        setFirstKeys(keys);
    if (m_secondButton->isChecked())
        setSecondKeys(keys);
}

void LmShortcutsDialog::keyPressEvent(QKeyEvent* event) {
    // A modifier let go before the key still belongs to the shortcut.
    if (!event->isAutoRepeat() && !isModifierKey(event->key())) {
        m_pressedKey = event->key();
        m_pressedModifiers = event->modifiers();
    }
    // The base class still gets the event, so that Escape can reject the dialog.
    QDialog::keyPressEvent(event);
}

void LmShortcutsDialog::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its release; one request is enough.
    if (event->isAutoRepeat())
        return;
    const int key = event->key();
    if (isModifierKey(key))
        return;
    QString text = QKeySequence(key).toString(QKeySequence::PortableText);
    // A release without its press (the press went to another window) has
    // only its own modifiers.
    const Qt::KeyboardModifiers mods = key == m_pressedKey ? m_pressedModifiers : event->modifiers();
    // Forgotten after use, so that a later release without a press can't pick up old modifiers. 0
    // matches no key here, since isModifierKey() has already turned it away.
    m_pressedKey = 0;
    // Each modifier goes in front of the text so far: Q with Ctrl and Shift grows from "Q" to
    // "Shift+Q" to "Ctrl+Shift+Q".
    if (mods & Qt::AltModifier)
        text.prepend(QStringLiteral("Alt+"));
    if (mods & Qt::ShiftModifier)
        text.prepend(QStringLiteral("Shift+"));
    if (mods & Qt::ControlModifier)
        text.prepend(QStringLiteral("Ctrl+"));
    // Parsed again so that the modifiers stand in the toolkit's order.
    emit keyChangeRequest(
        QKeySequence(text, QKeySequence::PortableText).toString(QKeySequence::PortableText));
}
