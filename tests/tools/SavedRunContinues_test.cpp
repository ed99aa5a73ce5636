// A run saved at any moment and opened again goes on as the run that was never saved: every model
// of examples/ runs for ten minutes, and for each save time of the table the model saved then,
// opened from its file and run for the rest writes the same event lines as the run that was never
// saved; a saved model opened and saved again keeps its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/ExampleModelList.h"
#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/Archive.h"
#include "fw/CrtRandom.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "custom/ksv/GLKSVMachine.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/buffers/GLKarioki.h"
#include "custom/lindqor/LindqorFork.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/conveyors/turns/GLTurnTable.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "devices/lifting/GLLifter.h"
#include "devices/lifting/GLTraverser.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "logic/jobs/GLJobManager.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr double kRunSeconds = 600.0;

// The save times: 28.5 s finds W1 of jobmanager-flow.emu halfway along its walk to C2 with the
// pallet of its second job in hand.
constexpr double kSaveTimes[] = {16.0, 28.5, 37.0, 123.0, 300.0};

// A model whose run after a save differs by run state its records leave out: a text of the first
// event line that differs (the run is compared up to that line), and why.
struct UnsavedMember {
    const char* model;
    const char* firstChangedText;
    const char* reason;
};
const UnsavedMember kUnsavedMembers[] = {
    {"intelligent-point-flow.emu", ",ARRIVE,K",
     "the point's cyclic cursor (the last next device) is not in its record: the boxes go to K1, K2 and K3 "
     "in another turn"},
    {"ip-device-containers.emu", ",ADD_ELEMENT,",
     "the device's gathered amounts toward its next container are kept only as their sum: one box's worth is "
     "lost at each reopening"},
    {"walking-man.emu", ",ARRIVE,MAN_00001,",
     "the source's pending load is not in its record: every later load is named one number higher"},
    {"crane-flow.emu", ",OPERATION_RATE,",
     "the crane's operating-rate sums are not in its record: after the reopening its first rate line comes "
     "later than in the run never saved"},
    {"planner-stacker-crane.emu", ",OPERATION_RATE,",
     "the crane's operating-rate sums are not in its record: after the reopening its first rate line comes "
     "later than in the run never saved"},
    {"lindqor-forklift-flow.emu", ",FL1,PALLET_00008 Loaded.",
     "the stock's free-location search cursor is in no record: reopened after the forklift took a pallet out, "
     "the stock hands the freed location out again instead of the one after the last it handed out, and the "
     "forklift's next trip to the conveyor is shorter than in the run never saved"},
    {"pradol-stock-flow.emu", ",WORKER_00004,T,put back,",
     "the stock's free-location search cursor is in no record (its location array is rebuilt from the cells' "
     "loads, the cursor at the first cell): reopened while the worker holds the pallet it took out, the stock "
     "stores the next pallet in the freed cell instead of the one after the last it stored, and the worker, "
     "refused that cell, asks the stock for another one and puts the pallet back later than in the run never "
     "saved"},
    {"area-chain.emu", ", Report Return of WORKER_00006.",
     "the area's table of the job requests it has sent is in no record (the area stores none of its tables): "
     "reopened while the worker is on its way to a box, the area asks for that box again and reserves a second "
     "place, and after its job the worker is sent for the box once more instead of going home"},
    {"elevator-floors.emu", ",OPERATION_RATE,",
     "the elevator's operation-rate sums are not in its record: after the reopening its first rate line comes "
     "later than in the run never saved"},
    {"planner-turn-table.emu", ",ARRIVE,STRAIGHT_CONVEYER_00002,",
     "the pallet source's pending pallet (named when it is due, outside the model until the conveyor has room) "
     "is in no record: reopened, the source makes it anew and every later pallet is named one number higher"},
};

const UnsavedMember* FindUnsavedMember(const std::string& model) {
    for (const UnsavedMember& m : kUnsavedMembers)
        if (model == m.model) return &m;
    return nullptr;
}

// What differs when a model read from the bytes is saved again: empty when nothing does.
std::string DifferenceOfResave(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& again) {
    if (again == bytes) return {};
    const size_t at =
        size_t(std::mismatch(bytes.begin(), bytes.end(), again.begin(), again.end()).first - bytes.begin());
    // The record that holds the first difference: the last class name written before it.
    const std::string before(bytes.begin(), bytes.begin() + long(at));
    const size_t tag = before.rfind("CGL") != std::string::npos && before.rfind("CGL") > before.rfind("CMessage")
                           ? before.rfind("CGL")
                           : before.rfind("CMessage");
    const std::string record = tag == std::string::npos ? "?" : before.substr(tag, before.find('\0', tag) - tag);
    return "sizes " + std::to_string(bytes.size()) + " and " + std::to_string(again.size()) + ", first difference at " +
           std::to_string(at) + " in the record of " + record + ": " + std::to_string(int(at < bytes.size() ? bytes[at] : -1)) +
           " became " + std::to_string(at < again.size() ? int(again[at]) : -1);
}

std::string MaskWallClock(const CString& line) {
    std::string text = line.c_str();
    const size_t first = text.find(',');
    const size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second != std::string::npos) text.replace(first + 1, second - first - 1, "-");
    return text;
}

// An open model that records the event lines it writes and runs in fixed steps.
class ModelRun {
public:
    explicit ModelRun(const std::string& path) {
        EXPECT_TRUE(m_doc.OnOpenDocument(CString(path.c_str()))) << path;
        m_log = m_doc.GetLogFiles().GetEventLog();
        EXPECT_NE(m_log, nullptr);
        if (m_log) m_log->SetLineListener([this](const CString& line) { m_events.push_back(MaskWallClock(line)); });
    }
    ~ModelRun() {
        if (m_log) m_log->SetLineListener(nullptr);
        m_doc.OnCloseDocument();
    }
    ModelRun(const ModelRun&) = delete;
    ModelRun& operator=(const ModelRun&) = delete;

    void Start(double step) {
        m_step = step;
        m_doc.OnFixedInterval();
        m_doc.SetFixedStep(step);
        m_doc.SetRunLength(0);
        m_doc.OnStartStop();
    }
    // Runs on to the run's second `seconds` (counted from the start of the first part).
    void RunTo(double seconds) {
        while (m_ticked * m_step < seconds - 1e-9 && m_doc.IsRunning()) {
            m_doc.Tick(0.0);
            ++m_ticked;
        }
    }
    void StartAt(double step, double seconds) {
        Start(step);
        m_ticked = std::lround(seconds / step);
    }
    CKorvexDoc& doc() { return m_doc; }
    const std::vector<std::string>& events() const { return m_events; }

private:
    CKorvexDoc m_doc;
    CEventLog* m_log = nullptr;
    std::vector<std::string> m_events;
    double m_step = 0.25;
    long m_ticked = 0;
};

// The model's own fixed step, else a quarter second.
double StepOf(const std::string& path) {
    CKorvexDoc doc;
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(path, bytes) || !doc.LoadFromBytes(bytes)) return 0.25;
    return doc.GetFixedStep() > 0.0 ? doc.GetFixedStep() : 0.25;
}

std::vector<std::string> ExampleModels() { return StandaloneExampleModels(); }

// The model saved at each save time of one uninterrupted run, and its event lines then and at the end.
struct UninterruptedRun {
    std::vector<std::string> events;
    std::map<double, std::vector<uint8_t>> saved;
    std::map<double, size_t> linesBefore;
};

UninterruptedRun RunWithoutSaving(const std::string& path, double step) {
    UninterruptedRun result;
    ModelRun run(path);
    run.Start(step);
    for (double t : kSaveTimes) {
        run.RunTo(t);
        result.saved[t] = run.doc().SaveToBytes();
        result.linesBefore[t] = run.events().size();
    }
    run.RunTo(kRunSeconds);
    result.events = run.events();
    return result;
}

// The first index at which the two line lists differ (the shorter's size when one is the other's
// beginning); npos when they are equal.
size_t FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? std::string::npos : n;
}

class SavedRunContinues : public ::testing::Test {
protected:
    void SetUp() override {
        fw::SeedRunRandom(7);
    }
    CHeadlessUiHost m_ui;
    ScopedUiHost m_scoped{m_ui};
    fw::ManualClock m_clock;
    fw::ScopedClock m_scopedClock{m_clock};
    ScratchDir m_dir;
};

// ---- Worker completion families -------------------------------------------------------------------

// One instruction of a worker's script: the keyword and its arguments.
struct Line {
    const char* keyword;
    std::vector<std::pair<const char*, const char*>> args;
};

// A family of worker completions, saved while the worker carries out the keyword: the script,
// whether the worker starts with a pallet in hand and whether the stock's cell 01-01-01 holds the
// pallet "PS".
struct Family {
    const char* keyword;
    std::vector<Line> script;
    bool palletInHand;
    bool palletInStock = false;
    // The pallets are pallets of pieces: "PB" holds five pieces of the product P1.
    bool piecePallets = false;
    // The length of C0 and where along it "PB" stands.
    float c0Length = 2.0f;
    float palletOnC0At = 1.5f;
};

constexpr const char* kWorker = "W";

// Conveyor C1 (2 m, centred at (5, 0, 0)) feeds the sink S; conveyor C0 (2 m, centred at
// (0, 0, 5), running along +x) holds the pallet "PB" at its end; the stock ST at (-6, 0, 0) has the
// rack RK of bank 1 (2 bays, 2 levels); worker W stands at (-0.46, 0, 0) facing +x with the script,
// and with the pallet "P" in hand when asked.
void SaveFamilyModel(const std::string& file, const Family& family) {
    CKorvexDoc doc;
    auto* c1 = new CGLConveyer(5.0f, 0.0f, 0.0f, "C1", 1, &doc);
    c1->SetLength(2.0f);
    doc.AddElement(c1, TRUE);
    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx("S", FALSE);
    sink->SetElementNumberOnly(2);
    sink->SetPosition(6.0f, 0.0f, -0.5f);
    doc.AddElement(sink, TRUE);
    ConnectElements(c1, sink, 0, 0, 0);
    auto* c0 = new CGLConveyer(0.0f, 0.0f, 5.0f, "C0", 3, &doc);
    c0->SetLength(family.c0Length);
    doc.AddElement(c0, TRUE);
    auto* worker = new CGLInstructionListMan(-0.46f, 0.0f, 0.0f, kWorker, 4, &doc);
    worker->SetYRotation(90.0f);
    for (const Line& line : family.script) {
        auto* instruction = new CMessage;
        instruction->SetCommand(line.keyword);
        for (const auto& [name, value] : line.args) instruction->SetString(name, value);
        worker->GetInstructions().AddTail(instruction);
    }
    doc.AddElement(worker, TRUE);
    int number = 4;
    auto addPallet = [&](const char* name, const char* barcode) {
        CGLElement* pallet = family.piecePallets ? static_cast<CGLElement*>(new CPradolPallet) : new CGLPallet;
        pallet->SetDeviceNameEx(name, FALSE);
        pallet->SetElementNumberOnly(++number);
        pallet->SetDocument(&doc);
        pallet->SetLength(1.0f);
        pallet->SetWidth(1.0f);
        pallet->SetBarcode(barcode);
        doc.AddElement(pallet, TRUE);
        return pallet;
    };
    CGLElement* onC0 = addPallet("PALLET_PB", "PB");
    if (auto* pieces = DynamicDownCast<CPradolPallet>(onC0)) {
        auto* box = new CPradolDummyBox;
        box->SetCode("P1");
        box->SetCount(5);
        ASSERT_EQ(pieces->AddBox(box), 1);
        pieces->SetCode("P1");
    }
    ASSERT_EQ(c0->InsertLoadAt(onC0, family.palletOnC0At), 1);
    if (family.palletInHand) worker->TakeIntoHand(addPallet("PALLET_P", "P"), 1);
    auto* stock = new CGLStock(-6.0f, 0.0f, 0.0f, "ST", ++number, &doc);
    doc.AddElement(stock, TRUE);
    auto* rack = new CGLRack;
    rack->SetDeviceNameEx("RK", FALSE);
    rack->SetElementNumberOnly(++number);
    doc.AddElement(rack, TRUE);
    ASSERT_EQ(stock->AddMember(rack), 1);
    rack->SetBayCount(2);
    rack->SetLevelCount(2);
    rack->ApplyProperties();
    if (family.palletInStock) {
        ASSERT_EQ(rack->PlaceLoadAt(addPallet("PALLET_PS", "PS"), 1, 1, 1000, 1000), 1);
    }
    doc.SetRunningNumber(number);
    ASSERT_TRUE(fw::WriteFileBytes(file, doc.SaveToBytes()));
    doc.OnCloseDocument();
}

CGLInstructionListMan* WorkerOf(ModelRun& run) {
    return DynamicDownCast<CGLInstructionListMan>(run.doc().FindElementByName(kWorker));
}


// ---- Save times where a family's own state is in play ---------------------------------------------

// Every element of the model (carried ones too) of the class.
template <class T>
std::vector<T*> ElementsOf(CKorvexDoc& doc) {
    std::vector<T*> out;
    std::vector<const CObList*> lists{&doc.GetModelList()};
    while (!lists.empty()) {
        const CObList* list = lists.back();
        lists.pop_back();
        for (CObject* o : *list) {
            auto* e = static_cast<CGLElement*>(o);
            if (auto* t = DynamicDownCast<T>(e)) out.push_back(t);
            lists.push_back(e->GetChildList());
            lists.push_back(e->GetChildList2());
        }
    }
    return out;
}

template <class T>
bool Any(CKorvexDoc& doc, const std::function<bool(T&)>& holds) {
    for (T* e : ElementsOf<T>(doc))
        if (holds(*e)) return true;
    return false;
}

// A family of run state and an example that puts it in play: the save falls in the middle of the
// first stretch of sub-steps at whose end the state holds (the nth stretch where asked), or, for
// state that shows only in the event lines, a delay after the nth line that holds the text.
struct StateFamily {
    const char* family;
    const char* model;
    std::function<bool(CKorvexDoc&)> inPlay;
    int stretch = 1;
    const char* afterLine = nullptr;
    double delay = 0.0;
    // A change of the example that brings the state into play (none: the example as it is).
    std::function<void(CKorvexDoc&)> prepare = nullptr;
    // A family whose own state is in no record: compared up to the first line it changes (as the
    // models of the table above).
    UnsavedMember unsaved = {nullptr, nullptr, nullptr};
};

const std::vector<StateFamily>& StateFamilies() {
    static const std::vector<StateFamily> families = {
        {"a section timing a load", "elevator-floors.emu",
         [](CKorvexDoc& d) {
             return Any<CGLIOSection>(d, [](CGLIOSection& s) {
                 return (s.GetLoad() || s.GetLoad2() || s.GetIOSectionMember()) && s.GetTimerElapsed() > 0.0f;
             });
         },
         1, nullptr, 0.0, nullptr,
         {"elevator-floors.emu", ",ELEVATOR_START,",
          "the section's process timer is in no record (the section record stores no wait timer): reopened, the "
          "section times its load from the start and the elevator starts later than in the run never saved"}},
        {"the Brel crane mid-cycle", "brel-crane-flow.emu",
         [](CKorvexDoc& d) { return Any<CGLBrelMultiCrane>(d, [](CGLBrelMultiCrane& c) { return c.GetJobState() != 0; }); }},
        // The fork waits at the I/O section for the pallet to store: its job cell is known from the
        // pick-up on.
        {"the Brel crane waiting for its pallet", "brel-crane-flow.emu",
         [](CKorvexDoc& d) {
             return Any<CGLBrelMultiCrane>(d, [](CGLBrelMultiCrane& c) { return c.GetJobState() == 5 && !c.GetLoad2(); });
         }},
        {"the Brel crane in its second cycle", "brel-crane-flow.emu",
         [](CKorvexDoc& d) { return Any<CGLBrelMultiCrane>(d, [](CGLBrelMultiCrane& c) { return c.GetJobState() != 0; }); },
         2},
        {"a turn table turning", "turn-table-flow.emu",
         [](CKorvexDoc& d) { return Any<CGLTurnTable>(d, [](CGLTurnTable& t) { return t.GetTurnState() == 2; }); }},
        // Between two conveyors: the conveyor before the table holds the next pallet meanwhile.
        {"a turn table turning in a planner's line", "planner-turn-table.emu",
         [](CKorvexDoc& d) { return Any<CGLTurnTable>(d, [](CGLTurnTable& t) { return t.GetTurnState() == 2; }); }},
        {"the forklift mid-script", "lindqor-forklift-flow.emu",
         [](CKorvexDoc& d) {
             return Any<CLindqorFork>(d, [](CLindqorFork& f) {
                 return f.IsScriptRead() && f.GetCommandCount() > 0 && f.GetState() != CLindqorFork::kIdle;
             });
         }},
        {"the forklift after its script", "lindqor-forklift-flow.emu",
         [](CKorvexDoc& d) {
             return Any<CLindqorFork>(d, [](CLindqorFork& f) {
                 return f.IsScriptRead() && f.GetCommandCount() == 0 && f.GetState() == CLindqorFork::kIdle;
             });
         }},
        // Pallets twice as often as the planner's traverser line has them: the input section's job
        // waits in the traverser's queue while the carriage carries the pallet before.
        {"a traverser's queued job", "planner-traverser.emu",
         [](CKorvexDoc& d) {
             return Any<CGLTraverser>(d, [](CGLTraverser& t) { return !t.GetJobList().IsEmpty(); });
         },
         1, nullptr, 0.0,
         [](CKorvexDoc& d) {
             auto* source = DynamicDownCast<CGLPalletSource>(d.FindElementByName("PALLET_SOURCE_00001"));
             ASSERT_NE(source, nullptr);
             source->SetInterval(30.0f);
         }},
        {"a lifter carrying a pallet up", "planner-lifter.emu",
         [](CKorvexDoc& d) {
             return Any<CGLLifter>(d, [](CGLLifter& l) { return l.GetState() == CGLLifter::kMoving && l.GetLoad(); });
         }},
        // The forklift holds the pallet it took out of the rack, before it stores it again: the
        // freed location lies behind the stock's search cursor.
        {"the lindqor stock after a take-out", "lindqor-forklift-flow.emu",
         [](CKorvexDoc& d) {
             return Any<CLindqorFork>(d, [](CLindqorFork& f) {
                 return f.GetCurrentCommand() == "PICKUP_RACK" && f.GetLoad() != nullptr;
             });
         }},
        // The worker waits with the pallet of P1 it took out of the customer's stock, before it
        // puts it back: the pallet's cell lies behind the stock's search cursor.
        {"the Pradol stock after a take-out", "pradol-stock-flow.emu",
         [](CKorvexDoc& d) {
             return Any<CGLInstructionListMan>(d, [](CGLInstructionListMan& w) {
                 return DynamicDownCast<CPradolPallet>(w.GetLoad()) != nullptr && w.m_strCommand == "WAIT";
             });
         }},
        // The third area holds the place reserved for the box the worker carries to it.
        {"an area holding reservations", "area-chain.emu",
         [](CKorvexDoc& d) { return Any<CGLKarioki>(d, [](CGLKarioki& a) { return a.CountReservedMarks() > 0; }); }},
        // The machine works on its pallet: the process timer runs.
        {"the KSV machine in process", "ksv-machine-flow.emu",
         [](CKorvexDoc& d) { return Any<CGLKSVMachine>(d, [](CGLKSVMachine& m) { return m.m_nState == 2; }); }},
        // The machine moves its second pallet out to the output conveyor.
        {"the KSV machine unloading", "ksv-machine-flow.emu",
         [](CKorvexDoc& d) { return Any<CGLKSVMachine>(d, [](CGLKSVMachine& m) { return m.m_nState == 3; }); }, 2},
        // State that shows in the event lines only: the scheduler between two releases, with the
        // next orders pending; the batch between its start and its end, the worker on its picks.
        {"a pending order release", "order-release.emu", nullptr, 1, "PALLET_00005 arrived", 1.5},
        {"a batch mid-batch", "picking-batch.emu", nullptr, 1, ",BATCH_START,", 3.0},
        // The operator with its second batch running, the first finished.
        {"the second batch mid-batch", "picking-batch.emu", nullptr, 2, ",BATCH_START,", 3.0},
        // The chute's terminal without auto-cancel and with a job manager for the box exchange.
        {"a full chute with its exchange asked", "kvt-chute-flow.emu",
         [](CKorvexDoc& d) {
             return Any<CGLKVTTerminal>(d, [](CGLKVTTerminal& t) { return t.IsChuteFull() && t.m_bExchangeRequested; });
         },
         1, nullptr, 0.0,
         [](CKorvexDoc& d) {
             auto* terminal = DynamicDownCast<CGLKVTTerminal>(d.FindElementByName("T01"));
             ASSERT_NE(terminal, nullptr);
             terminal->m_bAutoCancel = 0;
             auto* manager = new CGLJobManager;
             manager->SetDeviceNameEx("JM_EXCHANGE", FALSE);
             manager->SetElementNumberOnly(d.GetRunningNumber() + 1);
             manager->SetPosition(6.3f, 0.0f, -2.0f);
             d.AddElement(manager, TRUE);
             d.SetRunningNumber(d.GetRunningNumber() + 1);
             terminal->AddControlLink1("JobRequestConnect3", manager);
         }},
    };
    return families;
}

// The save time of the family: seconds into the run, or a negative value when its state never
// came into play within the run.
double FindSaveTime(const std::string& path, double step, const StateFamily& family, double seconds) {
    ModelRun run(path);
    run.Start(step);
    std::vector<double> stretch;
    int stretches = 0;
    bool was = false;
    for (long tick = 1; tick * step <= seconds + 1e-9 && run.doc().IsRunning(); ++tick) {
        const size_t before = run.events().size();
        run.RunTo(double(tick) * step);
        if (family.afterLine) {
            for (size_t i = before; i < run.events().size(); ++i)
                if (run.events()[i].find(family.afterLine) != std::string::npos && ++stretches == family.stretch)
                    return std::round((double(tick) * step + family.delay) / step) * step;
            continue;
        }
        const bool is = family.inPlay(run.doc());
        if (is && !was) ++stretches;
        if (is && stretches == family.stretch) stretch.push_back(double(tick) * step);
        if (!is && was && stretches == family.stretch) break;
        was = is;
    }
    return stretch.empty() ? -1.0 : stretch[stretch.size() / 2];
}

} // namespace

TEST_F(SavedRunContinues, EveryExampleSavedAtEachTimeOfTheTableGoesOnAsTheRunNeverSaved) {
    const std::vector<std::string> models = ExampleModels();
    ASSERT_FALSE(models.empty());
    CopyExampleDataFiles(m_dir.path().string());
    for (const std::string& name : models) {
        SCOPED_TRACE(name);
        // Opened from a copy: a model may write files beside itself.
        const std::string path = m_dir.file(name);
        std::filesystem::copy_file(ExampleModelPath(name), path, std::filesystem::copy_options::overwrite_existing);
        const double step = StepOf(path);
        const UninterruptedRun whole = RunWithoutSaving(path, step);
        const UnsavedMember* unsaved = FindUnsavedMember(name);
        bool differed = false;
        for (double t : kSaveTimes) {
            SCOPED_TRACE(FormatString("saved at %.2f s", t).str());
            const std::string file = m_dir.file("saved.emu");
            ASSERT_TRUE(fw::WriteFileBytes(file, whole.saved.at(t)));
            std::vector<std::string> joined(whole.events.begin(), whole.events.begin() + long(whole.linesBefore.at(t)));
            {
                ModelRun rest(file);
                rest.StartAt(step, t);
                rest.RunTo(kRunSeconds);
                joined.insert(joined.end(), rest.events().begin(), rest.events().end());
            }
            const size_t at = FirstDifference(whole.events, joined);
            if (at == std::string::npos) continue;
            differed = true;
            const std::string uninterrupted = at < whole.events.size() ? whole.events[at] : "(none)";
            const std::string continued = at < joined.size() ? joined[at] : "(none)";
            if (unsaved) {
                // Compared up to the first line the member left out changes.
                EXPECT_TRUE(uninterrupted.find(unsaved->firstChangedText) != std::string::npos ||
                            continued.find(unsaved->firstChangedText) != std::string::npos)
                    << unsaved->reason << "\nline " << at << "\n  never saved: " << uninterrupted
                    << "\n  saved:       " << continued;
                continue;
            }
            ADD_FAILURE() << "line " << at << " of " << whole.events.size() << "\n  never saved: " << uninterrupted
                          << "\n  saved:       " << continued;
        }
        // A listed model that goes on alike at every save time no longer needs its entry.
        EXPECT_TRUE(!unsaved || differed) << "listed, yet goes on as the run never saved: " << unsaved->reason;
    }
}

TEST_F(SavedRunContinues, AModelSavedMidRunOpenedAndSavedAgainKeepsItsBytes) {
    for (const std::string& name : ExampleModels()) {
        SCOPED_TRACE(name);
        const std::string path = m_dir.file(name);
        std::filesystem::copy_file(ExampleModelPath(name), path, std::filesystem::copy_options::overwrite_existing);
        std::vector<uint8_t> example;
        ASSERT_TRUE(fw::ReadFileBytes(path, example));
        std::map<double, std::vector<uint8_t>> files = RunWithoutSaving(path, StepOf(path)).saved;
        {
            CKorvexDoc opened;
            ASSERT_TRUE(opened.LoadFromBytes(example));
            files[0.0] = opened.SaveToBytes();
        }
        for (const auto& [t, bytes] : files) {
            SCOPED_TRACE(FormatString("saved at %.2f s", t).str());
            CKorvexDoc doc;
            ASSERT_TRUE(doc.LoadFromBytes(bytes));
            const std::string difference = DifferenceOfResave(bytes, doc.SaveToBytes());
            EXPECT_TRUE(difference.empty()) << difference;
        }
    }
}

// Per family of run state, a save while the family's own state is in play (found from the run):
// opened again, the model goes on to the event lines of the run never saved (clock aside); a model
// listed above is compared up to the first line its left-out member changes. Saved and opened again
// it keeps its bytes.
TEST_F(SavedRunContinues, EachFamilySavedWhileItsStateIsInPlayGoesOnAsTheRunNeverSaved) {
    constexpr double kFamilySeconds = 300.0;
    CopyExampleDataFiles(m_dir.path().string());
    for (const StateFamily& family : StateFamilies()) {
        SCOPED_TRACE(std::string(family.family) + " (" + family.model + ")");
        const std::string path = m_dir.file(family.model);
        std::filesystem::copy_file(ExampleModelPath(family.model), path,
                                   std::filesystem::copy_options::overwrite_existing);
        if (family.prepare) {
            CKorvexDoc doc;
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(fw::ReadFileBytes(path, bytes) && doc.LoadFromBytes(bytes));
            family.prepare(doc);
            ASSERT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
            doc.OnCloseDocument();
        }
        const double step = StepOf(path);
        fw::SeedRunRandom(7);
        const double t = FindSaveTime(path, step, family, kFamilySeconds);
        ASSERT_GT(t, 0.0) << "the state never came into play";
        SCOPED_TRACE(FormatString("saved at %.2f s", t).str());
        std::vector<std::string> whole;
        std::vector<uint8_t> saved;
        size_t linesBefore = 0;
        fw::SeedRunRandom(7);
        {
            ModelRun run(path);
            run.Start(step);
            run.RunTo(t);
            if (family.inPlay) {
                EXPECT_TRUE(family.inPlay(run.doc()));
            }
            saved = run.doc().SaveToBytes();
            linesBefore = run.events().size();
            run.RunTo(kFamilySeconds);
            whole = run.events();
        }
        {
            CKorvexDoc doc;
            ASSERT_TRUE(doc.LoadFromBytes(saved));
            // State in no record does not read back.
            if (family.inPlay && !family.unsaved.model) {
                EXPECT_TRUE(family.inPlay(doc)) << "the state read back";
            }
            const std::string difference = DifferenceOfResave(saved, doc.SaveToBytes());
            EXPECT_TRUE(difference.empty()) << "saved again: " << difference;
            doc.OnCloseDocument();
        }
        const std::string file = m_dir.file("saved.emu");
        ASSERT_TRUE(fw::WriteFileBytes(file, saved));
        std::vector<std::string> joined(whole.begin(), whole.begin() + long(linesBefore));
        {
            ModelRun rest(file);
            rest.StartAt(step, t);
            rest.RunTo(kFamilySeconds);
            joined.insert(joined.end(), rest.events().begin(), rest.events().end());
        }
        const size_t at = FirstDifference(whole, joined);
        if (at == std::string::npos) continue;
        const std::string uninterrupted = at < whole.size() ? whole[at] : "(none)";
        const std::string continued = at < joined.size() ? joined[at] : "(none)";
        const UnsavedMember* unsaved = family.unsaved.model ? &family.unsaved : FindUnsavedMember(family.model);
        if (unsaved) {
            EXPECT_TRUE(uninterrupted.find(unsaved->firstChangedText) != std::string::npos ||
                        continued.find(unsaved->firstChangedText) != std::string::npos)
                << unsaved->reason << "\nline " << at << "\n  never saved: " << uninterrupted
                << "\n  saved:       " << continued;
            continue;
        }
        ADD_FAILURE() << "line " << at << " of " << whole.size() << "\n  never saved: " << uninterrupted
                      << "\n  saved:       " << continued;
    }
}

// The job manager's worker saved halfway along its walk with a pallet delivers it when the model is
// opened again: the two parts of the run bring to the sink as many pallets as the run never saved.
TEST_F(SavedRunContinues, TheHostRunsAJobManagerFlowSavedMidWalkToTheSameArrivals) {
    const std::string model = ExampleModelPath("jobmanager-flow.emu");
    auto reached = [](const std::string& out) {
        const size_t at = out.find(" loads made, ");
        return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 13);
    };
    int status = 0;
    const std::string whole = RunHostProgram(m_dir, model + " --step 0.25 --seconds 125 --quiet", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(reached(whole), 9) << whole;
    const std::string first =
        RunHostProgram(m_dir, model + " --step 0.25 --seconds 16 --quiet --save " + m_dir.file("mid.emu"), status);
    ASSERT_EQ(status, 0);
    const std::string rest = RunHostProgram(m_dir, m_dir.file("mid.emu") + " --step 0.25 --seconds 109 --quiet", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(reached(first) + reached(rest), 9) << first << rest;
}

// The host's event lines of a run, the wall clock and its own summary lines left out.
std::vector<std::string> HostEventLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(WithoutWallClock(out));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.rfind("korvex-run:", 0) != 0) lines.push_back(line);
    return lines;
}

// The Brel crane's and the forklift's lines, saved by the host at 75 s (the crane between its
// pick-up and its put-down, the forklift on its script) and run on by it to 300 s, write the lines
// of the run never saved.
TEST_F(SavedRunContinues, TheHostRunsTheCraneAndForkliftFlowsSavedAt75SecondsToTheLinesOfTheRunNeverSaved) {
    CopyExampleDataFiles(m_dir.path().string());
    for (const char* name : {"brel-crane-flow.emu", "lindqor-forklift-flow.emu"}) {
        SCOPED_TRACE(name);
        const std::string model = m_dir.file(name);
        std::filesystem::copy_file(ExampleModelPath(name), model, std::filesystem::copy_options::overwrite_existing);
        int status = -1;
        const std::string whole = RunHostProgram(m_dir, model + " --seconds 300", status);
        ASSERT_EQ(status, 0) << whole;
        const std::string first = RunHostProgram(m_dir, model + " --seconds 75 --save " + m_dir.file("at75.emu"), status);
        ASSERT_EQ(status, 0) << first;
        const std::string rest = RunHostProgram(m_dir, m_dir.file("at75.emu") + " --seconds 225", status);
        ASSERT_EQ(status, 0) << rest;
        const std::vector<std::string> uninterrupted = HostEventLines(whole);
        std::vector<std::string> joined = HostEventLines(first);
        ASSERT_LT(joined.size(), uninterrupted.size());
        for (const std::string& line : HostEventLines(rest)) joined.push_back(line);
        EXPECT_EQ(joined, uninterrupted);
    }
}

// The sub-step markers of every element of the model, by name, and the document's step parity.
struct StepMarkers {
    int parity = 1;
    std::map<std::string, int> markers;
};

void CollectMarkers(const CObList& list, std::map<std::string, int>& markers) {
    for (CObject* o : list) {
        auto* e = static_cast<CGLElement*>(o);
        markers[e->GetName().str()] = e->GetStepMarker();
        CollectMarkers(*e->GetChildList(), markers);
        CollectMarkers(*e->GetChildList2(), markers);
    }
}

StepMarkers MarkersOf(CKorvexDoc& doc) {
    StepMarkers m;
    m.parity = doc.GetStepParity();
    CollectMarkers(doc.GetModelList(), m.markers);
    return m;
}

void GiveMarkers(CKorvexDoc& doc, const StepMarkers& m) {
    doc.SetStepParity(m.parity);
    std::map<std::string, int> present;
    CollectMarkers(doc.GetModelList(), present);
    for (const auto& [name, marker] : m.markers) {
        if (!present.count(name)) continue;
        CGLElement* e = doc.FindElementByName(CString(name.c_str()));
        // The marker becomes the negation of the parity given.
        if (e) e->RefreshStepMarkerIn(&doc, marker ? 0 : 1);
    }
}

// The document's step parity and the loads' sub-step markers are in no record. In jobmanager-flow.emu
// a worker puts pallets on a conveyor; such a pallet once brought the marker of its last ride along,
// and moved or not in its first sub-step by that marker's age. The reopened run writes the lines of
// the run never saved, and giving it every marker and the parity by hand changes nothing.
TEST_F(SavedRunContinues, JobManagerFlowGoesOnAsTheRunNeverSavedWithOrWithoutTheSubStepMarkers) {
    CopyExampleDataFiles(m_dir.path().string());
    const std::string path = m_dir.file("jobmanager-flow.emu");
    std::filesystem::copy_file(ExampleModelPath("jobmanager-flow.emu"), path,
                               std::filesystem::copy_options::overwrite_existing);
    const double step = StepOf(path);
    std::vector<std::string> whole;
    std::map<double, StepMarkers> markers;
    std::map<double, size_t> linesBefore;
    std::map<double, std::vector<uint8_t>> saved;
    {
        ModelRun run(path);
        run.Start(step);
        for (double t : kSaveTimes) {
            run.RunTo(t);
            saved[t] = run.doc().SaveToBytes();
            markers[t] = MarkersOf(run.doc());
            linesBefore[t] = run.events().size();
        }
        run.RunTo(kRunSeconds);
        whole = run.events();
    }
    for (double t : kSaveTimes) {
        SCOPED_TRACE(FormatString("saved at %.2f s", t).str());
        const std::string file = m_dir.file("saved.emu");
        ASSERT_TRUE(fw::WriteFileBytes(file, saved.at(t)));
        for (bool given : {false, true}) {
            std::vector<std::string> joined(whole.begin(), whole.begin() + long(linesBefore.at(t)));
            ModelRun rest(file);
            rest.StartAt(step, t);
            if (given) GiveMarkers(rest.doc(), markers.at(t));
            rest.RunTo(kRunSeconds);
            joined.insert(joined.end(), rest.events().begin(), rest.events().end());
            const size_t at = FirstDifference(whole, joined);
            EXPECT_EQ(at, std::string::npos) << (given ? "markers given" : "markers as read") << ", line " << at
                                             << "\n  never saved: "
                                             << (at < whole.size() ? whole[at] : "(none)") << "\n  saved:       "
                                             << (at < joined.size() ? joined[at] : "(none)");
        }
    }
}

// A save while the worker carries out a keyword of each completion family: opened again, the worker
// completes it as the run never saved does, to the same event lines and with an empty script.
TEST_F(SavedRunContinues, AWorkerSavedMidFamilyCompletesAsTheRunNeverSaved) {
    const Family families[] = {
        {"DELIVER", {{"DELIVER", {{"Device", "C1"}}}}, true},
        {"UNLOAD", {{"UNLOAD", {{"Device", "C1"}}}}, true},
        {"PICKUP_BY_BARCODE",
         {{"PICKUP_BY_BARCODE", {{"Device", "C0"}, {"Barcode", "PB"}}}, {"DELIVER", {{"Device", "C1"}}}},
         false},
        // The stock pick-up and delivery.
        {"LOAD_LOCATION",
         {{"LOAD_LOCATION", {{"Device", "ST"}, {"Location", "01-01-01"}}}, {"DELIVER", {{"Device", "C1"}}}},
         false,
         true},
        {"DELIVER_LOCATION", {{"DELIVER_LOCATION", {{"Device", "ST"}, {"Location", "01-01-01"}}}}, true, true},
        // The hand-over to a worker: C0 hands the pieces of its pallet to the one in the worker's
        // hand, the pallet first at the far end of a long C0, so that the worker waits for it.
        {"PICKUP_FROM_PALLET",
         {{"PICKUP_FROM_PALLET", {{"Device", "C0"}, {"Count", "3"}}}, {"DELIVER", {{"Device", "C1"}}}},
         true,
         false,
         true,
         16.0f,
         0.5f},
    };
    constexpr double kStep = 0.1, kSeconds = 60.0;
    constexpr int kTransferState = 4;
    for (const Family& family : families) {
        SCOPED_TRACE(family.keyword);
        const std::string model = m_dir.file("family.emu");
        SaveFamilyModel(model, family);
        // The sub-steps in which the worker carries the keyword out, and those of them at whose end
        // it still stands in the transfer, its arms or fork out: a save falls in the middle of
        // each. (A save during the reach or the return motion is not among them: the arms' current
        // angles are in no record, and the motion starts again from the rest posture.)
        std::vector<double> during, atDevice;
        std::vector<std::string> whole;
        {
            ModelRun run(model);
            run.Start(kStep);
            for (int tick = 1; tick * kStep <= kSeconds + 1e-9; ++tick) {
                run.RunTo(tick * kStep);
                CGLInstructionListMan* w = WorkerOf(run);
                if (!w || w->m_strCommand != family.keyword || w->m_nState == 0) continue;
                during.push_back(tick * kStep);
                if (w->m_nState == kTransferState) atDevice.push_back(tick * kStep);
            }
            whole = run.events();
            ASSERT_NE(WorkerOf(run), nullptr);
            EXPECT_TRUE(WorkerOf(run)->GetInstructions().IsEmpty());
            EXPECT_EQ(WorkerOf(run)->m_nState, 0);
            EXPECT_EQ(WorkerOf(run)->GetLoad(), nullptr);
        }
        ASSERT_FALSE(during.empty());
        std::vector<double> saveTimes = {during[during.size() / 2]};
        // A transfer that waits for the device (none where it completes within its sub-step).
        if (!atDevice.empty()) saveTimes.push_back(atDevice[atDevice.size() / 2]);
        for (const double t : saveTimes) {
            SCOPED_TRACE(FormatString("saved at %.2f s", t).str());
            std::vector<std::string> joined;
            StepMarkers markers;
            {
                ModelRun first(model);
                first.Start(kStep);
                first.RunTo(t);
                markers = MarkersOf(first.doc());
                ASSERT_TRUE(fw::WriteFileBytes(m_dir.file("mid.emu"), first.doc().SaveToBytes()));
                joined = first.events();
            }
            ModelRun rest(m_dir.file("mid.emu"));
            rest.StartAt(kStep, t);
            // The document's step parity and the sub-step markers are in no record (the entry of
            // jobmanager-flow.emu in the table above): given by hand, so that the rest is compared
            // to the sub-step.
            GiveMarkers(rest.doc(), markers);
            rest.RunTo(kSeconds);
            joined.insert(joined.end(), rest.events().begin(), rest.events().end());
            EXPECT_EQ(joined, whole);
            CGLInstructionListMan* w = WorkerOf(rest);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->GetInstructions().IsEmpty());
            EXPECT_EQ(w->m_nState, 0);
            EXPECT_EQ(w->GetLoad(), nullptr);
        }
    }
}
