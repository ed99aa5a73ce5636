// The JPEG writer, read back with libjpeg: size, sampling factors, density, row order, and the
// library's errors.
#include "gfx/JpegFile.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// What Decode reads back from a file. densityUnit starts at -1 because 0 is a real header value,
// the one the first test expects, so an unread header cannot pass for it.
struct Decoded {
    int width = 0, height = 0;
    int h0 = 0, v0 = 0, h1 = 0, v1 = 0;
    int densityUnit = -1, xDensity = 0, yDensity = 0;
    J_COLOR_SPACE space = JCS_UNKNOWN;
    std::vector<BYTE> rgb;
};

// pub has to stay the first member: libjpeg hands error_exit a pointer to pub, and the cast back
// to DecodeError works only while both share one address.
struct DecodeError {
    jpeg_error_mgr pub;
    std::jmp_buf exitPoint;
};

// Answers false when the file does not open or libjpeg reports an error; out may then be partly
// filled.
bool Decode(const std::string& path, Decoded& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    jpeg_decompress_struct d;
    DecodeError err;
    d.err = jpeg_std_error(&err.pub);
    // libjpeg's default handler ends the process, and a replacement must not return to the
    // library, so this one jumps back into Decode.
    err.pub.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<DecodeError*>(c->err)->exitPoint, 1); };
    if (setjmp(err.exitPoint)) {
        jpeg_destroy_decompress(&d);
        std::fclose(f);
        return false;
    }
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    out.width = int(d.image_width);
    out.height = int(d.image_height);
    out.h0 = d.comp_info[0].h_samp_factor;
    out.v0 = d.comp_info[0].v_samp_factor;
    out.h1 = d.comp_info[1].h_samp_factor;
    out.v1 = d.comp_info[1].v_samp_factor;
    out.densityUnit = d.density_unit;
    out.xDensity = d.X_density;
    out.yDensity = d.Y_density;
    out.space = d.jpeg_color_space;
    // Chosen after the header is read, which sets the default, and before decompression starts.
    // YCbCr and RGB files then both come out as three bytes per pixel.
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    out.rgb.resize(size_t(out.width) * size_t(out.height) * 3);
    // output_scanline advances with each row read, and rows come top first: row 63 of a 64-wide
    // picture starts at byte 63 * 64 * 3 = 12096.
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = out.rgb.data() + size_t(d.output_scanline) * size_t(out.width) * 3;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(f);
    return true;
}

// 64 x 64, bottom row first: the last row of the buffer (the picture's top) is orange at its
// left, everything else dark blue.
std::vector<BYTE> Picture() {
    std::vector<BYTE> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = 20, px[i + 1] = 30, px[i + 2] = 120, px[i + 3] = 255;
    // An 8 x 8 patch: its first pixel, x = 0 and y = 56, starts at byte 56 * 64 * 4 = 14336. The
    // fourth byte stays 255.
    for (int y = 56; y < 64; ++y)
        for (int x = 0; x < 8; ++x) {
            BYTE* p = px.data() + (size_t(y) * 64 + size_t(x)) * 4;
            p[0] = 240, p[1] = 140, p[2] = 20;
        }
    return px;
}

class JpegFileTest : public ::testing::Test {
protected:
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
};

TEST_F(JpegFileTest, WritesBaselineYCbCrWithLumaSampledTwice) {
    // Loading twice succeeds both times, and the single unload at the end is enough to undo both.
    EXPECT_TRUE(LoadJpegLibrary("jpeg62.dll"));
    EXPECT_TRUE(LoadJpegLibrary("jpeg62.dll"));
    std::vector<BYTE> px = Picture();
    // 3 is libjpeg's JCS_YCbCr; the 2 comes back as both luma sampling factors.
    ASSERT_TRUE(WriteJpegFile(dir.file("a.jpg").c_str(), px.data(), 64, 64, 3, 2, 80));
    std::string bytes = ReadBytes(dir.file("a.jpg"));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(BYTE(bytes[0]), 0xFF);
    EXPECT_EQ(BYTE(bytes[1]), 0xD8);
    Decoded d;
    ASSERT_TRUE(Decode(dir.file("a.jpg"), d));
    EXPECT_EQ(d.width, 64);
    EXPECT_EQ(d.height, 64);
    EXPECT_EQ(d.space, JCS_YCbCr);
    EXPECT_EQ(d.h0, 2);
    EXPECT_EQ(d.v0, 2);
    EXPECT_EQ(d.h1, 1);
    EXPECT_EQ(d.v1, 1);
    // Unit 0 means the densities carry no unit and give only the pixel's aspect, here 100:100, or
    // square.
    EXPECT_EQ(d.densityUnit, 0);
    EXPECT_EQ(d.xDensity, 100);
    EXPECT_EQ(d.yDensity, 100);
    // The top-left pixel is the buffer's last row's first pixel; the bottom-left the first row's.
    EXPECT_NEAR(d.rgb[0], 240, 8);
    EXPECT_NEAR(d.rgb[1], 140, 8);
    EXPECT_NEAR(d.rgb[2], 20, 8);
    size_t bottom = size_t(63) * 64 * 3;
    EXPECT_NEAR(d.rgb[bottom], 20, 8);
    EXPECT_NEAR(d.rgb[bottom + 2], 120, 8);
    // The caller's buffer was compacted in place.
    EXPECT_EQ(px[3], 20);
    UnloadJpegLibrary();
    EXPECT_FALSE(IsJpegLibraryLoaded());
}

TEST_F(JpegFileTest, RgbIgnoresTheSamplingAndErrorsAnswerFalseWithTheLibrarysText) {
    std::vector<BYTE> px = Picture();
    ASSERT_TRUE(WriteJpegFile(dir.file("rgb.jpg").c_str(), px.data(), 64, 64, 2, 4, 10));
    Decoded d;
    ASSERT_TRUE(Decode(dir.file("rgb.jpg"), d));
    EXPECT_EQ(d.space, JCS_RGB);
    EXPECT_EQ(d.h0, 1);
    EXPECT_EQ(d.v0, 1);
    EXPECT_TRUE(host.MessageBoxes().empty());

    // The write before packed px to three bytes per pixel, so each further write needs a fresh
    // picture.
    px = Picture();
    EXPECT_FALSE(WriteJpegFile(dir.file("missing/a.jpg").c_str(), px.data(), 64, 64, 3, 2, 80));
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "Output file write error --- out of disk space?");

    // A colour space the library does not know: its own message, no file left open.
    px = Picture();
    EXPECT_FALSE(WriteJpegFile(dir.file("bad.jpg").c_str(), px.data(), 64, 64, 42, 2, 80));
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_FALSE(host.MessageBoxes()[1].text.IsEmpty());
}

}  // namespace
