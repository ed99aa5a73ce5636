#include "devices/conveyors/sorters/GLVerticalCompactSorter.h"

#include <GL/gl.h>

#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "core/InstanceCounters.h"
#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLVerticalCompactSorter, CGLCompactSorter, VERSIONABLE_SCHEMA | 1)

namespace {

// Row 33234: an upright piece at the click; it stands on the floor (no track height).
const AddDeviceOperation kAddVerticalPiece(33234, [](const AddDevicePlacement& p) -> CGLElement* {
    auto* piece = new CGLVerticalCompactSorter;
    piece->Init();
    piece->SetHeight(0.0f);
    return PlaceNewDevice(piece, p);
});
}  // namespace

CGLVerticalCompactSorter::CGLVerticalCompactSorter() { m_fHeight = 0.0f; }

CGLVerticalCompactSorter::CGLVerticalCompactSorter(float x, float y, float z, CString name, int number,
                                                   CKorvexDoc* document) {
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
    m_fHeight = 0.0f;
}

CGLElement* CGLVerticalCompactSorter::CreateInstance() {
    auto* piece = new CGLVerticalCompactSorter;
    NameNewElementInstance(piece, kNamePrefix);
    return piece;
}

// ---- Geometry ------------------------------------------------------------------------------------

void CGLVerticalCompactSorter::SectionPointToWorld(CVect3f& p) {
    // The turn by 90 degrees about z: the track's x axis points up.
    const float x = p.x;
    p.x = -p.y;
    p.y = x;
    PointToWorld(p);
}

void CGLVerticalCompactSorter::ComputeEndPoints() {
    const float start[3] = {0.0f, 0.0f, 0.0f};
    const float end[3] = {0.0f, GetLength(), 0.0f};  // (L, 0, 0) of the turned frame
    PieceToWorld(start, m_fStartPoint);
    PieceToWorld(end, m_fEndPoint);
    // The upright piece is placed without the track height.
    m_fStartPoint[1] -= m_fHeight;
    m_fEndPoint[1] -= m_fHeight;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLVerticalCompactSorter::Draw(DrawingView* view, int showAll, int solid) {
    // Stands on its position (no track height), its track's x axis turned to point up.
    if (!BeginSorterDraw(view, showAll, solid, 0.0f)) return;
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    DrawTrays(view, showAll, solid, 90.0f);
    const bool showHidden = BeginTrackDraw(false, showAll);
    if (m_bDisplayFlag2 || showHidden) DrawTrack(solid);
    if (m_bDisplayFlag3 || showHidden) DrawArrow(GetLength());
    EndSorterDraw(view, showAll, solid);
}

void CGLVerticalCompactSorter::DrawTrack(int solid) {
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    DrawSlantedTrackBar(solid, m_fWidth / 4.0f);
}
