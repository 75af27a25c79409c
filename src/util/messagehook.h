#ifndef LUMORA_UTIL_MESSAGEHOOK_H
#define LUMORA_UTIL_MESSAGEHOOK_H

#include <QString>

/// The backend shows messages to the user (a failed index build, say) without
/// depending on widgets: it calls showBackendMessage, and the frontend
/// installs a hook that opens a real message box. Buttons use the values of
/// QMessageBox::StandardButton (Ok 0x400, Yes 0x4000, No 0x10000).
namespace util {

enum class MessageKind { Warning, Information, Critical, Question };

using MessageHook = int (*)(MessageKind kind, const QString& title,
                            const QString& text, int buttons, int defaultButton);

/// Installs the hook; null restores the fallback, which logs a warning and
/// answers the default button (Ok when there is none), but a question No (or
/// Cancel) whatever its default. The hook shows the text as plain text.
void setMessageHook(MessageHook hook);
/// The hook installed now, or null.
MessageHook messageHook();

int showBackendMessage(MessageKind kind, const QString& title, const QString& text,
                       int buttons = 0x400, int defaultButton = 0);

} // namespace util

#endif
