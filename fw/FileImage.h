#pragma once
// A whole file's bytes in memory, read in one pass into fresh pages of their own. A model file can
// be tens of megabytes: pages of 2 MiB back the bytes where the system allows it, so that reading
// them costs a few dozen page faults instead of thousands, and the pages go back to the system
// when the image is dropped.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fw {

class FileImage {
public:
    FileImage() = default;
    ~FileImage();
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;

    // Reads the file (a regular file only); false when it cannot be opened or read, and the image
    // is empty then. A file that becomes shorter while it is read gives the bytes that were there.
    bool Read(const std::string& path);
    void Clear();

    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    size_t m_mapped = 0;
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

// Opens a regular file for reading and gives its size; -1 when it cannot be opened or is no
// regular file (a folder opens too, with a size that is no size).
int OpenRegularFile(const std::string& path, size_t& size);
// Reads up to `expected` bytes of an open file into `into`, retrying interrupted reads; answers
// false on a read error, with `got` the bytes read (short when the file ended early).
bool ReadOpenFile(int fd, uint8_t* into, size_t expected, size_t& got);

} // namespace fw
