#pragma once
// CGLPickingPatternCatalogue: the device that holds the model's picking patterns, looked up by
// name, and edited in the registration dialog its context menu opens. It is drawn as a box with
// the letter "P"; the patterns are stored with it.
#include "core/GLElement.h"
#include "core/doc/ModelLookupSources.h"
#include "fw/List.h"

class CGLPickingPatternCatalogue : public CGLElement, public CPickingPatternSource {
    KX_DECLARE_SERIAL(CGLPickingPatternCatalogue)
public:
    CGLPickingPatternCatalogue() { CGLPickingPatternCatalogue::Init(); }
    ~CGLPickingPatternCatalogue() override;
    CGLPickingPatternCatalogue(const CGLPickingPatternCatalogue&) = delete;
    CGLPickingPatternCatalogue& operator=(const CGLPickingPatternCatalogue&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    // Version 1, its size and colours; the patterns stay.
    int Init() override;
    bool IsSteppable() override { return false; }
    // The element's record, the version (not kept on reading) and the patterns with their class.
    void Serialize(CArchive& ar) override;
    // A floor box in colour 1 with the letter "P" in colour 2 above it.
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    // Nothing beyond what the sheet writes back: 1.
    int ApplyProperties() override { return 1; }
    // The first pattern of exactly that name is copied into out: 1; 0 (out unchanged) when none.
    int FindPattern(const CString& name, CPickingPatternInfo* out) override;
    // Appends the pattern; the catalogue owns it.
    void AddPattern(CPickingPatternInfo* pattern);
    // The patterns (CPickingPatternInfo), in order.
    const CObList& GetPatterns() const { return m_patterns; }

    enum : UINT { ID_EDIT_PATTERNS = 33704 };
    enum : int { kContextMenuPopup = 129 };
    enum : UINT { IDS_P_COLOR = 12305 };
    // The registration dialog on copies of the patterns; OK replaces the patterns by the dialog's,
    // in its order; Cancel changes nothing.
    void EditPatterns();
    void GetContextMenu(DrawingView* view, int x, int y) override;

private:
    int m_nVersion = 1;
    CObList m_patterns{10};  // CPickingPatternInfo, owned
};
