// The chute sorting controller: its plan files and look-ups, destinations and counting against the
// plan, the KVT chute names and feed lane, the batch messages, worker jobs and cage assignment,
// phases and the sign board, its record and its sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "core/GLBmfGraphicDevice.h"
#include "core/ParameterList.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyPallet.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/stations/CageStationFixture.h"
#include "devices/stations/GLCageStation.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"
#include "wms/TabDataFile.h"

namespace {

class ShootShiwakeTest : public CageStationFixture {
protected:
    void SetUp() override {
        TheTabDataFile().Clear();
        CGLShootShiwake().SetHotenNyuko("");
        controller = Add(new CGLShootShiwake, "SHIWAKE_1");
        master = Add(new CPradolBatchController, "MASTER");
        controller->SetMaster(master);
    }
    void TearDown() override {
        TheTabDataFile().Clear();
        controller->SetHotenNyuko("");
    }
    // The event line holding the text, its line ends as LF; empty when none.
    std::string LoggedLine(const std::string& text) const {
        for (std::string line : m_lines) {
            if (line.find(text) == std::string::npos) continue;
            for (size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at)) line.erase(at, 1);
            return line;
        }
        return std::string();
    }

    std::string File(const char* name, const std::string& text) {
        const std::string path = m_scratch.file(name);
        WriteBytes(path, text);
        return path;
    }
    void LoadTable(const std::string& text) { ASSERT_EQ(TheTabDataFile().Load(File("table.txt", text).c_str()), 1); }
    // Plan 10, track T1 for (batch 1, area A01, store S12): chute 5, station 12.
    void PlanOneStation() {
        LoadTable("1\tA01\tT1\tS12\t\t\t10\n");
        ASSERT_EQ(controller->ReadChuteFile(File("chutes.txt", "1\t5\tA01\n").c_str()), 1);
        ASSERT_EQ(controller->ReadStationFile(File("stations.txt", "1\t5\tS12\t12\n").c_str()), 1);
    }
    void Link(CGLElement* element) {
        controller->AddNamedLink2(element);
        element->AddNamedLink2(controller);
    }
    CPradolBox* Box(const char* batch, const char* shooter, const char* cage, int pieces) {
        auto* box = Add(new CPradolBox(0, 0, 0, "B", "X", 0, 0.3f, 0.2f, 0.3f, 0.5f, 0.5f, 0.5f, nullptr), "BOX");
        box->SetShiwakeCode2(batch);
        box->SetAreaCode(shooter);
        box->SetStoreCode(cage);
        box->SetCount(pieces);
        return box;
    }
    CPradolMan* Worker(const char* name, int power = 1) {
        auto* worker = Add(new CPradolMan, name);
        worker->SetPower(power);
        Link(worker);
        return worker;
    }
    CGLCageStation* Cage(const char* name, int type) {
        auto* cage = AddStation<CGLCageStation>(name);
        cage->SetNyukoFunction(type);
        Link(cage);
        return cage;
    }
    static std::vector<std::string> Commands(CPradolMan* worker) {
        std::vector<std::string> out;
        for (int i = 0; i < worker->GetQueueLength(); ++i) {
            CMessage* m = worker->GetQueuedCommand(i);
            out.push_back((m->GetCommand() + ":" + m->GetString("Device") + ":" + m->GetString("Comment")).str());
        }
        return out;
    }
    static std::unique_ptr<CMessage> Request(const char* sender, const char* destination = "") {
        auto message = std::make_unique<CMessage>();
        message->SetCommand("REQUEST_MAN_LOAD");
        message->SetSender(sender);
        message->SetDestination(destination);
        return message;
    }
    BOOL Step(float dt = 0.1f) { return controller->UpdateStep(dt, FALSE, nullptr); }

    CGLShootShiwake* controller = nullptr;
    CPradolBatchController* master = nullptr;
};

}  // namespace

// ---- Plans, destinations and counting ---------------------------------------------------------------

TEST_F(ShootShiwakeTest, SortedBoxesGetTheirChuteAndStationUntilTheStationsPlanIsReached) {
    PlanOneStation();
    EXPECT_EQ(controller->FindChuteLocation("1", "A01", "S12"), "Shoot_005;Shoot_005_012In;");
    EXPECT_EQ(controller->FindChuteLocation("1", "A01", "S99"), "UNKNOWN;UNKNOWN;");
    EXPECT_EQ(controller->FindShooterNo("1", "A01"), 5);
    EXPECT_EQ(controller->FindShooterNo("2", "A01"), -1);
    ASSERT_NE(controller->FindChute("1", 5), nullptr);
    EXPECT_EQ(controller->FindChute("1", 5)->m_strTrackCode, "T1");
    EXPECT_EQ(controller->FindBatch("1")->m_nPlanTotal, 10);
    master->SetShootCount(3);
    controller->SetShootNo(5);

    CPradolBox* first = Box("1", "A01", "S12", 8);
    controller->AssignDestination(first, nullptr);
    EXPECT_EQ(first->GetBarcode(), "Shoot_005");
    EXPECT_EQ(first->GetDestination(), "Shoot_005_012In");
    EXPECT_TRUE(Logged("SHIWAKE_1 ,Cage_12[008/010],Shoot_05[0008/0010]"));
    EXPECT_EQ(master->GetShootCount(), 3);

    CPradolBox* over = Box("1", "A01", "S12", 3);
    controller->AssignDestination(over, nullptr);
    EXPECT_EQ(over->GetBarcode(), "UNKNOWN");
    EXPECT_EQ(over->GetDestination(), "UNKNOWN");
    EXPECT_TRUE(Logged("SHIWAKE_1 irregal destination error Batch=1, Shooter=A01, Cage=S12, Box=03"));

    // The last two pieces complete the station and with it the chute: the master is told.
    CPradolBox* last = Box("1", "A01", "S12", 2);
    controller->AssignDestination(last, nullptr);
    EXPECT_EQ(last->GetDestination(), "Shoot_005_012In");
    EXPECT_EQ(master->GetShootCount(), 2);

    // A pallet outside the plan.
    auto* pallet = Add(new CPradolPallet, "PALLET");
    pallet->SetShiwakeCode2("1");
    pallet->SetAreaCode("A02");
    controller->AssignDestination(nullptr, pallet);
    EXPECT_EQ(pallet->GetDestination(), "UNKNOWN");
}

TEST_F(ShootShiwakeTest, StationsWithoutPlanDoNotCountAsOpen) {
    LoadTable("1\tA01\tT1\tS12\t\t\t5\n");
    ASSERT_EQ(controller->ReadChuteFile(File("c.txt", "1\t5\tA01\n").c_str()), 1);
    ASSERT_EQ(controller->ReadStationFile(File("s.txt", "1\t5\tS12\t12\n1\t5\tS13\t13\n").c_str()), 1);
    ShootChutePlan* chute = controller->FindChute("1", 5);
    ASSERT_NE(chute, nullptr);
    EXPECT_EQ(chute->m_nOpenStations, 1);
    EXPECT_EQ(chute->m_nPlan, 5);
    EXPECT_EQ(controller->CountIntoPlan(Box("1", "A01", "S13", 1), nullptr), -1);  // plan 0, 1 piece
    EXPECT_EQ(controller->CountIntoPlan(Box("1", "A01", "S12", 5), nullptr), 0);
    EXPECT_EQ(controller->CountIntoPlan(Box("9", "A01", "S12", 1), nullptr), -1);
}

TEST_F(ShootShiwakeTest, PlanFilesKeepFileOrderAndLookUpsFindTheLaterRecord) {
    const std::string chutes = File("chutes.txt", "// batch\tchute\tarea\n1\t1\tA\n2\t2\tB\n1\t3\tA\n");
    ASSERT_EQ(controller->ReadChuteFile(chutes.c_str()), 1);
    ASSERT_EQ(controller->GetBatchPlans().size(), 3u);
    EXPECT_EQ(controller->FindBatch("1"), controller->GetBatchPlans()[2].get());
    EXPECT_EQ(controller->FindShooterNo("1", "A"), 3);
    EXPECT_EQ(controller->FindChute("1", 1), controller->GetBatchPlans()[0]->m_listChutes[0].get());

    // A station line of an unknown batch stops that file.
    EXPECT_EQ(controller->ReadStationFile(File("s1.txt", "1\t3\tS\t1\n7\t3\tS\t2\n1\t3\tT\t3\n").c_str()), 0);
    EXPECT_EQ(controller->FindChute("1", 3)->m_listStations.size(), 1u);
    EXPECT_EQ(controller->ReadStationFile(""), 0);

    // The dump: one event per batch, last first.
    controller->DumpBatchPlans();
    const std::string dump = LoggedLine("Shooter_Batch_info:");
    std::string head(50, '-');
    head += "\nSHIWAKE_1 Shooter_Batch_info:\nBatchNo=1\n\tShooter_info:\n";
    EXPECT_NE(dump.find(head + "\tShooterNo=3\n\tAreaCode=A\n\tTrackCode=\n\tCountPlan=000\n\t\tShiwake_info:\n"
                               "\t\tStationNo=1\n\t\tStoreCode=S\n\t\tCountPlan=000\n\n"),
              std::string::npos)
        << dump;

    // Starting a batch: a missing station file is logged and the others are still read.
    CStringArray files;
    for (const std::string& f : {std::string(), chutes, m_scratch.file("missing.txt"), File("kvt.txt", "1\t103\tS\tA\n")})
        files.Add(f.c_str());
    EXPECT_EQ(controller->StartBatch(files), 1);
    EXPECT_TRUE(Logged(" Error : " + m_scratch.file("missing.txt") + " Not File Open. "));
    EXPECT_EQ(controller->GetBatchPlans().size(), 3u);
    EXPECT_EQ(controller->FindBatch("1")->m_listKvt.size(), 1u);
    files.RemoveAt(3);
    EXPECT_EQ(controller->StartBatch(files), 0);
}

TEST_F(ShootShiwakeTest, KvtChutesAreNamedBySorterAndTheFeedLaneHoldsAnotherBatch) {
    LoadTable("1\tx\t\t\t\t\t4\n1\ty\t\t\t\t\t3\n");
    ASSERT_EQ(controller->ReadKvtFile(File("kvt.txt", "1\t103\tS1\tA1\n1\t50\tS2\tA2\n1\t205\tS3\tA3\n").c_str()), 1);
    EXPECT_EQ(controller->FindBatch("1")->m_nPlanTotal, 7);
    struct Case {
        const char *store, *area;
        int prefix;
        const char* name;
    };
    for (const Case& c : {Case{"S1", "A1", 1, "AS2S1"}, Case{"S1", "A1", 0, "103"}, Case{"S2", "A2", 1, "AS1S50"},
                          Case{"S3", "A3", 1, ""}, Case{"S9", "A1", 1, ""}})
        EXPECT_EQ(controller->FindKvtChute("1", c.store, c.area, c.prefix), c.name) << c.store << c.prefix;

    controller->SetStageStyle(CGLShootShiwake::kForKvt);
    CPradolBox* box = Box("1", "A1", "S1", 1);
    controller->AssignDestination(box, nullptr);
    EXPECT_EQ(box->GetBarcode(), "AS2S1");
    controller->OnCageFinished();  // one KVT piece more than expected: the count has run out
    CPradolBox* late = Box("1", "A1", "S1", 1);
    controller->AssignDestination(late, nullptr);
    EXPECT_EQ(late->GetBarcode(), "UNKNOWN");

    // The feed lane, the first chute conveyor of the links, found when the batch starts.
    auto* lane = Add(new CGLShootConveyer, "FEED");
    Link(lane);
    CStringArray files;
    for (const char* f : {"", "", "", ""}) files.Add(f);
    files[3] = File("kvt.txt", "1\t103\tS1\tA1\n").c_str();
    controller->SetCurrentBatch("1");
    ASSERT_EQ(controller->StartBatch(files), 1);
    EXPECT_EQ(controller->GetKvtPending(), 7);
    auto* pallet = Add(new CPradolPallet, "P1");
    pallet->SetShiwakeCode2("2");
    ASSERT_TRUE(lane->AcceptLoad(pallet));
    master->SetCurrentBatch("1");
    Step();
    EXPECT_EQ(lane->GetHoldAtEnd(), 1);
    master->SetCurrentBatch("2");
    Step();
    EXPECT_EQ(lane->GetHoldAtEnd(), 0);
}

// ---- Messages, workers and cages --------------------------------------------------------------------

TEST_F(ShootShiwakeTest, ALoadRequestSendsTheLeastBusyWorkerToAFreePreparationCage) {
    controller->SetPhasePerBatch(1);
    controller->SetPosition(10.0f, 0.0f, 5.0f);
    CPradolMan* busy = Worker("MAN_A");
    busy->AddJob(Request("X"));
    CPradolMan* idle = Worker("MAN_B");
    Cage("PREP_1", CGLCageStation::kKarioki)->SetPower(0);
    CGLCageStation* prep = Cage("PREP_2", CGLCageStation::kKarioki);
    controller->ResolveLinks();
    controller->SetMoveSerial(11);
    controller->AddJob(Request("CAGE_07"));
    controller->AddJob(Request("CAGE_08"));
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Commands(idle), (std::vector<std::string>{"LOAD:CAGE_07:MOVE_KARIOKI_00012", "UNLOAD:PREP_2:MOVE_KARIOKI_00012",
                                                         "GOTO_POS::MOVE_KARIOKI_00012"}));
    EXPECT_TRUE(prep->IsBusy());
    EXPECT_EQ(prep->GetAssignCount(), 1);
    EXPECT_EQ(controller->GetPendingMessages().GetCount(), 1) << "one message a step";
    EXPECT_TRUE(Logged("CAGE_07 Request Man Load From Device "));

    // The second waits for the next step, and finds no free preparation cage.
    EXPECT_EQ(Step(), 0);
    EXPECT_TRUE(Logged(" Not Karioki. "));
    EXPECT_EQ(controller->GetPendingMessages().GetCount(), 0);
    busy->SetPower(0);
    idle->SetPower(0);
    controller->AddJob(Request("CAGE_09"));
    EXPECT_EQ(Step(), 0);
    EXPECT_TRUE(Logged(" Not Man. "));
}

TEST_F(ShootShiwakeTest, AnEmptySortingCageGetsACageAndEveryWorkerAPlaceInTheControllersFrame) {
    controller->SetPosition(10.0f, 0.0f, 5.0f);
    controller->SetRotation(0.0f, 90.0f, 0.0f);
    auto* supply = Add(new CGLConveyer, "CAGE_SUPPLY");
    Link(supply);
    CPradolMan* first = Worker("MAN_A");
    CPradolMan* second = Worker("MAN_B");
    CGLCageStation* cage = Cage("SORT_1", CGLCageStation::kSyuko);
    controller->ResolveLinks();
    EXPECT_EQ(controller->GetCageConveyer(), supply);
    EXPECT_EQ(cage->GetController(), controller);
    Step();
    EXPECT_TRUE(cage->IsBusy());
    CPradolMan* served = first->GetQueueLength() > second->GetQueueLength() ? first : second;
    std::vector<std::string> commands = Commands(served);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0], "LOAD:CAGE_SUPPLY:SET_CAGE");
    EXPECT_EQ(commands[1], "UNLOAD:SORT_1:SET_CAGE");
    // Each worker goes to (k, 0, 0) of the controller's frame, k counting the workers in map order.
    std::vector<float> xs, zs;
    for (CPradolMan* w : {first, second}) {
        CMessage* go = w->GetQueuedCommand(w->GetQueueLength() - 1);
        ASSERT_EQ(go->GetCommand(), "GOTO_POS");
        EXPECT_EQ(go->GetString("Comment"), "SET_CAGE");
        EXPECT_NEAR(go->GetFloat("XPos"), 10.0, 1e-4);
        zs.push_back(float(go->GetFloat("ZPos")));
    }
    std::sort(zs.begin(), zs.end());
    EXPECT_NEAR(zs[0], 3.0, 1e-4);
    EXPECT_NEAR(zs[1], 4.0, 1e-4);
    // Busy until a cage arrives: nothing more is sent.
    const int queued = served->GetQueueLength();
    Step();
    EXPECT_EQ(served->GetQueueLength(), queued);
    ASSERT_EQ(cage->AcceptLoad(AddPallet("ROLL_CAGE")), 1);
    EXPECT_FALSE(cage->IsBusy());
}

TEST_F(ShootShiwakeTest, BatchEndsCountThePhasesAndCagesReportBackToTheMaster) {
    controller->SetPhasePerBatch(2);
    CGLCageStation* cage = Cage("SORT_001", CGLCageStation::kSyuko);
    controller->ResolveLinks();
    CStringArray files;
    for (const char* f : {"", "", "", ""}) files.Add(f);
    files[3] = File("kvt.txt", "").c_str();
    ASSERT_EQ(controller->StartBatch(files), 1);
    EXPECT_EQ(controller->GetSortCageCount(), 1);
    EXPECT_EQ(controller->GetPhaseCounter(), 2);
    std::vector<int> phases;
    for (int i = 0; i < 2; ++i) {
        auto finish = std::make_unique<CMessage>();
        finish->SetCommand("FINISH_BATCH");
        controller->AddJob(std::move(finish));
        Step();
        phases.push_back(controller->GetPhaseCounter());
        ASSERT_EQ(cage->GetQueuedMessageCount(), i + 1);
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 0}));
    EXPECT_EQ(controller->GetPlanTarget(), 0);

    master->SetPendingSorters(2);
    EXPECT_EQ(controller->OnCageFinished(), 1);  // all cages reported: the master advances
    EXPECT_EQ(master->GetPendingSorters(), 1);

    for (const auto& [batch, phase] : std::vector<std::pair<const char*, int>>{{"1", 2}, {"2", 2}, {"3", 1}, {"4", 1}, {"5", 2}}) {
        controller->SetCurrentBatch(batch);
        EXPECT_EQ(controller->GetBatchPhase(), phase) << batch;
    }
}

TEST_F(ShootShiwakeTest, FinishBatchCarriesThePhaseCountsToEverySortingCage) {
    controller->SetPhasePerBatch(2);
    CGLCageStation* cage = Cage("SORT_001", CGLCageStation::kSyuko);
    controller->ResolveLinks();
    auto finish = std::make_unique<CMessage>();
    finish->SetCommand("FINISH_BATCH");
    controller->AddJob(std::move(finish));
    Step();
    // The cage takes the message in its step: PHASE 2 ends its batch part at once.
    cage->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(cage->GetQueuedMessageCount(), 0);
    EXPECT_EQ(cage->IsFinishing(), 0);
}

TEST_F(ShootShiwakeTest, TheBoardShowsAtItsTimeOnceTheBatchIsReachedAndHidesWhenTheChuteIsCounted) {
    controller->SetShootNo(5);
    PlanOneStation();
    auto* board = Add(new CGLBmfGraphicDevice, "BOARD");
    Link(board);
    controller->SetHotenNyuko(File("board.txt", "// number\ttime\tbatch\tchute\n1\t1:00:00\t3\t5\n2\t0:10:00\t1\t6\n").c_str());
    ASSERT_EQ(controller->ReadScheduleFile(controller->GetHotenNyuko()), 1);
    EXPECT_EQ(controller->GetScheduleCount(), 1);
    controller->ResolveLinks();
    EXPECT_FALSE(board->IsVisible());
    controller->SetCurrentBatch("2");
    Step(3600.0f);
    EXPECT_FALSE(controller->IsBoardShown()) << "not past 3600 s yet";
    Step(1.0f);
    EXPECT_FALSE(controller->IsBoardShown()) << "batch 2 is below 3";
    controller->SetCurrentBatch("3");
    Step(1.0f);
    EXPECT_TRUE(controller->IsBoardShown());
    EXPECT_EQ(controller->GetScheduleCount(), 0);
    controller->SetCurrentBatch("1");
    controller->AddCountedPieces(4);
    EXPECT_TRUE(controller->IsBoardShown());
    controller->AddCountedPieces(6);  // the chute's plan of 10 is reached
    EXPECT_FALSE(controller->IsBoardShown());
    EXPECT_EQ(controller->GetPlanTarget(), 0);
}

// ---- Record, parameters and sheet -------------------------------------------------------------------

TEST_F(ShootShiwakeTest, ARecordRoundTripsWithItsLinksAndOlderVersionsKeepTheirDefaults) {
    m_doc.RemoveElement(master, TRUE);
    EXPECT_EQ(controller->GetMaster(), nullptr);
    controller->SetShootNo(3);
    controller->SetStageStyle(1);
    controller->SetKvtShootNo1(90);
    controller->SetKvtShootNo2(180);
    controller->SetPhasePerBatch(2);
    for (const char* name : {"LINK_A", "LINK_B", "LINK_C"}) Link(AddPallet(name));
    const std::vector<uint8_t> saved = m_doc.SaveToBytes();
    ASSERT_FALSE(saved.empty());
    {
        CKorvexDoc doc;
        ASSERT_TRUE(doc.LoadFromBytes(saved)) << doc.GetLoadError().c_str();
        auto* copy = DynamicDownCast<CGLShootShiwake>(doc.FindElementByName("SHIWAKE_1"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetShootNo(), 3);
        EXPECT_EQ(copy->GetStageStyle(), 1);
        EXPECT_EQ(copy->GetKvtShootNo1(), 90);
        EXPECT_EQ(copy->GetKvtShootNo2(), 180);
        EXPECT_EQ(copy->GetPhasePerBatch(), 2);
        EXPECT_EQ(copy->GetNamedLinks2().GetCount(), 3);
        void* linked = nullptr;
        ASSERT_TRUE(copy->GetNamedLinks2().Lookup("LINK_B", linked));
        EXPECT_EQ(linked, doc.FindElementByName("LINK_B"));
        EXPECT_TRUE(doc.FindElementByName("LINK_B")->GetNamedLinks2().Lookup("SHIWAKE_1", linked));
        EXPECT_EQ(doc.SaveToBytes(), saved);
        doc.OnCloseDocument();
    }

    // Older records: the element base, then the fields their version has.
    struct Case {
        std::vector<int32_t> own;
        int style, kvt1, kvt2, phase;
    };
    const Case cases[] = {
        {{1, 4, 0}, 0, 102, 204, 0},
        {{2, 4, 0, 1}, 1, 102, 204, 0},
        {{3, 4, 0, 1, 90, 180}, 1, 90, 180, 0},
    };
    CArchive base;
    CGLShootShiwake fresh;
    fresh.CGLElement::Serialize(base);
    for (const Case& c : cases) {
        CArchive record;
        record.Write(base.GetBuffer().data(), base.GetBuffer().size());
        for (int32_t v : c.own) record << v;
        CArchive read(record.GetBuffer());
        read.m_pDocument = &m_doc;
        CGLShootShiwake old;
        old.Serialize(read);
        old.SetDocument(nullptr);
        EXPECT_EQ(old.GetShootNo(), 4);
        EXPECT_EQ(old.GetStageStyle(), c.style);
        EXPECT_EQ(old.GetKvtShootNo1(), c.kvt1);
        EXPECT_EQ(old.GetKvtShootNo2(), c.kvt2);
        EXPECT_EQ(old.GetPhasePerBatch(), c.phase);
    }
}

TEST_F(ShootShiwakeTest, TheSheetShowsTheControllersRows) {
    ASSERT_EQ(controller->EditProperties(), 1);
    CGeneralDialog* sheet = controller->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Chute Shiwake");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Chute Shiwake");
    const CGeneralDialogPage4& rows = sheet->m_parameterPage;
    EXPECT_EQ(std::vector<CString>(rows.m_strParamLabel + 1, rows.m_strParamLabel + 5),
              (std::vector<CString>{"Shoot No", "Shoot No(KVT1)", "Shoot No(KVT2)", "每批次的阶段数"}));
    EXPECT_EQ(rows.m_nParam[2], 102);
    controller->DestroyProperties();

    CPtrList list;
    controller->BuildParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    DeleteParameterList(&list);
    for (const char* name : {"StageStyle", "Speed", "Visible", "HotenNyuko"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    for (const char* name : {"Color2", "Color3", "Form"})
        EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name;
}
