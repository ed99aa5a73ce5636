// The threaded block link against a loopback peer written here with plain sockets: the blocks on
// the wire, acknowledgements both ways, refused blocks, connections lost and found again, the
// client's connect, the twin's receive hook and the stop of every thread.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "comm/CommLinkSettings.h"
#include "comm/NSocketCom.h"
#include "comm/ThreadSocketCom.h"
#include "common/SettingsFile.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "comm/ThreadSocketCom2.h"
#include "core/ProfileDefaults.h"
#include "core/log/EventLog.h"
#include "fw/Path.h"
#include "tests/common/LoopbackPeer.h"
#include "tests/common/OutsideSettingsChange.h"
#include "tests/common/ScratchDir.h"
#include "tests/common/WorkingFolder.h"

namespace {

using namespace loopback_peer;

// The lines the link's log writes.
class LogLines {
public:
    explicit LogLines(CEventLog& log) : m_log(log) {
        log.SetLineListener([this](const CString& line) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_lines.push_back(line.str());
        });
    }
    ~LogLines() { m_log.SetLineListener(nullptr); }
    int Count(const std::string& part) const {
        std::lock_guard<std::mutex> lock(m_lock);
        int n = 0;
        for (const std::string& l : m_lines) n += l.find(part) != std::string::npos;
        return n;
    }
    int Count(const std::string& part, const std::string& andPart) const {
        std::lock_guard<std::mutex> lock(m_lock);
        int n = 0;
        for (const std::string& l : m_lines)
            n += l.find(part) != std::string::npos && l.find(andPart) != std::string::npos;
        return n;
    }

private:
    CEventLog& m_log;
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// Sets the message number as a long run would have left it.
template <class Base>
class NumberedCom : public Base {
public:
    using Base::Base;
    void SetNumber(int n) { this->m_nMessageNumber = n; }
};

class ThreadSocketComTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedPath = GetDefaultParametersPath();
        ResetDefaultParametersPath();
    }
    void TearDown() override { SetDefaultParametersPath(m_savedPath); }
    // The settings file beside the model of the link's owner.
    void WriteSettings(const std::string& lines) {
        std::ofstream((m_models / "COMM.INI").string()) << "[QTX]\r\n" << lines;
    }
    // The owner stands in a model saved in a folder of the scratch folder, apart from the folder the
    // program works in.
    void OwnModel() {
        std::filesystem::create_directories(m_models);
        m_doc.SetPathName((m_models / "plant.emu").string().c_str());
        m_owner.SetDocument(&m_doc);
    }

    // A client link connected to two peer listeners; receive is the peer's end of the link's
    // receive connection, send the peer's end of the link's send connection.
    void ConnectClient(CThreadSocketCom& com, PeerConnection& receive, PeerConnection& send) {
        ASSERT_EQ(com.Start("127.0.0.1", m_receiveListener.Port(), m_sendListener.Port(), TRUE), 1);
        receive = m_receiveListener.Accept();
        send = m_sendListener.Accept();
        ASSERT_TRUE(receive.IsOpen());
        ASSERT_TRUE(send.IsOpen());
    }

    ScratchDir m_scratch;
    const std::filesystem::path m_models = m_scratch.path() / "models";
    CKorvexDoc m_doc;
    CGLElement m_owner;
    CString m_savedPath;
    PeerListener m_receiveListener, m_sendListener;
};

// Reads one block and answers it with one of the acknowledgement forms a peer may use.
std::string TakeBlock(PeerConnection& peer, int index) {
    std::string block;
    EXPECT_TRUE(peer.ReadBlock(block)) << "block " << index;
    switch (index % 3) {
    case 0: peer.Write(std::string("A\0", 2)); break;
    case 1: peer.Write("A"); break;
    default:
        // A NUL that arrives apart ahead of the "A".
        peer.Write(std::string("\0", 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        peer.Write("A");
        break;
    }
    return block;
}

TEST_F(ThreadSocketComTest, TextsLeaveNumberedInBlocksOfAtMost491Characters) {
    CThreadSocketCom com(nullptr);
    PeerConnection receive, send;
    ConnectClient(com, receive, send);
    int index = 0;

    const std::string t1500 = Text(1500);
    com.AddSendText(t1500.c_str());
    const struct {
        int payload;
        const char* kind;
        size_t offset;
    } blocks1500[] = {{491, "F  ", 0}, {491, "001", 491}, {491, "002", 982}, {27, "L  ", 1473}};
    for (const auto& b : blocks1500)
        EXPECT_EQ(TakeBlock(send, index++), Header(b.payload, b.kind, 2) + t1500.substr(b.offset, size_t(b.payload)));

    const std::string t491 = Text(491);
    com.AddSendText(t491.c_str());
    EXPECT_EQ(TakeBlock(send, index++), Header(491, "W  ", 3) + t491);

    const std::string t492 = Text(492);
    com.AddSendText(t492.c_str());
    EXPECT_EQ(TakeBlock(send, index++), Header(491, "F  ", 4) + t492.substr(0, 491));
    EXPECT_EQ(TakeBlock(send, index++), Header(1, "L  ", 4) + t492.substr(491));

    const std::string tLong = Text(49592);
    com.AddSendText(tLong.c_str());
    EXPECT_EQ(TakeBlock(send, index++), Header(491, "F  ", 5) + tLong.substr(0, 491));
    for (int counter = 1; counter <= 100; ++counter) {
        char kind[16];
        std::snprintf(kind, sizeof kind, "%03d", counter);
        const std::string block = TakeBlock(send, index++);
        ASSERT_EQ(block, Header(491, kind, 5) + tLong.substr(size_t(counter) * 491, 491)) << kind;
    }
    EXPECT_EQ(TakeBlock(send, index++), Header(1, "L  ", 5) + tLong.substr(49591));

    // Nothing more was sent.
    std::string extra;
    EXPECT_FALSE(send.ReadBlock(extra, 50));
}

TEST_F(ThreadSocketComTest, MessageNumbersWrapAfterTheHighest) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CThreadSocketCom>()> make;
        int last;
    } cases[] = {
        {"link", [] { auto c = std::make_unique<NumberedCom<CThreadSocketCom>>(nullptr); c->SetNumber(99998); return std::unique_ptr<CThreadSocketCom>(std::move(c)); }, 99999},
        {"twin", [] { auto c = std::make_unique<NumberedCom<CThreadSocketCom2>>(nullptr, nullptr); c->SetNumber(998); return std::unique_ptr<CThreadSocketCom>(std::move(c)); }, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CThreadSocketCom> com = c.make();
        PeerConnection receive, send;
        ConnectClient(*com, receive, send);
        for (const char* text : {"X", "Y", "Z"}) com->AddSendText(text);
        EXPECT_EQ(TakeBlock(send, 0), Header(1, "W  ", c.last) + "X");
        EXPECT_EQ(TakeBlock(send, 1), Header(1, "W  ", 0) + "Y");
        EXPECT_EQ(TakeBlock(send, 2), Header(1, "W  ", 1) + "Z");
    }
}

TEST_F(ThreadSocketComTest, IncomingBlocksAreAcknowledgedAndJoinedWhateverReadsTheyArriveIn) {
    CThreadSocketCom com(nullptr);
    PeerConnection receive, send;
    ConnectClient(com, receive, send);
    std::string ack;

    receive.Write(std::string("005W  00007HELLO\0", 17));
    ASSERT_TRUE(receive.ReadBytes(2, ack));
    EXPECT_EQ(ack, std::string("A\0", 2));
    std::optional<CString> message;
    ASSERT_TRUE(WaitFor([&] { return bool(message = com.RemoveRecieveQue()); }));
    EXPECT_EQ(message->str(), "005W  00007HELLO");

    // The same block in two reads is taken once.
    const std::string block("005W  00008HELLO\0", 17);
    receive.Write(block.substr(0, 8));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    receive.Write(block.substr(8));
    ASSERT_TRUE(receive.ReadBytes(2, ack));
    ASSERT_TRUE(WaitFor([&] { return bool(message = com.RemoveRecieveQue()); }));
    EXPECT_EQ(message->str(), "005W  00008HELLO");

    // F, 001 and L join behind the first block's header, each acknowledged.
    for (const char* b : {"003F  00009abc", "00300100009def", "002L  00009gh"}) {
        receive.Write(std::string(b) + '\0');
        ASSERT_TRUE(receive.ReadBytes(2, ack)) << b;
        EXPECT_EQ(ack, std::string("A\0", 2));
    }
    ASSERT_TRUE(WaitFor([&] { return bool(message = com.RemoveRecieveQue()); }));
    EXPECT_EQ(message->str(), "003F  00009abcdefgh");
    EXPECT_FALSE(com.RemoveRecieveQue());
    EXPECT_TRUE(receive.Pending().empty());
}

TEST_F(ThreadSocketComTest, RefusedBlocksAreNotAcknowledgedAndTheServerTakesTheNextConnection) {
    CThreadSocketCom com(nullptr);
    ASSERT_EQ(com.Start("", 0, 0, FALSE), 1);
    ASSERT_NE(com.GetReceivePort(), 0);
    const struct {
        const char* what;
        std::string bytes;
        size_t acks;
    } cases[] = {
        {"NUL before the announced length", std::string("010W  00001ABC\0", 15), 0},
        {"W while an F message is assembled", std::string("003F  00001abc\0" "003W  00002def\0", 30), 1},
        {"002 right after F", std::string("003F  00001abc\0" "00300200001def\0", 30), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PeerConnection peer = ConnectTo(com.GetReceivePort());
        ASSERT_TRUE(peer.IsOpen());
        peer.Write(c.bytes);
        EXPECT_TRUE(peer.WaitClosed());
        std::string acks;
        for (size_t i = 0; i < c.acks; ++i) acks += std::string("A\0", 2);
        EXPECT_EQ(peer.Pending(), acks);
        EXPECT_FALSE(com.RemoveRecieveQue());
        // The next connection is accepted and works.
        PeerConnection next = ConnectTo(com.GetReceivePort());
        next.Write(std::string("002W  00003OK\0", 14));
        std::string ack;
        ASSERT_TRUE(next.ReadBytes(2, ack));
        std::optional<CString> message;
        ASSERT_TRUE(WaitFor([&] { return bool(message = com.RemoveRecieveQue()); }));
        EXPECT_EQ(message->str(), "002W  00003OK");
    }
}

TEST_F(ThreadSocketComTest, TheServerSendsWhatWasQueuedOrLeftUnacknowledgedOnTheNextConnection) {
    CThreadSocketCom com(nullptr);
    ASSERT_EQ(com.Start("", 0, 0, FALSE), 1);
    com.AddSendText("QUEUED");
    EXPECT_EQ(com.IsSendConnected(), 0);

    PeerConnection first = ConnectTo(com.GetSendPort());
    EXPECT_EQ(TakeBlock(first, 0), "006W  00002QUEUED");
    EXPECT_TRUE(WaitFor([&] { return com.IsSendConnected() == 1; }));

    // The peer closes without acknowledging: the block goes again, first, on the next connection.
    com.AddSendText("AGAIN");
    std::string block;
    ASSERT_TRUE(first.ReadBlock(block));
    EXPECT_EQ(block, "005W  00003AGAIN");
    first.Close();
    ASSERT_TRUE(WaitFor([&] { return com.IsSendConnected() == 0; }));
    com.AddSendText("AFTER");

    PeerConnection second = ConnectTo(com.GetSendPort());
    EXPECT_EQ(TakeBlock(second, 1), "005W  00003AGAIN");
    EXPECT_EQ(TakeBlock(second, 2), "005W  00004AFTER");
}

TEST_F(ThreadSocketComTest, AClientWhoseHostClosedStaysDownUntilANewStart) {
    CThreadSocketCom com(nullptr);
    PeerConnection receive, send;
    ConnectClient(com, receive, send);
    EXPECT_EQ(com.IsReceiveConnected(), 1);
    EXPECT_EQ(com.IsSendConnected(), 1);
    receive.Close();
    send.Close();
    ASSERT_TRUE(WaitFor([&] { return com.IsReceiveConnected() == 0; }));

    // The lost send connection shows when the next block finds no acknowledgement; the block
    // waits, and no connection is tried again.
    com.AddSendText("LATER");
    ASSERT_TRUE(WaitFor([&] { return com.IsSendConnected() == 0; }));
    EXPECT_FALSE(m_sendListener.Accept(200).IsOpen());
    EXPECT_FALSE(m_receiveListener.Accept(0).IsOpen());

    ConnectClient(com, receive, send);
    EXPECT_EQ(TakeBlock(send, 0), "005W  00002LATER");
}

TEST_F(ThreadSocketComTest, AClientConnectsToBothPortsAndLogsEachChannel) {
    {
        CThreadSocketCom com(nullptr);
        LogLines log(com.GetLog());
        const int port = UnusedPort();
        EXPECT_EQ(com.Start("127.0.0.1", port, port, TRUE), 1);
        EXPECT_EQ(log.Count("\"Trying to Connected to client\""), 2);
        EXPECT_EQ(log.Count("R", "Trying to Connected to client"), 1);
        EXPECT_EQ(log.Count("S", "Trying to Connected to client"), 1);
        EXPECT_EQ(log.Count("Connected to srver"), 0);
        EXPECT_EQ(com.IsReceiveConnected(), 0);
        EXPECT_EQ(com.IsSendConnected(), 0);
    }
    CThreadSocketCom com(nullptr);
    LogLines log(com.GetLog());
    PeerConnection receive, send;
    ConnectClient(com, receive, send);
    EXPECT_EQ(com.IsReceiveConnected(), 1);
    EXPECT_EQ(com.IsSendConnected(), 1);
    EXPECT_EQ(log.Count("\"Connected to srver\""), 2);
    EXPECT_EQ(log.Count(" Port NO=" + std::to_string(m_receiveListener.Port())), 1);
    EXPECT_EQ(log.Count(" Port NO=" + std::to_string(m_sendListener.Port())), 1);
}

TEST_F(ThreadSocketComTest, TheTwinHandsEachCompletedMessageToItsOwnersHook) {
    std::mutex seenLock;
    std::vector<std::string> seen;
    CThreadSocketCom2 com(nullptr, [&](CThreadSocketCom2& link) {
        while (std::optional<CString> m = link.RemoveRecieveQue()) {
            std::lock_guard<std::mutex> lock(seenLock);
            seen.push_back(m->str());
        }
    });
    PeerConnection receive, send;
    ConnectClient(com, receive, send);
    receive.Write(std::string("003W  00001one\0" "003W  00002two\0", 30));
    receive.Write(std::string("005W  00003three\0", 17));
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(seenLock);
        return seen.size() == 3;
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"003W  00001one", "003W  00002two", "005W  00003three"}));
    EXPECT_FALSE(com.RemoveRecieveQue());
}

TEST_F(ThreadSocketComTest, DestroyingALinkWithBlockedThreadsReturnsAtOnce) {
    auto server = std::make_unique<CThreadSocketCom>(nullptr);
    server->Start("", 0, 0, FALSE);   // both threads wait in accept
    auto client = std::make_unique<CThreadSocketCom>(nullptr);
    PeerConnection receive, send;
    ConnectClient(*client, receive, send);   // the receive thread waits in a read
    client->AddSendText("NEVER ACKNOWLEDGED");
    std::string block;
    ASSERT_TRUE(send.ReadBlock(block));      // the send thread waits for the reply
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    const auto start = Clock::now();
    server.reset();
    client.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

TEST_F(ThreadSocketComTest, SettingsComeFromTheCommunicationSettingsFile) {
    OwnModel();
    WriteSettings("ServerPortRecvFrom=4321\r\nLogDir=logs\\\r\nLogExpire=3\r\nWorkDir=C:\\work\r\n"
                  "ListenAddress=127.0.0.2\r\n");
    // A settings file where the program works is not read.
    std::ofstream((WorkingFolder() / "COMM.INI").string()) << "[QTX]\r\nServerPortRecvFrom=9\r\n";
    CThreadSocketCom com(&m_owner);
    std::filesystem::remove(WorkingFolder() / "COMM.INI");
    EXPECT_EQ(com.GetReceivePort(), 4321);
    EXPECT_EQ(com.GetWorkDir(), "C:\\work");
    EXPECT_EQ(com.GetLog().GetDaysKept(), 3);
    // A relative log folder lies beside the settings file, in the model's folder.
    EXPECT_EQ(std::filesystem::weakly_canonical(com.GetLog().GetFolder().c_str()),
              std::filesystem::weakly_canonical(m_models / "logs/"));

    // The server listens on the named address only.
    ASSERT_EQ(com.Start("", 0, 0, FALSE), 1);
    EXPECT_FALSE(ConnectTo(com.GetReceivePort(), "127.0.0.1").IsOpen());
    PeerConnection peer = ConnectTo(com.GetReceivePort(), "127.0.0.2");
    ASSERT_TRUE(peer.IsOpen());
    peer.Write(std::string("001W  00001x\0", 13));
    std::string ack;
    EXPECT_TRUE(peer.ReadBytes(2, ack));
}

// The log folder a settings file names: the default and a relative one beside the settings file,
// an empty one the per-user log folder; the daily log's clean-up never reaches the folder the
// program was started from.
TEST_F(ThreadSocketComTest, TheLogFolderOfTheSettingsFileLiesBesideItOrInTheUserLogFolder) {
    OwnModel();
    const std::string stale = (WorkingFolder() / "20000101.LOG").string();
    const struct {
        const char* line;
        std::filesystem::path folder;
    } cases[] = {
        {"LogExpire=1\r\n", m_models},
        {"LogDir=.\\\r\nLogExpire=1\r\n", m_models},
        {"LogDir=sub\\comm\r\nLogExpire=1\r\n", m_models / "sub" / "comm"},
        {"LogDir=\r\nLogExpire=1\r\n", CLogOutputSettings::GetFallbackLogFolder().c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::ofstream(stale) << "old";
        ASSERT_TRUE(WriteSettingsFromOutside((m_models / "COMM.INI").string(), std::string("[QTX]\r\n") + c.line));
        {
            CThreadSocketCom com(&m_owner);
            EXPECT_EQ(std::filesystem::weakly_canonical(com.GetLog().GetFolder().c_str()),
                      std::filesystem::weakly_canonical(c.folder));
        }
        EXPECT_TRUE(std::filesystem::exists(stale));
        std::filesystem::remove(stale);
        EXPECT_TRUE(WorkingFolderEntries().empty());
    }
}

// The record link's settings file lies in the parent of the model's folder.
TEST_F(ThreadSocketComTest, TheRecordLinkReadsItsSettingsAboveTheModelsFolder) {
    OwnModel();
    std::ofstream((m_scratch.path() / "EMUMSG.INI").string()) << "[QTX]\r\nServerPortRecvFrom=4322\r\nLogExpire=4\r\n";
    std::ofstream((m_models / "EMUMSG.INI").string()) << "[QTX]\r\nServerPortRecvFrom=9\r\n";
    CNSocketCom com(&m_owner);
    EXPECT_EQ(com.GetReceivePort(), 4322);
    EXPECT_EQ(com.GetLog().GetDaysKept(), 4);
    EXPECT_TRUE(WorkingFolderEntries().empty());
}

// The link's daily log: an empty folder is the per-user log folder, a relative one (".\\" when the
// settings file names none) lies beside the settings file, an absolute one stands as it is. Dated
// logs of other days are removed from that folder only: the folder the program was started from
// keeps its own.
TEST_F(ThreadSocketComTest, TheLinksLogFolderIsTakenFromTheSettingsFilesFolder) {
    OwnModel();
    namespace fs = std::filesystem;
    const fs::path absolute = m_scratch.path() / "elsewhere";
    struct Case {
        std::string lines;
        fs::path folder;
    } cases[] = {
        {"LogDir=\r\n", fs::path(CLogOutputSettings::GetFallbackLogFolder().c_str())},
        {"LogExpire=7\r\n", m_models},
        {"LogDir=.\\\r\n", m_models},
        {"LogDir=run\\logs\r\n", m_models / "run" / "logs"},
        {"LogDir=run/logs/\r\n", m_models / "run" / "logs"},
        {"LogDir=" + absolute.string() + "\r\n", absolute},
    };
    // A dated log of long ago where the program works, which no link may touch.
    const fs::path decoy = WorkingFolder() / "20000101.LOG";
    std::ofstream(decoy.string()) << "old\r\n";
    for (const Case& c : cases) {
        fs::create_directories(c.folder);
        std::ofstream((c.folder / "20000102.LOG").string()) << "old\r\n";
        // Each case rewrites the settings file: the next read must see it.
        ASSERT_TRUE(ChangeSettingsFromOutside((m_models / "COMM.INI").string(), [&] { WriteSettings(c.lines); }));
        {
            CThreadSocketCom com(&m_owner);
            EXPECT_EQ(fs::weakly_canonical(com.GetLog().GetFolder().c_str()), fs::weakly_canonical(c.folder / ""))
                << c.lines;
        }
        EXPECT_FALSE(fs::exists(c.folder / "20000102.LOG")) << c.lines;
        EXPECT_TRUE(fs::exists(decoy)) << c.lines;
    }
    fs::remove(decoy);
    EXPECT_TRUE(WorkingFolderEntries().empty());
}

TEST_F(ThreadSocketComTest, AServerListensOnLoopbackUnlessTold) {
    CThreadSocketCom com(nullptr);
    EXPECT_EQ(com.GetListenAddress(), "127.0.0.1");
    EXPECT_EQ(com.GetLog().GetDaysKept(), 7);
    // The default ".\" is the folder the settings file is looked for in: the data folder without a model.
    EXPECT_EQ(std::filesystem::weakly_canonical(com.GetLog().GetFolder().c_str()),
              std::filesystem::weakly_canonical(fw::GetUserDataFolder().c_str()));
    ASSERT_EQ(com.Start("", 0, 0, FALSE), 1);
    EXPECT_FALSE(ConnectTo(com.GetSendPort(), "127.0.0.2").IsOpen());
    EXPECT_TRUE(ConnectTo(com.GetSendPort(), "127.0.0.1").IsOpen());
}

} // namespace
