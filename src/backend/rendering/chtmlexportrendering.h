#ifndef LUMORA_CHTMLEXPORTRENDERING_H
#define LUMORA_CHTMLEXPORTRENDERING_H

#include "backend/managers/cswordbackend.h"
#include "backend/rendering/ctextrendering.h"

namespace Rendering {

/** Renders key trees to HTML for saving and copying; entry names are plain keys. */
class CHTMLExportRendering : public CTextRendering {
public:
    struct Settings {
        Settings(bool addText_ = true) : addText(addText_) {}
        /** Write each entry's text, not only its name. */
        bool addText;
    };

    CHTMLExportRendering(const Settings& settings,
                         const CSwordBackend::DisplayOptions& displayOptions,
                         const CSwordBackend::FilterOptions& filterOptions);
    ~CHTMLExportRendering() override = default;

protected:
    QString renderEntry(const KeyTreeItem& item, CSwordKey* key = nullptr) override;
    QString finishText(const QString& text, const KeyTree& tree) override;
    void initRendering() override;
    virtual QString entryLink(const KeyTreeItem& item, CSwordModuleInfo* module);

    CSwordBackend::DisplayOptions m_displayOptions;
    CSwordBackend::FilterOptions m_filterOptions;
    Settings m_settings;
    /** While entryLink runs: the key standing on the entry in the entry's work. */
    CSwordKey* m_entryKey = nullptr;

private:
    /** The language attributes and direction of the work last rendered. */
    const CSwordModuleInfo* m_attributesOf = nullptr;
    QString m_langAttr;
    QString m_direction;
};

} // namespace Rendering

#endif
