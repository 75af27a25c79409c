#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_LMSHORTCUTSDIALOG_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_LMSHORTCUTSDIALOG_H

#include <QDialog>
#include <Qt>
#include <QString>

class QLabel;
class QRadioButton;

/// The small modal dialog that captures the keys of a first or second
/// shortcut. Every released key combination is sent as keyChangeRequest(),
/// with the modifiers held when the key went down;
/// the keys are shown only when the owner answers through
/// changeSelectedShortcut(). Keys are passed in the portable text form.
class LmShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    explicit LmShortcutsDialog(QWidget* parent = nullptr);

    QString getFirstKeys() const { return m_firstKeys; }
    QString getSecondKeys() const { return m_secondKeys; }
    void setFirstKeys(const QString& keys);
    void setSecondKeys(const QString& keys);

    /// Puts the keys into the label of the shortcut chosen by the radio buttons.
    void changeSelectedShortcut(const QString& keys);

signals:
    void keyChangeRequest(const QString& keys);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QLabel* m_firstKeysLabel;
    QLabel* m_secondKeysLabel;
    QRadioButton* m_firstButton;
    QRadioButton* m_secondButton;
    QString m_firstKeys;
    QString m_secondKeys;
    /// The key last pressed and the modifiers held at its press.
    int m_pressedKey = 0;
    Qt::KeyboardModifiers m_pressedModifiers;
};

#endif
