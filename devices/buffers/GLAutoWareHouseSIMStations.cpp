// The automated-warehouse host's station table (groups with their stations, output conveyors and
// cranes), its lookups, the crane information, the twin storage work and the retrieval dispatch.
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/buffers/AutoWHLocation.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/buffers/GroupInfoEntry.h"
#include "devices/buffers/ShkoConv.h"
#include "devices/buffers/ShkoStation.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/cranes/GLCrane.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "wms/ShkoDataInfo.h"
#include "wms/ShkoDataListEntry.h"
#include "wms/StockDatabase.h"

namespace {

int Number(const CString& text) { return std::atoi(text.c_str()); }

}  // namespace

// ---- Reading the table --------------------------------------------------------------------------

CGroupInfoEntry* CGLAutoWareHouseSIM::FindGroup(int group) const {
    for (CObject* o : m_StationTable)
        if (auto* entry = static_cast<CGroupInfoEntry*>(o); entry->m_nGroupNo == group) return entry;
    return nullptr;
}

// The flag tells the caller whether the group was made by this call; a new group joins the table
// at once, still without stations or cranes.
CGroupInfoEntry* CGLAutoWareHouseSIM::FindOrAddGroup(int group, bool& created) {
    created = false;
    if (CGroupInfoEntry* entry = FindGroup(group)) return entry;
    created = true;
    auto* entry = new CGroupInfoEntry(group);
    m_StationTable.AddTail(entry);
    return entry;
}

// Fixed columns: group 1, station 9, conveyor 9, free count 1, exit number 1.
// "1STATION01CONVEYOR113" is group 1, station "STATION01", conveyor "CONVEYOR1", one free place,
// exit 3. The result is 1 if something was added and 0 for a repeated conveyor.
int CGLAutoWareHouseSIM::AddGroupInfoStationList(const CString& line) {
    const int group = Number(line.Mid(0, 1));
    const CString code = line.Mid(1, 9);
    const CString conveyor = line.Mid(10, 9);
    const int freeCount = Number(line.Mid(19, 1));
    const int exitNo = Number(line.Mid(20, 1));
    bool created = false;
    CGroupInfoEntry* entry = FindOrAddGroup(group, created);
    if (CShkoStation* station = entry->FindStation(code)) {
        // A repeated line must not touch the conveyor already there, because its free count may
        // have been lowered by work under way.
        if (station->FindConveyor(conveyor)) return 0;
        station->m_Conveyors.AddTail(new CShkoConv(conveyor, freeCount, exitNo));
        if (Logging()) Log("AddGroupInfoStationList Same Group Same Station AddTail:" + line);
        return 1;
    }
    auto* station = new CShkoStation(code);
    station->m_Conveyors.AddTail(new CShkoConv(conveyor, freeCount, exitNo));
    entry->m_Stations.AddTail(station);
    if (Logging())
        Log((created ? "AddGroupInfoStationList New Group New Station AddTail:"
                     : "AddGroupInfoStationList Same Group New Station AddTail:") +
            line);
    return 1;
}

// Fixed columns: group 1, crane name 8, aisle 2, side 1. "1CRANE101011" is group 1, crane
// "CRANE101", aisle 1, side 1. DispatchRetrievals builds names of the same form, "CRANE" and three
// characters, so the names here have to agree with them.
int CGLAutoWareHouseSIM::AddGroupInfoCraneList(const CString& line) {
    const int group = Number(line.Mid(0, 1));
    const CString name = line.Mid(1, 8);
    const int aisle = Number(line.Mid(9, 2));
    const int side = Number(line.Mid(11, 1));
    bool created = false;
    CGroupInfoEntry* entry = FindOrAddGroup(group, created);
    // A group made by this call has no cranes yet, so only an older group is searched for a
    // duplicate.
    if (!created && entry->FindCrane(name)) return 0;
    entry->m_Cranes.AddTail(new CAutoWHLocation(name, aisle, side));
    if (Logging())
        Log((created ? "AddGroupInfoCraneList New Gourp AddTail:" : "AddGroupInfoCraneList Same Gourp AddTail:") +
            line);
    return 1;
}

// ---- Lookups ------------------------------------------------------------------------------------

bool CGLAutoWareHouseSIM::IsConveyorOfCrane(const CString& crane, const CString& conveyor) {
    CGLElement* element = m_pDocument ? m_pDocument->FindElementByName(crane) : nullptr;
    return CGLCrane::IsLinkedOnControlConnect4(element, conveyor);
}

// Picks an output conveyor of the station in turn and takes one of its free places, which
// ReleaseShkoConveyor gives back later. The search starts at the station's cursor and wraps round
// once. With conveyors A, B, C, the cursor on B and B full, C is taken if the crane reaches it,
// and the cursor moves on to A.
CGLElement* CGLAutoWareHouseSIM::FindShkoConveyor(int group, const CString& stationCode, const CString& crane) {
    CShkoStation* station = nullptr;
    for (CObject* o : m_StationTable) {
        auto* entry = static_cast<CGroupInfoEntry*>(o);
        if (entry->m_nGroupNo != group) continue;
        // A group number found without the station does not end the search; a later entry with the
        // same number is tried as well.
        if ((station = entry->FindStation(stationCode))) break;
    }
    if (!station) {
        if (Logging()) Log("ShkoStationTable, GroupNo was not found");
        return nullptr;
    }
    std::vector<CShkoConv*> conveyors;
    for (CObject* o : station->m_Conveyors) conveyors.push_back(static_cast<CShkoConv*>(o));
    // The cursor is set at the first request, when the station's conveyors have been read in.
    if (!station->m_pCursor && !conveyors.empty()) station->m_pCursor = conveyors.front();
    size_t start = conveyors.size();
    for (size_t i = 0; i < conveyors.size(); ++i)
        if (conveyors[i] == station->m_pCursor) start = i;
    // This also catches a station without conveyors, where both values are 0; the modulo below
    // therefore never divides by 0.
    if (start == conveyors.size()) {
        if (Logging()) Log("Output Station not found:" + stationCode + "," + crane);
        return nullptr;
    }
    for (size_t k = 0; k < conveyors.size(); ++k) {
        const size_t at = (start + k) % conveyors.size();
        CShkoConv* conveyor = conveyors[at];
        // A conveyor has to have room and be linked to this crane; one that fails either test is
        // passed over without losing a place.
        if (conveyor->m_nFreeCount <= 0 || !IsConveyorOfCrane(crane, conveyor->m_strConvName)) continue;
        --conveyor->m_nFreeCount;
        // The next request starts behind the conveyor just used, which spreads the loads over the
        // station.
        station->m_pCursor = conveyors[(at + 1) % conveyors.size()];
        if (Logging()) Log("ShkoStationTable, ShkoConvName:" + conveyor->m_strConvName + " was found in " + crane);
        return m_pDocument ? m_pDocument->FindElementByName(conveyor->m_strConvName) : nullptr;
    }
    // All conveyors are full or out of the crane's reach. Neither the counts nor the cursor have
    // changed, so the caller can ask again later.
    return nullptr;
}

// An odd side gives the base number itself, an even side takes the conveyor's exit number; each
// step of the station digit adds 2. Side 1 with digit 2 gives 1 + 4 - 2 = 3, and side 2 with exit
// 2 and digit 3 gives 2 + 6 - 2 = 6.
int CGLAutoWareHouseSIM::GetCraneExitNo(int group, const CString& crane, const CString& stationCode,
                                        const CString& conveyorName) {
    CGroupInfoEntry* entry = FindGroup(group);
    // The group number stands in for the side when the crane is not in the table.
    int side = group;
    int exitNo = 0;
    if (entry) {
        if (CAutoWHLocation* location = entry->FindCrane(crane)) side = location->m_nSide;
        if (CShkoStation* station = entry->FindStation(stationCode))
            if (CShkoConv* conveyor = station->FindConveyor(conveyorName)) exitNo = conveyor->m_nExitNo;
    }
    // The digit is the sixth character of the station code, so codes have to keep it in that
    // place.
    const int digit = Number(stationCode.Mid(5, 1));
    return (side % 2 ? side : exitNo) + 2 * digit - 2;
}

// The reverse of FindShkoConveyor's lookup: from a conveyor name to the first station in the group
// that lists it. An empty text means none does; logMissing lets a caller ask without filling the
// log.
CString CGLAutoWareHouseSIM::GetShkoStation(int group, const CString& conveyorName, bool logMissing) {
    for (CObject* g : m_StationTable) {
        auto* entry = static_cast<CGroupInfoEntry*>(g);
        if (entry->m_nGroupNo != group) continue;
        for (CObject* s : entry->m_Stations)
            if (auto* station = static_cast<CShkoStation*>(s); station->FindConveyor(conveyorName))
                return station->m_strStationCode;
    }
    if (logMissing && Logging()) Log("GetShkoStation, GroupNo or ConvName was not found:" + conveyorName);
    return CString();
}

// Only the first station with this code in the group is marked; false means that nothing was
// changed.
bool CGLAutoWareHouseSIM::SetShkoStationFlag(int group, const CString& stationCode, int value) {
    for (CObject* g : m_StationTable) {
        auto* entry = static_cast<CGroupInfoEntry*>(g);
        if (entry->m_nGroupNo != group) continue;
        if (CShkoStation* station = entry->FindStation(stationCode)) {
            station->m_bBusy = value;
            return true;
        }
    }
    return false;
}

// Gives back the place that FindShkoConveyor took. Each successful find needs one release, or the
// conveyor's count stays low and it drops out of the rotation.
void CGLAutoWareHouseSIM::ReleaseShkoConveyor(int group, const CString& conveyorName, const CString& /*barcode*/) {
    for (CObject* g : m_StationTable) {
        auto* entry = static_cast<CGroupInfoEntry*>(g);
        if (entry->m_nGroupNo != group) continue;
        for (CObject* s : entry->m_Stations)
            for (CObject* c : static_cast<CShkoStation*>(s)->m_Conveyors)
                if (auto* conveyor = static_cast<CShkoConv*>(c); conveyor->m_strConvName == conveyorName)
                    ++conveyor->m_nFreeCount;
    }
    // A retrieval that found no room stays in the pending list, so a step is due now that a place
    // is free.
    WakeUp();
}

// ---- Cranes -------------------------------------------------------------------------------------

void CGLAutoWareHouseSIM::UpdateCraneInfo() {
    for (CObject* g : m_StationTable)
        for (CObject* c : static_cast<CGroupInfoEntry*>(g)->m_Cranes) {
            auto* location = static_cast<CAutoWHLocation*>(c);
            CGLElement* element = m_pDocument ? m_pDocument->FindElementByName(location->m_strCraneName) : nullptr;
            if (auto* crane = DynamicDownCast<CGLCrane>(element)) {
                location->m_nBankCount = crane->GetBankCount();
                location->m_nBayCount = crane->GetBayCount();
                location->m_nLevelCount = crane->GetLevelCount();
            } else if (Logging()) {
                Log("GetCraneInfo:" + location->m_strCraneName + ", CraneInfo.dat and Crane's name is miss-match ");
            }
        }
    RegisterCraneAisles();
}

// The first aisle the database turns down ends the whole run, so the cranes after it in the table
// are not registered either.
void CGLAutoWareHouseSIM::RegisterCraneAisles() {
    if (!m_pStockDatabase) return;
    for (CObject* g : m_StationTable) {
        auto* entry = static_cast<CGroupInfoEntry*>(g);
        for (CObject* c : entry->m_Cranes) {
            auto* location = static_cast<CAutoWHLocation*>(c);
            if (!m_pStockDatabase->InitLocations(entry->m_nGroupNo, location->m_nAisleNo, 0, location->m_nBayCount,
                                                 location->m_nLevelCount))
                return;
        }
    }
}

// Eight characters: group 1, the last two of the crane name, bank 1, bay 2, level 2. Group 1,
// "CRANE101", bank 2, bay 12, level 10 gives "10121210", the layout DispatchRetrievals takes
// apart. A part that is too wide, such as group 10, breaks the length and gives an empty text.
CString CGLAutoWareHouseSIM::BuildLocationCode(int group, const CString& crane, int bank, int bay, int level) {
    const CString code = FormatString("%d", group) + crane.Right(2) + FormatString("%d", bank) + FormatNumber(bay, 2) +
                         FormatNumber(level, 2);
    return code.GetLength() == 8 ? code : CString();
}

void CGLAutoWareHouseSIM::GetLocationLabels(int group, const CString& crane, int bank, int bay, int level,
                                            int* confirmed, CStringList* labels, CString* palletId) {
    // The outputs are cleared before the first early return, so a caller sees 0 and empty values
    // unless the read went through. Each pointer may be null.
    if (confirmed) *confirmed = 0;
    if (labels) labels->RemoveAll();
    if (palletId) palletId->Empty();
    if (!m_pStockDatabase) return;
    const CString location = BuildLocationCode(group, crane, bank, bay, level);
    if (location.IsEmpty()) return;
    constexpr int kMostRows = 100;
    std::vector<StockRow> rows(kMostRows);
    // The count goes in as the size of the buffer. The loop below checks it against the vector as
    // well, so it cannot run past the rows.
    int count = kMostRows;
    CString pallet;
    if (!m_pStockDatabase->ReadLocationRows(location, pallet, rows, count)) return;
    if (labels)
        for (int i = 0; i < count && i < int(rows.size()); ++i)
            labels->AddTail(CString(rows[i].SHOCD) + "," + rows[i].HIKIATESU + "," + rows[i].SEKISAISU);
    if (palletId) *palletId = pallet;
    if (confirmed) *confirmed = 1;
}

// Numbers 1 to 4 become positions 0 to 3. Null comes back for an element that is not a crane and
// for a number out of range, so callers can pass on what a link lookup gave them.
CGLElement* CGLAutoWareHouseSIM::GetCraneInputSection(CGLElement* element, int n) {
    auto* crane = DynamicDownCast<CGLCrane>(element);
    if (!crane || n < 1 || n > 4) return nullptr;
    return crane->GetInputSectionAt(0, n - 1);
}

// ---- The step: twin storage and retrievals ------------------------------------------------------

bool CGLAutoWareHouseSIM::IsTwinStorageArmed() const {
    // Both counters of a pair have to be exactly 1: two boxes on one side and none on the other do
    // not arm it.
    return (m_nBoxCount[0] == 1 && m_nBoxCount[1] == 1) || (m_nBoxCount[2] == 1 && m_nBoxCount[3] == 1);
}

// Twin storage goes before retrievals: while a pair is armed, the step returns before the
// dispatch.
BOOL CGLAutoWareHouseSIM::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (IsTwinStorageArmed()) {
        // Once sent the work is never sent again: nothing to do until a counter changes.
        if (m_bTwinSent) FallAsleep();
        else SendTwinStorageWork();
        return 0;
    }
    if (m_bAllGo) DispatchRetrievals();
    // Entries still waiting for a crane or a conveyor keep the element awake, so they are tried
    // again at the next step.
    if (!m_bAllGo || m_pRetrievalLists->m_pending.IsEmpty()) FallAsleep();
    return 1;
}

// Sends the crane one work item for two loads that stand ready side by side. Counters 0 and 1
// belong to input sections 1 and 4, counters 2 and 3 to sections 3 and 2. Without a crane or
// either section it returns before the sent mark, so the next step tries again.
void CGLAutoWareHouseSIM::SendTwinStorageWork() {
    CGLElement* crane = GetLastLinkedElement("ControlConnect5");
    if (!crane) return;
    const bool sideOne = m_nBoxCount[0] == 1 && m_nBoxCount[1] == 1;
    CGLElement* first = GetCraneInputSection(crane, sideOne ? 1 : 3);
    CGLElement* second = GetCraneInputSection(crane, sideOne ? 4 : 2);
    if (!first || !second) return;
    // The crane is sent to the middle between the two sections, at the height of their top. With X
    // at 2 and 4 it goes to 3; with both Y at 0.5 and a height of 0.8 it goes to 1.3.
    const float x = (first->GetX() + second->GetX()) / 2.0f;
    const float z = (first->GetZ() + second->GetZ()) / 2.0f;
    const float y = first->GetHeight() + (first->GetY() + second->GetY()) / 2.0f;
    for (CGLElement* section : {first, second})
        if (auto* input = DynamicDownCast<CGLInputSection>(section)) input->SetCraneHandOff(1);
    m_bTwinSent = 1;
    // The sides are crossed: the second section holds the left load and the first one the right
    // load. Each load's cell goes into the fields of its own side.
    CGLElement* left = second->GetLoad2();
    CGLElement* right = first->GetLoad2();
    if (!left || !right) return;
    auto message = std::make_unique<CMessage>();
    message->SetCommand("AddToWorkList");
    message->SetSender(GetName());
    message->SetFloat("m_fXDestination", x);
    message->SetFloat("m_fYDestination", y);
    message->SetFloat("m_fZDestination", z);
    message->SetInt("m_nMessageType", 2);
    message->SetInt("m_nLeftCraneBankDestination", left->GetBank());
    message->SetInt("m_nLeftCraneBayDestination", left->GetBay());
    message->SetInt("m_nLeftCraneLevelDestination", left->GetLevel());
    message->SetInt("m_nRightCraneBankDestination", right->GetBank());
    message->SetInt("m_nRightCraneBayDestination", right->GetBay());
    message->SetInt("m_nRightCraneLevelDestination", right->GetLevel());
    message->SetInt("m_nCraneEntryNo", sideOne ? 1 : 2);
    message->SetInt("m_nPriority", 0);
    // The message now belongs to the crane, and the pointer here is empty afterwards.
    crane->ReceiveMessage(std::move(message));
    if (Logging()) Log("Nyuuko -> AddToWorkList to Crane");
}

// Sends each pending entry to its crane as retrieval work, provided that an output conveyor has
// room. The entry pointer itself moves from the pending list through the transient one to the sent
// one.
void CGLAutoWareHouseSIM::DispatchRetrievals() {
    CShkoDataInfo& lists = *m_pRetrievalLists;
    std::vector<CShkoDataListEntry*> pending;
    // The loop works on a copy, because entries are taken out of the pending list on the way.
    for (CObject* o : lists.m_pending) pending.push_back(static_cast<CShkoDataListEntry*>(o));
    for (CShkoDataListEntry* entry : pending) {
        const CString location = entry->m_strLocation;
        const CString station = entry->m_strKind;
        // Location "10121210" is split into group 1, crane "CRANE101", bank 2, bay 12 and level
        // 10.
        const int group = Number(location.Left(1));
        const CString craneName = "CRANE" + location.Left(3);
        CGLElement* crane = nullptr;
        // A crane of the right name ends the search. If none has it, the last linked one stays
        // selected, so null means that nothing is linked.
        for (POSITION pos = FindControlLink1("ControlConnect5"); pos;) {
            CGLElement* linked = GetNextControlLinkElement("ControlConnect5", pos);
            if (!linked) continue;
            crane = linked;
            if (linked->GetName() == craneName) break;
        }
        if (!crane) {
            // No crane to send the work to: the entry waits, and the want is told once.
            if (!m_bNoCraneLogged && Logging()) Log("Shukko -> no crane on ControlConnect5 for " + craneName);
            m_bNoCraneLogged = 1;
            continue;
        }
        // A crane was found, so a later lack of one is logged again.
        m_bNoCraneLogged = 0;
        CGLElement* conveyor = FindShkoConveyor(group, station, craneName);
        // No room at the station: the entry stays pending, and the entries after it still get
        // their turn.
        if (!conveyor) continue;
        lists.m_pending.RemoveAt(lists.m_pending.Find(entry));
        // The entry is in the transient list while the crane and the station are called. It is
        // taken off again with RemoveTail, so nothing called in between may leave another entry
        // behind it.
        lists.m_transient.AddTail(entry);
        const CString conveyorName = conveyor->GetName();
        const int exitNo = GetCraneExitNo(group, craneName, station, conveyorName);
        auto message = std::make_unique<CMessage>();
        message->SetCommand("AddToWorkList");
        message->SetSender(GetName());
        message->SetInt("m_nMessageType", 4);
        message->SetInt("m_nCraneBankDestination", Number(location.Mid(3, 1)));
        message->SetInt("m_nCraneBayDestination", Number(location.Mid(4, 2)));
        message->SetInt("m_nCraneLevelDestination", Number(location.Mid(6, 2)));
        message->SetInt("m_nCraneExitNO", exitNo);
        message->SetString("m_strPalletDestination", conveyorName);
        message->SetInt("m_nPriority", 0);
        // For station codes beginning with "DEP" the work also names where the pallet returns to:
        // the last two characters of the crane name, "01" for "CRANE101".
        const bool depalletizing = station.Left(3) == "DEP";
        if (depalletizing) message->SetString("m_strPalletReturnDestination", craneName.Right(2));
        crane->ReceiveMessage(std::move(message));
        if (Logging()) Log("Shukko -> AddToWorkList to Crane, OutputStation:" + conveyorName);
        if (depalletizing)
            if (auto* depalletizer = DynamicDownCast<CGLDePalletizingStation>(conveyor))
                depalletizer->AddRetrievalEntry(entry);
        lists.m_transient.RemoveTail();
        lists.m_sent.AddTail(entry);
    }
}
