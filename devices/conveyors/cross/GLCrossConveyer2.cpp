// The head-on crossing: construction, record, defaults section, placement by an arm end and the
// layout of its arms and lanes in the drawing.
#include "devices/conveyors/cross/GLCrossConveyer2.h"

#include <GL/gl.h>

#include "core/ProfileDefaults.h"
#include "devices/loads/RecordLayout.h"
#include "fw/ui/UiHost.h"

// The record names the element as base: the crossing's kind-of tests leave the head-on one out.
KX_IMPLEMENT_SERIAL(CGLCrossConveyer2, CGLElement, VERSIONABLE_SCHEMA | 1)

// The crossing's construction (and its settings-file section) comes first.
CGLCrossConveyer2::CGLCrossConveyer2() { CGLCrossConveyer2::Init(); }

int CGLCrossConveyer2::Init() {
    m_nRecordVersion2 = kRecordVersion2;
    SetBuiltInDefaults();
    m_fBranchRotationAngle = 90.0f;
    ComputeGeometry();
    if (!GetUiHost().IsCtrlHeld()) CGLCrossConveyer2::SyncDefaultParameters(0);
    return 0;
}

void CGLCrossConveyer2::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (UsesCurrentRecordLayout(ar)) SerializeRecord(ar, true);
}

void CGLCrossConveyer2::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection2, path); },
        [this](const CString& path) {
            ReadDefaultParameters(kDefaultsSection2, path);
            ComputeGeometry();
        });
}

int CGLCrossConveyer2::ComputeCurve(int end, float angle, float* x, float* z, float px, float pz) {
    float adjusted = angle;
    float half = m_fLength * 0.5f;
    if (m_nQueriedPort == 1) {
        // Merge 2 faces merge 1: its end lies on the main line, the exit on the crossing line.
        if (end == 0) {
            adjusted = angle - 180.0f;
        } else {
            adjusted = angle - 90.0f;
            half = m_fBranchLength * 0.5f;
        }
    } else if (end != 0) {
        adjusted = angle + 90.0f;
        half = m_fBranchLength * 0.5f;
    }
    return PlaceByEnd(end, angle, adjusted, half, x, z, px, pz);
}

int CGLCrossConveyer2::GetArms(ArmDrawing arms[4]) {
    arms[0] = {0.0f, m_fLength, {m_fColor2R, m_fColor2G, m_fColor2B}, 1, 0};                  // merge 1, -x
    arms[1] = {180.0f, m_fLength, {m_fColor3R, m_fColor3G, m_fColor3B}, 1, 1};                // merge 2, +x
    arms[2] = {90.0f, m_fBranchLength, {m_fColor4[0], m_fColor4[1], m_fColor4[2]}, 0, 0};    // branch 1, +z
    arms[3] = {-90.0f, m_fBranchLength, {m_fColor5[0], m_fColor5[1], m_fColor5[2]}, 0, 0};     // branch 2, -z
    return 4;
}

void CGLCrossConveyer2::DrawLoads(DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    glTranslatef(0.0f, m_fHeight + m_fBeamHeight * 0.5f, 0.0f);
    // Lane 0 from the -x end; lane 1 from the +x end; lane 2 from the centre to +z; lane 3 to -z.
    const struct {
        float turn, shift;
    } frames[4] = {{0.0f, -m_fLength * 0.5f}, {180.0f, -m_fLength * 0.5f}, {-90.0f, 0.0f}, {90.0f, 0.0f}};
    for (int lane = 0; lane < 4; ++lane) {
        glPushMatrix();
        glRotatef(frames[lane].turn, 0.0f, 1.0f, 0.0f);
        glTranslatef(frames[lane].shift, 0.0f, 0.0f);
        DrawLoadList(Lane(lane), view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
}
