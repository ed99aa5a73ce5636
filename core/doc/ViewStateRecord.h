#pragma once
// What one 3D view keeps in the model file: camera, layer mask, its saved viewpoints and recorded
// path, the frame's window placement, the camera element it looks through and its steps. The
// document keeps the records read until the views take them.
#include "fw/List.h"

class CArchive;
class CViewPoint;

struct CViewStateRecord {
    CViewStateRecord() = default;
    ~CViewStateRecord();
    CViewStateRecord(const CViewStateRecord&) = delete;
    CViewStateRecord& operator=(const CViewStateRecord&) = delete;

    // Version (3), layer mask, distance, target x y z, elevation, azimuth, the two viewpoint lists,
    // placement flags and length, maximised and minimised positions, normal rectangle, show
    // command, camera-element view flag and index; from version 2 four steps and four reserved
    // floats; from version 3 the reserved option.
    void Serialize(CArchive& ar);

    int m_nVersion = 3;
    int m_nLayerMask = 255;
    float m_fDistance = 20.0f;
    float m_fTargetX = 0, m_fTargetY = 0, m_fTargetZ = 0;
    float m_fElevation = 0, m_fAzimuth = 0;
    CListT<CViewPoint*> m_listViewpoints{10};  // owned records
    CListT<CViewPoint*> m_listViewpointPath{10};
    int m_nPlacementFlags = 0;
    int m_nPlacementLength = 44;
    int m_ptMaxPosition[2] = {-1, -1};
    int m_ptMinPosition[2] = {-1, -1};
    int m_rcNormalPosition[4] = {0, 0, 0, 0};
    int m_nShowCmd = 1;
    int m_bCameraElementView = 0;
    int m_nCameraElementIndex = 0;
    float m_fStepX = 0, m_fStepZ = 0, m_fStepAngle = 0, m_fZoomFactor = 0;
    float m_fReservedViewValues[4] = {0, 0, 0, 0};
    int m_nReservedViewOption = 0;
    // The version the record was read with: before 2 the stream holds no steps and reserved
    // values, before 3 no reserved option; a view applying it keeps its own for those.
    int m_nStreamVersion = 3;
};
