/*
 * Writes an AVI movie in one pass: the first accepted frame creates the file with a header of
 * provisional counts and sizes, later frames append samples, and closing adds the index and seeks
 * back to fill in four header fields. Configure sets the parameters, WriteFrame calls Open when
 * there is no file yet, and Close runs Finish before it releases the handle. These steps share
 * m_nWritten, m_nMoviStart and m_index, from which the index offsets and final sizes are worked
 * out. The header is laid down field by field, so the fixed patch offsets must follow any change
 * to it.
 */
#include "gfx/AviWriter.h"

#include <cstring>

namespace {

constexpr DWORD kAvihHasIndex = 0x10;
constexpr DWORD kIndexKeyFrame = 0x10;
// Fixed part of the file before the stream format: RIFF, hdrl list, avih, strl list, strh, strf.
constexpr uint32_t kAvihOffset = 24;
// 12 bytes of RIFF header, 12 of the hdrl list, 64 of the avih chunk (8 + 56) and 12 of the strl
// list: 12 + 12 + 64 + 12 = 100.
constexpr uint32_t kStrhOffset = 100;
constexpr uint32_t kStrfOffset = 164;

void Put16(std::vector<BYTE>& out, uint32_t v) {
    out.push_back(BYTE(v));
    out.push_back(BYTE(v >> 8));
}
void Put32(std::vector<BYTE>& out, uint32_t v) {
    // Low byte first, as RIFF needs, whatever the byte order of the host.
    for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
}

// Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
// words, so 12 bytes.
uint32_t RowBytes(const BITMAPINFOHEADER& h) { return ((uint32_t(h.biWidth) * h.biBitCount + 31) / 32) * 4; }

uint32_t ImageBytes(const BITMAPINFOHEADER& h) {
    if (h.biSizeImage) return h.biSizeImage;
    // A negative height marks a top-down bitmap, so only its magnitude counts here.
    return RowBytes(h) * uint32_t(h.biHeight < 0 ? -h.biHeight : h.biHeight);
}

uint32_t ColourCount(const BITMAPINFOHEADER& h) {
    if (h.biClrUsed) return h.biClrUsed;
    // 8 bits give 1 << 8 = 256 table entries, 24 bits give none.
    return h.biBitCount <= 8 ? 1u << h.biBitCount : 0u;
}

}  // namespace

CAviWriter::CAviWriter(const char* fileName, int width, int height, int bitCount, int frameRate,
                       double playbackSpeed, const AviCompressionRecord* compression) {
    Configure(fileName, width, height, bitCount, frameRate, playbackSpeed, compression);
}

// From a destructor the virtual call reaches this class's own Close; an override in a derived
// class does not run.
CAviWriter::~CAviWriter() { Close(); }

void CAviWriter::Configure(const char* fileName, int width, int height, int bitCount, int frameRate,
                           double playbackSpeed, const AviCompressionRecord* compression) {
    // Must come first: Finish needs the old file's state, and a failure there clears the ok flag,
    // which is set again below for the new settings.
    Close();
    m_strFileName = fileName ? fileName : "";
    m_nWidth = width;
    m_nHeight = height;
    m_nBitCount = bitCount;
    m_nFrameRate = frameRate;
    m_dPlaybackSpeed = playbackSpeed;
    if (compression) {
        m_compression = *compression;
    } else {
        m_compression = AviCompressionRecord{};
        m_compression.fccHandler = MakeFourCC('D', 'I', 'B', ' ');
    }
    m_nFrameCount = 0;
    m_bOk = 1;
}

void CAviWriter::Fail() { m_bOk = 0; }

BOOL CAviWriter::Open(const BITMAPINFOHEADER& header) {
    m_pFile = std::fopen(m_strFileName.c_str(), "wb");
    if (!m_pFile) return FALSE;
    m_format.assign(reinterpret_cast<const BYTE*>(&header), reinterpret_cast<const BYTE*>(&header) + sizeof header);
    m_format.resize(sizeof header + ColourCount(header) * 4, 0);
    m_nSuggestedBuffer = ImageBytes(header);
    m_index.clear();
    // The headers with the counts and sizes of an empty file; Finish writes the real ones.
    std::vector<BYTE> head;
    const uint32_t formatBytes = uint32_t(m_format.size());
    const uint32_t paddedFormat = formatBytes + (formatBytes & 1);
    head.reserve(kStrfOffset + 8 + paddedFormat + 12);
    for (char c : {'R', 'I', 'F', 'F'}) head.push_back(BYTE(c));
    Put32(head, 0);
    for (char c : {'A', 'V', 'I', ' ', 'L', 'I', 'S', 'T'}) head.push_back(BYTE(c));
    Put32(head, 4 + 64 + 12 + 64 + 8 + paddedFormat);
    for (char c : {'h', 'd', 'r', 'l', 'a', 'v', 'i', 'h'}) head.push_back(BYTE(c));
    Put32(head, 56);
    // A rate of 0 or less counts as 1, which keeps the next division valid. At 15 the frame time
    // is 1000000 / 15 = 66666 microseconds.
    const uint32_t rate = m_nFrameRate > 0 ? uint32_t(m_nFrameRate) : 1u;
    Put32(head, 1000000u / rate);
    Put32(head, m_nSuggestedBuffer * rate);
    Put32(head, 0);
    Put32(head, kAvihHasIndex);
    Put32(head, 0);  // total frames
    Put32(head, 0);
    Put32(head, 1);
    Put32(head, m_nSuggestedBuffer);
    Put32(head, uint32_t(header.biWidth));
    Put32(head, uint32_t(header.biHeight));
    for (int i = 0; i < 4; ++i) Put32(head, 0);
    for (char c : {'L', 'I', 'S', 'T'}) head.push_back(BYTE(c));
    Put32(head, 4 + 64 + 8 + paddedFormat);
    for (char c : {'s', 't', 'r', 'l', 's', 't', 'r', 'h'}) head.push_back(BYTE(c));
    Put32(head, 56);
    Put32(head, MakeFourCC('v', 'i', 'd', 's'));
    // Frames are written whole whatever compressor was chosen.
    Put32(head, MakeFourCC('D', 'I', 'B', ' '));
    Put32(head, 0);
    Put16(head, 0);
    Put16(head, 0);
    Put32(head, 0);
    Put32(head, 1);     // scale
    Put32(head, rate);  // rate
    Put32(head, 0);
    Put32(head, 0);  // length
    Put32(head, m_nSuggestedBuffer);
    // All bits set is -1, which asks for the default quality.
    Put32(head, 0xFFFFFFFFu);
    Put32(head, 0);
    Put16(head, 0);
    Put16(head, 0);
    Put16(head, uint32_t(header.biWidth));
    Put16(head, uint32_t(header.biHeight));
    for (char c : {'s', 't', 'r', 'f'}) head.push_back(BYTE(c));
    Put32(head, formatBytes);
    head.insert(head.end(), m_format.begin(), m_format.end());
    if (formatBytes & 1) head.push_back(0);
    for (char c : {'L', 'I', 'S', 'T'}) head.push_back(BYTE(c));
    Put32(head, 4);
    // The list size and the index offsets count from the movi tag itself. With a 40-byte format
    // the tag lies at 164 + 8 + 40 + 8 = 220 and the samples begin at 224.
    m_nMoviStart = head.size();
    for (char c : {'m', 'o', 'v', 'i'}) head.push_back(BYTE(c));
    m_nWritten = head.size();
    return std::fwrite(head.data(), 1, head.size(), m_pFile) == head.size() ? TRUE : FALSE;
}

BOOL CAviWriter::WriteFrame(const BITMAPINFOHEADER& header, const BYTE* bits) {
    if (!m_bOk) return FALSE;
    // A negative setting accepts the first frame's size, which is stored below and, when not
    // negative, binds the later frames.
    if ((m_nWidth >= 0 && m_nWidth != header.biWidth) || (m_nHeight >= 0 && m_nHeight != header.biHeight))
        return FALSE;
    m_nWidth = header.biWidth;
    m_nHeight = header.biHeight;
    if (!bits) {
        Fail();
        return FALSE;
    }
    if (m_nFrameCount == 0 && !m_pFile) {
        if (!Open(header)) {
            Fail();
            return FALSE;
        }
    }
    const uint32_t bytes = ImageBytes(header);
    // RIFF chunks start at even offsets, so an odd sample gets one pad byte that its size field
    // does not count.
    const uint64_t padded = bytes + (bytes & 1u);
    // The sample, the index with its entry and the list headers must stay inside the limit.
    const uint64_t after = m_nWritten + 8 + padded + 8 + 16ull * (m_index.size() + 1);
    // Tested before any byte goes out, so a frame over the limit leaves the file as it was. For a
    // first 16-byte sample after 224 bytes of header: 224 + 8 + 16 + 8 + 16 = 272.
    if (after > m_nFileLimit) {
        Fail();
        return FALSE;
    }
    BYTE chunk[8];
    std::memcpy(chunk, "00db", 4);
    for (int i = 0; i < 4; ++i) chunk[4 + i] = BYTE(bytes >> (8 * i));
    // Taken before m_nWritten moves on: the first sample gets 224 - 220 = 4, just past the movi
    // tag.
    const uint64_t offset = m_nWritten - m_nMoviStart;
    bool written = std::fwrite(chunk, 1, 8, m_pFile) == 8 && std::fwrite(bits, 1, bytes, m_pFile) == bytes;
    if (written && (bytes & 1u)) written = std::fputc(0, m_pFile) != EOF;
    if (!written) {
        Fail();
        return FALSE;
    }
    // Reached only after a complete write, so the index lists whole samples only.
    m_nWritten += 8 + padded;
    m_index.push_back({uint32_t(offset), bytes});
    ++m_nFrameCount;
    return TRUE;
}

BOOL CAviWriter::Finish() {
    std::vector<BYTE> index;
    for (char c : {'i', 'd', 'x', '1'}) index.push_back(BYTE(c));
    Put32(index, uint32_t(16 * m_index.size()));
    for (const auto& [offset, size] : m_index) {
        Put32(index, MakeFourCC('0', '0', 'd', 'b'));
        Put32(index, kIndexKeyFrame);
        Put32(index, offset);
        Put32(index, size);
    }
    bool ok = std::fwrite(index.data(), 1, index.size(), m_pFile) == index.size();
    const uint64_t total = m_nWritten + index.size();
    // Overwrites four bytes in place. Once ok is false, the remaining patches are skipped.
    auto patch = [&](long at, uint32_t value) {
        BYTE b[4];
        for (int i = 0; i < 4; ++i) b[i] = BYTE(value >> (8 * i));
        ok = ok && std::fseek(m_pFile, at, SEEK_SET) == 0 && std::fwrite(b, 1, 4, m_pFile) == 4;
    };
    const uint32_t frames = uint32_t(m_index.size());
    // The RIFF size leaves out its own tag and size field: one 16-byte frame gives 248 + 24 - 8 =
    // 264.
    patch(4, uint32_t(total - 8));
    patch(kAvihOffset + 8 + 16, frames);
    patch(kStrhOffset + 8 + 32, frames);
    // The size field sits just before the movi tag and includes it: 248 - 220 = 28.
    patch(long(m_nMoviStart - 4), uint32_t(m_nWritten - m_nMoviStart));
    return ok ? TRUE : FALSE;
}

void CAviWriter::Close() {
    // Reset even with no file open, because WriteFrame creates a file only at a count of 0.
    m_nFrameCount = 0;
    if (!m_pFile) return;
    const BOOL finished = Finish();
    // Buffered data may reach the disk only in fclose, so its result counts as a write result.
    const bool closed = std::fclose(m_pFile) == 0;
    m_pFile = nullptr;
    m_index.clear();
    if (!finished || !closed) Fail();
}
