#pragma once
// The Qt tests run side by side under one X display and so share one clipboard. A test that
// puts something on the clipboard and reads it back holds this lock while it does, so another
// test clearing or filling the clipboard meanwhile cannot change what it reads.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
