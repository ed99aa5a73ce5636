#pragma once
// CGLCageInput: the small element at the entry end of a cage station. Loads handed to it go
// straight to its station; it has no room of its own. Created, parented and removed by the station.
#include "core/GLElement.h"

class CGLCageInput : public CGLElement {
    KX_DECLARE_SERIAL(CGLCageInput)
public:
    CGLCageInput() = default;
    // Placed at (x, y, z) in the station, named and numbered, offset (3 x, 0, 0) from the station.
    CGLCageInput(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* station);
    ~CGLCageInput() override;

    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    // The station's position plus the offset.
    void GetCenterPosition(float* x, float* y, float* z) override;
    int Init() override;
    // The station takes the load (its answer); an arrival is logged for this part.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Moves in the station's frame unless the status value is set.
    int MoveBy(float dx, float dy, float dz) override;
    CGLElement* CreateInstance() override;
    // The station's entry space for this part.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    void RemoveReference(CGLElement* element) override;
    bool IsSteppable() override { return false; }

private:
    int m_nPartDataVersion = 1;
};
