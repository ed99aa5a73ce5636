// The shuttle warehouse's shipping: requests by location or product code, the choice of exit and
// shuttle, the shipping job, automatic shipping from the fuller rack and the exit queues that keep
// pallets leaving in the order they were asked for.
#include <cmath>
#include <memory>

#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolAutoWHController.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/ReturnControlMessage.h"
#include "devices/conveyors/sections/GLIOSection3.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/locations/RackSpanArray.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"

namespace {

// Turns shipping requests and the automatic shipping timer into jobs for the shuttles. A request
// is resolved to a pallet, then to the shuttle serving its level and an exit with room; the pallet
// moves from its rack list to the shipping list and a job naming pallet and exit goes to the
// shuttle. Requests without room stay pending and are tried again. In ship order mode 1 the exit
// queues, filled here as pallets are assigned, are consulted by MayLeaveExit when a pallet wants
// to leave its exit. Problems are reported through the document's log, or dropped without a
// document.
void LogEvent(CGLLinearTrackSystem* system, int level, int type, const CString& text) {
    if (CKorvexDoc* doc = system->GetDocument()) doc->LogElementEvent(level, type, system, text);
}

}  // namespace

float CGLLinearTrackSystem::GetAislePosition(CGLElement* pallet) {
    return pallet ? GetLocationRailPosition(pallet, pallet->GetBank(), pallet->GetBay(), pallet->GetLevel()) : 0.0f;
}

// A station takes the pallet only when its space, and that of what follows it, exceed the pallet.
bool CGLLinearTrackSystem::HasRoomFor(CGLElement* station, CGLElement* pallet) {
    if (!station) return false;
    // Without a pallet the question is merely whether the station has space at all; what follows
    // it is not asked. NearestOutputStation uses this form as a first filter, and the callers
    // repeat the test with the real pallet.
    if (!pallet) return station->GetEntrySpace(station, nullptr) > 0.0f;
    const float length = pallet->GetLength();
    return station->GetEntrySpace(station, pallet) > length && station->GetEntrySpaceOfNext(station, pallet) > length;
}

// Looks through both shipping racks, so a pallet leaving either side of the aisle marks its level
// as busy for automatic shipping.
bool CGLLinearTrackSystem::LevelHasShipping(int level) {
    for (CObList* list : {&m_lstShippingRack1, &m_lstShippingRack2})
        for (CObject* o : *list)
            if (static_cast<CGLElement*>(o)->GetLevel() == level) return true;
    return false;
}

void CGLLinearTrackSystem::AddToExitQueue(int port, CGLElement* pallet) {
    if (port < 0 || port >= kPortCount || !pallet) return;
    CObList& queue = m_lstExitQueue[size_t(port)];
    // A pending request comes through here again on each retry, so a pallet already queued keeps
    // its first place instead of being added twice.
    if (!queue.Find(pallet)) queue.AddTail(pallet);
}

// Gives two answers that can differ: the nearest output station of the class that has space, and,
// in ship order mode 1, the port of the nearest one whether it has space or not. Levels count from
// 1 and the table from 0. At equal distance the lower port wins.
CGLElement* CGLLinearTrackSystem::NearestOutputStation(int level, float position, const CRuntimeClass* stationClass,
                                                       int* queuePort) {
    if (queuePort) *queuePort = -1;
    if (!InLevels(level)) return nullptr;
    CGLElement* best = nullptr;
    float bestDistance = 0.0f, nearestDistance = 0.0f;
    for (int p = 0; p < kPortCount; ++p) {
        CGLElement* station = m_pStation[size_t(p)][size_t(level - 1)];
        if (m_nPortKind[size_t(p)] != kOutputPort || !station || !station->IsKindOf(stationClass)) continue;
        const float distance = std::fabs(station->GetZ() - position);
        // Noted before the space test on purpose of the queue order. For a pallet at 4 with a full
        // exit at 5 and a free one at 12, the queue port is that of the exit at 5 while the
        // station returned is the one at 12.
        if (m_nShipOrderMode == 1 && queuePort && (*queuePort < 0 || distance < nearestDistance)) {
            *queuePort = p;
            nearestDistance = distance;
        }
        if (!HasRoomFor(station, nullptr)) continue;
        if (!best || distance < bestDistance) best = station, bestDistance = distance;
    }
    return best;
}

// Sections of type CGLIOSection3 take precedence over distance: a CGLOutputSection is looked for
// only when none of the former has space, even if it lies nearer. The queue port follows the same
// preference.
CGLElement* CGLLinearTrackSystem::FindNearestExit(int level, float position, int* queuePort) {
    int ioPort = -1, outputPort = -1;
    CGLElement* station = NearestOutputStation(level, position, RUNTIME_CLASS(CGLIOSection3), &ioPort);
    if (!station) station = NearestOutputStation(level, position, RUNTIME_CLASS(CGLOutputSection), &outputPort);
    if (queuePort) *queuePort = ioPort >= 0 ? ioPort : outputPort;
    return station;
}

int CGLLinearTrackSystem::ServePendingShipment(CMessage* message) {
    const int result = DispatchShippingRequest(*message);
    // The message stays in the pending list when there is no room yet. Ship order mode 1 answers
    // with hold instead of keep, which lets the caller tell the ordered case apart.
    if (result == kDispatchLater) return m_nShipOrderMode == 1 ? kPendingHold : kPendingKeep;
    // Taken out of the list only after the dispatch, which still reads the message. A rejected one
    // is handed back to its sender's side through ReturnControlMessage; a completed one is
    // released when this pointer goes out of scope.
    std::unique_ptr<CMessage> taken = TakePendingJob(message);
    if (result == kDispatchRejected) ReturnControlMessage(m_pDocument, taken);
    return kPendingDone;
}

// SHIP_PALLET names a location, SHIP_BYCODE a product code with a minimum quantity. An unknown
// command leaves the pallet null and is rejected just like a pallet that was not found.
int CGLLinearTrackSystem::DispatchShippingRequest(CMessage& control) {
    const CString command = control.GetCommand();
    CGLElement* pallet = nullptr;
    if (command == "SHIP_PALLET")
        pallet = GetPalletAt(control.GetInt("Bank"), control.GetInt("Bay"), control.GetInt("Level"));
    else if (command == "SHIP_BYCODE")
        pallet = FindPalletByCode(control.GetString("Code"), control.GetInt("Count"));
    if (!pallet) {
        LogEvent(this, 1, 12, "Shipping Error. ");
        return kDispatchRejected;
    }
    return DispatchShipping(control, pallet);
}

int CGLLinearTrackSystem::DispatchShipping(CMessage& control, CGLElement* pallet) {
    const int bank = pallet->GetBank(), level = pallet->GetLevel();
    auto* track = DynamicDownCast<CGLLinearTrack>(GetServingTrack(level));
    if (!track) {
        LogEvent(this, 3, 12, " No Linear Track. ");
        return kDispatchRejected;
    }
    CString exit = control.GetString("Exit");
    if (exit.IsEmpty()) exit = control.GetString("m_strIOSecitionName");
    CGLElement* station = nullptr;
    int port = -1;
    if (!exit.IsEmpty()) {
        int stationLevel = -1;
        station = FindStation(exit, port, stationLevel);
        // FindStation reports the level from 0 while pallets count from 1: a pallet on level 3
        // needs stationLevel 2. A named exit on another level is rejected rather than replaced by
        // a nearer one, since the serving shuttle is chosen by the pallet's level.
        if (!station || stationLevel + 1 != level) {
            LogEvent(this, 3, 12, " No Output. ");
            return kDispatchRejected;
        }
    } else {
        station = FindNearestExit(level, GetAislePosition(pallet), &port);
    }
    // Joins the queue before the room test, so a pallet that has to wait still holds its turn. A
    // port of -1 is ignored by AddToExitQueue.
    if (m_nShipOrderMode == 1) AddToExitQueue(port, pallet);
    // Up to here neither the pallet's data nor its rack has been touched, so the same request can
    // be dispatched again later. The nearest-exit search only asked for some space; this asks for
    // the pallet's length.
    if (!station || !HasRoomFor(station, pallet)) return kDispatchLater;
    const CString destination = control.GetString("Destination");
    if (!destination.IsEmpty() && destination != "UNKNOWN") pallet->SetDestination(destination);
    ApplyPickList(control, pallet);
    ApplyPalletAttributes(pallet, control);
    CObList& rack = GetRackList(bank == 1 ? 1 : 2);
    // The move between the lists takes the pallet out of the stock that later requests search, and
    // makes LevelHasShipping report its level as busy.
    if (rack.RemoveValue(pallet)) GetShippingRack(bank == 1 ? 1 : 2).AddTail(pallet);
    else LogEvent(this, 1, 12, " Pallet Error. ");
    std::unique_ptr<CMessage> job = BuildShippingJob(pallet, track, station);
    // Has to be attached before AddJob, because the move there leaves this pointer empty.
    job->SetSubMessage("ControlMessage", &control);
    track->AddJob(std::move(job));
    return kDispatchDone;
}

// Pallet and exit are passed to the shuttle by name, along with the aisle position to drive to. A
// null station gives an empty exit name.
std::unique_ptr<CMessage> CGLLinearTrackSystem::BuildShippingJob(CGLElement* pallet, CGLLinearTrack* /*track*/,
                                                                 CGLElement* station) {
    auto job = std::make_unique<CMessage>();
    job->SetCommand("SHIPPING_FROM_RACK");
    job->SetSender(GetName());
    job->SetFloat("m_fZDestination", GetAislePosition(pallet));
    job->SetString("m_strDestinationElementName", pallet->GetName());
    job->SetInt("m_nMessageType", 3);
    job->SetInt("m_nLevel", pallet->GetLevel());
    job->SetString("m_strInOutElementName", station ? station->GetName() : CString());
    return job;
}

void CGLLinearTrackSystem::ApplyPickList(const CMessage& control, CGLElement* pallet) {
    auto* customer = DynamicDownCast<CPradolPallet>(pallet);
    CMessageValue* list = customer ? control.GetValueObject("PickList") : nullptr;
    // A request without a pick list leaves the pallet's present one alone; it is cleared only when
    // a new list replaces it.
    if (!list) return;
    customer->ClearPickList();
    for (POSITION pos = list->GetListHeadPosition(); pos;)
        if (std::unique_ptr<CMessage> item = list->GetNextListItem(pos)->GetSubMessage())
            customer->AddJob(std::move(item));
}

void CGLLinearTrackSystem::ApplyPalletAttributes(CGLElement* pallet, const CMessage& control) {
    // Other kinds of load keep their attributes unchanged, and an empty group in the request does
    // not erase the section name.
    if (!DynamicDownCast<CGLPallet>(pallet) && !DynamicDownCast<CGLPalletOfBara>(pallet)) return;
    const CString group = control.GetString("m_strGroup");
    if (!group.IsEmpty()) pallet->SetSectionName(group);
    // The stock's own reading of a shipping request's pallet fields.
    CGLStock::ApplyShipMessage(pallet, control);
}

// ---- Automatic shipping ---------------------------------------------------------------------------------

void CGLLinearTrackSystem::AutoShip(float dt) {
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    const double elapsed = (doc->GetSimulationTime() - doc->GetStartDateTime()).GetTotalSeconds();
    if (elapsed < double(m_fShippingStartTime)) return;
    m_fShippingTimer += dt;
    // The timer starts to count only after the start time has passed. Counting from 0 with an
    // interval of 30 and steps of 0.5, the 60th call is the first to look for a pallet.
    if (m_fShippingTimer < m_fShippingInterval) return;
    int rack = 0, bay = 0, level = 0;
    CGLLinearTrack* track = nullptr;
    CGLElement* station = nullptr;
    CGLElement* pallet = ChooseAutoShipPallet(rack, bay, level, track, station);
    // The timer is left running when nothing can be shipped, so the next call tries again at once
    // instead of waiting another interval.
    if (!pallet) return;
    track->AddJob(BuildShippingJob(pallet, track, station));
    m_fShippingTimer = 0.0f;
}

CGLElement* CGLLinearTrackSystem::ChooseAutoShipPallet(int& rack, int& bay, int& level, CGLLinearTrack*& track,
                                                       CGLElement*& station) {
    CObList& rack1 = GetRackList(1);
    CObList& rack2 = GetRackList(2);
    if (rack1.IsEmpty() && rack2.IsEmpty()) return nullptr;
    // Only the rack with more pallets is searched, and rack 1 on a tie: 12 against 15 picks rack
    // 2. If nothing in it can ship, the other rack is not tried.
    const int chosen = rack1.GetCount() < rack2.GetCount() ? 2 : 1;
    CObList& list = GetRackList(chosen);
    for (CObject* o : list) {
        auto* pallet = static_cast<CGLElement*>(o);
        const int palletLevel = pallet->GetLevel();
        auto* shuttle = DynamicDownCast<CGLLinearTrack>(GetServingTrack(palletLevel));
        // A listed pallet is passed over unless the rack array also shows a load in its cell.
        if (!shuttle || !m_pRackArray || !m_pRackArray->GetLoadAt(pallet->GetBank(), pallet->GetBay(), palletLevel))
            continue;
        int port = -1;
        CGLElement* exit = FindNearestExit(palletLevel, GetAislePosition(pallet), &port);
        // Automatic shipping holds each level to one pallet at a time: while a pallet of the level
        // is in a shipping rack, or the shuttle already has a shipment to this exit, the search
        // moves on to the next pallet.
        if (!exit || !HasRoomFor(exit, pallet) || LevelHasShipping(palletLevel) ||
            shuttle->IsShippingTo(palletLevel, exit->GetName()))
            continue;
        if (m_nShipOrderMode == 1) AddToExitQueue(port, pallet);
        // Changing the list inside its own loop works here because the function returns before the
        // loop would advance.
        list.RemoveValue(pallet);
        GetShippingRack(chosen).AddTail(pallet);
        rack = chosen, bay = pallet->GetBay(), level = palletLevel, track = shuttle, station = exit;
        return pallet;
    }
    return nullptr;
}

// ---- Exits ------------------------------------------------------------------------------------------------

int CGLLinearTrackSystem::FindOutputPortOfStation(CGLElement* station) {
    // Unused table slots are null, so a null station must be turned away first or it would match
    // one of them.
    if (!station) return -1;
    for (int p = 0; p < kPortCount; ++p) {
        if (m_nPortKind[size_t(p)] != kOutputPort) continue;
        for (int level = 1; level <= m_nLevelCount; ++level)
            if (m_pStation[size_t(p)][size_t(level - 1)] == station) return p;
    }
    return -1;
}

// Asking uses up the turn: when the pallet is at the head of its exit's queue, it is removed and
// the answer is yes. With A then B queued, B is refused until A has asked, and then B becomes the
// head. Pallets outside an output port, or not in that port's queue, are not held back.
bool CGLLinearTrackSystem::MayLeaveExit(CGLElement* pallet) {
    if (m_nShipOrderMode == 0 || !pallet) return true;
    const int port = FindOutputPortOfStation(pallet->GetParent());
    if (port < 0) return true;
    CObList& queue = m_lstExitQueue[size_t(port)];
    if (queue.IsEmpty()) return true;
    if (queue.GetHead() == pallet) {
        queue.RemoveHead();
        return true;
    }
    return !queue.Find(pallet);
}

bool CGLLinearTrackSystem::IsShuttleTakingFrom(const CString& stationName) {
    int port = -1, level = -1;
    CGLElement* station = FindStation(stationName, port, level);
    if (!station) return false;
    // FindStation's level counts from 0, GetServingTrack's from 1.
    CGLLinearTrack* track = GetServingTrack(level + 1);
    return track && track->IsTakingFrom(station->GetName());
}

// Answers false just for a station of an input port whose span side is 1; a null or unknown
// station counts as front.
bool CGLLinearTrackSystem::IsFrontPortStation(CGLElement* station) {
    if (!station) return true;
    for (int p = 0; p < kPortCount; ++p) {
        if (m_nPortKind[size_t(p)] != kInputPort || m_nPortSpanSide[size_t(p)] != 1) continue;
        for (CGLElement* s : m_pStation[size_t(p)])
            if (s == station) return false;
    }
    return true;
}

void CGLLinearTrackSystem::SetOutputStationsController(CGLElement* controller) {
    for (int p = 0; p < kPortCount; ++p) {
        if (m_nPortKind[size_t(p)] != kOutputPort) continue;
        for (CGLElement* station : m_pStation[size_t(p)]) {
            // The two station classes take the controller through different setters. An argument
            // that is not a CPradolAutoWHController is passed on as null.
            if (auto* io = DynamicDownCast<CGLIOSection3>(station))
                io->SetStationQueueOwner(DynamicDownCast<CPradolAutoWHController>(controller));
            else if (auto* output = DynamicDownCast<CGLOutputSection>(station))
                output->SetWarehouseController(DynamicDownCast<CPradolAutoWHController>(controller));
        }
    }
}
