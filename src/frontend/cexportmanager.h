#ifndef LUMORA_CEXPORTMANAGER_H
#define LUMORA_CEXPORTMANAGER_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "backend/managers/cswordbackend.h"
#include "backend/rendering/ctextrendering.h"
#include "util/cpointers.h"

class CSwordKey;
class CSwordModuleInfo;
class QProgressDialog;
namespace sword {
class ListKey;
}

/** Saves, copies and prints keys and key lists, as HTML or plain text. */
class CExportManager : CPointers {
public:
    enum Format { FormatHtml = 0, FormatText = 1 };

    CExportManager(const QString& caption, bool showProgress, const QString& progressLabel,
                   const CSwordBackend::FilterOptions& filterOptions,
                   const CSwordBackend::DisplayOptions& displayOptions);
    ~CExportManager() override;

    bool saveKey(CSwordKey* key, Format format, bool addText);
    bool saveKeyList(sword::ListKey* list, CSwordModuleInfo* module, Format format, bool addText);
    bool saveKeyList(QList<CSwordKey*>& keys, Format format, bool addText);

    bool copyKey(CSwordKey* key, Format format, bool addText);
    bool copyKeyList(sword::ListKey* list, CSwordModuleInfo* module, Format format, bool addText);
    bool copyKeyList(QList<CSwordKey*>& keys, Format format, bool addText);

    bool printKey(CSwordKey* key, const CSwordBackend::DisplayOptions& displayOptions,
                  const CSwordBackend::FilterOptions& filterOptions);
    bool printKey(CSwordModuleInfo* module, const QString& startKey, const QString& stopKey,
                  const CSwordBackend::DisplayOptions& displayOptions,
                  const CSwordBackend::FilterOptions& filterOptions);
    bool printByHyperlink(const QString& hyperlink, const CSwordBackend::DisplayOptions& displayOptions,
                          const CSwordBackend::FilterOptions& filterOptions);
    bool printKeyList(sword::ListKey* list, CSwordModuleInfo* module,
                      const CSwordBackend::DisplayOptions& displayOptions,
                      const CSwordBackend::FilterOptions& filterOptions);
    bool printKeyList(const QStringList& keys, CSwordModuleInfo* module,
                      const CSwordBackend::DisplayOptions& displayOptions,
                      const CSwordBackend::FilterOptions& filterOptions);

private:
    const QString filterString(Format format);
    const QString getSaveFileName(Format format);
    QProgressDialog* progressDialog();
    void setProgressRange(int items);
    void incProgress();
    bool progressWasCancelled();
    void closeProgressDialog();

    /** Renders the text of one key (or of a verse range) for saving or copying. */
    QString keyText(CSwordKey* key, Format format, bool addText);
    bool writeFile(const QString& fileName, const QString& text, Format format);
    /** Items of a library key list of one work; steps the progress when asked to. */
    Rendering::CTextRendering::KeyTree listTree(sword::ListKey* list, CSwordModuleInfo* module, bool steps);
    /** Items of keys of their own works, stepping the progress. */
    Rendering::CTextRendering::KeyTree keysTree(const QList<CSwordKey*>& keys);
    /** Renders the tree, deletes its items and writes the text unless the progress was cancelled. */
    bool saveTree(const QString& fileName, Rendering::CTextRendering::KeyTree& tree, Format format, bool addText);
    /** Prints the tree unless the progress was cancelled and deletes its items. */
    bool printTree(Rendering::CTextRendering::KeyTree& tree, const CSwordBackend::DisplayOptions& displayOptions,
                   const CSwordBackend::FilterOptions& filterOptions);

    QString m_caption;
    QString m_progressLabel;
    bool m_showProgress;
    CSwordBackend::FilterOptions m_filterOptions;
    CSwordBackend::DisplayOptions m_displayOptions;
    QPointer<QProgressDialog> m_progressDialog;
};

#endif
