#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_LMSHORTCUTSDIALOG_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_LMSHORTCUTSDIALOG_H

#include <QDialog>
#include <QString>

class QLabel;
class QRadioButton;

/// The small modal dialog that captures the keys of a first or second
/// shortcut. Every released key combination is sent as keyChangeRequest();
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
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QLabel* m_firstKeysLabel;
    QLabel* m_secondKeysLabel;
    QRadioButton* m_firstButton;
    QRadioButton* m_secondButton;
    QString m_firstKeys;
    QString m_secondKeys;
};

#endif
