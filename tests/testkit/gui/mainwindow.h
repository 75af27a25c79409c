#ifndef LUMORA_TESTKIT_MAINWINDOW_H
#define LUMORA_TESTKIT_MAINWINDOW_H

#include <QString>

class CDisplayWindow;
class Lumora;

namespace testkit {

/// Readies the folders and message boxes and shows a real main window of
/// 1200x800 without the start-up logo, once its window is exposed. Null when
/// any step fails. Call after useLibraries().
Lumora* startMainWindow();

/// Triggers the window's named action; fails the test when the action is
/// missing or disabled.
void triggerAction(CDisplayWindow* window, const char* name);

/// Path of a test artefact (a screenshot) under the build folder.
QString artefact(const QString& name);

} // namespace testkit

#endif
