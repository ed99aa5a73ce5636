#pragma once
// CAviWriter: records frames of the 3D view as an AVI movie of uncompressed device-independent
// bitmaps. The file is a RIFF "AVI " form with a header list (main header, one "vids" stream
// with handler "DIB " and the frames' bitmap header as its format), a "movi" list of one "00db"
// sample per frame, and an "idx1" index marking every sample a key frame. The file is opened by
// the first frame and completed by Close. Any failure clears the ok flag, after which every frame
// is refused; the file written so far is still completed readable by Close.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"
#include "gfx/Dib.h"

// The compression choice as the system's compressor chooser fills it (64 bytes).
#pragma pack(push, 1)
struct AviCompressionRecord {
    int32_t cbSize = 64;
    DWORD dwFlags = 1;  // valid
    int64_t hic = 0;    // compressor handle (none here)
    DWORD fccType = 0;
    DWORD fccHandler = 0;
    int32_t lKey = 0;
    int32_t lDataRate = 0;
    int32_t lQ = -1;
    int32_t lKeyCount = 0;
    int64_t lpState = 0;
    int32_t cbState = 0;
    int32_t reserved[3] = {0, 0, 0};
};
#pragma pack(pop)
static_assert(sizeof(AviCompressionRecord) == 64);

constexpr DWORD MakeFourCC(char a, char b, char c, char d) {
    return DWORD(BYTE(a)) | DWORD(BYTE(b)) << 8 | DWORD(BYTE(c)) << 16 | DWORD(BYTE(d)) << 24;
}

class CAviWriter {
public:
    // The largest file the writer makes: a RIFF size is 32 bits, and players stop at 2 GiB.
    static constexpr uint64_t kDefaultFileLimit = 0x80000000ull;

    CAviWriter(const char* fileName, int width, int height, int bitCount, int frameRate, double playbackSpeed,
               const AviCompressionRecord* compression = nullptr);
    virtual ~CAviWriter();
    CAviWriter(const CAviWriter&) = delete;
    CAviWriter& operator=(const CAviWriter&) = delete;

    // Stores the settings (null compression: full frames); a width or height of 0 or more must
    // match every frame. The frame count goes to 0 and the ok flag is set. An open file is
    // completed first.
    virtual void Configure(const char* fileName, int width, int height, int bitCount, int frameRate,
                           double playbackSpeed, const AviCompressionRecord* compression = nullptr);
    // One frame: refused (FALSE) with the ok flag clear, or when the frame's size differs from a
    // configured one (the flag is kept). The first frame creates the file. A frame that would take
    // the file past the size limit, or a failed write, clears the ok flag and answers FALSE.
    virtual BOOL WriteFrame(const BITMAPINFOHEADER& header, const BYTE* bits);
    // Completes and closes the file (index and sizes); the frame count goes to 0. A failure
    // clears the ok flag.
    virtual void Close();

    const CString& GetFileName() const { return m_strFileName; }
    int GetFrameCount() const { return m_nFrameCount; }
    int GetBitCount() const { return m_nBitCount; }
    int GetFrameRate() const { return m_nFrameRate; }
    double GetPlaybackSpeed() const { return m_dPlaybackSpeed; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    const AviCompressionRecord* GetCompressionRecord() const { return &m_compression; }
    BOOL IsOk() const { return m_bOk ? TRUE : FALSE; }
    BOOL IsOpen() const { return m_pFile != nullptr; }

    // The size limit of a file (tests lower it).
    void SetFileLimit(uint64_t bytes) { m_nFileLimit = bytes; }

private:
    BOOL Open(const BITMAPINFOHEADER& header);
    BOOL Finish();
    void Fail();

    CString m_strFileName;
    int m_nWidth = -1, m_nHeight = -1;
    int m_nBitCount = 24;
    int m_nFrameRate = 15;
    double m_dPlaybackSpeed = 1.0;
    AviCompressionRecord m_compression;
    std::FILE* m_pFile = nullptr;
    int m_nFrameCount = 0;
    BYTE m_bOk = 1;
    uint64_t m_nFileLimit = kDefaultFileLimit;
    // The open file: the format (header and colour table), where the "movi" list starts, the
    // bytes written and the index entries (offset, size).
    std::vector<BYTE> m_format;
    uint32_t m_nSuggestedBuffer = 0;
    uint64_t m_nMoviStart = 0, m_nWritten = 0;
    std::vector<std::pair<uint32_t, uint32_t>> m_index;
};
