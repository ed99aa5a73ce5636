/*
 * Hands loads from a station straight to the part's own next device and works out the part's place
 * in the world. Questions about room and offers of loads go to m_pNextDevice, with this part as
 * the sender, and the answer travels back to the station in the same call. The world coordinates
 * turn the local position and offset by the parent's y rotation. The destructor removes a load
 * still held and then reports to the parent, unless the document is closing.
 */
#include "devices/stations/GLCageOutput.h"

#include <cmath>

#include "core/CommonParameters.h"
#include "core/InstanceCounters.h"
#include "core/doc/KorvexDoc.h"
#include "devices/stations/CageStationParts.h"
#include "devices/stations/GLCageInput.h"

KX_IMPLEMENT_SERIAL(CGLCageOutput, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLCageOutput::CGLCageOutput(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                             CGLElement* station) {
    CGLCageOutput::Init();
    PlaceCagePart(this, x, y, z, name, number, document, station);
    m_fOffsetX = m_fOffsetY = m_fOffsetZ = 0.0f;
}

CGLCageOutput::~CGLCageOutput() {
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (CGLElement* load = m_pLoad) {
        // Cleared before the removal, so nothing called from there finds the load through this
        // part.
        m_pLoad = nullptr;
        if (m_pDocument) m_pDocument->RemoveElement(load, TRUE);
    }
    if (m_pParent) m_pParent->RemoveReference(this);
}

int CGLCageOutput::Init() {
    const int answer = CGLElement::Init();
    m_nPartDataVersion = 1;
    return answer;
}

void CGLCageOutput::Serialize(CArchive& ar) { SerializeCagePart(this, ar); }

void CGLCageOutput::BuildParameterList(CPtrList* list) { BuildCagePartParameters(this, list); }

void CGLCageOutput::SelectHeldObjects() {
    // Either slot may be empty; what a held element holds itself is selected along with it.
    for (CGLElement* held : {m_pLoad, m_pLoad2}) {
        if (!held) continue;
        held->SetSelected(1);
        held->SelectHeldObjects();
        if (m_pDocument) m_pDocument->SelectElement(held);
    }
}

float CGLCageOutput::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    return m_pNextDevice ? m_pNextDevice->GetEntrySpace(this, load) : 0.0f;
}

float CGLCageOutput::GetEntrySpaceOfNext(CGLElement* sender, CGLElement* load) {
    return m_pNextDevice ? m_pNextDevice->GetEntrySpace(this, load) : CGLElement::GetEntrySpaceOfNext(sender, load);
}

BOOL CGLCageOutput::AcceptLoad(CGLElement* load) {
    if (!m_pNextDevice || !load) return 0;
    // The comparison is strict: a load 1.2 long needs more than 0.6 of space, and exactly 0.6 is
    // refused.
    if (load->GetLength() / 2.0f >= m_pNextDevice->GetEntrySpace(this, load)) return 0;
    // The next device's answer: a refused load stays with whoever offered it.
    return m_pNextDevice->AcceptLoad(load) ? 1 : 0;
}

void CGLCageOutput::Draw(DrawingView* view, int showAll, int solid) { DrawCagePart(this, view, showAll, solid); }

int CGLCageOutput::MoveBy(float dx, float dy, float dz) { return MoveCagePart(this, dx, dy, dz); }

CGLElement* CGLCageOutput::CreateInstance() {
    auto* part = new CGLCageOutput;
    NameNewElementInstance(part, "OUTPUT_SECTION_");
    return part;
}

// With the station turned by 90 degrees, a local x of 0.48 adds nothing to the world x and takes
// 0.48 off the world z. GetWorldZ must keep the matching signs.
float CGLCageOutput::GetWorldX() {
    if (!m_pParent) return CGLElement::GetWorldX();
    const double a = double(m_pParent->GetYRotation()) * 3.14159265358979 / 180.0;
    return float(m_pParent->GetWorldX() + std::cos(a) * (m_fPositionX + m_fOffsetX) +
                 std::sin(a) * (m_fPositionZ + m_fOffsetZ));
}

float CGLCageOutput::GetWorldY() {
    if (!m_pParent) return CGLElement::GetWorldY();
    // A turn about the y axis leaves heights alone, so plain addition is enough.
    return m_pParent->GetWorldY() + m_fOffsetY + m_fPositionY;
}

float CGLCageOutput::GetWorldZ() {
    if (!m_pParent) return CGLElement::GetWorldZ();
    const double a = double(m_pParent->GetYRotation()) * 3.14159265358979 / 180.0;
    return float(m_pParent->GetWorldZ() - std::sin(a) * (m_fPositionX + m_fOffsetX) +
                 std::cos(a) * (m_fPositionZ + m_fOffsetZ));
}

void CGLCageOutput::RemoveReference(CGLElement* element) {
    CGLElement::RemoveReference(element);
    if (element == m_pLoad) m_pLoad = nullptr;
    if (element == m_pParent) m_pParent = nullptr;
}
