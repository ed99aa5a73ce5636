#pragma once
// CGLCameraGate: a gate frame on a transport line that carries a camera. The first load that passes
// through while the gate is switched on takes the camera along (the load carries it from then on);
// afterwards the gate passes loads straight on.
#include "core/GLElement.h"

class CGLCameraGate : public CGLElement {
    KX_DECLARE_SERIAL(CGLCameraGate)
public:
    static constexpr const char* kNamePrefix = "CAMERA_GATE_";

    CGLCameraGate();

    // After the base record an int version (read and skipped).
    void Serialize(CArchive& ar) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Offers the load to the next device; with the gate's camera mounted on it first. A refused
    // load gets nothing: the camera goes back onto the gate where it stood.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The next device's entry space for the load (0 without a next device).
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    int EditProperties() override;
    // A drawing chosen on the sheet is read in; one switched off is emptied.
    int ApplyProperties() override;

protected:
    int m_nGateVersion = 1;
};
