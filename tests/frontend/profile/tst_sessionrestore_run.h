#ifndef LUMORA_TESTS_SESSIONRESTORE_RUN_H
#define LUMORA_TESTS_SESSIONRESTORE_RUN_H

#include <QObject>
#include <QPointer>

class Lumora;

/// One run of the program: the main window built as the program builds it,
/// which restores the start-up session, then a reader's steps, then Quit.
class TestSessionRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    /// A rich-text editor, the KJV at John 3:16 and a plain-text editor
    /// tiled side by side, the KJV window active when quitting.
    void leaveTiledWindows();
    /// The same three tiles in the same order, the KJV window active and
    /// John 3:16 in view; quitting again.
    void tiledWindowsComeBack();

private:
    void quit();

    QPointer<Lumora> m_main;
};

#endif
