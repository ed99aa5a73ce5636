#pragma once
// CGLPickingPatternCatalogue: the device that holds the model's picking patterns, looked up by
// name, and edited in the registration dialog its context menu opens. Its record, drawing and
// sheet come with the device itself.
#include "core/GLElement.h"
#include "core/doc/ModelLookupSources.h"
#include "fw/List.h"

class CGLPickingPatternCatalogue : public CGLElement, public CPickingPatternSource {
    KX_DECLARE_SERIAL(CGLPickingPatternCatalogue)
public:
    CGLPickingPatternCatalogue() = default;
    ~CGLPickingPatternCatalogue() override;
    CGLPickingPatternCatalogue(const CGLPickingPatternCatalogue&) = delete;
    CGLPickingPatternCatalogue& operator=(const CGLPickingPatternCatalogue&) = delete;

    bool IsSteppable() override { return false; }
    // The first pattern of exactly that name is copied into out: 1; 0 (out unchanged) when none.
    int FindPattern(const CString& name, CPickingPatternInfo* out) override;
    // Appends the pattern; the catalogue owns it.
    void AddPattern(CPickingPatternInfo* pattern);
    // The patterns (CPickingPatternInfo), in order.
    const CObList& GetPatterns() const { return m_patterns; }

    enum : UINT { ID_EDIT_PATTERNS = 33704 };
    enum : int { kContextMenuPopup = 129 };
    // The registration dialog on copies of the patterns; OK replaces the patterns by the dialog's,
    // in its order; Cancel changes nothing.
    void EditPatterns();
    void GetContextMenu(DrawingView* view, int x, int y) override;

private:
    CObList m_patterns{10};  // CPickingPatternInfo, owned
};
