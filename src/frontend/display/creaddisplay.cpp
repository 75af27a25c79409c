/*
 * Prints what a reading window shows, choosing the range by the type of work. A Bible prints the
 * chapter around the current verse, a lexicon or commentary the current entry, and a book the
 * current tree position. Printing an anchor uses the link stored by setActiveAnchor() instead and
 * needs no module.
 */
#include "frontend/display/creaddisplay.h"

#include <QObject>
#include <memory>

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/keys/cswordtreekey.h"
#include "backend/keys/cswordversekey.h"
#include "frontend/cexportmanager.h"
#include "frontend/displaywindow/creadwindow.h"

CReadDisplay::CReadDisplay(CReadWindow* readWindow) : CDisplay(readWindow) {}

CReadDisplay::~CReadDisplay() = default;

bool CReadDisplay::print(TextPart type, const CSwordBackend::DisplayOptions& displayOptions,
                         const CSwordBackend::FilterOptions& filterOptions) {
    CDisplayWindow* window = parentWindow();
    if (!window)
        return false;
    CSwordKey* const key = window->key();
    CSwordModuleInfo* const module = key->module();

    // The manager is built with the window's options, while each print call below passes on the
    // options given by the caller.
    CExportManager mgr(QObject::tr("Print keys"), false, QString(), window->filterOptions(),
                       window->displayOptions());

    switch (type) {
        case All: {
            if (!module)
                return false;
            switch (module->type()) {
                case CSwordModuleInfo::Bible: {
                    auto* vk = dynamic_cast<CSwordVerseKey*>(key);
                    if (!vk)
                        return false;
                    // The range is a separate key, so the window's own key does not move.
                    const std::unique_ptr<CSwordVerseKey> range = vk->chapterRange();
                    // The bound accessors share one temporary key: take each text at once.
                    const QString start = QString::fromUtf8(CSwordVerseKey::parseableText(range->getLowerBound()));
                    const QString stop = QString::fromUtf8(CSwordVerseKey::parseableText(range->getUpperBound()));
                    mgr.printKey(module, start, stop, displayOptions, filterOptions);
                    break;
                }
                case CSwordModuleInfo::Lexicon:
                case CSwordModuleInfo::Commentary:
                    // The same key as start and stop limits the printout to one entry.
                    mgr.printKey(module, key->key(), key->key(), displayOptions, filterOptions);
                    break;
                case CSwordModuleInfo::GenericBook: {
                    auto* tree = dynamic_cast<CSwordTreeKey*>(key);
                    if (!tree)
                        return false;
                    // Both are copies of the same position, so start and stop are equal and the
                    // window's key is left alone.
                    CSwordTreeKey startKey(*tree);
                    CSwordTreeKey stopKey(*tree);
                    mgr.printKey(module, startKey.key(), stopKey.key(), displayOptions, filterOptions);
                    break;
                }
                default:
                    break;
            }
            break;
        }
        case AnchorWithText:
            if (hasActiveAnchor())
                mgr.printByHyperlink(activeAnchor(), displayOptions, filterOptions);
            break;
        default:
            break;
    }
    // Also reached when nothing was handed over, as with an unlisted type of work or no active
    // anchor; false means only that the window, module or expected key type was lacking.
    return true;
}
