#pragma once
// CGLDecisionPointCarTrackForm: what the right, left and three-way decision-point car tracks add
// to the Y form: their own form code and a record version after the track's record.
#include "devices/vehicles/GLDecisionPointCarTrack.h"

class CGLDecisionPointCarTrackForm : public CGLDecisionPointCarTrack {
public:
    explicit CGLDecisionPointCarTrackForm(int form);
    void Serialize(CArchive& ar) override;
    int Init() override;

protected:
    int m_nVariantVersion = 1;
};
