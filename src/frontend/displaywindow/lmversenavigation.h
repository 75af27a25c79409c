#ifndef LUMORA_FRONTEND_DISPLAYWINDOW_LMVERSENAVIGATION_H
#define LUMORA_FRONTEND_DISPLAYWINDOW_LMVERSENAVIGATION_H

#include "backend/keys/cswordversekey.h"
#include "frontend/displaywindow/lmactioncollection.h"

#include <QAction>
#include <QCoreApplication>

class CDisplayWindow;

/// What the windows of verse-keyed works share: the moves by book, chapter
/// and verse, and the end of their reload.
class LmVerseNavigation {
    Q_DECLARE_TR_FUNCTIONS(LmVerseNavigation)

public:
    /// Adds the six moves with their default shortcuts.
    static void insertKeyboardActions(LmActionCollection* a);

    /// Connects the six moves of the window's collection to its slots of the
    /// same names and adds them to the window, so their shortcuts work.
    template <typename Window>
    static void connectActions(Window* w) {
        const struct {
            const char* name;
            void (Window::*slot)();
        } moves[] = {
            {"nextBook", &Window::nextBook},         {"previousBook", &Window::previousBook},
            {"nextChapter", &Window::nextChapter},   {"previousChapter", &Window::previousChapter},
            {"nextVerse", &Window::nextVerse},       {"previousVerse", &Window::previousVerse},
        };
        for (const auto& move : moves) {
            QAction* const action = w->actionCollection()->action(QLatin1String(move.name));
            QObject::connect(action, &QAction::triggered, w, move.slot);
            w->addAction(action);
        }
    }

    /// One step of the window's verse key from where the window stands; when
    /// it moved, the window's chooser shows it and the window renders it.
    static void step(CDisplayWindow* w, bool forward, CSwordVerseKey::JumpType type);

    /// After a reload: book names in the current language, the chooser's
    /// content anew.
    static void reload(CDisplayWindow* w);
};

#endif
