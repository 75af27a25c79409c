#ifndef LUMORA_TESTS_ENDTOEND_FIRSTRUN_H
#define LUMORA_TESTS_ENDTOEND_FIRSTRUN_H

#include <QObject>
#include <QPointer>
#include <QString>

class Lumora;

/// The first run of the program on a fresh home: a reader's first session,
/// step by step, ended through File > Quit.
class TestFirstRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void freshStartShowsTheBookshelf();
    void bibleOpensFromTheBookshelf();
    void chaptersStepByKeysAndByReference();
    void secondBibleMakesTheWindowParallel();
    void hoveringAStrongsNumberShowsTheLexicon();
    void searchBuildsTheIndexAndOpensAHit();
    void verseDraggedToTheBookmarks();
    void anotherDisplayTemplateChangesThePage();
    void noteWrittenInThePersonalCommentary();
    void quitSavesTheSession();

private:
    QPointer<Lumora> m_main;
    QString m_hit; // the verse of the search hit opened
};

#endif
