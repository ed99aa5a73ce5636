// The external control server in the desktop program without a window: its menu commands, the
// commands an outside control system sends over a loopback connection, and the reports it posts to
// the control system's web application (a loopback HTTP listener of the test, named by kwt.cfg).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "TestFrameHost.h"
#include "app/DocumentWindows.h"
#include "app/ExternalControlServer.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/FirstFlowModel.h"
#include "common/HttpTestListener.h"
#include "common/LoopbackPeer.h"
#include "common/ScratchDir.h"
#include "common/SocketPump.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/SocketWatch.h"
#include "view/KorvexView.h"

namespace {

using Server = CExternalControlServer;
using namespace loopback_peer;

class ExternalControlServerTest : public ::testing::Test {
protected:
    ExternalControlServerTest() : scope(ui) {
        app.SetViewClass(RUNTIME_CLASS(CKorvexView));
        EXPECT_TRUE(app.InitInstance(host, {}));
    }
    ~ExternalControlServerTest() override { app.ExitInstance(); }

    Server& ControlServer() { return app.GetMainFrame()->GetControlServer(); }
    const CCommandTable& Commands() { return app.GetMainFrame()->GetModel().commands; }
    // A file of the folder the commands name files in (no model open from a file: the data folder).
    std::string DataFile(const char* name) { return fw::JoinPath(fw::GetUserDataFolder(), name).str(); }
    void WriteText(const char* name, const std::string& text) {
        std::ofstream out(DataFile(name), std::ios::binary);
        out << text;
    }
    // Starts the server on a free port with the test's listener as the report host.
    void StartServer() {
        WriteText("kwt.cfg", "127.0.0.1 \r\n");
        ControlServer().SetReportPort(reports.Port());
        ASSERT_EQ(ControlServer().Start(0), 1);
        ASSERT_EQ(ControlServer().GetHost().str(), "127.0.0.1");
        control = ConnectTo(ControlServer().GetListenPort());
        ASSERT_TRUE(control.IsOpen());
    }
    bool PumpUntil(const std::function<bool()>& done, int ms = kWaitMs) { return PumpSocketsUntil(ui, done, ms); }
    // Sends one command packet and serves the program until it has been taken.
    void Send(const std::string& text) {
        control.Write(text);
        PumpUntil([] { return false; }, 150);
    }
    size_t Boxes() const { return ui.MessageBoxes().size(); }
    std::string LastBox() const { return ui.MessageBoxes().empty() ? "" : ui.MessageBoxes().back().text.str(); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
    HttpTestListener reports;
    PeerConnection control;
};

TEST_F(ExternalControlServerTest, MenuCommandsTellWhetherTheServerRuns) {
    CCmdUI start = Commands().Update(Server::ID_CONTROL_SERVER_START);
    EXPECT_EQ(start.m_strText.str(), "セッション開始");
    EXPECT_TRUE(start.m_bEnabled);
    EXPECT_EQ(start.m_nCheck, 0);
    EXPECT_FALSE(Commands().Update(Server::ID_CONTROL_SERVER_STOP).m_bEnabled);
    // Port 700 may be refused to an ordinary user: the server counts as running all the same.
    ASSERT_TRUE(Commands().Execute(Server::ID_CONTROL_SERVER_START));
    start = Commands().Update(Server::ID_CONTROL_SERVER_START);
    EXPECT_EQ(start.m_strText.str(), "通信中");
    EXPECT_FALSE(start.m_bEnabled);
    EXPECT_EQ(start.m_nCheck, 1);
    EXPECT_TRUE(Commands().Update(Server::ID_CONTROL_SERVER_STOP).m_bEnabled);
    ASSERT_TRUE(Commands().Execute(Server::ID_CONTROL_SERVER_STOP));
    EXPECT_FALSE(ControlServer().IsRunning());
    EXPECT_TRUE(Commands().Update(Server::ID_CONTROL_SERVER_START).m_bEnabled);
}

TEST_F(ExternalControlServerTest, RunCommandsAndTheirMessages) {
    CDocumentWindows* windows = app.OnFileNew();
    ASSERT_NE(windows, nullptr);
    CKorvexDoc& doc = windows->GetDocument();
    StartServer();
    Send("05;abc");
    EXPECT_TRUE(doc.IsRunning());
    const size_t before = Boxes();
    Send("06");
    EXPECT_FALSE(doc.IsRunning());
    ASSERT_EQ(Boxes(), before + 1);
    EXPECT_EQ(LastBox(), "受到了终止命令。");
    struct Case {
        const char* text;
        const char* shown;
    };
    for (const Case& c : {Case{"7", "KWT通信异常。"}, Case{"07", "受到了没有定义的信息代码。\n"},
                          Case{"AB", "受到了没有定义的信息代码。\n"}}) {
        const size_t n = Boxes();
        Send(c.text);
        ASSERT_EQ(Boxes(), n + 1) << c.text;
        EXPECT_EQ(LastBox(), c.shown) << c.text;
    }
    // A peer that connects and closes: nothing to show.
    const size_t n = Boxes();
    {
        PeerConnection quiet = ConnectTo(ControlServer().GetListenPort());
        ASSERT_TRUE(quiet.IsOpen());
        PumpUntil([] { return false; }, 100);
    }
    PumpUntil([] { return false; }, 150);
    EXPECT_EQ(Boxes(), n);
    EXPECT_TRUE(reports.Requests().empty());
    // The server listens on the loopback address only.
    EXPECT_FALSE(ConnectTo(ControlServer().GetListenPort(), "127.0.0.2").IsOpen());
}

TEST_F(ExternalControlServerTest, OpenAndLoadCommandsReportWhatFailed) {
    StartServer();
    WriteText("bad.emu", "no model here");
    Send("01bad.emu,master.txt");
    auto posted = reports.WaitFor(1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].body, "userid=user_01&simcode=simulation01&MSGCODE=MSG03&MSG=0002bad.emu");
    EXPECT_TRUE(app.GetDocuments().empty());

    // The model opens; the empty master name is reported missing and nothing starts.
    ASSERT_TRUE(fw::WriteFileBytes(DataFile("flow.emu"), FirstFlowModelBytes()));
    Send("01flow.emu,");
    posted = reports.WaitFor(2);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].body, "userid=user_01&simcode=simulation01&MSGCODE=MSG03&MSG=0001,");
    ASSERT_EQ(app.GetDocuments().size(), 1u);
    CKorvexDoc& doc = app.GetDocuments()[0]->GetDocument();
    EXPECT_EQ(fw::GetPathFileName(doc.GetPathName()).str(), "flow.emu");
    EXPECT_FALSE(doc.IsRunning());

    // A readable master loads (the document reads it) and does not start; a missing one is reported.
    WriteText("products.xml",
              "<ProductMasterList><productMaster><product name=\"P1\"/><data style=\"bara\">"
              "<size length=\"0.3\" width=\"0.2\" height=\"0.1\"/><simulation/></data></productMaster>"
              "</ProductMasterList>");
    WriteText("master.xml",
              "<SimulationMasterInfo><initialize steptime=\"2\"/><file type=\"master\" path=\"products.xml\"/>"
              "</SimulationMasterInfo>");
    Send("04master.xml");
    Send("04missing.xml");
    posted = reports.WaitFor(3);
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[2].body, "userid=user_01&simcode=simulation01&MSGCODE=MSG03&MSG=0001,missing.xml");
    EXPECT_FALSE(doc.IsRunning());
    EXPECT_EQ(doc.GetFixedStep(), 2.0);
    EXPECT_TRUE(doc.IsFixedInterval());
    // A master the document refuses is reported as not loaded.
    WriteText("refused.xml",
              "<SimulationMasterInfo><report type=\"pallets\" count=\"1\" ratio=\"1\"/>"
              "<file type=\"master\" path=\"products.xml\"/></SimulationMasterInfo>");
    Send("04refused.xml");
    posted = reports.WaitFor(4);
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[3].body, "userid=user_01&simcode=simulation01&MSGCODE=MSG03&MSG=0003,refused.xml");
    EXPECT_EQ(LastBox(), "report 标签中存在未知的属性。");
}

// The open command asks nothing (nobody at the far end could answer): a changed model closes
// without a question, and once the new model is open the frame is maximised.
TEST_F(ExternalControlServerTest, OpeningClosesChangedModelsWithoutAskingAndMaximisesTheFrame) {
    CDocumentWindows* windows = app.OnFileNew();
    ASSERT_NE(windows, nullptr);
    windows->GetDocument().SetModifiedFlag(TRUE);
    StartServer();
    WriteText("bad.emu", "no model here");
    Send("01bad.emu,");
    ASSERT_EQ(reports.WaitFor(1).size(), 1u);
    EXPECT_TRUE(app.GetDocuments().empty());
    EXPECT_EQ(host.frameMaximizations, 0);
    ASSERT_TRUE(fw::WriteFileBytes(DataFile("flow.emu"), FirstFlowModelBytes()));
    windows = app.OnFileNew();
    ASSERT_NE(windows, nullptr);
    windows->GetDocument().SetModifiedFlag(TRUE);
    const size_t boxes = Boxes();
    Send("01flow.emu,");
    ASSERT_EQ(reports.WaitFor(2).size(), 2u);
    ASSERT_EQ(app.GetDocuments().size(), 1u);
    EXPECT_EQ(fw::GetPathFileName(app.GetDocuments()[0]->GetDocument().GetPathName()).str(), "flow.emu");
    EXPECT_EQ(host.frameMaximizations, 1);
    EXPECT_EQ(Boxes(), boxes);
}

TEST_F(ExternalControlServerTest, ProgressAndTheEndOfTheRunArePosted) {
    CDocumentWindows* windows = app.OnFileNew();
    ASSERT_NE(windows, nullptr);
    CKorvexDoc& doc = windows->GetDocument();
    StartServer();
    Send("05");
    ASSERT_TRUE(doc.IsRunning());
    doc.SetProgressTarget(0, 1, 100);
    doc.SetProgressTarget(1, 3, 50);
    doc.SetProgressTarget(2, 1, 100);
    doc.AddProgress(0, 1);
    doc.AddProgress(2, 1);
    ASSERT_EQ(reports.WaitFor(2).size(), 2u);
    for (int i = 0; i < 3; ++i) doc.AddProgress(1, 1);
    const auto posted = reports.WaitFor(5);
    ASSERT_EQ(posted.size(), 5u);
    auto ends = [](const std::string& body, const std::string& tail) {
        return body.size() >= tail.size() && body.compare(body.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(ends(posted[0].body, "&MSGCODE=MSG01&MSG=arrival")) << posted[0].body;
    EXPECT_TRUE(ends(posted[2].body, "&MSGCODE=MSG01&MSG=shipment")) << posted[2].body;
    EXPECT_TRUE(ends(posted[3].body, "&MSGCODE=MSG01&MSG=shipment")) << posted[3].body;
    EXPECT_TRUE(ends(posted[4].body, "&MSGCODE=MSG02&MSG=0000")) << posted[4].body;
    EXPECT_EQ(posted[4].body.rfind("userid=", 0), 0u);
    EXPECT_NE(posted[4].body.find("&sokcode="), std::string::npos);
    // The end of the run stops it.
    EXPECT_FALSE(doc.IsRunning());
}

} // namespace
