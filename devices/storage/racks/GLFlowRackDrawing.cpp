// CGLFlowRack: how it draws its loads on their inclined lanes, its posts at both faces and its
// inclined levels (plates or beams).
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/storage/racks/GLFlowRack.h"

namespace {
// The spans along the rack: SpanCellCount cells each, the last one the cells left over.
struct Spans {
    // span is the length of a full span, last that of the final one and total the whole row along
    // z, all in length units; count is the number of spans, so a rack has count + 1 post lines.
    float span, last, total;
    int count;
};

// With 10 bays of length 1.2, 4 cells per span and 3 spans, a full span is 4.8, the last one holds
// 10 - 4 * 2 = 2 cells and is 2.4 long, and the total is 12.0, which is the bay count times the
// cell length.
Spans SpansOf(CGLFlowRack& rack) {
    const float cl = rack.GetCellLength();
    Spans s{};
    s.count = rack.GetSpanCount();
    s.span = float(rack.GetSpanCellCount()) * cl;
    s.last = float(rack.GetBayCount() - rack.GetSpanCellCount() * (s.count - 1)) * cl;
    s.total = float(s.count - 1) * s.span + s.last;
    return s;
}
} // namespace

void CGLFlowRack::Draw(DrawingView* view, int showAll, int solid) {
    int drawContents = 1;
    // The prologue leaves a matrix pushed. The matching pop at the end of the method stands
    // outside the if, so the stack stays balanced when nothing is drawn.
    const int drawFrame = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawContents);
    CaptureMatrixWhenDue(view);
    if ((showAll || IsVisible()) && (drawContents || drawFrame)) {
        const int topLevel = GetLevelCount();
        if (drawContents)
            for (CObject* o : GetStoredLoads()) {
                auto* load = static_cast<CGLElement*>(o);
                float x = 0.0f, y = 0.0f, z = 0.0f;
                // Only y and z are applied below; x is left out, so any offset that the load's own
                // drawing adds along x runs down the tilted lane instead of along the floor.
                GetCellOffsets(1, load->GetBay(), load->GetLevel(), &x, &y, &z);
                const bool flat = m_bKeepTopLevelFlat && load->GetLevel() == topLevel;
                glPushMatrix();
                glTranslatef(0.0f, y, z);
                // The turn follows the translation, so the lane pivots about its x = 0 end at the
                // height of its level; a positive angle lifts the far end.
                glRotatef(flat ? 0.0f : m_fSlopeAngle, 0.0f, 0.0f, 1.0f);
                load->Draw(view, showAll, solid);
                glPopMatrix();
            }
        if (drawFrame) {
            // The pick name is loaded after the loads are drawn, so posts and levels answer with
            // the rack's number whatever name a load left behind.
            glLoadName(GLuint(GetElementNumber()));
            DrawFrame(solid);
            DrawLevels(solid);
        }
    }
    glPopMatrix();
}

void CGLFlowRack::DrawFrame(int solid) {
    const float b = GetRackBarDiameter();
    const float top = float(GetLevelCount() - 1) * GetCellHeight() + GetRack1stLevelHeight();
    const float slope = m_bKeepTopLevelFlat ? 0.0f : m_fRackSlopeHeight;
    // The far post ends flush with the cells: 5 cells of width 1.2 and a bar of 0.1 give 5.9, the
    // post's centre lies at 5.95 and its outer face at 6.0.
    const float entryX = float(m_nRackDepthCount) * GetCellWidth() - b;
    const Spans spans = SpansOf(*this);
    float z = 0.0f;
    for (int i = 0; i <= spans.count; ++i) {
        SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
        ApplySelectionColor();
        glPushMatrix();
        glTranslatef(0.5f * b, 0.5f * top, z);
        DrawBox(b, top, b, solid);
        glPopMatrix();
        SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
        ApplySelectionColor();
        glPushMatrix();
        glTranslatef(0.5f * b + entryX, 0.5f * (top + slope), z);
        DrawBox(b + 0.01f, top + slope + 0.01f, b + 0.01f, solid);
        glPopMatrix();
        // For 3 spans the steps are span, span, last, which puts the post pairs at 0, span, 2 *
        // span and total; the step after the final pair is not used.
        z += i + 1 < spans.count ? spans.span : spans.last;
    }
}

void CGLFlowRack::DrawLevels(int solid) {
    const float b = GetRackBarDiameter();
    const Spans spans = SpansOf(*this);
    SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
    ApplySelectionColor();
    for (int level = 1; level <= GetLevelCount(); ++level) {
        // The centre lies half a bar below the level line, so the top face meets the line at x =
        // 0: a first level at 0.3 with a bar of 0.1 gives 0.25.
        const float y = GetRack1stLevelHeight() - 0.5f * b + float(level - 1) * GetCellHeight();
        const bool flat = m_bKeepTopLevelFlat && level == GetLevelCount();
        glPushMatrix();
        glTranslatef(0.0f, y, 0.0f);
        glRotatef(flat ? 0.0f : m_fSlopeAngle, 0.0f, 0.0f, 1.0f);
        if (GetForm() == 0) {
            glPushMatrix();
            glTranslatef(0.5f * m_fLaneLength, 0.0f, 0.5f * spans.total);
            // Posts are centred on 0 and on the total, so the extra bar carries the plate to the
            // outer faces of the end posts.
            DrawBox(m_fLaneLength, b, spans.total + b, solid);
            glPopMatrix();
        } else {
            float z = 0.0f;
            for (int i = 0; i <= spans.count; ++i) {
                glPushMatrix();
                glTranslatef(0.5f * m_fLaneLength, 0.0f, z);
                // Each beam is one bar shorter than the lane and so ends on the centre lines of
                // the two cross bars drawn below.
                DrawBox(m_fLaneLength - b, b, b, solid);
                glPopMatrix();
                z += i + 1 < spans.count ? spans.span : spans.last;
            }
            for (float x : {0.5f * b, m_fLaneLength - 0.5f * b}) {
                glPushMatrix();
                glTranslatef(x, 0.0f, 0.5f * spans.total);
                DrawBox(b, b, spans.total, solid);
                glPopMatrix();
            }
        }
        glPopMatrix();
    }
}
