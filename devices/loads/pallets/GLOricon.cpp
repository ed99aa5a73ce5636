/*
 * Implements a container load that can be drawn as an open box, a cage cart, a box cart, a column
 * or a plain box, and that stores its own part of the document record. Draw places the element,
 * caches its world points through UpdateWorldPosition, and then picks a 3DS figure, an imported
 * drawing or a built-in shape. The position getters fall back on those cached points when the
 * carrier gives no place of its own. A borrowed drawing can stand in for the container's own,
 * which is set aside in the saved pair until RestoreTexture. Branch flags are kept in two texts,
 * the code itself and a working text whose digits can be cleared.
 */
#include "devices/loads/pallets/GLOricon.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "core/ElementDrawHelpers.h"
#include "core/GL3DSGraphic.h"
#include "core/ElementUtil.h"
#include "core/GeometryUtil.h"
#include "core/ParameterList.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/LoadCarrierShapes.h"
#include "gfx/RoundPrimitives.h"
#include "core/doc/KorvexDoc.h"

KX_IMPLEMENT_SERIAL(CGLOricon, CGLPalletOfBara, 1 | VERSIONABLE_SCHEMA)

namespace {

// The display-list number of the container's model.
constexpr int kModelList = 10;

} // namespace

CGLOricon::CGLOricon() { CGLOricon::Init(); }

CGLOricon::CGLOricon(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent)
    : CGLPalletOfBara(x, y, z, name, number, document, parent) {
    CGLOricon::Init();
}

CGLOricon::~CGLOricon() {
    // Only the container's own drawing goes back to the element part, never a borrowed one.
    CGLOricon::RestoreTexture();
}

int CGLOricon::Init() {
    // The saved pair is nulled without being restored, so calling Init while a drawing is borrowed
    // would lose track of the container's own one.
    m_pSavedDxfFile = nullptr;
    m_pSavedDxfData = nullptr;
    m_bInUse = 0;
    m_strWorkFlags = "";
    m_nDivision = 6;
    m_bShowMarkInBlue = m_bShowPendingInRed = 0;
    m_nOriconVersion = kOriconVersion;
    SetColor2(1.0f, 1.0f, 1.0f);
    m_bDrawChildOricon = 0;
    m_nModelList = kModelList;
    return 0;
}

// A new pair is built for each call, so the lasting state is in these four members and not in the
// returned object.
LoadModelPair CGLOricon::ModelPair() { return {m_pDxfDrawing, m_pDxfData, m_pSavedDxfFile, m_pSavedDxfData}; }

void CGLOricon::SwapTexture(CDXFFileEntry* file, CDXFDataEntry* data) { ModelPair().Borrow(file, data); }

void CGLOricon::RestoreTexture() { ModelPair().Restore(); }

BOOL CGLOricon::GetSetAsideDrawing(CDXFFileEntry** file, CDXFDataEntry** data) {
    return ModelPair().GetSetAside(file, data);
}

void CGLOricon::ForgetFailedRead() {
    ModelPair().LetGoOnFailedRead(m_pForeignDxfDrawing, m_pForeignDxfData);
    CGLPalletOfBara::ForgetFailedRead();
}

// ---- World points ----------------------------------------------------------------------------------

void CGLOricon::CarriedPoint(int kind, const float cached[3], float* x, float* y, float* z) {
    // The carrier's answer counts only if its x or z differs from where the carrier stands; height
    // is not compared. With the carrier at x 4, z 7, an answer of 4.5, 7 is used, while 4, 7 gives
    // way to the cached point, whatever its y. Without a carrier the cached point is used
    // directly.
    CGLElement* carrier = GetParent();
    if (carrier) {
        GetCarriedLoadPoint(this, kind, cached, x, y, z);
        // A carrier that places no loads of its own answers where it stands.
        if (*x != carrier->GetX() || *z != carrier->GetZ()) return;
    }
    *x = cached[0], *y = cached[1], *z = cached[2];
}

void CGLOricon::GetPosition(float* x, float* y, float* z) {
    const float origin[3] = {m_fViewX, m_fViewY, m_fViewZ};
    CarriedPoint(1, origin, x, y, z);
}

void CGLOricon::GetExitPosition(float* x, float* y, float* z) { CarriedPoint(2, m_aExitPoint, x, y, z); }

void CGLOricon::GetCenterPosition(float* x, float* y, float* z) { CarriedPoint(3, m_aExitPoint, x, y, z); }

void CGLOricon::UpdateWorldPosition(DrawingView* view) {
    // Draw calls this after pushing the placement and before raising the model, so the cached
    // points do not include that lift. They are as fresh as the last Draw that got this far.
    m_localMatrixOricon.Capture(GetViewCameraMatrices(view));
    m_localMatrixOricon.LocalToWorldF(0.0, 0.0, 0.0, m_fViewX, m_fViewY, m_fViewZ);
    m_localMatrixOricon.LocalToWorldF(0.7, 0.0, 0.0, m_aExitPoint[0], m_aExitPoint[1], m_aExitPoint[2]);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLOricon::Serialize(CArchive& ar) {
    CGLPalletOfBara::Serialize(ar);
    // With another record layout nothing of this class is read, and its members keep their values.
    if (!UsesCurrentRecordLayout(ar)) return;
    if (ar.IsStoring()) {
        // The fields and their order must match what the reader below expects for a version above
        // 7. A new field needs a higher kOriconVersion and a matching version test on reading.
        m_nOriconVersion = kOriconVersion;
        ar << int32_t(m_nOriconVersion) << m_strShiwakeCode << int32_t(m_nDivision);
        ar << int32_t(m_bShowMarkInBlue) << int32_t(m_bShowPendingInRed) << int32_t(m_bInUse);
        ModelPair().SerializeSaved(ar);
        return;
    }
    auto readInt = [&ar] {
        int32_t v = 0;
        ar >> v;
        return int(v);
    };
    const int v = readInt();  // the member keeps the current version
    // Each test mirrors what that version stored, and a wrong one shifts all later reads. A
    // version 4 record, for example, holds the branch code, sorting code, division, child flag and
    // both colour flags, but no in-use flag and no saved drawing.
    if (v < 7) ar >> m_strBunkiCode;
    ar >> m_strShiwakeCode;
    if (v > 1) m_nDivision = readInt();
    if (v > 2 && v < 5) m_bDrawChildOricon = readInt();
    if (v > 3) {
        m_bShowMarkInBlue = readInt();
        m_bShowPendingInRed = readInt();
    }
    if (v > 5) m_bInUse = readInt();
    if (v > 7) ModelPair().SerializeSaved(ar);
}

// ---- Flags and branch positions -------------------------------------------------------------------

int CGLOricon::ClearCodeDigit(int position) {
    // Positions count from 0. One outside the working text changes nothing and returns 0;
    // m_strBunkiCode is never touched here.
    if (position < 0 || position >= m_strWorkFlags.GetLength()) return 0;
    m_strWorkFlags.SetAt(position, '0');
    return 1;
}

int CGLOricon::SetBoxText(int from, int to) {
    // Answers 1 when the given range of the branch code is clear, or when the working text is
    // filled but has no '1' left. An empty working text does not count as cleared.
    if (FlagTextRangeIsClear(m_strBunkiCode, from, to)) return 1;
    return !m_strWorkFlags.IsEmpty() && m_strWorkFlags.Find('1') < 0 ? 1 : 0;
}

int CGLOricon::FindConveyorIndex(int current) {
    if (SetBoxText(0, 0) == 1) return -1;
    const int n = m_strBunkiCode.GetLength();
    if (current >= n || current < 0 || n == 1) return -1;
    // Collects the set positions plus the current one, then takes the one after current, wrapping
    // to the first. With code "01011", current 1 gives positions 1, 3, 4 and returns 4, since the
    // result counts from 1; current 4 wraps to 1 and returns 2. If current is the only entry, the
    // result is -1.
    std::vector<int> positions;
    for (int i = 0; i < n; ++i)
        if (m_strBunkiCode[i] == '1' || i == current) positions.push_back(i);
    // The search cannot fail, because current was range-checked and is always put in the list;
    // that makes at + 1 valid.
    const auto at = std::find(positions.begin(), positions.end(), current);
    const int next = at + 1 != positions.end() ? *(at + 1) : positions.front();
    return next == current ? -1 : next + 1;
}

// ---- Contents ------------------------------------------------------------------------------------------

bool CGLOricon::HasChildOricon() {
    // Looks at the direct children only, not at what they carry themselves.
    for (CObject* o : m_lstChildren)
        if (DynamicDownCast<CGLOricon>(o)) return true;
    return false;
}

bool CGLOricon::IsOuterPackComplete() {
    CStringList codes;
    CollectProducts(codes);
    // An empty container is not complete. Otherwise every product must reach its outer pack count:
    // with 12 to a pack, 12 or 15 held pass and 11 fails the whole container. A product whose pack
    // count is 0 fails it too.
    if (codes.IsEmpty()) return false;
    for (const CString& code : codes) {
        int outer = 0, held = 0;
        GetOuterPieceCount(code, outer);
        if (outer == 0) return false;
        CountProduct(code, held);
        if (held < outer) return false;
    }
    return true;
}

// ---- Size, sheet values and parameters ---------------------------------------------------------------

float CGLOricon::GetWidth() { return m_nForm == FORM_COLUMN ? GetLength() : CGLPalletOfBara::GetWidth(); }

void CGLOricon::SetDivision(int division) { m_nDivision = ClampDivision(division); }

int CGLOricon::ApplyProperties() {
    // Passing the member through its own setter clamps a value that was written into it directly.
    SetDivision(m_nDivision);
    return 1;
}

void CGLOricon::BuildParameterList(CPtrList* list) {
    CGLPalletOfBara::BuildParameterList(list);
    AddTimeParameter(list, "CycleTime", &CGLOricon::GetCycleTime, &CGLOricon::SetCycleTime);
    AddStringParameter(list, "BunkiCode", &CGLElement::GetBunkiCode, &CGLElement::SetBoxFlagText);
    AddStringParameter(list, "ShiwakeCode", &CGLElement::GetShiwakeCode, &CGLElement::SetShiwakeCode);
    AddIntParameter(list, "Division", &CGLOricon::GetDivision, &CGLOricon::SetDivision);
}

// ---- Drawing -------------------------------------------------------------------------------------

// The figure is drawn at the container's scale, picked as the container and tinted with it.
void CGLOricon::DrawFigure(DrawingView* view, int forced, int solid) {
    CGL3DSGraphic* figure = Get3dsModel();
    // The scale is applied without a push of its own, so the caller has to pop the matrix
    // afterwards, as Draw does. Draw also makes sure that a figure exists.
    glScalef(GetScaleX(), GetScaleY(), GetScaleZ());
    CGLElement* owner = figure->GetParent();
    // The figure is lent to this container for one draw call and then handed back to its former
    // parent.
    figure->SetParent(this);
    figure->DrawWithNumber(view, forced, solid, m_nNumber);
    figure->SetParent(owner);
}

void CGLOricon::Draw(DrawingView* view, int forced, int solid) {
    // This exit comes before the placement is pushed, so it needs no pop. Every later exit must
    // pop that matrix exactly once.
    if (!forced && !IsVisible()) return;
    PushElementPlacement(this);
    int drawContents = 1, drawBody = 1;
    // The call can switch off the contents, the body or both; with both off nothing remains to be
    // drawn.
    DrawViaContainer(this, view, forced, solid, &drawContents, &drawBody);
    if (!drawContents && !drawBody) {
        glPopMatrix();
        return;
    }
    SetModified(0);
    UpdateWorldPosition(view);
    // In OpenGL selection mode, hits on what follows are reported under the container's number.
    glLoadName(GLuint(m_nNumber));
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    glTranslatef(0.0f, 0.1f * H, 0.0f);
    // A 3DS figure comes before an imported drawing, and either replaces the built-in shapes along
    // with their contents.
    if (Get3dsModel()) {
        if (drawBody) DrawFigure(view, forced, solid);
        glPopMatrix();
        return;
    }
    if (m_pDxfData && m_pDxfData->HasDrawing()) {
        if (drawBody) DrawImportedModel(view);
        glPopMatrix();
        return;
    }
    auto bodyColour = [this] {
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
    };
    // The frame of the carts in colour 2, along the length: the cage cart's mesh sides or the box
    // cart's panels.
    auto cartFrame = [&](bool boxCart) {
        glPushMatrix();
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        // The shift acts in the turned axes: it moves the origin to the corner at x = -L/2, z =
        // W/2 of the container.
        glTranslatef(-W / 2, 0.0f, -L / 2);
        if (boxCart)
            DrawBoxCartFrame(L, H, W, solid);
        else
            DrawCageSides(L, H, W, 0, solid);
        glPopMatrix();
    };
    // The pop here closes the placement pushed at the start of Draw, not a push of this helper. It
    // must therefore be the last drawing step of a case, with a return straight after it.
    auto floorBoard = [&] {
        glTranslatef(0.0f, 0.05f * H, 0.0f);
        ::DrawFloorBox(L, 0.02f * H, W, solid);
        glPopMatrix();
    };
    switch (m_nForm) {
    case FORM_ORICON:
        if (drawBody) {
            glPushMatrix();
            SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            if (m_bShowPendingInRed && m_pPendingList && !m_pPendingList->IsEmpty())
                SetGLColor(m_fColor2R, 0.0f, 0.0f);
            // Tested after the red case, so blue wins when both apply. The red and blue strengths
            // come from colour 2.
            if (m_bShowMarkInBlue && m_nMarkValue != 0) SetGLColor(0.0f, 0.0f, m_fColor2B);
            ApplySelectionColor();
            DrawOpenBox(L, W, H, solid);
            glPopMatrix();
        }
        DrawContents(view, forced, solid, drawContents, drawBody);
        glPopMatrix();
        return;
    case FORM_CAGE_CART:
        if (drawBody) {
            cartFrame(false);
        }
        // The contents are drawn even when the body is off, so this call stands outside the body
        // test.
        DrawContents(view, forced, solid, drawContents, drawBody);
        if (!drawBody) {
            glPopMatrix();
            return;
        }
        if (!m_lstChildren2.IsEmpty()) DrawStock(solid);
        bodyColour();
        // Two rails along the length, a third of the width either side of the middle: at z = -0.3
        // and 0.3 for a width of 0.9.
        for (float z : {-W / 3, W / 3}) {
            glPushMatrix();
            glTranslatef(0.0f, 0.0f, z);
            ::DrawFloorBox(L, 0.05f * H, 0.05f * W, solid);
            glPopMatrix();
        }
        floorBoard();
        return;
    case FORM_BOX_CART:
        // Unlike the cage cart, this form draws nothing at all when the body is off.
        if (!drawBody) {
            glPopMatrix();
            return;
        }
        cartFrame(true);
        bodyColour();
        glPushMatrix();
        glTranslatef(0.0f, H / 2, 0.0f);
        ::DrawFloorBox(L, 0.02f * H, W, solid);
        glPopMatrix();
        if (!m_lstChildren2.IsEmpty()) DrawStock(solid);
        SetGLColor(0.2f, 0.2f, 0.2f);
        glPushMatrix();
        // After both turns, local z runs along the length and local y along the width. The four
        // octagons thus sit at x = -L/3 and 5L/12, z = W/4 and -W/3; for a length of 1.2 the x
        // values are -0.4 and 0.5.
        glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        for (float y : {W / 4, -W / 3})
            for (float z : {-L / 3, 5 * L / 12}) {
                glPushMatrix();
                glTranslatef(0.0f, y, z);
                DrawOctagon(H / 8, W / 13, solid);
                glPopMatrix();
            }
        glPopMatrix();
        // The dark grey of the octagons is still the current colour, so the body colour is set
        // again for the floor.
        bodyColour();
        floorBoard();
        return;
    case FORM_COLUMN:
        if (drawBody) {
            bodyColour();
            // The length serves as the diameter and m_fWidth plays no part, in line with GetWidth,
            // which returns the length for this form.
            DrawCylinder(L / 2, H, m_nDivision, solid);
        }
        glPopMatrix();
        return;
    // Any other form value is drawn as a closed box of the full size.
    default:
        if (drawBody) {
            bodyColour();
            ::DrawFloorBox(L, H, W, solid);
        }
        glPopMatrix();
        return;
    }
}
