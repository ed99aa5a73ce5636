#pragma once
// Device-independent bitmaps (the Windows DIB layout): a 40-byte BITMAPINFOHEADER, an optional
// palette of RGBQUAD entries and the pixel rows, bottom row first, each row padded to a multiple
// of four bytes. CDib carries the textures of textured elements (loaded from .bmp files and kept
// in the model file); the free functions turn a grabbed window image or a rendered pixel buffer
// into a packed DIB (header, palette, pixels in one block) and write it as a .bmp file.
#include <vector>

#include "fw/Object.h"
#include "fw/Types.h"
#include "fw/ui/UiHost.h"

#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    DWORD biSize;
    int32_t biWidth;
    int32_t biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_BITFIELDS = 3;

// Palette entries of a bit count: 2, 16 and 256 for 1, 4 and 8 bits; none from 16 bits up.
int DibPaletteSize(int bitCount);

class CDib : public CObject {
    KX_DECLARE_SERIAL(CDib)
public:
    CDib();
    // An empty bitmap, then LoadFile.
    explicit CDib(const char* path);
    ~CDib() override;
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Reads a .bmp file of 8 or 24 bits whose sides are powers of two (2..1024); 24-bit pixels
    // are turned to red, green, blue order. Any refusal shows its message and leaves the bitmap
    // empty.
    void LoadFile(const char* path);
    // The same from the bytes of a .bmp file held in memory.
    void LoadMemory(const BYTE* data, size_t size);

    int GetWidth() const;
    int GetHeight() const;
    int GetBitCount() const;
    int GetColorCount() const;
    int GetImageSize() const;
    BOOL HasPowerOfTwoSize() const;
    bool IsEmpty() const { return m_pHeader == nullptr; }

    void Serialize(CArchive& ar) override;

    int m_nVersion = 1;
    int m_nColorCount = 0;
    BYTE* m_pBits = nullptr;
    RGBQUAD* m_pPalette = nullptr;
    BITMAPINFOHEADER* m_pHeader = nullptr;

private:
    void Clear();
    // The checks and the reading of LoadFile on the file's bytes.
    void LoadBytes(std::vector<BYTE> bytes);
    // Points header, palette and bits into the block.
    void Attach(std::vector<BYTE> block);

    std::vector<BYTE> m_block;
};

// A packed DIB: header, palette and pixels in one block; empty stands for "none".
using PackedDib = std::vector<BYTE>;

// The colours of an image of 8 bits or less, by pixel index.
using DibPalette = std::vector<RGBQUAD>;

// The system's default palette: its twenty static colours in order. A colour table built from it
// holds the first ten at its start and the last ten at its end (the first and last half of them
// in a table of fewer than twenty entries: black and white for 2, the sixteen VGA colours for 16).
const DibPalette& StockDefaultPalette();

// A grabbed window image as a packed DIB. Compression 0 keeps the screen's depth; an image of 1,
// 4 or 8 bits (palette indices, the leftmost pixel in the high bits of a byte) gets its colour
// table from the palette given, or from the stock default palette (an entry the palette has not
// is black). Compression 1 (RLE 8) builds a palette of the image's colours and run-length encodes
// the rows, falling back to the uncompressed 24-bit form when the image has more than 256
// colours; it takes only 16, 24 and 32 bits and refuses others with a message. Compression 3, an
// image of another depth or an empty image: none.
PackedDib DDBToDIB(const UiImage& bitmap, int compression, const DibPalette* palette = nullptr);
// A rendered pixel buffer (red, green, blue, alpha per pixel, bottom row first, no row padding)
// as a 24-bit DIB or, with rle8, as an RLE 8 DIB when it has at most 256 colours (else the
// 24-bit one). Only 24 and 32 bits per pixel are accepted.
PackedDib RawToDIB(const BYTE* pixels, int bitsPerPixel, BOOL rle8, int width, int height);
// Writes the 14-byte file header and the DIB; FALSE when the DIB is none or the file cannot be
// created or written (errno tells why).
BOOL WriteDIB(const char* path, const PackedDib& dib);
