#include "gfx/WorkerDecals.h"

#include <cstdint>
#include <iterator>
#include <vector>

#include "gfx/Dib.h"

namespace {

// Each decal is an 8-bit bitmap file of four colours: a dark blue border one pixel wide, an
// orange band across the middle and grey diagonal stripes two pixels wide every eight pixels on
// off-white, the stripes shifted per decal. Rows run as the file holds them (bottom row first).
struct Decal {
    int id;
    int width, height;
    int bandFirstRow, bandLastRow;
    int stripeShift;  // a pixel is a stripe where (column + row + shift) % 8 is 0 or 1
};

constexpr Decal kDecals[] = {
    {356, 64, 16, 7, 9, 4},   {357, 64, 32, 13, 19, 5}, {358, 32, 64, 25, 39, 6},
    {359, 64, 32, 13, 19, 7}, {360, 64, 16, 7, 9, 0},
};

enum : BYTE { kOffWhite = 0, kBorder = 1, kBand = 2, kStripe = 3 };

constexpr BYTE kPalette[] = {
    0xeb, 0xf0, 0xf0, 0x00,  // off-white
    0x8c, 0x32, 0x1e, 0x00,  // dark blue
    0x14, 0x82, 0xf0, 0x00,  // orange
    0x78, 0x78, 0x78, 0x00,  // grey
};

void PutLittleEndian(std::vector<BYTE>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

BYTE PixelOf(const Decal& d, int column, int row) {
    if (row == 0 || row == d.height - 1 || column == 0 || column == d.width - 1) return kBorder;
    if (row >= d.bandFirstRow && row <= d.bandLastRow) return kBand;
    return (column + row + d.stripeShift) % 8 < 2 ? kStripe : kOffWhite;
}

// The bitmap file: file header, 40-byte information header (2835 pixels a metre), the palette
// and the pixels, whose rows need no padding as every width is a multiple of four.
std::vector<BYTE> BitmapFileOf(const Decal& d) {
    const uint32_t headersSize = 14 + 40 + sizeof kPalette;
    const uint32_t pixelsSize = static_cast<uint32_t>(d.width * d.height);
    std::vector<BYTE> file;
    file.reserve(headersSize + pixelsSize);
    file.push_back('B');
    file.push_back('M');
    PutLittleEndian(file, headersSize + pixelsSize, 4);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, headersSize, 4);
    PutLittleEndian(file, 40, 4);
    PutLittleEndian(file, static_cast<uint32_t>(d.width), 4);
    PutLittleEndian(file, static_cast<uint32_t>(d.height), 4);
    PutLittleEndian(file, 1, 2);  // planes
    PutLittleEndian(file, 8, 2);  // bits a pixel
    PutLittleEndian(file, 0, 4);  // not compressed
    PutLittleEndian(file, pixelsSize, 4);
    PutLittleEndian(file, 2835, 4);
    PutLittleEndian(file, 2835, 4);
    PutLittleEndian(file, 4, 4);  // colours used
    PutLittleEndian(file, 4, 4);  // colours important
    file.insert(file.end(), std::begin(kPalette), std::end(kPalette));
    for (int row = 0; row < d.height; ++row)
        for (int column = 0; column < d.width; ++column) file.push_back(PixelOf(d, column, row));
    return file;
}

}  // namespace

bool LoadWorkerDecal(int resourceId, CDib* bitmap) {
    for (const Decal& d : kDecals)
        if (d.id == resourceId) {
            const std::vector<BYTE> file = BitmapFileOf(d);
            bitmap->LoadMemory(file.data(), file.size());
            return !bitmap->IsEmpty();
        }
    return false;
}
