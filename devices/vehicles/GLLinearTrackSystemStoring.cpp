// The shuttle warehouse's storing road and the upkeep of its step: storing jobs handed to the
// level's shuttle, the pending list, stations and pallets looked up by name or location, free cells
// of a level, the shuttles' transfers counted into the operation rate, and double-deck shuttles.
#include <algorithm>
#include <vector>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/ReturnControlMessage.h"
#include "devices/storage/locations/RackSpanArray.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "text/LogText.h"

namespace {
constexpr int kRateEventType = 29;

// The rate's state name of a level (0-based), made once.
const CString& LevelKey(int level) {
    // The list is built on the first call and lives until the program ends, so the returned
    // references stay valid. Level 0 gives "0"; a level outside the list gives the empty name
    // instead of reading past the end.
    static const std::vector<CString> keys = [] {
        std::vector<CString> all;
        for (int i = 0; i < CGLLinearTrackSystem::kMaxLevels; ++i) all.push_back(FormatString("%d", i));
        return all;
    }();
    static const CString none;
    return level >= 0 && level < int(keys.size()) ? keys[size_t(level)] : none;
}
}  // namespace

// Takes ownership of the message. One of type 2 whose destination is a station goes straight to
// the shuttle serving that station's level; without such a station or shuttle, or with another
// type, it joins the pending list and WalkPendingJobs decides about it.
void CGLLinearTrackSystem::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    // SleepWhileIdle may have put the system to sleep for many passes; the new message must not
    // wait until they have run out.
    WakeUp();
    const CString name = message->GetString("m_strDestinationElementName");
    if (message->GetInt("m_nMessageType") == 2) {
        int port = -1, level = -1;
        if (FindStation(name, port, level)) {
            // Station levels count from 0 and shuttle levels from 1: a station found at level 2 is
            // served by the shuttle of level 3.
            if (CGLLinearTrack* track = GetServingTrack(level + 1)) {
                message->SetInt("m_nLevel", level + 1);
                message->SetString("m_strInOutElementName", name);
                track->AddJob(std::move(message));
                return;
            }
        }
    }
    // The list holds bare pointers, so from here it owns the message until TakePendingJob wraps it
    // again.
    m_lstPendingJobs.AddTail(message.release());
}

// With the power off nothing is measured, shipped or walked. Sleeping comes last because it must
// judge the pending list and the shuttles after this pass has handed out its work.
BOOL CGLLinearTrackSystem::UpdateStep(float dt, BOOL /*logFlag*/, CGLElement* /*source*/) {
    if (!m_bPower) return 0;
    MeasureOperationRate(dt);
    if (m_bAutoMode) AutoShip(dt);
    WalkPendingJobs();
    SleepWhileIdle(dt);
    return 1;
}

void CGLLinearTrackSystem::SleepWhileIdle(float dt) {
    if (!m_lstPendingJobs.IsEmpty()) return;
    // A shuttle that has just been given a job is not busy until its own step plans it: only
    // shuttles asleep (nothing queued, nothing under way) let the system sleep.
    for (int level = 1; level <= m_nLevelCount && level <= kMaxLevels; ++level) {
        CGLLinearTrack* track = GetServingTrack(level);
        if (track && !track->IsAsleep()) return;
    }
    if (m_bAutoMode) {
        // Automatic shipping with empty racks only counts its timer on, once it has started and
        // its interval is reached: each slept pass adds dt, as the catch-up replays.
        if (!GetRackList(1).IsEmpty() || !GetRackList(2).IsEmpty() || !m_pDocument) return;
        const double elapsed = (m_pDocument->GetSimulationTime() - m_pDocument->GetStartDateTime()).GetTotalSeconds();
        if (elapsed < double(m_fShippingStartTime) || m_fShippingTimer < m_fShippingInterval) return;
    }
    constexpr long long kLongestSleep = 1000000;
    // The pass that ends the rate interval has to run in full, because MeasureOperationRate logs
    // and resets there. With 50 passes left the system sleeps for 49; with 1 left it stays awake.
    const long long steps = m_rateCalc.PassesUntilIntervalEnds(dt, kLongestSleep);
    if (steps > 1) FallAsleep(steps - 1);
}

// Replays the slept passes one by one instead of adding passes * dt at once, so the float sums
// round just as they would have done awake. No level gets busy time, since the system sleeps only
// while its shuttles do.
void CGLLinearTrackSystem::CatchUpIdleSteps(float dt, long long passes) {
    const CString idle;
    for (long long i = 0; i < passes; ++i) {
        m_rateCalc.AddStateTime(dt, idle, 0);
        if (m_bAutoMode) m_fShippingTimer += dt;
    }
}

void CGLLinearTrackSystem::WalkPendingJobs() {
    if (m_lstPendingJobs.IsEmpty()) return;
    // Returning a request may make its controller send the next one at once: the walk goes over
    // the messages that were pending when it began.
    std::vector<CMessage*> snapshot;
    snapshot.reserve(size_t(m_lstPendingJobs.GetCount()));
    for (CObject* o : m_lstPendingJobs) snapshot.push_back(static_cast<CMessage*>(o));
    for (CMessage* message : snapshot) {
        // Serving an earlier message may have taken this one off the list and destroyed it, so the
        // pointer is looked up before it is followed.
        if (!m_lstPendingJobs.Find(message)) continue;
        const CString command = message->GetCommand();
        if (command == "SHIP_PALLET" || command == "SHIP_BYCODE") {
            // A held shipment ends the walk: the messages behind it keep their place and are tried
            // again on a later pass.
            if (ServePendingShipment(message) == kPendingHold) break;
            continue;
        }
        if (m_pDocument) m_pDocument->LogElementEvent(3, 3, this, LogTextWorkListMessageDeleted());
        // The returned pointer is not kept, so a message with any other command is destroyed here,
        // after the log entry. This includes a storing job that AddJob could not hand to a
        // shuttle.
        TakePendingJob(message);
    }
}

// Gives ownership back to the caller. A message that is not on the list yields null and is left
// alone, so it cannot be freed twice through this path.
std::unique_ptr<CMessage> CGLLinearTrackSystem::TakePendingJob(CMessage* message) {
    if (!message || !m_lstPendingJobs.RemoveValue(message)) return nullptr;
    return std::unique_ptr<CMessage>(message);
}

// Books dt under the level's name for each busy shuttle and once under the empty name, busy or
// not. With dt 0.1 and levels 1 and 3 busy, the states "0", "2" and the empty one gain 0.1 each.
// When the interval has elapsed, the rate and the summed transfers are logged and counting starts
// afresh.
void CGLLinearTrackSystem::MeasureOperationRate(float dt) {
    for (int level = 1; level <= m_nLevelCount && level <= kMaxLevels; ++level) {
        CGLLinearTrack* track = GetServingTrack(level);
        if (track && track->IsBusy()) m_rateCalc.AddStateTime(dt, LevelKey(level - 1), 0);
    }
    m_rateCalc.AddStateTime(dt, CString(), 0);
    if (!m_rateCalc.IsIntervalElapsed()) return;
    int count = 0;
    for (int level = 0; level < m_nRateLevelCount; ++level) {
        int n = 0;
        if (m_rateCalc.GetStateCount(FormatString("%d", level), n)) count += n;
    }
    if (m_pDocument)
        m_pDocument->LogElementEvent(0, kRateEventType, this, LogTextOperationRate(m_rateCalc.GetRate(CString()), count));
    m_rateCalc.Reset();
}

// The level counts from 1 here, so a transfer on level 3 is added to state "2", the name under
// which MeasureOperationRate sums it.
void CGLLinearTrackSystem::CountTransfer(int level) {
    m_rateCalc.AddStateCount(LevelKey(level - 1), 1);
}

// port and level are both filter and result, counted from 0. A value in range narrows the search
// to it and any other value means all: port -1 with level 2 tries each port of level 2. The first
// match, by port and then by level, is written back; on a miss both stay as they were and the
// search bounds are logged.
CGLElement* CGLLinearTrackSystem::FindStation(const CString& name, int& port, int& level) {
    const bool onePort = port >= 0 && port < kPortCount;
    const bool oneLevel = level >= 0 && level < m_nLevelCount;
    const int portLow = onePort ? port : 0, portEnd = onePort ? port + 1 : kPortCount;
    const int levelLow = oneLevel ? level : 0, levelEnd = oneLevel ? level + 1 : std::min(m_nLevelCount, kMaxLevels);
    for (int p = portLow; p < portEnd; ++p)
        for (int l = levelLow; l < levelEnd; ++l) {
            CGLElement* station = m_pStation[size_t(p)][size_t(l)];
            if (station && station->GetName() == name) {
                port = p, level = l;
                return station;
            }
        }
    if (m_pDocument)
        m_pDocument->LogElementEvent(
            1, 12, this,
            FormatString(" nPos=%d Level=%d wkPosMax=%d wkLevelMax=%d", port, level, portEnd, levelEnd) +
                " arrived at here.");
    return nullptr;
}

// Pallets already moved to the shipping lists are found as well. If a name occurs twice, the link
// lists win over the shipping lists.
CGLElement* CGLLinearTrackSystem::FindPalletByName(const CString& name) {
    for (CObList* list : {&GetLinkList1(), &GetLinkList2(), &m_lstShippingRack1, &m_lstShippingRack2})
        for (CObject* o : *list)
            if (auto* pallet = static_cast<CGLElement*>(o); pallet->GetName() == name) return pallet;
    return nullptr;
}

CGLElement* CGLLinearTrackSystem::GetPalletAt(int bank, int bay, int level) {
    return m_pRackArray ? m_pRackArray->GetLoadAt(bank, bay, level) : nullptr;
}

// False also for a level without a shuttle. A shuttle whose job is queued but not yet planned
// still counts as available, because it is not busy until its own step.
bool CGLLinearTrackSystem::IsCraneAvailable(int level) {
    CGLLinearTrack* track = GetServingTrack(level);
    return track && !track->IsBusy();
}

int CGLLinearTrackSystem::FindFreeLocationOnLevel(CGLElement* load, int level, int& bank, int& bay) {
    if (!m_pRackArray || !load || level < 1 || level > m_nLevelCount) return 0;
    // The load's own bank and bay must not narrow the search: it asks for any cell of the level.
    const int oldBank = load->GetBank(), oldBay = load->GetBay(), oldLevel = load->GetLevel();
    load->SetBankBayLevel(0, 0, 0);
    int b = 0, y = 0, l = level;
    // A disabled level is enabled just for the search. The level's state and the load's place are
    // both put back before the result is judged, so a failed search leaves no trace.
    const int enabled = m_pRackArray->IsLevelEnabled(level);
    m_pRackArray->SetLevelEnabled(level, 1);
    const int found = m_pRackArray->FindFreeLocation(load, b, y, l);
    m_pRackArray->SetLevelEnabled(level, enabled);
    load->SetBankBayLevel(oldBank, oldBay, oldLevel);
    // A cell on another level counts as a failure, and bank and bay then keep the caller's values.
    if (!found || l != level) return 0;
    bank = b, bay = y;
    return 1;
}

// Rail positions run against the rack's own: a rack position of 12.5 becomes -12.5. With a load
// the position is asked for that load, without one for the bay alone.
float CGLLinearTrackSystem::GetLocationRailPosition(CGLElement* load, int bank, int bay, int level) {
    if (!m_pRackArray) return 0.0f;
    return load ? -m_pRackArray->GetLoadPosition(load, bank, bay, level) : -m_pRackArray->GetBayPosition(bank, bay, level);
}

void CGLLinearTrackSystem::TakePalletForShipping(CGLElement* pallet) {
    if (!pallet) return;
    // Each list is emptied of the pallet however often it holds it. The pallet itself is not
    // deleted; the caller still has it to ship.
    for (CObList* list : {&m_lstShippingRack1, &m_lstShippingRack2, &GetLinkList1(), &GetLinkList2()})
        while (list->RemoveValue(pallet)) {}
    if (m_pRackArray) m_pRackArray->RemoveLoad(pallet);
}

void CGLLinearTrackSystem::RestoreShippingPallets(int level) {
    for (int rack = 1; rack <= 2; ++rack) {
        CObList& shipping = GetShippingRack(rack);
        // The matches are gathered first because the next loop changes the list being read.
        // AddHead reverses them: A then B in the shipping list end up as B, A at the front of the
        // rack list.
        std::vector<CObject*> back;
        for (CObject* o : shipping)
            if (static_cast<CGLElement*>(o)->GetLevel() == level) back.push_back(o);
        for (CObject* o : back) {
            shipping.RemoveValue(o);
            GetRackList(rack).AddHead(o);
        }
    }
}

void CGLLinearTrackSystem::SetDoubleDeckTrack(CGLLinearTrack* track) {
    if (!track) return;
    const int level = track->GetLevel();
    if (level < 1 || level >= kMaxLevels) return;
    CGLLinearTrack* previous = m_pLevelTrack[size_t(level)];
    if (previous && previous != track) {
        // Both tables forget the old shuttle before it is removed, so neither keeps a pointer to a
        // destroyed object. The whole serving table is scanned because one shuttle may stand in
        // several entries.
        m_pLevelTrack[size_t(level)] = nullptr;
        for (CGLLinearTrack*& serving : m_pServingTrack)
            if (serving == previous) serving = nullptr;
        previous->Retire();
        previous->RemoveReference(this);
        // The document removes the element when there is one; otherwise it has to be deleted here.
        if (m_pDocument) m_pDocument->RemoveElement(previous, TRUE);
        else delete previous;
    }
    // Entries may have been cleared above, so the serving table is worked out again before
    // GetServingTrack is next used.
    RebuildServingTable();
}
