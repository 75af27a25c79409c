#ifndef LUMORA_CPRINTER_H
#define LUMORA_CPRINTER_H

#include <QObject>
#include <QString>

#include "backend/rendering/cdisplayrendering.h"

class QWebPage;

namespace Printing {

/**
 * Prints a key tree: renders it with plain entry names into the display
 * template (page type "printer"), loads it into an off-screen web page and
 * prints that through the print dialog.
 */
class CPrinter : public QObject, public Rendering::CDisplayRendering {
    Q_OBJECT

public:
    /** The object gets no parent; the creator deletes the printer. */
    CPrinter(QObject* parent, const CSwordBackend::DisplayOptions& displayOptions,
             const CSwordBackend::FilterOptions& filterOptions);
    ~CPrinter() override;

    void printKeyTree(const KeyTree& tree);

    /**
     * While a file name is set, every printer prints into that PDF file instead
     * of showing the print dialog. For tests; an empty name restores the dialog.
     */
    static void setPdfOutputFile(const QString& fileName);

protected:
    QString entryLink(const KeyTreeItem& item, CSwordModuleInfo* module) override;
    QString renderEntry(const KeyTreeItem& item, CSwordKey* key = nullptr) override;
    QString finishText(const QString& text, const KeyTree& tree) override;

private:
    QWebPage* m_htmlPage;
};

} // namespace Printing

#endif
