#ifndef LUMORA_UTIL_CPOINTERS_H
#define LUMORA_UTIL_CPOINTERS_H

class CSwordBackend;
class CLanguageMgr;
class CDisplayTemplateMgr;
namespace InfoDisplay {
class CInfoDisplay;
}

/// Process-wide registry of the shared managers. Classes that use them often
/// derive from it; the accessors are static and may be called from anywhere.
class CPointers {
public:
    struct PointerCache {
        CSwordBackend* backend = nullptr;
        CLanguageMgr* languageMgr = nullptr;
        InfoDisplay::CInfoDisplay* infoDisplay = nullptr;
        CDisplayTemplateMgr* displayTemplateMgr = nullptr;
    };

    CPointers() = default;
    virtual ~CPointers() = default;

    static CSwordBackend* backend() { return m_pointerCache.backend; }
    /// Registers the backend and takes ownership of it.
    static void setBackend(CSwordBackend* backend);

    /// Made on the first call.
    static CLanguageMgr* languageMgr();
    /// Made on the first call.
    static CDisplayTemplateMgr* displayTemplateManager();

    static InfoDisplay::CInfoDisplay* infoDisplay() { return m_pointerCache.infoDisplay; }
    /// Registers the panel, or forgets it with null; the registry does not
    /// own it.
    static void setInfoDisplay(InfoDisplay::CInfoDisplay* infoDisplay);

    static void deleteBackend();
    static void deleteLanguageMgr();
    static void deleteDisplayTemplateMgr();

private:
    static PointerCache m_pointerCache;
};

#endif
