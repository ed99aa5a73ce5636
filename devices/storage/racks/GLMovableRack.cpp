/*
 * Implements one movable rack on top of the CGLRack storage: its set-up and record, the signed
 * travel time, the evenly spaced level geometry and its own frame drawing. The stock pushes
 * settings through the setters and then needs ComputeDrawingSizes to bring spans, level lines and
 * lamps in line with them. Travel is split in two: DecreaseMoveRestTime only counts the time and
 * MoveBy only shifts the position, so the caller has to keep them in step. Draw paints the loads
 * first, then the lamps, the frame and the end walls, inside the matrix that BeginRackDraw sets
 * up.
 */
#include "devices/storage/racks/GLMovableRack.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DrawingView.h"

KX_IMPLEMENT_SERIAL(CGLMovableRack, CGLRack, VERSIONABLE_SCHEMA | 1)

void CGLRack::SetPostColor(int which, float r, float g, float b) {
    // A which of 1 selects the first colour; every other value falls to the second.
    float* color = which == 1 ? m_afPostColor1 : m_afPostColor2;
    color[0] = r, color[1] = g, color[2] = b;
}

// While a constructor runs, virtual calls do not reach a more derived class, so the qualified call
// states what happens anyway: a subclass has to run its own Init.
CGLMovableRack::CGLMovableRack() { CGLMovableRack::Init(); }

CGLMovableRack::CGLMovableRack(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                               CGLElement* stock) {
    // Init writes default sizes and flags, so it has to run before the values given by the
    // arguments are set.
    CGLMovableRack::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
    SetParent(stock);
}

CGLMovableRack::~CGLMovableRack() {
    // The base takes the stored loads out of the document; a grouped rack's group forgets it.
    if (m_pDocument && m_pDocument->IsClosing()) return;
    // This runs before the base destructor, while the stored loads are still in place. In a
    // closing document the elements are being deleted wholesale and the group may already be gone,
    // hence the early return above.
    if (IsGrouped() && GetGroup()) GetGroup()->RemoveReference(this);
}

int CGLMovableRack::Init() {
    // The base defaults go in first, since the sizes and the flag below replace some of them.
    CGLRack::Init();
    m_nMovableRackVersion = kMovableRackVersion;
    m_fMoveRestTime = 0.0f;
    SetLength(0.8f);
    SetWidth(1.0f);
    SetHeight(5.0f);
    // Display flag 3 is the one behind GetWallVisible, so a new rack starts without its end walls.
    SetDisplayFlag3(0);
    return 1;
}

void CGLMovableRack::Serialize(CArchive& ar) {
    CGLRack::Serialize(ar);
    if (ar.IsStoring()) {
        m_nMovableRackVersion = kMovableRackVersion;
        ar << int32_t(m_nMovableRackVersion);
        ar << m_fMoveRestTime;
        return;
    }
    m_nMovableRackVersion = ReadRecordInt(ar);
    // A version 1 record ends after its version number, so such a rack loads at rest. From version
    // 2 on, a rack saved in the middle of a move keeps both the remaining time and its direction.
    m_fMoveRestTime = m_nMovableRackVersion > 1 ? ReadRecordFloat(ar) : 0.0f;
}

// ---- Travel --------------------------------------------------------------------------------------

float CGLMovableRack::DecreaseMoveRestTime(float dt) {
    // The sign is the direction, so the step is taken off the magnitude: -2.0 with a dt of 0.5
    // becomes -1.5. The result isn't held at 0: 0.3 with the same dt becomes -0.2, and a caller
    // recognises the end of the move by the changed sign.
    const float sign = m_fMoveRestTime < 0.0f ? -1.0f : 1.0f;
    m_fMoveRestTime -= sign * dt;
    return m_fMoveRestTime;
}

int CGLMovableRack::MoveBy(float dx, float dy, float dz) {
    SetPosition(GetX() + dx, GetY() + dy, GetZ() + dz);
    return 0;
}

// ---- Settings ------------------------------------------------------------------------------------

void CGLMovableRack::SetBandColor1(float r, float g, float b) { SetPostColor(1, r, g, b); }

void CGLMovableRack::SetBandColor2(float r, float g, float b) { SetPostColor(2, r, g, b); }

void CGLMovableRack::ComputeDrawingSizes() {
    ComputeSpanWidths();
    // Evenly spaced levels: each line one cell height above the one below.
    CFloatArray heights;
    // There is one gap fewer than there are levels, and a rack with one level or none gets an
    // empty list instead of a negative size.
    const int n = GetLevelCount() - 1 > 0 ? GetLevelCount() - 1 : 0;
    heights.SetSize(n);
    // What is stored is the clear height between bars, so a cell height of 1.5 with a bar of 0.1
    // gives 1.4, and the bar makes up the rest of the pitch. The heights must be set before the
    // level lines are computed from them.
    for (int i = 0; i < n; ++i) heights[i] = GetCellHeight() - GetRackBarDiameter();
    SetLevelHeights(heights);
    ComputeLevelLinesFromHeights();
    ComputeEndLamps();
    // The lamp table is touched only when the number of cells has changed.
    if (GetLampTableSize() != GetCellTableSize()) ResizeLampTable();
}

// ---- Element operations --------------------------------------------------------------------------

void CGLMovableRack::BuildParameterList(CPtrList* list) {
    CGLRack::BuildParameterList(list);
    AddFloatParameter(list, "MoveRestTime", &CGLMovableRack::GetMoveRestTime, &CGLMovableRack::SetMoveRestTime);
}

void CGLMovableRack::GetJobManagerNames(CStringList& names) {
    names.RemoveAll();
    AddJobManagerNamesOf(this, names);
}

float CGLMovableRack::GetRackLength() { return float(GetBayCount()) * GetCellLength(); }

float CGLMovableRack::GetRackHeight() {
    // Four levels of 1.5 above a first level at 0.3, with a bar of 0.1, give 4.9, one bar more
    // than the post height in DrawFrame.
    return float(GetLevelCount() - 1) * GetCellHeight() + GetRack1stLevelHeight() + GetRackBarDiameter();
}

BOOL CGLMovableRack::Reset() {
    CGLRack::Reset();
    return 1;
}

void CGLMovableRack::SelectHeldObjects() {
    for (CObject* o : GetStoredLoads()) static_cast<CGLElement*>(o)->SetSelected(1);
    CGLRack::SelectHeldObjects();
    if (m_pDocument) m_pDocument->SelectElement(this);
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLMovableRack::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    int drawContents = 1, drawFrame = 1;
    // A false answer leaves nothing to undo. After a true one a matrix is pushed, and each way out
    // below has to pop it.
    if (!BeginRackDraw(view, showAll, solid, drawContents, drawFrame)) return;
    if (drawContents) DrawStoredLoads(view, showAll, solid);
    if (!drawFrame) {
        glPopMatrix();
        return;
    }
    const float bar = GetRackBarDiameter();
    if (GetFrameDisplayMode() != 0) DrawCellLamps(2.0f * bar, 0.95f * bar, 1, solid);
    glLoadName(GLuint(GetElementNumber()));
    SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
    ApplySelectionColor();
    DrawFrame(solid);
    if (GetWallVisible()) DrawPosts(solid);
    glPopMatrix();
}

void CGLMovableRack::DrawFrame(int solid) {
    const float bar = GetRackBarDiameter(), depth = GetCellWidth(), hc = GetCellHeight();
    const float h1 = GetRack1stLevelHeight(), lc = GetCellLength();
    const int levels = GetLevelCount(), spans = GetSpanCount(), perSpan = GetSpanCellCount();
    const float top = float(levels - 1) * hc + h1;
    const float spanLength = float(perSpan) * lc;
    const float rowLength = float(spans) * spanLength;
    constexpr double kDegrees = 57.29564553093965;
    glPushMatrix();
    // Each pass ends by moving the origin to the next rack, so the offsets add up; the outer push
    // and pop confine them to this method.
    for (int c = 0; float(c) < GetRackCount(); ++c) {
        // Posts at every span boundary, front and back.
        for (int j = 0; j <= spans; ++j)
            for (float x : {0.5f * bar, depth - 0.5f * bar}) {
                glPushMatrix();
                glTranslatef(x, 0.5f * top, float(j) * spanLength);
                DrawBox(bar, top, bar, solid);
                glPopMatrix();
            }
        if (GetForm() == 0) {
            for (int l = 0; l < levels; ++l) {
                glPushMatrix();
                glTranslatef(0.5f * depth, h1 + float(l) * hc, 0.5f * rowLength);
                DrawBox(depth, bar, rowLength, solid);
                glPopMatrix();
            }
        } else {
            for (int l = 0; l < levels; ++l) {
                const float y = h1 + float(l) * hc;
                for (float x : {0.5f * bar, depth - 0.5f * bar}) {
                    glPushMatrix();
                    glTranslatef(x, y, 0.5f * rowLength);
                    DrawBox(bar, bar, rowLength, solid);
                    glPopMatrix();
                }
                // Two supports under every cell, at 0.15 and 0.85 of its length.
                for (int cell = 0; cell < spans * perSpan; ++cell)
                    for (float at : {0.15f, 0.85f}) {
                        glPushMatrix();
                        // The position is counted in cells over the whole row, regardless of
                        // spans: with a cell length of 1.2, the third cell gets its supports at
                        // 2.58 and 3.42.
                        glTranslatef(0.5f * depth, y - bar, (float(cell) + at) * lc);
                        DrawFloorBox(depth, bar, bar, solid);
                        glPopMatrix();
                    }
            }
            // Side bracing between the front and back posts of every span boundary.
            const double angle = std::atan(0.5 * hc / depth) * kDegrees;
            const double diagonal = std::sqrt(double(depth) * depth + 0.25 * double(hc) * hc);
            for (int j = 0; j <= spans; ++j)
                for (int l = 0; l < levels; ++l) {
                    const float y = h1 + float(l) * hc;
                    // Above the top level there is nothing left to brace, so it gets a level bar
                    // instead.
                    if (l == levels - 1) {
                        glPushMatrix();
                        glTranslatef(0.5f * depth, y, float(j) * spanLength);
                        DrawBox(depth, bar, bar, solid);
                        glPopMatrix();
                        continue;
                    }
                    for (int half = 0; half < 2; ++half) {
                        glPushMatrix();
                        // The halves are centred a quarter and three quarters of the way up the
                        // gap. With opposite tilts they meet at the far post at mid height and
                        // form a zigzag.
                        glTranslatef(0.5f * depth, y + (float(half) + 0.5f) * 0.5f * hc, float(j) * spanLength);
                        glRotatef(GLfloat(half == 0 ? angle : -angle), 0.0f, 0.0f, 1.0f);
                        DrawBox(diagonal, bar, bar, solid);
                        glPopMatrix();
                    }
                }
        }
        glTranslatef(depth, 0.0f, 0.0f);
        // The separation follows even passes only, so racks stand in pairs: a depth of 1.0 and a
        // separation of 0.5 put them at 0, 1.5, 2.5 and 4.0.
        if (c % 2 == 0) glTranslatef(GetRackSeparation(), 0.0f, 0.0f);
    }
    glPopMatrix();
}
