#ifndef LUMORA_UTIL_GUI_TOOL_H
#define LUMORA_UTIL_GUI_TOOL_H

#include <QString>

class QLabel;
class QTextCodec;
class QWidget;

/// The tools of util::tool that need widgets.
namespace util {
namespace tool {

/// Writes the text with the codec through a temporary file renamed into
/// place, so a failed write keeps the old file. Asks before replacing an
/// existing file unless forceOverwrite is set. Shows an error box and returns
/// false when the file could not be written; a refused overwrite gives false.
bool savePlainFile(const QString& filename, const QString& text, bool forceOverwrite,
                   QTextCodec* fileCodec);

/// A word-wrapped label with a bold heading and a small explanation.
QLabel* explanationLabel(QWidget* parent, const QString& heading, const QString& text);
void initExplanationLabel(QLabel* label, const QString& heading, const QString& text);

/// The width of count capital letters "M" in the widget's font (the
/// application's when widget is null).
int mWidth(const QWidget* widget, int count);

} // namespace tool
} // namespace util

#endif
