// CGLCarrousel: drawing of the stored loads at their moving spans, the base plinth, the span
// frames, the plates between strata and the arrows.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/storage/stores/GLCarrousel.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DrawingView.h"
#include "gfx/SmallShapes.h"

namespace {
// Half discs and half rings: 180 degrees in 10 divisions, flat.
void DrawHalfRing(double height, double radialWidth, double outerRadius, int solid) {
    // With radialWidth equal to outerRadius the band closes to a filled half disc, as DrawBase
    // uses it; a smaller width leaves a ring, as under DrawPartitionPlate.
    DrawArcBand(height, radialWidth, outerRadius, 0.0, 180.0, 10, solid);
}
} // namespace

void CGLCarrousel::Draw(DrawingView* view, int showAll, int solid) {
    int drawLoads = 1;
    // The prologue leaves a matrix pushed that the glPopMatrix at the end takes off, so no path
    // may return in between.
    const int drawFrame = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawLoads);
    if (drawLoads || drawFrame) {
        if (IsSelected() || IsCapturePending()) {
            SetCapturePending(0);
            // The matrices are captured while the carrousel's placement is still on the stack;
            // after the pop they would belong to the surroundings.
            if (view) GetLocalMatrixRecord().Capture(view->GetCameraMatrices());
        }
        if (m_pBehaviour) m_pBehaviour->Draw(view, showAll, solid, drawLoads, drawFrame);
    }
    glPopMatrix();
}

void CGLCarrousel::DrawContents(DrawingView* view, int pick, int mode, int drawLoads, int drawFrame) {
    const float cw = GetCellWidth(), cl = GetCellLength(), ch = GetCellHeight();
    const float bar = GetRackBarDiameter(), base = GetRack1stLevelHeight();
    const int k = GetSpanCellCount(), n = m_nStratumLevelCount;
    // H is one stratum's height, n cells between n + 1 bars, and T is the pitch from stratum to
    // stratum. With n = 3, bars of 0.1, cells of 1.0 and a partition of 0.2, H is 3.4 and T is
    // 3.6.
    const float H = float(n + 1) * bar + float(n) * ch;
    const float T = H + m_fStratumPartition;

    if (drawLoads) {
        // The goods boxes that stand for hidden pallets are picked as the carrousel.
        glLoadName(GLuint(GetElementNumber()));
        glPushMatrix();
        glTranslatef(0.0f, base + bar, 0.0f);
        // z of the centre of a span's first cell, measured from the span's middle. With k = 3,
        // cells of 1.0 and bars of 0.1 it is 1.7 - 0.5 - 0.1 = 1.1, and the cells then stand at
        // 1.1, 0 and -1.1.
        const float q = (float(k + 1) * bar + float(k) * cl) / 2.0f - cl / 2.0f - bar;
        for (CObject* o : GetStoredLoads()) {
            auto* load = static_cast<CGLElement*>(o);
            const int localBay = GetLocalBay(load->GetBay());
            const int span = GetSpanOfBay(localBay), stratum = GetStratumOfLevel(load->GetLevel());
            // C and D are the cell's column in its span and row in its stratum, both from zero.
            // Local bay 5 in span 2 with k = 3 gives C = 1; level 5 in stratum 3 with n = 2 gives
            // D = 0.
            const int C = localBay - (span - 1) * k - 1;
            const int D = load->GetLevel() - (stratum - 1) * n - 1;
            glPushMatrix();
            // The span transform comes before the cell offsets, so these are measured in the
            // span's own frame and turn with it.
            ApplySpanTransform(GetSpanPosition(span, stratum));
            glTranslatef(0.0f, float(stratum - 1) * T, q);
            glTranslatef(cw / 2.0f, (ch + bar) * float(D), -(bar + cl) * float(C));
            if (GetPalletVisible()) {
                load->Draw(view, pick, mode);
            } else {
                SetGLColor(GetColor3Red(), GetColor3Green(), GetColor3Blue());
                ApplySelectionColor();
                DrawFloorBox(double(cw), double(ch), double(cl), mode);
            }
            glPopMatrix();
        }
        glPopMatrix();
    }

    if (drawFrame) {
        glLoadName(GLuint(GetElementNumber()));
        DrawBase(mode);
        glPushMatrix();
        // The frames begin on top of the plinth; the loads above start one bar higher because they
        // rest on the frame's lowest shelf.
        glTranslatef(0.0f, base, 0.0f);
        for (int i = 1; i <= m_nStratumCount; ++i) {
            // Set again for each stratum, because DrawPartitionPlate changes to colour 2 at the
            // end of the pass.
            SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
            ApplySelectionColor();
            for (int j = 1; j <= GetSpanCount(); ++j) {
                glPushMatrix();
                ApplySpanTransform(GetSpanPosition(j, i));
                DrawSpanFrame(mode);
                glPopMatrix();
            }
            // These moves are not popped inside the loop and add up, H and then the partition,
            // which keeps the frames at the same pitch T as the loads.
            glTranslatef(0.0f, H, 0.0f);
            DrawPartitionPlate(mode);
            glTranslatef(0.0f, m_fStratumPartition, 0.0f);
        }
        glPopMatrix();
    }

    if (m_bArrowVisible && drawLoads)
        for (const auto* arrows : {&m_aInArrows, &m_aOutArrows})
            for (CGLEditLocationArrow* arrow : *arrows)
                if (arrow) arrow->Draw(view, pick, mode);
}

void CGLCarrousel::DrawBase(int solid) {
    const float W = GetWidth(), length = GetLength(), height = GetRack1stLevelHeight();
    SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
    ApplySelectionColor();
    glPushMatrix();
    glTranslatef(W / 2.0f, 0.0f, W / 2.0f);
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    DrawHalfRing(height, W / 2.0f, W / 2.0f, solid);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(W / 2.0f, 0.0f, length / 2.0f);
    // The box fills the gap between the centres of the half discs. For a length of 6 and W of 2 it
    // is 4 long around z = 3, with the discs at z = 1 and z = 5.
    DrawFloorBox(double(W), double(height), double(length - W), solid);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(W / 2.0f, 0.0f, length - W / 2.0f);
    DrawHalfRing(height, W / 2.0f, W / 2.0f, solid);
    glPopMatrix();
}

void CGLCarrousel::DrawPartitionPlate(int solid) {
    const float W = GetWidth(), cw = GetCellWidth(), length = GetLength(), sp = m_fStratumPartition;
    // Radius of the loop's inner edge. With W = 3 and cells 1 wide it is 0.5, and the straight
    // strips at x = 2 and x = 1 lie the same 0.5 from the middle, so they meet the half rings.
    const float r = W / 2.0f - cw;
    SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
    ApplySelectionColor();
    glPushMatrix();
    glTranslatef(W / 2.0f, 0.0f, W / 2.0f);
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    DrawHalfRing(sp, sp, r + sp / 2.0f, solid);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(W / 2.0f, 0.0f, length - W / 2.0f);
    DrawHalfRing(sp, sp, r + sp / 2.0f, solid);
    glPopMatrix();
    for (float x : {W - cw, cw}) {
        glPushMatrix();
        glTranslatef(x, 0.0f, length / 2.0f);
        DrawFloorBox(double(sp), double(sp), double(length - W), solid);
        glPopMatrix();
    }
}

void CGLCarrousel::DrawSpanFrame(int solid) {
    const float cw = GetCellWidth(), cl = GetCellLength(), ch = GetCellHeight(), bar = GetRackBarDiameter();
    const int k = GetSpanCellCount(), n = m_nStratumLevelCount;
    const float H = float(n + 1) * bar + float(n) * ch;
    const float spanLength = float(k) * cl + float(k + 1) * bar;
    glPushMatrix();
    // The back panel takes x from -bar to 0, which leaves 0 to cw free for the goods.
    glTranslatef(-bar / 2.0f, 0.0f, 0.0f);
    DrawFloorBox(double(bar), double(H), double(spanLength), solid);
    glPopMatrix();
    for (int i = 0; i <= k; ++i) {
        glPushMatrix();
        // Uprights stand at both ends and between the cells, hence k + 1 of them. With k = 3,
        // cells of 1.0 and bars of 0.1 they are centred at z = -1.65, -0.55, 0.55 and 1.65.
        glTranslatef((cw + bar) / 2.0f - bar, 0.0f, bar / 2.0f - spanLength / 2.0f + float(i) * (cl + bar));
        DrawFloorBox(double(cw + bar), double(H), double(bar), solid);
        glPopMatrix();
    }
    for (int i = 0; i <= n; ++i) {
        glPushMatrix();
        glTranslatef((cw + bar) / 2.0f - bar, float(i) * (ch + bar), 0.0f);
        DrawFloorBox(double(cw + bar), double(bar), double(spanLength), solid);
        glPopMatrix();
    }
}
