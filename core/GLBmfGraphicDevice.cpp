/*
 * Draws, stores and lists the parameters of an element whose look is a single heap-allocated
 * model. The device owns that model through a raw pointer, and replacement, whether by a caller or
 * by loading, goes through SetModel so that the old one is deleted exactly once.
 */
#include "core/GLBmfGraphicDevice.h"

#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "fw/Archive.h"
#include "gfx/BmfGraphic.h"

KX_IMPLEMENT_SERIAL(CGLBmfGraphicDevice, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLBmfGraphicDevice::CGLBmfGraphicDevice() { CGLBmfGraphicDevice::Init(); }

CGLBmfGraphicDevice::~CGLBmfGraphicDevice() { delete m_pBmfModel; }

int CGLBmfGraphicDevice::Init() {
    m_nVersion = 1;
    m_bVisible = 1;
    return 0;
}

void CGLBmfGraphicDevice::SetModel(CBmfGraphic* model) {
    // Passing the model already held must change nothing: without this test the delete below would
    // free it and leave the member dangling.
    if (model == m_pBmfModel) return;
    delete m_pBmfModel;
    m_pBmfModel = model;
}

void CGLBmfGraphicDevice::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    RemoveColor2Parameters(list);
    RemovePowerParameter(list);
    RemoveFormParameter(list);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
}

void CGLBmfGraphicDevice::Draw(DrawingView* /*view*/, int showAll, int /*solid*/) {
    glPushMatrix();
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    // GL applies the last call first, so the model turns about z, then y, then x, and is moved
    // into place afterwards.
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
    glLoadName(GLuint(GetElementNumber()));
    if (m_pBmfModel && (m_bVisible || showAll)) m_pBmfModel->Draw(IsSelected());
    glPopMatrix();
    glEnable(GL_COLOR_MATERIAL);
}

void CGLBmfGraphicDevice::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        if (ar.m_bVersionHeader) ar << int32_t(m_nVersion);
        ar.WriteObject(m_pBmfModel);
        return;
    }
    if (ar.m_bVersionHeader) {
        int32_t version = 0;
        // The number read is not used, but it has to be consumed so that the archive stands at the
        // model object.
        ar >> version;
    }
    auto* model = ar.ReadObjectOf<CBmfGraphic>();
    // A back-reference to a model another owner took (a damaged archive) is not taken again.
    if (model && !ar.ClaimObject(model)) CArchive::Throw(CArchiveException::badIndex, "BMF model owned twice");
    SetModel(model);
    m_nVersion = 1;
}
