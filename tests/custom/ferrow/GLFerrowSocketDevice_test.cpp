// The Ferrow socket device against a loopback host written here with plain sockets: the socket
// watch service is pumped and the headless host runs the posted notifications.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "comm/MessageDeviceDialog.h"
#include "comm/NSocketCom.h"
#include "common/DocTestSupport.h"
#include "common/FrontViewTest.h"
#include "common/LoopbackPeer.h"
#include "common/ModelFileFixture.h"
#include "common/ScratchDir.h"
#include "common/SocketPump.h"
#include "core/InstanceCounters.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ferrow/GLFerrowSocketDevice.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

using namespace loopback_peer;

// An element linked to the device that keeps what the host sent it.
class TerminalElement : public CGLElement {
public:
    // The answer is what ReceiveTerminalRequest returns, so a test can tell which element a record
    // went to. The objects are locals of a test and are not added to the document.
    TerminalElement(const char* name, int number, int answer) : m_answer(answer) {
        SetDeviceNameEx(name, FALSE);
        SetElementNumberOnly(number);
    }
    // Keeps six of the arguments and, apart from them, the data length; the kind, status, sub-kind
    // and record count are dropped here and are checked through the log line instead.
    int ReceiveTerminalRequest(CString sender, CString receiver, CString employee, CString area, CString kind,
                               CString status, CString subKind, CString code, int dataLength, int recordCount,
                               CString data) override {
        received.push_back({sender.str(), receiver.str(), employee.str(), area.str(), code.str(), data.str()});
        lengths.push_back(dataLength);
        return m_answer;
    }
    // One inner vector per record, in the order sender, receiver, employee, area, code, data, so
    // index 5 is the data.
    std::vector<std::vector<std::string>> received;
    std::vector<int> lengths;

private:
    int m_answer;
};

// A record of the host: header, data and, with the flag, a carriage return.
std::string HostRecord(const char* area, const std::string& data, bool withCR) {
    // The fields add up to 87 characters: 9+9+8+9 for the names, 14 for the time, 7 for the fixed
    // text, 8+1+2+8 for kind, status, sub-kind and code, then 8 for the data length and 4 for the
    // record number. The length field therefore starts at offset 75.
    char header[128];
    std::snprintf(header, sizeof header, "%-9s%-9s%-8s%-9s%s%s%-8s%-1s%-2s%-8s%8d%4d", "WMS", "FERROWDEV", "E1", area,
                  "20240102030405", "O  1  1", "X", "Y", "Z", "PICK", int(data.size()), 7);
    // The length in the header counts the data without the carriage return.
    return std::string(header) + data + (withCR ? "\r" : "");
}

// The document keeps a pointer to the recording host, so the host is declared before it and
// outlives it. The UI host scope likewise comes before the document, because closing the document
// may still need it.
class FerrowSocketDeviceTest : public ::testing::Test {
protected:
    // The device takes number 1 by hand, and the running number is then set to match it.
    // InstancesAreNamedFromTheirOwnCounter relies on that number being in use.
    void SetUp() override {
        doc.SetHost(&host);
        device = new CGLFerrowSocketDevice(0.0f, 0.0f, 0.0f, "FERROWDEV", 1, &doc);
        doc.AddElement(device, TRUE);
        doc.SetRunningNumber(1);
    }
    void TearDown() override { doc.OnCloseDocument(); }

    // Returns whether the condition came true within the time. The condition is evaluated
    // repeatedly, so it may itself do part of the work, as the accepting lambdas do.
    bool PumpUntil(const std::function<bool()>& done, int ms = kWaitMs) { return PumpSocketsUntil(ui, done, ms); }
    // Looks for a part of a message among all those recorded so far. The list is not cleared
    // between steps, so a text that was logged once keeps being found.
    bool Logged(const std::string& text) const {
        return std::any_of(host.messages.begin(), host.messages.end(),
                           [&](const std::string& m) { return m.find(text) != std::string::npos; });
    }
    // Connects as client to the test host's listener; the receive side listens on a free port, to
    // which the host then connects.
    void ConnectHost(int withCR) {
        // The ASSERT macros below leave this helper alone, not the test that called it; the test
        // goes on after a failure here.
        receivePort = UnusedPort();
        EXPECT_EQ(device->Connect("CLIENTSOCKET", hostListener.Port(), receivePort, "127.0.0.1", withCR), 1);
        ASSERT_TRUE(PumpUntil([&] {
            // Accepts with a short wait so that the device's notifications are pumped between
            // tries. The check for an open connection keeps a later, empty result from replacing
            // the one already accepted.
            if (!fromDevice.IsOpen()) fromDevice = hostListener.Accept(20);
            // Both ends are awaited: the listener can hand out the connection before the device
            // has processed its own connect notification.
            return fromDevice.IsOpen() && device->GetSocket()->IsSendConnected();
        }));
        toDevice = ConnectTo(device->GetSocket()->GetListeningPort());
        ASSERT_TRUE(toDevice.IsOpen());
        // The peer's connect can complete before the device has accepted it, so the device is
        // pumped until it reports the receive side as connected.
        ASSERT_TRUE(PumpUntil([&] { return device->GetSocket()->IsReceiveConnected() != 0; }));
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLFerrowSocketDevice* device = nullptr;
    PeerListener hostListener;
    PeerConnection fromDevice, toDevice;
    int receivePort = 0;
};

TEST_F(FerrowSocketDeviceTest, ARecordIsLoggedAndSentWithItsFixedWidthFields) {
    // The record carries the current time, so the clock is held still: 2024-01-02 03:04:05 becomes
    // 20240102030405 in the bytes below.
    fw::ManualClock clock(COleDateTime(2024, 1, 2, 3, 4, 5));
    fw::ScopedClock scopedClock(clock);
    ConnectHost(0);
    EXPECT_TRUE(Logged(" Create Client Socket. "));
    // The sender has eleven characters for a field of nine. The log shows the whole name, while
    // the record on the wire carries FERROWDEV.
    EXPECT_EQ(device->SendSocketData("FERROWDEV01", "WMS", "E1", "ZONE_A", "X", "Y", "Z", "PUTAWAY", 3, 12, "ABC"), 1);
    EXPECT_TRUE(Logged(" Send Data (FERROWDEV01 -> WMS),Employee:E1,Area:ZONE_A,X,Y,Z,Cmd:PUTAWAY,"
                       "DataLength:       3,RecordNo:  12,Data:ABC"));
    std::string bytes;
    // 87 header characters and three of data make 90; no carriage return follows, because the
    // connection was made with the flag at 0.
    ASSERT_TRUE(PumpUntil([&] { return fromDevice.ReadBytes(90, bytes, 20); }));
    EXPECT_EQ(bytes, "FERROWDEVWMS      E1      ZONE_A   20240102030405O  1  1X       YZ PUTAWAY        3  12ABC");
    // One record per connection.
    ASSERT_TRUE(PumpUntil([&] { return fromDevice.WaitClosed(20); }));
    // Nothing may follow the 90 bytes before the connection closes.
    EXPECT_TRUE(fromDevice.Pending().empty());
}

TEST_F(FerrowSocketDeviceTest, WithoutAnOpenedSocketNothingIsSentAndTheAnswerIsZero) {
    // No Connect has been called yet, so there is no socket object. The record is still logged
    // before the call answers 0.
    EXPECT_EQ(device->SendSocketData("S", "R", "E", "A", "K", "S", "M", "C", -1, 1, "D"), 0);
    EXPECT_TRUE(Logged(" Send Data (S -> R),Employee:E,Area:A,K,S,M,Cmd:C,DataLength:      -1,RecordNo:   1,Data:D"));
    // With this mode a socket object exists but no connection is started. Sending must fail
    // without queueing the record, or it could go out on a later connection.
    device->Connect("FILE", hostListener.Port(), UnusedPort(), "127.0.0.1", 0);
    ASSERT_TRUE(device->GetSocket());
    EXPECT_EQ(device->SendSocketData("S", "R", "E", "A", "K", "S", "M", "C", -1, 1, "D"), 0);
    EXPECT_EQ(device->GetSocket()->GetSendQueueLength(), 0u);
    // The wait gives an unwanted connection time to show up before its absence is taken as the
    // result.
    EXPECT_FALSE(hostListener.Accept(200).IsOpen());
}

TEST_F(FerrowSocketDeviceTest, ReceivedRecordsReachTheLinkedElementOrTheOneNamedLikeTheArea) {
    // The name HT1 differs from the area ZONE of the records: a single linked element gets them
    // whatever its name is.
    TerminalElement only("HT1", 2, 5);
    device->AddControlLink2(CGLFerrowSocketDevice::kLinkName, &only);
    // With the flag at 1 the device has to consume the carriage return after the data. If it were
    // left over, the second record would start one character late and its data would not read
    // BBBBB.
    ConnectHost(1);
    // Two records of five data characters in one read: 93 characters each.
    const std::string first = HostRecord("ZONE", "AAAAA", true), second = HostRecord("ZONE", "BBBBB", true);
    ASSERT_EQ(first.size(), 93u);
    // Written in one piece, so the device must cut the stream by the header's length field and
    // cannot treat one read as one record.
    toDevice.Write(first + second);
    ASSERT_TRUE(PumpUntil([&] { return only.received.size() == 2; }));
    // The fields arrive with their padding blanks; the device does not trim them before passing
    // them on.
    EXPECT_EQ(only.received[0], (std::vector<std::string>{"WMS      ", "FERROWDEV", "E1      ", "ZONE     ",
                                                          "PICK    ", "AAAAA"}));
    EXPECT_EQ(only.received[1][5], "BBBBB");
    EXPECT_EQ(only.lengths, (std::vector<int>{5, 5}));
    EXPECT_TRUE(Logged(" Recieve Data (WMS       -> FERROWDEV),Employee:E1      ,Area:ZONE     ,X       ,Y,Z ,"
                       "Cmd:PICK    ,DataLength:       5,RecordNo:   7,Data:AAAAA"));

    // Several links: the one whose name is the area without its blanks; none: dropped.
    TerminalElement a("ABCD", 3, 1), b("ABCDE", 4, 1);
    device->RemoveControlLink2(&only);
    device->AddControlLink2(CGLFerrowSocketDevice::kLinkName, &a);
    device->AddControlLink2(CGLFerrowSocketDevice::kLinkName, &b);
    // The answer 1 is the one given by the linked element; with no match or no link the device
    // answers 0 itself.
    EXPECT_EQ(device->ReceiveRecord("W", "F", "E", "ABCDE    ", "X", "Y", "Z", "PICK", 1, 1, "Q"), 1);
    EXPECT_EQ(device->ReceiveRecord("W", "F", "E", "OTHER    ", "X", "Y", "Z", "PICK", 1, 1, "Q"), 0);
    EXPECT_TRUE(a.received.empty());
    EXPECT_EQ(b.received.size(), 1u);
    // The elements are locals, while the device lives until TearDown closes the document, so the
    // links have to go before the test ends.
    device->RemoveControlLink2(&a);
    device->RemoveControlLink2(&b);
    EXPECT_EQ(device->ReceiveRecord("W", "F", "E", "ABCDE", "X", "Y", "Z", "PICK", 1, 1, "Q"), 0);
}

TEST_F(FerrowSocketDeviceTest, ABadLengthOrALateRecordIsDropped) {
    TerminalElement only("HT1", 2, 1);
    device->AddControlLink2(CGLFerrowSocketDevice::kLinkName, &only);
    ConnectHost(0);
    std::string bad = HostRecord("ZONE", "", false);
    // Overwrites the eight characters of the length field with a negative number and leaves the
    // rest of the header valid.
    bad.replace(75, 8, "      -3");
    toDevice.Write(bad);
    // A length that cannot be used leaves no way to find the next record, and the device answers
    // by dropping the receive connection. The listener stays, which the reconnect below depends
    // on.
    ASSERT_TRUE(PumpUntil([&] { return device->GetSocket()->IsReceiveConnected() == 0; }));
    EXPECT_TRUE(only.received.empty());

    PeerConnection again = ConnectTo(device->GetSocket()->GetListeningPort());
    ASSERT_TRUE(PumpUntil([&] { return device->GetSocket()->IsReceiveConnected() != 0; }));
    const std::string late = HostRecord("ZONE", "LATE", false);
    // Sixty characters are less than the 87 of a header, so the record stays in progress and the
    // remaining 31 of its 91 characters are not sent.
    again.Write(late.substr(0, 60));
    ASSERT_TRUE(PumpUntil([&] { return device->GetSocket()->IsRecordInProgress() != 0; }));
    // Moves the host's time on by the full timeout, so the test does not have to wait for it. The
    // partial record is dropped but the connection is kept.
    ui.AdvanceTime(CNSocketCom::kTimeoutMs);
    EXPECT_FALSE(device->GetSocket()->IsRecordInProgress());
    // The next record frames from its own first byte.
    again.Write(HostRecord("ZONE", "NEXT", false));
    // If the 60 old characters had stayed in the buffer, the first 27 of the new record would have
    // completed that header, and the length would have been read from the wrong place.
    ASSERT_TRUE(PumpUntil([&] { return !only.received.empty(); }));
    EXPECT_EQ(only.received.back()[5], "NEXT");
    EXPECT_EQ(only.received.size(), 1u);
    device->RemoveControlLink2(&only);
}

// ---- Record ----------------------------------------------------------------------------------------

std::vector<uint8_t> BaseBytes(CGLFerrowSocketDevice& device, CKorvexDoc* doc = nullptr) {
    CArchive ar;
    ar.m_pDocument = doc;
    device.CGLElement::Serialize(ar);
    return ar.GetBuffer();
}

TEST_F(FerrowSocketDeviceTest, RecordsOfBothVersionsAndTheLegacyLayout) {
    auto* conveyor = new CGLConveyer(2.0f, 0.0f, 0.0f, "CV1", 2, &doc);
    doc.AddElement(conveyor, TRUE);
    doc.SetRunningNumber(2);
    // The links run both ways, so whichever object is read first refers to one that does not exist
    // yet. Both directions are checked after loading.
    device->AddNamedLink1(conveyor);
    conveyor->AddNamedLink1(device);
    device->SetHost("10.1.2.3");
    device->SetMode("SERVERSOCKET");
    device->SetSendPort(12001);
    device->SetReceivePort(12002);
    device->SetWithCR(1);

    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc again;
    again.SetHost(&host);
    ASSERT_TRUE(again.LoadFromBytes(bytes));
    // Saving the loaded document again must give the same bytes, which also covers fields that
    // have no check of their own below.
    EXPECT_EQ(again.SaveToBytes(), bytes);
    auto* read = dynamic_cast<CGLFerrowSocketDevice*>(again.FindElementByName("FERROWDEV"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetHost().str(), "10.1.2.3");
    EXPECT_EQ(read->GetMode().str(), "SERVERSOCKET");
    EXPECT_EQ(read->GetSendPort(), 12001);
    EXPECT_EQ(read->GetReceivePort(), 12002);
    EXPECT_EQ(read->GetWithCR(), 1);
    // Auto-connect was not switched on, so loading restores the settings without opening a socket.
    EXPECT_EQ(read->GetSocket(), nullptr);
    void* linked = nullptr;
    ASSERT_TRUE(read->GetNamedLinks1().Lookup("CV1", linked));
    // The link has to lead to the conveyor of the loaded document and not to the one it was saved
    // from.
    EXPECT_EQ(linked, again.FindElementByName("CV1"));
    ASSERT_TRUE(again.FindElementByName("CV1")->GetNamedLinks1().Lookup("FERROWDEV", linked));
    EXPECT_EQ(linked, read);

    // Version 1 has no CR flag.
    CArchive v1;
    // The leading 1 is the version and the record ends after the last number, so a reader
    // expecting the flag here would run past its end.
    v1 << int32_t(1) << int32_t(0) << CString("old.host") << CString("CLIENTSOCKET") << int32_t(11001)
       << int32_t(11002) << int32_t(0);
    // The device's fields follow the base part directly, so an old record can be built by
    // appending them to a base part written now.
    std::vector<uint8_t> record = BaseBytes(*device);
    const std::vector<uint8_t> tail = v1.GetBuffer();
    record.insert(record.end(), tail.begin(), tail.end());
    CKorvexDoc old;
    old.SetHost(&host);
    ASSERT_TRUE(old.LoadFromBytes(ModelFileWithOneObject("CGLFerrowSocketDevice", 1, record)));
    auto* oldDevice = dynamic_cast<CGLFerrowSocketDevice*>(old.FindElementByName("FERROWDEV"));
    ASSERT_TRUE(oldDevice);
    EXPECT_EQ(oldDevice->GetHost().str(), "old.host");
    EXPECT_EQ(oldDevice->GetReceivePort(), 11002);
    EXPECT_EQ(oldDevice->GetWithCR(), 0);

    // A document of the legacy layout: the element's own record only.
    doc.SetVersionHeader(FALSE);
    CArchive legacy;
    legacy.m_pDocument = &doc;
    device->Serialize(legacy);
    EXPECT_EQ(legacy.GetBuffer(), BaseBytes(*device, &doc));
    doc.SetVersionHeader(TRUE);
}

TEST_F(FerrowSocketDeviceTest, AutoConnectConnectsWhileTheModelLoads) {
    device->SetMode("CLIENTSOCKET");
    device->SetSendPort(hostListener.Port());
    device->SetReceivePort(UnusedPort());
    device->SetAutoConnect(1);
    // The settings travel through the saved bytes, so the connection below is started by the load
    // and not by a call from the test.
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc again;
    again.SetHost(&host);
    ASSERT_TRUE(again.LoadFromBytes(bytes));
    auto* read = dynamic_cast<CGLFerrowSocketDevice*>(again.FindElementByName("FERROWDEV"));
    ASSERT_TRUE(read && read->GetSocket());
    PeerConnection c;
    // Loading starts the connection but does not wait for it; its completion still has to be
    // pumped.
    EXPECT_TRUE(PumpUntil([&] {
        if (!c.IsOpen()) c = hostListener.Accept(20);
        return c.IsOpen() && read->GetSocket()->IsSendConnected();
    }));
    // TearDown closes the fixture's document, so this second one, which has a live socket, is
    // closed here.
    again.OnCloseDocument();
}

TEST_F(FerrowSocketDeviceTest, InstancesAreNamedFromTheirOwnCounter) {
    // The counters outlive a single test. They are reset first to get known numbers and at the end
    // so that later tests do not inherit them.
    ResetInstanceCounters();
    CGLFerrowSocketDevice free;
    std::unique_ptr<CGLElement> first(free.CreateInstance()), second(free.CreateInstance());
    EXPECT_EQ(first->GetName().str(), "MESSAGE_DEVICE_00001");
    EXPECT_EQ(second->GetName().str(), "MESSAGE_DEVICE_00002");
    EXPECT_EQ(second->GetElementNumber(), 2);
    // The device's own number 1 is taken in its document.
    ResetInstanceCounters();
    // The counter would give 1 again, which the fixture's device already holds, so the new
    // instance has to move on to a free number.
    std::unique_ptr<CGLElement> inDoc(device->CreateInstance());
    EXPECT_FALSE(doc.IsNameOrNumberTaken(inDoc->GetElementNumber(), inDoc->GetName()));
    ResetInstanceCounters();
}

// ---- Properties dialog -----------------------------------------------------------------------------

using DeviceDialog = CMessageDeviceDialog;

TEST_F(FerrowSocketDeviceTest, DialogConnectsAtOnceRenamesAndRefusesATakenName) {
    auto* other = new CGLConveyer(2.0f, 0.0f, 0.0f, "CV1", 2, &doc);
    doc.AddElement(other, TRUE);
    const int free = UnusedPort();
    // The scripts are used in order, one per dialog shown. This one ends in OK with a taken name,
    // which brings up the message box and then the dialog a second time.
    ui.ScriptModal([&](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(DeviceDialog::IDC_CLIENT_SOCKET));
        d.SetDlgItemText(DeviceDialog::IDC_SEND_PORT, FormatString("%d", hostListener.Port()));
        d.SetDlgItemText(DeviceDialog::IDC_RECEIVE_PORT, FormatString("%d", free));
        ASSERT_TRUE(d.UserClick(DeviceDialog::IDC_DATA_WITH_CR));
        // Connects with the values in the fields right away, before the dialog is accepted, so the
        // socket exists even though this round is refused.
        ASSERT_TRUE(d.UserClick(DeviceDialog::IDC_CONNECT));
        d.SetDlgItemText(DeviceDialog::IDC_NAME, "CV1");
        d.UserClick(IDOK);
    });
    ui.ScriptModal([&](CDialog& d) {
        // The refused name is gone and the device's present one is shown again.
        EXPECT_EQ(d.GetDlgItemText(DeviceDialog::IDC_NAME).str(), "FERROWDEV");
        d.SetDlgItemText(DeviceDialog::IDC_NAME, "SOCKET_A");
        d.SetDlgItemText(DeviceDialog::IDC_SEND_PORT, FormatString("%d", hostListener.Port()));
        d.SetDlgItemText(DeviceDialog::IDC_RECEIVE_PORT, FormatString("%d", free));
        // A click toggles the box, so it is clicked only when it is off; the flag ends up set in
        // either case.
        if (!d.IsDlgButtonChecked(DeviceDialog::IDC_DATA_WITH_CR)) d.UserClick(DeviceDialog::IDC_DATA_WITH_CR);
        d.UserClick(IDOK);
    });
    EXPECT_EQ(device->EditProperties(), 1);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().front().text.str(), "Name conflict. New name will not be accepted.");
    EXPECT_EQ(device->GetName().str(), "SOCKET_A");
    EXPECT_EQ(doc.FindElementByName("SOCKET_A"), device);
    EXPECT_EQ(device->GetWithCR(), 1);
    EXPECT_EQ(device->GetSendPort(), hostListener.Port());
    ASSERT_TRUE(device->GetSocket());  // the Connect button
    EXPECT_TRUE(hostListener.Accept().IsOpen());

    ui.ScriptModal([&](CDialog& d) { d.UserClick(IDCANCEL); });
    // Cancelling gives the same answer as OK, so the return value does not tell whether anything
    // was changed.
    EXPECT_EQ(device->EditProperties(), 1);
}

// ---- Drawing ---------------------------------------------------------------------------------------

using FerrowSocketDeviceViewTest = FrontViewTest;

TEST_F(FerrowSocketDeviceViewTest, LowerPyramidShowsColourTwoWhileTheSendSocketIsConnected) {
    auto* device = new CGLFerrowSocketDevice(0.0f, 0.0f, 0.0f, "FERROWDEV", 1, &doc);
    device->SetLength(1.0f);
    doc.AddElement(device, 1);
    view.Render(1);
    // The same point is sampled before and after connecting. Blue must lead red for colour 1 and
    // red must lead blue for colour 2; the margin of 40 tolerates shading, which exact values
    // would not.
    const auto idle = ColourAt(0.0, 0.3, 0.3);
    EXPECT_GT(idle[2], idle[0] + 40) << "colour 1 (0.2, 0.6, 0.7)";

    PeerListener hostListener;
    device->Connect("CLIENTSOCKET", hostListener.Port(), UnusedPort(), "127.0.0.1", 0);
    PeerConnection c;
    ASSERT_TRUE(PumpSocketsUntil(ui, [&] {
        if (!c.IsOpen()) c = hostListener.Accept(20);
        return c.IsOpen() && device->GetSocket()->IsSendConnected();
    }));
    view.Render(1);
    const auto up = ColourAt(0.0, 0.3, 0.3);
    EXPECT_GT(up[0], up[2] + 40) << "colour 2 (0.8, 0.8, 0.2)";

    // Solid, the faces carry their own normals and leave the last face's behind.
    glNormal3f(0.0f, 0.0f, -1.0f);
    device->Draw(&view, 1, 1);
    float normal[4] = {};
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_NEAR(normal[0], 0.5f, 1e-6f);
    EXPECT_NEAR(normal[1], 0.8660254f, 1e-6f);
    EXPECT_NEAR(normal[2], 0.0f, 1e-6f);
}

} // namespace
