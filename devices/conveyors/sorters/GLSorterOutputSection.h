#pragma once
// CGLSorterOutputSection: the place on a compact sorter piece where trays push their loads off.
// Its name is the destination it serves; it passes every load on to the device after it (a cage
// station's input part as a rule) and asks that device for room.
#include "devices/conveyors/sections/GLOutputSection.h"

class CGLSorterOutputSection : public CGLOutputSection {
    KX_DECLARE_SERIAL(CGLSorterOutputSection)
public:
    static constexpr const char* kNamePrefix = "CMPTCT_OUTPUT_";

    CGLSorterOutputSection();
    // Placed at (x, y, z + 0.6) under the parent piece.
    CGLSorterOutputSection(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                           CGLElement* parent);
    CGLElement* CreateInstance() override;

    void Serialize(CArchive& ar) override;
    // The section answers room itself: its entry-space member reads back as saved.
    bool KeepsSavedEntrySpace() override { return true; }
    // The output section's list without colours 2 and 3, then "Visible" and "Arrow".
    void BuildParameterList(CPtrList* list) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    // Entry (-L/2, H, 0), exit (L/2, H, 0) and centre (L/4, 0, W/2).
    void UpdateReferencePoints(DrawingView* view) override;
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    float GetInputOffset() override { return GetX(); }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;

    virtual float GetOutputPosition() { return GetX(); }

protected:
    void SetSorterOutputDefaults();

    int m_nSorterOutputVersion = 1;

public:
    // ---- Destination match, asked by the sorter for every passing load ----
    // Whether the section's name is the destination (exact bytes), without copying the name.
    bool Serves(const CString& destination) const { return m_strName == destination; }
};
