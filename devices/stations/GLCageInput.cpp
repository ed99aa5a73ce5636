/*
 * Forwards loads from the entry end of a station to the station itself. Room is asked of m_pParent
 * and the load is handed over through its OnStatusChanged, so this element stores nothing. The
 * link runs both ways: RemoveReference clears m_pParent, and the destructor tells the parent to
 * forget this part.
 */
#include "devices/stations/GLCageInput.h"

#include "core/CommonParameters.h"
#include "core/InstanceCounters.h"
#include "core/doc/KorvexDoc.h"
#include "devices/stations/CageStationParts.h"

KX_IMPLEMENT_SERIAL(CGLCageInput, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLCageInput::CGLCageInput(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                           CGLElement* station) {
    // Init comes before PlaceCagePart, so its defaults cannot overwrite the placement.
    CGLCageInput::Init();
    PlaceCagePart(this, x, y, z, name, number, document, station);
    m_fOffsetX = 3.0f * x, m_fOffsetY = 0.0f, m_fOffsetZ = 0.0f;
}

CGLCageInput::~CGLCageInput() {
    // A part without a document still reports to its station; only a closing document suppresses
    // it.
    if (m_pParent && !(m_pDocument && m_pDocument->IsClosing())) m_pParent->RemoveReference(this);
}

int CGLCageInput::Init() {
    const int answer = CGLElement::Init();
    m_nPartDataVersion = 1;
    return answer;
}

void CGLCageInput::Serialize(CArchive& ar) { SerializeCagePart(this, ar); }

void CGLCageInput::BuildParameterList(CPtrList* list) { BuildCagePartParameters(this, list); }

void CGLCageInput::GetCenterPosition(float* x, float* y, float* z) {
    if (!m_pParent) return CGLElement::GetCenterPosition(x, y, z);
    *x = m_pParent->GetX() + m_fOffsetX;
    *y = m_pParent->GetY() + m_fOffsetY;
    *z = m_pParent->GetZ() + m_fOffsetZ;
}

float CGLCageInput::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    // Passes itself as sender, because the station compares the sender with its input part to
    // choose the answer.
    return m_pParent ? m_pParent->GetEntrySpace(this, load) : 0.0f;
}

BOOL CGLCageInput::AcceptLoad(CGLElement* load) {
    if (!m_pParent || !load || m_pParent->GetEntrySpace(this, load) == 0.0f) return 0;
    const int answer = m_pParent->OnStatusChanged(load, this);
    // The load's name is read after the hand-over, so the station must not delete an accepted load
    // at once; CGLCageStation schedules the deletion instead.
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
