#include "custom/pradol/PradolBox.h"

#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"

KX_IMPLEMENT_SERIAL(CPradolBox, CGLElement, VERSIONABLE_SCHEMA | 1)

CPradolBox::CPradolBox(float x, float y, float z, CString name, int number, CKorvexDoc* document, float length,
                       float height, float width, const float color[3], CString barcode) {
    SetPosition(x, y, z);
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
    SetDimensions(length, width, height);
    SetColor1(color[0], color[1], color[2]);
    SetBarcode(barcode);
}

void CPradolBox::Draw(DrawingView* view, int showAll, int solid) {
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    if (drawBody) {
        glLoadName(GLuint(m_nNumber));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawBox(m_fLength, m_fHeight, m_fWidth, solid);
    }
    glPopMatrix();
}
