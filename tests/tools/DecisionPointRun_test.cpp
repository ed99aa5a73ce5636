// korvex-run with a pallet flow split by a decision-point conveyor's weighted draw between a sink
// on its exit and a sink on its branch.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/CrtRandom.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Source (a pallet 0.4 x 0.3 x 0.2 every 10 s) -> R device at 0.5 m/s drawing 1 : 1 -> sink "M" on
// its exit, sink "B" on its branch.
void BuildDecisionPointModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    int number = 0;
    auto add = [&](CGLElement* e, const CString& name, float x, float z) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetPosition(x, 0.0f, z);
        doc.AddElement(e, TRUE);
    };
    auto* source = new CGLPalletSource;
    source->SetInterval(10.0f);
    source->SetLength(0.4f);
    source->SetWidth(0.3f);
    source->SetHeight(0.2f);
    add(source, "PALLET_SOURCE_00001", -3.0f, 0.0f);
    auto* point = new CGLDecisionPointConveyer;
    point->SetSpeed(0.5f);
    // The ratios are equal; the limit of 16383 and the count of 28 in the test hold for these
    // values and have to change with them.
    point->SetRatioMode(1);
    point->SetMainLineRatio(1.0f);
    point->SetSubLineRatio(1.0f);
    add(point, "DECISION_POINT_CONVEYER_00002", 0.0f, 0.0f);
    auto* main = new CGLPartSink;
    add(main, "M", 3.0f, 0.0f);
    auto* branch = new CGLPartSink;
    add(branch, "B", 1.0f, 3.0f);
    ConnectElements(source, point, 0, 0, 0);
    ConnectElements(point, main, 0, 0, 0);
    // The third argument picks the way out: 0 is the exit, 1 the branch. Swapping them would swap
    // M and B against the expected draws.
    ConnectElements(point, branch, 1, 0, 0);
    doc.SetRunningNumber(number);
}

// All three are kept as printed, so the test compares times by searching for a clock text in them.
struct Arrival {
    std::string where, load, time;
};

// The arrival lines of the run's output: the device, the load and the run's clock.
std::vector<Arrival> Arrivals(const std::string& out) {
    std::vector<Arrival> arrivals;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t end = line.find(" arrived at here.");
        if (end == std::string::npos) continue;
        // The device and the load are counted from the end of the line, the time from its start.
        // The cut before " arrived at here." makes the load the last field, and a line with fewer
        // than three fields has no time and is passed over.
        std::vector<std::string> fields;
        std::istringstream parts(line.substr(0, end));
        for (std::string f; std::getline(parts, f, ',');) fields.push_back(f);
        if (fields.size() < 3) continue;
        const std::string& time = fields[2];  // the run's date and time
        arrivals.push_back({fields[fields.size() - 2], fields.back(), time});
    }
    return arrivals;
}

} // namespace

TEST(KorvexRunDecisionPoint, TheDrawSplitsThePalletsBetweenTheExitAndTheBranch) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildDecisionPointModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("dp.emu"), doc.SaveToBytes()));
    }
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file("dp.emu") + " --step 0.0625 --seconds 600 --seed 1", status);
    ASSERT_EQ(status, 0) << out;

    std::map<std::string, std::string> atDevice, atSink, sinkOf;
    // The order of arrival at the device is the order of the draws, which the maps, sorted by load
    // name, would lose.
    std::vector<std::string> order;
    for (const Arrival& a : Arrivals(out)) {
        if (a.where == "DECISION_POINT_CONVEYER_00002") {
            atDevice[a.load] = a.time;
            order.push_back(a.load);
        } else if (a.where == "M" || a.where == "B") {
            atSink[a.load] = a.time;
            sinkOf[a.load] = a.where;
        }
    }
    // With a pallet every 10 s, those made from 10 to 590 s are logged, which is 59; the one due
    // at 600 s is not among them.
    ASSERT_EQ(order.size(), 59u) << out.substr(0, 3000);
    ASSERT_EQ(atSink.size(), 59u);
    // Seeded with 1 like the run, this generator repeats the run's draws. That holds as long as
    // the run takes one draw per pallet, in arrival order, and nothing else draws in between.
    fw::CrtRandom draws(1);
    int toBranch = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const int j = int(i) + 1;
        const std::string& load = order[i];
        // For pallet 59 the device time is 590 s, " 00:09:50", and the sink time is " 00:09:54";
        // the 4 s are the same on both ways.
        auto clock = [](int s) { return FormatString(" %02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60).str(); };
        EXPECT_NE(atDevice[load].find(clock(10 * j)), std::string::npos) << load << " " << atDevice[load];
        EXPECT_NE(atSink[load].find(clock(10 * j + 4)), std::string::npos) << load << " " << atSink[load];
        // This has to run once for each pallet, also after a failed check, or the later draws
        // would be matched to the wrong loads.
        const bool branch = draws.Next() <= 16383;
        EXPECT_EQ(sinkOf[load], branch ? "B" : "M") << j;
        toBranch += branch ? 1 : 0;
    }
    // Pins the split for seed 1: 28 pallets take the branch and the other 31 the exit.
    EXPECT_EQ(toBranch, 28);
}
