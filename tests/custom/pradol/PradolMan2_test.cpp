// The second customer worker: its record, the points where it differs from the first worker, and
// the commands its chute picking plan writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "PradolDocFixture.h"
#include "common/DocTestSupport.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "custom/pradol/PradolMan2.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/stations/GLCageStation2.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"

namespace {

// A cage station whose box count and palletize number the test sets.
class FilledStation : public CGLCageStation2 {
public:
    // Writes the counters directly and adds no box, so the child list stays as it was. The tests
    // use this class for chutes, cages and the source alike, and the plan compares count with
    // capacity on each of them.
    void Fill(int count, int capacity) {
        m_nCount = count;
        m_nTargetCount = capacity;
    }
};

// A chute controller whose batch the test sets.
class BatchSorter : public CGLShootShiwake {
public:
    int remaining = 10;
    int kind = 2;
    int counted = 0;
    int GetRemainingCount() override { return remaining; }
    // The answer never drops below 0, but the field does. From 2, two calls answer 1 and 0; a
    // third would leave -1 in the field and still answer 0. A test that needs a given batch state
    // must therefore set remaining again before it generates.
    int CountBox() override {
        ++counted;
        return --remaining > 0 ? remaining : 0;
    }
    int GetBatchKind() override { return kind; }
    CString GetBatchText() override { return "B7"; }
};

class PradolMan2Test : public PradolDocFixture {
protected:
    PradolMan2Test() { m_doc.SetHost(&m_recorder); }
    // The recorder belongs to this class and is destroyed before the inherited document, so the
    // document has to let go of it here.
    ~PradolMan2Test() override { m_doc.SetHost(nullptr); }

    // A worker whose data file holds the lines.
    CPradolMan2* Worker(const char* name, const std::string& lines) {
        auto* worker = Add(new CPradolMan2, name);
        worker->SetDocument(&m_doc);
        const std::string path = m_scratch.file(std::string(name) + ".dat");
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the worker is given the path. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << lines;
        worker->SetDataFileName(path.c_str());
        return worker;
    }
    FilledStation* Station(const char* name, int count, int capacity) {
        auto* station = Add(new FilledStation, name);
        station->Fill(count, capacity);
        return station;
    }
    // Turns the queue into "COMMAND,Device" texts without taking anything off it. A WAIT has no
    // device to compare, so it is written as a fixed "WAIT,0"; the 0 says nothing about its time,
    // which a test has to check on the worker.
    static std::vector<std::string> Queue(CPradolMan2* worker) {
        std::vector<std::string> out;
        for (int i = 0; i < worker->GetQueueLength(); ++i) {
            CMessage* m = worker->GetQueuedCommand(i);
            out.push_back((m->GetCommand() + "," + (m->GetCommand() == "WAIT" ? CString("0") : m->GetString("Device"))).str());
        }
        return out;
    }
    // Runs one pass of the generator without a time step, so no command is started and the queue
    // holds exactly what the pass wrote.
    static void Generate(CPradolMan2* worker) { worker->GeneratePlanCommands(); }
    // The condition is tested before each step, so one that already holds costs no step and
    // returns at once. The step limit keeps a worker that never gets there from hanging the test;
    // the final test covers the state after the last step.
    static bool StepUntil(CPradolMan2* worker, float dt, const std::function<bool()>& done, int steps = 2000) {
        for (int i = 0; i < steps; ++i) {
            if (done()) return true;
            worker->UpdateStep(dt, FALSE, nullptr);
        }
        return done();
    }
    RecordingHost m_recorder;
};

using Lines = std::vector<std::string>;

// Each case is one generator pass over two chutes, each paired with a cage and a destination. The
// pass picks the chute by boxes over capacity, then writes a PICKUP and UNLOAD pair for each box
// it takes.
TEST_F(PradolMan2Test, TheFullestChuteIsEmptiedIntoItsCageAndAFullCageIsChanged) {
    struct Case {
        const char* name;
        int chute0, capacity0, chute1, capacity1, cage1;
        Lines expected;
    };
    // First case: 4 of 5 is 0.8 and 2 of 2 is 1.0, so CH2 is served, and half of its 2 boxes makes
    // one pair. Second case: 6 of 10 beats 1 of 10, and two pairs bring the cage from 8 to its 10.
    // The pass then ends with the change: full cage to D2, empty one from SRC.
    const Case cases[] = {
        // A chute exactly at capacity wins the tie on ratio and is served half at a time.
        {"half of a full chute", 4, 5, 2, 2, 0, {"PICKUP,CH2", "UNLOAD,CG2"}},
        {"the cage fills on the way", 1, 10, 6, 10, 8,
         {"PICKUP,CH2", "UNLOAD,CG2", "PICKUP,CH2", "UNLOAD,CG2", "LOAD,CG2", "UNLOAD,D2", "LOAD,SRC", "UNLOAD,CG2"}},
        {"every chute empty", 0, 5, 0, 4, 0, {}},
        // A chute of no capacity has no ratio.
        {"no capacity", 3, 0, 1, 4, 0, {"PICKUP,CH2", "UNLOAD,CG2"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own elements: every name gets the case number.
        const std::string k = "_" + std::to_string(++n);
        auto name = [&](const char* base) { return std::string(base) + k; };
        Station(name("CH1").c_str(), c.chute0, c.capacity0);
        Station(name("CH2").c_str(), c.chute1, c.capacity1);
        Station(name("CG1").c_str(), 0, 10);
        Station(name("CG2").c_str(), c.cage1, 10);
        Station(name("SRC").c_str(), 0, 10);
        // The lists are matched by position: CH2, CG2 and D2 are all second, which is why a pick
        // from CH2 can only end in CG2 and a full CG2 can only go to D2. The count line stands
        // before the lists it applies to.
        CPradolMan2* worker = Worker(name("M").c_str(), "//PICK\n//SOURCE," + name("SRC") + "\n//SHOOTCOUNT,2\n//SHOOT," +
                                                            name("CH1") + "," + name("CH2") + "\n//CAGE," + name("CG1") +
                                                            "," + name("CG2") + "\n//DESTINATION,D1,D2\n");
        Generate(worker);
        EXPECT_EQ(worker->GetPlanMode(), CPradolMan2::kPick);
        Lines expected;
        // D1 and D2 are plain names with no element behind them and carry no case number, so lines
        // with ",D" stay as they are. In the first case "PICKUP,CH2" becomes "PICKUP,CH2_1", while
        // "UNLOAD,D2" is never changed.
        for (const std::string& line : c.expected) expected.push_back(line.find(",D") == std::string::npos ? line + k : line);
        EXPECT_EQ(Queue(worker), expected);
    }
}

TEST_F(PradolMan2Test, TheControllersBatchIsCountedFlushedAndDecidesWhereAPickXPickGoes) {
    Station("CH1", 2, 10);
    Station("CG1", 3, 10);
    Station("SRC", 0, 10);
    auto* sorter = Add(new BatchSorter, "SORT");
    // Two boxes left in the batch and two in the chute: the second pick counts the batch down to
    // 0, which is the moment the finished line is logged.
    sorter->remaining = 2;
    CPradolMan2* worker =
        Worker("M1", "//PICK\n//SOURCE,SRC\n//CONTROLLER,SORT\n//SHOOTCOUNT,1\n//SHOOT,CH1\n//CAGE,CG1\n//DESTINATION,D1\n");
    Generate(worker);
    EXPECT_EQ(Queue(worker), (Lines{"PICKUP,CH1", "UNLOAD,CG1", "PICKUP,CH1", "UNLOAD,CG1"}));
    // Counting happens while the commands are written, not when a box is carried: no step has run
    // yet and both boxes are already counted.
    EXPECT_EQ(sorter->counted, 2);
    EXPECT_EQ(CountLogged(" Batch B7 Finished. "), 1);

    // A batch with nothing left: every cage holding boxes goes, an empty one comes.
    worker->Reset();
    // The sorter still stands at 0 from the first pass, so this pass starts with a finished batch.
    // CG1 is changed although it holds just 3 of 10. The chute still shows its 2 boxes, since
    // writing commands moves none, and so the two pairs follow again.
    Generate(worker);
    EXPECT_EQ(Queue(worker),
              (Lines{"LOAD,CG1", "UNLOAD,D1", "LOAD,SRC", "UNLOAD,CG1", "PICKUP,CH1", "UNLOAD,CG1", "PICKUP,CH1",
                     "UNLOAD,CG1"}));

    // PICKX: kind 1 takes the picks straight to the destination, kind 2 fills the cage.
    CPradolMan2* x = Worker("M2", "//PICKX\n//SOURCE,SRC\n//CONTROLLER,SORT\n//SHOOTCOUNT,1\n//SHOOT,CH1\n//CAGE,CG1\n"
                                  "//DESTINATION,D1\n");
    // With ten left the end-of-batch change stays out of the queue, and the two passes below
    // differ by the kind alone.
    sorter->remaining = 10;
    sorter->kind = 1;
    Generate(x);
    EXPECT_EQ(x->GetPlanMode(), CPradolMan2::kPickX);
    EXPECT_EQ(Queue(x), (Lines{"PICKUP,CH1", "UNLOAD,D1", "PICKUP,CH1", "UNLOAD,D1"}));
    // The expected list is that of a single pass, so the commands of the pass before have to be
    // cleared first.
    x->Reset();
    sorter->kind = 2;
    Generate(x);
    EXPECT_EQ(Queue(x), (Lines{"PICKUP,CH1", "UNLOAD,CG1", "PICKUP,CH1", "UNLOAD,CG1"}));

    // PICKX at the end of a batch sends its part-filled cage on before picking, whatever the kind.
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        x->Reset();
        // Both fields are set for each kind, because a pass may have counted the batch further
        // down.
        sorter->remaining = 0;
        sorter->kind = kind;
        Generate(x);
        const Lines picks = kind == 1 ? Lines{"PICKUP,CH1", "UNLOAD,D1", "PICKUP,CH1", "UNLOAD,D1"}
                                      : Lines{"PICKUP,CH1", "UNLOAD,CG1", "PICKUP,CH1", "UNLOAD,CG1"};
        // The four commands of the cage change come first for either kind; the kind decides only
        // where the picks after them are unloaded.
        Lines expected{"LOAD,CG1", "UNLOAD,D1", "LOAD,SRC", "UNLOAD,CG1"};
        expected.insert(expected.end(), picks.begin(), picks.end());
        EXPECT_EQ(Queue(x), expected);
    }
}

// Supply works in two phases. In phase 0 a full source cage is taken to the cage place of an empty
// chute; in phase 1 the worker waits for that same cage to become empty and takes it to its
// destination. The entry number carries the choice from one phase to the other.
TEST_F(PradolMan2Test, SupplyServesTheLastEmptyChuteOnceTheSourceIsFull) {
    FilledStation* source = Station("SRC", 3, 5);
    Station("CH1", 2, 10);
    Station("CH2", 0, 10);
    Station("CH3", 5, 10);
    Station("CH4", 0, 10);
    for (const char* cage : {"CG1", "CG2", "CG3", "CG4"}) Station(cage, 0, 10);
    CPradolMan2* worker = Worker("M1", "//SUPPLY\n//SOURCE,SRC\n//SHOOTCOUNT,4\n//SHOOT,CH1,CH2,CH3,CH4\n"
                                       "//CAGE,CG1,CG2,CG3,CG4\n//DESTINATION,D1,D2,D3,D4\n");
    Generate(worker);
    EXPECT_EQ(worker->GetPlanMode(), CPradolMan2::kSupply);
    // The source holds 3 of 5, so nothing is written even though two chutes are empty.
    EXPECT_EQ(worker->GetQueueLength(), 0);

    // Now 5 of 5. No reset is needed in between, since the first pass left the queue empty.
    source->Fill(5, 5);
    Generate(worker);
    EXPECT_EQ(Queue(worker), (Lines{"LOAD,SRC", "UNLOAD,CG4"}));
    // CH2 and CH4 are both empty and the later one wins. Entries count from 0, so CH4 is entry 3
    // and its cage is CG4.
    EXPECT_EQ(worker->GetSupplyEntry(), 3);
    EXPECT_EQ(worker->GetSupplyPhase(), 1);

    // Phase 1: the served cage is taken away once it is empty.
    worker->Reset();
    // The reset has cleared the queue but kept the entry and the phase. Had it gone back to phase
    // 0, the source, still full, would be supplied again here; instead the pass waits on the 2
    // boxes in CG4 and writes nothing.
    static_cast<FilledStation*>(m_doc.FindElementByName("CG4"))->Fill(2, 10);
    Generate(worker);
    EXPECT_EQ(worker->GetQueueLength(), 0);
    static_cast<FilledStation*>(m_doc.FindElementByName("CG4"))->Fill(0, 10);
    Generate(worker);
    // The emptied cage goes to the destination at the same position, and the phase returns to 0,
    // ready for the next full source.
    EXPECT_EQ(Queue(worker), (Lines{"LOAD,CG4", "UNLOAD,D4"}));
    EXPECT_EQ(worker->GetSupplyPhase(), 0);
}

// The plan writes PICKUP, WAIT and UNLOAD before it knows which box will come. The wait is settled
// when the box is accepted, by comparing its barcode with the last one.
TEST_F(PradolMan2Test, APlaceCycleWaitsTheChangeoverOnlyForANewBarcode) {
    auto* source = Add(new CGLConveyer(6.0f, 0.0f, 0.0f, "C1", 0, &m_doc), "C1");
    auto* target = Add(new CGLConveyer(-6.0f, 0.0f, 0.0f, "C2", 0, &m_doc), "C2");
    source->SetLength(3.0f);
    target->SetLength(3.0f);
    CPradolMan2* worker = Worker("M1", "//PLACE\n//SOURCE,C1\n//DESTINATION,C2\n//WAIT,4\n");
    struct Case {
        const char* barcode;
        float wait;
    };
    int n = 0;
    // A, A, B gives 4, 0 and 4 seconds: the first box has no barcode before it, the second repeats
    // it and the third changes it. The order of the cases matters, because the worker keeps the
    // last barcode from one to the next.
    for (const Case& c : {Case{"A", 4.0f}, Case{"A", 0.0f}, Case{"B", 4.0f}}) {
        SCOPED_TRACE(c.barcode);
        // State 4 is the worker standing at the source with the link made; a box offered earlier
        // would not find it ready.
        ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetWorkState() == 4; }));
        EXPECT_EQ(worker->GetCurrentCommand(), CString("PICKUP"));
        // The PICKUP is already the current command, so the queue shows just the remaining two.
        EXPECT_EQ(Queue(worker), (Lines{"WAIT,0", "UNLOAD,C2"}));
        auto* box = Add(new CGLBox(0, 0, 0, "B", c.barcode, 0, 0.4f, 0.3f, 0.3f, 0.5f, 0.5f, 0.5f, nullptr),
                        ("B" + std::to_string(++n)).c_str());
        ASSERT_TRUE(worker->AcceptLoad(box));
        EXPECT_FLOAT_EQ(worker->GetWaitTime(), c.wait);
        EXPECT_EQ(worker->GetLastBarcode(), CString(c.barcode));
        // A wait of 0 can begin and end within one step and so never be seen as the current
        // command. It is looked for only when it takes time.
        if (c.wait > 0.0f) {
            ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetCurrentCommand() == "WAIT"; }));
            EXPECT_FLOAT_EQ(worker->GetWaitTime(), c.wait);
        }
        ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetCurrentCommand() == "UNLOAD"; }));
        // The unload done, the plan writes the next cycle at once.
        ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetChildList()->IsEmpty() && worker->GetCurrentCommand() == "PICKUP"; }));
        EXPECT_EQ(target->GetChildList()->GetCount(), 1);
        // Clears the conveyor's list so that the count of 1 above holds for each cycle and the
        // next box finds room.
        target->GetChildList()->RemoveAll();
    }
}

// A data file named without a folder is the model's, whatever the working folder holds.
TEST_F(PradolMan2Test, ADataFileNamedWithoutAFolderIsReadBesideTheModel) {
    Add(new CGLConveyer(6.0f, 0.0f, 0.0f, "C1", 0, &m_doc), "C1")->SetLength(3.0f);
    Add(new CGLConveyer(-6.0f, 0.0f, 0.0f, "C2", 0, &m_doc), "C2")->SetLength(3.0f);
    CPradolMan2* worker = Worker("M1", "//PLACE\n//SOURCE,C1\n//DESTINATION,C2\n//WAIT,4\n");
    // A second M1.dat, in the working folder, with source and destination swapped. The target of
    // the UNLOAD then tells which file was read: C2 for the one beside the model, C1 for this one.
    std::ofstream("M1.dat", std::ios::binary) << "//PLACE\n//SOURCE,C2\n//DESTINATION,C1\n";
    // Replaces the full path set by Worker with the bare name, so the worker has to find the
    // folder itself.
    worker->SetDataFileName("M1.dat");
    ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetWorkState() == 4; }));
    EXPECT_EQ(Queue(worker), (Lines{"WAIT,0", "UNLOAD,C2"}));
    std::remove("M1.dat");
}

TEST_F(PradolMan2Test, CommandsThatNeedAHeldPradolPalletOrAFloorControllerAreRefused) {
    // The empty data file gives no plan mode, so the queue holds just the jobs added below.
    CPradolMan2* worker = Worker("M1", "");
    Add(new CGLConveyer(3.0f, 0.0f, 0.0f, "C1", 0, &m_doc), "C1");
    Add(new CPradolStock, "S1");
    std::unique_ptr<CMessage> orikon = worker->CreateCommandMessage("LOAD_ORIKON");
    orikon->SetString("Device", "C1");
    worker->AddJob(std::move(orikon));
    // No floor controller is linked to this worker, so neither ASK command has anyone to ask.
    // LOAD_ORIKON fails for another reason: the worker holds no pallet to load onto.
    worker->AddJob(worker->CreateAskMessage("ASK_DELIVER", "S1"));
    worker->AddJob(worker->CreateAskMessage("ASK_UNLOAD", "S1"));
    // One step for each of the three commands, since a command that ends at once also ends its
    // step.
    for (int i = 0; i < 3; ++i) worker->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(CountLogged("Command error [LOAD_ORIKON]."), 1);
    EXPECT_EQ(CountLogged("Command error [ASK_DELIVER]."), 1);
    EXPECT_EQ(CountLogged("Command error [ASK_UNLOAD]."), 1);
    // A refused command leaves the worker idle and is dropped, so it cannot block those behind it.
    EXPECT_EQ(worker->GetWorkState(), 0);
}

TEST_F(PradolMan2Test, AMissingPlanElementStopsTheRunAndTheGeneratorUntilReset) {
    Station("CH1", 2, 10);
    CPradolMan2* worker = Worker("M1", "//PICK\n//SOURCE,SRC\n//SHOOTCOUNT,1\n//SHOOT,CH1\n//CAGE,NOCAGE\n");
    // Set by hand, so that the stop caused by the missing cage can be seen below.
    m_doc.SetRunning(TRUE);
    Generate(worker);
    ASSERT_FALSE(m_host.MessageBoxes().empty());
    EXPECT_EQ(m_host.MessageBoxes().back().text, CString("NOCAGE不存在。"));
    EXPECT_FALSE(m_doc.IsRunning());
    EXPECT_TRUE(worker->IsPlanStopped());
    const size_t shown = m_host.MessageBoxes().size();
    // With the plan stopped, a further step neither checks the names again nor shows the message a
    // second time. Without that mark each step would bring up another box.
    worker->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(m_host.MessageBoxes().size(), shown);
    EXPECT_EQ(worker->GetQueueLength(), 0);

    // The cage comes; after a reset the plan runs again (the source is still missing).
    Station("NOCAGE", 0, 10);
    worker->Reset();
    EXPECT_FALSE(worker->IsPlanStopped());
    // Reading the line again gives the table its cage name once more, and CheckPlanTables then
    // finds the element that now exists.
    worker->ParsePlanLine("//CAGE,NOCAGE");
    ASSERT_TRUE(worker->CheckPlanTables());
    Generate(worker);
    // The cage has room for both boxes, so no change is due and the missing source is never
    // needed.
    EXPECT_EQ(Queue(worker), (Lines{"PICKUP,CH1", "UNLOAD,NOCAGE", "PICKUP,CH1", "UNLOAD,NOCAGE"}));
}

TEST_F(PradolMan2Test, PlanLinesAreReadWithinTheTableAndTheLine) {
    CPradolMan2* worker = Worker("M1", "");
    worker->ParsePlanLine("//OTHER,1");  // before the mode line: ignored
    worker->ParsePlanLine("//PICKX");
    worker->ParsePlanLine("//PLACE");  // the mode is set once
    // The count is cut to the size of the table and the value asked for is logged. Later lines
    // index by this count, so it must not exceed the table.
    worker->ParsePlanLine("//SHOOTCOUNT,300");
    EXPECT_EQ(worker->GetPlanMode(), CPradolMan2::kPickX);
    EXPECT_EQ(worker->GetChuteCount(), CPradolMan2::kMaxChutes);
    EXPECT_EQ(CountLogged("SHOOTCOUNT 300"), 1);
    worker->ParsePlanLine("//SHOOTCOUNT,3");
    worker->ParsePlanLine("//SHOOT,A, B");
    EXPECT_EQ(worker->GetChuteName(0), CString("A"));
    // Names are split at the comma and not trimmed: " B" keeps its space and would not match an
    // element called "B".
    EXPECT_EQ(worker->GetChuteName(1), CString(" B"));
    // Three entries are declared but two names given; the entry without one stays empty.
    EXPECT_TRUE(worker->GetChuteName(2).IsEmpty());
    worker->ParsePlanLine("//WAIT,5");  // a PLACE directive
    EXPECT_EQ(worker->GetChangeoverTime(), 0);
    EXPECT_EQ(worker->GetPlanSetFlags(), 0x04);
}

TEST_F(PradolMan2Test, TheRecordKeepsThePlanWithItsElementsAndOlderRecordsReadTheirPart) {
    Station("CH1", 2, 10);
    Station("CG1", 1, 8);
    Station("SRC", 0, 10);
    Add(new BatchSorter, "SORT");
    CPradolMan2* worker = Worker("M1", "//PICK\n//SOURCE,SRC\n//CONTROLLER,SORT\n//SHOOTCOUNT,1\n//SHOOT,CH1\n"
                                       "//CAGE,CG1\n//DESTINATION,CH1\nWAIT,3\n");
    worker->TakeNextCommand();
    // Generated commands are put in the queue so that the record has some to carry.
    Generate(worker);
    ASSERT_GT(worker->GetQueueLength(), 0);
    const std::string path = m_scratch.file("plan.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));

    CKorvexDoc reopened;
    reopened.SetLogSettings(&m_logSettings);
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    auto* back = DynamicDownCast<CPradolMan2>(reopened.FindElementByName("M1"));
    ASSERT_NE(back, nullptr);
    // Compared by address with the elements of the reopened document: the loaded plan must point
    // into its own document, not at the one that was saved.
    EXPECT_EQ(back->GetChute(0), reopened.FindElementByName("CH1"));
    EXPECT_EQ(back->GetCage(0), reopened.FindElementByName("CG1"));
    EXPECT_EQ(back->GetDestination(0), reopened.FindElementByName("CH1"));
    EXPECT_EQ(back->GetSource(), reopened.FindElementByName("SRC"));
    EXPECT_EQ(back->GetController(), reopened.FindElementByName("SORT"));
    // The 8 is the palletize number of CG1, kept in the plan's own table.
    EXPECT_EQ(back->GetCageCapacity(0), 8);
    EXPECT_EQ(back->GetQueueLength(), worker->GetQueueLength());
    const std::string again = m_scratch.file("again.emu");
    ASSERT_TRUE(reopened.OnSaveDocument(again.c_str()));
    reopened.OnCloseDocument();
    std::ifstream a(path, std::ios::binary), b(again, std::ios::binary);
    // Saving what was loaded must give the same bytes. A field that is written but not read back,
    // or read into the wrong place, shows up here even if no getter covers it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));

    // Deleted elements leave the tables.
    m_doc.RemoveElement(m_doc.FindElementByName("CG1"), 0);
    m_doc.RemoveElement(m_doc.FindElementByName("SORT"), 0);
    EXPECT_EQ(worker->GetCage(0), nullptr);
    EXPECT_EQ(worker->GetController(), nullptr);
    // Removing the cage and the controller clears just their own references; the chute of the same
    // entry stays.
    EXPECT_NE(worker->GetChute(0), nullptr);
}

// The element record and the worker's part up to the plan, as an older version wrote it.
std::vector<uint8_t> OldRecord(int version) {
    CPradolMan2 model;
    model.SetDeviceNameEx("OLD", FALSE);
    CArchive out;
    // The qualified call writes the base element's part alone. The worker's own Serialize would
    // add the present record, and the old layout could not follow.
    model.CGLElement::Serialize(out);
    // From here on the order and width of each value are the format itself; the casts fix the
    // integers at four bytes. The first one is the version, which tells the reader where to stop.
    out << int32_t(version) << int32_t(1) << int32_t(0) << 0.8f << 0.0f << 0.0f << 0.0f << int32_t(0) << 0.0f;
    out << CString("plan.dat") << 1.0f << 1.0f << 60.0f << 100.0f << -20.0f << 100.0f;
    out << CString() << CString() << CString() << CString() << int32_t(1) << int32_t(0);
    out << 150.0f << -70.0f << 15.0f << 15.0f << 0.0f << 0.0f;
    out << 2.5f << 1.3f << 0.0f << 1.1f << 0.0f;   // v2
    out << CString("note");                         // v3
    out << CString();                               // v4
    model.GetGotoAction().Serialize(out);
    out << CString("SRC") << int32_t(2);            // v5
    for (int i = 0; i < 2; ++i) {
        out << CString(i ? "CH2" : "CH1") << CString(i ? "CG2" : "CG1") << CString(i ? "D2" : "D1");
        // The test reads two of these back: 8 as the cage's capacity and 3 + i as the chute's box
        // count, so 4 for the second entry.
        out << int32_t(10) << int32_t(8) << int32_t(3 + i) << int32_t(1);  // v6
    }
    // Parts up to version 6 are written without a condition, so 6 is the lowest version this
    // helper can build. Each later part is added when the version reaches it.
    if (version >= 7) out << int32_t(4);
    if (version >= 8) out << int32_t(7) << CString("X") << CString("Y");
    if (version >= 9) out << CString("SORT") << int32_t(1) << int32_t(1) << int32_t(1) << int32_t(1) << int32_t(1);
    out.WriteCount(0);  // spare strings
    out.WriteCount(0);  // queue
    return out.TakeBuffer();
}

TEST_F(PradolMan2Test, OlderRecordsGiveTheirPlanWithoutElementReferences) {
    struct Case {
        int version;
        int mode;
        const char* controller;
        int changeover;
    };
    // The version 6 record ends before the mode, the changeover and the controller, so those show
    // the values a worker gets without them: 1, 0 and an empty name. Version 9 brings 4, 7 and
    // "SORT" from the record.
    for (const Case& c : {Case{6, 1, "", 0}, Case{9, 4, "SORT", 7}}) {
        SCOPED_TRACE(c.version);
        CPradolMan2 back;
        CArchive in(OldRecord(c.version));
        back.Serialize(in);
        // The reader must use up the record exactly. Bytes left over would mean a part was
        // skipped, and in a real file everything after it would be read out of place.
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(back.GetForm(), 1);
        EXPECT_EQ(back.GetComment(), CString("note"));
        EXPECT_EQ(back.GetPlanMode(), c.mode);
        EXPECT_EQ(back.GetControllerName(), CString(c.controller));
        // These records hold names and no references, so the pointers stay null while the names
        // are there.
        EXPECT_EQ(back.GetController(), nullptr);
        EXPECT_EQ(back.GetChangeoverTime(), c.changeover);
        EXPECT_EQ(back.GetSourceName(), CString("SRC"));
        ASSERT_EQ(back.GetChuteCount(), 2);
        EXPECT_EQ(back.GetCageName(1), CString("CG2"));
        EXPECT_EQ(back.GetDestinationName(1), CString("D2"));
        EXPECT_EQ(back.GetChute(0), nullptr);
        EXPECT_EQ(back.GetChuteBoxCount(1), 4);
        EXPECT_EQ(back.GetCageCapacity(0), 8);
    }
}

TEST_F(PradolMan2Test, TheMenuRowPlacesASecondWorker) {
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    // Executing the row only starts the placement; the worker enters the model with the click that
    // follows, at the tail of the list.
    ASSERT_TRUE(commands.Execute(33238));
    m_doc.OnPlacementClick();
    auto* worker = DynamicDownCast<CPradolMan2>(static_cast<CGLElement*>(m_doc.GetModelList().GetTail()));
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->GetName().Left(13), CString("PICKING_MAN2_"));
    // The prefix has 13 characters, which leaves five for the number.
    EXPECT_EQ(worker->GetName().GetLength(), 18);
    // The second worker is not a kind of the first: code that looks for CPradolMan passes it by.
    // Going through CObject makes the cast answer from the run-time type.
    EXPECT_EQ(DynamicDownCast<CPradolMan>(static_cast<CObject*>(worker)), nullptr);
    EXPECT_FLOAT_EQ(worker->GetColor1Red(), 0.97f);
}

}  // namespace
