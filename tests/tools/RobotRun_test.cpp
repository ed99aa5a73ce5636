// korvex-run with a robot between a pallet source and a sink: every pallet reaches the robot at its
// generation and the sink half a cycle later; a pick-and-place robot behind a conveyor hands every
// pallet to the sink once, and so do a reach-and-lift robot and a track robot fed straight by the
// source.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/stations/GLRobot.h"
#include "devices/stations/GLRobot2.h"
#include "devices/stations/GLRobot3.h"
#include "devices/stations/GLTrackRobot.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Saves a model of a pallet source at x -5 (every 10 s, pallets 0.4 x 0.3 x 0.2), the devices that
// the builder places and links after it, and a part sink "SINK" at x 3 linked to the last of them.
// The builder gets the document and a function that names, numbers, places (at x) and adds an element;
// arrange, when given, may move the placed devices before they are linked.
using AddFunction = std::function<void(CGLElement*, const CString&, float)>;
void SaveSourceToSinkModel(const std::string& path,
                           const std::function<std::vector<CGLElement*>(CKorvexDoc&, const AddFunction&)>& build,
                           const std::function<void(CGLElement* source, CGLElement* sink)>& arrange = nullptr) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    const AddFunction add = [&](CGLElement* e, const CString& name, float x) {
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
    std::vector<CGLElement*> chain{source};
    for (CGLElement* e : build(doc, add)) chain.push_back(e);
    auto* sink = new CGLPartSink;
    add(sink, "SINK", 3.0f);
    chain.push_back(sink);
    if (arrange) arrange(source, sink);
    for (size_t i = 0; i + 1 < chain.size(); ++i) ConnectElements(chain[i], chain[i + 1], 0, 0, 0);
    doc.SetRunningNumber(number);
    ASSERT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
}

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

TEST(KorvexRunRobot, EachPalletReachesTheSinkHalfACycleAfterTheRobotTookIt) {
    ScratchDir dir;
    SaveSourceToSinkModel(dir.file("robot.emu"), [](CKorvexDoc&, const AddFunction& add) {
        auto* robot = new CGLRobot;
        robot->SetCycleTime(4.0f);
        add(robot, "ROBOT", 0.0f);
        return std::vector<CGLElement*>{robot};
    });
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

TEST(KorvexRunRobot, APickAndPlaceRobotBehindAConveyorHandsEveryPalletToTheSinkOnce) {
    ScratchDir dir;
    SaveSourceToSinkModel(dir.file("robot2.emu"), [](CKorvexDoc& doc, const AddFunction& add) {
        auto* conveyor = new CGLConveyer(-4.0f, 0.0f, 0.0f, "CONVEYER", 0, &doc);
        conveyor->SetLength(3.0f);
        add(conveyor, "CONVEYER", -4.0f);
        auto* robot = new CGLRobot2;
        robot->SetPreviousSensorPosition(1.0f);
        add(robot, "ROBOT2", 0.0f);
        return std::vector<CGLElement*>{conveyor, robot};
    });
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file("robot2.emu") + " --step 0.0625 --seconds 600", status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<std::string> atSink = ArrivedLoadNames(out, "SINK");
    EXPECT_EQ(atSink.size(), 59u) << out.substr(0, 3000);
    EXPECT_EQ(std::set<std::string>(atSink.begin(), atSink.end()).size(), atSink.size());
    EXPECT_EQ(ArrivedLoadNames(out, "ROBOT2"), atSink) << "the sink gets the pallets in the robot's order";
}

TEST(KorvexRunRobot, AReachAndLiftRobotHandsEveryPalletFromTheSourceToTheSinkOnce) {
    ScratchDir dir;
    SaveSourceToSinkModel(dir.file("robot3.emu"), [](CKorvexDoc&, const AddFunction& add) {
        auto* robot = new CGLRobot3;
        robot->SetPreviousSensorPosition(-1.0f);
        add(robot, "ROBOT3", 0.0f);
        return std::vector<CGLElement*>{robot};
    });
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file("robot3.emu") + " --step 0.0625 --seconds 600", status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<std::string> atSink = ArrivedLoadNames(out, "SINK");
    EXPECT_EQ(atSink.size(), 59u) << out.substr(0, 3000);
    EXPECT_EQ(std::set<std::string>(atSink.begin(), atSink.end()).size(), atSink.size());
    EXPECT_EQ(ArrivedLoadNames(out, "ROBOT3"), atSink) << "the sink gets the pallets in the robot's order";
}

TEST(KorvexRunRobot, ATrackRobotHandsEveryPalletFromTheSourceToTheSinkOnce) {
    ScratchDir dir;
    // The source's exit and the sink's centre stand at the robot's z: the carriage stays where it is.
    CGLTrackRobot* robot = nullptr;
    SaveSourceToSinkModel(
        dir.file("trackrobot.emu"),
        [&robot](CKorvexDoc&, const AddFunction& add) {
            robot = new CGLTrackRobot;
            robot->SetArmSpeed(40.0f);
            add(robot, "TRACK_ROBOT", 0.0f);
            return std::vector<CGLElement*>{robot};
        },
        [&robot](CGLElement* source, CGLElement* sink) {
            float x = 0, y = 0, exitZ = 0, centreZ = 0;
            source->GetExitPosition(&x, &y, &exitZ);
            robot->SetZ(exitZ);
            sink->GetCenterPosition(&x, &y, &centreZ);
            sink->SetZ(sink->GetZ() + exitZ - centreZ);
        });
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file("trackrobot.emu") + " --step 0.0625 --seconds 600", status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<std::string> atSink = ArrivedLoadNames(out, "SINK");
    EXPECT_EQ(atSink.size(), 59u) << out.substr(0, 3000);
    EXPECT_EQ(std::set<std::string>(atSink.begin(), atSink.end()).size(), atSink.size());
    EXPECT_EQ(ArrivedLoadNames(out, "TRACK_ROBOT"), atSink) << "the sink gets the pallets in the robot's order";
}
