/*
 * Fills, streams and copies a small box record that stands apart from the element classes.
 * Construction goes through SetDefaults, and the two halves of Serialize must name the same fields
 * in the same order.
 */
#include "core/GLDummyElement.h"

#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"

KX_IMPLEMENT_SERIAL(CGLDummyElement, CObject, VERSIONABLE_SCHEMA | 1)

void CGLDummyElement::SetDefaults() {
    m_fPositionX = m_fPositionY = m_fPositionZ = 0.0f;
    m_fRotationX = m_fRotationY = m_fRotationZ = 0.0f;
    m_fLength = m_fWidth = m_fHeight = 1.0f;
    // Full red and green without blue: a new record is yellow.
    m_fRed = 1.0f;
    m_fGreen = 1.0f;
    m_fBlue = 0.0f;
    m_bVisible = 1;
    m_strName = "UNKNOWN";
    m_strBarcode.Empty();
    m_strDestination.Empty();
    m_nVersion = 1;
}

void CGLDummyElement::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The version is written as the constant 1, not taken from m_nVersion.
        ar << int32_t(1) << int32_t(m_bVisible) << m_strName << m_fRed << m_fBlue << m_fGreen << m_fHeight << m_fLength
           << m_fWidth << m_fPositionX << m_fRotationX << m_fPositionY << m_fRotationY << m_fPositionZ << m_fRotationZ;
        return;
    }
    // The version lands in a local and selects nothing, so m_nVersion keeps its value.
    int32_t version;
    ar >> version >> m_bVisible >> m_strName >> m_fRed >> m_fBlue >> m_fGreen >> m_fHeight >> m_fLength >> m_fWidth >>
        m_fPositionX >> m_fRotationX >> m_fPositionY >> m_fRotationY >> m_fPositionZ >> m_fRotationZ;
}

// The virtual setters let a derived target react to each value; other must not be null.
void CGLDummyElement::CopyTo(CGLDummyElement* other) {
    other->SetLength(m_fLength);
    other->SetHeight(m_fHeight);
    other->SetWidth(m_fWidth);
    other->SetRed(m_fRed);
    other->SetGreen(m_fGreen);
    other->SetBlue(m_fBlue);
    other->SetPositionX(m_fPositionX);
    other->SetPositionY(m_fPositionY);
    other->SetPositionZ(m_fPositionZ);
    other->SetRotationX(m_fRotationX);
    other->SetRotationY(m_fRotationY);
    other->SetRotationZ(m_fRotationZ);
}

void DrawPlaceholderBox(float length, float height, float width, int solid) {
    DrawFloorBox(length, height, width, solid);
}
