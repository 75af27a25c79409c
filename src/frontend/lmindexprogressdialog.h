#ifndef LUMORA_FRONTEND_LMINDEXPROGRESSDIALOG_H
#define LUMORA_FRONTEND_LMINDEXPROGRESSDIALOG_H

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

/// The progress window of an index build: what is being indexed, a bar for
/// the current work, a bar for the whole list, and Cancel. Closing the
/// window or pressing Escape cancels as well.
class LmIndexProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit LmIndexProgressDialog(int workCount, QWidget* parent = nullptr);

    void setLabelText(const QString& text);
    /// Progress of the current work, 0 to 100.
    void setWorkValue(int percent);
    /// Progress of the whole list, 0 to 100 per work.
    void setValue(int value);
    int value() const;
    int maximum() const;
    bool wasCanceled() const { return m_canceled; }

public slots:
    void cancel();
    void reject() override;

signals:
    void canceled();

private:
    QLabel* m_label;
    QProgressBar* m_workBar;
    QProgressBar* m_totalBar;
    QPushButton* m_cancelButton;
    bool m_canceled = false;
};

#endif
