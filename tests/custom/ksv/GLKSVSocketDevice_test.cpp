// The KSV gateway against a loopback host written here with plain sockets: the gateway listens as
// server on ports of the system's choosing, the test host connects to both; the document is
// stepped by hand. Then the parameter file it receives or reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/ThreadSocketCom2.h"
#include "common/OutsideSettingsChange.h"
#include "common/DocTestSupport.h"
#include "common/FrontViewTest.h"
#include "common/LoopbackPeer.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "core/ElementContextMenus.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ksv/GLKSVMachine.h"
#include "custom/ksv/GLKSVSocketDevice.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ui/Dialog.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/MachineProcess.h"

namespace {

using namespace loopback_peer;

// Sender and gateway headers are fixed, so a test picks only the command and the destination. The
// gateway name HOSTGW differs from the device's GW1, which lets a test see that a returned message
// had this header replaced.
std::unique_ptr<CMessage> HostMessage(const char* command, const char* destination) {
    auto m = std::make_unique<CMessage>();
    m->SetCommand(command);
    m->SetSender("HOST");
    m->SetDestination(destination);
    m->SetGateway("HOSTGW");
    return m;
}

// The temporary folder pointed into the test's scratch folder for the life of the object.
class ScopedTempFolder {
public:
    explicit ScopedTempFolder(const std::filesystem::path& folder) {
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer hold after the setenv below.
        if (const char* old = std::getenv("TMPDIR")) m_previous = old;
        // Setting the variable only names a folder; it has to exist before a file can be made in
        // it.
        std::filesystem::create_directories(folder);
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~ScopedTempFolder() {
        // A variable that was not set before is removed again, not left behind as an empty one.
        if (m_previous) ::setenv("TMPDIR", m_previous->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }

private:
    // Empty when the variable was not set at all, which is a different state from being set to an
    // empty text.
    std::optional<std::string> m_previous;
};

// Gives each test a fresh document with three elements: gateway GW1 as number 1, machine M1 as
// number 2 and conveyor CV1 as number 3. Nothing is connected until a test calls ConnectHost, so
// tests can also hand messages straight to DispatchIncoming.
class KSVSocketDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetHost(&host);
        gateway = new CGLKSVSocketDevice;
        gateway->SetDeviceNameEx("GW1", FALSE);
        gateway->SetElementNumberOnly(1);
        doc.AddElement(gateway, TRUE);
        machine = new CGLKSVMachine;
        machine->SetDeviceNameEx("M1", FALSE);
        machine->SetElementNumberOnly(2);
        doc.AddElement(machine, TRUE);
        conveyor = new CGLConveyer(1.0f, 0.0f, 0.0f, "CV1", 3, &doc);
        doc.AddElement(conveyor, TRUE);
        // Brings the document's count level with the numbers given by hand above, the highest of
        // which is 3.
        doc.SetRunningNumber(3);
    }

    // The gateway listens as server; the test host connects to both channels.
    void ConnectHost() {
        // Port 0 lets the system choose a free port, so tests do not collide over fixed numbers.
        // The real numbers are known only after the listening has begun and are asked from the
        // link below.
        gateway->Connect("SERVERSOCKET", 0, 0, "127.0.0.1");
        CThreadSocketCom2* link = gateway->GetCommunication();
        ASSERT_TRUE(link);
        // The directions cross: what the host writes goes to the gateway's receive port, and what
        // the host reads comes from its send port.
        toGateway = ConnectTo(link->GetReceivePort());
        fromGateway = ConnectTo(link->GetSendPort());
        ASSERT_TRUE(toGateway.IsOpen() && fromGateway.IsOpen());
        // A connect can succeed on the host's side before the gateway has taken the connection
        // over, so the test waits until the link itself reports both channels.
        ASSERT_TRUE(WaitFor([&] { return link->IsReceiveConnected() && link->IsSendConnected(); }));
    }

    // One message text as one block; waits for the gateway link's acknowledgement.
    void Send(const CMessage& m) {
        const std::string text = m.ToText().str();
        // The header carries the length of the text alone; the closing null follows it but is not
        // counted. The number is raised before use, so the first block of a test is number 1.
        toGateway.Write(Header(int(text.size()), "W  ", ++number) + text + '\0');
        std::string ack;
        // Taking the two bytes off the stream keeps the next Send from reading an old
        // acknowledgement as its own. It shows that the block arrived, not that the gateway has
        // acted on it; that takes a step.
        ASSERT_TRUE(toGateway.ReadBytes(2, ack));
    }
    // Steps the gateway until done (bounded).
    bool StepUntil(const std::function<bool()>& done) {
        // A step comes before each check, so the gateway is stepped at least once even if the
        // condition already holds. The steps have length 0, so waiting for the socket does not
        // advance the gateway's time.
        return WaitFor([&] {
            gateway->UpdateStep(0.0f, FALSE, nullptr);
            return done();
        });
    }
    // The next message from the gateway, or null within the time.
    std::unique_ptr<CMessage> Next(int ms = kWaitMs) {
        std::string block;
        if (!fromGateway.ReadBlock(block, ms)) return nullptr;
        // Each block is acknowledged as soon as it is read, before its content is looked at.
        fromGateway.Write("A");
        auto m = std::make_unique<CMessage>();
        // The text starts after the first 11 characters of the block, which are its header.
        // Passing it as a C string ends it at the closing null.
        m->FromText(block.substr(11).c_str());
        return m;
    }

    // Members are destroyed from the last to the first: the connections close first, then the
    // document with its elements goes, and only after that the hosts it was using and the scratch
    // folder. The interface scope likewise ends before the host it refers to.
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    // These three point at the elements added to the document in SetUp; the fixture itself does
    // not delete them.
    CGLKSVSocketDevice* gateway = nullptr;
    CGLKSVMachine* machine = nullptr;
    CGLConveyer* conveyor = nullptr;
    PeerConnection toGateway, fromGateway;
    // Number of the last block sent, counted over the whole test and not per message.
    int number = 0;
};

TEST_F(KSVSocketDeviceTest, HostMessagesReachElementsByNameAndUnknownNamesComeBack) {
    ConnectHost();
    auto setUp = HostMessage("SetUpNextProcess", "M1");
    setUp->SetString("NextProcessName", "Process02");
    setUp->SetString("LotName", "L1");
    Send(*setUp);
    ASSERT_TRUE(StepUntil([&] { return machine->m_strNextProcessName == "Process02"; }));
    void* linked = nullptr;
    ASSERT_TRUE(gateway->GetNamedLinks1().Lookup("M1", linked));
    // Delivery by name leaves a link on both sides: the gateway finds the machine as M1, and the
    // machine finds the gateway as GW1.
    EXPECT_EQ(linked, machine);
    ASSERT_TRUE(machine->GetNamedLinks1().Lookup("GW1", linked));
    EXPECT_EQ(linked, gateway);

    // The second goes by the link: the document no longer knows the name.
    machine->SetDeviceNameEx("M1X", FALSE);
    ASSERT_EQ(doc.FindElementByName("M1"), nullptr);
    setUp->SetString("NextProcessName", "Process03");
    Send(*setUp);
    ASSERT_TRUE(StepUntil([&] { return machine->m_strNextProcessName == "Process03"; }));
    // Still one link: the second message used the existing entry and did not add another under the
    // new name.
    EXPECT_EQ(gateway->GetNamedLinks1().GetCount(), 1);

    // No element of that name: back to the host with its other headers and parameters unchanged.
    auto pallet = HostMessage("AddPallet", "M7");
    pallet->SetString("BarCode", "P-1");
    pallet->SetInt("Bank", 4);
    Send(*pallet);
    std::unique_ptr<CMessage> error;
    // Next waits only 20 ms here so that the gateway goes on being stepped between the looks; the
    // error is sent from within a step. The message found is kept in the outer variable for the
    // checks below.
    ASSERT_TRUE(StepUntil([&] { return (error = Next(20)) != nullptr; }));
    EXPECT_EQ(error->GetCommand().str(), "Error(AddPallet)");
    EXPECT_EQ(error->GetString("ErrorInfo").str(), "UnknownDevice");
    EXPECT_EQ(error->GetValueObject("ErrorInfo")->GetTypeName().str(), "STRING");
    // The gateway header is the one that changes, from HOSTGW to GW1. Sender and destination stay
    // as the host wrote them, so the host can match the error to its request.
    EXPECT_EQ(error->GetGateway().str(), "GW1");
    EXPECT_EQ(error->GetSender().str(), "HOST");
    EXPECT_EQ(error->GetDestination().str(), "M7");
    EXPECT_EQ(error->GetString("BarCode").str(), "P-1");
    EXPECT_EQ(error->GetInt("Bank"), 4);

    // A machine's report goes to the host through the gateway it was subscribed by.
    auto subscribe = HostMessage("SetReportEvent", "M1");
    subscribe->SetReportEventName("StatusChanged");
    subscribe->SetInt("Status", 0);
    Send(*subscribe);
    std::unique_ptr<CMessage> report;
    // The event is fired anew in each round, because the subscription arrives through the socket
    // and the test cannot tell in which step it takes effect. An event fired before that has no
    // subscriber.
    ASSERT_TRUE(StepUntil([&] {
        machine->FireReportEvent("StatusChanged", nullptr);
        return (report = Next(20)) != nullptr;
    }));
    EXPECT_EQ(report->GetCommand().str(), "ReportEvent");
    // The subscription was addressed to M1 and found the machine by its link, but the report
    // carries the name the machine has now.
    EXPECT_EQ(report->GetSender().str(), "M1X");

    // Addressed to the gateway: only its own commands act; nothing goes back.
    auto get = HostMessage("GetValue", "GW1");
    get->SetVariable("EntrySpace");
    Send(*get);
    for (int i = 0; i < 20; ++i) gateway->UpdateStep(0.0f, FALSE, nullptr);
    // That nothing comes can only be shown by waiting. The twenty steps before give the message
    // the chance to be handled, and 300 ms then leave time for an answer to cross the socket.
    EXPECT_EQ(Next(300), nullptr);
}

TEST_F(KSVSocketDeviceTest, TimeReportGoesAtTheIntervalWithTheClockInSeconds) {
    // Twenty seconds before midnight, so the clock passes 00:00:00 before the first report is due.
    // A report that counted on from the previous day or gave the elapsed time would show a
    // different number.
    doc.SetStartDateTime(COleDateTime(2024, 3, 1, 23, 59, 40));
    doc.ResetClock();
    doc.OnFixedInterval();
    doc.SetFixedStep(0.5);
    doc.SetMaxStep(0.5);
    gateway->SetReportInterval(30.0f);
    ConnectHost();
    auto subscribe = HostMessage("SetReportEvent", "GW1");
    subscribe->SetReportEventName("ReportSimulationTime");
    // The 0 only names the parameter to be filled: the reports below carry the current time in its
    // place, while Lot comes back as it was given.
    subscribe->SetInt("SimulationTime", 0);
    subscribe->SetString("Lot", "A1");
    // Copied before the first message is moved away; afterwards there would be nothing left to
    // copy.
    auto second = subscribe->Copy();
    second->SetString("Lot", "B2");
    gateway->DispatchIncoming(std::move(subscribe));
    // The repeated subscription does not replace the first one, which is why the reports below
    // carry Lot A1 and not B2.
    gateway->DispatchIncoming(std::move(second));  // one subscription per event
    EXPECT_EQ(gateway->GetUniqueList1().GetCount(), 1);

    doc.SetRunning(TRUE);
    std::vector<std::pair<int, int>> reports;  // tick, SimulationTime
    for (int tick = 1; tick <= 120; ++tick) {
        doc.Tick(0.0);
        // With a step of 0.5 s, 60 ticks make 30 s, one interval, so reports are due at ticks 60
        // and 120. The other ticks wait just 1 ms, which keeps the loop short but still catches a
        // report that comes too early and records its tick.
        const bool due = tick == 60 || tick == 120;
        if (auto m = Next(due ? kWaitMs : 1)) {
            EXPECT_EQ(m->GetCommand().str(), "ReportEvent");
            EXPECT_EQ(m->GetSender().str(), "GW1");
            EXPECT_EQ(m->GetString("Lot").str(), "A1");
            EXPECT_EQ(m->GetValueObject("SimulationTime")->GetTypeName().str(), "INTEGER");
            reports.push_back({tick, m->GetInt("SimulationTime")});
            if (tick == 60) { EXPECT_EQ(doc.GetTimeText().str(), "00:00:10"); }
        }
    }
    doc.SetRunning(FALSE);
    // 23:59:40 plus 30 s is 00:00:10, reported as 10; another 30 s gives 00:00:40, reported as 40.
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{60, 10}, {120, 40}}));
}

TEST_F(KSVSocketDeviceTest, AnIdleGatewaySleepsUntilItConnectsAndItsReportClockRunsOn) {
    doc.OnFixedInterval();
    doc.SetFixedStep(0.5);
    doc.SetMaxStep(0.5);
    gateway->SetReportInterval(30.0f);
    doc.SetRunning(TRUE);
    // 70 s asleep: the clock passed one interval and stands 10 s into the next, as awake.
    for (int i = 0; i < 140; ++i) doc.Tick(0.0);
    EXPECT_TRUE(gateway->IsAsleep());
    // Connecting is what wakes the gateway. The FILE type needs no host at the other end, so the
    // test can do without ConnectHost.
    gateway->Connect("FILE", 10000, 10001, "127.0.0.1");
    EXPECT_FALSE(gateway->IsAsleep());
    // 140 ticks of 0.5 s are 70 s; two whole intervals of 30 s leave 10 s. The waking gateway has
    // caught up on the time it slept instead of starting again at 0.
    EXPECT_NEAR(gateway->GetHoldTime(), 10.0f, 1e-4);
    doc.SetRunning(FALSE);
}

// ---- Parameter transfer and the parameter file ----------------------------------------------------

class KSVParameterFileTest : public KSVSocketDeviceTest {
protected:
    void SetUp() override {
        // The base goes first, since it creates the machine and the conveyor that are changed
        // here.
        KSVSocketDeviceTest::SetUp();
        for (int i = 0; i < 3; ++i) machine->AddProcess();
        // Each entry is from-process, to-process and time. Both directions start at 0, so a test
        // can tell that a file's setting for 3 to 1 leaves 1 to 3 alone.
        machine->GetChangeTimes() = {{1, 3, 0.0f}, {3, 1, 0.0f}};
        conveyor->SetSpeed(1.0f);  // not the file's 0.8
    }
    std::string Write(const std::string& name, const std::string& xml) {
        const std::string path = scratch.file(name);
        // Binary mode keeps the line ends as given. The stream is a temporary and closes at the
        // end of this statement, so the file is complete when its path is returned.
        std::ofstream(path, std::ios::binary) << xml;
        return path;
    }
    // The texts of the message boxes shown, from the first'th on.
    std::vector<std::string> Boxes(size_t first = 0) const {
        std::vector<std::string> texts;
        for (size_t i = first; i < ui.MessageBoxes().size(); ++i) texts.push_back(ui.MessageBoxes()[i].text.str());
        return texts;
    }
};

// Each value differs from what the fixture's elements start with, so a setting that was not
// applied shows. Speeds are divided by 60 on reading: 48 becomes 0.8. The times are taken as they
// are.
const char* const kSection =
    "<ParameterSection>"
    "<Deviceinfo Name=\"M1\" Class=\"CGLKSVMachine\">"
    "<Param UnloadTime=\"4\"/>"
    "<Param ProcessName=\"Process03\" ProcessTime=\"8\"/>"
    "<Param OldProcessName=\"Process03\" NewProcessName=\"Process01\" SetupTime=\"45\"/>"
    "</Deviceinfo>"
    "<Deviceinfo Name=\"CV1\" Class=\"CGLConveyer\"><Param ConveyerSpeed=\"48\"/></Deviceinfo>"
    "</ParameterSection>";

// With general false the GeneralInfo element is left out, so a test can omit it or put its own
// version into the body.
std::string ParameterFile(const std::string& body, bool general = true) {
    return std::string("<?xml version=\"1.0\"?>\n<KSVMivra-ParameterFile>") +
           (general ? "<GeneralInfo Version=\"1.0\"/>" : "") + body + "</KSVMivra-ParameterFile>\n";
}

TEST_F(KSVParameterFileTest, TransferredFileIsWrittenInTheTempFolderAndLoadedInTheNextStep) {
    // Has to stand before the transfer starts, as the file is created in the folder the variable
    // names at that moment.
    ScopedTempFolder temp(scratch.path() / "tmp");
    ConnectHost();
    const std::vector<std::string> lines = {"<?xml version=\"1.0\"?>",
                                            "<KSVMivra-ParameterFile><GeneralInfo Version=\"1.0\"/>" + std::string(kSection),
                                            "</KSVMivra-ParameterFile>"};
    // The order is fixed: one start message, one SetParametersDate for each line of the file, then
    // the end message, which makes the load pending.
    Send(*HostMessage("StartSetParameters", "GW1"));
    for (const std::string& line : lines) {
        auto m = HostMessage("SetParametersDate", "GW1");
        m->SetString("Parameters", line.c_str());
        Send(*m);
    }
    Send(*HostMessage("EndSetParameters", "GW1"));
    // Stops right after the step that handled the end message. The load itself waits for the
    // following step, so the file can be examined here while the machine still has its old value.
    ASSERT_TRUE(StepUntil([&] { return gateway->IsLoadPending() != 0; }));
    const std::filesystem::path written(gateway->GetPendingFile().str());
    EXPECT_EQ(written.parent_path(), scratch.path() / "tmp");
    EXPECT_EQ(written.filename().string().substr(0, 3), "sip");
    EXPECT_EQ(written.extension().string(), ".xlm");
    std::ifstream in(written);
    std::vector<std::string> read;
    // Cuts off a carriage return if there is one, so the comparison holds for either kind of line
    // end; without one the whole line is kept.
    for (std::string l; std::getline(in, l);) read.push_back(l.substr(0, l.find('\r')));
    EXPECT_EQ(read, lines);
    EXPECT_FLOAT_EQ(machine->GetUnloadTime(), 5.0f);  // not yet

    gateway->UpdateStep(0.0f, FALSE, nullptr);
    EXPECT_EQ(gateway->IsLoadPending(), 0);
    EXPECT_FLOAT_EQ(machine->GetUnloadTime(), 4.0f);
    EXPECT_FLOAT_EQ(conveyor->GetSpeed(), 0.8f);
    EXPECT_TRUE(Boxes().empty());

    // Lines and the end without a transfer change nothing.
    auto stray = HostMessage("SetParametersDate", "GW1");
    stray->SetString("Parameters", "x");
    gateway->DispatchIncoming(std::move(stray));
    gateway->DispatchIncoming(HostMessage("EndSetParameters", "GW1"));
    EXPECT_EQ(gateway->IsLoadPending(), 0);
}

TEST_F(KSVParameterFileTest, ATransferOverSixteenMebibytesIsGivenUpAndItsFileDeleted) {
    ScopedTempFolder temp(scratch.path() / "tmp");
    gateway->DispatchIncoming(HostMessage("StartSetParameters", "GW1"));
    // Kept as a copy, because the gateway's own path is emptied when it gives the transfer up and
    // the deletion could not be checked otherwise.
    const std::string path = gateway->GetTransferFile().str();
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string line(1 << 20, 'x');
    // Each line is 1 MiB, so 17 of them exceed the limit even without counting line ends. The loop
    // stops at the first line that makes the gateway drop the transfer.
    for (int i = 0; i < 17 && !gateway->GetTransferFile().IsEmpty(); ++i) {
        auto m = HostMessage("SetParametersDate", "GW1");
        m->SetString("Parameters", line.c_str());
        gateway->DispatchIncoming(std::move(m));
    }
    EXPECT_TRUE(gateway->GetTransferFile().IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(path));
    gateway->DispatchIncoming(HostMessage("EndSetParameters", "GW1"));
    EXPECT_EQ(gateway->IsLoadPending(), 0);
}

TEST_F(KSVParameterFileTest, FileSetsTheNamedDevicesAndAFailingSectionStopsTheRead) {
    EXPECT_TRUE(gateway->LoadParameterFile(Write("p.xml", ParameterFile(kSection)).c_str()));
    EXPECT_FLOAT_EQ(machine->GetUnloadTime(), 4.0f);
    EXPECT_FLOAT_EQ(machine->GetProcessTime("Process03"), 8.0f);
    EXPECT_FLOAT_EQ(machine->GetChangeTime("Process03", "Process01"), 45.0f);
    // The file names only the change from Process03 to Process01; the opposite direction keeps its
    // 0.
    EXPECT_FLOAT_EQ(machine->GetChangeTime("Process01", "Process03"), 0.0f);
    EXPECT_FLOAT_EQ(conveyor->GetSpeed(), 0.8f);
    EXPECT_TRUE(Boxes().empty());

    // A second section naming a missing device: what was set before stays.
    const std::string failing = ParameterFile(
        "<ParameterSection><Deviceinfo Name=\"M1\" Class=\"CGLKSVMachine\"><Param LoadTime=\"3\"/></Deviceinfo>"
        "</ParameterSection>"
        "<ParameterSection><Deviceinfo Name=\"GONE\" Class=\"CGLConveyer\"><Param ConveyerSpeed=\"6\"/></Deviceinfo>"
        "</ParameterSection>");
    EXPECT_FALSE(gateway->LoadParameterFile(Write("f.xml", failing).c_str()));
    // Two boxes for one failure: first the missing device by name, then the general one for the
    // section that could not be read.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"指定的设备GONE不存在。", "文件格式不一样。"}));
    // The first section had already been applied when the second failed, and it is not taken back.
    // The conveyor keeps 0.8 from the earlier file, where the failing section's 6 would have given
    // 0.1.
    EXPECT_FLOAT_EQ(machine->GetLoadTime(), 3.0f);
    EXPECT_FLOAT_EQ(conveyor->GetSpeed(), 0.8f);
}

TEST_F(KSVParameterFileTest, WhatIsMissingIsReportedAsTheTableSays) {
    struct Case {
        const char* name;
        std::string xml;
        bool result;
        std::vector<std::string> boxes;
    };
    const std::string missingElement = "没有定义要素标签的[%s]。", missingAttribute = "没有定义属性值[%s]。";
    auto element = [&](const char* n) { return FormatString(missingElement.c_str(), n).str(); };
    auto attribute = [&](const char* n) { return FormatString(missingAttribute.c_str(), n).str(); };
    // Three outcomes are told apart. A missing GeneralInfo, Version or Param is reported, but the
    // load still succeeds. A missing Deviceinfo, Name or Class fails it and adds the format box. A
    // different root fails without a box, and a file with no section succeeds without one.
    const std::vector<Case> cases = {
        {"other root", "<?xml version=\"1.0\"?><Other><GeneralInfo/></Other>", false, {}},
        {"no general info", ParameterFile(kSection, false), true, {element("GeneralInfo")}},
        {"no version", ParameterFile("<GeneralInfo/>" + std::string(kSection), false), true, {attribute("Version")}},
        {"no device", ParameterFile("<ParameterSection/>"), false, {element("Deviceinfo"), "文件格式不一样。"}},
        {"no name", ParameterFile("<ParameterSection><Deviceinfo Class=\"CGLConveyer\"/></ParameterSection>"), false,
         {attribute("Name"), "文件格式不一样。"}},
        {"no class", ParameterFile("<ParameterSection><Deviceinfo Name=\"CV1\"/></ParameterSection>"), false,
         {attribute("Class"), "文件格式不一样。"}},
        {"no param", ParameterFile("<ParameterSection><Deviceinfo Name=\"CV1\" Class=\"CGLConveyer\"/></ParameterSection>"),
         true, {element("Param")}},
        {"no section", ParameterFile(""), true, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host keeps the boxes of all cases, so only those from this count on belong to the
        // current one.
        const size_t shown = ui.MessageBoxes().size();
        EXPECT_EQ(gateway->LoadParameterFile(Write(FormatString("c%d.xml", ++n).str(), c.xml).c_str()), c.result);
        EXPECT_EQ(Boxes(shown), c.boxes);
    }
}

TEST_F(KSVParameterFileTest, SettingsFollowTheClassAndMissingNumbersCountAsZero) {
    // This and the change time below start above 0, so the zeros expected later can only come from
    // the file's entries without a time.
    machine->SetProcessTime("Process02", 7.0f);
    machine->GetChangeTimes() = {{1, 2, 9.0f}};
    auto* turn = new CGLConveyer(5.0f, 0.0f, 0.0f, "TT1", 4, &doc);
    doc.AddElement(turn, TRUE);
    // The class written in the file decides which settings are looked for, not the element's real
    // type: the conveyor CV1 takes TraversSpeed as a CGLMultiTraverser, 30 / 60 = 0.5. As a
    // CGLKSVMachine it ignores LoadTime without an error, and the unknown class leaves M1's load
    // time at 2.
    const std::string xml = ParameterFile(
        "<ParameterSection>"
        "<Deviceinfo Name=\"M1\" Class=\"CGLKSVMachine\">"
        "<Param ProcessName=\"Process02\"/><Param OldProcessName=\"Process01\" NewProcessName=\"Process02\"/>"
        "<Param LoadTime=\"2\" UnloadTime=\"9\"/><Param Other=\"1\"/></Deviceinfo>"
        "<Deviceinfo Name=\"CV1\" Class=\"CGLMultiTraverser\"><Param TraversSpeed=\"30\"/></Deviceinfo>"
        "<Deviceinfo Name=\"TT1\" Class=\"CGLTurnTable\"><Param ConveyerSpeed=\"x\"/></Deviceinfo>"
        "<Deviceinfo Name=\"GW1\" Class=\"CGLRobot3\"><Param CycleTime=\"12.5\"/></Deviceinfo>"
        "<Deviceinfo Name=\"CV1\" Class=\"CGLKSVMachine\"><Param LoadTime=\"1\"/></Deviceinfo>"
        "<Deviceinfo Name=\"M1\" Class=\"Unknown\"><Param LoadTime=\"1\"/></Deviceinfo>"
        "</ParameterSection>");
    EXPECT_TRUE(gateway->LoadParameterFile(Write("s.xml", xml).c_str()));
    EXPECT_FLOAT_EQ(machine->GetProcessTime("Process02"), 0.0f);
    EXPECT_FLOAT_EQ(machine->GetChangeTime("Process01", "Process02"), 0.0f);
    EXPECT_FLOAT_EQ(machine->GetLoadTime(), 2.0f);
    EXPECT_FLOAT_EQ(machine->GetUnloadTime(), 5.0f);  // the first setting of a Param wins
    EXPECT_FLOAT_EQ(conveyor->GetSpeed(), 0.5f);
    // A text that is not a number counts as 0, just like a missing one.
    EXPECT_FLOAT_EQ(turn->GetSpeed(), 0.0f);
    // CycleTime is stored undivided, unlike the speeds.
    EXPECT_FLOAT_EQ(gateway->GetFloatMember(), 12.5f);
}

TEST_F(KSVParameterFileTest, AnExternalEntityIsNotResolved) {
    const float before = conveyor->GetSpeed();
    // If the entity were replaced by this file's content, the conveyor would get 30 / 60 = 0.5, a
    // speed it does not have otherwise.
    const std::string secret = Write("secret.txt", "30");
    const std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE KSVMivra-ParameterFile [<!ENTITY s SYSTEM \"file://" +
                            secret +
                            "\">]>\n<KSVMivra-ParameterFile><GeneralInfo Version=\"1\"/><ParameterSection>"
                            "<Deviceinfo Name=\"CV1\" Class=\"CGLConveyer\"><Param ConveyerSpeed=\"&s;\"/>"
                            "</Deviceinfo></ParameterSection></KSVMivra-ParameterFile>\n";
    gateway->LoadParameterFile(Write("e.xml", xml).c_str());
    EXPECT_NE(conveyor->GetSpeed(), 0.5f);
    // The result of the load is left open on purpose: the reader may refuse the document, which
    // keeps the old speed, or read the attribute as empty, which counts as 0.
    EXPECT_TRUE(conveyor->GetSpeed() == before || conveyor->GetSpeed() == 0.0f) << conveyor->GetSpeed();
}

TEST_F(KSVParameterFileTest, ClosingThePropertiesReadsTheConfiguredParameterFile) {
    // The link's settings file and the parameter file it names lie beside the model.
    doc.SetPathName(scratch.file("line.emu").c_str());
    const std::string path = Write("line.xml", ParameterFile(kSection));
    std::ofstream(scratch.file("COMM.INI")) << "[QTX]\nParameterFile=line.xml\n";
    ASSERT_EQ(gateway->GetParameterFilePath().str(), path);
    // The answer is set up beforehand, because EditProperties runs the dialog and returns only
    // after it has closed.
    ui.ScriptModal([&](CDialog& d) { d.UserClick(IDCANCEL); });
    EXPECT_EQ(gateway->EditProperties(), 0);
    // The parameter file is read even though the dialog was cancelled and EditProperties returned
    // 0.
    EXPECT_FLOAT_EQ(machine->GetUnloadTime(), 4.0f);

    // Without the setting the default file is read, absent here; the dialog renamed the gateway.
    ASSERT_TRUE(ChangeSettingsFromOutside(scratch.file("COMM.INI"), [&] { std::filesystem::remove(scratch.file("COMM.INI")); }));
    EXPECT_NE(gateway->GetParameterFilePath().str().find("Parameter.xml"), std::string::npos)
        << gateway->GetParameterFilePath().str();
    ui.ScriptModal([&](CDialog& d) {
        d.SetDlgItemText(1138, "GW2");
        d.UserClick(IDOK);
    });
    const size_t shown = ui.MessageBoxes().size();
    EXPECT_EQ(gateway->EditProperties(), 1);
    EXPECT_EQ(gateway->GetName().str(), "GW2");
    EXPECT_EQ(doc.FindElementByName("GW2"), gateway);
    // Asserted, not just expected, since the next line reads the first box. That box only has to
    // begin with the given words; the rest of its text is left open.
    ASSERT_EQ(Boxes(shown).size(), 1u);
    EXPECT_EQ(Boxes(shown)[0].find("XML Read Error!"), 0u);
}

// ---- Record, creation, menu ------------------------------------------------------------------------

TEST_F(KSVSocketDeviceTest, ModelWithLinksRoundTripsByteForByte) {
    gateway->AddNamedLink1(machine);
    machine->AddNamedLink1(gateway);
    gateway->AddNamedLink1(conveyor);
    conveyor->AddNamedLink1(gateway);
    gateway->SetServerName("10.0.0.9");
    gateway->SetDeviceType("CLIENTSOCKET");
    gateway->SetSendPortNo(12000);
    gateway->SetReceivePortNo(12001);
    gateway->SetReportInterval(30.0f);

    // The record: the element's, then version 1, the links, the settings.
    {
        CArchive base;
        gateway->CGLElement::Serialize(base);
        CArchive whole;
        gateway->Serialize(whole);
        CArchive tail;
        tail << int32_t(1);
        std::vector<uint8_t> expected = base.GetBuffer();
        const std::vector<uint8_t> bytes = whole.GetBuffer();
        // Makes sure the record is longer than the element's part, so the comparison below stays
        // inside the buffer.
        ASSERT_GT(bytes.size(), expected.size() + 4);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin()));
        CArchive settings;
        // The last five values of the record, in their stored order. They are compared from the
        // end backwards, so the length of the links before them does not matter. The report
        // interval is not among them and is checked after the round trip.
        settings << CString("10.0.0.9") << CString("CLIENTSOCKET") << int32_t(12000) << int32_t(12001) << int32_t(0);
        const std::vector<uint8_t> s = settings.GetBuffer();
        EXPECT_TRUE(std::equal(s.begin(), s.end(), bytes.end() - std::ptrdiff_t(s.size())));
    }

    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc again;
    again.SetHost(&host);
    ASSERT_TRUE(again.LoadFromBytes(bytes));
    EXPECT_EQ(again.SaveToBytes(), bytes);
    auto* read = dynamic_cast<CGLKSVSocketDevice*>(again.FindElementByName("GW1"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetServerName().str(), "10.0.0.9");
    EXPECT_EQ(read->GetDeviceType().str(), "CLIENTSOCKET");
    EXPECT_EQ(read->GetSendPortNo(), 12000);
    EXPECT_EQ(read->GetReceivePortNo(), 12001);
    EXPECT_FLOAT_EQ(read->GetReportInterval(), 30.0f);
    // Loading the settings of a link does not open it; that takes the auto-connect flag, which is
    // not set here.
    EXPECT_EQ(read->GetCommunication(), nullptr);
    for (const char* name : {"M1", "CV1"}) {
        void* linked = nullptr;
        ASSERT_TRUE(read->GetNamedLinks1().Lookup(name, linked)) << name;
        // Compared with the new document's element, so a link still pointing into the first
        // document would be noticed.
        EXPECT_EQ(linked, again.FindElementByName(name));
        ASSERT_TRUE(again.FindElementByName(name)->GetNamedLinks1().Lookup("GW1", linked)) << name;
        EXPECT_EQ(linked, read);
    }
}

TEST_F(KSVSocketDeviceTest, AutoConnectingServerListensWhileTheModelLoads) {
    gateway->SetDeviceType("SERVERSOCKET");
    // Real port numbers are needed here instead of 0, because they are saved with the model and
    // the host connects to the number read back from it.
    gateway->SetSendPortNo(UnusedPort());
    gateway->SetReceivePortNo(UnusedPort());
    gateway->SetAutoConnect(1);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc again;
    again.SetHost(&host);
    ASSERT_TRUE(again.LoadFromBytes(bytes));
    auto* read = dynamic_cast<CGLKSVSocketDevice*>(again.FindElementByName("GW1"));
    // The link exists as soon as the load returns, without any step of the document.
    ASSERT_TRUE(read && read->GetCommunication());
    PeerConnection c = ConnectTo(read->GetReceivePortNo());
    EXPECT_TRUE(c.IsOpen());
    EXPECT_TRUE(WaitFor([&] { return read->GetCommunication()->IsReceiveConnected() != 0; }));
}

TEST_F(KSVSocketDeviceTest, InstancesAreNamedFromTheirOwnCounterAndATakenNameIsReplaced) {
    // The counter outlives a single device, so it is reset to make the first name 00001 whatever
    // ran before. The reset at the end does the same for what follows.
    ResetInstanceCounters();
    CGLKSVSocketDevice free;
    std::unique_ptr<CGLElement> first(free.CreateInstance()), second(free.CreateInstance());
    EXPECT_EQ(first->GetName().str(), "MESSAGE_DEVICE_00001");
    EXPECT_EQ(first->GetElementNumber(), 1);
    EXPECT_EQ(second->GetName().str(), "MESSAGE_DEVICE_00002");
    EXPECT_EQ(first->GetDocument(), nullptr);

    // From a device in a document: the next count, 3, is the conveyor's number there.
    std::unique_ptr<CGLElement> third(gateway->CreateInstance());
    EXPECT_NE(third->GetName().str(), "MESSAGE_DEVICE_00003");
    EXPECT_EQ(third->GetName().Left(15).str(), "MESSAGE_DEVICE_");
    // Only the prefix and the fact that neither name nor number is taken are fixed; which free
    // number is chosen stays open.
    EXPECT_FALSE(doc.IsNameOrNumberTaken(third->GetElementNumber(), third->GetName()));
    ResetInstanceCounters();
}

TEST(KSVSocketDeviceMenu, PopupOffersDisconnectPropertiesRotationAndDeletion) {
    const MenuItem menu = LoadElementPopup(51);
    EXPECT_EQ(menu.text.str(), "Ferrow Socket Device");
    std::vector<UINT> ids;
    for (const MenuItem& item : menu.items) ids.push_back(item.id);
    // Comparing the whole list fixes the order of the entries as well, and an additional entry
    // would fail too.
    EXPECT_EQ(ids, (std::vector<UINT>{33000, 32778, 32781, 32777}));
}

TEST_F(KSVSocketDeviceTest, ParameterListDropsFormColourThreeAndPower) {
    CPtrList list;
    gateway->BuildParameterList(&list);
    std::vector<std::string> names = ParameterNames(&list);
    for (const char* gone : {"Form", "Power", "Color3R"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    // The device's own parameters stand at the end of the list, after those of the element, and in
    // this order.
    const std::vector<std::string> own(names.end() - 5, names.end());
    EXPECT_EQ(own, (std::vector<std::string>{"AutoConnectFlag", "SendPortNo", "ReceivePortNo", "ServerName", "DeviceType"}));
    // The list holds bare pointers and does not delete what they point to, so the entries have to
    // be freed separately.
    DeleteParameterList(&list);
}

// ---- Drawing ---------------------------------------------------------------------------------------

using KSVSocketDeviceViewTest = FrontViewTest;

TEST_F(KSVSocketDeviceViewTest, LowerPyramidShowsColourTwoOnceConnected) {
    auto* gateway = new CGLKSVSocketDevice;
    gateway->SetDeviceNameEx("GW1", FALSE);
    gateway->SetElementNumberOnly(1);
    gateway->SetLength(1.0f);
    doc.AddElement(gateway, 1);
    view.Render(1);
    const auto idle = ColourAt(0.0, 0.3, 0.3);
    // Blue exceeds red in colour 1, 0.7 against 0.2, or about 179 against 51 of 255. The margin of
    // 40 leaves room for the shading.
    EXPECT_GT(idle[2], idle[0] + 40) << "colour 1 (0.2, 0.6, 0.7)";

    gateway->Connect("SERVERSOCKET", 0, 0, "127.0.0.1");
    // Only the send channel is connected, and that is enough for the colour to change. The
    // connection has to stay open until the second picture has been drawn.
    PeerConnection send = ConnectTo(gateway->GetCommunication()->GetSendPort());
    ASSERT_TRUE(WaitFor([&] { return gateway->GetCommunication()->IsSendConnected() != 0; }));
    view.Render(1);
    const auto up = ColourAt(0.0, 0.3, 0.3);
    EXPECT_GT(up[0], up[2] + 40) << "colour 2 (0.8, 0.8, 0.2)";
    EXPECT_GT(up[1], up[2] + 40);
}

} // namespace
