// The external control server in the desktop program: its sockets are served by the program's event
// loop, so a command sent by the control system runs between two ticks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

#include "QtMessageBoxes.h"
#include "QtModelWindow.h"
#include "app/ExternalControlServer.h"
#include "common/LoopbackPeer.h"

namespace {

// Runs the event loop until done (bounded in time).
bool ProcessUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TEST(QtExternalControlServer, CommandsFromTheControlSystemRunFromTheEventLoop) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    CKorvexDoc& doc = w.Document();
    CExternalControlServer& server = w.korvex.GetMainFrame()->GetControlServer();
    ASSERT_EQ(server.Start(0), 1);
    const CCommandTable& commands = w.korvex.GetMainFrame()->GetModel().commands;
    EXPECT_EQ(commands.Update(CExternalControlServer::ID_CONTROL_SERVER_START).m_strText.str(), "通信中");

    loopback_peer::PeerConnection control = loopback_peer::ConnectTo(server.GetListenPort());
    ASSERT_TRUE(control.IsOpen());
    control.Write("05;go");
    ASSERT_TRUE(ProcessUntil([&] { return doc.IsRunning() != FALSE; }));

    QString shown;
    AnswerNextMessageBox(QMessageBox::Ok, &shown);
    control.Write("06");
    ASSERT_TRUE(ProcessUntil([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown.toStdString(), "受到了终止命令。");
    EXPECT_FALSE(doc.IsRunning());
    server.Stop();
}

} // namespace
