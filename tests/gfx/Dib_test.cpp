// Device-independent bitmaps: the packed forms written by RawToDIB and DDBToDIB, the .bmp file
// header, RLE 8 runs and palette padding, the load refusals and the archive form.
#include "gfx/Dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "common/PathBeside.h"

namespace {

// Little-endian byte building for fixtures laid out field by field.
struct Bytes {
    std::string b;
    Bytes& u8(unsigned v) { b.push_back(char(v & 0xFF)); return *this; }
    Bytes& u16(unsigned v) { return u8(v).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& raw(const std::string& s) { b += s; return *this; }
};

uint32_t U32(const std::string& s, size_t at) {
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
uint16_t U16(const std::string& s, size_t at) {
    uint16_t v;
    std::memcpy(&v, s.data() + at, 2);
    return v;
}

// A .bmp file: file header, 40-byte info header, palette entries, pixel bytes.
std::string BmpFile(int width, int height, int bitCount, int paletteEntries, const std::string& pixels,
                    uint32_t sizeImage = 0, uint32_t clrUsed = 0) {
    uint32_t offset = 14 + 40 + 4u * uint32_t(paletteEntries);
    Bytes f;
    f.raw("BM").u32(offset + uint32_t(pixels.size())).u16(0).u16(0).u32(offset);
    f.u32(40).u32(uint32_t(width)).u32(uint32_t(height)).u16(1).u16(unsigned(bitCount)).u32(0).u32(sizeImage)
        .u32(2835).u32(2835).u32(clrUsed).u32(0);
    for (int i = 0; i < paletteEntries; ++i) f.u8(i).u8(255 - i).u8(i / 2).u8(0);
    f.raw(pixels);
    return f.b;
}

// A grabbed window image: rows top first, `stride` bytes each.
UiImage Grab(int width, int height, int bitsPerPixel, int stride, std::vector<BYTE> bits) {
    UiImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bitsPerPixel;
    image.stride = stride;
    image.bits = std::move(bits);
    return image;
}

std::string FixturePath(const char* name) { return PathBeside(KORVEX_TEST_DATA_DIR, "/../fixtures/", name); }

std::string Text(const std::vector<MessageBoxRecord>& boxes) {
    return boxes.empty() ? std::string() : std::string(boxes.back().text.c_str());
}

class DibTest : public ::testing::Test {
protected:
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
};

TEST_F(DibTest, RawBufferAsUncompressedBitmapFile) {
    // 3 x 2, bottom row red, green, blue; top row white, black, grey.
    const BYTE rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                         255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 255};
    PackedDib dib = RawToDIB(rgba, 32, FALSE, 3, 2);
    ASSERT_EQ(dib.size(), 64u);
    ASSERT_TRUE(WriteDIB(dir.file("raw.bmp").c_str(), dib));
    std::string f = ReadBytes(dir.file("raw.bmp"));
    Bytes want;
    want.raw("BM").u32(78).u16(0).u16(0).u32(54);
    want.u32(40).u32(3).u32(2).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    want.raw(std::string("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\x00\x00\x00", 12));
    want.raw(std::string("\xFF\xFF\xFF\x00\x00\x00\x80\x80\x80\x00\x00\x00", 12));
    EXPECT_EQ(f, want.b);
    EXPECT_EQ(RawToDIB(rgba, 16, FALSE, 3, 2).size(), 0u);
    EXPECT_FALSE(WriteDIB(dir.file("none.bmp").c_str(), PackedDib{}));
    EXPECT_FALSE(WriteDIB(dir.file("missing/x.bmp").c_str(), dib));
}

TEST_F(DibTest, Rle8RunsPaletteAndFallback) {
    std::vector<BYTE> row(600 * 4);
    for (size_t i = 0; i < row.size(); i += 4) row[i] = 10, row[i + 1] = 20, row[i + 2] = 30, row[i + 3] = 255;
    PackedDib dib = RawToDIB(row.data(), 32, TRUE, 600, 1);
    ASSERT_TRUE(WriteDIB(dir.file("rle.bmp").c_str(), dib));
    std::string f = ReadBytes(dir.file("rle.bmp"));
    ASSERT_EQ(f.size(), 1088u);
    EXPECT_EQ(U32(f, 2), 1088u);
    EXPECT_EQ(U32(f, 10), 1078u);
    EXPECT_EQ(U16(f, 14 + 14), 8);        // bit count
    EXPECT_EQ(U32(f, 14 + 16), 1u);       // BI_RLE8
    EXPECT_EQ(U32(f, 14 + 20), 10u);      // encoded bytes
    EXPECT_EQ(U32(f, 14 + 32), 256u);     // colours used
    EXPECT_EQ(U32(f, 14 + 36), 256u);     // colours important
    EXPECT_EQ(f.substr(54, 4), std::string("\x1E\x14\x0A\x00", 4));
    for (int i = 1; i < 256; ++i) ASSERT_EQ(f.substr(54 + 4 * size_t(i), 4), std::string("\xFF\xFF\xFF\x00", 4)) << i;
    EXPECT_EQ(f.substr(1078), std::string("\xFF\x00\xFF\x00\x5A\x00\x00\x00\x00\x01", 10));

    // 257 colours: the 24-bit form.
    std::vector<BYTE> many(257 * 4, 255);
    for (int i = 0; i < 257; ++i) many[size_t(i) * 4] = BYTE(i), many[size_t(i) * 4 + 1] = BYTE(i / 256);
    PackedDib wide = RawToDIB(many.data(), 32, TRUE, 257, 1);
    BITMAPINFOHEADER h;
    std::memcpy(&h, wide.data(), sizeof h);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, 0u);
}

TEST_F(DibTest, GrabbedImagesKeepTheirDepthOrRunLengthEncode) {
    // A 2 x 2 window image, 32 bits, rows top first: top red, green; bottom blue, blue.
    UiImage img;
    img.width = 2;
    img.height = 2;
    img.stride = 8;
    img.bits = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    PackedDib plain = DDBToDIB(img, 0);
    BITMAPINFOHEADER h;
    std::memcpy(&h, plain.data(), sizeof h);
    EXPECT_EQ(h.biBitCount, 32);
    EXPECT_EQ(h.biSizeImage, 16u);
    EXPECT_EQ(plain[40], 255);  // bottom row first: blue
    EXPECT_EQ(plain[48 + 2], 255);  // then the top row: red
    EXPECT_TRUE(DDBToDIB(img, 3).empty());

    PackedDib rle = DDBToDIB(img, 1);
    std::memcpy(&h, rle.data(), sizeof h);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(std::string(rle.begin() + 40 + 1024, rle.end()),
              std::string("\x02\x00\x00\x00\x01\x01\x01\x02\x00\x00\x00\x01", 12));

    // 16 bits: 5-bit fields widened (31 -> 255, 16 -> 132).
    UiImage hi;
    hi.width = 1;
    hi.height = 1;
    hi.bitsPerPixel = 16;
    hi.stride = 2;
    unsigned v = (31u << 10) | (16u << 5) | 1u;
    hi.bits = {BYTE(v & 0xFF), BYTE(v >> 8)};
    rle = DDBToDIB(hi, 1);
    EXPECT_EQ(std::string(rle.begin() + 40, rle.begin() + 44), std::string("\x08\x84\xFF\x00", 4));

    // More than 256 colours: the 24-bit form instead of nothing.
    UiImage many;
    many.width = 300;
    many.height = 1;
    many.stride = 1200;
    many.bits.assign(1200, 0);
    for (int i = 0; i < 300; ++i) many.bits[size_t(i) * 4] = BYTE(i), many.bits[size_t(i) * 4 + 1] = BYTE(i >> 8);
    PackedDib wide = DDBToDIB(many, 1);
    std::memcpy(&h, wide.data(), sizeof h);
    EXPECT_EQ(h.biBitCount, 24);
}

TEST_F(DibTest, UncompressedPaletteGrabsKeepTheirDepthAndColourTable) {
    // An 8-bit 4 x 2 grab, rows top first with two bytes of slack: top 0 1 2 3, bottom 3 3 1 0.
    const UiImage img = Grab(4, 2, 8, 6, {0, 1, 2, 3, 9, 9, 3, 3, 1, 0});
    const DibPalette palette = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}, {255, 0, 128, 0}};
    ASSERT_TRUE(WriteDIB(dir.file("grab8.bmp").c_str(), DDBToDIB(img, 0, &palette)));
    Bytes want;
    want.raw("BM").u32(14 + 40 + 1024 + 8).u16(0).u16(0).u32(1078);
    want.u32(40).u32(4).u32(2).u16(1).u16(8).u32(0).u32(8).u32(0).u32(0).u32(0).u32(0);
    for (const RGBQUAD& q : palette) want.u8(q.rgbBlue).u8(q.rgbGreen).u8(q.rgbRed).u8(0);
    for (int i = 4; i < 256; ++i) want.u32(0);
    want.u8(3).u8(3).u8(1).u8(0).u8(0).u8(1).u8(2).u8(3);
    EXPECT_EQ(ReadBytes(dir.file("grab8.bmp")), want.b);

    // The file reads back as the 8-bit bitmap it was taken as.
    CDib back(dir.file("grab8.bmp").c_str());
    ASSERT_FALSE(back.IsEmpty()) << Text(host.MessageBoxes());
    EXPECT_EQ(back.GetBitCount(), 8);
    EXPECT_EQ(back.GetColorCount(), 256);
    EXPECT_EQ(back.m_pPalette[3].rgbBlue, 255);
    EXPECT_EQ(back.m_pPalette[3].rgbRed, 128);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.m_pBits), 8), std::string("\x03\x03\x01\x00\x00\x01\x02\x03", 8));

    // Without a palette the stock one colours the table: 4 bits give the sixteen VGA colours,
    // 1 bit black and white; rows keep their bytes, padded to four.
    struct Case {
        int bits;
        std::vector<BYTE> row;
        uint32_t offset;
        std::vector<uint32_t> table;  // 0x00RRGGBB
    } cases[] = {
        {4, {0x1F, 0xC0}, 118,
         {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0xFF0000,
          0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF}},
        {1, {0xA0}, 62, {0x000000, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const UiImage low = Grab(3, 1, c.bits, int(c.row.size()), c.row);
        const std::string path = dir.file("grab" + std::to_string(c.bits) + ".bmp");
        ASSERT_TRUE(WriteDIB(path.c_str(), DDBToDIB(low, 0)));
        std::string f = ReadBytes(path);
        ASSERT_EQ(f.size(), c.offset + 4);
        EXPECT_EQ(U32(f, 2), f.size());
        EXPECT_EQ(U32(f, 10), c.offset);
        EXPECT_EQ(U16(f, 14 + 14), c.bits);
        EXPECT_EQ(U32(f, 14 + 16), 0u);
        EXPECT_EQ(U32(f, 14 + 20), 4u);
        for (size_t i = 0; i < c.table.size(); ++i)
            EXPECT_EQ(U32(f, 54 + 4 * i), c.table[i]) << i;
        std::string row(c.row.begin(), c.row.end());
        row.resize(4, '\0');
        EXPECT_EQ(f.substr(c.offset), row);
    }

    // A grab shorter than its rows, or of a depth no bitmap has, gives nothing.
    UiImage shortGrab = img;
    shortGrab.bits.resize(7);
    EXPECT_TRUE(DDBToDIB(shortGrab, 0).empty());
    UiImage twoBits = img;
    twoBits.bitsPerPixel = 2;
    EXPECT_TRUE(DDBToDIB(twoBits, 0).empty());
    EXPECT_TRUE(host.MessageBoxes().empty());
}

TEST_F(DibTest, RunLengthEncodingAScreenOfFewerThan65536ColoursIsRefusedWithAMessage) {
    EXPECT_TRUE(DDBToDIB(Grab(2, 1, 8, 4, {1, 2, 0, 0}), 1).empty());
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "DDBToDIB:\n65536色未満の画面色のRLE8圧縮には現在未対応です。");
    EXPECT_EQ(host.MessageBoxes()[0].type, UINT(MB_OK));
    // An empty grab is no screen of any depth: refused without a word.
    EXPECT_TRUE(DDBToDIB(UiImage{}, 1).empty());
    EXPECT_EQ(host.MessageBoxes().size(), 1u);
}

TEST_F(DibTest, LoadsTwentyFourAndEightBitFiles) {
    std::string pixels(256 * 128 * 3, '\0');
    for (size_t i = 0; i < pixels.size(); i += 3) pixels[i] = 1, pixels[i + 1] = 2, pixels[i + 2] = 3;
    WriteBytes(dir.file("rgb.bmp"), BmpFile(256, 128, 24, 0, pixels));
    CDib rgb(dir.file("rgb.bmp").c_str());
    ASSERT_EQ(rgb.GetWidth(), 256);
    EXPECT_EQ(rgb.GetHeight(), 128);
    EXPECT_EQ(rgb.GetImageSize(), 98304);
    EXPECT_EQ(rgb.m_pBits[0], 3);
    EXPECT_EQ(rgb.m_pBits[1], 2);
    EXPECT_EQ(rgb.m_pBits[2], 1);
    EXPECT_EQ(rgb.m_pBits[98301], 3);
    EXPECT_TRUE(host.MessageBoxes().empty());

    WriteBytes(dir.file("idx.bmp"), BmpFile(64, 32, 8, 256, std::string(64 * 32, '\x07')));
    CDib idx(dir.file("idx.bmp").c_str());
    ASSERT_EQ(idx.GetWidth(), 64);
    EXPECT_EQ(idx.GetColorCount(), 256);
    EXPECT_EQ(idx.m_nColorCount, 256);
    EXPECT_EQ(idx.m_pPalette[7].rgbGreen, 248);
    EXPECT_EQ(idx.m_pBits[0], 7);
    EXPECT_EQ(idx.m_pHeader->biClrUsed, 256u);

    WriteBytes(dir.file("tiny.bmp"), BmpFile(2, 2, 24, 0, std::string(16, 'x')));
    EXPECT_EQ(CDib(dir.file("tiny.bmp").c_str()).GetWidth(), 2);
}

TEST_F(DibTest, RefusedFilesLeaveTheBitmapEmpty) {
    const std::string depth = "位图的色彩模式请设定为 24bit RGB 或者 256色。";
    const std::string sides = "位图的宽度和高度，请设定为2的n。";
    std::string full24 = BmpFile(256, 128, 24, 0, std::string(98304, 'a'));
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"16bit", BmpFile(64, 64, 16, 0, std::string(64 * 64 * 2, 'a')), depth},
        {"odd", BmpFile(100, 100, 24, 0, std::string(300 * 100, 'a')), sides},
        {"huge", BmpFile(2048, 2048, 24, 0, std::string(16, 'a')), sides},
        {"notbm", "XM" + full24.substr(2), "Not a bitmap file"},
        {"truncated", full24.substr(0, full24.size() - 1), "Not a bitmap file"},
        {"inflated", BmpFile(256, 128, 24, 0, std::string(98304, 'a'), 0x7FFFFFF0u), "Not a bitmap file"},
        {"palette", BmpFile(64, 32, 8, 0, std::string(64 * 32, 'a'), 0, 100000), "Not a bitmap file"},
        {"header", full24.substr(0, 30), "Not a bitmap file"},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.file(std::string(c.name) + ".bmp"), c.bytes);
        CDib dib((dir.file(std::string(c.name) + ".bmp")).c_str());
        EXPECT_EQ(dib.GetWidth(), 0) << c.name;
        EXPECT_EQ(dib.GetImageSize(), 0) << c.name;
        EXPECT_EQ(dib.m_pBits, nullptr) << c.name;
        EXPECT_EQ(Text(host.MessageBoxes()), c.message) << c.name;
    }
    CDib white(FixturePath("white.bmp").c_str());
    EXPECT_EQ(white.GetWidth(), 0);
    EXPECT_EQ(Text(host.MessageBoxes()), sides);
    CDib faerie(FixturePath("faerie2.bmp").c_str());
    EXPECT_EQ(faerie.GetWidth(), 0);
    EXPECT_EQ(Text(host.MessageBoxes()), sides);
    CDib missing(dir.file("nowhere.bmp").c_str());
    EXPECT_EQ(missing.GetWidth(), 0);
    EXPECT_EQ(Text(host.MessageBoxes()).rfind("The data file could not be opened because of this error: ", 0), 0u);
}

TEST_F(DibTest, ArchiveFormAndRoundTrip) {
    WriteBytes(dir.file("idx.bmp"), BmpFile(4, 2, 8, 256, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)));
    CDib dib(dir.file("idx.bmp").c_str());
    ASSERT_EQ(dib.GetWidth(), 4);
    CArchive out;
    dib.Serialize(out);
    std::string stored(out.GetBuffer().begin(), out.GetBuffer().end());
    Bytes want;
    want.u32(1).u32(40).u32(4).u32(2).u32(256).u32(8).u16(8).u32(0).u32(0).u16(1).u32(2835).u32(2835);
    want.raw(std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    for (int i = 0; i < 256; ++i) want.u8(i).u8(255 - i).u8(i / 2).u8(0);
    want.u32(256);
    EXPECT_EQ(stored, want.b);

    CArchive in(out.GetBuffer());
    CDib back;
    back.Serialize(in);
    EXPECT_EQ(back.GetWidth(), 4);
    EXPECT_EQ(back.m_nColorCount, 256);
    EXPECT_EQ(back.m_pBits[7], 8);
    CArchive again;
    back.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());

    // As an object in a model file, and an empty bitmap.
    CArchive objects;
    CDib empty;
    objects << static_cast<const CObject*>(&dib) << static_cast<const CObject*>(&empty);
    CArchive objectsIn(objects.GetBuffer());
    CDib* a = objectsIn.ReadObjectOf<CDib>();
    CDib* b = objectsIn.ReadObjectOf<CDib>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetHeight(), 2);
    EXPECT_TRUE(b->IsEmpty());
    delete a;
    delete b;
}

TEST_F(DibTest, ArchivedSizesAreCheckedBeforeUse) {
    auto record = [](uint32_t size, uint32_t clrUsed, uint32_t sizeImage, size_t present) {
        Bytes r;
        r.u32(1).u32(size).u32(4).u32(2).u32(clrUsed).u32(sizeImage).u16(8).u32(0).u32(0).u16(1).u32(0).u32(0);
        r.raw(std::string(present, '\x01'));
        return r.b;
    };
    for (const std::string& bytes : {record(40, 0, 8, 4), record(40, 0, 0x7FFFFFFF, 8), record(40, 5000, 8, 8),
                                     record(12, 0, 8, 12), record(40, 0, 2, 6)}) {
        CArchive in(bytes.data(), bytes.size());
        CDib dib;
        EXPECT_THROW(dib.Serialize(in), CArchiveException);
        EXPECT_TRUE(dib.IsEmpty());
    }
}

}  // namespace
