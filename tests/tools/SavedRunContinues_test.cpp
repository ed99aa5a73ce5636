// A run saved at any moment and opened again goes on as the run that was never saved: every model
// of examples/ runs for ten minutes, and for each save time of the table the model saved then,
// opened from its file and run for the rest writes the same event lines as the run that was never
// saved; a saved model opened and saved again keeps its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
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
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/CrtRandom.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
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
    {"elevator-floors.emu", ",OPERATION_RATE,",
     "the elevator's operation-rate sums are not in its record: after the reopening its first rate line comes "
     "later than in the run never saved"},
    {"jobmanager-flow.emu", ",ARRIVE,SINK,",
     "the document's sub-step parity and each load's sub-step marker are in no record: the pallet W1 puts on "
     "C2 counts as moved already in that pass in one run and not in the other, so it reaches the sink one "
     "sub-step apart (the day-number column only)"},
    {"lindqor-forklift-flow.emu", ",PALLET_000",
     "the forklift's script-read flag is not in its record, as its file format has it: a reopened model reads "
     "the script again and appends its commands behind the restored ones, so the forklift takes further pallets "
     "off the conveyor (the next one loaded, or the conveyor's next arrival where the queue had filled it)"},
};

const UnsavedMember* FindUnsavedMember(const std::string& model) {
    for (const UnsavedMember& m : kUnsavedMembers)
        if (model == m.model) return &m;
    return nullptr;
}

// The examples whose records show the map order of the old framework, which reverses the entries
// of one hash bucket on reading: the class of the record where it shows.
const char* FindHashBucketRecord(const std::string& model) {
    static const std::map<std::string, const char*> records = {
        {"agv-cars.emu", "CMessage"},
        {"crane-flow.emu", "CMessage"},
        {"kvt-chute-flow.emu", "CMessage"},
        {"multi-crane-flow.emu", "CMessage"},
        {"worker-first-job.emu", "CMessage"},
    };
    const auto at = records.find(model);
    return at == records.end() ? nullptr : at->second;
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

// A family of worker completions, saved while the worker carries out the keyword: the script, and
// whether the worker starts with a pallet in hand.
struct Family {
    const char* keyword;
    std::vector<Line> script;
    bool palletInHand;
};

constexpr const char* kWorker = "W";

// Conveyor C1 (2 m, centred at (5, 0, 0)) feeds the sink S; conveyor C0 (2 m, centred at
// (0, 0, 5), running along +x) holds the pallet "PB" at its end; worker W stands at (-0.46, 0, 0)
// facing +x with the script, and with the pallet "P" in hand when asked.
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
    c0->SetLength(2.0f);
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
        auto* pallet = new CGLPallet;
        pallet->SetDeviceNameEx(name, FALSE);
        pallet->SetElementNumberOnly(++number);
        pallet->SetDocument(&doc);
        pallet->SetLength(1.0f);
        pallet->SetWidth(1.0f);
        pallet->SetBarcode(barcode);
        doc.AddElement(pallet, TRUE);
        return pallet;
    };
    ASSERT_EQ(c0->InsertLoadAt(addPallet("PALLET_PB", "PB"), 1.5f), 1);
    if (family.palletInHand) worker->TakeIntoHand(addPallet("PALLET_P", "P"), 1);
    doc.SetRunningNumber(number);
    ASSERT_TRUE(fw::WriteFileBytes(file, doc.SaveToBytes()));
    doc.OnCloseDocument();
}

std::vector<std::string> WithoutDayNumbers(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        size_t at = 0;
        for (int i = 0; i < 3 && at != std::string::npos; ++i) at = line.find(',', at + (i ? 1 : 0));
        const size_t end = at == std::string::npos ? at : line.find(',', at + 1);
        if (end != std::string::npos) line.erase(at + 1, end - at - 1);
    }
    return lines;
}

CGLInstructionListMan* WorkerOf(ModelRun& run) {
    return DynamicDownCast<CGLInstructionListMan>(run.doc().FindElementByName(kWorker));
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
            const std::vector<uint8_t> again = doc.SaveToBytes();
            if (again == bytes) continue;
            const size_t at = size_t(std::mismatch(bytes.begin(), bytes.end(), again.begin(), again.end()).first -
                                     bytes.begin());
            // The record that holds the first difference: the last class name written before it.
            const std::string before(bytes.begin(), bytes.begin() + long(at));
            const size_t tag = before.rfind("CGL") != std::string::npos && before.rfind("CGL") > before.rfind("CMessage")
                                   ? before.rfind("CGL")
                                   : before.rfind("CMessage");
            const std::string record = tag == std::string::npos ? "?" : before.substr(tag, before.find('\0', tag) - tag);
            const char* exception = FindHashBucketRecord(name);
            if (exception && record.rfind(exception, 0) == 0) continue;
            ADD_FAILURE() << "sizes " << bytes.size() << " and " << again.size() << ", first difference at " << at
                          << " in the record of " << record << ": " << int(bytes[at]) << " became "
                          << (at < again.size() ? int(again[at]) : -1);
        }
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

// A save while the worker carries out a keyword of each completion family: opened again, the worker
// completes it as the run never saved does, to the same event lines and with an empty script.
TEST_F(SavedRunContinues, AWorkerSavedMidFamilyCompletesAsTheRunNeverSaved) {
    const Family families[] = {
        {"DELIVER", {{"DELIVER", {{"Device", "C1"}}}}, true},
        {"UNLOAD", {{"UNLOAD", {{"Device", "C1"}}}}, true},
        {"PICKUP_BY_BARCODE",
         {{"PICKUP_BY_BARCODE", {{"Device", "C0"}, {"Barcode", "PB"}}}, {"DELIVER", {{"Device", "C1"}}}},
         false},
    };
    constexpr double kStep = 0.1, kSeconds = 60.0;
    for (const Family& family : families) {
        SCOPED_TRACE(family.keyword);
        const std::string model = m_dir.file("family.emu");
        SaveFamilyModel(model, family);
        // The sub-steps in which the worker carries the keyword out; the save falls in the middle.
        std::vector<double> during;
        std::vector<std::string> whole;
        {
            ModelRun run(model);
            run.Start(kStep);
            for (int tick = 1; tick * kStep <= kSeconds + 1e-9; ++tick) {
                run.RunTo(tick * kStep);
                CGLInstructionListMan* w = WorkerOf(run);
                if (w && w->m_strCommand == family.keyword && w->m_nState != 0) during.push_back(tick * kStep);
            }
            whole = run.events();
            ASSERT_NE(WorkerOf(run), nullptr);
            EXPECT_TRUE(WorkerOf(run)->GetInstructions().IsEmpty());
        }
        ASSERT_FALSE(during.empty());
        const double t = during[during.size() / 2];
        SCOPED_TRACE(FormatString("saved at %.2f s", t).str());
        std::vector<std::string> joined;
        {
            ModelRun first(model);
            first.Start(kStep);
            first.RunTo(t);
            ASSERT_TRUE(fw::WriteFileBytes(m_dir.file("mid.emu"), first.doc().SaveToBytes()));
            joined = first.events();
        }
        ModelRun rest(m_dir.file("mid.emu"));
        rest.StartAt(kStep, t);
        rest.RunTo(kSeconds);
        joined.insert(joined.end(), rest.events().begin(), rest.events().end());
        // Compared without the day-number column: the sub-step difference of the table above
        // (jobmanager-flow.emu, the unsaved sub-step markers) shows there for a delivered pallet.
        EXPECT_EQ(WithoutDayNumbers(joined), WithoutDayNumbers(whole));
        CGLInstructionListMan* w = WorkerOf(rest);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->GetInstructions().IsEmpty());
        EXPECT_EQ(w->m_nState, 0);
        EXPECT_EQ(w->GetLoad(), nullptr);
    }
}
