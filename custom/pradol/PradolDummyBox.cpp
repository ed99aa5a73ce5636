/*
 * Keeps the size, place, colour and product data of one box and draws it as a plain block. Clone
 * yields a record with the same look but no product data, which CopyTo can then add.
 */
#include "custom/pradol/PradolDummyBox.h"

#include <GL/gl.h>

#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"

KX_IMPLEMENT_SERIAL(CPradolDummyBox, CGLDummyElement, VERSIONABLE_SCHEMA | 1)

CPradolDummyBox::CPradolDummyBox(float x, float y, float z, CString name, float length, float height, float width,
                                 float red, float green, float blue) {
    SetPositionX(x);
    SetPositionY(y);
    SetPositionZ(z);
    SetName(name);
    SetLength(length);
    SetHeight(height);
    SetWidth(width);
    SetRed(red);
    SetGreen(green);
    SetBlue(blue);
}

void CPradolDummyBox::Serialize(CArchive& ar) {
    CGLDummyElement::Serialize(ar);
    // The member pointer picks the per-case count as the last number of the shared carton layout.
    ExchangeCartonRecord(ar, m_nVersion, m_carton, &PradolCartonData::perCase);
}

void CPradolDummyBox::EnterFrame() {
    // Translation comes before the rotations, so the box turns about its own position and not
    // about the owner's origin.
    glTranslatef(GetPositionX(), GetPositionY(), GetPositionZ());
    if (GetRotationX() != 0.0f) glRotatef(GetRotationX(), 1.0f, 0.0f, 0.0f);
    if (GetRotationY() != 0.0f) glRotatef(GetRotationY(), 0.0f, 1.0f, 0.0f);
    if (GetRotationZ() != 0.0f) glRotatef(GetRotationZ(), 0.0f, 0.0f, 1.0f);
}

void CPradolDummyBox::Draw(int force, int solid, int useOwnColour) {
    // A non-zero force draws even a hidden record.
    if (!force && !GetVisible()) return;
    glPushMatrix();
    EnterFrame();
    if (useOwnColour) glColor3f(GetRed(), GetGreen(), GetBlue());
    DrawFloorBox(GetLength(), GetHeight(), GetWidth(), solid);
    glPopMatrix();
}

void CPradolDummyBox::CopyTo(CGLDummyElement* other) {
    CGLDummyElement::CopyTo(other);
    auto* target = DynamicDownCast<CPradolDummyBox>(other);
    // A target that is no box record has still received the base part by now; only the carton data
    // is skipped.
    if (!target) return;
    PradolCartonData& to = target->m_carton;
    CopyPradolProduct(m_carton, to);
    to.batchNo = m_carton.batchNo;
    to.areaCode = m_carton.areaCode;
    to.storeCode = m_carton.storeCode;
    to.trackCode = m_carton.trackCode;
}

CGLDummyElement* CPradolDummyBox::Clone() {
    // The caller receives a newly allocated record and has to take ownership of it.
    return new CPradolDummyBox(0.0f, 0.0f, 0.0f, GetName(), GetLength(), GetHeight(), GetWidth(), GetRed(), GetGreen(),
                               GetBlue());
}
