/*
 * Draws the put-in and take-out marks of one lift floor as flat triangles and keeps the element
 * that carries them in the document. Create names a point and enters it in the document. The marks
 * have no stored geometry: Draw asks the parent lift for its platform size and the floor's two
 * directions each time, and MarkTriangle turns them into corners. Without a CGLLifter as parent no
 * mark is drawn.
 */
#include "devices/lifting/GLLifterIOPoint.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/ElementDrawHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLLifter.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLLifterIOPoint, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
const StringTableEntry kPointSheetStrings[] = {
    {11483, "IDS_COLOR", "颜色"},
    {11465, "IDS_VISIBLE", "显示"},
};
// The count is written by hand and must match the number of entries in the table above.
const StringTableRegistrar kPointSheetStringsRegistrar(kPointSheetStrings, 2);
}  // namespace

CGLLifterIOPoint::CGLLifterIOPoint() { CGLLifterIOPoint::Init(); }

CGLLifterIOPoint::~CGLLifterIOPoint() {
    // A closing document skips the unlinking. Otherwise the parent has to drop its pointer here,
    // or it would keep one to a deleted element.
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (m_pParent) {
        m_pParent->RemoveReference(this);
        m_pParent = nullptr;
    }
}

CGLLifterIOPoint* CGLLifterIOPoint::Create(CKorvexDoc& document) {
    CString name;
    const int number = document.MakeUniqueName(kNamePrefix, name);
    auto* point = new CGLLifterIOPoint;
    point->SetDeviceNameEx(name, FALSE);
    point->SetElementNumberOnly(number);
    point->SetDocument(&document);
    point->SetDrawable(0);
    document.AddNewElement(point);
    return point;
}

int CGLLifterIOPoint::Init() {
    m_nPointVersion = kRecordVersion;
    return 1;
}

void CGLLifterIOPoint::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nPointVersion = kRecordVersion;
        ar << int32_t(m_nPointVersion);
        return;
    }
    // The stored version is not used, but its four bytes must be consumed so that the archive
    // stands at the start of the next record.
    int32_t skipped = 0;
    ar >> skipped;
}

CGLLifter* CGLLifterIOPoint::GetLifter() { return DynamicDownCast<CGLLifter>(m_pParent); }

// ---- Drawing -------------------------------------------------------------------------------------

void CGLLifterIOPoint::MarkTriangle(int takeOut, float u, float v, float W, float L, float corners[3][2]) {
    // With W 2, L 3 and side (1, 0), the put-in base runs from (1.8, -0.6) to (1.8, 0.6) with its
    // apex at (1.0, 0). The take-out base lies at x 2.2 with its apex at 3.0.
    const float k = takeOut ? 1.1f : 0.9f;
    const float cx = k * W * u, cz = k * L * v;
    const float bx = 0.2f * W * v, bz = -0.2f * L * u;
    // The put-in mark points towards the platform, the take-out mark away from it.
    const float sign = takeOut ? 1.0f : -1.0f;
    corners[0][0] = cx + bx, corners[0][1] = cz + bz;
    corners[1][0] = cx - bx, corners[1][1] = cz - bz;
    corners[2][0] = cx + sign * 0.4f * W * u, corners[2][1] = cz + sign * 0.4f * L * v;
}

void CGLLifterIOPoint::Draw(DrawingView* view, int showAll, int solid) {
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    CGLLifter* lifter = GetLifter();
    if (drawBody && lifter) {
        glLoadName(GLuint(GetElementNumber()));
        // The lift numbers its floors from 1, so a GetFloor of 0 asks for the directions of floor
        // 1.
        const int floor = GetFloor() + 1;
        const float W = lifter->GetPlatformWidth(), L = lifter->GetPlatformLength();
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        for (int takeOut = 0; takeOut < 2; ++takeOut) {
            float u = 0.0f, v = 0.0f;
            CGLLifter::SideVector(takeOut ? lifter->GetOutputDirection(floor) : lifter->GetInputDirection(floor), &u, &v);
            float c[3][2];
            MarkTriangle(takeOut, u, v, W, L, c);
            // Both windings, so the mark shows from above and below.
            glBegin(GL_TRIANGLES);
            glNormal3f(0.0f, 1.0f, 0.0f);
            for (int i : {0, 1, 2}) glVertex3f(c[i][0], 0.0f, c[i][1]);
            glNormal3f(0.0f, -1.0f, 0.0f);
            for (int i : {2, 1, 0}) glVertex3f(c[i][0], 0.0f, c[i][1]);
            glEnd();
        }
    }
    // Stands outside the condition because the prologue's matrix push must be undone even when no
    // mark is drawn.
    glPopMatrix();
}

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLLifterIOPoint::EditProperties() {
    return OpenElementSheet(this, kTypeText, kTypeText, [this](CParameterSheetBuilder& b) {
        b.SetColor1(11483, "IDS_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

int CGLLifterIOPoint::ApplyProperties() {
    SetX(0.0f);
    SetZ(0.0f);
    SetRotation(0.0f, 0.0f, 0.0f);
    m_bModified = 1;
    return 1;
}
