// The rack's cell lamps and how the rack draws itself, its stored loads and its frame.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/RackDrawing.h"
#include "devices/storage/racks/GLRack.h"
#include "fw/ui/UiHost.h"
#include "gfx/DrawingView.h"

// ---- Lamp table ----------------------------------------------------------------------------------

int CGLRack::GetCellTableSize() {
    if (m_nBayCount < 1 || m_nLevelCount < 1) return 0;
    // Calculated in float, so large counts cannot overflow an int before the range check.
    const float cells = float(m_nBayCount) * float(m_nLevelCount) * m_fRackCount;
    // Checked before the cast: a product past the int range (or not a number) has no table.
    if (!(cells >= 0.0f && cells < 2147483520.0f)) return 0;
    // The fraction is cut off, as in BuildCells: 3 bays, 3 levels and a count of 1.5 give 13
    // cells.
    return int(cells);
}

// Every lamp becomes black, including the lit ones, so the colours have to be set again
// afterwards.
void CGLRack::ResizeLampTable() { m_aCellLampColors.assign(size_t(GetCellTableSize()) * 3, 0.0f); }

// Uses the layout of CellIndex and gives a cell number, not a float position. With 5 bays starting
// at 11 and 3 levels, face 1, bay 13, level 2 gives 5 * 1 + 3 - 1 = 7, whose colour lies at floats
// 21 to 23.
int CGLRack::LampIndex(int face, int bay, int level) {
    const int local = bay - m_nStartBay + 1;
    const int top = m_bDisableMaxLevel ? m_nLevelCount - 1 : m_nLevelCount;
    if (face < 1 || local < 1 || level < 1 || float(face) > m_fRackCount || local > m_nBayCount || level > top)
        return -1;
    return m_nBayCount * ((face - 1) * m_nLevelCount + level - 1) + local - 1;
}

// Reads GetRackHeight, so the level lines must be computed before this.
void CGLRack::ComputeEndLamps() {
    m_dEndLampElevation = 1.075;
    m_dEndLampWidth = 0.25 * m_fCellWidth;
    m_dEndLampHeight = 0.25 * 0.25 * m_fCellWidth;
    const double height = GetRackHeight();
    // On a low rack the lamps move down to stay within its height. A cell width of 1.2 gives a
    // lamp height of 0.075, so a rack 1.0 high puts them at 0.925 instead of 1.075.
    if (height < m_dEndLampHeight + 1.075) m_dEndLampElevation = height - m_dEndLampHeight;
}

void CGLRack::SetCellColor(int face, int bay, int level, float r, float g, float b) {
    // In mode 1 a bay has a single lamp, kept at the middle level: level 3 for both 4 and 5
    // levels. DrawCellLamps picks the same level, so the two formulas must stay equal.
    if (m_nLampMode == 1) level = m_nLevelCount / 2 + 1;
    const int index = LampIndex(face, bay, level);
    if (index < 0 || size_t(index) * 3 + 2 >= m_aCellLampColors.size()) return;
    const float rgb[3] = {r, g, b};
    // m_afLampColor follows the last colour set, and the lamps at the rack's ends are drawn with
    // it.
    for (int c = 0; c < 3; ++c) m_aCellLampColors[size_t(index) * 3 + c] = m_afLampColor[c] = rgb[c];
}

void CGLRack::RestoreCellColor(int face, int bay, int level) {
    if (m_nLampMode == 1) level = m_nLevelCount / 2 + 1;
    const int index = LampIndex(face, bay, level);
    if (index < 0 || size_t(index) * 3 + 2 >= m_aCellLampColors.size()) return;
    for (int c = 0; c < 3; ++c) m_aCellLampColors[size_t(index) * 3 + c] = m_afLampOffColor[c];
    // The end lamps go back to the off colour only once no cell in the whole table differs from
    // it; one cell still lit leaves them as they are.
    for (size_t i = 0; i < m_aCellLampColors.size(); ++i)
        if (m_aCellLampColors[i] != m_afLampOffColor[i % 3]) return;
    for (int c = 0; c < 3; ++c) m_afLampColor[c] = m_afLampOffColor[c];
}

// Also sets the off colour that RestoreCellColor returns to, and overwrites the cells that are lit
// at the moment.
void CGLRack::SetRackColor(float r, float g, float b) {
    const float rgb[3] = {r, g, b};
    for (int c = 0; c < 3; ++c) m_afLampOffColor[c] = m_afLampColor[c] = rgb[c];
    for (size_t i = 0; i < m_aCellLampColors.size(); ++i) m_aCellLampColors[i] = rgb[i % 3];
}

// A location outside the table answers black rather than leaving the caller's array unset.
void CGLRack::GetCellLampColor(int face, int bay, int level, float rgb[3]) {
    const int index = LampIndex(face, bay, level);
    const bool inTable = index >= 0 && size_t(index) * 3 + 2 < m_aCellLampColors.size();
    for (int c = 0; c < 3; ++c) rgb[c] = inTable ? m_aCellLampColors[size_t(index) * 3 + c] : 0.0f;
}

// ---- Drawing -------------------------------------------------------------------------------------

bool CGLRack::BeginRackDraw(DrawingView* view, int showAll, int solid, int& drawContents, int& drawFrame) {
    // The prologue leaves the rack's matrix pushed. When nothing is to be drawn it is popped here;
    // on true the caller has to pop it.
    drawFrame = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawContents);
    if (!drawContents && !drawFrame) {
        glPopMatrix();
        return false;
    }
    // Has to come while the rack's placement is on the matrix stack, otherwise the captured matrix
    // would not be the rack's.
    CaptureMatrixWhenDue(view);
    return true;
}

void CGLRack::Draw(DrawingView* view, int showAll, int solid) {
    int drawContents = 1, drawFrame = 1;
    if (!BeginRackDraw(view, showAll, solid, drawContents, drawFrame)) return;
    // Drawn before the visibility test, so the barrier is still shown when the rack itself is
    // hidden.
    if (m_pBarrierElement && drawContents) m_pBarrierElement->Draw(view, showAll, solid);
    if (showAll || IsVisible()) {
        if (drawContents) DrawStoredLoads(view, showAll, solid);
        if (m_nLampMode != 0 && drawFrame)
            DrawCellLamps(2.0f * m_fRackBarDiameter, 0.95f * m_fRackBarDiameter, 1, solid);
        if (drawContents)
            for (CObject* o : m_lstIOPoints) static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
        // Loaded after the contents, so that picking the shelving reports the rack's number
        // whatever name was loaded last.
        glLoadName(GLuint(GetElementNumber()));
        if (drawFrame) DrawRackShelving(this, view, showAll, solid, m_fRackBarDiameter, m_afSpanWidths, m_afLevelLines);
    }
    // Pairs with the push in BeginRackDraw and is reached for a hidden rack too.
    glPopMatrix();
}

void CGLRack::CaptureMatrixWhenDue(DrawingView* view) {
    // A selected rack is captured on every draw, any other rack once per request. The request is
    // used up even when there is no view.
    if (!IsSelected() && !m_bCapturePending) return;
    m_bCapturePending = 0;
    if (view) m_localMatrix.Capture(view->GetCameraMatrices());
}

void CGLRack::DrawStoredLoads(DrawingView* view, int showAll, int solid) {
    if (!showAll && !GetPalletVisible()) return;
    // Every stored load at its own cell, also one the cells forgot when they were rebuilt alone.
    for (CObject* o : m_lstLinks1) {
        auto* load = static_cast<CGLElement*>(o);
        float x = 0.0f, y = 0.0f, z = 0.0f;
        GetCellOffsets(1, load->GetBay(), load->GetLevel(), &x, &y, &z);
        glTranslatef(x, y, z);
        load->Draw(view, showAll, solid);
        // Moves back by hand instead of pushing a matrix, which relies on the load's Draw leaving
        // the matrix as it found it.
        glTranslatef(-x, -y, -z);
    }
}

void CGLRack::DrawCellLamps(float depth, float height, int sides, int solid) {
    // Mode 1 draws one row of lamps at the middle level, other modes one row per level.
    const int firstLevel = m_nLampMode == 1 ? m_nLevelCount / 2 + 1 : 1;
    const int lastLevel = m_nLampMode == 1 ? firstLevel : m_nLevelCount;
    for (int l = firstLevel; l <= lastLevel; ++l)
        for (int b = m_nStartBay; b < m_nStartBay + m_nBayCount; ++b) {
            float x = 0.0f, y = 0.0f, z = 0.0f;
            GetCellOffsets(1, b, l, &x, &y, &z);
            const int index = LampIndex(1, b, l);
            if (index < 0 || size_t(index) * 3 + 2 >= m_aCellLampColors.size()) {
                // The lamp table does not fit the cells: the lamp keeps the colour set last. The
                // box is shown once per rack (drawing runs every frame), and after the frame: a
                // modal box never opens inside a paint.
                if (!m_bLampTableReported) {
                    // Set before posting, so the next frame does not queue the box again.
                    m_bLampTableReported = 1;
                    GetUiHost().Post([] { UiMessageBox("DEBUG 有必要。", MB_OK); });
                }
            } else {
                SetGLColorV(&m_aCellLampColors[size_t(index) * 3]);
            }
            glPushMatrix();
            // GetCellOffsets answers the middle of the cell, so half a cell width brings the lamp
            // to the edge; it hangs half its own height below the level line.
            glTranslatef(x + 0.5f * m_fCellWidth, y - 0.5f * height, z);
            DrawBox(0.01f, height, depth, solid);
            glPopMatrix();
            // Two sides add the same lamp on the opposite edge, in the colour already set.
            if (sides == 2) {
                glPushMatrix();
                glTranslatef(x - 0.5f * m_fCellWidth, y - 0.5f * height, z);
                DrawBox(0.01f, height, depth, solid);
                glPopMatrix();
            }
        }
    SetGLColorV(m_afLampColor);
    glPushMatrix();
    glTranslatef(0.5f * m_fCellWidth, float(m_dEndLampElevation), -0.02f);
    DrawBox(float(m_dEndLampWidth), float(m_dEndLampHeight), 0.01f, solid);
    // Added to the translation above: -0.02 plus the length plus 0.02 puts the second lamp exactly
    // at the rack's length.
    glTranslatef(0.0f, 0.0f, GetRackLength() + 0.02f);
    DrawBox(float(m_dEndLampWidth), float(m_dEndLampHeight), 0.01f, solid);
    glPopMatrix();
}

void CGLRack::DrawPosts(int solid) {
    const float w = m_fCellWidth - 0.04f;
    // Worked out from equal cell heights, not from the level lines: 4 levels of 1.5 over a first
    // level of 0.3 give 4.8.
    const float postHeight = float(m_nLevelCount - 1) * m_fCellHeight + m_fRack1stLevelHeight;
    const float ends[2] = {0.0f, float(m_nBayCount) * m_fCellLength};
    // Shifts the coloured bands outwards at both ends, so that they do not disappear inside the
    // thin end panel.
    const float markSide[2] = {-0.005f, 0.005f};
    for (int e = 0; e < 2; ++e) {
        // Set again for each end because the bands change the current colour. The selection colour
        // comes second so that it can replace the base colour.
        SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
        ApplySelectionColor();
        glPushMatrix();
        glTranslatef(0.5f * m_fCellWidth, 0.5f * postHeight, ends[e]);
        DrawBox(w, postHeight, 0.005f, solid);
        glPopMatrix();
        // The band is 0.15 high around 1.0, so it is left out on posts too short to carry it; the
        // second band around 1.65 has its own limit.
        if (postHeight > 1.15f) {
            SetGLColorV(m_afPostColor1);
            glPushMatrix();
            glTranslatef(0.5f * m_fCellWidth, 1.0f, ends[e] + markSide[e]);
            DrawBox(w, 0.15f, 0.008f, solid);
            glPopMatrix();
        }
        if (postHeight > 1.75f) {
            SetGLColorV(m_afPostColor2);
            glPushMatrix();
            glTranslatef(0.5f * m_fCellWidth, 1.65f, ends[e] + markSide[e]);
            DrawBox(w, 0.1f, 0.008f, solid);
            glPopMatrix();
        }
    }
}
