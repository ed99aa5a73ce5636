// The message device against a loopback host written here with plain sockets: the device connects
// as client to two listeners of the test; the document is stepped by hand.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "comm/GLMessageDevice.h"
#include "comm/ThreadSocketCom.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "tests/common/DocTestSupport.h"
#include "tests/common/LoopbackPeer.h"
#include "tests/common/ScratchDir.h"

namespace {

using namespace loopback_peer;

std::unique_ptr<CMessage> HostMessage(const char* command, const char* destination) {
    auto m = std::make_unique<CMessage>();
    m->SetCommand(command);
    m->SetSender("HOST");
    m->SetDestination(destination);
    return m;
}

class MessageDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetHost(&host);
        device = new CGLMessageDevice;
        device->SetDeviceNameEx("MD1", FALSE);
        device->SetElementNumberOnly(1);
        doc.AddElement(device, TRUE);
        conveyor = new CGLConveyer(1.0f, 0.0f, 0.0f, "CV1", 2, &doc);
        doc.AddElement(conveyor, TRUE);
        doc.SetRunningNumber(2);
        doc.SetFixedStep(0.1);
    }

    // Connects the device as client to the test's listeners.
    void ConnectHost() {
        device->Connect("CLIENTSOCKET", sendListener.Port(), receiveListener.Port(), "127.0.0.1");
        toDevice = receiveListener.Accept();
        fromDevice = sendListener.Accept();
        ASSERT_TRUE(toDevice.IsOpen());
        ASSERT_TRUE(fromDevice.IsOpen());
    }

    // Sends a message text as one block and waits for the device link's acknowledgement.
    void Send(const std::string& text) {
        toDevice.Write(Header(int(text.size()), "W  ", ++number) + text + '\0');
        std::string ack;
        ASSERT_TRUE(toDevice.ReadBytes(2, ack));
    }
    void Send(const CMessage& m) { Send(m.ToText().str()); }

    // Steps the device until a block from it arrives (bounded); the message without its header.
    std::unique_ptr<CMessage> Next(int ms = 3000) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        std::string block;
        while (Clock::now() < end) {
            device->UpdateStep(0.0f, FALSE, nullptr);
            if (fromDevice.ReadBlock(block, 20)) {
                fromDevice.Write(std::string("A\0", 2));
                auto m = std::make_unique<CMessage>();
                m->FromText(block.substr(11).c_str());
                return m;
            }
        }
        return nullptr;
    }

    ScratchDir scratch;
    RecordingHost host;
    CKorvexDoc doc;
    CGLMessageDevice* device = nullptr;
    CGLConveyer* conveyor = nullptr;
    PeerListener receiveListener, sendListener;
    PeerConnection toDevice, fromDevice;
    int number = 0;
};

TEST_F(MessageDeviceTest, HostMessagesReachElementsByNameAndUnknownNamesComeBackAsErrors) {
    ConnectHost();
    // Dropped: nothing goes back for them.
    Send(*HostMessage("SetValue", "NEXT_DEVICE"));
    Send(*HostMessage("Stop", "MESSAGE_DEVICE"));

    // A never-linked conveyor is linked both ways and its answer reaches the host.
    auto get = HostMessage("GetValue", "CV1");
    get->SetVariable("ChildCount");
    Send(*get);
    auto answer = Next();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->GetCommand().str(), "Answer(GetValue)");
    EXPECT_EQ(answer->GetSender().str(), "CV1");
    void* linked = nullptr;
    EXPECT_TRUE(device->GetNamedLinks1().Lookup("CV1", linked));
    EXPECT_EQ(linked, conveyor);
    EXPECT_TRUE(conveyor->GetNamedLinks1().Lookup("MD1", linked));
    EXPECT_EQ(linked, device);

    // The device's own list of linked elements.
    auto list = HostMessage("GetValue", "MESSAGE_DEVICE");
    list->SetVariable("ConnectDeviceNameList");
    Send(*list);
    auto names = Next();
    ASSERT_TRUE(names);
    EXPECT_EQ(names->GetCommand().str(), "Return(GetValue)");
    EXPECT_EQ(names->GetSender().str(), "MD1");
    CMessageValue* value = names->GetValueObject("ConnectDeviceNameList");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->GetTypeName().str(), "LIST");
    std::vector<std::string> items;
    for (POSITION pos = value->GetListHeadPosition(); pos;) items.push_back(value->GetNextListItem(pos)->GetText().str());
    EXPECT_EQ(items, std::vector<std::string>{"CV1"});

    // An unknown destination: the command comes back wrapped.
    Send(*HostMessage("GetValue", "NOBODY"));
    auto error = Next();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCommand().str(), "Error(GetValue)");
    EXPECT_EQ(error->GetString("ErrorInfo").str(), "UnknownDevice");

    // A truncated text routes what was read and crashes nothing; the device goes on working.
    const std::string whole = HostMessage("GetValue", "NOBODY")->ToText().str();
    Send(whole.substr(0, whole.size() / 2));
    for (int i = 0; i < 5; ++i) device->UpdateStep(0.0f, FALSE, nullptr);
    Send(*HostMessage("GetValue", "NOBODY2"));
    bool sawSecond = false;
    for (int i = 0; i < 3 && !sawSecond; ++i) {
        auto m = Next();
        ASSERT_TRUE(m);
        sawSecond = m->GetDestination() == "NOBODY2";
    }
    EXPECT_TRUE(sawSecond);
}

TEST_F(MessageDeviceTest, RenamedLinkIsKeptUnderItsNewNameOnly) {
    device->AddNamedLink1(conveyor);
    conveyor->SetDeviceNameEx("CV9", FALSE);
    doc.NotifyElementRenamed("CV1");
    void* linked = nullptr;
    EXPECT_FALSE(device->GetNamedLinks1().Lookup("CV1", linked));
    EXPECT_TRUE(device->GetNamedLinks1().Lookup("CV9", linked));
    EXPECT_EQ(linked, conveyor);
    EXPECT_EQ(device->GetNamedLinks1().GetCount(), 1);
}

TEST_F(MessageDeviceTest, TimersReportInSimulatedTime) {
    ConnectHost();
    auto timer = HostMessage("SetTimer", "MD1");
    timer->SetString("TimerName", "T1");
    timer->SetFloat("ElapseTime", 1.0f);
    device->RouteMessage(std::move(timer));
    std::vector<int> reportSteps;
    std::string block;
    for (int step = 1; step <= 10; ++step) {
        device->UpdateStep(0.3f, FALSE, nullptr);
        const bool due = step == 4 || step == 8;
        if (fromDevice.ReadBlock(block, due ? 3000 : 100)) {
            fromDevice.Write(std::string("A\0", 2));
            CMessage m;
            m.FromText(block.substr(11).c_str());
            EXPECT_EQ(m.GetCommand().str(), "ReportTimer");
            EXPECT_EQ(m.GetSender().str(), "MD1");
            reportSteps.push_back(step);
        }
    }
    EXPECT_EQ(reportSteps, (std::vector<int>{4, 8}));

    auto noTime = HostMessage("SetTimer", "MESSAGE_DEVICE");
    noTime->SetString("TimerName", "T2");
    device->RouteMessage(std::move(noTime));
    auto error = Next();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCommand().str(), "Error(SetTimer)");
    EXPECT_EQ(error->GetString("ErrorInfo").str(), "TimerName or ElapseTime Unknown");
    EXPECT_EQ(device->GetTimerCount(), 1);
}

TEST_F(MessageDeviceTest, LoadsHandedToTheDeviceAreReportedAndLeaveTheModel) {
    ConnectHost();
    CGLElement* box = doc.CreateBox();
    const CString boxName = box->GetName();
    box->SetBankBayLevel(1, 2, 3);
    box->SetDestination("D");
    EXPECT_EQ(device->AcceptLoad(box), 1);
    auto added = Next();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetCommand().str(), "AddBox");
    EXPECT_EQ(added->GetSender().str(), "PREVIOUS_DEVICE");
    EXPECT_EQ(added->GetDestination().str(), "NEXT_DEVICE");
    EXPECT_EQ(added->GetString("ElementName"), boxName);
    EXPECT_EQ(added->GetInt("Bank"), 1);
    EXPECT_EQ(added->GetInt("Bay"), 2);
    EXPECT_EQ(added->GetInt("Level"), 3);
    EXPECT_EQ(added->GetString("Destination").str(), "D");
    EXPECT_EQ(added->GetParameterCount(), 12);
    doc.SetRunning(TRUE);
    doc.Tick(0.0);
    doc.SetRunning(FALSE);
    EXPECT_EQ(doc.FindElementByName(boxName), nullptr);

    // An empty pallet: no box list.
    CGLElement* pallet = doc.CreatePallet();
    EXPECT_EQ(device->AcceptLoad(pallet), 1);
    auto palletMessage = Next();
    ASSERT_TRUE(palletMessage);
    EXPECT_EQ(palletMessage->GetCommand().str(), "AddPallet");
    EXPECT_EQ(palletMessage->GetValueObject("AddBoxList"), nullptr);
}

TEST_F(MessageDeviceTest, LoadsAreAcceptedWithoutAConnection) {
    CGLElement* box = doc.CreateBox();
    const CString name = box->GetName();
    EXPECT_EQ(device->AcceptLoad(box), 1);
    doc.SetRunning(TRUE);
    doc.Tick(0.0);
    doc.SetRunning(FALSE);
    EXPECT_EQ(doc.FindElementByName(name), nullptr);
}

TEST_F(MessageDeviceTest, EntrySpaceIsAskedOnceAndTakenFromTheHostsAnswer) {
    ConnectHost();
    EXPECT_FLOAT_EQ(device->GetEntrySpace(nullptr, nullptr), 0.0f);
    auto question = Next();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->GetCommand().str(), "GetValue");
    EXPECT_NE(question->GetValueObject("EntrySpace"), nullptr);
    EXPECT_FLOAT_EQ(device->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_EQ(Next(300), nullptr);  // one question at a time

    auto answer = HostMessage("Return(GetValue)", "NEXT_DEVICE");
    answer->SetFloat("EntrySpace", 2.5f);
    Send(*answer);
    for (int i = 0; i < 200 && device->IsEntrySpaceRequested(); ++i) {
        device->UpdateStep(0.0f, FALSE, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FLOAT_EQ(device->GetStoredEntrySpace(), 2.5f);
}

TEST_F(MessageDeviceTest, HostBoxGoesOnToTheNextDevice) {
    device->SetNextDevice(conveyor);
    EXPECT_EQ(conveyor->GetPreviousDevice(), device);
    auto add = HostMessage("AddBox", "NEXT_DEVICE");
    add->SetString("BarCode", "HB1");
    add->SetFloat("BoxLength", 0.4f);
    add->SetFloat("BoxHeight", 0.3f);
    add->SetFloat("BoxWidth", 0.4f);
    device->RouteMessage(std::move(add));
    CObList* loads = conveyor->GetChildList();
    ASSERT_EQ(loads->GetCount(), 1);
    auto* box = static_cast<CGLElement*>(loads->GetHead());
    EXPECT_EQ(box->GetBarcode().str(), "HB1");
    EXPECT_FLOAT_EQ(box->GetLength(), 0.4f);
    EXPECT_FLOAT_EQ(box->GetHeight(), 0.3f);
}

} // namespace
