#pragma once
// CGLLifterIOPoint: the mark of one floor of a lift, a child the lift creates and draws. It stands
// on the lift's axis at the floor's height and shows the floor's put-in side (an arrow towards the
// platform) and take-out side (an arrow away from it).
#include "core/GLElement.h"

class CGLLifter;

class CGLLifterIOPoint : public CGLElement {
    KX_DECLARE_SERIAL(CGLLifterIOPoint)
public:
    static constexpr const char* kNamePrefix = "LIFTER_IO_POINT_";
    static constexpr const char* kTypeText = "Lifter IO Point";
    static constexpr int kRecordVersion = 1;

    CGLLifterIOPoint();
    ~CGLLifterIOPoint() override;
    CGLLifterIOPoint(const CGLLifterIOPoint&) = delete;
    CGLLifterIOPoint& operator=(const CGLLifterIOPoint&) = delete;

    // A new point named with the prefix and a unique number, drawn by its parent, entered in the
    // document.
    static CGLLifterIOPoint* Create(CKorvexDoc& document);

    // After the element's record: the version (1); read back, its four bytes are skipped.
    void Serialize(CArchive& ar) override;
    int Init() override;
    bool IsSteppable() override { return false; }
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    // The point goes back onto the lift's axis (x and z 0, no turn) at its height.
    int ApplyProperties() override;
    CGLLifter* GetLifter();

    // The centre and the three corners (x, z; two base corners, then the apex) of the put-in mark
    // (takeOut 0) or the take-out mark (1) for a side vector (u, v) and a platform of width W and
    // length L, in the point's frame.
    static void MarkTriangle(int takeOut, float u, float v, float W, float L, float corners[3][2]);

private:
    int m_nPointVersion = kRecordVersion;
};
