// korvex-run with a feeder conveyor that puts its pallets onto the side of a longer conveyor
// through an insert belt.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/merges/GLInsertBelt.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Pallet source (every 10 s, pallets 0.4 long) -> 2.5 m feeder along z from (4, -3) to (4, -0.5)
// -> belt on a 10 m target from (0, 0) to (10, 0) -> part sink, all at 0.5 m/s.
void BuildInsertBeltModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // built-in defaults whatever the settings file says
    ScopedUiHost scoped(host);
    int number = 0;
    // The counter is raised inside the call, so number is the new element's own number only once
    // name() has returned. The model therefore holds PALLET_SOURCE_00001, STRAIGHT_CONVEYER_00002
    // and 00003, INSERT_00004 and PART_SINK_00005; the test searches the output for the last of
    // these, so adding an element before the sink changes that name.
    auto name = [&number](const char* prefix) { return FormatString("%s%05d", prefix, ++number); };

    auto* source = new CGLPalletSource;
    source->SetInterval(10.0f);
    source->SetLength(0.4f);
    source->SetWidth(0.3f);
    source->SetHeight(0.2f);
    source->SetDeviceNameEx(name("PALLET_SOURCE_"), FALSE);
    source->SetElementNumberOnly(number);
    source->SetPosition(4.0f, 0.0f, -3.5f);
    doc.AddElement(source, TRUE);

    auto* feeder = new CGLConveyer(nullptr, 4.0f, 0.0f, -3.0f, 4.0f, 0.0f, -0.5f, name("STRAIGHT_CONVEYER_"), 0, &doc);
    feeder->SetElementNumberOnly(number);
    feeder->SetSpeed(0.5f);
    doc.AddElement(feeder, TRUE);
    auto* target = new CGLConveyer(nullptr, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, name("STRAIGHT_CONVEYER_"), 0, &doc);
    target->SetElementNumberOnly(number);
    target->SetSpeed(0.5f);
    doc.AddElement(target, TRUE);
    // The name is made in a statement of its own because the constructor below takes both the name
    // and the number, and C++ leaves the order in which arguments are evaluated open. With name()
    // inside the call, the belt could get the number 3 with the name INSERT_00004.
    const CString beltName = name("INSERT_");
    auto* belt = new CGLInsertBelt(0.0f, 0.0f, 0.0f, beltName, number, &doc, target);
    ASSERT_TRUE(target->HoldLoad(belt));
    doc.AddElement(belt, TRUE);
    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx(name("PART_SINK_"), FALSE);
    sink->SetElementNumberOnly(number);
    sink->SetPosition(12.0f, 0.0f, 0.0f);
    doc.AddElement(sink, TRUE);

    // There is no connection from the belt to the target: the belt was given the target in its
    // constructor and is held by it.
    ConnectElements(source, feeder, 0, 0, 0);
    ConnectElements(feeder, belt, 0, 0, 0);
    ConnectElements(target, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
}

} // namespace

TEST(KorvexRunInsertBelt, EveryPalletJoinsTheTargetAndReachesTheSink) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildInsertBeltModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("belt.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    // The step of 0.0625 s is 1/16 and so exact in binary; 160 steps make one source interval of
    // 10 s.
    const std::string out =
        RunHostProgram(dir, dir.file("belt.emu") + " --step 0.0625 --seconds 3600 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    // Pallets are made at 10, 20, ... 3590 s, which is 359. Each needs 5 s for the 2.5 m feeder
    // and 12 s for the 6 m of target left after x = 4, so the first arrives at 10 + 5 + 12 = 27 s,
    // the 358th at 3597 s, and the last would need until 3607 s.
    EXPECT_NE(out.find("359 loads made, 358 reached a sink"), std::string::npos) << out;

    // Each pallet arrives at the sink once; the first in second 00:00:27.
    std::map<std::string, int> arrivals;
    std::string first;
    const std::string tail = " arrived at here.";
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // The pallet's name is the text from the last "PALLET_" before the tail up to the tail.
        // Searching backwards from the tail skips an earlier "PALLET_" in the same line, such as
        // one in a source's name.
        const size_t end = line.find(tail);
        const size_t start = line.rfind("PALLET_", end);
        if (line.find("PART_SINK_00005") == std::string::npos || end == std::string::npos || start == std::string::npos)
            continue;
        if (first.empty()) first = line;
        ++arrivals[line.substr(start, end - start)];
    }
    EXPECT_EQ(arrivals.size(), 358u);
    // Together with the 358 different names above, a count of 1 for each rules out a pallet that
    // is reported twice while another is lost.
    for (const auto& [pallet, count] : arrivals) EXPECT_EQ(count, 1) << pallet;
    EXPECT_NE(first.find("00:00:27"), std::string::npos) << first;

    // One pallet is left on the target, none on the feeder.
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    // The -1 stays if a conveyor is not found, so a missing one is not taken for an empty one.
    int onTarget = -1, onFeeder = -1;
    // The two conveyors are told apart by their second child list: the one with something in it
    // counts as the target, which holds the belt, and the other as the feeder. The pallets are
    // counted in the first list.
    for (CObject* o : after.GetModelList()) {
        auto* c = DynamicDownCast<CGLConveyer>(o);
        if (!c) continue;
        (c->GetChildList2()->IsEmpty() ? onFeeder : onTarget) = int(c->GetChildList()->GetCount());
    }
    EXPECT_EQ(onTarget, 1);
    EXPECT_EQ(onFeeder, 0);
    after.OnCloseDocument();
}
