// The AGV cars example: boxes reach input section I on T1, the AGV controller queues I's name on
// T1, the empty car coming home takes it, loads at I, delivers at O on T2 and sink K takes each box
// from O; the run keeps the exact sub-steps, and the saved model keeps the car and the open work.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/AgvCarsModel.h"
#include "common/DocTestSupport.h"
#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/vehicles/GLAGVcontroller.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// The seconds at which K takes a box in 300 s.
const std::vector<double> kSinkSeconds = {35.9375, 62.875,  77.875,   92.875,   119.8125, 134.8125, 161.75,
                                          176.75,  203.6875, 218.6875, 233.6875, 260.625,  275.625};

// Runs the model in the document in steps of 1/16 s for the seconds; answers each message logged
// with the second it came in.
std::vector<std::pair<std::string, double>> RunLogged(CKorvexDoc& doc, RecordingHost& host, int seconds) {
    doc.OnFixedInterval();
    doc.SetFixedStep(0.0625);
    doc.OnStartStop();
    std::vector<std::pair<std::string, double>> seen;
    for (int step = 1; step <= seconds * 16; ++step) {
        const size_t before = host.messages.size();
        doc.Tick(0.0);
        for (size_t i = before; i < host.messages.size(); ++i) seen.emplace_back(host.messages[i], step * 0.0625);
    }
    return seen;
}

double FirstSecond(const std::vector<std::pair<std::string, double>>& seen, const std::string& message) {
    for (const auto& s : seen)
        if (s.first == message) return s.second;
    return -1.0;
}

}  // namespace

TEST(AgvCarsRun, ExampleIsTheModelBuiltInCode) { ExpectExampleIsModel("agv-cars.emu", AgvCarsModelBytes()); }

TEST(AgvCarsRun, TheCarFetchesEachBoxFromIAndDeliversItAtOAtTheExactSubSteps) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("agv.emu"), AgvCarsModelBytes()));
    CKorvexDoc doc;
    RecordingHost host;
    doc.SetHost(&host);
    ASSERT_TRUE(doc.OnOpenDocument(CString(dir.file("agv.emu").c_str())));
    auto* car = DynamicDownCast<CGLCar>(doc.FindElementByName("CAR_00008"));
    ASSERT_NE(car, nullptr);  // made last, by the add-car command
    // O keeps the process time 0 of its attachment to T2 (the track sets it again on reading).
    auto* o = DynamicDownCast<CGLOutputSection>(doc.FindElementByName("O"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetProcessTime(), 0.0f);
    const std::string carName = car->GetName().str();
    const auto seen = RunLogged(doc, host, 300);

    std::string all;
    for (const auto& s : seen) all += std::to_string(s.second) + " " + s.first + "\n";
    // The first box: at I, the car home on T1 takes I's name, loads after I's 2 s, crosses to T2
    // and puts the box on O after its 1 s put time.
    auto at = [&seen](const std::string& message, double second) {
        for (const auto& s : seen)
            if (s.first == message && s.second == second) return true;
        return false;
    };
    EXPECT_DOUBLE_EQ(FirstSecond(seen, "I,BOX_00009 arrived at here."), 20.0625) << all;
    EXPECT_TRUE(at("T1," + carName + " arrived at here.", 23.875)) << all;
    EXPECT_DOUBLE_EQ(FirstSecond(seen, carName + ",BOX_00009 arrived at here."), 26.875) << all;
    EXPECT_TRUE(at("T2," + carName + " arrived at here.", 31.875)) << all;
    EXPECT_DOUBLE_EQ(FirstSecond(seen, "O,BOX_00009 arrived at here."), 35.875) << all;
    std::vector<double> sink;
    for (const auto& s : seen)
        if (s.first.rfind("K,", 0) == 0 && s.first.find(" arrived at here.") != std::string::npos)
            sink.push_back(s.second);
    EXPECT_EQ(sink, kSinkSeconds) << all;
    doc.OnCloseDocument();
}

TEST(AgvCarsRun, KorvexRunSavesTheCarOnT2WithTheLastBoxAndOneWorkInTransit) {
    ScratchDir dir;
    int status = -1;
    const std::string out = RunHostProgram(
        dir, ExampleModelPath("agv-cars.emu") + " --step 0.0625 --seconds 300 --save " + dir.file("after.emu"),
        status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    std::vector<int> whole;
    for (double s : kSinkSeconds) whole.push_back(int(std::ceil(s)));  // the log's whole seconds
    EXPECT_EQ(DeviceArrivalSeconds(out, "K"), whole) << out;

    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* t2 = DynamicDownCast<CGLCarTrackBase>(after.FindElementByName("T2"));
    ASSERT_TRUE(t2);
    ASSERT_EQ(t2->GetChildList()->GetCount(), 1);
    auto* car = DynamicDownCast<CGLCar>(static_cast<CGLElement*>(t2->GetChildList()->GetHead()));
    ASSERT_TRUE(car);
    EXPECT_FLOAT_EQ(car->GetX(), 1.5625f);
    ASSERT_NE(car->GetLoad(), nullptr);
    EXPECT_EQ(car->GetLoad()->GetName(), "BOX_00022");
    EXPECT_EQ(car->GetDestination(), "O");
    auto* a = DynamicDownCast<CGLAGVcontroller>(after.FindElementByName("A"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetTransitWork().GetCount(), 1);
    EXPECT_TRUE(a->GetWaitingWork().IsEmpty());
    EXPECT_TRUE(a->GetAssignedWork().IsEmpty());
    EXPECT_TRUE(a->GetArrivedWork().IsEmpty());
    after.OnCloseDocument();
}
