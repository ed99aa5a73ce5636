#pragma once
// CGLCageOutput: the small element at the exit end of a cage station. The station hands it single
// loads, which it passes on to its own next device at once.
#include "core/GLElement.h"

class CGLCageOutput : public CGLElement {
    KX_DECLARE_SERIAL(CGLCageOutput)
public:
    CGLCageOutput() = default;
    CGLCageOutput(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* station);
    ~CGLCageOutput() override;

    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void SelectHeldObjects() override;
    int Init() override;
    // Offers the load to the next device when there is room for half its length; the next
    // device's answer (0 without a next device or room).
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int MoveBy(float dx, float dy, float dz) override;
    CGLElement* CreateInstance() override;
    // The next device's entry space for this part; 0 without a next device.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    float GetEntrySpaceOfNext(CGLElement* sender, CGLElement* load) override;
    // World coordinates through the station's position and y rotation.
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    void RemoveReference(CGLElement* element) override;
    bool IsSteppable() override { return false; }

private:
    int m_nPartDataVersion = 1;
};
