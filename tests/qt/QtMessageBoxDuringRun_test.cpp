// Message boxes that devices raise while the desktop program runs a model: one raised inside the
// tick holds the tick and the drawing of the views until the planner answers it, and the run stops
// as the device asked; one raised while a model is read is shown once the read is done, while the
// model already open runs on. The program on a platform without OpenGL widgets ends with its
// reason instead of crashing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QtModelWindow.h"
#include "common/FileBytes.h"
#include "comm/GLMessageDevice.h"
#include "devices/conveyors/sections/GLPalDepalSectionConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPalletSource.h"

namespace {

using Station = CGLPalDepalSectionConveyer;

CGLElement* AddTo(CKorvexDoc& doc, CGLElement* element, const char* name) {
    element->SetDeviceNameEx(name, FALSE);
    element->SetDocument(&doc);
    doc.AddElement(element, TRUE);
    return element;
}

// Pallets of four boxes every 10 s to a station that is to take nine off each, and on to a sink:
// the first pallet at the station stops the run with a box.
void SaveStationLine(const std::string& path) {
    CKorvexDoc doc;
    auto* source = static_cast<CGLPalletSource*>(AddTo(doc, new CGLPalletSource, "PALLET_SOURCE_00001"));
    source->SetInterval(10.0f);
    source->SetPalletLength(0.4f);
    source->SetPalletWidth(0.3f);
    source->SetPalletHeight(0.2f);
    source->SetLoadCount(4);
    auto* station = static_cast<Station*>(AddTo(doc, new Station, "MULTI_FUNCTION_ST_00001"));
    station->SetForm(Station::kCross1);
    station->AfterCreate();
    station->SwitchMode();
    station->SetDePalletCount(9);
    station->SetProcessTime(1.0f);
    CGLElement* sink = AddTo(doc, new CGLPartSink, "SINK_00001");
    source->SetNextDevice(station);
    station->SetNextDevice(sink);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    doc.OnCloseDocument();
}

// What the program showed of each box, and what it saw while the box was up.
struct ShownBox {
    QString text;
    COleDateTime clock;       // the running model's clock, as the box came up and as it went
    COleDateTime clockAtEnd;
    int swapsBefore = 0;      // the view's frames, before and after a paint asked under the box
    int swapsAfter = 0;
    int pendingTicks = -1;    // tick timers armed while the box was up
    bool busy = false;        // the tick was running
};

// Answers every message box with OK once it has been up for `polls` polls of 20 ms, noting what
// the program did meanwhile.
class WatchBoxes {
public:
    WatchBoxes(QtModelWindow& w, CKorvexDoc* running, int polls) : m_w(w), m_running(running), m_polls(polls) {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_poll.start(20);
    }
    std::vector<ShownBox> shown;

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (box != m_box) {
            m_box = box;
            m_seen = 0;
            ShownBox b;
            b.text = box->text();
            if (m_running) b.clock = m_running->GetSimulationTime();
            b.busy = m_w.korvex.GetMainFrame()->IsBusy();
            b.swapsBefore = m_w.gl->SwapCount();
            // A paint the window system asks of the view under the box.
            m_w.gl->repaint();
            b.swapsAfter = m_w.gl->SwapCount();
            shown.push_back(b);
        }
        if (++m_seen < m_polls) return;
        ShownBox& b = shown.back();
        if (m_running) b.clockAtEnd = m_running->GetSimulationTime();
        b.pendingTicks = m_w.frameHost.PendingTickTimers();
        m_box = nullptr;
        box->button(QMessageBox::Ok)->click();
    }

    QtModelWindow& m_w;
    CKorvexDoc* m_running;
    int m_polls;
    QTimer m_poll;
    QMessageBox* m_box = nullptr;
    int m_seen = 0;
};

}  // namespace

TEST(QtMessageBoxDuringRun, AStationsStopInsideTheTickHoldsTheTickAndTheViewUntilAnsweredAndStopsTheRun) {
    QtModelWindow w;
    const std::string model = w.scratch.file("station-line.emu");
    SaveStationLine(model);
    ASSERT_TRUE(w.OpenModel(model));
    CKorvexDoc& doc = w.Document();
    doc.OnFixedInterval();
    doc.SetFixedStep(0.25);
    WatchBoxes boxes(w, &doc, 10);
    // The program's own tick timer runs the model: 40 ticks reach the first pallet.
    doc.OnStartStop();
    ASSERT_TRUE(doc.IsRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.empty() && !doc.IsRunning(); }, 60000));
    QTest::qWait(100);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const ShownBox& b = boxes.shown[0];
    EXPECT_EQ(b.text, QString::fromUtf8("MULTI_FUNCTION_ST_00001 指定的卸货数(9)不存在于托盘(4)上。"));
    // The box came up inside the tick; for the 200 ms it was up no tick ran, none was armed, and
    // the view drew nothing of the model part way through its step.
    EXPECT_TRUE(b.busy);
    EXPECT_EQ(b.clockAtEnd.m_dt, b.clock.m_dt);
    EXPECT_EQ(b.pendingTicks, 0);
    EXPECT_EQ(b.swapsAfter, b.swapsBefore);
    // The run stopped where the device stopped it, with the station selected; the program ticks on
    // and the view draws again.
    EXPECT_FALSE(doc.IsRunning());
    EXPECT_EQ(doc.FindElementByName("MULTI_FUNCTION_ST_00001")->IsSelected(), 1);
    EXPECT_FALSE(w.korvex.GetMainFrame()->IsBusy());
    EXPECT_EQ(w.frameHost.PendingTickTimers(), 1);
    const int swaps = w.gl->SwapCount();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.gl->SwapCount() > swaps; }, 5000));
    const COleDateTime stopped = doc.GetSimulationTime();
    QTest::qWait(100);
    EXPECT_EQ(doc.GetSimulationTime().m_dt, stopped.m_dt);
}

TEST(QtMessageBoxDuringRun, AMessageDeviceOfUnknownVersionIsShownOnceTheReadEndsWhileTheOpenModelRunsOn) {
    QtModelWindow w;
    const std::string running = w.scratch.file("station-line.emu");
    SaveStationLine(running);
    // A model with a message device whose record version this program does not know.
    const std::string unknown = w.scratch.file("unknown-device.emu");
    {
        CKorvexDoc doc;
        AddTo(doc, new CGLMessageDevice, "MESSAGE_DEVICE_00001");
        ASSERT_TRUE(doc.OnSaveDocument(unknown.c_str()));
        doc.OnCloseDocument();
    }
    // The class's first record: the new-class tag, the record version 2, the name.
    std::string bytes = ReadBytes(unknown);
    const size_t at = bytes.find(std::string("\xFF\xFF\x02\x00\x10\x00", 6) + "CGLMessageDevice");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 2] = '\x03';
    WriteBytes(unknown, bytes);

    ASSERT_TRUE(w.OpenModel(running));
    CKorvexDoc& doc = w.Document();
    doc.OnFixedInterval();
    doc.SetFixedStep(0.05);
    doc.OnStartStop();
    WatchBoxes boxes(w, &doc, 5);
    QTest::qWait(100);
    ASSERT_TRUE(doc.IsRunning());
    w.korvex.OpenDocumentFile(CString(unknown.c_str()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.frameHost.PendingTickTimers() == 1 && !QApplication::activeModalWidget(); }, 20000));
    QTest::qWait(200);
    ASSERT_FALSE(QApplication::activeModalWidget());
    const ShownBox* deviceBox = nullptr;
    for (const ShownBox& b : boxes.shown)
        if (b.text == "Message Device Archive is Unknown Version") deviceBox = &b;
    ASSERT_NE(deviceBox, nullptr);
    // The box came up outside any tick, and the open model ran on behind it.
    EXPECT_FALSE(deviceBox->busy);
    EXPECT_GT(deviceBox->clockAtEnd.m_dt, deviceBox->clock.m_dt);
    // The open model ran on behind the boxes and runs on.
    ASSERT_TRUE(doc.IsRunning());
    const COleDateTime now = doc.GetSimulationTime();
    EXPECT_TRUE(QTest::qWaitFor([&] { return doc.GetSimulationTime().m_dt > now.m_dt; }, 5000));
    doc.OnStartStop();
}

// The program as its main function starts it on the platform the environment names: run by the
// test below in a process of its own.
TEST(QtMessageBoxDuringRun, DISABLED_TheProgramStartedOnThePlatformOfTheEnvironment) {
    std::string name = "korvex";
    char* argv[] = {name.data(), nullptr};
    const int code = KorvexMain(1, argv, [](QtFrameHost&) { QTimer::singleShot(0, [] { GetUiHost().RequestQuit(); }); });
    std::printf("exit code %d\n", code);
}

TEST(QtMessageBoxDuringRun, TheProgramOnTheOffscreenPlatformEndsSayingWhy) {
    ScratchDir scratch;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string output = scratch.file("program.txt");
    // With and without the display: the off-screen platform composes no OpenGL widgets either way.
    for (const char* display : {"", "-u DISPLAY"}) {
        const std::string command = std::string("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" env -u GTEST_TOTAL_SHARDS "
                                                "-u GTEST_SHARD_INDEX ") +
                                    display + " QT_QPA_PLATFORM=offscreen " + self +
                                    " --gtest_also_run_disabled_tests --gtest_color=no --gtest_filter="
                                    "QtMessageBoxDuringRun.DISABLED_TheProgramStartedOnThePlatformOfTheEnvironment >" +
                                    output + " 2>&1";
        const int raw = std::system(command.c_str());
        const std::string shown = ReadBytes(output);
        ASSERT_TRUE(WIFEXITED(raw)) << display << shown;
        EXPECT_EQ(WEXITSTATUS(raw), 0) << display << shown;
        EXPECT_NE(shown.find("exit code 1\n"), std::string::npos) << display << shown;
        EXPECT_NE(shown.find("korvex: the window system (Qt platform \"offscreen\")"), std::string::npos) << display << shown;
        EXPECT_NE(shown.find("so no model window can be drawn; the program ends."), std::string::npos) << display << shown;
    }
}
