// The pack station: construction, record, the loads it holds, the carry-away request, the step that
// hands the box on, its points and drawing.
#include "custom/kvt/GLKVTPackStation.h"

#include <GL/gl.h>

#include "core/DummyBox.h"
#include "core/LinkInfo.h"
#include "core/doc/AddDeviceTable.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "custom/kvt/KVTTableDraw.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobInfo.h"

KX_IMPLEMENT_SERIAL(CGLKVTPackStation, CGLKarioki, VERSIONABLE_SCHEMA | 1)

namespace {

// A static object whose constructor ties command 33282 to this factory function; nothing else in
// this file refers to it.
const AddDeviceOperation kAddKVTPackStation(33282, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLKVTPackStation(p.x, p.y, p.z, p.name, p.number, p.document);
});

} // namespace

// The qualified call states what holds in a constructor anyway: an Init overridden in a derived
// class is not run from here.
CGLKVTPackStation::CGLKVTPackStation() { CGLKVTPackStation::Init(); }

CGLKVTPackStation::CGLKVTPackStation(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    // Init comes first because it may load stored defaults; the placement's own values are set on
    // top of them.
    CGLKVTPackStation::Init();
    SetPosition(x, y, z);
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
}

// The area's Init is not called from here; its constructor has already run by the time a station
// is built.
int CGLKVTPackStation::Init() {
    m_nPackVersion = 1;
    SetDimensions(1.2f, 1.2f, 0.1f);
    SetColor1(0.6f, 0.6f, 0.9f);
    SetColor2(0.2f, 0.3f, 0.4f);
    SetColor3(0.5f, 0.6f, 0.6f);
    SetEntrySpace(1.2f);
    m_nMaxReserveCount = 1;
    m_bBusy = 0;
    // Arranges the places for the built-in size. The stored defaults are read last so that they
    // win over the values above, and ReadDefaults then arranges again for the size it has read.
    SetupArrange();
    if (!GetUiHost().IsCtrlHeld()) ExchangeDefaults(0);
    return 0;
}

void CGLKVTPackStation::Serialize(CArchive& ar) {
    // The area's record must stay ahead of the station's integer in both directions, or existing
    // records would be read out of step. The busy flag is not recorded here.
    CGLKarioki::Serialize(ar);
    // The station's version is written; a stored one is read past.
    int version = m_nPackVersion = 1;
    RecordInt(ar, version);
}

// ---- Loads ------------------------------------------------------------------------------------------

CGLElement* CGLKVTPackStation::GetBox() {
    // Whatever is not a CDummyBox counts as the box. HasLoad, IsBusy, SendJobRequest and
    // UpdateStep all rest on this test, so a placeholder alone never looks like a load to them.
    for (CObject* o : *GetChildList())
        if (!DynamicDownCast<CDummyBox>(o)) return static_cast<CGLElement*>(o);
    return nullptr;
}

BOOL CGLKVTPackStation::HasLoad() { return GetBox() ? TRUE : FALSE; }

int CGLKVTPackStation::HasMarkedPlaceholder() {
    for (CObject* o : *GetChildList()) {
        auto* placeholder = DynamicDownCast<CDummyBox>(o);
        if (placeholder && placeholder->GetMarkFlag()) return 1;
    }
    return 0;
}

BOOL CGLKVTPackStation::AcceptLoad(CGLElement* load) {
    const BOOL taken = CGLKarioki::AcceptLoad(load);
    // A refused load stays with its sender and must not be moved. The coordinates are relative to
    // the station; Draw adds the table height.
    if (taken) {
        load->SetX(0.0f);
        load->SetY(0.0f);
        load->SetZ(0.0f);
    }
    return taken;
}

CGLElement* CGLKVTPackStation::FindChildByName(CString name) {
    CGLElement* load = CGLKarioki::FindChildByName(name);
    // A hit ends the busy state, so this is no plain lookup; GetBox looks at the load without side
    // effects.
    if (load) m_bBusy = 0;
    return load;
}

int CGLKVTPackStation::TakeNextLoad(CObject*& out) {
    const int taken = CGLKarioki::TakeNextLoad(out);
    // Both the result and the pointer are tested: a success that delivers no load leaves the
    // station busy.
    if (taken && out) m_bBusy = 0;
    return taken;
}

BOOL CGLKVTPackStation::Reset() {
    CGLKarioki::Reset();
    m_bBusy = 0;
    return 1;
}

CGLKVTTerminal* CGLKVTPackStation::FindTerminal() {
    for (CObject* o : GetControlLinks2()) {
        auto* link = static_cast<CLinkInfo*>(o);
        // A link on this port that leads to something other than a terminal is passed over and the
        // search goes on.
        if (link->m_strConnectionName != "ControlConnect1") continue;
        if (auto* terminal = DynamicDownCast<CGLKVTTerminal>(link->m_pElement)) return terminal;
    }
    return nullptr;
}

// The flag alone is not enough: with m_bBusy at 1 and only a placeholder on the table the answer
// is 0. IsBusyFlagSet gives the bare flag.
int CGLKVTPackStation::IsBusy() { return m_bBusy && HasLoad() ? 1 : 0; }

void CGLKVTPackStation::SendJobRequest(int /*unused*/) {
    CGLElement* box = GetBox();
    // Without a box there is nothing to carry away: the station must not wait for it.
    if (!box) return;
    CGLElement* target = FindJobManagerLinkFor("JobRequestConnect1", GetJobText());
    // Set before the target is checked, so a station for which no job manager is found counts as
    // busy too, until the box leaves or Reset is called.
    m_bBusy = 1;
    if (!target) return;
    auto* request = new CJobInfo(this, box, GetName().c_str(), CString(), 1, box->GetName(), 0, GetJobText());
    request->m_strBatchID = box->GetSequenceId();
    // The pick state is cleared before the job manager gets the request, so the manager finds it
    // already set on the box.
    box->SetPickState(0);
    target->ReceiveJobRequest(request, 0);
}

// ---- Step -------------------------------------------------------------------------------------------

BOOL CGLKVTPackStation::UpdateStep(float dt, BOOL logFlag, CGLElement* /*source*/) {
    // If the element's own step returns 0 or the power is off, nothing is handed on and the area's
    // step is not run either.
    if (!CGLElement::UpdateStep(dt, logFlag, nullptr) || !GetPower()) return 0;
    if (m_pNextDevice && HasLoad() && !m_lstChildren.IsEmpty()) {
        auto* first = static_cast<CGLElement*>(m_lstChildren.GetHead());
        const float space = m_pNextDevice->GetEntrySpace(this, first);
        // The box is offered before it leaves: one the next device refuses stays on the table.
        CGLElement* box = GetBox();
        // The comparison is strict: a length of 1.2 does not go into a space of 1.2. A box that
        // moves on by this way ends the busy state just as a take-out does.
        if (first->GetLength() < space && box && m_pNextDevice->AcceptLoad(box)) {
            RemoveLoad(box);
            m_bBusy = 0;
        }
    }
    // The area's own step must not pass the box on by its own measure of the next device's room.
    CGLElement* next = m_pNextDevice;
    // The link is missing only during the area's step. It must be put back before any return added
    // here, or the station would lose its next device.
    m_pNextDevice = nullptr;
    CGLKarioki::UpdateStep(dt, logFlag, nullptr);
    m_pNextDevice = next;
    // The next device makes room without telling the station.
    if (m_pNextDevice && HasLoad()) WakeUp();
    return 1;
}

// ---- Points -------------------------------------------------------------------------------------------

void CGLKVTPackStation::GetPosition(float* x, float* y, float* z) { LocalToAreaPoint(0.0f, m_fHeight, 0.0f, x, y, z); }

// With length and width 1.2 the points lie 0.6 + 0.3 = 0.9 m from the middle: direction 1 gives z
// = 0.9, 2 gives z = -0.9, and any other value, 0 included, gives x = -0.9.
void CGLKVTPackStation::DirectionPoint(int direction, float* x, float* y, float* z) {
    switch (direction) {
    case 1: LocalToAreaPoint(0.0f, m_fHeight, m_fWidth / 2.0f + 0.3f, x, y, z); break;
    case 2: LocalToAreaPoint(0.0f, m_fHeight, -(m_fWidth / 2.0f + 0.3f), x, y, z); break;
    default: LocalToAreaPoint(-(m_fLength / 2.0f + 0.3f), m_fHeight, 0.0f, x, y, z); break;
    }
}

void CGLKVTPackStation::GetExitPosition(float* x, float* y, float* z) { DirectionPoint(m_nOutputDirection, x, y, z); }

// Gives the put-in point outside the table; the middle of the table top comes from GetPosition.
void CGLKVTPackStation::GetCenterPosition(float* x, float* y, float* z) { DirectionPoint(m_nInputDirection, x, y, z); }

float CGLKVTPackStation::GetWorldX() {
    float x = 0, y = 0, z = 0;
    LocalToAreaPoint(0.0f, 0.0f, 0.0f, &x, &y, &z);
    return x;
}

float CGLKVTPackStation::GetWorldY() {
    float x = 0, y = 0, z = 0;
    // The local height is 0 here, so this is the foot of the table, whereas GetPosition starts
    // from m_fHeight.
    LocalToAreaPoint(0.0f, 0.0f, 0.0f, &x, &y, &z);
    return y;
}

float CGLKVTPackStation::GetWorldZ() {
    float x = 0, y = 0, z = 0;
    LocalToAreaPoint(0.0f, 0.0f, 0.0f, &x, &y, &z);
    return z;
}

// ---- Drawing --------------------------------------------------------------------------------------------

void CGLKVTPackStation::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 1, drawBody = 0;
    // The glPopMatrix at the end is reached only after a true result, so a return added further
    // down has to pop the matrix as well.
    if (!BeginKVTTableDraw(*this, view, showAll, solid, drawChildren, drawBody)) return;
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    // The loads are drawn before the body because the translations below would shift them.
    if (drawChildren) DrawKVTTableLoads(*this, H, view, showAll, solid);
    if (drawBody) {
        // A table in colour 1 with a strip in colour 2 at its -x end.
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        glLoadName(GLuint(m_nNumber));
        // The two translations add up. With L = 1.2 and boxes centred on their origin, the table
        // is 1.14 long around x = 0.03, from -0.54 to 0.6; the strip is 0.06 long around 0.03 -
        // 0.6 = -0.57, from -0.6 to -0.54. They meet without a gap or an overlap.
        glTranslatef(0.025f * L, 0.0f, 0.0f);
        DrawFloorBox(0.95f * L, H, W, solid);
        glTranslatef(-0.5f * L, 0.0f, 0.0f);
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        DrawFloorBox(0.05f * L, H, W, solid);
    }
    glPopMatrix();
}
