// The shuttle warehouse: construction, layout rules, the rack rebuild, shuttles and stations,
// connection bookkeeping and destruction.
#include "devices/vehicles/GLLinearTrackSystem.h"

#include <algorithm>

#include "core/ElementUtil.h"
#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/ReturnControlMessage.h"
#include "devices/conveyors/sections/GLIOSection3.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/stores/GLReserver.h"
#include "devices/storage/locations/RackSpanArray.h"
#include "devices/storage/locations/SpanCapacityRule.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLLinearTrackSystem, CPradolAutoWH, VERSIONABLE_SCHEMA | 1)

namespace {

// Command 33016 places a system at the clicked floor point.
const AddDeviceOperation kAddLinearTrackSystem(33016, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLLinearTrackSystem(p.x, p.y, p.z, p.name, p.number, p.document);
});

// Command 33017: a shuttle for the current system's first level without one; removed again when
// every level is served.
const AddDeviceImmediateCommand kAddLinearTrack(33017, [](CKorvexDoc& doc) {
    auto* system = DynamicDownCast<CGLLinearTrackSystem>(doc.GetCurrentElement());
    if (!system) return;
    CString name;
    const int number = doc.MakeUniqueName(CGLLinearTrack::kNamePrefix, name);
    auto* track = static_cast<CGLLinearTrack*>(PlaceNewDevice(new CGLLinearTrack, {&doc, 0.0f, 0.0f, 0.0f, name, number}));
    doc.AddNewElement(track);
    if (system->AttachLinearTrack(track)) doc.RecordCreation(track);
    else doc.RemoveElement(track, FALSE);
});

}  // namespace

CGLLinearTrackSystem::CGLLinearTrackSystem() { CGLLinearTrackSystem::Init(); }

// The delegated constructor has already run Init when this body starts, so the placement values
// are laid over the defaults and the document is set only afterwards.
CGLLinearTrackSystem::CGLLinearTrackSystem(float x, float y, float z, CString name, int number, CKorvexDoc* document)
    : CGLLinearTrackSystem() {
    CGLElement::SetDimensions(0.8f, 1.0f, 5.0f);
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
}

// The pending and subscription messages are owned and deleted, while the exit queues are just
// emptied. Owned elements are removed through the document, and only while it is not closing.
CGLLinearTrackSystem::~CGLLinearTrackSystem() {
    DeleteMessages();
    for (CObList& queue : m_lstExitQueue) queue.RemoveAll();
    CKorvexDoc* doc = GetDocument();
    if (doc && !doc->IsClosing()) RemoveOwnedElements();
}

void CGLLinearTrackSystem::DeleteMessages() {
    for (CObList* list : {&m_lstReportSubscriptions, &m_lstUpdateSubscriptions, &m_lstPendingJobs})
        while (!list->IsEmpty()) delete static_cast<CMessage*>(list->RemoveHead());
}

// Each pointer is cleared and the element's link back to this system dropped before the document
// removes it, so the slot it came from no longer names it by then.
void CGLLinearTrackSystem::RemoveOwnedElements() {
    CKorvexDoc* doc = GetDocument();
    auto removeList = [doc](CObList& list) {
        while (!list.IsEmpty()) {
            auto* element = static_cast<CGLElement*>(list.RemoveHead());
            element->SetParent(nullptr);
            doc->RemoveElement(element, TRUE);
        }
    };
    removeList(m_lstShippingRack1);
    removeList(m_lstShippingRack2);
    for (auto& port : m_pStation)
        for (CGLElement*& station : port) {
            CGLElement* held = station;
            station = nullptr;
            if (!held) continue;
            held->RemoveReference(this);
            doc->RemoveElement(held, TRUE);
        }
    // Walks m_pLevelTrack, which holds each shuttle at its home level, and not m_pServingTrack,
    // where a double-deck shuttle stands twice and would be removed twice.
    for (int i = 0; i < kMaxLevels; ++i) {
        CGLLinearTrack* track = m_pLevelTrack[size_t(i)];
        if (!track) continue;
        m_pLevelTrack[size_t(i)] = nullptr;
        for (CGLLinearTrack*& serving : m_pServingTrack)
            if (serving == track) serving = nullptr;
        track->RemoveReference(this);
        doc->RemoveElement(track, TRUE);
    }
    removeList(GetLinkList1());
    removeList(GetLinkList2());
}

// The built-in values come first and give a first rack; stored defaults are then laid over them
// and the rack is built again. Holding Ctrl skips the stored defaults.
int CGLLinearTrackSystem::Init() {
    CGLElement::Init();
    SetDefaults();
    MakeRateStates();
    RebuildRack();
    if (!GetUiHost().IsCtrlHeld()) {
        SyncDefaultParameters(0);
        // The file may hold any counts: they are brought into range before the racks are sized.
        NormaliseLayout();
        RebuildRack();
    }
    return 1;
}

void CGLLinearTrackSystem::SetDefaults() {
    // The port arrays share one index. By default port 1 is an input on bank 1 and port 2 an
    // output on bank 2, both at span 0. Ports 3 and 4 are unused but already have a place at span
    // 4, which is m_nSpanCount + 1.
    m_nPortKind = {kInputPort, kOutputPort, kNoPort, kNoPort};
    m_nPortBank = {1, 2, 1, 2};
    m_nPortSpan = {0, 0, 4, 4};
    m_nPortSpanSide = {0, 0, 1, 1};
    m_nPortBuffer = {1, 1, 1, 1};
    m_strJobArea.Empty();
    m_nBankStartNumber = 1;
    m_nRelocationMode = 0;
    m_fSpeed = 4.3333335f;
    m_fReserved1 = m_fReserved2 = m_fReserved3 = 0.0f;
    m_fCellHeight = 1.0f;
    m_fCellLength = 1.0f;
    m_fCellWidth = 1.0f;
    m_fRackSeparation = 2.3f;
    // Derived from the cell height, which must therefore be set first; it gives 0.25 here. The
    // rail length and position below depend on the cell length in the same way.
    m_fRack1stLevelHeight = m_fCellHeight * 0.25f;
    m_fBarDiameter = 0.1f;
    m_fDoryLength = 1.2f, m_fDoryHeight = 0.3f, m_fDoryWidth = 1.0f, m_fDoryPlatformLength = 0.7f;
    m_fRailLength = 13.0f * m_fCellLength;
    m_fRailWidth = 0.9f;
    m_fRailBarHeight = 0.025f, m_fRailBarWidth = 0.05f;
    m_fRailPosition = m_fCellLength;
    m_fRailLevelPosition = -0.05f;
    m_fShippingStartTime = 300.0f, m_fShippingInterval = 10.0f;
    m_fDoryTakeTime = 5.0f, m_fDoryPutTime = 4.0f;
    m_fShippingTimer = 0.0f;
    m_nSpanCount = 3, m_nSpanCellCount = 4, m_nLevelCount = 6;
    m_nBayCount = m_nSpanCount * m_nSpanCellCount;
    m_nBankCount = 2;
    m_nShipOrderMode = 0;
    m_nStoringLogic = 4;
    m_bAutoMode = 1;
    m_nLocationCode = 1;
    m_nLocationFlags = 17;
    m_nClassVersion = kRecordVersion;
    SetColor1(0.2f, 0.4f, 0.8f);
}

// One counter per level, named from zero: six levels give 0 to 5. m_nRateLevelCount records how
// many levels the states were made for.
void CGLLinearTrackSystem::MakeRateStates() {
    m_rateCalc.RemoveAllStates();
    for (int i = 0; i < m_nLevelCount; ++i) m_rateCalc.SetStateCount(FormatString("%d", i), 0);
    m_nRateLevelCount = m_nLevelCount;
}

BOOL CGLLinearTrackSystem::Reset() {
    CGLElement::Reset();
    // Pending jobs are handed back through ReturnControlMessage, with a unique_ptr holding each
    // one from the moment it leaves the list.
    while (!m_lstPendingJobs.IsEmpty()) {
        std::unique_ptr<CMessage> message(static_cast<CMessage*>(m_lstPendingJobs.RemoveHead()));
        if (m_pDocument) m_pDocument->LogElementEvent(3, 11, this, LogTextDeviceReset());
        ReturnControlMessage(m_pDocument, message);
    }
    for (CObList& queue : m_lstExitQueue) queue.RemoveAll();
    for (CGLLinearTrack* track : m_pLevelTrack)
        if (track) track->Reset();
    // Pallets in the shipping racks return to the front of the rack lists and keep their order,
    // because they are taken from the tail: a, b put before c gives a, b, c. This has to precede
    // ClearPallets.
    for (int rack = 1; rack <= 2; ++rack) {
        CObList& shipping = GetShippingRack(rack);
        while (!shipping.IsEmpty()) GetRackList(rack).AddHead(shipping.RemoveTail());
    }
    // Every stored pallet leaves the model now.
    ClearPallets(1);
    MakeRateStates();
    m_rateCalc.Reset();
    m_fShippingTimer = 0.0f;
    return TRUE;
}

CGLElement* CGLLinearTrackSystem::CreateInstance() {
    UiMessageBox("CGLLinearTrackSystem::Create() not implemented!");
    return nullptr;
}

void CGLLinearTrackSystem::Copy(CGLElement* /*target*/) { UiMessageBox("CGLLinearTrackSystem::Copy() not implemented!"); }

// ---- Layout ------------------------------------------------------------------------------------

void CGLLinearTrackSystem::NormaliseLayout() {
    m_nBankCount = 2;
    // The order matters: the level count is an input to the cell bound, the span count limits the
    // port spans, and the bay count is taken from the final values. With 3 spans a port span may
    // lie from 0 to 4. The 64-bit product keeps the multiplication from overflowing.
    m_nLevelCount = std::clamp(m_nLevelCount, 1, kMaxLevels);
    // The racks hold a cell for each bank, span cell and level: a sheet or settings file asking for
    // more has its span cells cut to what the racks take.
    BoundStorageCounts({&m_nSpanCount, &m_nSpanCellCount}, int64_t(m_nBankCount) * m_nLevelCount, kMaxStorageCells);
    for (int p = 0; p < kPortCount; ++p) {
        m_nPortBank[size_t(p)] = std::clamp(m_nPortBank[size_t(p)], 1, 2);
        m_nPortSpan[size_t(p)] = std::clamp(m_nPortSpan[size_t(p)], 0, m_nSpanCount + 1);
    }
    m_nBayCount = m_nSpanCount * m_nSpanCellCount;
}

void CGLLinearTrackSystem::RebuildRack() {
    const float spanLength = float(m_nSpanCellCount) * m_fCellLength;
    // The old array goes first because it was given a raw pointer to the capacity rule that the
    // next line replaces.
    m_pRackArray.reset();
    m_pSpanCapacity = std::make_unique<CSpanCapacityRule>(spanLength, 0, m_nSpanCellCount);
    m_pRackArray = std::make_unique<CRackSpanArray>(this, m_nBankCount, m_nSpanCount, m_nLevelCount, m_nSpanCellCount,
                                                    0.0f, spanLength, m_pSpanCapacity.get());
    m_pRackArray->SetSearchMode(m_nStoringLogic);
    // Every level can take pallets until a lift's request narrows the search to its own levels.
    for (int level = 1; level <= m_nLevelCount; ++level) m_pRackArray->SetLevelEnabled(level, 1);
    RegisterExits();
    // A column with an input or output port is closed for storing, since that is where its
    // stations stand.
    for (int p = 0; p < kPortCount; ++p)
        if (m_nPortKind[size_t(p)] == kInputPort || m_nPortKind[size_t(p)] == kOutputPort)
            m_pRackArray->SetColumnEnabled(m_nPortBank[size_t(p)], m_nPortSpan[size_t(p)], 0);
    // The new array knows none of the loads already held, so they are entered again, those in the
    // shipping racks included.
    for (CObList* list : {&GetLinkList1(), &GetLinkList2(), &m_lstShippingRack1, &m_lstShippingRack2})
        m_pRackArray->StoreLoads(list);
}

// Rebuilds the exit positions from nothing, so it can run whenever a station or the rack changes
// without leaving old entries behind. Levels count from 1 here but from 0 in m_pStation. An in/out
// section counts at its work slot, the same point StepTaking drives to.
void CGLLinearTrackSystem::RegisterExits() {
    if (!m_pRackArray) return;
    m_pRackArray->ResetReferencePositions();
    for (int level = 1; level <= kMaxLevels; ++level)
        for (int p = 0; p < kPortCount; ++p) {
            CGLElement* station = m_pStation[size_t(p)][size_t(level - 1)];
            if (m_nPortKind[size_t(p)] != kOutputPort || !station) continue;
            auto* io = DynamicDownCast<CGLIOSection3>(station);
            m_pRackArray->AddReferencePosition(
                level, io ? io->GetWorkSlotZ(m_nPortSpanSide[size_t(p)]) : station->GetZ());
        }
}

// Goes from the top down so that a double-deck shuttle overwrites the level above after that
// level's own entry was written. With a double-deck shuttle on level 2 and another shuttle on
// level 3, level 3 first gets its own and then the one from level 2. On the top level there is
// nothing above to write.
void CGLLinearTrackSystem::RebuildServingTable() {
    for (int n = kMaxLevels; n >= 1; --n) {
        CGLLinearTrack* track = m_pLevelTrack[size_t(n - 1)];
        m_pServingTrack[size_t(n - 1)] = track;
        if (track && track->IsDoubleMode() && n < kMaxLevels) m_pServingTrack[size_t(n)] = track;
    }
}

// Gives the shuttle to the lowest level that nobody serves. The test uses the serving table, so a
// level covered by the upper deck of the shuttle below is passed over. False means the element is
// no shuttle or no level is free.
bool CGLLinearTrackSystem::AttachLinearTrack(CGLElement* element) {
    auto* track = DynamicDownCast<CGLLinearTrack>(element);
    if (!track) return false;
    for (int i = 0; i < m_nLevelCount && i < kMaxLevels; ++i) {
        if (m_pServingTrack[size_t(i)]) continue;
        track->SetParent(this);
        // Moves the shuttle up to its level: index 2 with cell height 1 and first level height
        // 0.25 adds 2.25.
        track->SetY(track->GetY() + float(i) * m_fCellHeight + m_fRack1stLevelHeight);
        m_pLevelTrack[size_t(i)] = track;
        m_pServingTrack[size_t(i)] = track;
        track->SetBayCount(m_nBayCount);
        track->SetSpeed(m_fSpeed);
        track->SetLength(m_fDoryLength);
        track->SetHeight(m_fDoryHeight);
        track->SetWidth(m_fDoryWidth);
        track->SetPlatformLength(m_fDoryPlatformLength);
        track->SetRailWidth(m_fRailWidth);
        track->SetBarDiameter(m_fRailBarWidth);
        track->SetRailHeight(m_fRailBarHeight);
        track->SetRailLength(m_fRailLength);
        track->SetRailPosition(m_fRailPosition);
        track->SetRailLevelPosition(m_fRailLevelPosition);
        track->SetRailPos(m_fCellLength * 0.5f + 0.1f);
        track->SetLevel(i + 1);
        track->SetTakeTime(m_fDoryTakeTime);
        track->SetPutTime(m_fDoryPutTime);
        track->SetCellHeight(m_fCellHeight);
        track->SetStatusValue(0);
        RebuildServingTable();
        return true;
    }
    return false;
}

// Fills the first empty slot, taking ports in order and, within a port, levels from the lowest up.
// RegisterExits reads m_pStation, so the slot has to be set before that call.
bool CGLLinearTrackSystem::AttachStation(CGLElement* element, int kind) {
    if (!element) return false;
    for (int p = 0; p < kPortCount; ++p) {
        if (m_nPortKind[size_t(p)] != kind) continue;
        for (int j = 0; j < m_nLevelCount && j < kMaxLevels; ++j) {
            CGLElement*& slot = m_pStation[size_t(p)][size_t(j)];
            if (slot) continue;
            PlaceStation(element, m_nPortBank[size_t(p)], j, kind, m_nPortSpan[size_t(p)], m_nPortSpanSide[size_t(p)],
                         m_nPortBuffer[size_t(p)]);
            slot = element;
            RegisterExits();
            return true;
        }
    }
    return false;
}

int CGLLinearTrackSystem::AddIOSection(CGLElement* section) {
    auto* io = DynamicDownCast<CGLIOSection3>(section);
    if (!io) return 0;
    return AttachStation(io, io->IsOutputMode() ? kOutputPort : kInputPort) ? 1 : 0;
}

// Spans run towards negative z, and side picks the end of the span. With four cells of length 1
// and buffer 1, o is 1, r is 0.6 and m is 4: span 0 gives z 0.6 on side 0 and 3.4 on side 1, while
// span 4 on side 1 gives 3.4 - 16 = -12.6.
void CGLLinearTrackSystem::PlaceStation(CGLElement* station, int bank, int levelIndex, int kind, int span, int side,
                                        int buffer) {
    if (!station) return;
    const float o = float(buffer) * m_fCellLength;
    const float r = o / 2.0f + 0.1f;
    const float m = float(m_nSpanCellCount) * m_fCellLength;
    const float z = side == 1 ? m - r - float(span) * m : r - float(span) * m;
    float angle;
    // On the same side, inputs and outputs face opposite ways, and each turns round on the other
    // side. In/out sections ignore the kind and turn by side alone, in the branch below.
    if (side == 1) angle = kind == kInputPort ? 0.0f : 180.0f;
    else angle = kind == kInputPort ? 180.0f : 0.0f;
    const float x = bank == 1 ? -m_fRackSeparation / 2.0f : m_fRackSeparation / 2.0f;
    if (auto* io = DynamicDownCast<CGLIOSection3>(station)) {
        io->SetBufferCount(buffer);
        if (buffer > 1) io->SetForm(3);
        io->RefreshForm();
        angle = side == 1 ? 0.0f : 180.0f;
    }
    station->SetParent(this);
    station->SetStatusValue(0);
    station->SetLength(o);
    station->SetWidth(m_fCellWidth);
    station->SetHeight(0.0f);
    station->SetX(x);
    station->SetY(float(levelIndex) * m_fCellHeight + m_fRack1stLevelHeight - station->GetHeight());
    station->SetZ(z);
    station->SetYRotation(angle);
}

// Unused ports are left out because they still carry a bank and span: by default port 3 names span
// 4 without occupying it.
bool CGLLinearTrackSystem::PortAtSpan(int bank, int span) const {
    for (int p = 0; p < kPortCount; ++p)
        if (m_nPortKind[size_t(p)] != kNoPort && m_nPortBank[size_t(p)] == bank && m_nPortSpan[size_t(p)] == span)
            return true;
    return false;
}

// The port counts from 0 here, while SetPort and PortHasStations count from 1. An unused or
// out-of-range port also answers true, so true does not prove that a reserver exists. A reserver
// is recognised as the parent of the device linked before an input or after an output.
bool CGLLinearTrackSystem::HasReserver(int port) const {
    if (port < 0 || port >= kPortCount) return true;
    const int kind = m_nPortKind[size_t(port)];
    if (kind == kNoPort) return true;
    for (CGLElement* station : m_pStation[size_t(port)]) {
        if (!station) continue;
        CGLElement* link = kind == kInputPort ? station->GetPreviousDevice() : station->GetNextDevice();
        if (link && link->GetParent() && DynamicDownCast<CGLReserver>(link->GetParent())) return true;
    }
    return false;
}

void CGLLinearTrackSystem::ApplyReserverMode() {
    for (int p = 0; p < kPortCount; ++p) {
        if (m_nPortKind[size_t(p)] != kInputPort) continue;
        CGLElement* station = m_pStation[size_t(p)][0];
        CGLElement* link = station ? station->GetPreviousDevice() : nullptr;
        auto* lift = link ? DynamicDownCast<CGLReserver>(link->GetParent()) : nullptr;
        if (lift) lift->SetRelocationMode(m_nRelocationMode);
    }
}

bool CGLLinearTrackSystem::HasFreeStationSlot(int kind) const {
    for (int p = 0; p < kPortCount; ++p) {
        if (m_nPortKind[size_t(p)] != kind) continue;
        for (int j = 0; j < m_nLevelCount && j < kMaxLevels; ++j)
            if (!m_pStation[size_t(p)][size_t(j)]) return true;
    }
    return false;
}

// Stores the values with only the port number checked. NormaliseLayout brings bank and span into
// range, and RebuildRack carries them over to the rack's columns.
void CGLLinearTrackSystem::SetPort(int port, int kind, int bank, int span, int side, int buffer) {
    if (port < 1 || port > kPortCount) return;
    const size_t p = size_t(port - 1);
    m_nPortKind[p] = kind, m_nPortBank[p] = bank, m_nPortSpan[p] = span, m_nPortSpanSide[p] = side;
    m_nPortBuffer[p] = buffer;
}

bool CGLLinearTrackSystem::PortHasStations(int port) const {
    if (port < 1 || port > kPortCount) return false;
    for (CGLElement* station : m_pStation[size_t(port - 1)])
        if (station) return true;
    return false;
}

int CGLLinearTrackSystem::RequestLocationForReserver(CGLReserver* /*lift*/, CGLElement* /*load*/) { return -1; }

// An index out of range counts as placed, so PlaceReservoir refuses it with the same test and does
// not index past the array.
BOOL CGLLinearTrackSystem::IsReservoirPlaced(int i) const {
    return i < 0 || i >= kReservoirPositions || m_Reservoirs[size_t(i)] != nullptr;
}

int CGLLinearTrackSystem::PlaceReservoir(int i, CGLReserver* lift) {
    if (IsReservoirPlaced(i) || !lift) return 0;
    m_Reservoirs[size_t(i)] = lift;
    return 1;
}

// ---- Connections -------------------------------------------------------------------------------

BOOL CGLLinearTrackSystem::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                             double* value, CElementSnapshot* snapshot) {
    // Describes where a child sits in a form that NotifyConnection can restore. Kind 0 is a
    // shuttle, with its home level as index and, in double mode, the level above as subIndex, else
    // -1. Kind 1 is a station, with port and level. All count from 0, so a double-deck shuttle on
    // level 3 gives 2 and 3.
    for (int i = 0; i < kMaxLevels; ++i) {
        CGLLinearTrack* track = m_pLevelTrack[size_t(i)];
        if (!track || track != child) continue;
        *owner = kLayoutConnection;
        *kind = 0;
        *index = i;
        *subIndex = track->IsDoubleMode() && i + 1 < kMaxLevels ? i + 1 : -1;
        return TRUE;
    }
    for (int p = 0; p < kPortCount; ++p)
        for (int j = 0; j < kMaxLevels; ++j)
            if (child && m_pStation[size_t(p)][size_t(j)] == child) {
                *owner = kLayoutConnection;
                *kind = 1;
                *index = p;
                *subIndex = j;
                return TRUE;
            }
    if (CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return TRUE;
    *owner = -1;
    return FALSE;
}

BOOL CGLLinearTrackSystem::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex,
                                            double value, CElementSnapshot* snapshot) {
    if (owner == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    if (owner != kLayoutConnection) return FALSE;
    if (kind == 1) {
        if (index < 0 || index >= kPortCount || subIndex < 0 || subIndex >= kMaxLevels) return FALSE;
        m_pStation[size_t(index)][size_t(subIndex)] = child;
        RegisterExits();
        return TRUE;
    }
    if (kind != 0 || index < 0 || index >= kMaxLevels) return FALSE;
    auto* track = DynamicDownCast<CGLLinearTrack>(child);
    // A double-deck shuttle from the level below that covers this level must become single, or
    // RebuildServingTable would put it back over the new one. For example, a double-deck shuttle
    // at home index 1 also holds serving index 2 until another shuttle is connected there.
    if (CGLLinearTrack* replaced = m_pServingTrack[size_t(index)]; replaced && replaced != track && replaced->IsDoubleMode())
        replaced->SetDoubleMode(0);
    m_pLevelTrack[size_t(index)] = track;
    m_pServingTrack[size_t(index)] = track;
    if (subIndex > 0 && subIndex < kMaxLevels) m_pServingTrack[size_t(subIndex)] = track;
    RebuildServingTable();
    return TRUE;
}

void CGLLinearTrackSystem::SelectHeldObjects() {
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    for (CObList* list : {&GetLinkList1(), &GetLinkList2(), &m_lstShippingRack1, &m_lstShippingRack2})
        for (CObject* o : *list) doc->SelectElement(static_cast<CGLElement*>(o));
    for (auto& port : m_pStation)
        for (CGLElement* station : port)
            if (station) doc->SelectElement(station);
    for (CGLLinearTrack* track : m_pLevelTrack)
        if (track) doc->SelectElement(track);
}

// Clears the places here that may still name the element. Home levels go before the serving table,
// because RebuildServingTable copies from them and would bring a removed shuttle back. The lists
// are searched until nothing is found, which also removes repeated entries. The remaining shuttles
// are told too, since their decks may hold the element as a load or pallet.
void CGLLinearTrackSystem::RemoveReference(CGLElement* element) {
    for (CGLReserver*& lift : m_Reservoirs)
        if (lift == element) lift = nullptr;
    for (auto& port : m_pStation)
        for (CGLElement*& station : port)
            if (station == element) station = nullptr;
    bool trackGone = false;
    for (CGLLinearTrack*& track : m_pLevelTrack)
        if (track && track == element) track = nullptr, trackGone = true;
    if (trackGone) RebuildServingTable();
    for (CGLLinearTrack*& track : m_pServingTrack)
        if (track && track == element) track = nullptr;
    for (CObList* list : {&GetLinkList1(), &GetLinkList2(), &m_lstShippingRack1, &m_lstShippingRack2})
        while (list->RemoveValue(element)) {}
    for (CObList& queue : m_lstExitQueue)
        while (queue.RemoveValue(element)) {}
    if (m_pRackArray && element) m_pRackArray->RemoveLoad(element);
    for (CGLLinearTrack* track : m_pLevelTrack)
        if (track && track != element) track->RemoveReference(element);
    CGLElement::RemoveReference(element);
}

// ---- Racks and locations ---------------------------------------------------------------------------

bool CGLLinearTrackSystem::IsValidLocation(int bank, int bay, int level) {
    // Zero passes for bay and level, while the bank must lie in its numbered range: with start
    // number 1, two banks, 12 bays and 6 levels, that is bank 1 to 2, bay 0 to 12 and level 0 to
    // 6.
    return bank >= m_nBankStartNumber && bank <= m_nBankStartNumber + m_nBankCount - 1 && bay >= 0 &&
           bay <= m_nBayCount && level >= 0 && level <= m_nLevelCount;
}

// Only area and bank are tested; the other two numbers are ignored. The sizes are a little below
// the cell's, 0.9 by 0.95 by 0.95 for a cell of 1 each way, and a null pointer skips that size.
bool CGLLinearTrackSystem::IsLocationInRange(CString area, int bank, int /*a*/, int /*b*/, float* length, float* width,
                                             float* height) {
    if (area != m_strJobArea) return false;
    if (bank < m_nBankStartNumber || bank > m_nBankStartNumber + m_nBankCount - 1) return false;
    if (length) *length = m_fCellLength - 0.1f;
    if (width) *width = m_fCellWidth * 0.95f;
    if (height) *height = m_fCellHeight * 0.95f;
    return true;
}

// StoreLoad gets nothing but the pallet, so the rack is written to it as its bank beforehand and
// put back if the store fails. A pallet already in the list is refused, and parent and list change
// only after the store has succeeded.
int CGLLinearTrackSystem::TakePallet(CGLElement* pallet, int rack) {
    if (!pallet || GetRackList(rack).Find(pallet) || !m_pRackArray) return 0;
    WakeUp();  // automatic shipping may have something to ship now
    const int oldBank = pallet->GetBank();
    pallet->SetBank(rack);
    if (!m_pRackArray->StoreLoad(pallet)) {
        pallet->SetBank(oldBank);
        return 0;
    }
    pallet->SetParent(this);
    pallet->SetStatusValue(0);
    if (auto* customer = DynamicDownCast<CPradolPallet>(pallet)) customer->SetStoragePlace(GetName());
    GetRackList(rack).AddTail(pallet);
    return 1;
}

int CGLLinearTrackSystem::AddPalletToRack1(CGLElement* pallet) { return TakePallet(pallet, 1); }

int CGLLinearTrackSystem::AddPalletToRack2(CGLElement* pallet) { return TakePallet(pallet, 2); }

// The list is a copy, but the pallets in it are the stored ones themselves. Those in the shipping
// racks are not included.
CObList CGLLinearTrackSystem::GetRackPallets() {
    CObList all;
    for (CObList* list : {&GetLinkList1(), &GetLinkList2()})
        for (CObject* o : *list) all.AddTail(o);
    return all;
}

// Each pallet leaves the rack array before it is given up, so the array is not left with a pallet
// about to go. With a document the deletion is left to ScheduleDeletion; without one it happens at
// once.
void CGLLinearTrackSystem::ClearRacks() {
    for (CObList* list : {&GetLinkList1(), &GetLinkList2()})
        while (!list->IsEmpty()) {
            auto* pallet = static_cast<CGLElement*>(list->RemoveHead());
            if (m_pRackArray) m_pRackArray->RemoveLoad(pallet);
            pallet->SetParent(nullptr);
            if (m_pDocument) m_pDocument->ScheduleDeletion(pallet);
            else delete pallet;
        }
}

// The text and output arguments change places for ExportLocations, and any nonzero detailed
// becomes 1.
void CGLLinearTrackSystem::WriteLocationMasterLines(CString text, CString& output, int detailed) {
    ExportLocations(output, text, detailed ? 1 : 0);
}
