// Idle devices left asleep change nothing a run shows: the example line and a small sparse
// warehouse write the same event lines, and save the same bytes mid-run, whether idle devices
// sleep or every device is stepped in every sub-step; and a sleeping device wakes for whatever
// gives it work.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/SparseWarehouse.h"
#include "common/ExampleModelList.h"
#include "common/CraneFlowModel.h"
#include "common/CrossFlowModel.h"
#include "common/GlTestContext.h"
#include "common/HoistCraneFlowModel.h"
#include "common/FirstFlowModel.h"
#include "common/JobRequestRouterModel.h"
#include "common/MergeFlowModel.h"
#include "common/OriconBlenderModel.h"
#include "common/RobotLineModel.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "common/TurnTableFlowModel.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnConveyer.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"
#include "devices/conveyors/turns/GLRightTurnConveyer.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "devices/conveyors/turns/GLTurnTable.h"
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "devices/loads/sources/GLCargoCartSource.h"
#include "devices/loads/sources/GLCartonSource.h"
#include "devices/loads/sources/GLFromFilePartSource.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/sources/GLOriconSource.h"
#include "devices/loads/sources/GLOriconSourceBlender.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/lifting/GLHoistCrane.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "devices/stations/GLRobot2.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "fw/CrtRandom.h"
#include "fw/DateTime.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLHojyuuFusokuJRRouter.h"
#include "logic/rules/GLIntelligentDevice2.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "logic/jobs/JobInfo.h"

namespace {

struct RunRecord {
    std::vector<std::string> events;  // the event lines, wall-clock field masked
    std::vector<uint8_t> savedMidRun;
    std::vector<uint8_t> savedAtEnd;
    int maxSleeping = 0;
    bool watchedSlept = false;  // the first device of the watched class was seen asleep
    // The event lines written and the run's generator when the model was saved mid-run.
    size_t eventsAtSave = 0;
    fw::CrtRandom randomAtSave;
};

// What a run does beside ticking: the class of the device whose sleep it records, and what it does
// to the model after every tick (the same in the runs compared).
struct RunExtras {
    const char* watchClass = nullptr;
    std::function<void(CKorvexDoc&, long)> afterTick;
    // The run's generator to go on from in place of the seed 7 (a run that goes on from a save).
    const fw::CrtRandom* random = nullptr;
};

// The first element of the model whose runtime class is the one named.
CGLElement* FindFirstOfClass(CKorvexDoc& doc, const char* className) {
    for (CObject* o : doc.GetModelList()) {
        auto* element = static_cast<CGLElement*>(o);
        if (std::string(element->GetRuntimeClass()->m_lpszClassName) == className) return element;
    }
    return nullptr;
}

// How the clock advances: fixed steps of 0.1 s, or real time with the ticks' lengths cycling
// through uneven values (the same for both runs compared).
enum class Timing { Fixed, RealTime };

std::string MaskWallClock(const CString& line) {
    std::string text = line.c_str();
    const size_t first = text.find(',');
    const size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second != std::string::npos) text.replace(first + 1, second - first - 1, "--:--:--");
    return text;
}

// Opens the model file, runs it for `seconds` with the seed 7 and records what it writes; saves
// it to bytes after `saveAfter` seconds (none when 0).
RunRecord RunModel(const std::string& path, bool keepAwake, double seconds, double saveAfter,
                   Timing timing = Timing::Fixed, const RunExtras& extras = {}) {
    fw::ManualClock clock;
    fw::ScopedClock scopedClock(clock);
    fw::SeedRunRandom(7);
    if (extras.random) fw::RunRandom() = *extras.random;
    RunRecord record;
    CKorvexDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(CString(path.c_str())));
    CEventLog* log = doc.GetLogFiles().GetEventLog();
    EXPECT_NE(log, nullptr);
    if (!log) return record;
    log->SetLineListener([&record](const CString& line) { record.events.push_back(MaskWallClock(line)); });
    doc.SetKeepDevicesAwake(keepAwake);
    if (timing == Timing::Fixed) doc.OnFixedInterval();
    else doc.OnRealTime();
    doc.SetFixedStep(0.1);
    doc.SetRunLength(0);
    doc.OnStartStop();
    CGLElement* watched = extras.watchClass ? FindFirstOfClass(doc, extras.watchClass) : nullptr;
    EXPECT_TRUE(!extras.watchClass || watched) << extras.watchClass;
    static const double kRealTimeTicks[] = {0.1, 0.1, 0.13, 0.05, 0.05, 0.05, 0.21};
    double elapsed = 0.0;
    bool saved = saveAfter <= 0.0;
    for (long tick = 0; elapsed < seconds - 1e-9; ++tick) {
        double dt = 0.1;
        if (timing == Timing::RealTime) {
            dt = kRealTimeTicks[tick % 7];
            clock.Advance(dt);
        }
        doc.Tick(0.0);
        elapsed += dt;
        record.maxSleeping = std::max(record.maxSleeping, doc.CountSleepingElements());
        if (watched && watched->IsAsleep()) record.watchedSlept = true;
        if (extras.afterTick) extras.afterTick(doc, tick);
        if (!saved && elapsed >= saveAfter - 1e-9) {
            record.savedMidRun = doc.SaveToBytes();
            record.eventsAtSave = record.events.size();
            record.randomAtSave = fw::RunRandom();
            saved = true;
        }
    }
    doc.OnStartStop();
    record.savedAtEnd = doc.SaveToBytes();
    log->SetLineListener(nullptr);
    doc.OnCloseDocument();
    return record;
}

void ExpectSameRun(const RunRecord& asleep, const RunRecord& awake) {
    ASSERT_EQ(asleep.events.size(), awake.events.size());
    for (size_t i = 0; i < asleep.events.size(); ++i) ASSERT_EQ(asleep.events[i], awake.events[i]) << "line " << i;
    EXPECT_TRUE(asleep.savedMidRun == awake.savedMidRun) << "the files saved mid-run differ";
    EXPECT_TRUE(asleep.savedAtEnd == awake.savedAtEnd) << "the files saved at the end differ";
    EXPECT_EQ(awake.maxSleeping, 0);
}

std::string WriteWarehouse(const ScratchDir& dir, int lines) {
    CKorvexDoc doc;
    bench::BuildSparseWarehouse(doc, lines);
    const std::string path = dir.file("warehouse.emu");
    EXPECT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
    return path;
}

// A box source at random intervals of 3 to 9 s, three conveyors and a sink; tune, when given,
// changes the model before it is saved.
std::string WriteBoxLine(const ScratchDir& dir, const std::function<void(CKorvexDoc&)>& tune = {}) {
    CKorvexDoc doc;
    {
        CHeadlessUiHost host;
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        auto* source = new CGLPartSource;
        source->SetDeviceNameEx("PART_SOURCE_00001", FALSE);
        source->SetElementNumberOnly(1);
        source->SetPartInterval(4.2f);
        source->SetRandomInterval(1);
        source->SetMinInterval(3.0f);
        source->SetMaxInterval(9.0f);
        doc.AddElement(source, TRUE);
        int number = 1;
        CGLElement* last = bench::AddConveyorRun(doc, source, 3, 2.0f, 0.0f, 2.0f, 0.7f, number);
        bench::AddSinkAfter(doc, last, 7.0f, -0.5f, number);
        doc.SetRunningNumber(number);
        if (tune) tune(doc);
    }
    const std::string path = dir.file("boxes.emu");
    EXPECT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
    return path;
}

} // namespace

TEST(IdleSleep, ABoxLineRunsAnHourTheSameAsleepAndAwake) {
    ScratchDir dir;
    const std::string path = WriteBoxLine(dir);
    const RunRecord asleep = RunModel(path, false, 3600.0, 2000.0);
    const RunRecord awake = RunModel(path, true, 3600.0, 2000.0);
    EXPECT_GT(asleep.events.size(), 1000u);
    EXPECT_GT(asleep.maxSleeping, 0);
    ExpectSameRun(asleep, awake);
}

TEST(IdleSleep, TheExampleLineRunsAnHourTheSameAsleepAndAwake) {
    ScratchDir dir;
    const std::string path = dir.file("flow.emu");
    ASSERT_TRUE(fw::WriteFileBytes(path, FirstFlowModelBytes()));
    const RunRecord asleep = RunModel(path, false, 3600.0, 1800.0);
    const RunRecord awake = RunModel(path, true, 3600.0, 1800.0);
    EXPECT_GT(asleep.events.size(), 1000u);
    EXPECT_GT(asleep.maxSleeping, 0);
    ExpectSameRun(asleep, awake);

    // The model saved mid-run goes on from the file alike too.
    const std::string middle = dir.file("middle.emu");
    ASSERT_TRUE(fw::WriteFileBytes(middle, asleep.savedMidRun));
    const RunRecord asleepAfter = RunModel(middle, false, 1800.0, 900.0);
    const RunRecord awakeAfter = RunModel(middle, true, 1800.0, 900.0);
    EXPECT_GT(asleepAfter.events.size(), 300u);
    ExpectSameRun(asleepAfter, awakeAfter);
}

TEST(IdleSleep, TheExampleLineInRealTimeWithUnevenTicksRunsTheSame) {
    ScratchDir dir;
    const std::string path = dir.file("flow.emu");
    ASSERT_TRUE(fw::WriteFileBytes(path, FirstFlowModelBytes()));
    const RunRecord asleep = RunModel(path, false, 900.0, 450.0, Timing::RealTime);
    const RunRecord awake = RunModel(path, true, 900.0, 450.0, Timing::RealTime);
    EXPECT_GT(asleep.events.size(), 200u);
    ExpectSameRun(asleep, awake);
}

TEST(IdleSleep, ASmallSparseWarehouseRunsAnHourTheSameAsleepAndAwake) {
    ScratchDir dir;
    const int lines = 12;
    const std::string path = WriteWarehouse(dir, lines);
    const RunRecord asleep = RunModel(path, false, 3600.0, 1234.5);
    const RunRecord awake = RunModel(path, true, 3600.0, 1234.5);
    EXPECT_GT(asleep.events.size(), 5000u);
    // Most of the warehouse sleeps: at some moment at least three devices in four.
    EXPECT_GE(asleep.maxSleeping, lines * 10 * 3 / 4);
    ExpectSameRun(asleep, awake);
}

TEST(IdleSleep, TheExampleModelsAreFound) { EXPECT_GE(StandaloneExampleModels().size(), 10u); }

// Every example model runs an hour alike asleep and awake, one test each (together they take
// minutes). Each runs from a copy in a scratch folder: what a model writes beside itself stays
// there.
class IdleSleepExample : public ::testing::TestWithParam<std::string> {};

TEST_P(IdleSleepExample, RunsTheSameAsleepAndAwake) {
    ScratchDir dir;
    CopyExampleDataFiles(dir.path().string());
    const std::string model = dir.file(GetParam());
    std::filesystem::copy_file(SourceTreeFolder() + "/examples/" + GetParam(), model);
    const RunRecord asleep = RunModel(model, false, 3600.0, 1800.0);
    const RunRecord awake = RunModel(model, true, 3600.0, 1800.0);
    // The one example whose schedule writes no event line is compared by its saves alone.
    EXPECT_EQ(asleep.events.empty(), GetParam() == "batch-schedule.emu");
    ExpectSameRun(asleep, awake);
}

INSTANTIATE_TEST_SUITE_P(Examples, IdleSleepExample, ::testing::ValuesIn(StandaloneExampleModels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return ExampleTestName(info.param); });

// A model saved while loads move goes on from its file as the run that was never interrupted,
// asleep and awake. The step parity is not in the file: a load made after the reopening (a source's
// pallet a few seconds after the save) must take its first move in the same sub-step as it would
// have in the run that went on (it was a tick late when a new load's first move hung on the parity).
TEST(IdleSleep, AModelSavedMidRunWhileLoadsMoveGoesOnFromTheFileAsTheRunNeverInterrupted) {
    ScratchDir dir;
    const std::string models[] = {WriteWarehouse(dir, 12), WriteBoxLine(dir)};
    for (const std::string& path : models) {
        SCOPED_TRACE(path);
        for (bool keepAwake : {false, true}) {
            const RunRecord whole = RunModel(path, keepAwake, 1800.0, 900.05);
            EXPECT_GT(whole.maxSleeping + int(keepAwake), 0);
            const std::string middle = dir.file("middle.emu");
            ASSERT_TRUE(fw::WriteFileBytes(middle, whole.savedMidRun));
            // The generator is not part of the model: the run goes on with the one the save left.
            RunExtras extras;
            extras.random = &whole.randomAtSave;
            const RunRecord rest = RunModel(middle, keepAwake, 899.9, 0.0, Timing::Fixed, extras);
            const std::vector<std::string> expected(whole.events.begin() + std::ptrdiff_t(whole.eventsAtSave),
                                                    whole.events.end());
            EXPECT_GT(expected.size(), 100u);
            ASSERT_EQ(rest.events.size(), expected.size()) << (keepAwake ? "awake" : "asleep");
            for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(rest.events[i], expected[i]) << "line " << i;
            EXPECT_TRUE(rest.savedAtEnd == whole.savedAtEnd);
        }
    }
}

// ---- Every family that sleeps -------------------------------------------------------------------

namespace {

// One device family in a small model: how the model is built, the class watched, what the run does
// after each tick, and an action that wakes the family's device once it sleeps.
struct FamilyCase {
    const char* family;
    std::function<void(CKorvexDoc&, const ScratchDir&)> build;
    std::function<void(CKorvexDoc&, long)> afterTick;
    std::function<void(CGLElement*)> wake;
};

std::string WriteFamilyModel(const ScratchDir& dir, const FamilyCase& c) {
    CKorvexDoc doc;
    {
        // Ctrl held: the devices keep their built-in defaults whatever settings file there is.
        CHeadlessUiHost host;
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        c.build(doc, dir);
    }
    const std::string path = dir.file(std::string(c.family) + ".emu");
    EXPECT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
    return path;
}

// The source as the first device of a line: a 10 m conveyor at 2 m/s into a sink.
void AddSourceLine(CKorvexDoc& doc, CGLElement* source, const char* name) {
    source->SetDeviceNameEx(name, FALSE);
    source->SetElementNumberOnly(1);
    source->SetPosition(-0.5f, 0.0f, -0.5f);
    doc.AddElement(source, TRUE);
    AddConveyorIntoSink(doc, source);
}

// Pallet sources at random intervals of 4 to 19 s in place of their fixed ones.
void RandomizeSources(std::initializer_list<CGLPalletSource*> sources) {
    for (CGLPalletSource* source : sources) {
        source->SetRandomGeneration(1);
        source->SetRandomGenerationMinTime(4.0f);
        source->SetRandomGenerationMaxTime(19.0f);
    }
}

// A record for the shortage router of the given kind (1 a shortage, 3 a replenishment trigger),
// asked for by the line's conveyor, whose record row holds the key of the manager to replenish.
CJobInfo* ShortageRecord(CKorvexDoc& doc, int kind, const char* key) {
    auto* record = new CJobInfo(doc.FindElementByName("CONVEYER_00002"), nullptr);
    record->m_nJobDetailType = kind;
    record->m_nJobType = 1;
    record->m_strRequestDeviceName = "CONVEYER_00002";
    record->m_strRequestLocation = "L";
    record->m_strProductCode = "P";
    auto* row = new CStringArrayObject;
    row->m_texts.SetSize(CGLHojyuuFusokuJRRouter::kKeyColumn + 1);
    row->m_texts.SetAt(CGLHojyuuFusokuJRRouter::kKeyColumn, key);
    record->SetRecord(row);
    return record;
}

// A picked folding container of three pieces put at the start of the blender's input.
void FeedPickedContainer(CKorvexDoc& doc) {
    auto* input = DynamicDownCast<CGLConveyer>(doc.FindElementByName("CONVEYER_00004"));
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->AcceptLoadAt(MakeIncomingContainer(doc, 3, 1), 0.5));
}

// An IP network fed by loads: two box sources at random intervals into A and B, merged by a
// divide device into C, spread by a second one over E (which makes boxes for a part sink) and the
// sink-type F.
void BuildIpNetwork(CKorvexDoc& doc) {
    int number = 0;
    auto add = [&](CGLElement* e, const char* name) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetPosition(float(number), 0.0f, 0.0f);
        doc.AddElement(e, TRUE);
        return e;
    };
    auto ip = [&](const char* name, double holdH, int type) {
        auto* device = static_cast<CGLIntelligentDevice2*>(add(new CGLIntelligentDevice2, name));
        device->SetHoldH(holdH);
        device->SetDeviceType(type);
        return device;
    };
    auto connect = [](CGLElement* from, CGLElement* to) {
        from->SetNextDevice(to);
        to->SetPreviousDevice(from);
    };
    CGLIntelligentDevice2* a = ip("IP_A", 3.0, 0);
    CGLIntelligentDevice2* b = ip("IP_B", 2.0, 0);
    CGLIntelligentDevice2* merge = ip("IP_MERGE", 0.0, 2);
    CGLIntelligentDevice2* c = ip("IP_C", 4.0, 0);
    CGLIntelligentDevice2* spread = ip("IP_SPREAD", 0.0, 2);
    CGLIntelligentDevice2* e = ip("IP_E", 0.0, 0);
    CGLIntelligentDevice2* f = ip("IP_F", 0.0, 0);
    e->SetFlowCapacity(0.5);
    f->SetFlowCapacity(0.3);
    f->SetSink(1);
    const float intervals[][2] = {{4.0f, 19.0f}, {7.0f, 23.0f}};
    CGLIntelligentDevice2* fed[] = {a, b};
    for (int i = 0; i < 2; ++i) {
        auto* source = static_cast<CGLPartSource*>(add(new CGLPartSource, i ? "PART_SOURCE_B" : "PART_SOURCE_A"));
        source->SetRandomInterval(1);
        source->SetMinInterval(intervals[i][0]);
        source->SetMaxInterval(intervals[i][1]);
        connect(source, fed[i]);
        connect(fed[i], merge);
    }
    connect(merge, c);
    connect(c, spread);
    connect(spread, e);
    connect(spread, f);
    connect(e, add(new CGLPartSink, "PART_SINK_E"));
    doc.SetRunningNumber(number);
}

const FamilyCase kFamilies[] = {
    {"CGLIntelligentDevice2", [](CKorvexDoc& doc, const ScratchDir&) { BuildIpNetwork(doc); }, nullptr,
     [](CGLElement* e) { EXPECT_TRUE(e->AcceptLoad(e->GetDocument()->CreatePallet())); }},
    {"CGLCrane", [](CKorvexDoc& doc, const ScratchDir&) { BuildCraneFlowModel(doc); }, nullptr,
     [](CGLElement* e) { e->AddJob(CraneWorkMessage(0, "", 1, 1, 1)); }},
    {"CGLHoistCrane",
     [](CKorvexDoc& doc, const ScratchDir&) { RandomizeSources({BuildHoistCraneFlowModel(doc).source}); }, nullptr,
     [](CGLElement* e) {
         auto job = std::make_unique<CMessage>();
         job->SetString("ElementName", "ANY");
         e->AddJob(std::move(job));
     }},
    {"CGLSectionConveyer",
     [](CKorvexDoc& doc, const ScratchDir&) {
         BuildSectionFlowModel(doc);
         RandomizeSources({DynamicDownCast<CGLPalletSource>(doc.FindElementByName("PALLET_SOURCE_00001")),
                           DynamicDownCast<CGLPalletSource>(doc.FindElementByName("PALLET_SOURCE_00002"))});
     },
     nullptr,
     [](CGLElement* e) { EXPECT_TRUE(e->AcceptLoad(e->GetDocument()->CreatePallet())); }},
    {"CGLMergeConveyer",
     [](CKorvexDoc& doc, const ScratchDir&) {
         MergeFlowParts parts = BuildMergeFlowModel(doc, 1);
         RandomizeSources({parts.sourceA, parts.sourceB});
     },
     nullptr, [](CGLElement* e) { e->ReceiveMessage(std::make_unique<CMessage>()); }},
    {"CGLLRMergeConveyer",
     [](CKorvexDoc& doc, const ScratchDir&) {
         LRMergeFlowParts parts = BuildLRMergeFlowModel(doc, 0);
         RandomizeSources({parts.sourceA, parts.sourceB});
     },
     nullptr,
     [](CGLElement* e) {
         CMessageValue value;
         value.SetFloat(0.7f);
         e->SetValueByName("Speed", value);
     }},
    {"CGLCrossConveyer",
     [](CKorvexDoc& doc, const ScratchDir&) {
         CrossFlowParts parts = BuildCrossFlowModel(doc, 0, true);
         RandomizeSources({parts.sourceA, parts.sourceB});
     },
     nullptr, [](CGLElement* e) { EXPECT_TRUE(e->AcceptLoad(e->GetDocument()->CreatePallet())); }},
    {"CGLTurnTable",
     [](CKorvexDoc& doc, const ScratchDir&) {
         BuildTurnTableFlowModel(doc);
         RandomizeSources({DynamicDownCast<CGLPalletSource>(doc.FindElementByName("PALLET_SOURCE_00001"))});
     },
     nullptr, [](CGLElement* e) { static_cast<CGLTurnTable*>(e)->SetRotateTime(3.0f); }},
    {"CGLPalletOfBaraSource",
     [](CKorvexDoc& doc, const ScratchDir&) {
         auto* source = new CGLPalletOfBaraSource;
         source->SetPartInterval(7.3f);
         AddSourceLine(doc, source, "PALLET_OF_BARA_SOURCE_00001");
     },
     nullptr, [](CGLElement* e) { static_cast<CGLPalletOfBaraSource*>(e)->SetPartInterval(2.0f); }},
    {"CGLOriconSource",
     [](CKorvexDoc& doc, const ScratchDir&) {
         auto* source = new CGLOriconSource;
         source->SetPartInterval(4.1f);
         AddSourceLine(doc, source, "ORICON_SOURCE_00001");
     },
     nullptr, [](CGLElement* e) { static_cast<CGLOriconSource*>(e)->SetBatchOperation(1); }},
    {"CGLOriconSourceBlender",
     [](CKorvexDoc& doc, const ScratchDir&) {
         OriconBlenderModel model = BuildOriconBlenderModel(doc);
         model.blender->SetRandomGeneration(1);
         model.blender->SetRandomGenerationMinTime(1.0f);
         model.blender->SetRandomGenerationMaxTime(6.0f);
         const float positions[] = {8.0f, 5.0f, 2.0f};
         for (size_t i = 0; i < model.incoming.size(); ++i)
             EXPECT_TRUE(model.input->AcceptLoadAt(model.incoming[i], positions[i]));
     },
     // A picked container every 40 s.
     [](CKorvexDoc& doc, long tick) {
         if (tick % 400 == 399) FeedPickedContainer(doc);
     },
     [](CGLElement* e) { static_cast<CGLOriconSourceBlender*>(e)->SetInterval(3.0f); }},
    {"CGLCargoCartSource",
     [](CKorvexDoc& doc, const ScratchDir&) {
         auto* source = new CGLCargoCartSource;
         source->SetInterval(3.0f);
         AddSourceLine(doc, source, "CARGO_CART_SOURCE_00001");
     },
     // A cart asked for every 25 s.
     [](CKorvexDoc& doc, long tick) {
         if (tick % 250 == 0)
             DynamicDownCast<CGLCargoCartSource>(doc.FindElementByName("CARGO_CART_SOURCE_00001"))->RequestCargoCart();
     },
     [](CGLElement* e) { static_cast<CGLCargoCartSource*>(e)->RequestCargoCart(); }},
    {"CGLCartonSource",
     [](CKorvexDoc& doc, const ScratchDir&) {
         auto* source = new CGLCartonSource(0, 0, 0, "CARTONSOURCE_00001", 1, 0, &doc);
         source->SetInterval(6.5f);
         source->SetRemainingCount(60);
         AddSourceLine(doc, source, "CARTONSOURCE_00001");
     },
     nullptr, [](CGLElement* e) { static_cast<CGLCartonSource*>(e)->SetRemainingCount(5); }},
    {"CGLFromFilePartSource",
     [](CKorvexDoc& doc, const ScratchDir& dir) {
         // Fewer lines than the run takes boxes: the source goes on trying once they are used up.
         std::string lines;
         for (int i = 0; i < 90; ++i) lines += FormatString("CODE%03d\n", i).c_str();
         const std::string data = dir.file("barcodes.dat");
         ASSERT_TRUE(fw::WriteFileBytes(data, std::vector<uint8_t>(lines.begin(), lines.end())));
         auto* source = new CGLFromFilePartSource(0, 0, 0, "FROM_FILE_PART_SOURCE_00001", 1, 0, &doc);
         source->SetInterval(5.7f);
         source->SetDataFileName(CString(data.c_str()));
         AddSourceLine(doc, source, "FROM_FILE_PART_SOURCE_00001");
     },
     nullptr, [](CGLElement* e) { static_cast<CGLFromFilePartSource*>(e)->SetInterval(1.0f); }},
    {"CGLRobot",
     [](CKorvexDoc& doc, const ScratchDir&) {
         BuildRobotLineModel(doc);
         RandomizeSources({DynamicDownCast<CGLPalletSource>(doc.FindElementByName("PALLET_SOURCE_00001"))});
     },
     nullptr, [](CGLElement* e) { EXPECT_TRUE(e->AcceptLoad(e->GetDocument()->CreatePallet())); }},
    {"CGLLinearTrackSystem",
     [](CKorvexDoc& doc, const ScratchDir&) {
         // A shuttle warehouse of six levels storing a box from its level-1 input station every
         // 30 s; automatic shipping off, so between two boxes it only measures its rate.
         auto* system = new CGLLinearTrackSystem(0.0f, 0.0f, 0.0f, "SYSTEM_STREAMER_00001", 1, &doc);
         system->SetAutoMode(0);
         doc.AddElement(system, TRUE);
         doc.SetRunningNumber(1);
         CCommandTable commands;
         doc.AddDocumentCommands(commands);
         for (int i = 0; i < 6; ++i) {
             doc.ClearSelection();
             doc.SelectElement(system);
             ASSERT_TRUE(commands.Execute(33017));
         }
         auto* in = new CGLInputSection(0.0f, 0.0f, 0.0f, "INPUT_00008", 8, &doc, system);
         doc.AddElement(in, TRUE);
         ASSERT_EQ(system->AddInputSection(in), 1);
         auto* source = new CGLPartSource;
         source->SetDeviceNameEx("PART_SOURCE_00009", FALSE);
         source->SetElementNumberOnly(9);
         source->SetDocument(&doc);
         source->SetPartInterval(30.0f);
         doc.AddElement(source, TRUE);
         source->SetNextDevice(in);
         doc.SetRunningNumber(9);
     },
     nullptr, [](CGLElement* e) { e->AddJob(std::make_unique<CMessage>()); }},
    {"CGLJobRequestRouter",
     [](CKorvexDoc& doc, const ScratchDir&) {
         BuildJobRequestRouterModel(doc, "WAIT,3");
         RandomizeSources({DynamicDownCast<CGLPalletSource>(doc.FindElementByName("PALLET_SOURCE_00001"))});
     },
     nullptr,
     [](CGLElement* e) { static_cast<CGLJobRequestRouter*>(e)->RequestJob("CONVEYER_00002", "", 1, nullptr); }},
    {"CGLRobot2",
     [](CKorvexDoc& doc, const ScratchDir&) {
         // Source -> 3 m conveyor -> pick-and-place robot (sensor 1 m before the conveyor's end) -> sink.
         auto* source = new CGLPalletSource;
         source->SetLength(0.4f);
         source->SetWidth(0.3f);
         source->SetHeight(0.2f);
         source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
         source->SetElementNumberOnly(1);
         source->SetPosition(-6.0f, 0.0f, 0.0f);
         doc.AddElement(source, TRUE);
         RandomizeSources({source});
         int number = 1;
         CGLElement* conveyor = bench::AddConveyorRun(doc, source, 1, -4.0f, 0.0f, 3.0f, 1.0f, number);
         auto* robot = new CGLRobot2;
         robot->SetDeviceNameEx("ROBOT2", FALSE);
         robot->SetElementNumberOnly(++number);
         robot->SetPreviousSensorPosition(1.0f);
         doc.AddElement(robot, TRUE);
         ConnectElements(conveyor, robot, 0, 0, 0);
         bench::AddSinkAfter(doc, robot, 3.0f, 0.0f, number);
         doc.SetRunningNumber(number);
     },
     nullptr, [](CGLElement* e) { e->AddJob(std::make_unique<CMessage>()); }},
    {"CGLHojyuuFusokuJRRouter",
     [](CKorvexDoc& doc, const ScratchDir&) {
         // Beside the job request router's line, a shortage router "S" over the same managers:
         // A replenishes "P1", B "P2".
         BuildJobRequestRouterModel(doc, "WAIT,3");
         auto* shortage = new CGLHojyuuFusokuJRRouter;
         shortage->SetDeviceNameEx("S", FALSE);
         shortage->SetElementNumberOnly(doc.GetRunningNumber() + 1);
         shortage->SetPosition(0.0f, 0.0f, 5.0f);
         doc.AddElement(shortage, TRUE);
         doc.SetRunningNumber(doc.GetRunningNumber() + 1);
         const char* const keys[] = {"P1", "P2"};
         for (int i = 0; i < 2; ++i) {
             auto* manager = DynamicDownCast<CGLJobManager>(doc.FindElementByName(kJobRequestRouterManagers[i]));
             ASSERT_NE(manager, nullptr);
             manager->SetBatchProcessID(keys[i]);
             shortage->AddControlLink1(CGLJobRequestRouter::kRequestLinkName, manager);
             manager->AddControlLink2(CGLJobRequestRouter::kRequestLinkName, shortage);
         }
     },
     // Every 20 s a shortage for P1 or P2, in turn, released 7 s later by its replenishment trigger.
     [](CKorvexDoc& doc, long tick) {
         auto* shortage = DynamicDownCast<CGLHojyuuFusokuJRRouter>(doc.FindElementByName("S"));
         if (tick % 200 == 50) shortage->AcceptShortageRequest(ShortageRecord(doc, 1, tick % 400 == 50 ? "P1" : "P2"));
         if (tick % 200 == 120) shortage->AcceptShortageRequest(ShortageRecord(doc, 3, ""));
     },
     [](CGLElement* e) {
         static_cast<CGLHojyuuFusokuJRRouter*>(e)->AcceptShortageRequest(ShortageRecord(*e->GetDocument(), 3, ""));
     }},
};

} // namespace

TEST(IdleSleep, EachFamilySleepsInASmallModelAndRunsTheSameAsleepAndAwake) {
    for (const FamilyCase& c : kFamilies) {
        SCOPED_TRACE(c.family);
        ScratchDir dir;
        const std::string path = WriteFamilyModel(dir, c);
        const RunExtras extras{c.family, c.afterTick};
        const RunRecord asleep = RunModel(path, false, 1200.0, 487.3, Timing::Fixed, extras);
        const RunRecord awake = RunModel(path, true, 1200.0, 487.3, Timing::Fixed, extras);
        EXPECT_GT(asleep.events.size(), 50u);
        EXPECT_TRUE(asleep.watchedSlept);
        ExpectSameRun(asleep, awake);
    }
}

TEST(IdleSleep, EachFamilyWakesForWhatGivesItWork) {
    for (const FamilyCase& c : kFamilies) {
        SCOPED_TRACE(c.family);
        ScratchDir dir;
        const std::string path = WriteFamilyModel(dir, c);
        CKorvexDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(CString(path.c_str())));
        doc.OnFixedInterval();
        doc.SetFixedStep(0.1);
        doc.SetRunLength(0);
        doc.OnStartStop();
        CGLElement* device = FindFirstOfClass(doc, c.family);
        ASSERT_NE(device, nullptr);
        for (long tick = 0; tick < 3000 && !device->IsAsleep(); ++tick) {
            doc.Tick(0.0);
            if (c.afterTick) c.afterTick(doc, tick);
        }
        ASSERT_TRUE(device->IsAsleep());
        c.wake(device);
        EXPECT_FALSE(device->IsAsleep());
        doc.OnStartStop();
        doc.OnCloseDocument();
    }
}

// ---- Waking ---------------------------------------------------------------------------------------

namespace {

// A running document of one line (source, conveyor, sink) ticked until the conveyor sleeps.
struct SleepingLine {
    // The wall clock stands still: the elapsed wall time a save holds is the same in every run.
    fw::ManualClock clock;
    fw::ScopedClock scopedClock{clock};
    ScratchDir dir;
    CKorvexDoc doc;
    CGLPalletSource* source = nullptr;
    CGLConveyer* conveyor = nullptr;
    CGLPartSink* sink = nullptr;

    SleepingLine() {
        bench::BuildSparseWarehouse(doc, 1);
        source = DynamicDownCast<CGLPalletSource>(doc.FindElementByName("PALLET_SOURCE_00001"));
        conveyor = DynamicDownCast<CGLConveyer>(doc.FindElementByName("CONVEYER_00002"));
        sink = DynamicDownCast<CGLPartSink>(doc.FindElementByName("PART_SINK_00010"));
        doc.OnFixedInterval();
        doc.SetFixedStep(0.1);
        doc.SetRunLength(0);
        doc.OnStartStop();
        doc.Tick(0.0);
    }
};

} // namespace

TEST(IdleSleep, AnEmptyConveyorSleepsAndWhatGivesItWorkWakesIt) {
    struct Case {
        const char* what;
        std::function<void(SleepingLine&)> act;
    };
    const Case cases[] = {
        {"a load handed over", [](SleepingLine& l) {
             auto* pallet = l.doc.CreatePallet();
             EXPECT_TRUE(l.conveyor->AcceptLoad(pallet));
         }},
        {"a load put down on it", [](SleepingLine& l) {
             EXPECT_TRUE(l.conveyor->AcceptLoadAt(l.doc.CreatePallet(), 1.0));
         }},
        {"a message", [](SleepingLine& l) { l.conveyor->ReceiveMessage(std::make_unique<CMessage>()); }},
        {"the power", [](SleepingLine& l) { l.conveyor->RequestPower(0); }},
        {"a control link", [](SleepingLine& l) { l.conveyor->AddControlLink1("ControlConnect1", l.sink); }},
        {"its reset", [](SleepingLine& l) { l.conveyor->Reset(); }},
        {"the document's reset", [](SleepingLine& l) { l.doc.OnReset(); }},
        {"the run stopped", [](SleepingLine& l) { l.doc.OnStartStop(); }},
        {"every device kept awake", [](SleepingLine& l) { l.doc.SetKeepDevicesAwake(TRUE); }},
    };
    for (const Case& c : cases) {
        SleepingLine line;
        ASSERT_TRUE(line.conveyor->IsAsleep()) << c.what;
        ASSERT_TRUE(line.sink->IsAsleep()) << c.what;
        c.act(line);
        EXPECT_FALSE(line.conveyor->IsAsleep()) << c.what;
    }
}

TEST(IdleSleep, ADeviceKeptAwakeOrSteppedOutsideAPassNeverSleeps) {
    SleepingLine line;
    line.doc.SetKeepDevicesAwake(TRUE);
    for (int i = 0; i < 10; ++i) line.doc.Tick(0.0);
    EXPECT_EQ(line.doc.CountSleepingElements(), 0);
    line.doc.SetKeepDevicesAwake(FALSE);
    // A step a caller makes itself (not the document's pass) leaves the device awake.
    line.conveyor->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_FALSE(line.conveyor->IsAsleep());
    line.doc.Tick(0.0);
    EXPECT_TRUE(line.conveyor->IsAsleep());
}

TEST(IdleSleep, ASourceSleepsUntilItsPalletIsDueAndAnEditWakesIt) {
    SleepingLine line;
    // The first pallet of the first line is due after 5 s: the source sleeps until then.
    EXPECT_TRUE(line.source->IsAsleep());
    for (int i = 0; i < 48 && line.source->IsAsleep(); ++i) line.doc.Tick(0.0);
    EXPECT_TRUE(line.source->IsAsleep());
    line.doc.Tick(0.0);
    line.doc.Tick(0.0);
    EXPECT_EQ(line.source->GetCurrentGenerationCount(), 1);
    // The pallet is on the first conveyor, which carries it asleep towards its end.
    EXPECT_TRUE(line.conveyor->IsCruising());
    EXPECT_EQ(line.conveyor->GetChildList()->GetCount(), 1);

    SleepingLine edited;
    ASSERT_TRUE(edited.source->IsAsleep());
    edited.source->SetInterval(0.15f);
    EXPECT_FALSE(edited.source->IsAsleep());
    edited.doc.Tick(0.0);
    edited.doc.Tick(0.0);
    EXPECT_EQ(edited.source->GetCurrentGenerationCount(), 1);
}

TEST(IdleSleep, ASleeperRemovedFromTheModelLeavesNoTimerBehind) {
    SleepingLine line;
    ASSERT_TRUE(line.source->IsAsleep());
    line.doc.RemoveElement(line.source, 1);
    // The source's wake would have come after 5 s; the ticks past it touch nothing deleted.
    for (int i = 0; i < 100; ++i) line.doc.Tick(0.0);
    EXPECT_EQ(line.doc.FindElementByName("PALLET_SOURCE_00001"), nullptr);
}

// ---- Cruising: a conveyor asleep with loads on it --------------------------------------------------

namespace {

// A pallet source at random intervals of 3 to 11 s and four conveyors of different lengths and
// speeds (loads close up where a slower conveyor follows a faster one), into a sink or, without
// one, to a stop at the last conveyor's end, where the loads queue back to the source.
std::string WriteCruiseLine(const ScratchDir& dir, bool withSink) {
    CKorvexDoc doc;
    {
        CHeadlessUiHost host;
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        auto* source = new CGLPalletSource;
        source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
        source->SetElementNumberOnly(1);
        source->SetInterval(4.0f);
        source->SetRandomGeneration(1);
        source->SetRandomGenerationMinTime(3.0f);
        source->SetRandomGenerationMaxTime(11.0f);
        source->SetPosition(0.0f, 0.0f, -0.5f);
        doc.AddElement(source, TRUE);
        int number = 1;
        CGLElement* previous = source;
        const float lengths[] = {3.0f, 7.0f, 2.0f, 5.5f};
        const float speeds[] = {0.5f, 1.0f, 0.8f, 1.2f};
        float x = 1.5f;
        for (int i = 0; i < 4; ++i) {
            previous = bench::AddConveyorRun(doc, previous, 1, x, 0.0f, lengths[i], speeds[i], number);
            x += lengths[i];
        }
        if (withSink) bench::AddSinkAfter(doc, previous, x, -0.5f, number);
        doc.SetRunningNumber(number);
    }
    const std::string path = dir.file(withSink ? "cruise.emu" : "cruise-open.emu");
    EXPECT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
    return path;
}

CGLConveyer* CruiseConveyor(CKorvexDoc& doc, int number) {
    return DynamicDownCast<CGLConveyer>(doc.FindElementByName(FormatString("CONVEYER_%05d", number)));
}

// What a run reads of the conveyors between ticks (compared between the runs), and how often a
// read found its conveyor cruising (the asleep run only).
struct CruiseReads {
    std::vector<double> values;
    int whileCruising = 0;
};

// Reads every conveyor of the cruise line now and then, the way a planner's tools do: the entry
// space, the carry distance (the last move behind the head), a value by name, the last load, the
// hand-over offset, the head's world position, and once the property sheet opened and applied.
std::function<void(CKorvexDoc&, long)> ReadConveyors(CruiseReads& reads) {
    return [&reads](CKorvexDoc& doc, long tick) {
        for (int number = 2; number <= 5; ++number) {
            CGLConveyer* c = CruiseConveyor(doc, number);
            const long t = tick + number;
            if (t % 7 != 0 && t % 11 != 0 && tick != 4321) continue;
            if (c->IsCruising()) ++reads.whileCruising;
            if (t % 7 == 0) reads.values.push_back(c->GetEntrySpace(nullptr, nullptr));
            if (t % 7 == 0) reads.values.push_back(c->GetCarryLength());
            if (t % 14 == 0) {
                CMessageValue value;
                EXPECT_TRUE(c->GetValueByName("RemainSpace", value));
                reads.values.push_back(value.GetFloat());
            }
            if (t % 11 == 0) {
                CGLElement* last = c->GetLastLoad(nullptr);
                reads.values.push_back(last ? last->GetX() : -1.0);
                reads.values.push_back(c->GetHandOverOffset(nullptr, nullptr, 0.7f));
            }
            if (t % 22 == 0) {
                if (CGLElement* head = c->GetHeadLoad()) {
                    float x = 0, y = 0, z = 0;
                    head->GetWorldPosition(&x, &y, &z);
                    reads.values.insert(reads.values.end(), {x, y, z});
                }
            }
            if (tick == 4321) {
                EXPECT_TRUE(c->EditProperties());
                c->ApplyProperties();
                c->DestroyProperties();
            }
        }
    };
}

} // namespace

TEST(IdleSleep, LoadsCruisingOnConveyorsRunTheSameAsleepAndAwake) {
    struct Case {
        const char* what;
        bool withSink;
        // What the run does after each tick; reads what it reads into the record given.
        std::function<std::function<void(CKorvexDoc&, long)>(CruiseReads&)> afterTick;
        int leastReadsWhileCruising = 0;
    };
    const Case cases[] = {
        {"loads cruise along a chain of conveyors into a sink", true, nullptr, 0},
        {"loads queue back from a stop at the last end", false, nullptr, 0},
        {"a conveyor ahead is switched off and on again", true,
         [](CruiseReads&) {
             return [](CKorvexDoc& doc, long tick) {
                 if (tick % 900 == 200) CruiseConveyor(doc, 4)->RequestPower(0);
                 if (tick % 900 == 500) CruiseConveyor(doc, 4)->RequestPower(1);
             };
         },
         0},
        {"the conveyors are read while their loads travel", true, ReadConveyors, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string path = WriteCruiseLine(dir, c.withSink);
        CruiseReads asleepReads, awakeReads;
        const RunExtras asleepExtras{"CGLConveyer", c.afterTick ? c.afterTick(asleepReads) : nullptr};
        const RunExtras awakeExtras{"CGLConveyer", c.afterTick ? c.afterTick(awakeReads) : nullptr};
        const RunRecord asleep = RunModel(path, false, 1800.0, 487.3, Timing::Fixed, asleepExtras);
        const RunRecord awake = RunModel(path, true, 1800.0, 487.3, Timing::Fixed, awakeExtras);
        EXPECT_GT(asleep.events.size(), 60u);
        EXPECT_TRUE(asleep.watchedSlept);
        ExpectSameRun(asleep, awake);
        EXPECT_TRUE(asleepReads.values == awakeReads.values) << "the values read differ";
        EXPECT_GE(asleepReads.whileCruising, c.leastReadsWhileCruising);
    }
}

// The straight conveyor's own settings on the middle conveyor of the box line, and changes made to
// it while the boxes run: each runs the same asleep and awake.
TEST(IdleSleep, AStraightConveyorsTurnPointsRotationsAndChangesRunTheSameAsleepAndAwake) {
    auto middle = [](CKorvexDoc& doc) { return DynamicDownCast<CGLConveyer>(doc.FindElementByName("CONVEYER_00003")); };
    struct Case {
        const char* what;
        std::function<void(CGLConveyer*)> tune;
        std::function<void(CGLConveyer*, long)> afterTick;
    };
    const Case cases[] = {
        {"a turn point that turns the boxes", [](CGLConveyer* c) { c->SetTurnPoint(1, 1, 1.2f, 90.0f, 0); }, nullptr},
        {"a turn point that holds the boxes for its delay",
         [](CGLConveyer* c) {
             c->SetTurnPoint(1, 1, 0.8f, 45.0f, 1);
             c->SetFloatMember(1.7f);
         },
         nullptr},
        {"an input rotation", [](CGLConveyer* c) {
             c->SetInputRotation(1);
             c->SetInputRotationAngle(30.0f);
         }, nullptr},
        {"a wide gap", [](CGLConveyer* c) { c->SetGap(0.9f); }, nullptr},
        {"the speed changed and the conveyor switched off and on while boxes run", nullptr,
         [](CGLConveyer* c, long tick) {
             if (tick % 1000 == 333) c->ChangeSpeed(tick % 2000 == 333 ? 0.35f : 1.1f);
             if (tick % 1500 == 700) c->RequestPower(0);
             if (tick % 1500 == 760) c->RequestPower(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string path = WriteBoxLine(dir, [&](CKorvexDoc& doc) {
            if (c.tune) c.tune(middle(doc));
        });
        std::function<void(CKorvexDoc&, long)> afterTick;
        if (c.afterTick) afterTick = [&](CKorvexDoc& doc, long tick) { c.afterTick(middle(doc), tick); };
        const RunExtras extras{"CGLConveyer", afterTick};
        const RunRecord asleep = RunModel(path, false, 1800.0, 777.7, Timing::Fixed, extras);
        const RunRecord awake = RunModel(path, true, 1800.0, 777.7, Timing::Fixed, extras);
        EXPECT_GT(asleep.events.size(), 300u);
        EXPECT_TRUE(asleep.watchedSlept);
        ExpectSameRun(asleep, awake);
    }
}

namespace {

// Twin lines, one asleep and one with every device kept awake, each with a pallet put on its first
// conveyor and ticked until the asleep one's conveyor cruises.
struct CruisingTwins {
    // Ctrl held: the loads made keep their built-in defaults whatever settings file there is.
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    SleepingLine lines[2];  // asleep, awake
    CGLElement* pallets[2] = {nullptr, nullptr};

    CruisingTwins() {
        host.SetKeyHeld(UiKey::Control, true);
        for (int i = 0; i < 2; ++i) {
            lines[i].doc.SetKeepDevicesAwake(i == 1);
            pallets[i] = lines[i].doc.CreatePallet();
            EXPECT_TRUE(lines[i].conveyor->AcceptLoad(pallets[i]));
            for (int t = 0; t < 4; ++t) lines[i].doc.Tick(0.0);
        }
    }
};

} // namespace

// Every read of a cruising conveyor's loads or of the conveyor (the value protocol, hosts' and
// devices' messages, property sheets, a worker's question, the drawing, a save) and every change
// of the room ahead catches it up first: it shows and does what it would awake.
TEST(IdleSleep, ACruisingConveyorCatchesUpForWhatReadsItsLoadsOrChangesTheRoomAhead) {
    struct Case {
        const char* what;
        // Acts on one line; answers what it read.
        std::function<std::vector<double>(SleepingLine&, CGLElement* pallet)> act;
        // The conveyor ahead carries a pallet too, and both cruise.
        bool aheadLoaded = false;
        bool needsGl = false;
    };
    auto next = [](SleepingLine& l) { return CruiseConveyor(l.doc, 3); };
    auto placeOf = [](CGLElement* pallet) { return std::vector<double>{pallet->GetX(), pallet->GetZ()}; };
    const Case cases[] = {
        {"its entry space", [](SleepingLine& l, CGLElement*) {
             return std::vector<double>{l.conveyor->GetEntrySpace(nullptr, nullptr)};
         }},
        {"its last load", [](SleepingLine& l, CGLElement*) {
             return std::vector<double>{l.conveyor->GetLastLoad(nullptr)->GetX()};
         }},
        {"its hand-over offset", [](SleepingLine& l, CGLElement*) {
             return std::vector<double>{l.conveyor->GetHandOverOffset(nullptr, nullptr, 0.2f)};
         }},
        {"its carry distance", [](SleepingLine& l, CGLElement*) {
             return std::vector<double>{l.conveyor->GetCarryLength()};
         }},
        {"a value by name", [](SleepingLine& l, CGLElement*) {
             CMessageValue value;
             l.conveyor->GetValueByName("RemainSpace", value);
             return std::vector<double>{value.GetFloat()};
         }},
        {"the load's world position", [](SleepingLine&, CGLElement* pallet) {
             float x = 0, y = 0, z = 0;
             pallet->GetWorldPosition(&x, &y, &z);
             return std::vector<double>{x, y, z};
         }},
        {"the value protocol", [](SleepingLine&, CGLElement* pallet) {
             CMessageValue x, z;
             EXPECT_TRUE(pallet->GetValueByName("PositionX", x));
             EXPECT_TRUE(pallet->GetValueByName("PositionZ", z));
             return std::vector<double>{x.GetFloat(), z.GetFloat()};
         }},
        {"a value set by name", [placeOf](SleepingLine&, CGLElement* pallet) {
             CMessageValue destination;
             destination.SetString("SHIP_7");
             EXPECT_TRUE(pallet->SetValueByName("Destination", destination));
             return placeOf(pallet);
         }},
        {"a host's GetValue", [](SleepingLine&, CGLElement* pallet) {
             CMessage m;
             m.SetVariable("PositionX");
             FillVariableValues(pallet, m);
             return std::vector<double>{m.GetFloat("PositionX")};
         }},
        {"a host's SetValue", [placeOf](SleepingLine&, CGLElement* pallet) {
             auto m = std::make_unique<CMessage>();
             m->SetVariable("BarCode");
             m->GetValueObject("BarCode")->SetString("B-1");
             HandleSetValueMessage(pallet, m);
             return placeOf(pallet);
         }},
        {"a device's report of the load", [](SleepingLine&, CGLElement* pallet) {
             CMessage m;
             EXPECT_TRUE(m.AddReportCondition("PositionX", ">", 0.0f));
             m.FillValuesFrom(*pallet);
             CMessageValue* x = m.GetReportVariable("PositionX");
             EXPECT_NE(x, nullptr);
             return std::vector<double>{x ? x->GetFloat() : -1.0};
         }},
        {"the load's property sheet applied", [placeOf](SleepingLine&, CGLElement* pallet) {
             EXPECT_TRUE(pallet->EditProperties());
             pallet->ApplyProperties();
             pallet->DestroyProperties();
             return placeOf(pallet);
         }},
        {"a worker's question where the load is", [](SleepingLine& l, CGLElement* pallet) {
             float x = 0, y = 0, z = 0;
             l.conveyor->GetLoadPositionFor(pallet, &x, &y, &z);
             return std::vector<double>{l.conveyor->GetLoadPosition(pallet), x, y, z};
         }},
        {"the drawing", [placeOf](SleepingLine& l, CGLElement* pallet) {
             GlTestContext::Get()->Reset();
             l.conveyor->Draw(nullptr, 1, 1);
             return placeOf(pallet);
         }, false, true},
        {"a save", [](SleepingLine& l, CGLElement*) {
             const std::vector<uint8_t> bytes = l.doc.SaveToBytes();
             return std::vector<double>(bytes.begin(), bytes.end());
         }},
        {"its speed", [](SleepingLine& l, CGLElement*) {
             l.conveyor->SetSpeed(0.35f);
             return std::vector<double>{};
         }},
        {"its gap", [](SleepingLine& l, CGLElement*) {
             l.conveyor->SetGap(0.5f);
             return std::vector<double>{};
         }},
        {"a load taken by the conveyor ahead", [next](SleepingLine& l, CGLElement*) {
             EXPECT_TRUE(next(l)->AcceptLoadAt(l.doc.CreatePallet(), 0.6));
             return std::vector<double>{};
         }},
        {"the power of the conveyor ahead", [next](SleepingLine& l, CGLElement*) {
             next(l)->RequestPower(0);
             return std::vector<double>{};
         }},
        {"the length of the conveyor ahead", [next](SleepingLine& l, CGLElement*) {
             next(l)->SetLength(0.3f);
             return std::vector<double>{};
         }},
        {"the box count of the conveyor ahead", [next](SleepingLine& l, CGLElement*) {
             next(l)->SetBoxCountFlag(1);
             return std::vector<double>{};
         }},
        {"the conveyor ahead removed", [next](SleepingLine& l, CGLElement*) {
             l.doc.RemoveElement(next(l), 1);
             return std::vector<double>{};
         }},
        {"the power of the loaded conveyor ahead", [next](SleepingLine& l, CGLElement*) {
             next(l)->RequestPower(0);
             return std::vector<double>{};
         }, true},
        {"the speed of the loaded conveyor ahead", [next](SleepingLine& l, CGLElement*) {
             next(l)->SetSpeed(0.05f);
             return std::vector<double>{};
         }, true},
        {"the entry space of the loaded conveyor ahead", [next](SleepingLine& l, CGLElement*) {
             return std::vector<double>{next(l)->GetEntrySpace(nullptr, nullptr)};
         }, true},
        {"a save with both loaded", [](SleepingLine& l, CGLElement*) {
             const std::vector<uint8_t> bytes = l.doc.SaveToBytes();
             return std::vector<double>(bytes.begin(), bytes.end());
         }, true},
    };
    // One line at a time from the same seed, so that both draw the same random intervals.
    struct Outcome {
        bool cruisedBefore = false;
        bool asleepAfter = true;
        std::vector<double> read;
        std::vector<uint8_t> savedAfter;
    };
    auto run = [](const Case& c, bool keepAwake) {
        fw::SeedRunRandom(7);
        CHeadlessUiHost host;  // Ctrl held: the loads keep their built-in defaults
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        Outcome out;
        SleepingLine line;
        line.doc.SetKeepDevicesAwake(keepAwake);
        CGLConveyer* ahead = CruiseConveyor(line.doc, 3);
        if (c.aheadLoaded) {
            EXPECT_TRUE(ahead->AcceptLoadAt(line.doc.CreatePallet(), 0.7));
        }
        CGLElement* pallet = line.doc.CreatePallet();
        EXPECT_TRUE(line.conveyor->AcceptLoad(pallet));
        for (int t = 0; t < 4; ++t) line.doc.Tick(0.0);
        out.cruisedBefore = line.conveyor->IsCruising() && (c.aheadLoaded ? ahead->IsCruising() : ahead->IsAsleep());
        out.read = c.act(line, pallet);
        out.asleepAfter = line.conveyor->IsAsleep();
        // The line goes on: the pallet leaves the conveyor and the source makes its first pallets.
        for (int t = 0; t < 120; ++t) line.doc.Tick(0.0);
        out.savedAfter = line.doc.SaveToBytes();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsGl && !GlTestContext::Get()) continue;
        const Outcome asleep = run(c, false);
        const Outcome awake = run(c, true);
        EXPECT_TRUE(asleep.cruisedBefore);
        EXPECT_FALSE(asleep.asleepAfter);
        EXPECT_TRUE(asleep.read == awake.read);
        EXPECT_TRUE(asleep.savedAfter == awake.savedAfter);
    }
}

TEST(IdleSleep, ACruisingConveyorSleepsUntilItsHeadNearsTheEndAndHandsItOverAsAwake) {
    CruisingTwins twins;
    SleepingLine& asleep = twins.lines[0];
    SleepingLine& awake = twins.lines[1];
    ASSERT_TRUE(asleep.conveyor->IsCruising());
    // The 2 m conveyor at 1 m/s carries the pallet for about 1.6 s more; it sleeps for most of
    // that and hands the pallet on in the same tick as the conveyor kept awake.
    int cruisingTicks = 0;
    for (int t = 0; t < 40; ++t) {
        if (asleep.conveyor->IsCruising()) ++cruisingTicks;
        asleep.doc.Tick(0.0);
        awake.doc.Tick(0.0);
        ASSERT_EQ(twins.pallets[0]->GetParent()->GetName(), twins.pallets[1]->GetParent()->GetName()) << t;
    }
    EXPECT_GE(cruisingTicks, 8);
    EXPECT_EQ(twins.pallets[0]->GetParent()->GetName(), CString("CONVEYER_00004"));
    EXPECT_TRUE(asleep.doc.SaveToBytes() == awake.doc.SaveToBytes());
}

// Loads put on behind the head closer than the gap (the middle one overlapping the head) wait
// while the head cruises on, then follow it: the slept sub-steps replay their short and held
// moves, and the carry distance the last of them leaves, as the conveyor kept awake moves them.
TEST(IdleSleep, LoadsPutCloseBehindACruisingHeadWaitAndFollowAsAwake) {
    CHeadlessUiHost host;  // Ctrl held: the loads keep their built-in defaults
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    SleepingLine lines[2];  // asleep, awake
    std::vector<CGLElement*> pallets[2];
    for (int i = 0; i < 2; ++i) {
        SleepingLine& line = lines[i];
        line.doc.SetKeepDevicesAwake(i == 1);
        line.conveyor->SetLength(8.0f);
        const float gap = line.conveyor->GetGap();
        float x = 5.0f;
        // The head, one overlapping it by a third of a metre, one a centimetre inside the gap.
        for (float inside : {0.0f, gap + 0.3f, 0.01f}) {
            CGLElement* pallet = line.doc.CreatePallet();
            const float length = pallet->GetLength();
            if (!pallets[i].empty()) x -= length + gap - inside;
            ASSERT_TRUE(line.conveyor->InsertLoadAt(pallet, x));
            pallets[i].push_back(pallet);
        }
    }
    int readsWhileCruising = 0;
    for (int t = 0; t < 40; ++t) {
        for (SleepingLine& line : lines) line.doc.Tick(0.0);
        if (t % 3 != 2) continue;
        if (lines[0].conveyor->IsCruising()) ++readsWhileCruising;
        std::vector<float> read[2];
        for (int i = 0; i < 2; ++i) {
            read[i].push_back(lines[i].conveyor->GetCarryLength());
            for (CGLElement* pallet : pallets[i]) read[i].push_back(pallet->GetX());
        }
        ASSERT_EQ(read[0], read[1]) << t;
    }
    EXPECT_GE(readsWhileCruising, 5);
    EXPECT_TRUE(lines[0].doc.SaveToBytes() == lines[1].doc.SaveToBytes());
}

// A sink whose limit is off takes every load whatever it holds: the conveyor before it cruises
// until the sub-step that hands the load over. Turning the limit on (with a stack height the
// stack reaches at once, so that the sink offers no room) wakes the conveyor, which then holds
// the load at its end as the conveyor kept awake does.
TEST(IdleSleep, AConveyorCruisesIntoASinkUntilTheHandOverAndTurningTheLimitOnWakesIt) {
    struct Case {
        const char* what;
        // Acts on the sink of one line while its conveyor cruises; nullptr: nothing.
        std::function<void(CGLPartSink*)> act;
        bool handedOver;
    };
    auto limitOn = [](CGLPartSink* sink) {
        sink->SetHeight(0.0f);
        sink->SetLimitFlag(1);
    };
    const Case cases[] = {
        {"nothing changes", nullptr, true},
        {"the limit turned on", limitOn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHeadlessUiHost host;  // Ctrl held: the loads keep their built-in defaults
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        SleepingLine lines[2];  // asleep, awake
        CGLConveyer* last[2] = {nullptr, nullptr};
        CGLElement* pallets[2] = {nullptr, nullptr};
        for (int i = 0; i < 2; ++i) {
            lines[i].doc.SetKeepDevicesAwake(i == 1);
            last[i] = CruiseConveyor(lines[i].doc, 9);
            ASSERT_EQ(last[i]->GetNextDevice(), lines[i].sink);
            pallets[i] = lines[i].doc.CreatePallet();
            ASSERT_TRUE(last[i]->AcceptLoad(pallets[i]));
            for (int t = 0; t < 4; ++t) lines[i].doc.Tick(0.0);
        }
        ASSERT_TRUE(last[0]->IsCruising());
        if (c.act) {
            for (SleepingLine& line : lines) c.act(line.sink);
            EXPECT_FALSE(last[0]->IsAsleep());
        }
        // The 2 m conveyor at 1 m/s: the pallet's centre passes the end within 20 ticks.
        bool cruisingBeforeHandOver = false;
        for (int t = 0; t < 30; ++t) {
            const bool cruising = last[0]->IsCruising();
            for (SleepingLine& line : lines) line.doc.Tick(0.0);
            ASSERT_EQ(pallets[0]->GetParent()->GetName(), pallets[1]->GetParent()->GetName()) << t;
            if (pallets[0]->GetParent() == lines[0].sink && !cruisingBeforeHandOver) cruisingBeforeHandOver = cruising;
        }
        EXPECT_EQ(pallets[0]->GetParent() == lines[0].sink, c.handedOver);
        // Asleep in the tick before the one that hands the pallet over.
        EXPECT_EQ(cruisingBeforeHandOver, c.handedOver);
        EXPECT_TRUE(lines[0].doc.SaveToBytes() == lines[1].doc.SaveToBytes());
    }
}

// ---- Cruising together, at turn points and on the derived conveyors --------------------------------

namespace {

// One conveyor of a chain: its class, length and speed, and a turn point (mode 1 turns the load by
// the angle at the position; with a delay it holds it there for the delay time).
struct ChainConveyor {
    std::function<CGLConveyer*()> make;
    float length;
    float speed;
    int turnPoint = 0;
    float turnAt = 0.0f;
    float turnAngle = 0.0f;
    float delay = 0.0f;
};

// A chain of conveyors, what feeds it and where it ends, as a model file.
struct ChainModel {
    const char* what;
    float minInterval, maxInterval;  // the pallet source's random intervals
    std::vector<ChainConveyor> conveyors;
    float sinkInterval;  // the sink's take-out interval; no sink when 0 (the loads queue back)
    // The conveyors join the model last first, so that each one is stepped before the one that
    // feeds it.
    bool lastFirst = false;
};

CGLConveyer* NewConveyer() { return new CGLConveyer; }
CGLConveyer* NewShoot() { return new CGLShootConveyer; }
CGLConveyer* NewLeftTurn() { return new CGLLeftTurnConveyer; }
CGLConveyer* NewRightTurn() { return new CGLRightTurnConveyer; }

std::string WriteChainModel(const ScratchDir& dir, const ChainModel& m) {
    CKorvexDoc doc;
    {
        CHeadlessUiHost host;  // Ctrl held: the devices keep their built-in defaults
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        auto* source = new CGLPalletSource;
        source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
        source->SetElementNumberOnly(1);
        source->SetInterval(m.minInterval);
        source->SetRandomGeneration(1);
        source->SetRandomGenerationMinTime(m.minInterval);
        source->SetRandomGenerationMaxTime(m.maxInterval);
        source->SetPosition(0.0f, 0.0f, -0.5f);
        doc.AddElement(source, TRUE);
        int number = 1;
        float x = 0.0f;
        std::vector<CGLConveyer*> chain;
        for (const ChainConveyor& c : m.conveyors) {
            CGLConveyer* conveyor = c.make();
            ++number;
            conveyor->SetDeviceNameEx(FormatString("CONVEYER_%05d", number), FALSE);
            conveyor->SetElementNumberOnly(number);
            conveyor->SetPosition(x + c.length * 0.5f, 0.0f, 0.0f);
            conveyor->SetLength(c.length);
            conveyor->SetSpeed(c.speed);
            if (c.turnPoint) {
                conveyor->SetTurnPoint(1, 1, c.turnAt, c.turnAngle, c.delay > 0.0f);
                conveyor->SetFloatMember(c.delay);
            }
            chain.push_back(conveyor);
            x += c.length;
        }
        if (m.lastFirst)
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) doc.AddElement(*it, TRUE);
        CGLElement* previous = source;
        for (CGLConveyer* conveyor : chain) {
            if (!m.lastFirst) doc.AddElement(conveyor, TRUE);
            ConnectElements(previous, conveyor, 0, 0, 0);
            previous = conveyor;
        }
        if (m.sinkInterval > 0.0f) bench::AddSinkAfter(doc, previous, x, -0.5f, number)->SetInterval(m.sinkInterval);
        doc.SetRunningNumber(number);
    }
    const std::string path = dir.file("chain.emu");
    EXPECT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
    return path;
}

// What the asleep run saw between ticks.
struct ChainSightings {
    int adjacentCruising = 0;          // ticks with two conveyors back to back both cruising
    std::set<std::string> cruised;     // the conveyors seen cruising
    int sinkAsleepHolding = 0;         // ticks with the sink asleep and holding loads
};

std::function<void(CKorvexDoc&, long)> WatchChain(ChainSightings& seen) {
    return [&seen](CKorvexDoc& doc, long) {
        CGLConveyer* behind = nullptr;
        bool counted = false;
        for (CObject* o : doc.GetModelList()) {
            if (auto* sink = DynamicDownCast<CGLPartSink>(o); sink && sink->IsAsleep() && !sink->GetChildList()->IsEmpty())
                ++seen.sinkAsleepHolding;
            auto* conveyor = DynamicDownCast<CGLConveyer>(o);
            if (!conveyor) continue;
            if (conveyor->IsCruising()) seen.cruised.insert(conveyor->GetName().c_str());
            if (!counted && behind && behind->IsCruising() && conveyor->IsCruising()) {
                ++seen.adjacentCruising;
                counted = true;
            }
            behind = conveyor;
        }
    };
}

} // namespace

TEST(IdleSleep, ConveyorsCruiseBackToBackAtTurnPointsAndAsDerivedClassesTheSameAsAwake) {
    const ChainConveyor plain6{NewConveyer, 6.0f, 1.0f};
    struct Case {
        ChainModel model;
        bool backToBack;                     // two loaded conveyors back to back cruise together
        std::vector<std::string> cruising;   // conveyors that must be seen cruising
        bool sinkSleepsHolding;
    };
    const Case cases[] = {
        {{"loads close behind each other on long conveyors", 2.0f, 5.0f,
          {plain6, plain6, plain6, {NewConveyer, 4.0f, 0.7f}}, 5.0f},
         true, {"CONVEYER_00002", "CONVEYER_00003", "CONVEYER_00004", "CONVEYER_00005"}, true},
        {{"turn points that turn and hold loads, on straight and derived conveyors", 4.0f, 12.0f,
          {{NewConveyer, 3.0f, 0.8f},
           {NewLeftTurn, 4.0f, 1.0f, 1, 2.0f, 90.0f},
           {NewConveyer, 5.0f, 1.2f, 1, 1.5f, -90.0f, 0.7f},
           {NewRightTurn, 3.0f, 1.0f, 1, 2.6f, 45.0f, 1.3f},
           {NewConveyer, 2.0f, 0.5f, 1, 1.9f, 30.0f}},
          2.0f},
         false, {"CONVEYER_00002", "CONVEYER_00003", "CONVEYER_00004", "CONVEYER_00005", "CONVEYER_00006"}, true},
        {{"loads queue back from the last end to the source", 1.0f, 3.0f,
          {plain6, {NewConveyer, 3.0f, 1.5f}, {NewConveyer, 2.0f, 1.0f}, plain6}, 0.0f},
         true, {"CONVEYER_00002"}, false},
        {{"a source whose pallets lie more than a thousand sub-steps apart", 100.0f, 400.0f,
          {plain6, {NewLeftTurn, 4.0f, 1.0f, 1, 2.0f, 90.0f}}, 5.0f},
         false, {"CONVEYER_00002", "CONVEYER_00003"}, true},
        {{"lone pallets cruising far on long conveyors at odd speeds, into a sink at an odd interval", 60.0f, 170.0f,
          {{NewConveyer, 37.0f, 0.37f}, {NewConveyer, 25.0f, 1.3f}, {NewConveyer, 12.0f, 0.77f}}, 3.33f},
         false, {"CONVEYER_00002", "CONVEYER_00003", "CONVEYER_00004"}, true},
        {{"pallets handed on to conveyors stepped before the ones that feed them", 2.0f, 5.0f,
          {plain6, {NewConveyer, 3.0f, 1.5f}, {NewConveyer, 2.0f, 0.7f}, plain6}, 5.0f, true},
         false, {"CONVEYER_00002", "CONVEYER_00003", "CONVEYER_00004", "CONVEYER_00005"}, true},
        {{"pallets arriving on short fast conveyors with hardly a full step to cruise", 1.5f, 4.0f,
          {{NewConveyer, 1.2f, 2.0f}, {NewConveyer, 1.05f, 3.1f}, {NewConveyer, 1.5f, 2.7f}, {NewConveyer, 2.0f, 0.9f}},
          2.1f},
         false, {"CONVEYER_00005"}, false},
        // The sink takes out its last load every few sub-steps and sleeps as an empty one until
        // the next comes.
        {{"a sink that soon takes out every load it gets", 0.5f, 1.5f, {{NewConveyer, 2.0f, 2.0f}}, 0.25f},
         false, {}, false},
        // A chute lane steps by its own rules and never cruises; the conveyors around it run the
        // same asleep as awake.
        {{"a chute lane between conveyors", 2.0f, 5.0f, {plain6, {NewShoot, 3.0f, 0.8f}, plain6}, 5.0f},
         false, {}, false},
        {{"turn points just past the entry, on conveyors stepped before their feeders", 3.0f, 9.0f,
          {plain6, {NewLeftTurn, 4.0f, 1.0f, 1, 0.15f, 90.0f}, {NewConveyer, 3.0f, 1.3f, 1, 0.6f, -45.0f, 0.4f}, plain6},
          4.0f, true},
         false, {"CONVEYER_00002", "CONVEYER_00003", "CONVEYER_00005"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.what);
        ScratchDir dir;
        const std::string path = WriteChainModel(dir, c.model);
        ChainSightings seenAsleep, seenAwake;
        const RunRecord asleep = RunModel(path, false, 2400.0, 777.7, Timing::Fixed, {nullptr, WatchChain(seenAsleep)});
        const RunRecord awake = RunModel(path, true, 2400.0, 777.7, Timing::Fixed, {nullptr, WatchChain(seenAwake)});
        EXPECT_GT(asleep.events.size(), 20u);
        ExpectSameRun(asleep, awake);
        EXPECT_EQ(seenAwake.cruised.size(), 0u);
        if (c.backToBack) {
            EXPECT_GT(seenAsleep.adjacentCruising, 0);
        }
        for (const std::string& name : c.cruising) {
            EXPECT_TRUE(seenAsleep.cruised.count(name)) << name;
        }
        if (c.sinkSleepsHolding) {
            EXPECT_GT(seenAsleep.sinkAsleepHolding, 0);
        }
    }
}
