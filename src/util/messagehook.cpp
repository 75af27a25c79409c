/*
 * Passes backend messages to one process-wide hook, or logs them and picks an answer itself while
 * none is set.
 */
#include "util/messagehook.h"

#include <QtGlobal>

namespace util {

namespace {
MessageHook currentHook = nullptr;
}

void setMessageHook(MessageHook hook) { currentHook = hook; }

MessageHook messageHook() { return currentHook; }

int showBackendMessage(MessageKind kind, const QString& title, const QString& text,
                       int buttons, int defaultButton) {
    if (currentHook)
        return currentHook(kind, title, text, buttons, defaultButton);
    qWarning("%s: %s", qUtf8Printable(title), qUtf8Printable(text));
    if (kind == MessageKind::Question) {
        // Nobody can answer: the safe answer, whatever the default.
        constexpr int no = 0x10000, cancel = 0x400000;
        // No takes precedence over Cancel; a question offering neither falls through to the
        // default answer below.
        if (buttons & no)
            return no;
        if (buttons & cancel)
            return cancel;
    }
    return defaultButton != 0 ? defaultButton : 0x400;
}

} // namespace util
