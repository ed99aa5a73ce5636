// The shuttle warehouse ships: requests by product code and by location, the exit and shuttle it
// chooses, requests it sends back, the order in which exits let pallets go, and automatic shipping
// from the fuller rack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LinearTrackSystemFixture.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/conveyors/GatewayTestSupport.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/locations/RackSpanArray.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"

namespace {

// Every test runs against one system with five shuttles and six exits, and the clock is moved by
// hand. Requests carry the sender name CTRL, so whatever the system refuses arrives in
// controller->received. Level 6 has an exit but no shuttle, which the refusal cases rely on.
class LinearTrackSystemShippingTest : public LinearTrackSystemFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the shuttles and exits below are attached to
        // the system it provides.
        LinearTrackSystemFixture::SetUp();
        controller = new TestGateway;
        controller->SetDeviceNameEx("CTRL", FALSE);
        doc.AddElement(controller, TRUE);
        // Shuttles on levels 1 to 5 (level 6 has none), an output section on every level of port 2.
        for (int level = 1; level <= 6; ++level) {
            if (level <= 5) {
                auto* track = new CGLLinearTrack;
                track->SetDeviceNameEx(FormatString("Linear_Track_%d", level), FALSE);
                track->SetDocument(&doc);
                doc.AddElement(track, TRUE);
                EXPECT_TRUE(system->AttachLinearTrack(track));
            }
            // The exits get the numbers 11 to 16, well below those of the pallets made by Store.
            auto* exit = new CGLOutputSection(0.0f, 0.0f, 0.0f, FormatString("OUT_%d", level), 10 + level, &doc, system);
            doc.AddElement(exit, TRUE);
            EXPECT_EQ(system->AddOutputSection(exit), 1);
        }
    }
    CPradolPallet* Store(const char* name, const char* code, int quantity, int bank, int bay, int level) {
        // The number comes from bank and bay alone: bank 1, bay 5 gives 125 and bank 2, bay 5
        // gives 145. Pallets on different levels of one bay share it, so tests tell pallets apart
        // by name or pointer.
        auto* pallet = new CPradolPallet(0.0f, 0.0f, 0.0f, name, 100 + bay + 20 * bank, &doc, nullptr);
        pallet->SetCode(code);
        pallet->SetCount(quantity);
        pallet->SetDimensions(0.9f, 0.9f, 0.15f);
        // The location must be set before the pallet is added, since the rack takes the place from
        // the pallet itself. Any bank other than 1 is sent to rack 2.
        pallet->SetBankBayLevel(bank, bay, level);
        doc.AddElement(pallet, TRUE);
        EXPECT_EQ(bank == 1 ? system->AddPalletToRack1(pallet) : system->AddPalletToRack2(pallet), 1) << name;
        return pallet;
    }
    std::unique_ptr<CMessage> ShipPallet(int bank, int bay, int level) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand("SHIP_PALLET");
        m->SetSender("CTRL");
        m->SetInt("Bank", bank), m->SetInt("Bay", bay), m->SetInt("Level", level);
        return m;
    }
    // The shipping job the shuttle of the level holds (current or waiting), or null.
    CMessage* ShuttleJob(int level) {
        // Level 6 has no serving shuttle and gives null here, as an idle shuttle does further
        // down.
        CGLLinearTrack* track = system->GetServingTrack(level);
        if (!track) return nullptr;
        if (CMessage* job = track->GetCurrentJob(1)) return job;
        // GetHead leaves the job in the list, so looking at it does not disturb the shuttle.
        return track->GetWorkList(1).IsEmpty() ? nullptr : static_cast<CMessage*>(track->GetWorkList(1).GetHead());
    }
    // The cast is unchecked; it holds because SetUp attaches output sections alone to port 2.
    CGLOutputSection* Exit(int level) { return static_cast<CGLOutputSection*>(system->GetStation(2, level)); }
    void Step(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            // The system goes first, so a job it hands out is there for the shuttle in the same
            // step. Tests that want to see the job before the shuttle acts on it call
            // system->UpdateStep directly instead.
            system->UpdateStep(dt, FALSE, nullptr);
            for (int level = 1; level <= 5; ++level) system->GetServingTrack(level)->UpdateStep(dt, FALSE, nullptr);
        }
    }

    // The controller that sends the requests (the document owns it).
    TestGateway* controller = nullptr;
};

}  // namespace

TEST_F(LinearTrackSystemShippingTest, ShippingByCodeSendsTheSmallestFittingPalletToTheNearestExit) {
    // All three pallets could cover a count of 4. P7 would leave 3 over, so a pallet of exactly 4
    // is expected, and of the two equal ones the one stored first, in the lower bay.
    Store("P7", "X", 7, 1, 2, 1);
    CPradolPallet* first = Store("P4A", "X", 4, 2, 5, 1);
    Store("P4B", "X", 4, 2, 8, 1);
    auto request = std::make_unique<CMessage>();
    request->SetCommand("SHIP_BYCODE");
    request->SetSender("CTRL");
    request->SetString("Code", "X");
    request->SetInt("Count", 4);
    request->SetString("Destination", "D7");
    for (const char* pick : {"PICK_A", "PICK_B"}) {
        // Each item dies at the end of its pass, so the request cannot lean on it later, when the
        // pick jobs are read from the pallet.
        CMessage item;
        item.SetCommand(pick);
        auto value = std::make_unique<CMessageValue>();
        value->SetSubMessage(&item);
        request->AddListItem("PickList", "Pick", std::move(value));
    }
    // A job the pallet already has. The count of two pick jobs at the end shows that this one is
    // not mixed in with them.
    first->AddJob(std::make_unique<CMessage>());
    system->AddJob(std::move(request));
    // AddJob just queues the request; the choice of pallet, exit and shuttle waits for the next
    // update.
    EXPECT_EQ(system->GetPendingJobs().GetCount(), 1);
    // Read before the step, while the pallet still stands in the rack. The sign is turned because
    // the bays run towards negative z.
    const float aisle = -system->GetRackArray()->GetLoadPosition(first, 2, 5, 1);
    Step(1);
    EXPECT_TRUE(system->GetPendingJobs().IsEmpty());
    // The shuttle also moves within the step, so the pallet may still wait in the shipping list or
    // be on the shuttle already. In both cases it must have left the rack list.
    EXPECT_TRUE(system->GetShippingRack(2).Find(first) || system->GetServingTrack(1)->GetShipPallet(1) == first);
    EXPECT_FALSE(system->GetRackList(2).Find(first));
    CMessage* job = ShuttleJob(1);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->GetCommand(), "SHIPPING_FROM_RACK");
    // The shuttle's job comes from the system, not from CTRL. The original request travels inside
    // it as ControlMessage, which keeps its sender at hand if it has to go back.
    EXPECT_EQ(job->GetSender(), "SYSTEM_STREAMER_00001");
    EXPECT_EQ(job->GetInt("m_nMessageType"), 3);
    EXPECT_FLOAT_EQ(float(job->GetFloat("m_fZDestination")), aisle);
    EXPECT_EQ(job->GetInt("m_nLevel"), 1);
    // Despite the field's name, this is the pallet to fetch; the exit stands in
    // m_strInOutElementName.
    EXPECT_EQ(job->GetString("m_strDestinationElementName"), "P4A");
    EXPECT_EQ(job->GetString("m_strInOutElementName"), "OUT_1");
    std::unique_ptr<CMessage> control = job->GetSubMessage("ControlMessage");
    ASSERT_TRUE(control);
    EXPECT_EQ(control->GetCommand(), "SHIP_BYCODE");
    EXPECT_EQ(control->GetString("Code"), "X");

    // 600 steps of 0.1 make 60 seconds of model time, enough for the shuttle to fetch the pallet
    // and set it down.
    Step(600);
    EXPECT_EQ(Exit(1)->GetHeldLoad(), first);
    EXPECT_EQ(first->GetDestination(), "D7");
    ASSERT_EQ(first->GetPickJobCount(), 2);
    EXPECT_EQ(first->GetPickJob(0)->GetCommand(), "PICK_A");
    EXPECT_EQ(first->GetPickJob(1)->GetCommand(), "PICK_B");
    EXPECT_TRUE(system->GetShippingRack(2).IsEmpty());
    // A request that was served sends nothing back to the controller.
    EXPECT_TRUE(controller->received.empty());
}

TEST_F(LinearTrackSystemShippingTest, RequestsThatCannotBeServedAreLoggedAndReturned) {
    Store("L1", "A", 1, 1, 3, 1);
    Store("L6", "A", 1, 1, 3, 6);
    // The fields level and type are those of the log line, while shelf is the rack level. In turn:
    // bay 9 is empty; OUT_2 stands on level 2 but the pallet on level 1; NOWHERE names no section;
    // level 6 has no shuttle.
    const struct {
        const char* text;
        int level, type;
        int bay, shelf;
        const char* exit;
    } cases[] = {
        {"Shipping Error. ", 1, 12, 9, 1, ""},
        {" No Output. ", 3, 12, 3, 1, "OUT_2"},
        {" No Output. ", 3, 12, 3, 1, "NOWHERE"},
        {" No Linear Track. ", 3, 12, 3, 6, ""},
    };
    for (const auto& c : cases) {
        controller->received.clear();
        auto request = ShipPallet(1, c.bay, c.shelf);
        request->SetString("Exit", c.exit);
        system->AddJob(std::move(request));
        Step(1);
        EXPECT_TRUE(LoggedAs(c.text, c.level, c.type)) << c.text;
        ASSERT_EQ(controller->received.size(), 1u) << c.text;
        EXPECT_EQ(controller->received[0]->GetCommand(), "SHIP_PALLET");
        EXPECT_TRUE(system->GetPendingJobs().IsEmpty());
    }
    // A refused request leaves its pallet where it was, so both are still in rack 1.
    EXPECT_EQ(system->GetRackList(1).GetCount(), 2);

    // A pallet the rack list lost: an event line, and the job still goes to the shuttle, which
    // cannot find the pallet and sends the job back; the request returns to its sender.
    CPradolPallet* lost = Store("LOST", "A", 1, 2, 4, 2);
    system->GetRackList(2).RemoveValue(lost);
    controller->received.clear();
    system->AddJob(ShipPallet(2, 4, 2));
    // One step is not enough here: the job has to reach the shuttle, fail there and come back
    // through the system.
    Step(3);
    EXPECT_TRUE(LoggedAs(" Pallet Error. ", 1, 12));
    EXPECT_TRUE(system->GetPendingJobs().IsEmpty());
    EXPECT_TRUE(system->GetShippingRack(2).IsEmpty());
    ASSERT_EQ(controller->received.size(), 1u);
    EXPECT_EQ(controller->received[0]->GetInt("Bay"), 4);

    // A shuttle's failed shipping job: the request inside goes back to its sender.
    controller->received.clear();
    auto failed = std::make_unique<CMessage>();
    failed->SetCommand("SHIPPING_FROM_RACK");
    failed->SetSender("Linear_Track_3");
    // The temporary request lives until the end of this statement, so the job must not keep a
    // pointer to it.
    failed->SetSubMessage("ControlMessage", ShipPallet(1, 1, 3).get());
    // Handed in directly, with no step after it: the request is returned while the message is
    // being received.
    system->ReceiveMessage(std::move(failed));
    ASSERT_EQ(controller->received.size(), 1u);
    EXPECT_EQ(controller->received[0]->GetCommand(), "SHIP_PALLET");
    EXPECT_EQ(controller->received[0]->GetInt("Level"), 3);
}

TEST_F(LinearTrackSystemShippingTest, InOrderModeAFullExitHoldsBackTheLaterRequests) {
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        // Removes the pallets of the previous pass, so that W1 and W2 find their places free
        // again.
        system->ClearPallets(1);
        system->SetShipOrderMode(mode);
        // The blocker lives on the stack, so the exit must let go of it before the pass ends;
        // RemoveReference below does that.
        CGLPallet blocker;
        blocker.SetLength(0.9f);
        ASSERT_TRUE(Exit(1)->AcceptLoad(&blocker) || Exit(1)->GetHeldLoad() == &blocker);
        Store("W1", "A", 1, 1, 5, 1);
        Store("W2", "A", 1, 1, 6, 2);
        system->AddJob(ShipPallet(1, 5, 1));
        system->AddJob(ShipPallet(1, 6, 2));
        system->UpdateStep(0.1f, FALSE, nullptr);
        // W1 waits for the blocked exit in both modes. With mode 1 W2 waits behind it, leaving 2
        // pending; with mode 0 W2 goes to the level 2 shuttle and 1 is left.
        EXPECT_EQ(system->GetPendingJobs().GetCount(), mode == 1 ? 2 : 1);
        EXPECT_EQ(ShuttleJob(2) != nullptr, mode == 0);
        Exit(1)->RemoveReference(&blocker);
        while (!system->GetPendingJobs().IsEmpty()) delete system->GetPendingJobs().RemoveHead();
        for (int level = 1; level <= 2; ++level) system->GetServingTrack(level)->Reset();
    }
}

TEST_F(LinearTrackSystemShippingTest, APalletLeavesItsExitOnlyAtTheHeadOfTheQueue) {
    system->SetShipOrderMode(1);
    CPradolPallet* a = Store("QA", "A", 1, 1, 5, 1);
    CPradolPallet* b = Store("QB", "A", 1, 1, 9, 1);
    system->AddJob(ShipPallet(1, 5, 1));
    system->AddJob(ShipPallet(1, 9, 1));
    system->UpdateStep(0.1f, FALSE, nullptr);
    // A reference to the system's own queue, so the checks below see it shrink.
    CObList& queue = system->GetExitQueue(2);
    ASSERT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(queue.GetHead(), a);
    EXPECT_EQ(queue.GetTail(), b);
    // Setting the parent puts both pallets at the exit without running the shuttles.
    b->SetParent(Exit(1));
    a->SetParent(Exit(1));
    // A yes from MayLeaveExit also takes the pallet off the queue. That is why b is refused while
    // a is ahead of it and allowed right after a's turn, and why the call cannot be repeated as a
    // mere question.
    EXPECT_FALSE(system->MayLeaveExit(b));
    EXPECT_TRUE(system->MayLeaveExit(a));
    EXPECT_TRUE(system->MayLeaveExit(b));
    EXPECT_TRUE(queue.IsEmpty());
    system->SetShipOrderMode(0);
    EXPECT_TRUE(system->MayLeaveExit(b));
    a->SetParent(system);
    b->SetParent(system);
}

TEST_F(LinearTrackSystemShippingTest, AutomaticShippingTakesTheFullerRackOneShipmentPerLevel) {
    // Five against two picks rack 2, a tie at five picks rack 1, and four against three picks rack
    // 1.
    const struct { int rack1, rack2, chosen; } cases[] = {{2, 5, 2}, {5, 5, 1}, {4, 3, 1}};
    for (const auto& c : cases) {
        system->ClearPallets(1);
        // Levels alternate 1, 2, 1, 2 along the bays, so even two pallets put stock on both
        // levels.
        for (int i = 0; i < c.rack1; ++i) Store(FormatString("A%d", i).c_str(), "A", 1, 1, 2 + i, 1 + i % 2);
        for (int i = 0; i < c.rack2; ++i) Store(FormatString("B%d", i).c_str(), "A", 1, 2, 2 + i, 1 + i % 2);
        int rack = 0, bay = 0, level = 0;
        CGLLinearTrack* track = nullptr;
        CGLElement* station = nullptr;
        CGLElement* pallet = system->ChooseAutoShipPallet(rack, bay, level, track, station);
        ASSERT_NE(pallet, nullptr);
        EXPECT_EQ(rack, c.chosen);
        EXPECT_EQ(level, 1);
        EXPECT_EQ(track, system->GetServingTrack(1));
        EXPECT_EQ(station, Exit(1));
        // Choosing is not a plain query: the pallet has already moved from the rack list to the
        // shipping list.
        EXPECT_TRUE(system->GetShippingRack(c.chosen).Find(pallet));
        // Level 1 has a shipment in the list: the next one goes to level 2.
        CGLElement* next = system->ChooseAutoShipPallet(rack, bay, level, track, station);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(level, 2);
        // Levels 1 and 2 now have a shipment each, so nothing is chosen, even where pallets are
        // left in the racks.
        EXPECT_EQ(system->ChooseAutoShipPallet(rack, bay, level, track, station), nullptr);
        for (int r = 1; r <= 2; ++r)
            while (!system->GetShippingRack(r).IsEmpty()) system->GetRackList(r).AddTail(system->GetShippingRack(r).RemoveHead());
    }

    // The timer: nothing before the start time, then one shipment each interval.
    system->ClearPallets(1);
    Store("T1", "A", 1, 1, 2, 1);
    Store("T2", "A", 1, 1, 3, 2);
    system->SetShippingStartTime(0.0f);
    system->AutoShip(4.0f);
    EXPECT_EQ(ShuttleJob(1), nullptr);
    system->AutoShip(6.0f);
    ASSERT_NE(ShuttleJob(1), nullptr);
    // The call that ships leaves the timer at 0, from where the next interval is counted.
    EXPECT_FLOAT_EQ(system->GetShippingTimer(), 0.0f);
}

TEST_F(LinearTrackSystemShippingTest, AnExitTakesAPalletOnlyWhenItsSpaceExceedsThePallet) {
    CPradolPallet* pallet = Store("R1", "A", 1, 1, 5, 1);  // 0.9 long
    // The comparison is strict: an exit of 0.9 refuses a pallet of 0.9. The case that ships stands
    // last, because after it the pallet is no longer in its bay for another request.
    const struct {
        float exitLength;
        bool room;
    } cases[] = {{0.8f, false}, {0.9f, false}, {0.95f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitLength);
        Exit(1)->SetLength(c.exitLength);
        EXPECT_EQ(CGLLinearTrackSystem::HasRoomFor(Exit(1), pallet), c.room);
        // A request for the pallet sends a shuttle only when there is room at the exit.
        system->AddJob(ShipPallet(1, 5, 1));
        system->UpdateStep(0.1f, FALSE, nullptr);
        EXPECT_EQ(ShuttleJob(1) != nullptr, c.room);
        while (!system->GetPendingJobs().IsEmpty()) delete system->GetPendingJobs().RemoveHead();
        // Drops the job just given, so that the next pass starts with an idle shuttle.
        system->GetServingTrack(1)->Reset();
    }
}
