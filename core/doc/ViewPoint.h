#pragma once
// One camera record of a view's saved viewpoints or recorded path.
#include "fw/DateTime.h"
#include "fw/Object.h"

class CGLElement;

class CViewPoint : public CObject {
    KX_DECLARE_SERIAL(CViewPoint)
public:
    CViewPoint() = default;

    // Current layout: data version (7), the six camera floats, start and end time, end-valid
    // flag, three stereo values, layer mask, repeat flag, time span, difference-mode flag, camera
    // element. Files without the model header hold the six camera floats only (read, like every
    // version before 4, with all layers shown).
    void Serialize(CArchive& ar) override;

    // A span in whole seconds as the viewpoint schedule and its time dialog count them: the
    // seconds plus a few millionths of a second, truncated.
    static long WholeSeconds(const COleDateTimeSpan& span) {
        return long(span.m_span * 86400.0 + 5.787037037037037e-6);
    }

    float m_fDistance = 20.0f;
    float m_fTargetX = 0, m_fTargetY = 0, m_fTargetZ = 0;
    float m_fElevation = 0, m_fAzimuth = 0;
    COleDateTime m_startTime;
    COleDateTime m_endTime;
    int m_bEndValid = 0;
    float m_fStereo[3] = {0, 0, 0};
    int m_nLayerMask = 0;
    int m_bRepeat = 0;
    int m_bDifferenceMode = 0;
    COleDateTimeSpan m_span;
    CGLElement* m_pCameraElement = nullptr;
    int m_nVersion = 7;
};
