// korvex-run with a robot between a pallet source and a sink: every pallet reaches the robot at its
// generation and the sink half a cycle later; a pick-and-place robot behind a conveyor hands every
// pallet to the sink once.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/GLPalletSource.h"
#include "devices/loads/GLPartSink.h"
#include "devices/conveyors/GLConveyer.h"
#include "devices/stations/GLRobot.h"
#include "devices/stations/GLRobot2.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

TEST(KorvexRunRobot, EachPalletReachesTheSinkHalfACycleAfterTheRobotTookIt) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        int number = 0;
        auto add = [&](CGLElement* e, const CString& name, float x) {
            e->SetDeviceNameEx(name, FALSE);
            e->SetElementNumberOnly(++number);
            e->SetPosition(x, 0.0f, 0.0f);
            doc.AddElement(e, TRUE);
        };
        auto* source = new CGLPalletSource;
        source->SetInterval(10.0f);
        source->SetLength(0.4f);
        source->SetWidth(0.3f);
        source->SetHeight(0.2f);
        add(source, "PALLET_SOURCE_00001", -3.0f);
        auto* robot = new CGLRobot;
        robot->SetCycleTime(4.0f);
        add(robot, "ROBOT", 0.0f);
        auto* sink = new CGLPartSink;
        add(sink, "SINK", 3.0f);
        ConnectElements(source, robot, 0, 0, 0);
        ConnectElements(robot, sink, 0, 0, 0);
        doc.SetRunningNumber(number);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("robot.emu"), doc.SaveToBytes()));
    }
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file("robot.emu") + " --step 0.0625 --seconds 600", status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<int> atRobot = DeviceArrivalSeconds(out, "ROBOT");
    const std::vector<int> atSink = DeviceArrivalSeconds(out, "SINK");
    ASSERT_EQ(atRobot.size(), 59u) << out.substr(0, 2000);
    ASSERT_EQ(atSink.size(), 59u);
    for (size_t j = 0; j < atRobot.size(); ++j) {
        EXPECT_EQ(atSink[j] - atRobot[j], 2) << j;
        EXPECT_EQ(atRobot[j] % 10, atRobot[0] % 10) << j;
    }
}

namespace {

// The load names of the named device's "arrived at here." lines, in order.
std::vector<std::string> ArrivedLoadNames(const std::string& out, const std::string& device) {
    std::vector<std::string> names;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t end = line.find(" arrived at here.");
        if (end == std::string::npos || line.find("," + device + ",") == std::string::npos) continue;
        const size_t start = line.rfind(',', end);
        if (start == std::string::npos) continue;
        std::string name = line.substr(start + 1, end - start - 1);
        while (!name.empty() && name.front() == ' ') name.erase(name.begin());
        names.push_back(name);
    }
    return names;
}

} // namespace

TEST(KorvexRunRobot, APickAndPlaceRobotBehindAConveyorHandsEveryPalletToTheSinkOnce) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        int number = 0;
        auto add = [&](CGLElement* e, const CString& name, float x) {
            e->SetDeviceNameEx(name, FALSE);
            e->SetElementNumberOnly(++number);
            e->SetPosition(x, 0.0f, 0.0f);
            doc.AddElement(e, TRUE);
        };
        auto* source = new CGLPalletSource;
        source->SetInterval(10.0f);
        source->SetLength(0.4f);
        source->SetWidth(0.3f);
        source->SetHeight(0.2f);
        add(source, "PALLET_SOURCE_00001", -5.0f);
        auto* conveyor = new CGLConveyer(-4.0f, 0.0f, 0.0f, "CONVEYER", ++number, &doc);
        conveyor->SetLength(3.0f);
        doc.AddElement(conveyor, TRUE);
        auto* robot = new CGLRobot2;
        robot->SetPreviousSensorPosition(1.0f);
        add(robot, "ROBOT2", 0.0f);
        auto* sink = new CGLPartSink;
        add(sink, "SINK", 3.0f);
        ConnectElements(source, conveyor, 0, 0, 0);
        ConnectElements(conveyor, robot, 0, 0, 0);
        ConnectElements(robot, sink, 0, 0, 0);
        doc.SetRunningNumber(number);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("robot2.emu"), doc.SaveToBytes()));
    }
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file("robot2.emu") + " --step 0.0625 --seconds 600", status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<std::string> atSink = ArrivedLoadNames(out, "SINK");
    EXPECT_EQ(atSink.size(), 59u) << out.substr(0, 3000);
    EXPECT_EQ(std::set<std::string>(atSink.begin(), atSink.end()).size(), atSink.size());
    EXPECT_EQ(ArrivedLoadNames(out, "ROBOT2"), atSink) << "the sink gets the pallets in the robot's order";
}
