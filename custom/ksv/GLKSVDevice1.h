#pragma once
// CGLKSVDevice1: a small pass-through device of the KSV line. It holds nothing: every load offered
// to it is turned a quarter turn in footprint (its length and width are exchanged) and handed
// straight on to the next device.
#include "core/GLElement.h"

class CGLKSVDevice1 : public CGLElement {
    KX_DECLARE_SERIAL(CGLKSVDevice1)
public:
    static constexpr const char* kNamePrefix = "KSV_DEVICE1_";

    CGLKSVDevice1();
    // Unless the document is closing: the group and the parent forget the device.
    ~CGLKSVDevice1() override;

    // After the element part one spare int: written, skipped on reading.
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // The load turned, then handed on when the next device has room for half its new length; a
    // refused load keeps its former footprint.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The next device's room for the turned load (the load is put back before answering).
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    // Nothing to do between hand-overs: the device sleeps.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    CGLElement* CreateInstance() override;
    int EditProperties() override;

    int GetSpare() const { return m_nSpare; }

private:
    int m_nSpare = 1;
};
