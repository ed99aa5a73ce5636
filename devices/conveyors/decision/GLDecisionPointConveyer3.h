#pragma once
// CGLDecisionPointConveyer3: the Cross form of the decision-point conveyor, with a first branch to
// the right and a second to the left. It sets and stores the second branch's barcode and
// destination rules, which only this form uses.
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"

class CGLDecisionPointConveyer3 : public CGLDecisionPointConveyer {
    KX_DECLARE_SERIAL(CGLDecisionPointConveyer3)
public:
    static constexpr int kCrossVersion = 3;

    CGLDecisionPointConveyer3();

    void Serialize(CArchive& ar) override;
    // Two branch exits.
    bool GetEntryInfo(int* a, int* b) override;
    // The second branch's rules and the branch-end choice "ignore"; the values the base holds stay.
    int Init() override;

    void SerializeCrossRecord(CArchive& ar);

protected:
    int m_nCrossVersion = kCrossVersion;
};
