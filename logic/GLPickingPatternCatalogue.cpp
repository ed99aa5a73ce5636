#include "logic/GLPickingPatternCatalogue.h"

#include "logic/PickingPatternInfo.h"

KX_IMPLEMENT_SERIAL(CGLPickingPatternCatalogue, CGLElement, 1)

CGLPickingPatternCatalogue::~CGLPickingPatternCatalogue() {
    while (!m_patterns.IsEmpty()) delete m_patterns.RemoveHead();
}

int CGLPickingPatternCatalogue::FindPattern(const CString& name, CPickingPatternInfo* out) {
    for (CObject* o : m_patterns) {
        auto* pattern = static_cast<CPickingPatternInfo*>(o);
        if (pattern->GetName() != name) continue;
        if (out) out->CopyFrom(*pattern);
        return 1;
    }
    return 0;
}

void CGLPickingPatternCatalogue::AddPattern(CPickingPatternInfo* pattern) {
    if (pattern) m_patterns.AddTail(pattern);
}
