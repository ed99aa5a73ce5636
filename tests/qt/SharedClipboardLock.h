#pragma once
// The Qt tests run side by side under one X display and so share one clipboard. A test that
// puts something on the clipboard and reads it back holds this lock while it does, so another
// test clearing or filling the clipboard meanwhile cannot change what it reads.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>
#include <QWidget>

#include <cerrno>
#include <cstdlib>
#include <string>

class SharedClipboardLock {
public:
    SharedClipboardLock() {
        const char* display = std::getenv("DISPLAY");
        std::string name = "/tmp/korvex-test-clipboard";
        for (const char* c = display ? display : ""; *c; ++c)
            name += (*c == ':' || *c == '/' || *c == '.') ? '_' : *c;
        m_fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~SharedClipboardLock() {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    SharedClipboardLock(const SharedClipboardLock&) = delete;
    SharedClipboardLock& operator=(const SharedClipboardLock&) = delete;

private:
    int m_fd = -1;
};

// X refuses a new clipboard owner whose time is older than the clipboard's last change, and this
// program's time is that of the last X event it received, while another test program may have
// taken the clipboard since ("Cannot set X11 selection owner"). A property change on a window of
// this program comes back with the server's time: after one the copy can be made again.
inline void TakeServerTime() {
    static QWidget* window = [] {
        auto* w = new QWidget;
        w->winId();  // a native window, never shown
        return w;
    }();
    static int count = 0;
    window->setWindowTitle(QString::number(++count));
    QTest::qWait(50);
}

// Starts this test program again as another program on the display that copies the text: its
// test QtClipboardOfAnotherProgram.TakesTheClipboard, whichever shard of the tests this one is.
// Given a hold file it says "ready" once its copy is made (with data of the MIME type too, when
// one is given) and keeps answering for it until that file exists; otherwise it ends at once.
inline void StartClipboardHolder(QProcess& other, const QString& text, const QString& holdFile = {},
                                 const QString& type = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVEX_TAKE_CLIPBOARD", text);
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    for (const char* sharding : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"})
        env.remove(sharding);
    if (!holdFile.isEmpty()) env.insert("KORVEX_HOLD_CLIPBOARD", holdFile);
    if (!type.isEmpty()) env.insert("KORVEX_CLIPBOARD_TYPE", type);
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=QtClipboardOfAnotherProgram.TakesTheClipboard"});
}

// Waits for the program StartClipboardHolder started with a hold file to say its copy is made.
inline bool ClipboardHolderReady(QProcess& other) {
    QByteArray line;
    while (line.trimmed() != "ready" && (other.canReadLine() || other.waitForReadyRead(120000))) line = other.readLine();
    return line.trimmed() == "ready";
}

// Makes the copy until the clipboard holds it, taking the server's time before each new try, for
// up to 30 s (on a loaded machine the server's time can take seconds to come back). Answers
// whether it does.
template <class Copy, class Held>
bool CopyOntoSharedClipboard(Copy copy, Held held) {
    copy();
    QElapsedTimer clock;
    clock.start();
    while (!held() && clock.elapsed() < 30000) {
        TakeServerTime();
        copy();
    }
    return held();
}
