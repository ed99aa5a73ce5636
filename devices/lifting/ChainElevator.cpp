// The chain elevators' common part: defaults, platform loads, jobs, selection, destruction, the
// report requests and the parameter and sheet rows both show.
#include "devices/lifting/ChainElevator.h"

#include <string>
#include <vector>

#include "core/CountedMessageList.h"
#include "core/ElementContextMenus.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/ElementLoadTracker.h"
#include "core/log/EventLog.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
const StringTableEntry kSheetStrings[] = {
#include "devices/lifting/ChainElevatorSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

constexpr int kLengthUnit = 1;
constexpr int kSpeedUnit = 2;
}  // namespace

// The extra objects are owned by this list alone and are deleted here. Platform loads are not;
// they leave the model through RemoveHeldFromDocument.
CChainElevator::~CChainElevator() {
    while (!m_lstExtraObjects.IsEmpty()) delete m_lstExtraObjects.RemoveHead();
}

// The elevator starts standing, with the stop flag set and the state transferring, until
// StartMoving changes both. Length and width agree with what the platform setters derive from the
// default platform: 2 x 0.8 = 1.6 and 1.1 - 0.1 = 1.0. The slots are only cleared; a load still in
// one is neither deleted nor detached.
void CChainElevator::InitChain() {
    m_fLength = 1.6f;
    m_fWidth = 1.0f;
    SetColor1(0.7f, 0.7f, 0.2f);
    SetColor2(0.5f, 0.5f, 0.1f);
    m_bStopped = 1;
    SetDestination(kAnyDestination);
    m_nTransportState = kTransferring;
    m_nLoadCount = 0;
    m_pPlatformLoads.fill(nullptr);
}

// ---- Loads ---------------------------------------------------------------------------------------

void CChainElevator::AddJob(std::unique_ptr<CMessage> message) {
    // A null message is ignored without waking the elevator. Any other is destroyed on return, as
    // the unique_ptr owns it.
    if (!message) return;
    WakeUp();
    // The section's name is all a job tells; the chain serves every section as it passes.
    (void)message->GetString("m_strDestinationElementName");
}

// The load must not be null, k must lie in 0 to kMaxPlatforms - 1, and the platform must be empty:
// neither is checked, and a load already there would be overwritten while the count still rose.
// The slot and m_nLoadCount change together, here and in DropPlatformLoad.
void CChainElevator::PutOnPlatform(int k, CGLElement* load) {
    WakeUp();
    m_pPlatformLoads[size_t(k)] = load;
    load->SetParent(this);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetStatusValue(0);
    ++m_nLoadCount;
}

// The loads found here are already deleted. DropPlatformLoad merely compares their addresses, so
// it can be called with them; it must not start to use the load itself.
void CChainElevator::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    for (CGLElement* load : m_pPlatformLoads)
        if (load && tracker.WasDestroyed(load)) DropPlatformLoad(load);
}

// Every slot is searched, and each one cleared takes one off the count. The load's parent and
// position stay as they are, so a caller handing the load on has to set them.
bool CChainElevator::DropPlatformLoad(CGLElement* element) {
    bool dropped = false;
    for (CGLElement*& load : m_pPlatformLoads)
        if (load == element) {
            load = nullptr;
            --m_nLoadCount;
            dropped = true;
        }
    // ReadPlatformLoads fills slots without counting them, so the count is kept from falling below
    // zero here.
    if (m_nLoadCount < 0) m_nLoadCount = 0;
    return dropped;
}

// Wraps at most once, so one step must be shorter than the loop. With a loop of 10, a position of
// 9.9 and a speed of 0.7, a step of 0.5 gives 10.25 and so 0.25. A negative speed wraps at the
// other end, and a position exactly equal to the loop length is left alone.
void CChainElevator::AdvanceChain(float dt, float loopLength) {
    m_fChainPosition += dt * m_fVerticalSpeed;
    if (m_fChainPosition < 0.0f) m_fChainPosition += loopLength;
    else if (m_fChainPosition > loopLength) m_fChainPosition -= loopLength;
}

void CChainElevator::StartMoving() {
    m_nTransportState = kMoving;
    m_bStopped = 0;
}

// ---- Selection and destruction -------------------------------------------------------------------

void CChainElevator::SelectHeld(CGLElement* const* sections, int count, CGLElement* const* more, int moreCount) {
    // Without a document there is no selection to add to. Otherwise everything held is gathered
    // first and selected afterwards, so the lists are not being walked while the elements are
    // called.
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    std::vector<CGLElement*> held;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) held.push_back(static_cast<CGLElement*>(o));
    if (m_pLoad) held.push_back(m_pLoad);
    for (CGLElement* load : m_pPlatformLoads)
        if (load) held.push_back(load);
    for (int i = 0; i < count; ++i)
        if (sections[i]) held.push_back(sections[i]);
    for (int i = 0; i < moreCount; ++i)
        if (more[i]) held.push_back(more[i]);
    for (CGLElement* e : held) {
        e->SetSelected(1);
        // Each element in turn selects what it holds, so loads standing on or in a held element
        // are reached as well.
        e->SelectHeldObjects();
        doc->SelectElement(e);
    }
}

// Sections are not known to this class and reach SelectHeld only as arguments, so this covers the
// child lists, the held load and the platform loads.
void CChainElevator::SelectHeldObjects() { SelectHeld(nullptr, 0); }

void CChainElevator::RemoveHeldFromDocument(CGLElement* const* sections, int sectionCount, CGLElement* const* more,
                                            int moreCount) {
    CKorvexDoc* doc = GetDocument();
    // While the document is closing nothing is removed and the elevator's own lists stay as they
    // are.
    if (!doc || doc->IsClosing()) return;
    std::vector<CGLElement*> held;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) held.push_back(static_cast<CGLElement*>(o));
    // The lists and pointers are emptied before the first removal, so a removal that comes back to
    // this elevator no longer finds the element here. The copies in held carry the work on.
    m_lstChildren.RemoveAll();
    m_lstChildren2.RemoveAll();
    for (CGLElement* load : {m_pLoad, m_pLoad2})
        if (load) held.push_back(load);
    m_pLoad = m_pLoad2 = nullptr;
    for (CGLElement*& load : m_pPlatformLoads) {
        if (load) held.push_back(load);
        load = nullptr;
    }
    for (int i = 0; i < sectionCount; ++i)
        if (sections[i]) held.push_back(sections[i]);
    for (int i = 0; i < moreCount; ++i)
        if (more[i]) held.push_back(more[i]);
    // Membership is asked anew just before each removal, because removing one element may already
    // have taken a later one out of the model. The same test covers an element gathered twice,
    // such as a section that is also a child.
    for (CGLElement* e : held)
        if (e != this && doc->IsInModel(e)) doc->RemoveElement(e, FALSE);
}

// ---- Records -------------------------------------------------------------------------------------

void CChainElevator::SerializeReportRequests(CArchive& ar) {
    // The old requests go first, or those read would join them. The first list precedes the second
    // in both directions.
    if (ar.IsLoading()) DeleteUniqueLists();
    for (CObList* list : {&m_lstUnique1, &m_lstUnique2}) SerializeCountedMessages(ar, *list);
}

void CChainElevator::SerializeExtraObjects(CArchive& ar) {
    // The list owns its objects, so those it holds are deleted before others are read in their
    // place.
    if (ar.IsLoading())
        while (!m_lstExtraObjects.IsEmpty()) delete m_lstExtraObjects.RemoveHead();
    SerializeObList(ar, m_lstExtraObjects);
}

// Count may be at most kMaxPlatforms, and it has to equal the number of slots in the record, or
// the fields after them are read from the wrong place. Parents and m_nLoadCount are not set here.
void CChainElevator::ReadPlatformLoads(CArchive& ar, int count) {
    m_pPlatformLoads.fill(nullptr);
    for (int k = 0; k < count; ++k) m_pPlatformLoads[size_t(k)] = ar.ReadObjectOf<CGLElement>();
}

// All 100 slots are written, empty ones as null objects, whatever the platform count is. Reading
// this back takes a count of kMaxPlatforms.
void CChainElevator::WritePlatformLoads(CArchive& ar) {
    for (CGLElement* load : m_pPlatformLoads) ar.WriteObject(load);
}

// Only the first request list is searched, and the name must match exactly.
BOOL CChainElevator::HasReportRequest(const CString& name) {
    for (CObject* o : m_lstUnique1)
        if (static_cast<CMessage*>(o)->GetReportEventName() == name) return 1;
    return 0;
}

// ---- Menu, lists and sheet -----------------------------------------------------------------------

void CChainElevator::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

// These names stand for the foot box: "Length" is m_fBaseLength, not the element's own m_fLength,
// which follows the platform length.
void CChainElevator::AddBaseBoxParameters(CPtrList* list) {
    using C = CChainElevator;
    AddLengthParameter(list, "Length", &C::GetBaseLength, &C::SetBaseLength);
    AddLengthParameter(list, "Height", &C::GetBaseHeight, &C::SetBaseHeight);
    AddLengthParameter(list, "Width", &C::GetBaseWidth, &C::SetBaseWidth);
}

void CChainElevator::AddChainParameters(CPtrList* list) {
    using C = CChainElevator;
    AddSpeedParameter(list, "VerticalSpeed", &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    AddLengthParameter(list, "PlatformLength", &C::GetPlatformLength, &C::SetPlatformLength);
    AddLengthParameter(list, "PlatformHeight", &C::GetPlatformHeight, &C::SetPlatformHeight);
    AddLengthParameter(list, "PlatformWidth", &C::GetPlatformWidth, &C::SetPlatformWidth);
    AddLengthParameter(list, "CraneHeight", &C::GetCraneHeight, &C::SetCraneHeight);
    AddLengthParameter(list, "CraneColumnDiameter", &C::GetSupportThickness, &C::SetSupportThickness);
    AddBoolParameter(list, "PalletsVisible", &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2);
}

// The highest loaded platform sets the floor. With loads on platforms 0 and 6, asking for 4 gives
// 7 and a log entry, while asking for 8 gives 8. The result is only returned; m_nPlatformCount is
// left to the caller. Without a document the limit still holds but is not logged.
int CChainElevator::LimitPlatformCount(int n) {
    int lowest = 0;
    for (int k = 0; k < kMaxPlatforms; ++k)
        if (m_pPlatformLoads[size_t(k)]) lowest = k + 1;
    if (n >= lowest) return n;
    // Fewer platforms would leave loads on platforms the chain no longer has.
    if (CKorvexDoc* doc = GetDocument())
        doc->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                             CString("Platform count limited to ") + CString(std::to_string(lowest).c_str()) +
                                 ": loads stand on the platforms above.");
    return lowest;
}

// On null the caller must add no rows of its own.
CParameterSheetBuilder* CChainElevator::OpenChainSheet(const char* typeText) {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Elevator parameters", typeText);
    if (!builder) return nullptr;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetSpeed2(11520, "IDS_VERTICALAL_SPEED", &m_fVerticalSpeed, kSpeedUnit);
    // Dimension rows 1 to 7, colours 1 and 2 and checks 2 and 3 are taken here, so a kind's own
    // rows need other positions. The rows are bound to the fields themselves, not to the setters.
    b.SetDimension(1, 11490, "IDS_BASE_LENGTH", &m_fBaseLength, kLengthUnit, 0);
    b.SetDimension(2, 11491, "IDS_BASE_HEIGHT", &m_fBaseHeight, kLengthUnit, 0);
    b.SetDimension(3, 11492, "IDS_BASE_WIDTH", &m_fBaseWidth, kLengthUnit, 0);
    b.SetDimension(4, 11493, "IDS_CRANE_HEIGHT", &m_fCraneHeight, kLengthUnit, 0);
    b.SetDimension(5, 11494, "IDS_PLATFORM_LENGTH", &m_fPlatformLength, kLengthUnit, 0);
    b.SetDimension(6, 11495, "IDS_PLATFORM_HEIGHT", &m_fPlatformHeight, kLengthUnit, 0);
    b.SetDimension(7, 11496, "IDS_PLATFORM_WIDTH", &m_fPlatformWidth, kLengthUnit, 0);
    b.SetColor1(11502, "IDS_CRANE_BASE");
    b.SetColor2(11515, "IDS_CRANE_PLATFORM");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck3(11514, "IDS_PALLETS_VISIBLE", &m_bDisplayFlag2);
    return m_pSheetBuilder;
}
