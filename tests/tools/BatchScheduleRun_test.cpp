// A batch schedule in a run of the headless host: the schedule manager's rows, applied before the
// model was saved, drive IP2_00001 through its two batches (R1 08:00-08:02, R2 08:01-08:04); each
// finished batch is written to the next numbered result file beside the model. The example model
// is this model saved.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/GLBatchDevice.h"
#include "logic/batch/GLBatchDeviceManager.h"
#include "logic/batch/GLBatchOperator.h"

namespace {

namespace fs = std::filesystem;

const char* const kExample = "batch-schedule.emu";

// Three rows under a header; a line of 8 fields and one of 10 are not rows.
const char* const kSchedule =
    "ID,DEVICE,MEMO,START,END,F5,F6,F7,F8\n"
    "R1,IP2_00001,m1,05/03/14 08:00,05/03/14 08:02,a,b,c,d\n"
    "R2,IP2_00001,m2,05/03/14 08:01,05/03/14 08:04,e,f,g,h\n"
    "R3,IP2_00002,m3,05/03/14 08:03,05/03/14 08:05,i,j,k,l\n"
    "R4,IP2_00001,m4,05/03/14 08:03,05/03/14 08:05,i,j,k\n"
    "R5,IP2_00001,m5,05/03/14 08:03,05/03/14 08:05,i,j,k,l,m\n";

// The first three lines are the accepted rows, unchanged. The last two are the finished batches of
// IP2_00001, with an empty memo and with start and end times in place of the last two fields. R3
// names another device and so has no finished line; R4 and R5 have the wrong number of fields and
// are missing altogether.
const char* const kResult =
    "R1,IP2_00001,m1,05/03/14 08:00,05/03/14 08:02,a,b,c,d\n"
    "R2,IP2_00001,m2,05/03/14 08:01,05/03/14 08:04,e,f,g,h\n"
    "R3,IP2_00002,m3,05/03/14 08:03,05/03/14 08:05,i,j,k,l\n"
    "R1,IP2_00001,,05/03/14 08:00,05/03/14 08:02,a,b,05/03/14 08:00,05/03/14 08:02\n"
    "R2,IP2_00001,,05/03/14 08:01,05/03/14 08:04,e,f,05/03/14 08:01,05/03/14 08:04\n";

// The temporary stream is closed at the end of the statement, so the file is complete when the
// next one reads it. Binary mode keeps the line ends as given, which the byte comparisons need.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// IP_DEVICE_MANAGER_00001 with IP2_00001 and BATCH_OPERATOR_00001 linked under
// "BatchScheduleControl", the schedule applied; maximum step 1 s.
std::vector<uint8_t> BatchScheduleBytes() {
    ScratchDir scratch;
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    auto add = [&](CGLElement* e, const char* name, float x, float z) {
        return AddNumberedElement(doc, number, e, name, x, z);
    };
    auto* manager = new CGLBatchDeviceManager;
    manager->Init();
    add(manager, "IP_DEVICE_MANAGER_00001", 0.0f, 0.0f);
    CGLElement* ip = add(new CGLBatchDevice, "IP2_00001", 2.0f, 0.0f);
    auto* op = new CGLBatchOperator;
    op->SetDimensions(0.8f, 1.0f, 1.0f);
    op->Init();
    add(op, "BATCH_OPERATOR_00001", 2.0f, 2.0f);
    // Each link is entered on both sides under the same name, as link 1 on the manager and link 2
    // on the element. The cast gives both list entries one type, without which the braced list
    // wouldn't compile.
    for (CGLElement* e : {ip, static_cast<CGLElement*>(op)}) {
        manager->AddControlLink1(CGLBatchDeviceManager::kLinkName, e);
        e->AddControlLink2(CGLBatchDeviceManager::kLinkName, manager);
    }
    // The order matters: the file must exist and be named before ApplyProperties takes up its
    // rows, and that must happen before saving. The scratch folder goes away afterwards, so a run
    // has only the rows kept in the model.
    WriteText(scratch.file("ScheduleData.csv"), kSchedule);
    manager->SetDataFileName(scratch.file("ScheduleData.csv").c_str());
    manager->ApplyProperties();
    doc.SetRunningNumber(number);
    doc.SetMaxStep(1.0);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

struct RunResult {
    // Starts as a failure, so a status that was never set can't pass for success.
    int status = -1;
    std::string out;
};

// Copies the example into the folder and runs it there for 360 s in 1 s steps, saving it after.
RunResult RunIn(const ScratchDir& dir, const fs::path& folder) {
    // Result files appear beside the model, so each run gets a folder of its own and the source
    // tree stays unchanged. From the 08:00 start, 360 s lead to 08:06, past the end of R2 at
    // 08:04.
    fs::create_directories(folder);
    fs::copy_file(ExampleModelPath(kExample), folder / kExample, fs::copy_options::overwrite_existing);
    RunResult r;
    r.out = RunHostProgram(dir, (folder / kExample).string() + " --step 1 --seconds 360 --save " +
                                    (folder / "after.emu").string(),
                           r.status);
    return r;
}

} // namespace

TEST(BatchScheduleRun, TheExampleIsTheModelBuiltInCode) { ExpectExampleIsModel(kExample, BatchScheduleBytes()); }

TEST(BatchScheduleRun, FinishedBatchesAreWrittenToTheFirstResultFileAndCounted) {
    ScratchDir dir;
    const fs::path folder = dir.path() / "plain";
    const RunResult r = RunIn(dir, folder);
    ASSERT_EQ(r.status, 0) << ReadBytes(dir.file("err.txt"));
    EXPECT_EQ(ReadBytes((folder / "ScheduleData01.csv").string()), kResult) << r.out;
    // Both batches go into the one file that the run opened; the second batch doesn't start a new
    // number.
    EXPECT_FALSE(fs::exists(folder / "ScheduleData02.csv"));

    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString((folder / "after.emu").string().c_str())));
    auto* ip = DynamicDownCast<CGLBatchDevice>(saved.FindElementByName("IP2_00001"));
    ASSERT_NE(ip, nullptr);
    // One count for each finished batch, R1 and R2, though they overlap from 08:01 to 08:02. The
    // cleared flag shows that no batch is still open.
    EXPECT_EQ(ip->GetStartStopCounter(), 2);
    EXPECT_EQ(ip->GetStartStopFlag(), FALSE);
    // The schedule writes dates as year, month, day, so 05/03/14 is March 14, 2005. The document
    // starts at the earliest row's start time.
    EXPECT_EQ(saved.GetStartDateTime().Format("%m/%d/%Y %H:%M:%S"), "03/14/2005 08:00:00");
    auto* op = DynamicDownCast<CGLBatchOperator>(saved.FindElementByName("BATCH_OPERATOR_00001"));
    ASSERT_NE(op, nullptr);
    // The operator holds all three accepted rows, including R3 for the other device.
    EXPECT_EQ(op->GetScheduleRows().GetCount(), 3);
    saved.OnCloseDocument();
}

TEST(BatchScheduleRun, TheResultFileNumberFollowsTheNewestResultFile) {
    struct Case {
        const char* folder;
        std::vector<const char*> present;  // oldest first
        const char* written;
    } cases[] = {
        {"after03", {"ScheduleData11.csv", "ScheduleData03.csv"}, "ScheduleData04.csv"},
        {"after99", {"ScheduleData99.csv"}, "ScheduleData01.csv"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        const fs::path folder = dir.path() / c.folder;
        fs::create_directories(folder);
        const auto now = fs::file_time_type::clock::now();
        // Counts down through the list: with two files the first is dated two hours back and the
        // second one hour. Files written in quick succession could otherwise carry the same time,
        // leaving the newest undecided.
        int age = int(c.present.size());
        for (const char* name : c.present) {
            WriteText((folder / name).string(), "old\n");
            fs::last_write_time(folder / name, now - std::chrono::hours(age--));
        }
        const RunResult r = RunIn(dir, folder);
        ASSERT_EQ(r.status, 0) << ReadBytes(dir.file("err.txt"));
        EXPECT_EQ(ReadBytes((folder / c.written).string()), kResult) << c.folder;
        // The earlier result files must keep their contents, so the run neither appends to them
        // nor replaces them.
        for (const char* name : c.present) EXPECT_EQ(ReadBytes((folder / name).string()), "old\n") << name;
    }
}
