// Devices that connect while their model is read, in the desktop program: the model is opened as a
// planner opens one, the devices connect to a loopback host written here with plain sockets, and
// their connections are served by the program's event loop once the model is open: connecting,
// what the host sends, what the device sends, and a connection tried again later. And the desktop
// host asked for timers, socket watches and windows on the thread a model is read on, while the
// desktop thread waits for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStatusBar>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "QtModelWindow.h"
#include "comm/GLMessageDevice.h"
#include "comm/NSocketCom.h"
#include "comm/ThreadSocketCom.h"
#include "common/LoopbackPeer.h"
#include "core/Message.h"
#include "custom/ferrow/GLFerrowSocketDevice.h"
#include "fw/LargeStack.h"
#include "fw/ui/SocketWatch.h"
#include "common/SampleSettingsDialog.h"

namespace {

using namespace loopback_peer;

// Runs the event loop until done answers true; false when that does not happen within the time.
bool ServeUntil(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }

// Opens the model file through the program's own open path; the document it opened.
CKorvexDoc* OpenThroughTheProgram(QtModelWindow& w, const std::string& path) {
    const size_t before = w.korvex.GetDocuments().size();
    w.korvex.OpenDocumentFile(CString(path.c_str()));
    if (w.korvex.GetDocuments().size() != before + 1) return nullptr;
    return &w.korvex.GetDocuments().back()->GetDocument();
}

// A model of one Ferrow socket device connecting as client to the port, its receive side listening
// on another.
void SaveFerrowClient(const std::string& path, int sendPort, int receivePort) {
    CKorvexDoc doc;
    auto* device = new CGLFerrowSocketDevice(0.0f, 0.0f, 0.0f, "FERROWDEV", 1, &doc);
    doc.AddElement(device, TRUE);
    doc.SetRunningNumber(1);
    device->SetMode("CLIENTSOCKET");
    device->SetHost("127.0.0.1");
    device->SetSendPort(sendPort);
    device->SetReceivePort(receivePort);
    device->SetAutoConnect(1);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    doc.OnCloseDocument();
}

// A listener of the test host on a given port.
class ListenerOnPort {
public:
    explicit ListenerOnPort(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a = Loopback(port);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(m_fd, 4), 0);
    }
    ~ListenerOnPort() { ::close(m_fd); }
    PeerConnection Accept(int ms) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return PeerConnection();
        return PeerConnection(::accept(m_fd, nullptr, nullptr));
    }

private:
    int m_fd = -1;
};

}  // namespace

TEST(QtSocketsOfAReadModel, AFerrowClientReadWithTheModelConnectsReceivesAndSendsFromTheEventLoop) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    PeerListener hostListener;
    const std::string model = w.scratch.file("ferrow-client.emu");
    SaveFerrowClient(model, hostListener.Port(), UnusedPort());
    CKorvexDoc* doc = OpenThroughTheProgram(w, model);
    ASSERT_TRUE(doc);
    auto* device = dynamic_cast<CGLFerrowSocketDevice*>(doc->FindElementByName("FERROWDEV"));
    ASSERT_TRUE(device && device->GetSocket());
    CNSocketCom& socket = *device->GetSocket();

    // The connect begun while the model was read finishes once the event loop runs.
    PeerConnection fromDevice;
    ASSERT_TRUE(ServeUntil([&] {
        if (!fromDevice.IsOpen()) fromDevice = hostListener.Accept(20);
        return fromDevice.IsOpen() && socket.IsSendConnected();
    }));
    // The listener opened while the model was read takes the host's connection, and what the host
    // sends is read.
    PeerConnection toDevice = ConnectTo(socket.GetListeningPort());
    ASSERT_TRUE(toDevice.IsOpen());
    ASSERT_TRUE(ServeUntil([&] { return socket.IsReceiveConnected() != 0; }));
    toDevice.Write(std::string(60, 'A'));
    ASSERT_TRUE(ServeUntil([&] { return socket.IsRecordInProgress() != 0; }));
    // A record the device sends reaches the host.
    EXPECT_EQ(device->SendSocketData("FERROWDEV01", "WMS", "E1", "ZONE_A", "X", "Y", "Z", "PUTAWAY", 3, 12, "ABC"), 1);
    std::string bytes;
    ASSERT_TRUE(ServeUntil([&] { return fromDevice.ReadBytes(90, bytes, 20); }));
    EXPECT_EQ(bytes.substr(0, 9), "FERROWDEV");
    EXPECT_EQ(bytes.substr(87), "ABC");
}

TEST(QtSocketsOfAReadModel, AFerrowClientWhoseHostIsNotUpYetTriesAgainFromTheEventLoop) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    const int port = UnusedPort();
    const std::string model = w.scratch.file("ferrow-refused.emu");
    SaveFerrowClient(model, port, UnusedPort());
    CKorvexDoc* doc = OpenThroughTheProgram(w, model);
    ASSERT_TRUE(doc);
    auto* device = dynamic_cast<CGLFerrowSocketDevice*>(doc->FindElementByName("FERROWDEV"));
    ASSERT_TRUE(device && device->GetSocket());
    ServeUntil([] { return false; }, 200);
    EXPECT_FALSE(device->GetSocket()->IsSendConnected());
    // The host comes up: the device's next try reaches it.
    ListenerOnPort host(port);
    PeerConnection fromDevice;
    EXPECT_TRUE(ServeUntil(
        [&] {
            if (!fromDevice.IsOpen()) fromDevice = host.Accept(20);
            return fromDevice.IsOpen() && device->GetSocket()->IsSendConnected();
        },
        CNSocketCom::kReconnectMs + 5000));
}

TEST(QtSocketsOfAReadModel, AMessageDeviceReadWithTheModelConnectsAndAnswersTheHost) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    PeerListener receiveListener, sendListener;
    const std::string model = w.scratch.file("message-client.emu");
    {
        CKorvexDoc saved;
        auto* device = new CGLMessageDevice;
        device->SetDeviceNameEx("MD1", FALSE);
        device->SetElementNumberOnly(1);
        saved.AddElement(device, TRUE);
        saved.SetRunningNumber(1);
        device->SetDeviceType("CLIENTSOCKET");
        device->SetServerName("127.0.0.1");
        device->SetSendPortNo(sendListener.Port());
        device->SetReceivePortNo(receiveListener.Port());
        device->SetAutoConnectFlag(1);
        ASSERT_TRUE(saved.OnSaveDocument(model.c_str()));
        saved.OnCloseDocument();
    }
    CKorvexDoc* doc = OpenThroughTheProgram(w, model);
    ASSERT_TRUE(doc);
    auto* device = dynamic_cast<CGLMessageDevice*>(doc->FindElementByName("MD1"));
    ASSERT_TRUE(device && device->GetCommunication());
    PeerConnection toDevice, fromDevice;
    ASSERT_TRUE(ServeUntil([&] {
        if (!toDevice.IsOpen()) toDevice = receiveListener.Accept(20);
        if (!fromDevice.IsOpen()) fromDevice = sendListener.Accept(20);
        return toDevice.IsOpen() && fromDevice.IsOpen() && device->GetCommunication()->IsSendConnected();
    }));
    // The host asks the device for its links; the block is acknowledged and answered.
    CMessage ask;
    ask.SetCommand("GetValue");
    ask.SetSender("HOST");
    ask.SetDestination("MESSAGE_DEVICE");
    ask.SetVariable("ConnectDeviceNameList");
    const std::string text = ask.ToText().str();
    toDevice.Write(Header(int(text.size()), "W  ", 1) + text + '\0');
    std::string ack;
    ASSERT_TRUE(ServeUntil([&] { return toDevice.ReadBytes(2, ack, 20); }));
    std::string block;
    ASSERT_TRUE(ServeUntil([&] {
        device->UpdateStep(0.0f, FALSE, nullptr);
        return fromDevice.ReadBlock(block, 20);
    }));
    fromDevice.Write(std::string("A\0", 2));
    CMessage answer;
    ASSERT_TRUE(answer.FromText(block.substr(11).c_str()));
    EXPECT_EQ(answer.GetCommand().str(), "Return(GetValue)");
    EXPECT_EQ(answer.GetSender().str(), "MD1");
}

namespace {

// Runs the step on the thread a model is read on, while this thread waits for it.
void OnTheReadingThread(const std::function<void()>& step) { fw::RunWithLargeStack(step); }

// What a timer or watch did: how often it ran, and whether always on the desktop thread.
struct Runs {
    int count = 0;
    bool elsewhere = false;
    void Note() {
        ++count;
        elsewhere = elsewhere || QThread::currentThread() != qApp->thread();
    }
};

}  // namespace

TEST(QtHostAskedFromAnotherThread, TimersRunOnTheDesktopThreadAndStopFromEitherThread) {
    QtModelWindow w;
    UiHost& host = w.ui;
    enum class Start { Reading, Desktop };
    enum class Stop { Never, OnReading, OnDesktopBeforeTheLoop, OnReadingAfterTheLoop };
    struct Case {
        const char* name;
        Start start;
        Stop stop;
        bool fires;
    } cases[] = {
        {"started while reading", Start::Reading, Stop::Never, true},
        {"started and stopped while reading", Start::Reading, Stop::OnReading, false},
        {"started while reading, stopped on the desktop before the loop", Start::Reading,
         Stop::OnDesktopBeforeTheLoop, false},
        {"started while reading, stopped by a later read", Start::Reading, Stop::OnReadingAfterTheLoop, false},
        {"started on the desktop, stopped while reading", Start::Desktop, Stop::OnReading, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runs runs;
        UINT id = 0;
        auto start = [&] { id = host.StartTimer(100, [&runs] { runs.Note(); }); };
        if (c.start == Start::Reading) OnTheReadingThread(start);
        else start();
        ASSERT_NE(id, 0u);
        if (c.stop == Stop::OnReading) OnTheReadingThread([&] { host.StopTimer(id); });
        if (c.stop == Stop::OnDesktopBeforeTheLoop) host.StopTimer(id);
        if (c.stop == Stop::OnReadingAfterTheLoop) {
            QCoreApplication::processEvents();
            OnTheReadingThread([&] { host.StopTimer(id); });
        }
        if (c.fires) {
            EXPECT_TRUE(ServeUntil([&] { return runs.count >= 2; }, 3000));
            host.StopTimer(id);
        } else {
            ServeUntil([] { return false; }, 200);
            EXPECT_EQ(runs.count, 0);
        }
        EXPECT_FALSE(runs.elsewhere);
        // Stopped, it runs no more.
        const int seen = runs.count;
        ServeUntil([] { return false; }, 100);
        EXPECT_EQ(runs.count, seen);
    }
}

TEST(QtHostAskedFromAnotherThread, SocketWatchesAreServedOnTheDesktopThreadAndEndFromEitherThread) {
    QtModelWindow w;
    SocketWatchHost& watches = GetSocketWatchHost();
    enum class Then { Nothing, NoEventsWhileReading, UnwatchOnDesktopBeforeTheLoop, UnwatchWhileReading };
    struct Case {
        const char* name;
        bool watchWhileReading;
        Then then;
        bool served;
    } cases[] = {
        {"watched while reading", true, Then::Nothing, true},
        {"watched while reading, asks for nothing then", true, Then::NoEventsWhileReading, false},
        {"watched while reading, ended on the desktop before the loop", true, Then::UnwatchOnDesktopBeforeTheLoop,
         false},
        {"watched on the desktop, ended while reading", false, Then::UnwatchWhileReading, false},
        {"watched on the desktop, asks for nothing while reading", false, Then::NoEventsWhileReading, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        Runs runs;
        UINT id = 0;
        auto watch = [&] { id = watches.WatchSocket(pair[0], kSocketReadable, [&runs](unsigned) { runs.Note(); }); };
        if (c.watchWhileReading) OnTheReadingThread(watch);
        else watch();
        ASSERT_NE(id, 0u);
        if (c.then == Then::NoEventsWhileReading) OnTheReadingThread([&] { watches.SetWatchedEvents(id, 0); });
        if (c.then == Then::UnwatchOnDesktopBeforeTheLoop) watches.UnwatchSocket(id);
        if (c.then == Then::UnwatchWhileReading) OnTheReadingThread([&] { watches.UnwatchSocket(id); });
        ASSERT_EQ(::write(pair[1], "x", 1), 1);
        if (c.served) {
            EXPECT_TRUE(ServeUntil([&] { return runs.count > 0; }, 3000));
            // Asked for nothing from the reading thread, it is not called again though still ready.
            OnTheReadingThread([&] { watches.SetWatchedEvents(id, 0); });
            QCoreApplication::processEvents();
            const int seen = runs.count;
            ServeUntil([] { return false; }, 100);
            EXPECT_EQ(runs.count, seen);
        } else {
            ServeUntil([] { return false; }, 200);
            EXPECT_EQ(runs.count, 0);
        }
        EXPECT_FALSE(runs.elsewhere);
        watches.UnwatchSocket(id);
        ::close(pair[0]);
        ::close(pair[1]);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(QtHostAskedFromAnotherThread, WhatNeedsThePlannersAnswerIsCancelledAndTheRestShownOnceTheLoopIsBack) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    UiHost& host = w.ui;
    SampleSettingsDialog modal, modeless;
    int modalAnswer = 0;
    bool modelessShown = true, colorPicked = true, folderPicked = true;
    OnTheReadingThread([&] {
        modalAnswer = modal.DoModal();
        modelessShown = host.ShowModeless(modeless);
        COLORREF color = RGB(1, 2, 3);
        colorPicked = host.PickColor(color);
        CString folder;
        folderPicked = host.PickFolder("Folder", "", folder);
        host.SetStatusText("read and ready");
    });
    // Nothing waited for the planner, and no window was made on the reading thread.
    EXPECT_EQ(modalAnswer, IDCANCEL);
    EXPECT_FALSE(modelessShown);
    EXPECT_FALSE(colorPicked);
    EXPECT_FALSE(folderPicked);
    EXPECT_EQ(w.ui.WindowOf(modeless), nullptr);
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_EQ(top->thread(), qApp->thread());
    // The status text shows once the event loop is back.
    EXPECT_TRUE(ServeUntil([&] {
        return w.frameHost.MainWindow()->statusBar()->currentMessage() == QString("read and ready");
    }, 3000));
}
