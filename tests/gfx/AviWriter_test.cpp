// The movie writer: the file it makes, byte for byte, read back frame by frame; frames of another
// size; the file size limit.
#include <gtest/gtest.h>

#include <cstring>

#include "common/FileBytes.h"
#include "common/LittleEndianBytes.h"
#include "common/ScratchDir.h"
#include "gfx/AviWriter.h"

namespace {

using namespace le;

// Rows are padded to whole 32-bit words, which biSizeImage must include: at w = 5, (120 + 31) / 32
// = 4 words or 16 bytes a row, and 48 bytes for 3 rows.
BITMAPINFOHEADER Header(int w, int h) {
    BITMAPINFOHEADER hd{};
    hd.biSize = 40;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = 24;
    hd.biSizeImage = DWORD(((w * 24 + 31) / 32) * 4 * h);
    return hd;
}

std::string HeaderBytes(int w, int h) {
    const BITMAPINFOHEADER hd = Header(w, h);
    return std::string(reinterpret_cast<const char*>(&hd), sizeof hd);
}

// A movie file as the format's tables lay it out: one stream of full 24-bit frames.
std::string ExpectedMovie(int w, int h, int rate, const std::vector<std::string>& frames) {
    // The first frame sets the image size for the stream header and the byte rate, so the list
    // must not be empty (at() throws) and the frames must be equally long.
    const uint32_t image = uint32_t(frames.at(0).size());
    std::string strh = "strh" + U32(56) + "vids" + "DIB " + U32(0) + U16(0) + U16(0) + U32(0) + U32(1) +
                       U32(rate) + U32(0) + U32(uint32_t(frames.size())) + U32(image) + U32(0xFFFFFFFF) + U32(0) +
                       U16(0) + U16(0) + U16(w) + U16(h);
    std::string strf = "strf" + U32(40) + HeaderBytes(w, h);
    // A LIST length counts its four-letter type as well as its chunks, hence the 4, but not the
    // "LIST" tag or the length field.
    std::string strl = "LIST" + U32(uint32_t(4 + strh.size() + strf.size())) + "strl" + strh + strf;
    // The time per frame is in whole microseconds, rounded down: 1000000 / 15 = 66666. The byte
    // rate for 48-byte frames is 48 * 15 = 720. The flag 0x10 announces the index.
    std::string avih = "avih" + U32(56) + U32(1000000 / rate) + U32(image * rate) + U32(0) + U32(0x10) +
                       U32(uint32_t(frames.size())) + U32(0) + U32(1) + U32(image) + U32(w) + U32(h) + U32(0) +
                       U32(0) + U32(0) + U32(0);
    std::string hdrl = "LIST" + U32(uint32_t(4 + avih.size() + strl.size())) + "hdrl" + avih + strl;
    std::string movi = "movi", idx1;
    for (const std::string& f : frames) {
        // The entry is made before the frame is appended, so movi.size() is still the offset of
        // the frame's own chunk header, counted from the word "movi". With 48-byte frames the
        // offsets run 4, 60, 116. Here 0x10 marks a key frame.
        idx1 += "00db" + U32(0x10) + U32(uint32_t(movi.size())) + U32(uint32_t(f.size()));
        movi += "00db" + U32(uint32_t(f.size())) + f;
    }
    std::string body = "AVI " + hdrl + "LIST" + U32(uint32_t(movi.size())) + movi + "idx1" +
                       U32(uint32_t(idx1.size())) + idx1;
    return "RIFF" + U32(uint32_t(body.size())) + body;
}

class AviWriterTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    // Initialised from scratch, so it must stay declared after it.
    std::string path = scratch.file("movie.avi");
};

TEST_F(AviWriterTest, WritesTheFramesAsAnIndexedStreamOfKeyFrames) {
    // 5 x 3 pixels: rows of 15 bytes padded to 16.
    std::vector<std::string> frames;
    for (char c : {'\x11', '\x22', '\x33'}) frames.emplace_back(48, c);
    // With -1 for width and height the writer takes the size from the first frame; GetWidth gives
    // 5 below.
    CAviWriter writer(path.c_str(), -1, -1, 24, 15, 1.0);
    EXPECT_EQ(writer.GetCompressionRecord()->fccHandler, MakeFourCC('D', 'I', 'B', ' '));
    EXPECT_EQ(writer.GetCompressionRecord()->lQ, -1);
    const BITMAPINFOHEADER hd = Header(5, 3);
    for (const std::string& f : frames) ASSERT_TRUE(writer.WriteFrame(hd, reinterpret_cast<const BYTE*>(f.data())));
    EXPECT_EQ(writer.GetFrameCount(), 3);
    EXPECT_EQ(writer.GetWidth(), 5);
    writer.Close();
    EXPECT_TRUE(writer.IsOk());
    // Close sets the count back to zero but leaves the ok flag as it was.
    EXPECT_EQ(writer.GetFrameCount(), 0);
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes, ExpectedMovie(5, 3, 15, frames));

    // Read back through the index: each entry points at its sample in the movi list.
    const size_t movi = bytes.find("movi");
    const size_t idx1 = bytes.find("idx1");
    ASSERT_NE(movi, std::string::npos);
    ASSERT_NE(idx1, std::string::npos);
    for (size_t i = 0; i < frames.size(); ++i) {
        uint32_t offset, size;
        // Skip the idx1 tag and length (8 bytes), then 16 bytes per entry. Within an entry the id
        // and flags fill 8 bytes, the offset stands at 8 and the size at 12. Copying avoids an
        // unaligned read.
        std::memcpy(&offset, bytes.data() + idx1 + 8 + 16 * i + 8, 4);
        std::memcpy(&size, bytes.data() + idx1 + 8 + 16 * i + 12, 4);
        EXPECT_EQ(bytes.substr(movi + offset, 4), "00db");
        EXPECT_EQ(bytes.substr(movi + offset + 8, size), frames[i]);
    }

    // The next recording writes a new file of the same name.
    writer.Configure(path.c_str(), 5, 3, 24, 50, 2.0, writer.GetCompressionRecord());
    ASSERT_TRUE(writer.WriteFrame(hd, reinterpret_cast<const BYTE*>(frames[2].data())));
    writer.Close();
    // Just one frame at the new rate is expected, so anything left over from the three-frame
    // recording would break the equality.
    EXPECT_EQ(ReadBytes(path), ExpectedMovie(5, 3, 50, {frames[2]}));
}

TEST_F(AviWriterTest, AFrameOfAnotherSizeIsRefusedAndTheRecordingGoesOn) {
    CAviWriter writer(path.c_str(), 5, 3, 24, 15, 1.0);
    const std::string frame(48, '\x40');
    const BYTE* bits = reinterpret_cast<const BYTE*>(frame.data());
    EXPECT_TRUE(writer.WriteFrame(Header(5, 3), bits));
    // A 6 x 3 frame would take 60 bytes and bits holds 48, so the refusal has to come before the
    // pixels are read. The flag stays set, unlike at the size limit.
    EXPECT_FALSE(writer.WriteFrame(Header(6, 3), bits));
    EXPECT_TRUE(writer.IsOk());
    EXPECT_TRUE(writer.WriteFrame(Header(5, 3), bits));
    writer.Close();
    EXPECT_EQ(ReadBytes(path), ExpectedMovie(5, 3, 15, {frame, frame}));
}

TEST_F(AviWriterTest, AtTheSizeLimitFramesAreRefusedAndTheFileStaysReadable) {
    const std::string frame(48, '\x55');
    const BYTE* bits = reinterpret_cast<const BYTE*>(frame.data());
    // Room for two frames with their index entries, not for three.
    const uint64_t oneFrame = ExpectedMovie(5, 3, 15, {frame}).size();
    const uint64_t twoFrames = ExpectedMovie(5, 3, 15, {frame, frame}).size();
    CAviWriter writer(path.c_str(), -1, -1, 24, 15, 1.0);
    // The difference between the two files is one frame's cost: 8 bytes of chunk header, 48 of
    // pixels and 16 of index entry, 72 in all. The limit is thus one byte less than a three-frame
    // file.
    writer.SetFileLimit(twoFrames + (twoFrames - oneFrame) - 1);
    EXPECT_TRUE(writer.WriteFrame(Header(5, 3), bits));
    EXPECT_TRUE(writer.WriteFrame(Header(5, 3), bits));
    EXPECT_FALSE(writer.WriteFrame(Header(5, 3), bits));
    EXPECT_FALSE(writer.IsOk());
    // A cleared flag refuses every later frame.
    EXPECT_FALSE(writer.WriteFrame(Header(5, 3), bits));
    // Close still completes the two accepted frames into a whole movie, index included, without
    // setting the flag again.
    writer.Close();
    EXPECT_FALSE(writer.IsOk());
    EXPECT_EQ(ReadBytes(path), ExpectedMovie(5, 3, 15, {frame, frame}));
}

TEST_F(AviWriterTest, AFileThatCannotBeMadeClearsTheFlag) {
    CAviWriter writer(scratch.file("no/such/folder/movie.avi").c_str(), -1, -1, 24, 15, 1.0);
    const std::string frame(48, '\x55');
    EXPECT_FALSE(writer.WriteFrame(Header(5, 3), reinterpret_cast<const BYTE*>(frame.data())));
    EXPECT_FALSE(writer.IsOk());
}

}  // namespace
