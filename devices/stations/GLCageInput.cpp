#include "devices/stations/GLCageInput.h"

#include <GL/gl.h>

#include <cmath>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/InstanceCounters.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"

KX_IMPLEMENT_SERIAL(CGLCageInput, CGLElement, 1)

int MoveCagePart(CGLElement* part, float dx, float dy, float dz) {
    CGLElement* station = part->GetParent();
    if (part->IsDrawable() || !station) return part->CGLElement::MoveBy(dx, dy, dz);
    const double a = double(station->GetYRotation()) * 3.14159265358979 / 180.0;
    const float x = float(std::cos(a) * dx - std::sin(a) * dz);
    const float z = float(std::cos(a) * dz + std::sin(a) * dx);
    return part->CGLElement::MoveBy(x, dy, z);
}

void DrawCagePart(CGLElement* part, DrawingView* view, int showAll, int solid) {
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (!part->IsVisible() && mode != GL_SELECT) return;
    const int drawBody = PushPlacementAndDrawPrologue(part, view, showAll, solid);
    if (drawBody) {
        glLoadName(GLuint(part->GetElementNumber()));
        part->SetGLColor(part->GetColor1Red(), part->GetColor1Green(), part->GetColor1Blue());
        part->ApplySelectionColor();
        part->DrawFloorBox(part->GetLength(), part->GetHeight(), part->GetWidth(), solid);
    }
    glPopMatrix();
}

CGLCageInput::CGLCageInput(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                           CGLElement* station) {
    CGLCageInput::Init();
    SetPosition(x, y, z);
    SetEntrySpace(m_fWidth);
    m_fOffsetX = 3.0f * x, m_fOffsetY = 0.0f, m_fOffsetZ = 0.0f;
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
    SetParent(station);
}

CGLCageInput::~CGLCageInput() {
    if (m_pParent && !(m_pDocument && m_pDocument->IsClosing())) m_pParent->RemoveReference(this);
}

int CGLCageInput::Init() {
    const int answer = CGLElement::Init();
    m_nPartDataVersion = 1;
    return answer;
}

void CGLCageInput::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(1);
        return;
    }
    if (auto* document = RecordDocument(ar)) SetDocument(document);
    int32_t version = 0;
    ar >> version;
}

void CGLCageInput::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemovePowerParameter(list);
    RemoveSizeParameters(list);
}

void CGLCageInput::GetCenterPosition(float* x, float* y, float* z) {
    if (!m_pParent) return CGLElement::GetCenterPosition(x, y, z);
    *x = m_pParent->GetX() + m_fOffsetX;
    *y = m_pParent->GetY() + m_fOffsetY;
    *z = m_pParent->GetZ() + m_fOffsetZ;
}

float CGLCageInput::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    return m_pParent ? m_pParent->GetEntrySpace(this, load) : 0.0f;
}

BOOL CGLCageInput::AcceptLoad(CGLElement* load) {
    if (!m_pParent || !load || m_pParent->GetEntrySpace(this, load) == 0.0f) return 0;
    const int answer = m_pParent->OnStatusChanged(load, this);
    if (answer && m_pDocument) m_pDocument->LogElementEvent(0, 1, this, load->GetName() + " arrived at here.");
    return answer;
}

void CGLCageInput::Draw(DrawingView* view, int showAll, int solid) { DrawCagePart(this, view, showAll, solid); }

int CGLCageInput::MoveBy(float dx, float dy, float dz) { return MoveCagePart(this, dx, dy, dz); }

CGLElement* CGLCageInput::CreateInstance() {
    auto* part = new CGLCageInput;
    NameNewElementInstance(part, "INPUT_SECTION_");
    return part;
}

void CGLCageInput::RemoveReference(CGLElement* element) {
    CGLElement::RemoveReference(element);
    if (element == m_pParent) m_pParent = nullptr;
}
