// The scheduled delivery-truck bay: its queue of shipments, the truck shown at the shipment's time
// and sent off once the collector holds the shipment (whose loads then leave the model), the
// countdown before the first departure check, reset, and its record, parameters, sheet and menu
// row.
#include "PradolDocFixture.h"
#include "common/DocTestSupport.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "custom/pradol/PradolPickingController.h"
#include "custom/pradol/PradolTrackController2.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"

namespace {

class ScheduledTruckTest : public PradolDocFixture {
protected:
    ScheduledTruckTest() {
        m_doc.SetHost(&m_recorder);
        ResetInstanceCounters();
        bay = Add(new CPradolTrackController2, "TRUCK_CONTROLLER2_00001");
        truck = Add(new CGLConveyer, "TRUCK");
        bay->AddNamedLink2(truck);
        collector = Add(new CGLElement, "COL");
    }
    ~ScheduledTruckTest() override { ResetInstanceCounters(); }

    static std::unique_ptr<CMessage> Track(const char* code, int time, int count, const char* name) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand("TRACK");
        m->SetString("CODE", code);
        m->SetInt("TIME", time);
        m->SetInt("COUNT", count);
        m->SetString("NAME", name);
        return m;
    }
    // A load of the destination held by the collector.
    CGLElement* Load(const char* destination) {
        auto* load = Add(new CGLElement, ("LOAD_" + std::to_string(m_number + 1)).c_str());
        load->SetDestination(destination);
        load->SetParent(collector);
        collector->GetChildList()->AddTail(load);
        return load;
    }
    void StartRun(double step) {
        m_doc.OnFixedInterval();
        m_doc.SetFixedStep(step);
        m_doc.SetMaxStep(step);  // one step a tick
        m_doc.OnStartStop();
    }
    // Ticks until the text is shown (at most `limit`); the number of ticks, or 0.
    int TicksUntilShown(const std::string& text, int limit = 200) {
        for (int tick = 1; tick <= limit; ++tick) {
            m_doc.Tick(0.0);
            if (CountShown(text) > 0) return tick;
        }
        return 0;
    }
    int CountShown(const std::string& text) const {
        int n = 0;
        for (const std::string& line : m_recorder.messages) n += line.find(text) != std::string::npos;
        return n;
    }

    RecordingHost m_recorder;
    CPradolTrackController2* bay = nullptr;
    CGLConveyer* truck = nullptr;
    CGLElement* collector = nullptr;
};

TEST_F(ScheduledTruckTest, TheTruckComesAtItsTimeAndLeavesWithTheShipmentAfterTheCountdown) {
    ASSERT_EQ(bay->Reset(), 1);
    EXPECT_FALSE(truck->IsVisible());
    CGLElement* c1 = Load("C");
    CGLElement* d = Load("D");
    const CString c1Name = c1->GetName(), dName = d->GetName();
    StartRun(0.5);
    // Queued after ten idle steps: the time still counts from the reset.
    for (int tick = 0; tick < 10; ++tick) m_doc.Tick(0.0);
    bay->AddJob(Track("C", 20, 2, "COL"));
    EXPECT_EQ(TicksUntilShown("TRUCK_CONTROLLER2_00001,D,,,TRACK_VISIBLE,C"), 30);
    EXPECT_TRUE(truck->IsVisible());
    EXPECT_EQ(bay->GetState(), CPradolTrackController2::kPresent);

    // One load of C and one of D: the truck stays past the first check (the 46th step).
    for (int tick = 41; tick <= 50; ++tick) m_doc.Tick(0.0);
    EXPECT_TRUE(truck->IsVisible());
    CGLElement* c2 = Load("C");
    const CString c2Name = c2->GetName();
    EXPECT_EQ(TicksUntilShown("TRUCK_CONTROLLER2_00001,D,,,TRACK_INVISIBLE,C,2"), 1);
    EXPECT_FALSE(truck->IsVisible());
    EXPECT_EQ(bay->GetState(), CPradolTrackController2::kIdle);
    EXPECT_EQ(m_doc.FindElementByName(c1Name), nullptr);
    EXPECT_EQ(m_doc.FindElementByName(c2Name), nullptr);
    EXPECT_EQ(m_doc.FindElementByName(dName), d);
    EXPECT_EQ(collector->GetLoadCount(), 1);
}

TEST_F(ScheduledTruckTest, ShipmentsGoOneAfterTheOtherAndOtherMessagesAreDropped) {
    auto other = std::make_unique<CMessage>();
    other->SetCommand("LOAD");
    bay->AddJob(std::move(other));
    bay->AddJob(Track("C", 0, 1, "COL"));
    bay->AddJob(Track("E", 0, 1, "COL"));
    Load("C");
    Load("E");
    StartRun(0.5);
    // TIME 0: the truck comes in the step the shipment is taken (the first).
    EXPECT_EQ(TicksUntilShown(",TRACK_VISIBLE,C"), 1);
    EXPECT_EQ(bay->GetQueue().GetCount(), 1);
    // The second waits for the first truck, which leaves at the first check (with its load ready).
    EXPECT_EQ(TicksUntilShown(",TRACK_INVISIBLE,C,1"), 6);
    EXPECT_EQ(CountShown(",TRACK_VISIBLE,E"), 0);
    EXPECT_EQ(TicksUntilShown(",TRACK_VISIBLE,E"), 1);
    EXPECT_EQ(bay->GetQueue().GetCount(), 0);
    EXPECT_EQ(TicksUntilShown(",TRACK_INVISIBLE,E,1"), 6);
    EXPECT_EQ(collector->GetLoadCount(), 0);
}

TEST_F(ScheduledTruckTest, AnArrivalAtAnotherBayRestartsTheSharedCountdown) {
    auto* second = Add(new CPradolTrackController2, "TRUCK_CONTROLLER2_00002");
    second->AddNamedLink2(Add(new CGLConveyer, "TRUCK2"));
    Load("C");
    bay->AddJob(Track("C", 0, 1, "COL"));
    second->AddJob(Track("X", 2, 1, "COL"));
    StartRun(0.5);
    // The second truck comes in the 4th step, after the first bay lowered the countdown to 2: it
    // starts again from 5 and both bays lower it in each step, so the first checks in the 8th.
    EXPECT_EQ(TicksUntilShown(",TRACK_VISIBLE,X"), 4);
    EXPECT_EQ(TicksUntilShown(",TRACK_INVISIBLE,C,1"), 4);
    // A second document starts with the countdown at 0.
    ResetInstanceCounters();
    EXPECT_EQ(CPradolTrackController2::SharedCountdown(), 0);
}

TEST_F(ScheduledTruckTest, ResetDropsTheQueuedShipmentsAndNeedsATruck) {
    bay->AddJob(Track("C", 0, 1, "COL"));
    bay->UpdateStep(0.5f, FALSE, nullptr);
    ASSERT_TRUE(truck->IsVisible());
    bay->AddJob(Track("D", 10, 1, "COL"));
    bay->AddJob(Track("E", 10, 1, "COL"));
    bay->SetAssignedCount(3);
    ASSERT_EQ(bay->Reset(), 1);
    EXPECT_EQ(CountLogged(" This Device Reset TRUCK_CONTROLLER2_00001."), 2);
    EXPECT_EQ(bay->GetQueue().GetCount(), 0);
    EXPECT_FALSE(truck->IsVisible());
    EXPECT_EQ(bay->GetAssignedCount(), 0);
    EXPECT_EQ(bay->GetState(), CPradolTrackController2::kIdle);
    EXPECT_FLOAT_EQ(bay->GetElapsed(), 0.0f);

    // A picking controller is no truck; the truck leaving the model is forgotten.
    bay->AddNamedLink2(Add(new CPradolPickingController, "PICKING_CONTROLLER_00001"));
    m_doc.RemoveElement(truck, 1);
    EXPECT_EQ(bay->GetTruck(), nullptr);
    EXPECT_EQ(bay->HasTrack(), 0);
    bay->AddJob(Track("F", 0, 1, "COL"));
    EXPECT_EQ(bay->Reset(), 0);
    EXPECT_TRUE(LoggedAs(" Error! トラックが接続されていない.", 1, 12));
    EXPECT_EQ(bay->GetQueue().GetCount(), 1);
    // A shipment without a truck is passed over.
    bay->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_EQ(bay->GetState(), CPradolTrackController2::kIdle);
    EXPECT_EQ(CountShown(",TRACK_VISIBLE,F"), 0);
}

TEST_F(ScheduledTruckTest, MenuRowPlacesABayWhoseRecordLeavesTheQueueOut) {
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Update(33068).m_bEnabled);
    ASSERT_TRUE(commands.Execute(33068));
    m_doc.OnPlacementClick();
    auto* placed = dynamic_cast<CPradolTrackController2*>(m_doc.GetModelList().GetTail());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName().Left(18), CString("TRUCK_CONTROLLER2_"));
    EXPECT_EQ(placed->GetName().GetLength(), 23);

    // The element's record, 1 and the links; a queued shipment is not part of it.
    placed->AddJob(Track("C", 50, 1, "COL"));
    CArchive bare;
    placed->Serialize(bare);
    CArchive expected;
    placed->CGLElement::Serialize(expected);
    expected << int32_t(1);
    expected.WriteCount(0);
    EXPECT_EQ(bare.GetBuffer(), expected.GetBuffer());

    bay->AddJob(Track("C", 50, 1, "COL"));
    ExpectReopensAlike("bay2", [](CKorvexDoc& reopened) {
        auto* again = dynamic_cast<CPradolTrackController2*>(reopened.FindElementByName("TRUCK_CONTROLLER2_00001"));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetQueue().GetCount(), 0);
        ASSERT_EQ(again->HasTrack(), 1);
        EXPECT_EQ(again->GetTruck(), reopened.FindElementByName("TRUCK"));
    });
}

TEST_F(ScheduledTruckTest, ParametersAndSheet) {
    CPtrList list;
    bay->BuildParameterList(&list);
    ASSERT_FALSE(list.IsEmpty());
    EXPECT_EQ(static_cast<CGLElementParamProperty*>(list.GetTail())->GetName(), CString("Time1"));
    for (const char* gone : {"Form", "Color2R", "Color3B"}) EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    DeleteParameterList(&list);
    ASSERT_EQ(bay->EditProperties(), 1);
    CGeneralDialog* sheet = bay->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Truck Controller2");
    EXPECT_TRUE(sheet->m_generalPage.m_bSpeed1Shown);
    bay->DestroyProperties();
}

}  // namespace
