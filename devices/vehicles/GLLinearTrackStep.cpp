// The rail shuttle's step: the drive, the choice of the next stop from both decks, and each deck's
// cycle: start a job, go to the pick-up point, take with the fork, go to the drop point, put.
#include <algorithm>
#include <cmath>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection3.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "text/LogText.h"

// Collects one deck's members under common names, so the same step code serves both decks and its
// changes land in the shuttle's own fields. The values are positional and must follow the field
// order of Deck. The upper deck works one level higher: a shuttle on level 3 has its second deck
// on level 4.
CGLLinearTrack::Deck CGLLinearTrack::MakeDeck(int deck) {
    if (deck == 2)
        return Deck{2,         m_nLevel + 1, m_nDeckState2, m_lstWork2,     m_fTarget2,    m_bShipJob2, m_bStoreJob2,
                    m_bTransfer2, m_pLoad2,  m_pShipPallet2, m_strStation2, m_bSide2,      m_fFork2,    m_pWork2};
    return Deck{1,         m_nLevel, m_nDeckState1, m_lstWork1,     m_fTarget1,    m_bShipJob1, m_bStoreJob1,
                m_bTransfer1, m_pLoad, m_pShipPallet1, m_strStation1, m_bSide1,      m_fFork1,    m_pWork1};
}

BOOL CGLLinearTrack::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (!GetSystem()) return 0;
    // Planning and driving take turns: a step that ends the drive only sets kAtPoint, and the
    // decks react to the arrival in the next step.
    if (m_nState == kStopped || m_nState == kAtPoint) {
        PlanStep(dt);
    } else if (m_nState == kMoving) {
        if (m_motion.Advance(&dt)) m_nState = kAtPoint;
        m_fPosition = float(m_motion.m_dPosition);
    }
    // Nothing queued and nothing under way: a new job or a reset wakes the shuttle.
    if (m_nState == kStopped && m_nDeckState1 == kIdle && m_nDeckState2 == kIdle && m_lstWork1.IsEmpty() &&
        m_lstWork2.IsEmpty())
        FallAsleep();
    return 1;
}

void CGLLinearTrack::PlanStep(float& dt) {
    // Each deck gets its own copy of the time, as both forks can move at once. The smaller
    // remainder counts: remainders of 0.1 and 0.3 leave 0.1.
    float time1 = dt, time2 = dt;
    Deck d1 = MakeDeck(1);
    StepDeck(d1, time1);
    if (GetTrackMember()) {
        Deck d2 = MakeDeck(2);
        StepDeck(d2, time2);
    }
    dt = std::min(time1, time2);
    const int s1 = m_nDeckState1, s2 = m_nDeckState2;
    auto working = [](int s) { return s == kTaking || s == kPutting; };
    auto driving = [](int s) { return s == kToPickUp || s == kToDrop; };
    // A fork at work outranks driving, because the shuttle must stand still until it is done. When
    // both decks wait to drive, the nearer target wins: at position 5 with targets 3 and 9 the
    // shuttle goes to 3. Equal distances go to the second deck, since the comparison is strict.
    if (s1 == kIdle && s2 == kIdle) {
        m_nState = kStopped;
    } else if (working(s1) || working(s2)) {
        m_nState = kAtPoint;
    } else if (driving(s1) || driving(s2)) {
        float target = driving(s1) ? m_fTarget1 : m_fTarget2;
        if (driving(s1) && driving(s2))
            target = std::fabs(m_fTarget1 - m_fPosition) < std::fabs(m_fTarget2 - m_fPosition) ? m_fTarget1 : m_fTarget2;
        SetFloatMember(target);
        m_motion.PlanMove(target);
        m_nState = kMoving;
    }
}

// The target is a float and the position a double, so they are compared within 0.001 rather than
// for equality.
bool CGLLinearTrack::IsAtTarget(const Deck& d) const { return std::fabs(m_motion.m_dPosition - d.target) < 0.001; }

// Side 1 extends towards positive x and side 0 towards negative x, by 0.9 of the shuttle width:
// 0.9 or -0.9 for width 1. Retracting goes to 0 whatever the side. Callers read 0 as not there yet
// and call again in a later step.
int CGLLinearTrack::MoveFork(int extend, int side, float& dt, float& fork) {
    const float goal = extend ? (side ? 0.9f * m_fShuttleWidth : -0.9f * m_fShuttleWidth) : 0.0f;
    return MoveAtSpeedF(&dt, extend ? m_fExtendSpeed : m_fRetractSpeed, goal, &fork);
}

// The deck holds only a station name, which is looked up anew on each call. Null means no system,
// or no station of that name on the deck's level.
CGLElement* CGLLinearTrack::FindStationOfDeck(const Deck& d) {
    CGLLinearTrackSystem* system = GetSystem();
    if (!system) return nullptr;
    for (int port = 1; port <= CGLLinearTrackSystem::kPortCount; ++port)
        if (CGLElement* station = system->GetStation(port, d.level); station && station->GetName() == d.station)
            return station;
    return nullptr;
}

namespace {
// The port of the level that holds the station, 0 when none.
int PortOfStation(CGLLinearTrackSystem* system, CGLElement* station, int level) {
    for (int port = 1; port <= CGLLinearTrackSystem::kPortCount; ++port)
        if (station && system->GetStation(port, level) == station) return port;
    return 0;
}
}  // namespace

// Gives the current job back and frees the deck for the next one. kError lasts only while
// ReturnJob runs; the deck then ends in kIdle. The load and the fork offset are not touched.
void CGLLinearTrack::DeckError(Deck& d, const char* text) {
    if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(1, 12, this, LogTextError(text));
    d.state = kError;
    if (d.job) ReturnJob(std::move(d.job));
    d.shipJob = d.storeJob = d.transfer = 0;
    d.shipPallet = nullptr;
    d.station.Empty();
    d.state = kIdle;
    if (m_nDeckState1 == kIdle && m_nDeckState2 == kIdle) m_nState = kStopped;
}

// Handles one state per call. transfer splits kTaking and kPutting in two: 1 while the fork goes
// out and hands over, 0 while it comes back, so it is set to 1 on entering either state.
void CGLLinearTrack::StepDeck(Deck& d, float& dt) {
    switch (d.state) {
    case kIdle: StartNextJob(d); break;
    case kToPickUp:
        if (!IsAtTarget(d)) break;
        if (d.storeJob) {
            CGLElement* station = FindStationOfDeck(d);
            if (!station || !station->IsOccupied()) break;
        }
        d.state = kTaking;
        d.transfer = 1;
        break;
    case kTaking: StepTaking(d, dt); break;
    case kToDrop: {
        if (!IsAtTarget(d)) break;
        d.transfer = 1;
        if (d.shipJob && !d.load) {
            DeckError(d, "No Shipping Pallet");
            break;
        }
        if (d.shipJob) {
            CGLElement* station = FindStationOfDeck(d);
            if (!station) break;
            // The load must fit both on the station and on the device after it, so the smaller
            // space decides: with 1.0 and 0.4 free, a load 0.8 long waits in kToDrop and is
            // checked again.
            float room = station->GetEntrySpace(this, d.load);
            if (CGLElement* next = station->GetNextDevice()) room = std::min(room, next->GetEntrySpace(station, d.load));
            if (room < d.load->GetLength()) break;
        }
        d.state = kPutting;
        break;
    }
    case kPutting: StepPutting(d, dt); break;
    default: break;
    }
}

void CGLLinearTrack::StartNextJob(Deck& d) {
    CGLLinearTrackSystem* system = GetSystem();
    CKorvexDoc* doc = GetDocument();
    // pos moves on before the entry is removed, so RemoveAt(current) does not disturb the walk. A
    // removed message belongs to d.job from then on. The system is used unchecked because
    // UpdateStep returns before planning when there is none.
    for (POSITION pos = d.work.GetHeadPosition(); pos;) {
        const POSITION current = pos;
        auto* message = static_cast<CMessage*>(d.work.GetNext(pos));
        const int type = message->GetInt("m_nMessageType");
        if (type == 3) {
            d.work.RemoveAt(current);
            d.job.reset(message);
            CGLElement* pallet = system->FindPalletByName(message->GetString("m_strDestinationElementName"));
            if (!pallet) {
                DeckError(d, "No Shipping Pallet");
                return;
            }
            d.station = message->GetString("m_strInOutElementName");
            d.target = float(message->GetFloat("m_fZDestination"));
            d.shipPallet = pallet;
            // Bank 1 gives side 0, so the fork goes towards negative x, where PlaceStation puts
            // bank 1.
            d.side = pallet->GetBank() != 1;
            d.shipJob = 1, d.storeJob = 0;
            d.state = kToPickUp;
            if (doc) doc->LogElementEvent(0, 1, this, LogTextArrivedAtHere(d.station));
            return;
        }
        if (type == 2) {
            const CString stationName = message->GetString("m_strInOutElementName");
            int port = 0;
            CGLElement* station = nullptr;
            for (int p = 1; p <= CGLLinearTrackSystem::kPortCount && !station; ++p)
                if (CGLElement* s = system->GetStation(p, d.level); s && s->GetName() == stationName) station = s, port = p;
            CGLElement* load = station ? station->FindChildByName(message->GetString("m_strPalletName")) : nullptr;
            // These two only show that a cell is free. They are not kept; StepTaking settles the
            // cell once the load is on the deck.
            int bank = 0, bay = 0;
            // No load yet or no free cell on the level: the job waits and a later one may start.
            if (!load || !system->FindFreeLocationOnLevel(load, d.level, bank, bay)) continue;
            d.work.RemoveAt(current);
            d.job.reset(message);
            d.station = stationName;
            d.side = system->GetPortBank(port) != 1;
            d.target = float(message->GetFloat("m_fZDestination"));
            d.shipJob = 0, d.storeJob = 1;
            d.state = kToPickUp;
            if (doc) doc->LogElementEvent(3, 12, this, LogTextEntryFrom(stationName));
            return;
        }
        d.work.RemoveAt(current);
        d.job.reset(message);
        DeckError(d, "UnKnown MessageType");
        return;
    }
}

// Sends the fork out, fetches the load, then brings the fork back and sets the drop target. A
// return before transfer is cleared means the same stage is tried again. If a store job ends up
// with no load, transfer still drops to 0 and the next call reports the No Pallet error.
void CGLLinearTrack::StepTaking(Deck& d, float& dt) {
    CGLLinearTrackSystem* system = GetSystem();
    if (d.transfer) {
        if (d.shipJob && !d.shipPallet) {
            DeckError(d, "No Shipping Pallet");
            return;
        }
        if (!MoveFork(1, d.side, dt, d.fork)) return;
        if (d.storeJob) {
            // A load taken earlier that found no free cell stays on the deck and searches again.
            if (!d.load || d.load->GetParent() != this) {
                d.load = nullptr;
                CGLElement* station = FindStationOfDeck(d);
                auto* section = DynamicDownCast<CGLInputSection>(station);
                CGLElement* taken = nullptr;
                if (auto* io = DynamicDownCast<CGLIOSection3>(station); io && d.job) {
                    // An in/out section hands its load over by barcode once its own wait is done;
                    // until then the fork stays out.
                    auto* named = static_cast<CGLElement*>(io->GetConnectionName(d.job->GetString("m_strPalletName")));
                    if (named && !io->TakeChildByBarcode(&taken, named->GetBarcode())) return;
                }
                if (!taken && section && d.job) section->TakeHeldLoadByName(d.job->GetString("m_strPalletName"), taken);
                if (taken) {
                    system->CountTransfer(d.level);
                    d.load = taken;
                    taken->SetParent(this);
                    taken->SetPosition(0.0f, 0.0f, 0.0f);
                    taken->SetStatusValue(0);
                }
            }
            if (CGLElement* load = d.load) {
                int bank = load->GetBank(), bay = load->GetBay();
                // A load that already has a bank and bay keeps them. Otherwise a full level
                // returns here with transfer still 1, and the parent test above stops the load
                // from being taken and counted twice.
                if ((bank == 0 || bay == 0) && !system->FindFreeLocationOnLevel(load, d.level, bank, bay)) return;
                load->SetBankBayLevel(bank, bay, d.level);
            }
        } else {
            d.load = nullptr;
            CGLElement* pallet = d.shipPallet;
            system->TakePalletForShipping(pallet);
            pallet->SetParent(this);
            pallet->SetPosition(0.0f, 0.0f, 0.0f);
            pallet->SetStatusValue(0);
            d.load = pallet;
        }
        d.transfer = 0;
        return;
    }
    if (!d.load) {
        DeckError(d, "No Pallet");
        return;
    }
    if (!MoveFork(0, d.side, dt, d.fork)) return;
    if (d.storeJob) {
        CGLElement* load = d.load;
        d.target = system->GetLocationRailPosition(load, load->GetBank(), load->GetBay(), load->GetLevel());
        d.side = load->GetBank() != 1;
    } else if (CGLElement* station = FindStationOfDeck(d)) {
        const int port = PortOfStation(system, station, d.level);
        auto* io = DynamicDownCast<CGLIOSection3>(station);
        // An in/out section is served at its work slot, not at its own z. If the station cannot be
        // found, the old target stays and kToDrop waits for the station.
        d.target = io && port ? io->GetWorkSlotZ(system->GetPortSpanSide(port)) : station->GetZ();
        d.side = port && system->GetPortBank(port) != 1;
    }
    d.state = kToDrop;
}

void CGLLinearTrack::StepPutting(Deck& d, float& dt) {
    CGLLinearTrackSystem* system = GetSystem();
    if (d.transfer) {
        if (!MoveFork(1, d.side, dt, d.fork)) return;
        CGLElement* load = d.load;
        if (d.shipJob) {
            CGLElement* station = FindStationOfDeck(d);
            // A refused load leaves everything as it is, with the fork out, and the offer is
            // repeated in a later step. The store branch below does the same when the rack takes
            // nothing.
            if (!station || !load || !station->AcceptLoad(load)) return;
            system->CountTransfer(d.level);
            d.load = nullptr;
            d.shipPallet = nullptr;
            d.transfer = 0;
            return;
        }
        if (load) {
            const int stored = load->GetBank() == 1 ? system->AddPalletToRack(load) : system->AddToWorkList(load);
            if (!stored) return;
        }
        d.load = nullptr;
        d.transfer = 0;
        return;
    }
    if (!MoveFork(0, d.side, dt, d.fork)) return;
    // The finished message is destroyed here, unlike in DeckError, which hands it back through
    // ReturnJob.
    d.job.reset();
    d.shipJob = d.storeJob = 0;
    d.state = kIdle;
    if (m_nDeckState1 == kIdle && m_nDeckState2 == kIdle) m_nState = kStopped;
}
