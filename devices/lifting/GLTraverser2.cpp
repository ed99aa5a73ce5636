// The traverser 2's defaults, its in/out sections, taking loads onto the fork and laying them out
// on the car, the fork's phases, reset, references and what it lets go of when it is deleted.
#include "devices/lifting/GLTraverser2.h"

#include <cmath>
#include <vector>

#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/UiHost.h"

// Takes loads onto a transfer car and hands them out again. NotifyStatusChanged accepts a load
// into m_pLoad and aims at its destination; transfer phase 0 then appends it to the cargo list,
// and phase 2 lifts the head of that list back onto the fork, so loads leave in the order they
// came. m_strTransferSection ties the phases to a section and has to name one before phase 3
// measures the way to it. The sections sit in a second list, and the group counters live only as
// long as a section carries their group.
KX_IMPLEMENT_SERIAL(CGLTraverser2, CGLTraverser, VERSIONABLE_SCHEMA | 1)

namespace {
// Key of the busy count in m_OperationRate. Init, NotifyStatusChanged and Reset have to use the
// same text, or they would count different states.
constexpr const char* kBusyState = "稼働率";
// Kept between neighbouring loads and between rows, but not between layers, which stack directly.
constexpr float kLayoutGap = 0.02f;
}  // namespace

CGLTraverser2::~CGLTraverser2() {
    CKorvexDoc* doc = GetDocument();
    // The parent is told only while the document is in normal use; during closing, or without a
    // document, the car goes silently.
    if (doc && !doc->IsClosing())
        if (CGLElement* parent = GetParent()) parent->RemoveReference(this);
}

int CGLTraverser2::Init() {
    CGLTraverser::Init();
    m_fTransferSpeed = 0.2f;
    m_fLoadTime = 5.0f;
    m_fUnloadTime = 5.0f;
    m_fTransferPosition = 0.0f;
    m_GroupCounters.RemoveAll();
    m_strGroupDestination = m_strTransferSection = m_strPickupSection = "";
    m_nDeliveringLogic = KeepDestinationFree;
    m_nLoadCapacity = 1;
    m_bTimeoutEnabled = 0;
    // Goes through the setter so that the timer's limit follows m_fTimeout.
    SetTimeout(30.0f);
    m_TimeoutTimer.Stop();
    m_nTraverser2Version = kTraverser2Version;
    SetHomeSection(CString());
    SetTransferPhase(0);
    m_OperationRate.SetStateCount(kBusyState, 0);
    // Comes last so that stored defaults replace the values set above. They cover speed,
    // dimensions, colours and form, not the fork times or the capacity. Holding Ctrl keeps the
    // built-in values.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 1;
}

void CGLTraverser2::SetTimeout(float seconds) {
    m_fTimeout = seconds;
    m_TimeoutTimer.SetLimit(seconds);
}

void CGLTraverser2::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kTraverser2Popup);
}

// ---- Sections -----------------------------------------------------------------------------------

CGLElement* CGLTraverser2::FindSection(CString name) { return FindListedElementByName(m_lstChildren2, name); }

float CGLTraverser2::GetSectionPosition(const CString& name) {
    CGLElement* section = FindSection(name);
    // -1 means no such section, so callers have to test the sign before using the result as a
    // target. For a mast, a section at y 2.0 with height 0.5 gives 2.5, its top.
    if (!section) return -1.0f;
    return GetForm() == 1 ? section->GetY() + section->GetHeight() : section->GetX();
}

int CGLTraverser2::AddIOSection(CGLElement* element) {
    auto* section = DynamicDownCast<CGLIOSection2>(element);
    if (!section) return 0;
    WakeUp();
    section->SetParent(this);
    section->SetStatusValue(0);
    // Distance from the rail's centre line to the section's origin: half the section, half the
    // base and the rail width. Length 2.0, base width 1.0 and rail width 0.1 give 1.6. Direction 1
    // goes to the positive side, anything else to the negative.
    const float z = (section->GetLength() + m_fBaseWidth) / 2 + m_fRailWidth;
    if (section->GetDirection() == 1) {
        section->RotateBy(0.0f, 180.0f, 0.0f);
        section->SetPosition(0.0f, 0.0f, z);
    } else {
        section->SetPosition(0.0f, 0.0f, -z);
    }
    // A section already listed is not entered twice; 0 then means "nothing added", although its
    // parent and position have been set.
    if (m_lstChildren2.Find(section)) return 0;
    m_lstChildren2.AddHead(section);
    return 1;
}

float CGLTraverser2::GetSectionOffset() {
    auto* section = DynamicDownCast<CGLIOSection2>(FindSection(m_strTransferSection));
    if (!section) return 0.0f;
    // The hand-over point: the entry end of an empty section, else its exit end.
    section->UpdateReferencePoints(nullptr);
    const float* point = section->GetLoadList().IsEmpty() ? section->GetEntryPoint() : section->GetExitPoint();
    // The frame has to be captured before the conversion, since the reference point is in world
    // coordinates and the car may have moved. Only the local z, across the rail, is returned.
    CaptureFrame();
    double x = 0.0, y = 0.0, z = 0.0;
    m_LocalMatrix.WorldToLocal(point[0], point[1], point[2], x, y, z);
    return float(z);
}

// ---- Loads ----------------------------------------------------------------------------------------

int CGLTraverser2::NotifyStatusChanged(CGLElement* load, CGLElement* /*source*/) {
    if (!load) return 0;
    WakeUp();
    // The group's destination has to be on the load before AimAtDestinationOf reads it below.
    if (m_nDeliveringLogic == AutoDeliveryGroup) load->SetDestination(m_strGroupDestination);
    // The fork draws one load in at a time: a second one offered meanwhile would push it off.
    if (m_pLoad || m_lstChildren.GetCount() >= m_nLoadCapacity) return 0;
    load->SetParent(this);
    load->SetStatusValue(0);
    // Placed before it joins m_lstChildren, so PlaceOnCar still sees an empty list for the first
    // load and restarts its layout.
    PlaceOnCar(load);
    m_pLoad = load;
    m_TimeoutTimer.Stop();
    m_OperationRate.AddStateCount(kBusyState, 1);
    // The fork starts drawing in only when the destination names a known section; the load is held
    // and 1 returned either way.
    if (AimAtDestinationOf(load)) SetTransferPhase(1);
    return 1;
}

void CGLTraverser2::ResetLayoutCursor() {
    constexpr float kStart = 0.033333335f;
    m_Layout.layerHeight = 0.0f;
    m_Layout.x = m_fBodyLength * kStart;
    m_Layout.z = m_fBodyWidth * kStart;
    m_Layout.rowLeft = m_fBodyLength;
    m_Layout.widthLeft = m_fBodyWidth;
    // Below any real size, so the first load placed sets both maxima.
    m_Layout.widestInRow = -1.0f;
    m_Layout.highestInLayer = -1.0f;
    m_Layout.heightLeft = 999999.0f;
}

int CGLTraverser2::PlaceOnCar(CGLElement* load) {
    if (m_nLoadCapacity == 1) {
        load->SetPosition(0.0f, 0.0f, 0.0f);
        return 1;
    }
    if (m_lstChildren.IsEmpty()) ResetLayoutCursor();
    LayoutCursor& c = m_Layout;
    const float l = load->GetLength(), w = load->GetWidth();
    // A pallet counts with a tenth of its height: one 1.5 high raises the next layer by 0.15 at
    // most.
    const float h = DynamicDownCast<CGLPallet>(load) ? load->GetHeight() * 0.1f : load->GetHeight();
    // Starts a new row when the load and its gap do not fit strictly within the rest. On a body
    // 3.0 long, loads of 1.0 leave 1.98, then 0.96, so the third opens a new row.
    if (l + kLayoutGap >= c.rowLeft) {
        c.z += c.widestInRow + kLayoutGap;
        c.widthLeft -= c.widestInRow;
        c.widestInRow = 0.0f;
        c.x = m_fBodyLength * 0.033333335f;
        c.rowLeft = m_fBodyLength;
        // With too little width for another row, the cursor returns to the first corner, one layer
        // up by the highest load of the layer just filled.
        if (!(c.widthLeft > w + kLayoutGap)) {
            c.x = m_fBodyLength * 0.033333335f;
            c.z = m_fBodyWidth * 0.033333335f;
            c.rowLeft = m_fBodyLength;
            c.widthLeft = m_fBodyWidth;
            c.layerHeight += c.highestInLayer;
            c.heightLeft -= c.highestInLayer;
            c.highestInLayer = 0.0f;
            if (h >= c.heightLeft) {
                c.heightLeft = -1.0f;
                return 0;
            }
        }
    }
    // The cursor counts from a corner of the body, positions from its centre. With body length 3.0
    // and load length 1.0, the first load gets x = 0.5 + 0.1 - 1.5 = -0.9.
    load->SetPosition(l / 2 + c.x - m_fBodyLength / 2, c.layerHeight, w / 2 + c.z - m_fBodyWidth / 2);
    c.x += l + kLayoutGap;
    c.rowLeft -= l + kLayoutGap;
    if (w > c.widestInRow) c.widestInRow = w;
    if (h > c.highestInLayer) c.highestInLayer = h;
    return 1;
}

// Only looks at the head and leaves it in the list; phase 2 removes it. An empty cargo leaves
// destination and transfer section unchanged.
CGLElement* CGLTraverser2::FirstCargo() {
    if (m_lstChildren.IsEmpty()) return nullptr;
    auto* head = static_cast<CGLElement*>(m_lstChildren.GetHead());
    SetDestination(head->GetDestination());
    m_strTransferSection = head->GetDestination();
    return head;
}

void CGLTraverser2::SetTransferPhase(int phase) {
    switch (phase) {
    case 0:
        m_nFlags &= ~FLAG_DRAWING_IN;
        m_fTransferPosition = 0.0f;
        m_nTransferPhase = 0;
        // The drawn-in load becomes cargo here. m_pLoad has to be cleared with it, or the load
        // would be in both places and NotifyStatusChanged would refuse the next one.
        if (m_pLoad) {
            m_lstChildren.AddTail(m_pLoad);
            m_pLoad = nullptr;
        }
        break;
    case 1:
        m_nTransferPhase = 1;
        m_nFlags |= FLAG_DRAWING_IN;
        break;
    case 2:
        m_nTransferPhase = 2;
        m_fTransferPosition = 0.0f;
        m_nFlags |= FLAG_PUSHING_OUT;
        // Stands only for an empty cargo; otherwise FirstCargo overwrites it with the head load's
        // destination.
        m_strTransferSection = GetDestination();
        if (CGLElement* head = FirstCargo()) {
            m_lstChildren.RemoveHead();
            m_pLoad = head;
        }
        break;
    case 3: {
        m_nTransferPhase = 3;
        const float offset = GetSectionOffset();
        m_fTransferPosition = offset;
        // The speed is derived from the distance so that the way takes m_fLoadTime: 1.5 in 5
        // seconds gives 0.3. The sign is kept in the position only.
        m_fTransferSpeed = std::fabs(offset) / m_fLoadTime;
        break;
    }
    case 4: m_nTransferPhase = 4; break;
    default: break;
    }
}

// ---- Reset and references -----------------------------------------------------------------------

BOOL CGLTraverser2::Reset() {
    CGLTraverser::Reset();
    RemoveOwnedElements(m_lstChildren);
    m_strGroupDestination = m_strTransferSection = "";
    m_GroupCounters.RemoveAll();
    SetTransferPhase(0);
    m_TimeoutTimer.Stop();
    m_OperationRate.Reset();
    m_OperationRate.SetStateCount(kBusyState, 0);
    return 1;
}

void CGLTraverser2::RemoveReference(CGLElement* element) {
    if (!element) return;
    // Tested before the base class runs, so the answer does not depend on what that call does to
    // the list.
    const bool section = DynamicDownCast<CGLIOSection2>(element) && m_lstChildren2.Find(element);
    CGLTraverser::RemoveReference(element);
    if (section) {
        m_lstChildren2.RemoveValue(element);
        if (element->GetParent() == this) element->SetParent(nullptr);
    }
    // A group's counter goes with the last section of the group.
    std::vector<CString> unused;
    // Keys are collected first and removed after the walk, so the map does not change under its
    // own iteration.
    for (POSITION pos = m_GroupCounters.GetStartPosition(); pos;) {
        CString group, counter;
        m_GroupCounters.GetNextAssoc(pos, group, counter);
        bool carried = false;
        for (CObject* o : m_lstChildren2) {
            auto* section = DynamicDownCast<CGLIOSection2>(static_cast<CGLElement*>(o));
            if (section && section->GetAutoDestinationGroup() == group) carried = true;
        }
        if (!carried) unused.push_back(group);
    }
    for (const CString& group : unused) m_GroupCounters.RemoveKey(group);
}
