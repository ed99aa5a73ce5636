#include "devices/vehicles/GLDecisionPointCarTrackForm.h"

#include <cstdint>

#include "fw/ui/UiHost.h"

CGLDecisionPointCarTrackForm::CGLDecisionPointCarTrackForm(int form) {
    m_nVariantVersion = 1;
    m_nForm = form;
    // The Y form's section was read by the base; the form's own section follows.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
}

int CGLDecisionPointCarTrackForm::Init() {
    m_nVariantVersion = 1;
    return 0;
}

// The record version is written 1; read back, it is skipped.
void CGLDecisionPointCarTrackForm::Serialize(CArchive& ar) {
    CGLDecisionPointCarTrack::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(1);
        return;
    }
    int32_t skipped = 0;
    ar >> skipped;
}
