// The fixed-record channel against a loopback host written here with plain sockets: the socket
// watch service is pumped and the headless host runs the posted notifications and the timers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "comm/NSocketCom.h"
#include "core/log/EventLog.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/SocketWatch.h"
#include "fw/ui/UiHost.h"
#include "tests/common/LoopbackPeer.h"
#include "tests/common/ScratchDir.h"
#include "tests/common/SocketPump.h"

namespace {

using namespace loopback_peer;

// A record of the host: the 87-character header with the fields, the data and a carriage return.
std::string HostRecord(const std::string& data, int number, const char* command = "LOGIN   ") {
    char header[128];
    std::snprintf(header, sizeof header, "%-9s%-9s%-8s%-9s%s%s%-8s%-1s%-2s%-8s%8d%4d", "SND", "RCV", "E1", "A1",
                  "20240102030405", "O  1  1", "REQUEST", "N", "M1", command, int(data.size()), number);
    return std::string(header) + data + "\r";
}

class NSocketComTest : public ::testing::Test {
protected:
    void SetUp() override {
        com.GetLog().SetLineListener([this](const CString& line) { log.push_back(line.str()); });
        com.onRecord = [this](const CNSocketCom::Record& r) { records.push_back(r); };
    }
    void TearDown() override { com.GetLog().SetLineListener(nullptr); }

    bool PumpUntil(const std::function<bool()>& done, int ms = kWaitMs) { return PumpSocketsUntil(ui, done, ms); }
    void Settle() { PumpUntil([] { return false; }, 100); }
    int Logged(const std::string& part) const {
        int n = 0;
        for (const std::string& l : log) n += l.find(part) != std::string::npos;
        return n;
    }
    // Starts the channel with the test's host listener as the send side; the receive side listens
    // on a free port.
    void Start(int sendPort) { com.Create("127.0.0.1", UnusedPort(), sendPort, TRUE, TRUE); }
    // Connects to the channel's receive side as the host does.
    PeerConnection ConnectAsHost() {
        PeerConnection c = ConnectTo(com.GetListeningPort());
        EXPECT_TRUE(c.IsOpen());
        EXPECT_TRUE(PumpUntil([&] { return com.IsReceiveConnected() != 0; }));
        return c;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CNSocketCom com{nullptr};
    std::vector<std::string> log;
    std::vector<CNSocketCom::Record> records;
};

TEST_F(NSocketComTest, EachRecordGoesWholeOnAConnectionOfItsOwn) {
    fw::ManualClock clock(COleDateTime(2024, 1, 2, 3, 4, 5));
    fw::ScopedClock scopedClock(clock);
    PeerListener host;
    Start(host.Port());
    PeerConnection first = host.Accept();
    ASSERT_TRUE(first.IsOpen());
    ASSERT_TRUE(PumpUntil([&] { return com.IsSendConnected() != 0; }));
    com.SendRecord("SND", "RCV", "E1", "A1", "REQUEST ", "N", "M1", "LOGIN", -1, 1, "ABC");
    std::string bytes;
    ASSERT_TRUE(PumpUntil([&] { return first.ReadBytes(91, bytes, 20); }));
    EXPECT_EQ(bytes, "SND      RCV      E1      A1       20240102030405O  1  1REQUEST NM1LOGIN          3   1ABC\r");
    // The connection is closed after its record; the next record opens a new one.
    ASSERT_TRUE(PumpUntil([&] { return first.WaitClosed(20); }));
    EXPECT_TRUE(first.Pending().empty());
    com.SendRecord("SND", "RCV", "E1", "A1", "REQUEST ", "N", "M1", "LOGOUT", 5, 2, "ABC");
    PeerConnection second;
    ASSERT_TRUE(PumpUntil([&] {
        if (!second.IsOpen()) second = host.Accept(20);
        return second.IsOpen();
    }));
    ASSERT_TRUE(PumpUntil([&] { return second.ReadBytes(91, bytes, 20); }));
    // A data length longer than the data: the length field tells what was appended.
    EXPECT_EQ(bytes.substr(67), "LOGOUT         3   2ABC\r");
    // A shorter one cuts the data.
    EXPECT_EQ(CNSocketCom::BuildRecord("S", "R", "", "", "", "", "", "C", 2, 7, "ABC").substr(75), "       2   7AB");
}

TEST_F(NSocketComTest, RecordsAreDeliveredWholeWhateverTheReadsAre) {
    Start(UnusedPort());
    PeerConnection host = ConnectAsHost();
    const std::string record = HostRecord("ABC", 1);
    ASSERT_EQ(record.size(), 91u);
    host.Write(record.substr(0, 50));
    Settle();
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(com.IsRecordInProgress());
    host.Write(record.substr(50));
    ASSERT_TRUE(PumpUntil([&] { return records.size() == 1; }));
    const CNSocketCom::Record& r = records[0];
    EXPECT_EQ(r.fields[0].str(), "SND      ");
    EXPECT_EQ(r.fields[2].str(), "E1      ");
    EXPECT_EQ(r.fields[7].str(), "LOGIN   ");
    EXPECT_EQ(r.dataLength, 3);
    EXPECT_EQ(r.recordNumber, 1);
    EXPECT_EQ(r.data.str(), "ABC");
    EXPECT_FALSE(com.IsRecordInProgress());
    EXPECT_EQ(Logged("RecieveData SND       RCV       E1       A1        LOGIN    ABC "), 1);

    // Two records in one read, in order.
    host.Write(HostRecord("first", 2) + HostRecord("second", 3));
    ASSERT_TRUE(PumpUntil([&] { return records.size() == 3; }));
    EXPECT_EQ(records[1].data.str(), "first");
    EXPECT_EQ(records[2].data.str(), "second");
    EXPECT_EQ(records[2].recordNumber, 3);
}

TEST_F(NSocketComTest, AnIncompleteRecordIsGivenUpAfterThirtySeconds) {
    Start(UnusedPort());
    PeerConnection host = ConnectAsHost();
    host.Write(HostRecord("LOST", 1).substr(0, 60));
    ASSERT_TRUE(PumpUntil([&] { return com.IsRecordInProgress() != 0; }));
    ui.AdvanceTime(29999);
    EXPECT_EQ(Logged("Read error/timeout"), 0);
    ui.AdvanceTime(1);
    EXPECT_EQ(Logged("Read error/timeout"), 1);
    EXPECT_FALSE(com.IsRecordInProgress());
    // The next record frames as it should.
    host.Write(HostRecord("NEXT", 2));
    ASSERT_TRUE(PumpUntil([&] { return records.size() == 1; }));
    EXPECT_EQ(records[0].data.str(), "NEXT");
}

TEST_F(NSocketComTest, ARecordAnnouncingMoreThanAMebibyteClosesTheConnection) {
    Start(UnusedPort());
    // Over the limit, negative, not a number, blank: none of them frames a record.
    const char* lengths[] = {"99999999", "      -5", "   12ab ", "        "};
    int refused = 0;
    for (const char* length : lengths) {
        SCOPED_TRACE(length);
        PeerConnection host = ConnectAsHost();
        std::string bad = HostRecord("", 1);
        bad.replace(75, 8, length);
        host.Write(bad + HostRecord("LATE", 3));
        ASSERT_TRUE(PumpUntil([&] { return com.IsReceiveConnected() == 0; }));
        EXPECT_TRUE(host.WaitClosed());
        EXPECT_TRUE(records.empty());
        EXPECT_FALSE(com.IsRecordInProgress());
        EXPECT_EQ(Logged("refused"), ++refused);
    }
    // The host connects again and is heard.
    PeerConnection again = ConnectAsHost();
    again.Write(HostRecord("OK", 2));
    ASSERT_TRUE(PumpUntil([&] { return records.size() == 1; }));
}

TEST_F(NSocketComTest, WithoutAHostTheSendConnectionIsTriedEveryTenSeconds) {
    Start(UnusedPort());
    auto tries = [&] { return Logged("Stream connect attempt"); };
    Settle();
    EXPECT_EQ(tries(), 1);
    for (int ms = 0; ms < 25000; ms += 500) {
        ui.AdvanceTime(500);
        Settle();
    }
    EXPECT_EQ(tries(), 3);
    EXPECT_EQ(com.IsSendConnected(), 0);
}

} // namespace
