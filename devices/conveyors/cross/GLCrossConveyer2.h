#pragma once
// CGLCrossConveyer2: the head-on crossing. Its two entries face each other on the main line (merge
// 1 from the -x end, merge 2 from the +x end) and both exits leave on the crossing line (branch 1
// to +z, branch 2 to -z), so every load turns. It shares the crossing's step, sheet and drawing;
// only the lane roles, the record, the placement by an arm end and the arms' layout differ.
//
// Lanes: 0 merge 1, 1 merge 2, 2 branch 1, 3 branch 2. Its runtime class names CGLElement as its
// base, so a kind-of test for the crossing does not match it.
#include "devices/conveyors/cross/GLCrossConveyer.h"

class CGLCrossConveyer2 : public CGLCrossConveyer {
    KX_DECLARE_SERIAL(CGLCrossConveyer2)
public:
    static constexpr int kRecordVersion2 = 3;
    static constexpr const char* kDefaultsSection2 = "CrossConveyer2";

    CGLCrossConveyer2();
    ~CGLCrossConveyer2() override = default;

    void Serialize(CArchive& ar) override;
    int Init() override;
    int ComputeCurve(int end, float angle, float* x, float* z, float px, float pz) override;
    void SyncDefaultParameters(int write) override;
    LaneRoles GetLaneRoles() const override { return {0, 1, 2, 3}; }

protected:
    bool TurnsAtCrossing(int /*lane*/, int /*exit*/) override { return true; }
    int GetArms(ArmDrawing arms[4]) override;
    void DrawLoads(DrawingView* view, int showAll, int solid) override;

    int m_nRecordVersion2 = kRecordVersion2;
};
