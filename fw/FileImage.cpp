/*
 * Loads a regular file into freshly mapped pages owned by the image. Read drops the old image
 * first, then opens, maps and fills; m_mapped keeps the length to unmap, while m_size counts the
 * bytes actually read. ReadOpenFile leaves closing the descriptor to its caller.
 */
#include "fw/FileImage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fw/BlockPool.h"

namespace fw {

namespace {
constexpr size_t kPage = 4096;
} // namespace

int OpenRegularFile(const std::string& path, size_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return -1;
    }
    size = size_t(info.st_size);
    return fd;
}

bool ReadOpenFile(int fd, uint8_t* into, size_t expected, size_t& got) {
    got = 0;
    while (got < expected) {
        // One read may deliver less than asked for, so each pass continues behind the bytes
        // already there.
        const ssize_t n = ::read(fd, into + got, expected - got);
        if (n > 0) got += size_t(n);
        else if (n == 0) break;  // the file became shorter while it was read
        else if (errno != EINTR) return false;
    }
    return true;
}

FileImage::~FileImage() { Clear(); }

void FileImage::Clear() {
    UnmapPages(m_data, m_mapped);
    m_mapped = 0;
    m_data = nullptr;
    m_size = 0;
}

bool FileImage::Read(const std::string& path) {
    Clear();
    size_t expected = 0;
    const int fd = OpenRegularFile(path, expected);
    if (fd < 0) return false;
    // Rounded up to whole pages: 5000 bytes map 8192, and an empty file still maps one page.
    const size_t bytes = expected ? (expected + kPage - 1) / kPage * kPage : kPage;
    m_data = static_cast<uint8_t*>(MapFreshPages(bytes));
    if (!m_data) {
        ::close(fd);
        return false;
    }
    m_mapped = bytes;
    const bool ok = ReadOpenFile(fd, m_data, expected, m_size);
    ::close(fd);
    if (!ok) Clear();
    return ok;
}

} // namespace fw
