/*
 * Holds the one process-wide set of manager pointers. The language and template managers are made
 * on first use, the backend is handed in and owned, and the info display is only borrowed; the
 * delete functions reset their pointer to null.
 */
#include "util/cpointers.h"

#include "backend/managers/cdisplaytemplatemgr.h"
#include "backend/managers/clanguagemgr.h"
#include "backend/managers/cswordbackend.h"

#include <QtGlobal>

CPointers::PointerCache CPointers::m_pointerCache;

void CPointers::setBackend(CSwordBackend* backend) {
    Q_ASSERT(m_pointerCache.backend == 0);
    delete m_pointerCache.backend;
    m_pointerCache.backend = backend;
}

CLanguageMgr* CPointers::languageMgr() {
    // After deleteLanguageMgr the pointer is null, so a later call makes a new manager.
    if (!m_pointerCache.languageMgr)
        m_pointerCache.languageMgr = new CLanguageMgr();
    return m_pointerCache.languageMgr;
}

CDisplayTemplateMgr* CPointers::displayTemplateManager() {
    if (!m_pointerCache.displayTemplateMgr)
        m_pointerCache.displayTemplateMgr = new CDisplayTemplateMgr();
    return m_pointerCache.displayTemplateMgr;
}

void CPointers::setInfoDisplay(InfoDisplay::CInfoDisplay* infoDisplay) {
    // Asserts that one panel is not replaced by another without a null in between.
    Q_ASSERT(!infoDisplay || m_pointerCache.infoDisplay == 0);
    m_pointerCache.infoDisplay = infoDisplay;
}

void CPointers::deleteBackend() {
    delete m_pointerCache.backend;
    m_pointerCache.backend = nullptr;
}

void CPointers::deleteLanguageMgr() {
    delete m_pointerCache.languageMgr;
    m_pointerCache.languageMgr = nullptr;
}

void CPointers::deleteDisplayTemplateMgr() {
    delete m_pointerCache.displayTemplateMgr;
    m_pointerCache.displayTemplateMgr = nullptr;
}
