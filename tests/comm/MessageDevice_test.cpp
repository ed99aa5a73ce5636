// The message device against a loopback host written here with plain sockets: the device connects
// as client to two listeners of the test; the document is stepped by hand.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "comm/GLMessageDevice.h"
#include "comm/MessageDeviceDialog.h"
#include "fw/ui/HeadlessUiHost.h"
#include "comm/ThreadSocketCom.h"
#include "core/ElementContextMenus.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/vehicles/GLCar.h"
#include "fw/Archive.h"
#include "tests/common/DocTestSupport.h"
#include "tests/common/FrontViewTest.h"
#include "tests/common/LoopbackPeer.h"
#include "tests/common/ModelFileFixture.h"
#include "tests/common/ScratchDir.h"

namespace {

using namespace loopback_peer;

// Returned as a unique_ptr because RouteMessage takes the message over by move; tests that go
// through the socket dereference it for Send instead.
std::unique_ptr<CMessage> HostMessage(const char* command, const char* destination) {
    auto m = std::make_unique<CMessage>();
    m->SetCommand(command);
    m->SetSender("HOST");
    m->SetDestination(destination);
    return m;
}

// Each test starts with a document holding the device MD1 and the conveyor CV1, neither linked nor
// connected. Tests reach the device in two ways: over the sockets with ConnectHost, Send and Next,
// or directly with RouteMessage and AcceptLoad. No thread steps the device here, so its work
// advances when a test calls UpdateStep or Next, or ticks the document.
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
        // Matches the highest element number given out above; a test that adds an element numbered
        // 3 raises it to 3.
        doc.SetRunningNumber(2);
        doc.SetFixedStep(0.1);
    }

    // Connects the device as client to the test's listeners.
    void ConnectHost() {
        // The names are seen from the device: it sends to sendListener, where the test reads
        // through fromDevice, and it receives from receiveListener, where the test writes through
        // toDevice. Swapping the ports would leave both sides waiting for data on the wrong
        // connection.
        device->Connect("CLIENTSOCKET", sendListener.Port(), receiveListener.Port(), "127.0.0.1");
        toDevice = receiveListener.Accept();
        fromDevice = sendListener.Accept();
        ASSERT_TRUE(toDevice.IsOpen());
        ASSERT_TRUE(fromDevice.IsOpen());
    }

    // Sends a message text as one block and waits for the device link's acknowledgement.
    void Send(const std::string& text) {
        // The length in the header leaves out the closing null character, which is sent all the
        // same. The block number goes up with each call.
        toDevice.Write(Header(int(text.size()), "W  ", ++number) + text + '\0');
        std::string ack;
        // A failed ASSERT in a helper returns from the helper alone; the test that called Send
        // runs on and fails again where it looks for the answer.
        ASSERT_TRUE(toDevice.ReadBytes(2, ack));
    }
    void Send(const CMessage& m) { Send(m.ToText().str()); }

    // Steps the device until a block from it arrives (bounded); the message without its header.
    std::unique_ptr<CMessage> Next(int ms = 3000) {
        // Polls until the deadline: one step of the device, then a read of at most 20 ms. A null
        // result means that nothing came in time or that a long text broke off, so callers assert
        // on it, or expect null to show silence.
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        std::string block;
        while (Clock::now() < end) {
            // Zero elapsed time lets the device handle its messages without moving its simulated
            // timers forward.
            device->UpdateStep(0.0f, FALSE, nullptr);
            if (fromDevice.ReadBlock(block, 20)) {
                // A long text comes in blocks: a first ("F"), middle ones and a last ("L").
                std::string text = block.substr(11);
                // The character at index 3 tells the kind of block, and the text starts at index
                // 11. Any kind other than W or L means more follows, and the device gets an
                // acknowledgement for each block before the next is read.
                while (block[3] != 'W' && block[3] != 'L') {
                    fromDevice.Write(std::string("A\0", 2));
                    if (!fromDevice.ReadBlock(block)) return nullptr;
                    text += block.substr(11);
                }
                // The explicit length of 2 matters: built from the literal alone, the string would
                // end at the null character and one byte would go out instead of two.
                fromDevice.Write(std::string("A\0", 2));
                auto m = std::make_unique<CMessage>();
                m->FromText(text.c_str());
                return m;
            }
        }
        return nullptr;
    }

    ScratchDir scratch;
    RecordingHost host;
    CKorvexDoc doc;
    // Plain pointers to elements added to the document; the fixture never deletes them.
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
    // Next returns the first block the device sends, so a reply to one of the two dropped messages
    // would turn up here and fail the command check.
    auto answer = Next();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->GetCommand().str(), "Answer(GetValue)");
    EXPECT_EQ(answer->GetSender().str(), "CV1");
    void* linked = nullptr;
    EXPECT_TRUE(device->GetNamedLinks1().Lookup("CV1", linked));
    EXPECT_EQ(linked, conveyor);
    // The same variable is used again, but the lookup must succeed and the next line compares it
    // with the device, so the old value cannot pass for a link.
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
    // GetNextListItem moves pos on to the following item, and the loop ends when pos becomes null.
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
    // The half text may bring an answer of its own first, so up to three messages are read until
    // one names NOBODY2, the destination that the returned error still carries.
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
    // Takes the old name and comes after the rename: the device looks up its entry under CV1 and
    // finds the new name on the element itself.
    doc.NotifyElementRenamed("CV1");
    void* linked = nullptr;
    EXPECT_FALSE(device->GetNamedLinks1().Lookup("CV1", linked));
    EXPECT_TRUE(device->GetNamedLinks1().Lookup("CV9", linked));
    EXPECT_EQ(linked, conveyor);
    // A count of one shows that the entry was moved, not added a second time.
    EXPECT_EQ(device->GetNamedLinks1().GetCount(), 1);
}

TEST_F(MessageDeviceTest, TimersReportInSimulatedTime) {
    ConnectHost();
    auto timer = HostMessage("SetTimer", "MD1");
    timer->SetString("TimerName", "T1");
    timer->SetFloat("ElapseTime", 1.0f);
    // Goes straight to the routing and skips the socket, so the timer is set before the first step
    // below.
    device->RouteMessage(std::move(timer));
    std::vector<int> reportSteps;
    std::string block;
    for (int step = 1; step <= 10; ++step) {
        device->UpdateStep(0.3f, FALSE, nullptr);
        // With steps of 0.3 the elapsed time reads 0.3, 0.6, 0.9, 1.2, so a timer of 1.0 is due at
        // step 4. The next report at step 8 shows that counting starts again from zero: had the
        // extra 0.2 been carried over, 2.1 at step 7 would have been enough.
        const bool due = step == 4 || step == 8;
        // Waits long where a report must come and briefly where none should, which keeps the quiet
        // steps cheap. A report at a wrong step is still recorded and fails the comparison after
        // the loop.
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
    // The refused request left no timer behind; the one counted is T1, which stays set after
    // reporting.
    EXPECT_EQ(device->GetTimerCount(), 1);
}

TEST_F(MessageDeviceTest, LoadsHandedToTheDeviceAreReportedAndLeaveTheModel) {
    ConnectHost();
    CGLElement* box = doc.CreateBox();
    // The name is copied now because the box leaves the model further down and its pointer must
    // not be used after that.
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
    // One tick with the document running, even of zero length, is enough for the accepted box to
    // be taken out of the model.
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

// Connect is never called here, so the device has no channel to report through; the load must
// still be accepted and removed, or the line in front of the device would stall.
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
    // The first call cannot know the answer yet: it returns 0 and sends the question to the host.
    // Until the answer is in, further calls return 0 as well and send nothing.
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
    // Send returns once the block is acknowledged, which does not mean that the answer has been
    // routed. The loop steps the device until the request is settled, for at most 200 rounds of 10
    // ms; running out shows up in the value check.
    for (int i = 0; i < 200 && device->IsEntrySpaceRequested(); ++i) {
        device->UpdateStep(0.0f, FALSE, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FLOAT_EQ(device->GetStoredEntrySpace(), 2.5f);
}

TEST_F(MessageDeviceTest, HostBoxGoesOnToTheNextDevice) {
    device->SetNextDevice(conveyor);
    // Setting the next device also fills in the opposite direction on the conveyor.
    EXPECT_EQ(conveyor->GetPreviousDevice(), device);
    auto add = HostMessage("AddBox", "NEXT_DEVICE");
    add->SetString("BarCode", "HB1");
    add->SetFloat("BoxLength", 0.4f);
    add->SetFloat("BoxHeight", 0.3f);
    add->SetFloat("BoxWidth", 0.4f);
    device->RouteMessage(std::move(add));
    // Without a connection the routed message is turned into a box at once, and the box lands in
    // the conveyor's child list within the RouteMessage call.
    CObList* loads = conveyor->GetChildList();
    ASSERT_EQ(loads->GetCount(), 1);
    auto* box = static_cast<CGLElement*>(loads->GetHead());
    EXPECT_EQ(box->GetBarcode().str(), "HB1");
    EXPECT_FLOAT_EQ(box->GetLength(), 0.4f);
    EXPECT_FLOAT_EQ(box->GetHeight(), 0.3f);
}

} // namespace

namespace {

// The five settings as the record holds them.
std::vector<uint8_t> SettingsBytes(const char* server, const char* type, int send, int receive, int autoConnect) {
    // The casts fix the width of the numbers at 32 bits; the order of the fields is part of the
    // stored format.
    CArchive ar;
    ar << CString(server) << CString(type) << int32_t(send) << int32_t(receive) << int32_t(autoConnect);
    return ar.GetBuffer();
}

// The qualified call bypasses the virtual override, so the bytes hold the base class's fields and
// nothing of the device's own.
std::vector<uint8_t> BaseBytes(CGLMessageDevice& device) {
    CArchive ar;
    device.CGLElement::Serialize(ar);
    return ar.GetBuffer();
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<uint8_t> Ints(std::initializer_list<int32_t> values) {
    CArchive ar;
    for (int32_t v : values) ar << v;
    return ar.GetBuffer();
}

// Returns the first message device in the model list or null if there is none, so callers assert
// before using it.
CGLMessageDevice* OnlyDevice(CKorvexDoc& doc) {
    for (POSITION pos = doc.GetModelList().GetHeadPosition(); pos;)
        if (auto* d = dynamic_cast<CGLMessageDevice*>(doc.GetModelList().GetNext(pos))) return d;
    return nullptr;
}

} // namespace

TEST_F(MessageDeviceTest, RecordHoldsTheLayoutNumberLinksAndSettingsAfterTheBaseFields) {
    device->SetServerName("host.example");
    device->SetDeviceType("FILE");
    device->SetSendPortNo(12000);
    device->SetReceivePortNo(12001);
    CArchive ar;
    device->Serialize(ar);
    // The expected bytes are put together by hand: base fields, layout number 1, zero for no
    // links, then the settings. A field added, moved or widened in Serialize breaks this
    // comparison, and files already saved would be misread in the same way.
    EXPECT_EQ(ar.GetBuffer(), Join({BaseBytes(*device), Ints({1, 0}), SettingsBytes("host.example", "FILE", 12000, 12001, 0)}));
}

TEST_F(MessageDeviceTest, ModelWithTwoLinksRoundTripsByteForByte) {
    auto* second = new CGLConveyer(3.0f, 0.0f, 0.0f, "CV2", 3, &doc);
    doc.AddElement(second, TRUE);
    doc.SetRunningNumber(3);
    // The casts give both entries one type, which the braced list needs. Links are added on both
    // sides because each element saves its own.
    for (CGLElement* e : {static_cast<CGLElement*>(conveyor), static_cast<CGLElement*>(second)}) {
        device->AddNamedLink1(e);
        e->AddNamedLink1(device);
    }
    device->SetServerName("10.0.0.9");
    device->SetDeviceType("CLIENTSOCKET");
    device->SetSendPortNo(12000);
    device->SetReceivePortNo(12001);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc again;
    again.SetHost(&host);
    ASSERT_TRUE(again.LoadFromBytes(bytes));
    // Saving the loaded document again must give the same bytes, which catches a field that is
    // written but not read back.
    EXPECT_EQ(again.SaveToBytes(), bytes);
    CGLMessageDevice* read = OnlyDevice(again);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetServerName().str(), "10.0.0.9");
    EXPECT_EQ(read->GetDeviceType().str(), "CLIENTSOCKET");
    EXPECT_EQ(read->GetSendPortNo(), 12000);
    EXPECT_EQ(read->GetReceivePortNo(), 12001);
    EXPECT_EQ(read->GetAutoConnectFlag(), 0);
    // Auto connect is 0, so loading a client device restores its settings without opening a
    // connection.
    EXPECT_EQ(read->GetCommunication(), nullptr);
    for (const char* name : {"CV1", "CV2"}) {
        void* linked = nullptr;
        ASSERT_TRUE(read->GetNamedLinks1().Lookup(name, linked)) << name;
        // Links must point to elements of the newly loaded document, not to those of the document
        // that was saved.
        EXPECT_EQ(linked, again.FindElementByName(name));
        ASSERT_TRUE(again.FindElementByName(name)->GetNamedLinks1().Lookup("MD1", linked)) << name;
        EXPECT_EQ(linked, read);
    }
}

TEST_F(MessageDeviceTest, OlderRecordsReadTheSameDeviceAndUnknownOnesStopTheLoad) {
    device->SetServerName("old.host");
    device->SetDeviceType("FILE");
    const std::vector<uint8_t> base = BaseBytes(*device);
    const std::vector<uint8_t> settings = SettingsBytes("old.host", "FILE", 11000, 11001, 0);
    {
        CKorvexDoc legacy;
        legacy.SetHost(&host);
        // Record version 1 has another order: the link count of 0 and the settings come first and
        // the base fields last. The name MD1 read back below comes from those base bytes.
        ASSERT_TRUE(legacy.LoadFromBytes(ModelFileWithOneObject("CGLMessageDevice", 1, Join({Ints({0}), settings, base}))));
        CGLMessageDevice* read = OnlyDevice(legacy);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetName().str(), "MD1");
        EXPECT_EQ(read->GetServerName().str(), "old.host");
        EXPECT_EQ(read->GetSendPortNo(), 11000);
        EXPECT_EQ(read->GetReceivePortNo(), 11001);
    }
    {
        // The refused load shows a message box, so a headless host must be in place before it
        // starts.
        CHeadlessUiHost ui;
        ScopedUiHost scope(ui);
        CKorvexDoc unknown;
        unknown.SetHost(&host);
        EXPECT_FALSE(unknown.LoadFromBytes(ModelFileWithOneObject("CGLMessageDevice", 3, Join({base, Ints({1, 0}), settings}))));
        bool shown = false;
        for (const MessageBoxRecord& box : ui.MessageBoxes()) shown |= box.text == "Message Device Archive is Unknown Version";
        EXPECT_TRUE(shown);
    }
}

TEST_F(MessageDeviceTest, AutoConnectingClientConnectsWhileTheModelLoads) {
    device->SetDeviceType("CLIENTSOCKET");
    device->SetServerName("127.0.0.1");
    device->SetSendPortNo(sendListener.Port());
    device->SetReceivePortNo(receiveListener.Port());
    device->SetAutoConnectFlag(1);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc again;
    again.SetHost(&host);
    ASSERT_TRUE(again.LoadFromBytes(bytes));
    // The load has already started the connections by itself; both listeners were open before it,
    // so accepting afterwards is early enough.
    PeerConnection receive = receiveListener.Accept(), send = sendListener.Accept();
    EXPECT_TRUE(receive.IsOpen());
    EXPECT_TRUE(send.IsOpen());
    CGLMessageDevice* read = OnlyDevice(again);
    ASSERT_TRUE(read && read->GetCommunication());
    // Accepting on the test's side does not mean that the device has noticed its connection yet,
    // hence the wait.
    EXPECT_TRUE(WaitFor([&] { return read->GetCommunication()->IsSendConnected() != 0; }));
}

TEST_F(MessageDeviceTest, PalletsCarryTheirBoxesInTheMessageAndCarsDoNot) {
    ConnectHost();
    CGLElement* pallet = doc.CreatePallet();
    for (const char* code : {"P1", "P2"}) {
        CGLElement* box = doc.CreateBox();
        box->SetBarcode(code);
        // A load on a pallet needs both directions set, the child list here and the parent below.
        pallet->GetChildList()->AddTail(box);
        box->SetParent(pallet);
    }
    {
        // Checks the nested message without the socket first: a list whose items are messages
        // themselves must survive being turned into text and read back.
        CMessage direct;
        device->FillLoadParameters(pallet, direct);
        ASSERT_TRUE(direct.GetValueObject("AddBoxList"));
        CMessage back;
        EXPECT_TRUE(back.FromText(direct.ToText())) << direct.ToText().str();
    }
    EXPECT_EQ(device->AcceptLoad(pallet), 1);
    auto message = Next();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->GetCommand().str(), "AddPallet");
    CMessageValue* list = message->GetValueObject("AddBoxList");
    ASSERT_TRUE(list);
    std::vector<std::string> codes;
    for (POSITION pos = list->GetListHeadPosition(); pos;) {
        CMessageValue* item = list->GetNextListItem(pos);
        EXPECT_EQ(item->GetItemName().str(), "AddBox");
        CMessage sub;
        // Each list item holds the full text of an AddBox message, so it is parsed like one from
        // the wire and has the same 12 parameters as a box sent alone.
        sub.FromText(item->GetText());
        EXPECT_EQ(sub.GetCommand().str(), "AddBox");
        EXPECT_EQ(sub.GetDestination().str(), "PALLET");
        EXPECT_EQ(sub.GetParameterCount(), 12);
        codes.push_back(sub.GetString("BarCode").str());
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"P1", "P2"}));

    // The host orders a car; a car handed back with a box on it is reported without boxes.
    device->RouteMessage(HostMessage("AddCar", "NEXT_DEVICE"));
    CGLElement* car = nullptr;
    for (POSITION pos = doc.GetModelList().GetHeadPosition(); pos;)
        if (auto* c = dynamic_cast<CGLCar*>(doc.GetModelList().GetNext(pos))) car = c;
    ASSERT_TRUE(car);
    EXPECT_EQ(car->GetName().Left(4).str(), "CAR_");
    EXPECT_FLOAT_EQ(car->GetEntrySpaceMember(), car->GetWidth());
    CGLElement* box = doc.CreateBox();
    car->GetChildList()->AddTail(box);
    box->SetParent(car);
    EXPECT_EQ(device->AcceptLoad(car), 1);
    auto carMessage = Next();
    ASSERT_TRUE(carMessage);
    EXPECT_EQ(carMessage->GetCommand().str(), "AddCar");
    EXPECT_EQ(carMessage->GetValueObject("AddBoxList"), nullptr);
}

TEST(MessageDeviceMenu, PopupOffersConnectionsPropertiesRotationAndDeletion) {
    const MenuItem menu = LoadElementPopup(kMessageDevicePopup);
    std::vector<UINT> ids;
    for (const MenuItem& item : menu.items) ids.push_back(item.id);
    // Compares the whole sequence, so moving an entry fails the test just as adding or dropping
    // one does.
    EXPECT_EQ(ids, (std::vector<UINT>{32783, 32861, 33000, 32778, 32781, 32777}));
}

// ---- Drawing -------------------------------------------------------------------------------------

using MessageDeviceViewTest = FrontViewTest;

TEST_F(MessageDeviceViewTest, LowerPyramidTurnsToColourTwoOnceTheSendConnectionIsUp) {
    auto* device = new CGLMessageDevice;
    device->SetDeviceNameEx("MD1", FALSE);
    device->SetElementNumberOnly(1);
    device->SetLength(1.0f);
    doc.AddElement(device, 1);
    view.Render(1);
    const auto idle = ColourAt(0.0, 0.3, 0.3);
    // Compares channels with each other, not exact values, which leaves room for shading. At full
    // strength, blue 0.7 against red 0.2 is a gap of about 127 out of 255, well over the 40 asked
    // for.
    EXPECT_GT(idle[2], idle[0] + 40) << "colour 1 (0.2, 0.6, 0.7)";
    EXPECT_GT(idle[1], idle[0] + 40);

    PeerListener receive, send;
    device->Connect("CLIENTSOCKET", send.Port(), receive.Port(), "127.0.0.1");
    PeerConnection r = receive.Accept(), s = send.Accept();
    // The colour follows the state of the send connection, so drawing before it is up would still
    // show colour 1.
    ASSERT_TRUE(WaitFor([&] { return device->GetCommunication()->IsSendConnected() != 0; }));
    view.Render(1);
    const auto up = ColourAt(0.0, 0.3, 0.3);
    EXPECT_GT(up[0], up[2] + 40) << "colour 2 (0.8, 0.8, 0.2)";
    EXPECT_GT(up[1], up[2] + 40);
}

// ---- Properties dialog ---------------------------------------------------------------------------

using DeviceDialog = CMessageDeviceDialog;

TEST_F(MessageDeviceTest, DialogShowsTypeAndLayersAndRefusesOkWithoutALayer) {
    CHeadlessUiHost ui;
    ScopedUiHost scope(ui);
    device->SetDeviceType("FILE");
    device->SetLayerMask(2);  // a single layer: the third
    // The script is stored here and runs when EditProperties opens the dialog further down; what
    // it captures by reference must live until then.
    ui.ScriptModal([&](CDialog& d) {
        EXPECT_FALSE(d.IsDlgButtonChecked(DeviceDialog::IDC_SERVER_SOCKET));
        EXPECT_FALSE(d.IsDlgButtonChecked(DeviceDialog::IDC_CLIENT_SOCKET));
        EXPECT_FALSE(d.IsControlEnabled(DeviceDialog::IDC_SERVER_NAME));
        // For this value the setting works as an index: 2 checks the box at IDC_LAYER1 + 2, where
        // a bit pattern of 2 would mean the second box.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(d.IsDlgButtonChecked(DeviceDialog::IDC_LAYER1 + UINT(i)), i == 2) << i;
        ASSERT_TRUE(d.UserClick(DeviceDialog::IDC_LAYER1 + 2));  // now none
        d.UserClick(IDOK);
        EXPECT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_NE(ui.MessageBoxes().back().text.str().find("最少选择一个"), std::string::npos);
        // The refused OK left the dialog open, so it has to be cancelled for EditProperties to
        // return.
        d.UserClick(IDCANCEL);
    });
    EXPECT_EQ(device->EditProperties(), 0);
}

TEST_F(MessageDeviceTest, DialogConnectActsAtOnceAndAConflictingNameIsRefused) {
    CHeadlessUiHost ui;
    ScopedUiHost scope(ui);
    ui.ScriptModal([&](CDialog& d) {
        ASSERT_TRUE(d.UserClick(DeviceDialog::IDC_CLIENT_SOCKET));
        EXPECT_TRUE(d.IsControlEnabled(DeviceDialog::IDC_SERVER_NAME));
        d.SetDlgItemText(DeviceDialog::IDC_SEND_PORT, FormatString("%d", sendListener.Port()));
        d.SetDlgItemText(DeviceDialog::IDC_RECEIVE_PORT, FormatString("%d", receiveListener.Port()));
        d.SetDlgItemText(DeviceDialog::IDC_SERVER_NAME, "127.0.0.1");
        ASSERT_TRUE(d.UserClick(DeviceDialog::IDC_CONNECT));
        d.UserClick(IDCANCEL);
    });
    // Cancelling returns 0 but does not undo the connect: the type, port and open connection set
    // by the button stay, as checked below.
    EXPECT_EQ(device->EditProperties(), 0);
    PeerConnection r = receiveListener.Accept(), s = sendListener.Accept();
    EXPECT_TRUE(r.IsOpen() && s.IsOpen());
    ASSERT_TRUE(device->GetCommunication());
    EXPECT_EQ(device->GetDeviceType().str(), "CLIENTSOCKET");
    EXPECT_EQ(device->GetSendPortNo(), sendListener.Port());

    // A name taken by the conveyor: refused, and the dialog opens again.
    int opened = 0;
    // Two scripts are queued for a single EditProperties call. The first enters the taken name and
    // the second serves the dialog that opens again, which starts from the old name MD1, not from
    // the refused one.
    ui.ScriptModal([&](CDialog& d) {
        ++opened;
        d.SetDlgItemText(DeviceDialog::IDC_NAME, "CV1");
        d.UserClick(IDOK);
    });
    ui.ScriptModal([&](CDialog& d) {
        ++opened;
        EXPECT_EQ(d.GetDlgItemText(DeviceDialog::IDC_NAME).str(), "MD1");
        d.SetDlgItemText(DeviceDialog::IDC_NAME, "MD2");
        d.UserClick(IDOK);
    });
    EXPECT_EQ(device->EditProperties(), 1);
    EXPECT_EQ(opened, 2);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text.str(), "Name conflict. New name will not be accepted.");
    EXPECT_EQ(device->GetName().str(), "MD2");
    EXPECT_EQ(doc.FindElementByName("MD2"), device);
}

TEST_F(MessageDeviceTest, AnIdleDeviceSleepsUntilItConnects) {
    doc.SetRunning(TRUE);
    // Ticks of zero length: the device falls asleep because it has nothing to do, not because time
    // passes.
    for (int i = 0; i < 3; ++i) doc.Tick(0.0);
    const bool slept = device->IsAsleep();
    EXPECT_TRUE(slept);
    // Connecting must wake the device: a sleeping one would not be stepped and would leave its
    // messages lying.
    device->Connect("FILE", 10000, 10001, "127.0.0.1");
    EXPECT_FALSE(device->IsAsleep());
    doc.SetRunning(FALSE);
}
