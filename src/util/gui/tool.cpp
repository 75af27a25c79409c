/*
 * Saves text files with user feedback and provides small label and font-width helpers.
 * savePlainFile settles the overwrite question first, then writes through a QSaveFile and reports
 * failures through showSaveError.
 */
#include "util/gui/tool.h"

#include "util/gui/dialogutil.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextStream>
#include <QtDebug>

namespace util {
namespace tool {

namespace {

// The exact reason goes to the log, while the user sees a general translated text.
void showSaveError(const QString& filename, const QString& reason) {
    qWarning() << "savePlainFile:" << filename << reason;
    QMessageBox::critical(nullptr, QCoreApplication::translate("QObject", "Error"),
                          QStringLiteral("<qt>%1<br/><b>%2</b></qt>")
                              .arg(QCoreApplication::translate("QObject", "The file couldn't be saved."),
                                   QCoreApplication::translate("QObject", "Please check permissions etc.")));
}

} // anonymous namespace

bool savePlainFile(const QString& filename, const QString& text, bool forceOverwrite,
                   QTextCodec* fileCodec) {
    Q_ASSERT(fileCodec);
    if (QFile::exists(filename) && !forceOverwrite) {
        const QString question =
            QStringLiteral("<qt><b>%1</b><br/>%2</qt>")
                .arg(QCoreApplication::translate("QObject", "The file already exists."),
                     QCoreApplication::translate("QObject", "Do you want to overwrite it?"));
        // Closing the box counts as a refusal, as does any answer other than Yes.
        if (util::showQuestion(nullptr, QCoreApplication::translate("QObject", "Overwrite File?"), question,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return false;
    }

    QSaveFile file(filename);
    if (!file.open(QIODevice::WriteOnly)) {
        showSaveError(filename, file.errorString());
        return false;
    }
    QTextStream out(&file);
    out.setCodec(fileCodec);
    out << text;
    // The stream buffers its output. Without this flush the status check could miss a write error,
    // and commit() could put an incomplete file in place.
    out.flush();
    // After a stream error commit() is skipped, and the destructor of QSaveFile then discards the
    // temporary file.
    if (out.status() != QTextStream::Ok || !file.commit()) {
        showSaveError(filename, file.errorString());
        return false;
    }
    return true;
}

void initExplanationLabel(QLabel* label, const QString& heading, const QString& text) {
    // Both strings go in as HTML, so markup in them takes effect. The dash appears just when both
    // are present, and its "pre" style keeps the double spaces that HTML would collapse.
    QString labelText;
    if (!heading.isEmpty())
        labelText += QStringLiteral("<b>") + heading + QStringLiteral("</b>");
    if (!heading.isEmpty() && !text.isEmpty())
        labelText += QStringLiteral("<span style=\"white-space:pre\">  -  </span>");
    if (!text.isEmpty())
        labelText += QStringLiteral("<small>") + text + QStringLiteral("</small>");
    label->setText(labelText);
    label->setWordWrap(true);
    label->setMargin(1);
    label->setFrameStyle(QFrame::Box | QFrame::Sunken);
}

QLabel* explanationLabel(QWidget* parent, const QString& heading, const QString& text) {
    // A parent widget owns the label; with a null parent the caller does.
    QLabel* const label = new QLabel(parent);
    initExplanationLabel(label, heading, text);
    return label;
}

int mWidth(const QWidget* widget, int count) {
    // Measures one string of count letters rather than multiplying the width of a single "M".
    const QString ms(count, QLatin1Char('M'));
    if (widget != nullptr)
        return widget->fontMetrics().horizontalAdvance(ms);
    return QFontMetrics(QApplication::font()).horizontalAdvance(ms);
}

} // namespace tool
} // namespace util
