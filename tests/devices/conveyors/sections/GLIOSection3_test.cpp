// The in/out section of a shuttle warehouse's port: added by the section commands, its work places
// and its work for the warehouse, the shuttle taking its loads, the output side releasing in the
// order of a station queue, its record, its reduced sheet and export list.
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../vehicles/LinearTrackDocTest.h"
#include "core/CommonParameters.h"
#include "core/GLElementParamProperty.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "custom/pradol/PradolAutoWHController.h"
#include "devices/conveyors/sections/GLIOSection3.h"
#include "IOSectionTestDoubles.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/GeneralDialog.h"

namespace {

class IOSection3Test : public LinearTrackDocTest {
protected:
    void SetUp() override {
        LinearTrackDocTest::SetUp();
        system = dynamic_cast<CGLLinearTrackSystem*>(PlaceThroughAddCommand(doc, 33016));
        ASSERT_TRUE(system);
    }
    bool Run(UINT id) {
        doc.ClearSelection();
        doc.SelectElement(system);
        return commands->Execute(id);
    }
    // The section command 33332 (in) or 33590 (out) made on the system: the station of the port's
    // first free level, shaped to n places over the length.
    CGLIOSection3* Section(UINT command, int port, int level, int n, float length, int form) {
        EXPECT_TRUE(Run(command));
        auto* section = dynamic_cast<CGLIOSection3*>(system->GetStation(port, level));
        if (!section) return nullptr;
        section->SetBufferCount(n);
        section->SetLength(length);
        section->SetForm(form);
        section->RefreshForm();
        return section;
    }
    CGLPallet* Pallet(const char* name, const char* barcode = "") {
        auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, name, ++number, &doc, nullptr);
        pallet->SetLength(0.5f);
        pallet->SetBarcode(barcode);
        doc.AddElement(pallet, TRUE);
        return pallet;
    }
    CGLConveyer* Conveyor(const char* name) {
        auto* conveyor = new CGLConveyer(0.0f, 0.0f, 0.0f, name, ++number, &doc);
        conveyor->SetLength(3.0f);
        doc.AddElement(conveyor, TRUE);
        return conveyor;
    }
    static void Step(CGLIOSection3* section, float seconds) {
        for (int i = 0; i < int(seconds * 10 + 0.5f); ++i) section->UpdateStep(0.1f, FALSE, nullptr);
    }
    int Logged(const std::string& text) {
        int count = 0;
        for (const std::string& line : ReadLogLines("model_071402.LOG"))
            if (line.find(text) != std::string::npos) ++count;
        return count;
    }
    int BoxesShown(const char* text) {
        int count = 0;
        for (const auto& box : ui.MessageBoxes())
            if (box.text == text) ++count;
        return count;
    }

    CGLLinearTrackSystem* system = nullptr;
    int number = 100;
};

}  // namespace

TEST_F(IOSection3Test, TheSectionCommandsAddASection3ToAFreeStationOfTheirMode) {
    const int models = doc.GetModelList().GetCount();
    ASSERT_TRUE(Run(33332));
    ASSERT_TRUE(Run(33590));
    auto* in = dynamic_cast<CGLIOSection3*>(system->GetStation(1, 1));
    auto* out = dynamic_cast<CGLIOSection3*>(system->GetStation(2, 1));
    ASSERT_TRUE(in && out);
    EXPECT_EQ(in->GetDirection(), 0);
    EXPECT_EQ(out->GetDirection(), 1);
    EXPECT_EQ(in->GetParent(), system);
    EXPECT_EQ(in->GetName().Left(10), CString("IOSECTION_"));
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 2);
    // Every input level taken: the command makes nothing and takes no number.
    for (int level = 2; level <= system->GetLevelCount(); ++level) ASSERT_TRUE(Run(33332));
    EXPECT_FALSE(system->HasFreeIOSlot(1));
    const int full = doc.GetModelList().GetCount();
    CString next;
    const int before = doc.MakeUniqueName("IOSECTION_", next);
    Run(33332);
    EXPECT_EQ(doc.GetModelList().GetCount(), full);
    CString after;
    EXPECT_EQ(doc.MakeUniqueName("IOSECTION_", after), before + 1);
}

TEST_F(IOSection3Test, TwoInputLoadsStandAtTheirPlacesAndTheSecondSendsTheWork) {
    CGLIOSection3* section = Section(33332, 1, 1, 2, 1.3f, 0);
    ASSERT_TRUE(section);
    section->SetZ(-4.0f);
    CGLPallet* first = Pallet("P1");
    CGLPallet* second = Pallet("P2");
    ASSERT_TRUE(section->AcceptLoad(first));
    EXPECT_FLOAT_EQ(first->GetX(), 0.325f);
    EXPECT_EQ(system->GetPendingJobs().GetCount(), 0);
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
    ASSERT_TRUE(section->AcceptLoad(second));
    EXPECT_FLOAT_EQ(second->GetX(), 0.975f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::WaitCrane);
    // No shuttle serves the level: the work waits in the system's list.
    ASSERT_EQ(system->GetPendingJobs().GetCount(), 1);
    auto* work = static_cast<CMessage*>(system->GetPendingJobs().GetHead());
    EXPECT_EQ(work->GetString("SectionType"), "IOSection3");
    EXPECT_EQ(work->GetString("m_strPalletName"), "P1");
    EXPECT_EQ(work->GetString("m_strDestinationElementName"), section->GetName());
    EXPECT_EQ(work->GetInt("m_nMessageType"), 2);
    EXPECT_FLOAT_EQ(float(work->GetFloat("m_fZDestination")), -4.0f - 0.325f);
    EXPECT_FLOAT_EQ(float(work->GetFloat("ZDisplacement")), -4.0f);
    for (const char* absent : {"m_fXDestination", "m_fYDestination", "m_nNyuSyukoMode", "m_nPriority"})
        EXPECT_EQ(work->GetValueObject(absent), nullptr) << absent;
    // Full at n loads.
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.0f);

    // An input port on the back side of its span: the work place on the other side.
    system->SetPort(1, 1, 1, 0, 1, 1);
    EXPECT_FALSE(system->IsFrontPortStation(section));
    EXPECT_FLOAT_EQ(float(section->BuildWorkMessage(nullptr)->GetFloat("m_fZDestination")), -4.0f + 0.325f);
    EXPECT_FLOAT_EQ(section->GetWorkSlotZ(0), -4.0f - 0.325f);
    EXPECT_FLOAT_EQ(section->GetWorkSlotZ(1), -4.0f + 0.325f);
}

TEST_F(IOSection3Test, ANextDeviceHoldingALoadMakesTheSectionFullOneLoadEarlier) {
    CGLIOSection3* section = Section(33590, 2, 1, 2, 1.3f, 0);
    ASSERT_TRUE(section);
    CGLConveyer* next = Conveyor("NEXT");
    section->SetNextDevice(next);
    CGLLinearTrack* carriage = nullptr;
    ASSERT_TRUE(Run(33017));
    carriage = system->GetLevelTrack(1);
    // Only the system and its shuttles get room on the output side.
    EXPECT_FLOAT_EQ(section->GetEntrySpace(carriage, nullptr), 1.3f);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(next, nullptr), 0.0f);
    ASSERT_TRUE(section->AcceptLoad(Pallet("P1")));
    EXPECT_GT(section->GetEntrySpace(carriage, nullptr), 0.5f);
    next->AcceptLoad(Pallet("ON_NEXT"));
    ASSERT_TRUE(next->HasLoad());
    EXPECT_FLOAT_EQ(section->GetEntrySpace(carriage, nullptr), 0.0f);
}

TEST_F(IOSection3Test, TheShuttleTakesTheLoadsOneByOneByBarcodeAndStoresThem) {
    ASSERT_TRUE(Run(33017));
    CGLIOSection3* section = Section(33332, 1, 1, 2, 2.0f, 3);
    ASSERT_TRUE(section);
    CGLLinearTrack* shuttle = system->GetLevelTrack(1);
    CGLPallet* a = Pallet("PA", "BA");
    CGLPallet* b = Pallet("PB", "BB");
    ASSERT_TRUE(section->AcceptLoad(a));
    EXPECT_FLOAT_EQ(a->GetX(), 0.5f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::ConveyIn);
    // The head conveys to the far place and sends its work; the next load follows behind.
    ASSERT_TRUE(StepUntil([&] { return section->GetState() == CGLIOSection2::WaitCrane; }, 5.0));
    EXPECT_FLOAT_EQ(a->GetX(), 1.5f);
    ASSERT_TRUE(section->AcceptLoad(b));
    EXPECT_FLOAT_EQ(b->GetX(), 0.5f);
    ASSERT_EQ(shuttle->GetWorkList(1).GetCount() + (shuttle->GetCurrentJob(1) ? 1 : 0), 1);

    // The shuttle stands at the section: the wait runs, then the shuttle takes the head by its
    // barcode; the section goes on conveying the other load and sends its work.
    ASSERT_TRUE(StepUntil([&] { return shuttle->GetDeckLoad(1) == a; }));
    EXPECT_EQ(a->GetParent(), shuttle);
    EXPECT_EQ(section->GetLoadCount(), 1);
    ASSERT_TRUE(StepUntil([&] { return b->GetParent() == shuttle; }));
    ASSERT_TRUE(StepUntil([&] { return shuttle->GetDeckState(1) == CGLLinearTrack::kIdle && !shuttle->GetDeckLoad(1); }));
    EXPECT_EQ(section->GetLoadCount(), 0);
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
    EXPECT_TRUE(system->GetRackList(a->GetBank()).Find(a));
    EXPECT_TRUE(system->GetRackList(b->GetBank()).Find(b));
    EXPECT_EQ(a->GetLevel(), 1);
}

TEST_F(IOSection3Test, TakingByBarcodeMovesTheSectionOnAfterEveryLoad) {
    CGLIOSection3* section = Section(33332, 1, 1, 2, 1.3f, 0);
    ASSERT_TRUE(section);
    ASSERT_TRUE(section->AcceptLoad(Pallet("P1", "B1")));
    ASSERT_TRUE(section->AcceptLoad(Pallet("P2", "B2")));
    CGLElement* taken = nullptr;
    // While it waits for the shuttle the section hands nothing out.
    EXPECT_FALSE(section->TakeChildByBarcode(&taken, "B1"));
    EXPECT_EQ(taken, nullptr);
    section->SetState(CGLIOSection2::HandToCrane);
    ASSERT_TRUE(section->TakeChildByBarcode(&taken, "B2"));
    EXPECT_EQ(taken->GetName(), "P2");
    // 27 back to Idle, then 10 with a load left: conveying it to the far place.
    EXPECT_EQ(section->GetState(), CGLIOSection2::ConveyIn);
    EXPECT_EQ(section->GetConnectionName("P1"), section->GetLoadList().GetHead());
    EXPECT_EQ(section->GetConnectionName("P2"), nullptr);
    doc.RemoveElement(taken, TRUE);
    section->SetState(CGLIOSection2::Idle);
    ASSERT_TRUE(section->TakeChildByBarcode(&taken, ""));
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
    EXPECT_FALSE(section->IsOccupied());
    doc.RemoveElement(taken, TRUE);
}

TEST_F(IOSection3Test, TheOutputSideReleasesInTheOrderOfTheStationQueue) {
    CGLIOSection3* section = Section(33590, 2, 1, 1, 1.0f, 0);
    ASSERT_TRUE(section);
    CGLConveyer* next = Conveyor("NEXT");
    section->SetNextDevice(next);
    auto* controller = new CPradolAutoWHController;
    controller->SetDeviceNameEx("AUTOWH_CTL", FALSE);
    doc.AddElement(controller, TRUE);
    system->SetOutputStationsController(controller);
    ASSERT_EQ(section->GetStationQueueOwner(), controller);
    auto* manager = new KeepingManager;
    manager->SetDeviceNameEx("JOB_MANAGER", FALSE);
    doc.AddElement(manager, TRUE);
    section->AddControlLink1("JobRequestConnect1", manager);

    CGLPallet* load = Pallet("P1", "");
    ASSERT_TRUE(section->AcceptLoad(load));
    EXPECT_EQ(load->GetBarcode(), "UnKnown");
    EXPECT_FLOAT_EQ(load->GetX(), 0.5f);
    ASSERT_EQ(manager->requests.size(), 1u);
    EXPECT_EQ(manager->requests[0]->m_strRequestDeviceName, section->GetName());
    EXPECT_EQ(manager->requests[0]->m_strTrueRequestDeviceName, "P1");

    // No queue for the system: the box once for the load, every attempt logged, the load kept.
    Step(section, 4.0f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::HandToNext);
    EXPECT_EQ(load->GetParent(), section);
    EXPECT_EQ(BoxesShown(CGLIOSection3::kQueueMissingText), 1);
    EXPECT_GT(Logged(CGLIOSection3::kQueueMissingText), 5);

    // Another pallet heads the queue: the load waits.
    CObList& queue = *controller->AddStationQueue(system->GetName());
    CGLPallet* other = Pallet("P0");
    queue.AddTail(other);
    queue.AddTail(load);
    Step(section, 1.0f);
    EXPECT_EQ(load->GetParent(), section);
    // Its own name heads the queue: it leaves and the queue's head goes.
    queue.RemoveHead();
    Step(section, 0.2f);
    EXPECT_EQ(load->GetParent(), next);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
    EXPECT_EQ(BoxesShown(CGLIOSection3::kQueueMissingText), 1);

    // A deleted controller is forgotten.
    doc.RemoveElement(controller, TRUE);
    EXPECT_EQ(section->GetStationQueueOwner(), nullptr);
}

TEST_F(IOSection3Test, AnOutputLoadRefusedByTheNextDeviceStaysOnTheSection) {
    CGLIOSection3* section = Section(33590, 2, 1, 1, 1.0f, 0);
    ASSERT_TRUE(section);
    auto* next = new Refuser;
    next->SetDeviceNameEx("REFUSER", FALSE);
    doc.AddElement(next, TRUE);
    section->SetNextDevice(next);
    CGLPallet* load = Pallet("P1");
    ASSERT_TRUE(section->AcceptLoad(load));
    Step(section, 4.0f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::HandToNext);
    EXPECT_EQ(load->GetParent(), section);
    EXPECT_EQ(section->GetLoadCount(), 1);
    next->refuse = false;
    Step(section, 0.2f);
    EXPECT_EQ(load->GetParent(), next);
    EXPECT_EQ(section->GetLoadCount(), 0);
}

TEST_F(IOSection3Test, AVersionOneRecordRoundTripsByteForByte) {
    CGLIOSection3 a;
    a.SetDeviceNameEx("IOSECTION_00007", FALSE);
    a.SetBufferCount(3);
    a.SetMode(1);
    a.SetForm(3);
    a.RefreshForm();
    const std::vector<uint8_t> first = RecordOf(a);
    CGLIOSection2 plain;
    plain.SetDeviceNameEx("IOSECTION_00007", FALSE);
    plain.SetWorkCount(3);
    plain.SetMode(1);
    plain.SetForm(3);
    plain.UpdateSectionKind();
    const std::vector<uint8_t> base = RecordOf(plain);
    // The section 2 record and the int 1.
    ASSERT_EQ(first.size(), base.size() + 4);
    EXPECT_TRUE(std::equal(base.begin(), base.end(), first.begin()));
    EXPECT_EQ(std::vector<uint8_t>(first.end() - 4, first.end()), (std::vector<uint8_t>{1, 0, 0, 0}));
    CGLIOSection3 b;
    CArchive in(first);
    b.Serialize(in);
    EXPECT_EQ(b.GetBufferCount(), 3);
    EXPECT_EQ(b.GetDirection(), 1);
    EXPECT_EQ(b.GetSectionKind(), 3);
    EXPECT_EQ(RecordOf(b), first);
}

TEST_F(IOSection3Test, TheSheetAndTheExportListAreReduced) {
    ui.SetKeyHeld(UiKey::Control, true);
    CGLIOSection3* section = Section(33332, 1, 1, 2, 2.0f, 0);
    ASSERT_TRUE(section);
    ASSERT_EQ(section->EditProperties(), 1);
    CGeneralDialog* sheet = section->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found
    auto hasForm = [&](const char* text) {
        for (const CString& item : sheet->m_colorFormPage.m_formItems)
            if (item == text) return true;
        return false;
    };
    EXPECT_TRUE(hasForm("传送带型"));
    EXPECT_FALSE(hasForm("升降台型"));
    EXPECT_FALSE(hasForm("平板车型"));
    // Length, height and width; no rail rows.
    for (int row : {1, 2, 3}) EXPECT_TRUE(sheet->m_dimensionPage.m_bDimShown[row]) << row;
    for (int row : {4, 5}) EXPECT_FALSE(sheet->m_dimensionPage.m_bDimShown[row]) << row;
    // The wait time and the job request group; no work count, priority, lift height or speeds.
    for (int row : {4, 12}) EXPECT_TRUE(sheet->m_parameterPage.m_bParamShown[row]) << row;
    for (int row : {1, 2, 3, 6, 7, 8, 11}) EXPECT_FALSE(sheet->m_parameterPage.m_bParamShown[row]) << row;
    // Applying turns the kind by the form and keeps the work count the port gave.
    section->SetForm(3);
    EXPECT_EQ(section->ApplyProperties(), 1);
    EXPECT_EQ(section->GetSectionKind(), 3);
    EXPECT_EQ(section->GetPreviousAction(), 3);
    EXPECT_EQ(section->GetBufferCount(), 2);
    section->DestroyProperties();

    CPtrList list;
    section->BuildGroupedParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    DeleteParameterList(&list);
    // The common parameters without "Dimention", "Color3", "BarCode" and "Layer"; "Form2" after
    // "Form", then "Arrow".
    EXPECT_EQ(names, (std::vector<std::string>{"Position", "Rotate", "Color1", "Color2", "Speed", "Power", "Lock",
                                               "Visible", "Form", "Form2", "Arrow"}));
}

TEST_F(IOSection3Test, AModelSavedWhileTheSectionWaitsReopensIntoTheSameRun) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(dir.path());
    CGLIOSection3* section = Section(33332, 1, 1, 2, 1.3f, 0);
    ASSERT_TRUE(section);
    ASSERT_TRUE(section->AcceptLoad(Pallet("P1", "B1")));
    ASSERT_TRUE(section->AcceptLoad(Pallet("P2", "B2")));
    ASSERT_EQ(section->GetState(), CGLIOSection2::WaitCrane);
    CKorvexDoc reread;
    ReopenSettled("ports.emu", reread);
    auto* back = DynamicDownCast<CGLLinearTrackSystem>(reread.FindElementByName(system->GetName()));
    ASSERT_TRUE(back);
    auto* station = dynamic_cast<CGLIOSection3*>(back->GetStation(1, 1));
    ASSERT_TRUE(station);
    EXPECT_EQ(station->GetName(), section->GetName());
    EXPECT_EQ(station->GetParent(), back);
    EXPECT_EQ(station->GetState(), CGLIOSection2::WaitCrane);
    EXPECT_EQ(station->GetBufferCount(), 2);
    ASSERT_EQ(station->GetLoadCount(), 2);
    auto* head = static_cast<CGLElement*>(station->GetLoadList().GetHead());
    EXPECT_EQ(head->GetName(), "P1");
    EXPECT_EQ(head->GetParent(), station);
    EXPECT_FLOAT_EQ(head->GetX(), 0.325f);
    // The section's record (its loads with it) is the one saved.
    EXPECT_EQ(RecordOf(*station), RecordOf(*section));
    reread.OnCloseDocument();
}

TEST_F(IOSection3Test, TheShuttleDeliversAShippedPalletThatGoesOnToTheNextDevice) {
    ASSERT_TRUE(Run(33017));
    CGLIOSection3* section = Section(33590, 2, 1, 1, 1.0f, 0);
    ASSERT_TRUE(section);
    CGLConveyer* next = Conveyor("NEXT");
    section->SetNextDevice(next);
    CGLPallet* pallet = Pallet("SHIPPED", "S1");
    pallet->SetBankBayLevel(1, 3, 1);
    ASSERT_EQ(system->AddPalletToRack1(pallet), 1);
    auto request = std::make_unique<CMessage>();
    request->SetCommand("SHIP_PALLET");
    request->SetInt("Bank", 1), request->SetInt("Bay", 3), request->SetInt("Level", 1);
    system->AddJob(std::move(request));
    // The shuttle puts it at the section's work place; the section lets it rest and hands it on.
    ASSERT_TRUE(StepUntil([&] { return pallet->GetParent() == section; }));
    EXPECT_FLOAT_EQ(pallet->GetX(), 0.5f);
    ASSERT_TRUE(StepUntil([&] { return pallet->GetParent() == next; }));
    EXPECT_EQ(section->GetLoadCount(), 0);
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
}
