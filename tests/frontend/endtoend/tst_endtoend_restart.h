#ifndef LUMORA_TESTS_ENDTOEND_RESTART_H
#define LUMORA_TESTS_ENDTOEND_RESTART_H

#include <QObject>
#include <QPointer>

class Lumora;

/// The next run of the program on the same home: what the first run left
/// is there again.
class TestAfterRestart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sessionComesBackWithItsTemplate();
    void noteComesBackInTheEditorAndThePage();
    void bookmarkComesBackAndOpens();
    void worksInstalledFromALocalAndAnFtpSourceThenRemoved();
    void quitAgain();

private:
    QPointer<Lumora> m_main;
};

#endif
