// The intelligent point in a run of the headless host: a part source feeds point P, which deals
// the boxes out to three part sinks in turn; the example model is this model saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/rules/GLIntellPointRule.h"
#include "logic/rules/GLIntellPointRuleTerm.h"
#include "logic/rules/GLIntelligentPoint.h"

namespace {

std::string ExamplePath() { return SourceTreeFolder() + "/examples/intelligent-point-flow.emu"; }

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Part source (a box every 2 s) -> point P (rule: source "ANY", no condition, THEN
// "SELECT_DEVICE" "AddBox" by "CYCLIC_STRICT") -> part sinks K1, K2, K3 connected in that order;
// maximum step 1 s.
std::vector<uint8_t> IntelligentPointFlowBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    // Numbers are given in the order of the calls, starting at 1. The element comes back as the
    // base type, which is why callers that need its own setters cast it.
    auto add = [&](CGLElement* e, const char* name, float x) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetPosition(x, 0.0f, 0.0f);
        doc.AddElement(e, TRUE);
        return e;
    };
    auto* source = static_cast<CGLPartSource*>(add(new CGLPartSource, "PART_SOURCE_00001", 0.0f));
    source->SetPartInterval(2.0f);
    auto* point = static_cast<CGLIntelligentPoint*>(add(new CGLIntelligentPoint, "P", 2.0f));
    source->SetNextDevice(point);
    point->SetPreviousDevice(source);
    for (const char* name : {"K1", "K2", "K3"}) {
        // The position is worked out before add() raises the counter, so number is 2 for K1, 3 for
        // K2 and 4 for K3, which puts the sinks at x = 4, 6 and 8.
        CGLElement* sink = add(new CGLPartSink, name, 4.0f + 2.0f * float(number - 2));
        // Each call adds one more next device to the point, and the order of the calls is the
        // order in which the boxes are dealt out.
        point->SetNextDevice(sink);
        sink->SetPreviousDevice(point);
    }
    auto rule = std::make_unique<CGLIntellPointRule>();
    rule->SetSourceDevice("ANY");
    rule->SetEvent("ArrivedBox");
    rule->SetMethod("CYCLIC_STRICT");
    CGLIntellPointRuleTerm term;
    // "SELECT_DEVICE" names no sink: the rule's method picks one of the next devices for each box.
    // The other model below names its sink "K" here instead.
    term.SetNextDeviceTerm("SELECT_DEVICE", "AddBox");
    rule->AddThenTerm(term);
    // The rule passes to the point and the local pointer is empty afterwards, so the term has to
    // be added before this.
    point->AddRule("Rule1", std::move(rule));
    // Rule1 is taken, so the next rule is number 2.
    point->SetNextRuleNumber(2);
    doc.SetRunningNumber(number);
    doc.SetMaxStep(1.0);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

// Part source (a box every 2 s) -> point P (one rule to part sink K), with or without an update
// subscription for any sender whose gateway is not linked; maximum step 1 s.
std::vector<uint8_t> OutsideRoutingBytes(bool subscribed) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    auto* source = new CGLPartSource;
    source->SetDeviceNameEx("PART_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPartInterval(2.0f);
    doc.AddElement(source, TRUE);
    auto* point = new CGLIntelligentPoint;
    point->SetDeviceNameEx("P", FALSE);
    point->SetElementNumberOnly(2);
    doc.AddElement(point, TRUE);
    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx("K", FALSE);
    sink->SetElementNumberOnly(3);
    doc.AddElement(sink, TRUE);
    source->SetNextDevice(point);
    point->SetPreviousDevice(source);
    point->SetNextDevice(sink);
    sink->SetPreviousDevice(point);
    auto rule = std::make_unique<CGLIntellPointRule>();
    rule->SetSourceDevice("ANY");
    rule->SetEvent("ArrivedBox");
    CGLIntellPointRuleTerm term;
    term.SetNextDeviceTerm("K", "AddBox");
    rule->AddThenTerm(term);
    point->AddRule("Rule1", std::move(rule));
    if (subscribed) {
        // The subscription is handed to the point directly as a message, before the model is
        // saved, so the run finds it in the file. No element here is called "G", so no answer can
        // come from inside the model.
        auto subscription = std::make_unique<CMessage>();
        subscription->SetCommand("SetUpdateEvent");
        subscription->SetUpdateEventName("ArrivedBox");
        subscription->SetString("PreviousDeviceName", "ANY");
        subscription->SetGateway("G");
        point->ReceiveMessage(std::move(subscription));
    }
    doc.SetRunningNumber(3);
    doc.SetMaxStep(1.0);
    return doc.SaveToBytes();
}

} // namespace

// The same model runs twice, with the subscription and without it. The second run shows that the
// rule alone does deliver the boxes, so that a count of zero in the first is due to the
// subscription.
TEST(IntelligentPointFlow, AnUpdateSubscriptionHoldsTheFirstBoxForAnOutsideDecision) {
    ScratchDir dir;
    // The host program is found relative to the running test binary through /proc, which ties this
    // to Linux: a test in build/tests expects build/tools/korvex-run.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string host = (self.parent_path().parent_path() / "tools" / "korvex-run").string();
    for (bool subscribed : {true, false}) {
        SCOPED_TRACE(subscribed);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("routing.emu"), OutsideRoutingBytes(subscribed)));
        const std::string command = host + " " + dir.file("routing.emu") + " --step 1 --seconds 20 --save " +
                                    dir.file("after.emu") + " >" + dir.file("out.txt") + " 2>" + dir.file("err.txt");
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so it has to be taken apart with
        // the two macros.
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << Slurp(dir.file("err.txt"));
        const std::string out = Slurp(dir.file("out.txt"));
        // Without the subscription a box every 2 s gives 9 in 20 s, at 2, 4, ... 18 s; the one due
        // at 20 s falls on the end of the run.
        EXPECT_NE(out.find(subscribed ? "0 reached a sink" : "9 reached a sink"), std::string::npos) << out;
        if (!subscribed) continue;
        CHeadlessUiHost ui;
        ui.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(ui);
        CKorvexDoc saved;
        ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("after.emu").c_str())));
        auto* point = DynamicDownCast<CGLIntelligentPoint>(saved.FindElementByName("P"));
        ASSERT_NE(point, nullptr);
        // The source goes on for the whole run, yet just one load is reported: the first box is
        // held and no later one is announced.
        ASSERT_EQ(point->GetReportedLoadMap().GetCount(), 1);
        CString name;
        CObject* subscription = nullptr;
        POSITION pos = point->GetReportedLoadMap().GetStartPosition();
        point->GetReportedLoadMap().GetNextAssoc(pos, name, subscription);
        EXPECT_EQ(name.Left(4), "BOX_");
        // This compares pointers: after loading, the map must refer to the very object in the
        // event list, not to a second copy of it.
        EXPECT_EQ(subscription, point->GetUpdateEventList().GetHead());
        saved.OnCloseDocument();
    }
}

// Set KORVEX_WRITE_EXAMPLES=1 to write the example anew after a deliberate change of the model.
TEST(IntelligentPointFlow, TheExampleIsTheModelBuiltInCode) {
    ScratchDir dir;
    const std::vector<uint8_t> built = IntelligentPointFlowBytes();
    // With an empty folder the path would become "/examples/..." at the root of the file system.
    ASSERT_FALSE(SourceTreeFolder().empty());
    // Only the presence of the variable counts, so even an empty value rewrites the file. The
    // comparison below still runs and then reads back what was just written.
    if (std::getenv("KORVEX_WRITE_EXAMPLES")) {
        ASSERT_TRUE(fw::WriteFileBytes(ExamplePath(), built));
    }
    std::vector<uint8_t> example;
    ASSERT_TRUE(fw::ReadFileBytes(ExamplePath(), example)) << ExamplePath();
    // The comparison is byte for byte, so a change in the save format fails here just as a change
    // in the model does.
    EXPECT_EQ(example, built) << "set KORVEX_WRITE_EXAMPLES=1 and run this test to write the example anew";
}

// This runs the stored example and not freshly built bytes; the test above is what ties that file
// to the builder.
TEST(IntelligentPointFlow, TheHeadlessRunDealsTheBoxesOutInTurn) {
    ScratchDir dir;
    const std::string model = SourceTreeFolder() + "/examples/intelligent-point-flow.emu";
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string host = (self.parent_path().parent_path() / "tools" / "korvex-run").string();
    const std::string command =
        host + " " + model + " --step 1 --seconds 60 >" + dir.file("out.txt") + " 2>" + dir.file("err.txt");
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << Slurp(dir.file("err.txt"));
    const std::string out = Slurp(dir.file("out.txt"));
    // The sinks' arrivals in the order written, and the point's own arrival lines.
    std::string order;
    int atPoint = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" arrived at here.") == std::string::npos) continue;
        // The commas make the name fill a whole field, so a name that merely contains K1 does not
        // match. Index 2 of ",K1," is the digit, so three boxes in turn add "123".
        for (const char* sink : {",K1,", ",K2,", ",K3,"})
            if (line.find(sink) != std::string::npos) order += sink[2];
        if (line.find(",P,") != std::string::npos) ++atPoint;
    }
    std::string expected;
    // Boxes at 2, 4, ... 58 s make 29. The last has i = 28, and 28 % 3 = 1 gives '2', so K1 and K2
    // get 10 each and K3 gets 9.
    for (int i = 0; i < 29; ++i) expected += char('1' + i % 3);
    EXPECT_EQ(order, expected) << out;
    // Every box passes the point once, so its own arrivals must equal the sinks' total.
    EXPECT_EQ(atPoint, 29);
    EXPECT_NE(out.find("29 reached a sink"), std::string::npos) << out;
}
