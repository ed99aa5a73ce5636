/*
 * Holds bitmap pictures and converts them between BMP files, model archives and raw or grabbed
 * pixels. A CDib keeps header, palette and pixels in one block, and its pointers look into that
 * block, so block and pointers have to change together. Loading runs from LoadFile or LoadMemory
 * through LoadBytes, which leaves the object empty when it refuses the data. DDBToDIB and RawToDIB
 * build packed DIBs without a CDib, using encoders that ask a callback for each pixel, and
 * WriteDIB puts a file header before such a block. A loaded 24-bit CDib has its pixels red first,
 * a packed DIB blue first.
 */
#include "gfx/Dib.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CDib, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT IDS_BITMAP_DEPTH = 12150;
constexpr UINT IDS_BITMAP_SIDES = 12151;
const StringTableEntry kDibStrings[] = {
    {IDS_BITMAP_DEPTH, nullptr, "位图的色彩模式请设定为 24bit RGB 或者 256色。"},
    {IDS_BITMAP_SIDES, nullptr, "位图的宽度和高度，请设定为2的n。"},
};
// The count is given by hand and has to follow the number of rows above.
const StringTableRegistrar kRegisterDibStrings(kDibStrings, 2);

// The BMP file header comes before the DIB proper: LoadBytes cuts it off and WriteDIB puts a new
// one on.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
// Largest header a file or archive may declare (the largest Windows header form).
constexpr DWORD kMaxHeaderSize = 124;
// Largest pixel block a model file may declare (a 4096 x 4096 true-colour picture).
constexpr uint64_t kMaxArchivedImage = 4096ull * 4096ull * 4ull;

// Bytes of one uncompressed row, padded to four bytes.
uint64_t RowBytes(uint64_t width, int bitCount) { return ((width * uint64_t(bitCount) + 31) & ~uint64_t(31)) / 8; }

// Copies bytewise, so the offset needs no alignment. The block must already be long enough, as
// nothing is grown here.
template <class T>
void Put(PackedDib& block, size_t offset, const T& value) {
    std::memcpy(block.data() + offset, &value, sizeof value);
}

// The fields not set stay zero, which means an uncompressed picture (BI_RGB) with no stated image
// size. A positive height means that the bottom row comes first.
BITMAPINFOHEADER MakeHeader(int width, int height, int bitCount) {
    BITMAPINFOHEADER h{};
    h.biSize = DWORD(kInfoHeaderSize);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bitCount);
    return h;
}

// The colours of a picture as an RLE 8 DIB: the palette is built as the colours come (each
// looked up among those found so far), rows are pairs (count, index) of at most 255 pixels, (0, 0)
// after each row and (0, 1) after the last. Empty when a 257th colour is met.
// colourAt(x, y) answers 0x00RRGGBB of a pixel, y counted from the bottom row.
template <class ColourAt>
PackedDib EncodeRle8(int width, int height, ColourAt colourAt) {
    std::vector<DWORD> palette;
    palette.reserve(256);
    auto indexOf = [&](DWORD colour) -> int {
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i] == colour) return int(i);
        // The encoder gives up at the 257th colour, since an index has to fit in one byte.
        if (palette.size() == 256) return -1;
        palette.push_back(colour);
        return int(palette.size() - 1);
    };
    // Header and palette get their room now but are filled in last, because the colours and the
    // compressed size are known only after all rows. Appending may move the block, so they are
    // later written by offset and not through a kept pointer.
    PackedDib block(kInfoHeaderSize + 1024);
    for (int y = 0; y < height; ++y) {
        int run = 0, runIndex = -1;
        for (int x = 0; x < width; ++x) {
            int index = indexOf(colourAt(x, y));
            if (index < 0) return {};
            // A run ends at a colour change or at 255 pixels, the most a count byte can hold. A
            // row of 300 equal pixels becomes (255, i) and (45, i).
            if (run > 0 && (index != runIndex || run == 255)) {
                block.push_back(BYTE(run));
                block.push_back(BYTE(runIndex));
                run = 0;
            }
            runIndex = index;
            ++run;
        }
        // The loop writes a run only when the next one starts, so the last run of the row is still
        // pending here.
        if (run > 0) {
            block.push_back(BYTE(run));
            block.push_back(BYTE(runIndex));
        }
        block.push_back(0);
        block.push_back(0);
    }
    block.push_back(0);
    block.push_back(1);
    // All 256 palette entries are written, the unused ones as white, so the pixel data begins at
    // the same offset however few colours were found.
    for (size_t i = 0; i < 256; ++i) {
        DWORD c = i < palette.size() ? palette[i] : 0xFFFFFFu;
        RGBQUAD q{BYTE(c & 0xFF), BYTE((c >> 8) & 0xFF), BYTE((c >> 16) & 0xFF), 0};
        Put(block, kInfoHeaderSize + 4 * i, q);
    }
    BITMAPINFOHEADER h = MakeHeader(width, height, 8);
    h.biCompression = BI_RLE8;
    h.biClrUsed = 256;
    h.biClrImportant = 256;
    h.biSizeImage = DWORD(block.size() - kInfoHeaderSize - 1024);
    Put(block, 0, h);
    return block;
}

// An uncompressed 24-bit DIB; colourAt as above.
template <class ColourAt>
PackedDib Encode24(int width, int height, ColourAt colourAt) {
    // The row size includes padding: 5 pixels take 15 bytes and are stored as 16. The block starts
    // zeroed, so the padding bytes stay zero.
    size_t rowSize = size_t(RowBytes(uint64_t(width), 24));
    PackedDib block(kInfoHeaderSize + rowSize * size_t(height), 0);
    Put(block, 0, MakeHeader(width, height, 24));
    for (int y = 0; y < height; ++y) {
        BYTE* row = block.data() + kInfoHeaderSize + rowSize * size_t(y);
        for (int x = 0; x < width; ++x) {
            DWORD c = colourAt(x, y);
            row[3 * x] = BYTE(c & 0xFF);
            row[3 * x + 1] = BYTE((c >> 8) & 0xFF);
            row[3 * x + 2] = BYTE((c >> 16) & 0xFF);
        }
    }
    return block;
}

// Depths a grabbed image can be taken in: palette indices of 1, 4 or 8 bits, or colours of 16, 24
// or 32 bits.
bool IsGrabDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
    }
}

// Checks that the buffer covers every row that will be read. The last row needs only its used
// bytes, not a full stride; 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes.
bool ImageIsUsable(const UiImage& image) {
    if (image.IsEmpty() || !IsGrabDepth(image.bitsPerPixel)) return false;
    uint64_t needed = (uint64_t(image.width) * uint64_t(image.bitsPerPixel) + 7) / 8;
    return image.stride >= 0 && uint64_t(image.stride) >= needed &&
           image.bits.size() >= uint64_t(image.stride) * uint64_t(image.height - 1) + needed;
}

// The colour table of an image of `entries` palette entries: the palette's entries in order, or
// the stock default palette's static colours split between the table's two ends.
std::vector<RGBQUAD> ColourTable(size_t entries, const DibPalette* palette) {
    std::vector<RGBQUAD> table(entries, RGBQUAD{0, 0, 0, 0});
    if (palette) {
        std::copy_n(palette->begin(), std::min(entries, palette->size()), table.begin());
        return table;
    }
    const DibPalette& stock = StockDefaultPalette();
    // With 256 entries, half is 10: static colours 0 to 9 go to the start and 10 to 19 to entries
    // 246 to 255, leaving black between. With 16 entries half is 8, and the middle four static
    // colours are dropped. With 2 entries the table is black and white.
    const size_t half = std::min(entries / 2, stock.size() / 2);
    std::copy_n(stock.begin(), half, table.begin());
    std::copy_n(stock.end() - ptrdiff_t(half), half, table.end() - ptrdiff_t(half));
    return table;
}

// 0x00RRGGBB of pixel x of a grabbed image's row (top-first row index).
DWORD ImageColour(const UiImage& image, int x, int topRow) {
    const BYTE* row = image.bits.data() + size_t(image.stride) * size_t(topRow);
    if (image.bitsPerPixel == 16) {
        unsigned v = unsigned(row[2 * x]) | (unsigned(row[2 * x + 1]) << 8);
        // Stretches five bits to the full byte range with rounding: 0 stays 0, 16 becomes 132 and
        // 31 becomes 255. The top bit of the 16 is ignored.
        auto widen = [](unsigned f) { return DWORD(std::lround(f * 255.0 / 31.0)); };
        return (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
    }
    const BYTE* p = row + size_t(x) * size_t(image.bitsPerPixel / 8);
    return (DWORD(p[2]) << 16) | (DWORD(p[1]) << 8) | DWORD(p[0]);
}

}  // namespace

// The full palette of a depth: 1 bit gives 2 entries, 4 bits 16, 8 bits 256, and the direct colour
// depths 0.
int DibPaletteSize(int bitCount) {
    if (bitCount < 1 || bitCount > 8) return 0;
    return 1 << bitCount;
}

const DibPalette& StockDefaultPalette() {
    static const DibPalette stock = [] {
        // Red, green, blue of the twenty static colours.
        static const BYTE rgb[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
        };
        DibPalette p;
        // RGBQUAD stores blue first, so the red, green, blue rows are turned round here.
        for (const auto& c : rgb) p.push_back(RGBQUAD{c[2], c[1], c[0], 0});
        return p;
    }();
    return stock;
}

// ---- CDib ------------------------------------------------------------------------------------------

CDib::CDib() = default;

CDib::CDib(const char* path) { LoadFile(path); }

CDib::~CDib() = default;

// Gives the memory back and resets the pointers with it, since they would otherwise point into a
// freed block.
void CDib::Clear() {
    m_block.clear();
    m_block.shrink_to_fit();
    m_pHeader = nullptr;
    m_pPalette = nullptr;
    m_pBits = nullptr;
    m_nColorCount = 0;
}

// The block must hold at least a BITMAPINFOHEADER. The pointers are taken after the move, from the
// buffer that m_block now owns; resizing m_block later would invalidate them. m_pBits is left to
// the caller, which knows the palette length.
void CDib::Attach(std::vector<BYTE> block) {
    m_block = std::move(block);
    m_pHeader = reinterpret_cast<BITMAPINFOHEADER*>(m_block.data());
    m_pPalette = reinterpret_cast<RGBQUAD*>(m_block.data() + m_pHeader->biSize);
}

int CDib::GetWidth() const { return m_pHeader ? m_pHeader->biWidth : 0; }
int CDib::GetHeight() const { return m_pHeader ? m_pHeader->biHeight : 0; }
int CDib::GetBitCount() const { return m_pHeader ? m_pHeader->biBitCount : 0; }

// A header may leave biClrUsed at zero to mean the full palette of its depth, so 8 bits then give
// 256 and 24 bits give 0.
int CDib::GetColorCount() const {
    if (!m_pHeader) return 0;
    if (m_pHeader->biClrUsed) return int(m_pHeader->biClrUsed);
    return m_pHeader->biBitCount <= 8 ? (1 << m_pHeader->biBitCount) : 0;
}

int CDib::GetImageSize() const {
    if (!m_pHeader) return 0;
    if (m_pHeader->biSizeImage) return int(m_pHeader->biSizeImage);
    // Counts pixels without row padding, at three bytes each from 24 bits up and one byte below:
    // 64 x 64 at 24 bits is 12288.
    int area = m_pHeader->biWidth * m_pHeader->biHeight;
    return m_pHeader->biBitCount >= 24 ? area * 3 : area;
}

BOOL CDib::HasPowerOfTwoSize() const {
    if (!m_pHeader) return FALSE;
    // A power of two has a single set bit, so v & (v - 1) is zero: 256 & 255 is 0, but 96 & 95 is
    // 64. The lower limit also refuses negative heights, which is how a top-down bitmap is marked.
    auto ok = [](int32_t v) { return v >= 2 && v <= 1024 && (v & (v - 1)) == 0; };
    return ok(m_pHeader->biWidth) && ok(m_pHeader->biHeight) ? TRUE : FALSE;
}

void CDib::LoadFile(const char* path) {
    Clear();
    CString resolved = fw::ResolvePath(CString(path ? path : ""));
    FILE* f = std::fopen(resolved.c_str(), "rb");
    if (!f) {
        CString reason = std::strerror(errno);
        if (reason.GetLength() > 255) reason = reason.Left(255);
        UiMessageBox(CString("The data file could not be opened because of this error: ") + reason);
        return;
    }
    std::vector<BYTE> bytes;
    BYTE buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    LoadBytes(std::move(bytes));
}

void CDib::LoadMemory(const BYTE* data, size_t size) {
    // The old block is freed before the copy is made, so data must not point into this object's
    // own picture.
    Clear();
    LoadBytes(std::vector<BYTE>(data, data + size));
}

void CDib::LoadBytes(std::vector<BYTE> bytes) {
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        UiMessageBox("Not a bitmap file");
        return;
    }
    // A header that does not fit the file, or that declares more palette or pixel bytes than the
    // file holds, is not a bitmap this program can use.
    BITMAPINFOHEADER h{};
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize) {
        UiMessageBox("Not a bitmap file");
        return;
    }
    // The header is copied out because it sits at offset 14 of the file, which is not aligned for
    // its 32-bit fields.
    std::memcpy(&h, bytes.data() + kFileHeaderSize, sizeof h);
    if (h.biBitCount != 8 && h.biBitCount != 24) {
        UiMessageBox(IDS_BITMAP_DEPTH);
        return;
    }
    // Without the file header the block starts with the info header, as Attach expects. The pixel
    // offset stated in the file header is not used; the pixels are taken to follow the palette
    // directly.
    std::vector<BYTE> block(bytes.begin() + kFileHeaderSize, bytes.end());
    bytes.clear();
    if (h.biSize < kInfoHeaderSize || h.biSize > kMaxHeaderSize || h.biSize > block.size()) {
        UiMessageBox("Not a bitmap file");
        return;
    }
    Attach(std::move(block));
    m_nColorCount = GetColorCount();
    // The size is filled in when the file left it zero, as Serialize later writes exactly
    // biSizeImage bytes of pixels.
    m_pHeader->biSizeImage = DWORD(GetImageSize());
    if (!HasPowerOfTwoSize()) {
        UiMessageBox(IDS_BITMAP_SIDES);
        Clear();
        return;
    }
    uint64_t paletteBytes = 4ull * uint64_t(m_nColorCount);
    uint64_t pixelBytes = m_pHeader->biSizeImage;
    // The size with row padding can exceed the declared or computed one: 2 x 2 at 24 bits computes
    // to 12 bytes but takes two rows of 8. Uncompressed pictures are therefore measured both ways;
    // compressed ones have no fixed row size.
    uint64_t rowsBytes = RowBytes(uint64_t(m_pHeader->biWidth), m_pHeader->biBitCount) * uint64_t(m_pHeader->biHeight);
    bool uncompressed = m_pHeader->biCompression == BI_RGB;
    if (m_nColorCount > 256 || m_pHeader->biSize + paletteBytes + pixelBytes > m_block.size() ||
        (uncompressed && m_pHeader->biSize + paletteBytes + rowsBytes > m_block.size())) {
        UiMessageBox("Not a bitmap file");
        Clear();
        return;
    }
    // Serialize takes the palette length from biClrUsed, so an 8-bit file that left it zero gets
    // 256 here.
    if (m_pHeader->biClrUsed == 0) m_pHeader->biClrUsed = DWORD(m_nColorCount);
    m_pBits = m_block.data() + m_pHeader->biSize + paletteBytes;
    // Swaps blue and red in place, making the pixels red first. The bound leaves an incomplete
    // triple at the end untouched.
    if (m_pHeader->biBitCount == 24)
        for (size_t i = 0; i + 2 < pixelBytes; i += 3) std::swap(m_pBits[i], m_pBits[i + 2]);
}

void CDib::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // An empty bitmap is stored as a header of zeros, which the reading side recognises by its
        // three zero sizes.
        BITMAPINFOHEADER h{};
        if (m_pHeader) h = *m_pHeader;
        ar << int32_t(m_nVersion);
        ar << int32_t(h.biSize) << int32_t(h.biWidth) << int32_t(h.biHeight) << int32_t(h.biClrUsed)
           << int32_t(h.biSizeImage);
        ar << int16_t(h.biBitCount);
        ar << int32_t(h.biClrImportant) << int32_t(h.biCompression);
        ar << int16_t(h.biPlanes);
        ar << int32_t(h.biXPelsPerMeter) << int32_t(h.biYPelsPerMeter);
        if (m_pHeader) {
            // The pixels go out before the palette, the reverse of their order in memory, and the
            // reading side depends on that. They are written as held, so 24-bit pixels are already
            // red first and are not swapped again on loading.
            ar.Write(m_pBits, h.biSizeImage);
            ar.Write(m_pPalette, 4 * size_t(h.biClrUsed));
        }
        ar << int32_t(m_nColorCount);
        return;
    }
    Clear();
    int32_t version, size, width, height, clrUsed, sizeImage;
    ar >> version >> size >> width >> height >> clrUsed >> sizeImage;
    int16_t bitCount, planes;
    int32_t clrImportant, compression, xPels, yPels;
    ar >> bitCount >> clrImportant >> compression >> planes >> xPels >> yPels;
    if (size == 0 && sizeImage == 0 && clrUsed == 0) {
        // An empty bitmap was written.
        int32_t colorCount;
        // The colour count is written for an empty bitmap too, and has to be read to leave the
        // archive at the next object.
        ar >> colorCount;
        return;
    }
    // Sizes come from the file: each is checked against a limit and the bytes still to read
    // before anything is allocated.
    auto refuse = [](const char* what) { CArchive::Throw(CArchiveException::badCount, what); };
    if (size < int32_t(kInfoHeaderSize) || uint32_t(size) > kMaxHeaderSize) refuse("bitmap header size");
    if (clrUsed < 0 || clrUsed > 256) refuse("bitmap palette size");
    if (sizeImage < 0 || uint64_t(sizeImage) > kMaxArchivedImage) refuse("bitmap image size");
    if (width < 0 || height < 0 || width > 65536 || height > 65536) refuse("bitmap sides");
    // Row padding is left out of this minimum because the stored size may have come from
    // GetImageSize: a 2 x 2 picture of 24 bits is stored with 12 bytes, and 2 * 2 * 24 / 8 is 12.
    if (compression == int32_t(BI_RGB) && bitCount > 0 &&
        uint64_t(sizeImage) < uint64_t(width) * uint64_t(height) * uint64_t(bitCount) / 8)
        refuse("bitmap image size");
    ar.CheckCount(uint64_t(sizeImage) + 4ull * uint64_t(clrUsed), 1);
    std::vector<BYTE> block(size_t(size) + 4 * size_t(clrUsed) + size_t(sizeImage), 0);
    // The block is still all zeros, so Attach sees a biSize of 0 and its palette pointer is
    // provisional; it is set again once the header is filled. Bytes of a header longer than 40
    // stay zero, as the archive does not carry them.
    Attach(std::move(block));
    BITMAPINFOHEADER& h = *m_pHeader;
    h.biSize = DWORD(size);
    h.biWidth = width;
    h.biHeight = height;
    h.biClrUsed = DWORD(clrUsed);
    h.biSizeImage = DWORD(sizeImage);
    h.biBitCount = WORD(bitCount);
    h.biClrImportant = DWORD(clrImportant);
    h.biCompression = DWORD(compression);
    h.biPlanes = WORD(planes);
    h.biXPelsPerMeter = xPels;
    h.biYPelsPerMeter = yPels;
    m_pPalette = reinterpret_cast<RGBQUAD*>(m_block.data() + size_t(size));
    m_pBits = m_block.data() + size_t(size) + 4 * size_t(clrUsed);
    ar.ReadExact(m_pBits, size_t(sizeImage));
    ar.ReadExact(m_pPalette, 4 * size_t(clrUsed));
    int32_t colorCount;
    ar >> colorCount;
    m_nColorCount = colorCount;
}

// ---- Packed DIBs -----------------------------------------------------------------------------------

PackedDib DDBToDIB(const UiImage& bitmap, int compression, const DibPalette* palette) {
    // An empty result is how this function reports failure, here without a message.
    if (compression == int(BI_BITFIELDS)) return {};
    if (compression == int(BI_RLE8) && !bitmap.IsEmpty() && bitmap.bitsPerPixel != 16 && bitmap.bitsPerPixel != 24 &&
        bitmap.bitsPerPixel != 32) {
        UiMessageBox("DDBToDIB:\n65536色未満の画面色のRLE8圧縮には現在未対応です。", MB_OK);
        return {};
    }
    if (!ImageIsUsable(bitmap)) return {};
    const int w = bitmap.width, h = bitmap.height;
    // Grabbed rows run from the top and DIB rows from the bottom: with four rows, y = 0 reads row
    // 3.
    auto colourAt = [&](int x, int y) { return ImageColour(bitmap, x, h - 1 - y); };
    if (compression == int(BI_RLE8)) {
        PackedDib rle = EncodeRle8(w, h, colourAt);
        // More than 256 colours: the picture is kept whole as a 24-bit bitmap.
        return rle.empty() ? Encode24(w, h, colourAt) : rle;
    }
    // The screen's own depth: the colour table of a palette depth, then the rows bottom first.
    const int bpp = bitmap.bitsPerPixel;
    const std::vector<RGBQUAD> table = ColourTable(size_t(DibPaletteSize(bpp)), palette);
    const size_t pixelsAt = kInfoHeaderSize + 4 * table.size();
    size_t rowSize = size_t(RowBytes(uint64_t(w), bpp));
    PackedDib block(pixelsAt + rowSize * size_t(h), 0);
    BITMAPINFOHEADER hdr = MakeHeader(w, h, bpp);
    hdr.biSizeImage = DWORD(rowSize * size_t(h));
    Put(block, 0, hdr);
    if (!table.empty()) std::memcpy(block.data() + kInfoHeaderSize, table.data(), 4 * table.size());
    // Only the used bytes are copied, because source stride and DIB row size may differ. Ten
    // pixels of 1 bit use 2 bytes of a 4-byte row, and the other two stay zero.
    size_t used = size_t((uint64_t(w) * uint64_t(bpp) + 7) / 8);
    for (int y = 0; y < h; ++y)
        std::memcpy(block.data() + pixelsAt + rowSize * size_t(y),
                    bitmap.bits.data() + size_t(bitmap.stride) * size_t(h - 1 - y), used);
    return block;
}

PackedDib RawToDIB(const BYTE* pixels, int bitsPerPixel, BOOL rle8, int width, int height) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return {};
    if (!pixels || width <= 0 || height <= 0) return {};
    auto colourAt = [&](int x, int y) {
        // The source is read as four bytes per pixel, red first, bottom row first and without row
        // padding, whichever of the two depths is given. The buffer must hold width * height * 4
        // bytes.
        const BYTE* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return (DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | DWORD(p[2]);
    };
    if (rle8) {
        PackedDib rle = EncodeRle8(width, height, colourAt);
        // Too many colours for a palette is no failure here; the picture falls through to 24 bits.
        if (!rle.empty()) return rle;
    }
    return Encode24(width, height, colourAt);
}

BOOL WriteDIB(const char* path, const PackedDib& dib) {
    if (dib.size() < kInfoHeaderSize || !path) return FALSE;
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof h);
    FILE* f = std::fopen(fw::ResolvePath(CString(path)).c_str(), "wb");
    if (!f) return FALSE;
    BYTE header[kFileHeaderSize] = {'B', 'M'};
    DWORD fileSize = DWORD(dib.size() + kFileHeaderSize);
    // Assumes the full palette of the depth, which the builders above supply: 40 + 1024 + 14 =
    // 1078 for 8 bits, 40 + 0 + 14 = 54 for 24 bits.
    DWORD offset = h.biSize + 4 * DWORD(DibPaletteSize(h.biBitCount)) + DWORD(kFileHeaderSize);
    std::memcpy(header + 2, &fileSize, 4);
    std::memcpy(header + 10, &offset, 4);
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header &&
              std::fwrite(dib.data(), 1, dib.size(), f) == dib.size();
    // Kept before fclose, which may change errno.
    int saved = errno;
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // too, since buffered data may reach the disk only then.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) errno = saved ? saved : EIO;
    return ok ? TRUE : FALSE;
}
