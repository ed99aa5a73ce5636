// The output section: arrival and the job request, the rest for the process time and the release
// to the next device (in the warehouse controller's order when there is one), taking the held
// load by barcode, reset, and its records.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "common/DocTestSupport.h"
#include "custom/pradol/PradolAutoWH.h"
#include "custom/pradol/PradolAutoWHController.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"

namespace {

std::vector<uint8_t> RecordOf(CGLOutputSection& section) {
    CArchive out;
    section.Serialize(out);
    return out.TakeBuffer();
}

// A next device with room or without.
class Receiver : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return room; }
    int IsOccupied() override { return room <= 0.0f; }
    BOOL AcceptLoad(CGLElement* load) override {
        if (room <= 0.0f) return 0;
        load->SetParent(this);
        taken.push_back(load);
        return 1;
    }
    float room = 5.0f;
    std::vector<CGLElement*> taken;
};

class OutputSectionTest : public InOutSectionFixture {
protected:
    void SetUp() override {
        InOutSectionFixture::SetUp();
        station = Add(new WaitingCarrier, "STATION_1");
        next = Add(new Receiver, "NEXT");
        section = Add(new CGLOutputSection(0.0f, 0.0f, 0.0f, "OUTPUT_00001", 1, &doc, station), "OUTPUT_00001");
        section->SetNextDevice(next);
    }
    // The step in which the load left, 0 when it stayed for all of them.
    int StepsUntilGone(int steps, const std::function<void(int)>& before = {}) {
        for (int step = 1; step <= steps; ++step) {
            if (before) before(step);
            section->UpdateStep(0.25f, FALSE, nullptr);
            if (!section->GetHeldLoad()) return step;
        }
        return 0;
    }

    WaitingCarrier* station = nullptr;
    Receiver* next = nullptr;
    CGLOutputSection* section = nullptr;
};

}  // namespace

TEST_F(OutputSectionTest, TheLoadLeavesOnceTheProcessTimeHasPassedAndTheNextDeviceHasRoom) {
    EXPECT_FLOAT_EQ(section->GetProcessTime(), 2.0f);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 1.3f);
    CGLBox* box = NewLoad("BOX_1");
    ASSERT_TRUE(section->AcceptLoad(box));
    EXPECT_FALSE(section->AcceptLoad(NewLoad("BOX_2")));
    EXPECT_TRUE(section->IsOccupied());
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_EQ(StepsUntilGone(20), 8);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(next->taken[0], box);
    EXPECT_FLOAT_EQ(section->GetTimerElapsed(), 0.0f);
    EXPECT_FALSE(section->IsOccupied());

    // A next device full until 10 s: the load leaves in the first step with room.
    ASSERT_TRUE(section->AcceptLoad(NewLoad("BOX_3")));
    next->room = 0.0f;
    EXPECT_EQ(StepsUntilGone(60, [&](int step) { next->room = step > 40 ? 5.0f : 0.0f; }), 41);
    EXPECT_FLOAT_EQ(section->GetTimerElapsed(), 0.0f);
}

TEST_F(OutputSectionTest, AnArrivingLoadAsksTheLinkedJobManagerForAJob) {
    auto* manager = Add(new CGLJobManager, "JOB_MANAGER_1");
    section->AddControlLink1("JobRequestConnect1", manager);
    auto* warehouse = Add(new CPradolAutoWH, "AUTO_WH_1");
    section->GetNamedLinks2().SetAt("AUTO_WH_1", warehouse);
    EXPECT_EQ(section->GetLinkedWarehouseName(), "AUTO_WH_1");
    auto* box = NewLoad<CGLPallet>("BOX_1");
    box->SetDestination("D1");
    box->SetSequenceId("SEQ-7");
    ASSERT_TRUE(section->AcceptLoad(box));
    EXPECT_EQ(box->GetDestination(), "UNKNOWN");
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 1);
    auto* job = static_cast<CJobInfo*>(manager->m_listJobRequests.GetHead());
    EXPECT_EQ(job->m_strRequestDeviceName, "OUTPUT_00001");
    EXPECT_EQ(job->m_nJobType, 1);
    EXPECT_EQ(job->m_strTrueRequestDeviceName, "BOX_1");
    EXPECT_EQ(job->m_strBatchID, "SEQ-7");
}

TEST_F(OutputSectionTest, UnderAControllerAPalletLeavesOnlyWhenItHeadsItsStationsQueue) {
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    RecordingHost host;
    doc.SetHost(&host);
    auto* controller = Add(new CPradolAutoWHController, "AUTO_WH_CTL");
    section->SetWarehouseController(controller);
    section->SetProcessTime(0.0f);
    CGLBox* first = NewLoad("FIRST");
    CGLBox* mine = NewLoad("MINE");
    ASSERT_TRUE(section->AcceptLoad(mine));

    // No queue for the station: shown once for the load, the load stays; no log line at every try.
    EXPECT_EQ(StepsUntilGone(4), 0);
    EXPECT_EQ(ui.MessageBoxes().size(), 1u);
    for (const std::string& line : host.messages)
        EXPECT_EQ(line.find("output section device name is not found"), std::string::npos) << line;
    doc.SetHost(nullptr);

    CObList& queue = *controller->AddStationQueue("STATION_1");
    queue.AddTail(first);
    queue.AddTail(mine);
    EXPECT_EQ(StepsUntilGone(6), 0);
    queue.RemoveHead();
    EXPECT_EQ(StepsUntilGone(1), 1);
    EXPECT_EQ(queue.GetCount(), 0);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(next->taken[0], mine);
    EXPECT_EQ(ui.MessageBoxes().size(), 1u);
}

TEST_F(OutputSectionTest, ARemovedControllerIsForgotten) {
    auto* controller = Add(new CPradolAutoWHController, "AUTO_WH_CTL");
    section->SetWarehouseController(controller);
    doc.RemoveElement(controller, 1);
    EXPECT_EQ(section->GetWarehouseController(), nullptr);
    // The section goes on without one: a load leaves to the next device.
    section->SetProcessTime(0.0f);
    ASSERT_TRUE(section->AcceptLoad(NewLoad("BOX_1")));
    EXPECT_EQ(StepsUntilGone(2), 1);
}

TEST_F(OutputSectionTest, TakingTheHeldLoadByBarcodeFreesTheSectionAtOnce) {
    CGLBox* box = NewLoad("BOX_1");
    box->SetBarcode("B-1");
    ASSERT_TRUE(section->AcceptLoad(box));
    CGLElement* out = nullptr;
    EXPECT_FALSE(section->TakeChildByBarcode(&out, "B-2"));
    EXPECT_TRUE(section->TakeChildByBarcode(&out, ""));
    EXPECT_EQ(out, box);
    EXPECT_FALSE(section->IsOccupied());
    // The reserved flag alone makes the section occupied.
    section->SetReservedFlag(1);
    EXPECT_TRUE(section->IsOccupied());
}

TEST_F(OutputSectionTest, ResetRemovesTheHeldLoad) {
    ASSERT_TRUE(section->AcceptLoad(NewLoad("BOX_1")));
    section->UpdateStep(0.25f, FALSE, nullptr);
    section->Reset();
    EXPECT_FALSE(section->IsOccupied());
    EXPECT_FLOAT_EQ(section->GetTimerElapsed(), 0.0f);
    EXPECT_EQ(doc.FindElementByName("BOX_1"), nullptr);
}

TEST(GLOutputSectionRecord, TheCurrentRecordReadsBackToTheSameBytesWithItsNamedLinks) {
    CPradolAutoWH warehouse;
    warehouse.SetDeviceNameEx("AUTO_WH_1", FALSE);
    CGLOutputSection a;
    a.SetDeviceNameEx("OUTPUT_00009", FALSE);
    a.GetNamedLinks2().SetAt("AUTO_WH_1", &warehouse);
    a.SetSectionSpeed(1.5f);
    a.SetRotateAtInput(1);
    a.SetInputRotation(-90.0f);
    a.SetNextDestination("N1");
    a.SetInputRotateFrom(1);
    a.SetOption1(4);
    a.SetAction(2);
    a.SetPhaseById(5);
    a.SetJobRequestGroup("G2");
    a.SetEntrySpace(a.GetLength() * 0.5f);  // what reading sets
    const std::vector<uint8_t> first = RecordOf(a);
    CArchive in(first);
    CGLOutputSection b;
    b.Serialize(in);
    EXPECT_EQ(b.GetOption1(), 4);
    EXPECT_EQ(b.GetPhaseId(), 5);
    EXPECT_EQ(b.GetNextDestination(), "N1");
    void* read = nullptr;
    ASSERT_TRUE(b.GetNamedLinks2().Lookup("AUTO_WH_1", read));
    EXPECT_EQ(RecordOf(b), first);
    delete static_cast<CGLElement*>(read);

    // The layout version follows the element part directly.
    CArchive element;
    a.CGLElement::Serialize(element);
    const size_t base = element.TakeBuffer().size();
    ASSERT_GT(first.size(), base + 4);
    EXPECT_EQ(first[base], 9);
}

TEST(GLOutputSectionRecord, OlderLayoutsReadWhatTheyHeld) {
    // Version 4: the named links but no rotate choice; version 6: option 1, no animation block.
    for (int version : {4, 6}) {
        SCOPED_TRACE(version);
        CPradolAutoWH linked;
        linked.SetDeviceNameEx("WH", FALSE);
        CGLOutputSection source;
        CArchive out;
        source.CGLElement::Serialize(out);
        out << int32_t(version) << 1.5f << int32_t(3) << int32_t(1) << 90.0f << int32_t(1) << CString("N");
        out << int32_t(1) << CString("WH");
        out.WriteObject(&linked);
        if (version == 6) out << int32_t(2) << int32_t(9);
        out << int32_t(12345);
        CArchive in(out.TakeBuffer());
        CGLOutputSection b;
        b.Serialize(in);
        EXPECT_FLOAT_EQ(b.GetSectionSpeed(), 1.5f);
        EXPECT_EQ(b.GetReservedFlag(), 1);
        EXPECT_EQ(b.GetNextDestination(), "N");
        EXPECT_EQ(b.GetInputRotateFrom(), version == 6 ? 2 : 0);
        EXPECT_EQ(b.GetOption1(), version == 6 ? 9 : 0);
        void* read = nullptr;
        ASSERT_TRUE(b.GetNamedLinks2().Lookup("WH", read));
        auto* element = static_cast<CGLElement*>(read);
        ASSERT_TRUE(element);
        // The linked element was told about the section.
        void* back = nullptr;
        EXPECT_TRUE(element->GetNamedLinks2().Lookup(b.GetName(), back));
        EXPECT_EQ(back, &b);
        int32_t tail = 0;
        in >> tail;
        EXPECT_EQ(tail, 12345);
        delete element;
    }
}

// ---- Lift and car ---------------------------------------------------------------------------------

namespace {
using OS = CGLOutputSection;
}  // namespace

TEST_F(OutputSectionTest, ALiftLowersTheLoadToTheNextDeviceAndRisesEmpty) {
    section->SetAction(1);
    section->Reset();
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 0.5f);  // resting at the top
    EXPECT_EQ(section->GetPhaseId(), OS::kLiftIdle);
    EXPECT_FLOAT_EQ(section->GetHeight(), 0.8f);
    ASSERT_TRUE(section->AcceptLoad(NewLoad("BOX")));
    EXPECT_EQ(section->GetPhaseId(), OS::kLiftLower);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.0f);
    // 2.4 s down, then the 2 s of process time: the load leaves at 4.4 s, in the 18th step.
    EXPECT_EQ(StepsUntilGone(30), 18);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(section->GetPhaseId(), OS::kLiftRaise);
    EXPECT_FLOAT_EQ(section->GetTimerElapsed(), 0.0f);
    // Up again empty (2.4 s from 4.4 s) before the next load can come.
    for (int i = 0; i < 9; ++i) section->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(section->GetPhaseId(), OS::kLiftRaise);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.0f);
    section->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(section->GetPhaseId(), OS::kLiftIdle);
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 0.5f);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 1.3f);
}

TEST_F(OutputSectionTest, TheCarCarriesTheLoadOutReleasesItThereAndReturns) {
    section->SetAction(2);
    section->SetAnimationSpeed1(0.25f);
    section->Reset();
    EXPECT_EQ(section->GetPhaseId(), OS::kCarIdle);
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 0.0f);
    ASSERT_TRUE(section->AcceptLoad(NewLoad("BOX")));
    EXPECT_EQ(section->GetPhaseId(), OS::kCarOut);
    // 2.7 m out at 0.25 m/s (10.8 s), 2 s of process time: gone at 12.8 s, in the 52nd step.
    next->room = 0.0f;
    EXPECT_EQ(StepsUntilGone(52), 0);  // a full next device keeps it
    EXPECT_EQ(section->GetPhaseId(), OS::kCarRelease);
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 2.7f);
    next->room = 5.0f;
    EXPECT_EQ(StepsUntilGone(1), 1);
    EXPECT_EQ(section->GetPhaseId(), OS::kCarBack);
    // Back at 0.2 m/s.
    for (int i = 0; i < 60; ++i) section->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(section->GetPhaseId(), OS::kCarIdle);
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 0.0f);
}

TEST_F(OutputSectionTest, ACarReadBackAtTheFarEndWithoutALoadReturnsHome) {
    section->SetAction(2);
    section->SetCarriagePosition(2.7f);
    section->SetPhaseById(OS::kCarRelease);
    section->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(section->GetPhaseId(), OS::kCarBack);
    for (int i = 0; i < 55; ++i) section->UpdateStep(0.25f, FALSE, nullptr);  // 13.5 s back
    EXPECT_EQ(section->GetPhaseId(), OS::kCarIdle);
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 0.0f);
    section->SetPhaseById(8);  // no such phase: nothing changes
    EXPECT_EQ(section->GetPhaseId(), OS::kCarIdle);

    // Switching to the lift with a load held starts lowering it from the top.
    ASSERT_TRUE(section->AcceptLoad(NewLoad("BOX")));
    section->SetPreviousAction(2);
    section->SetAction(1);
    section->ApplyProperties();
    EXPECT_EQ(section->GetPhaseId(), OS::kLiftLower);
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 0.5f);
}
