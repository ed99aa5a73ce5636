// The batch device in a run of the headless host: a part source feeds IP2_00001, whose one event
// rule deals the boxes out to three part sinks in strict turn and counts them in its Float1; the
// example model is this model saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchDeviceExpr.h"
#include "logic/batch/BatchDeviceExprTerm.h"
#include "logic/batch/GLBatchDevice.h"

namespace {

// With an empty source folder this path would start at the file system's root, so the comparison
// test asserts that the folder is known before it reads or writes the example.
std::string ExamplePath() { return SourceTreeFolder() + "/examples/rule-routing.emu"; }

// PART_SOURCE_00001 (a box every 2.5 s) -> IP2_00001 (rule "Rule1": "ArrivedBox" from "ANY", THEN
// "SELECT_DEVICE" by "CYCLIC_STRICT", "AddBox", own Float1 += 1) -> PART_SINK_00001, _00002,
// _00003 connected in that order; maximum step 1 s.
std::vector<uint8_t> RuleRoutingBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    // The counter is captured by reference and shared by all the calls; its last value becomes the
    // document's running number before saving.
    auto add = [&](CGLElement* e, const char* name, float x, float z) {
        return AddNumberedElement(doc, number, e, name, x, z);
    };
    auto* source = static_cast<CGLPartSource*>(add(new CGLPartSource, "PART_SOURCE_00001", 0.0f, 0.0f));
    source->SetPartInterval(2.5f);
    auto* ip = static_cast<CGLBatchDevice*>(add(new CGLBatchDevice, "IP2_00001", 2.0f, 0.0f));
    source->SetNextDevice(ip);
    ip->SetPreviousDevice(source);
    // The sinks are connected in this order and the expected arrivals depend on it: box 1 goes to
    // the first, box 2 to the second, box 3 to the third and box 4 to the first again.
    const char* sinks[] = {"PART_SINK_00001", "PART_SINK_00002", "PART_SINK_00003"};
    for (int i = 0; i < 3; ++i) {
        CGLElement* sink = add(new CGLPartSink, sinks[i], 4.0f, 2.0f * float(i - 1));
        ip->SetNextDevice(sink);
        sink->SetPreviousDevice(ip);
    }
    auto* rule = new CBatchDeviceExpr;
    rule->m_strName = "Rule1";
    rule->m_bOnEvent = 1;
    rule->m_strEvent = "ArrivedBox";
    rule->m_ThenOutcome.m_bNextDevice = 1;
    rule->m_ThenOutcome.m_strMode = "SELECT_DEVICE";
    rule->m_ThenOutcome.m_strPolicy = "CYCLIC_STRICT";
    rule->m_ThenOutcome.m_strAction = "AddBox";
    // The term adds the constant 1 to the device's own Float1 each time the rule's THEN side runs,
    // so the variable ends as the number of boxes dealt out.
    auto* count = new CBatchDeviceExprTerm;
    count->m_bValid = 1;
    count->m_pDevice = ip;
    count->m_strVariable = "Float1";
    count->m_strOperator = "+=";
    count->m_strType = "FLOAT";
    count->m_bConstant = 1;
    count->m_strConstant = "1";
    rule->m_ThenTerms.AddTail(count);
    CString message;
    rule->Compile(message);
    ip->GetRules().AddTail(rule);
    // "Rule1" has used number 1.
    ip->SetNextRuleNumber(2);
    ip->SetCurrentRule("Rule1");
    doc.SetRunningNumber(number);
    doc.SetMaxStep(1.0);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

// The whole simulated seconds at which the run's event lines report arrivals at each element:
// the line's simulated time is its third field, "MM/DD/YYYY HH:MM:SS".
std::map<std::string, std::vector<int>> ArrivalSeconds(const std::string& out) {
    std::map<std::string, std::vector<int>> arrivals;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" arrived at here.") == std::string::npos) continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string f; std::getline(parts, f, ',');) fields.push_back(f);
        // The code below reads field 5 and the last eight characters of field 2. On a shorter time
        // field the unsigned size() - 8 would wrap to a huge offset and substr would throw.
        if (fields.size() < 7 || fields[2].size() < 8) continue;
        const std::string clock = fields[2].substr(fields[2].size() - 8);
        // This is the second of the day: "00:01:05" gives 65. It equals the second of the run only
        // when the simulated clock starts at midnight, as the expected values below require.
        const int seconds = std::stoi(clock.substr(0, 2)) * 3600 + std::stoi(clock.substr(3, 2)) * 60 +
                            std::stoi(clock.substr(6, 2));
        arrivals[fields[5]].push_back(seconds);
    }
    return arrivals;
}

} // namespace

// Set KORVEX_WRITE_EXAMPLES=1 to write the example anew after a deliberate change of the model.
TEST(BatchDeviceFlow, TheExampleIsTheModelBuiltInCode) {
    ScratchDir dir;
    const std::vector<uint8_t> built = RuleRoutingBytes();
    ASSERT_FALSE(SourceTreeFolder().empty());
    // Only the variable's presence is tested, so even "0" turns writing on. The new file is then
    // read back and compared like any other.
    if (std::getenv("KORVEX_WRITE_EXAMPLES")) {
        ASSERT_TRUE(fw::WriteFileBytes(ExamplePath(), built));
    }
    std::vector<uint8_t> example;
    ASSERT_TRUE(fw::ReadFileBytes(ExamplePath(), example)) << ExamplePath();
    EXPECT_EQ(example, built) << "set KORVEX_WRITE_EXAMPLES=1 and run this test to write the example anew";
}

TEST(BatchDeviceFlow, TheHeadlessRunDealsTheBoxesOutInStrictTurn) {
    ScratchDir dir;
    // The host program is found from the running test binary, two folders up and then in tools, so
    // the test doesn't depend on the working directory. The /proc link ties it to Linux.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string host = (self.parent_path().parent_path() / "tools" / "korvex-run").string();
    const std::string command = host + " " + ExamplePath() + " --step 1 --seconds 30 --save " + dir.file("after.emu") +
                                " >" + dir.file("out.txt") + " 2>" + dir.file("err.txt");
    const int raw = std::system(command.c_str());
    // std::system returns a wait status and not the exit code, and WEXITSTATUS has a meaning only
    // after WIFEXITED holds. On failure the host's error output is shown.
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadBytes(dir.file("err.txt"));
    const std::string out = ReadBytes(dir.file("out.txt"));
    // Not const, because operator[] inserts an empty list for an element without arrivals, which
    // then fails its comparison.
    auto arrivals = ArrivalSeconds(out);
    // Box k is made at 2.5k seconds and reported at second floor(2.5k) + 1: box 1 at 3, box 2 at
    // 6, box 3 at 8. The first sink gets boxes 1, 4, 7 and 10, hence 3, 11, 18 and 26. Box 12
    // would come at 31, after the end of the 30 s run.
    EXPECT_EQ(arrivals["PART_SINK_00001"], (std::vector<int>{3, 11, 18, 26})) << out;
    EXPECT_EQ(arrivals["PART_SINK_00002"], (std::vector<int>{6, 13, 21, 28})) << out;
    EXPECT_EQ(arrivals["PART_SINK_00003"], (std::vector<int>{8, 16, 23})) << out;
    EXPECT_EQ(arrivals["IP2_00001"], (std::vector<int>{3, 6, 8, 11, 13, 16, 18, 21, 23, 26, 28})) << out;
    EXPECT_NE(out.find("11 reached a sink"), std::string::npos) << out;

    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* ip = DynamicDownCast<CGLBatchDevice>(saved.FindElementByName("IP2_00001"));
    ASSERT_NE(ip, nullptr);
    // Item 0 is Float1, raised once for each of the 11 boxes, so this shows that the rule's count
    // survives the save.
    EXPECT_EQ(ip->GetFloatItem(0), 11.0f);
    ASSERT_NE(ip->GetLastNextDevice(), nullptr);
    // Eleven boxes over three sinks leave a remainder of 2, so the last one went to the second
    // sink.
    EXPECT_EQ(ip->GetLastNextDevice()->GetName(), CString("PART_SINK_00002"));
    saved.OnCloseDocument();
}
