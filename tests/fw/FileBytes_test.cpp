// Whole-file reads and writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "common/ScratchDir.h"
#include "fw/Archive.h"
#include "fw/FileImage.h"

namespace {

// Relative names in these tests count from the test's scratch folder, made current for it.
TEST(FileBytes, RoundTripsAndRefusesWhatIsNoFile) {
    ScratchDir scratch;
    std::filesystem::current_path(scratch.path());
    const std::vector<uint8_t> bytes = {0, 1, 0xFF, 0x0D, 0x0A};
    ASSERT_TRUE(fw::WriteFileBytes("a.bin", bytes));
    std::vector<uint8_t> read;
    ASSERT_TRUE(fw::ReadFileBytes("a.bin", read));
    EXPECT_EQ(read, bytes);
    ASSERT_TRUE(fw::WriteFileBytes("empty.bin", {}));
    ASSERT_TRUE(fw::ReadFileBytes("empty.bin", read));
    EXPECT_TRUE(read.empty());

    // A missing file and a folder (which opens as a stream of no real size) are refused.
    std::filesystem::create_directory("folder");
    read = {7};
    EXPECT_FALSE(fw::ReadFileBytes("missing.bin", read));
    EXPECT_FALSE(fw::ReadFileBytes("folder", read));
    EXPECT_FALSE(fw::ReadFileBytes("folder/", read));
}

}  // namespace

namespace {

TEST(FileBytes, BlockReadMatchesAndRefusesWhatIsNoFile) {
    ScratchDir scratch;
    std::filesystem::current_path(scratch.path());
    std::vector<uint8_t> bytes(3 << 20);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 131 + (i >> 12));
    ASSERT_TRUE(fw::WriteFileBytes("big.bin", bytes));
    std::unique_ptr<uint8_t[]> block;
    size_t size = 0;
    ASSERT_TRUE(fw::ReadFileBlock("big.bin", block, size));
    ASSERT_EQ(size, bytes.size());
    EXPECT_EQ(std::vector<uint8_t>(block.get(), block.get() + size), bytes);

    ASSERT_TRUE(fw::WriteFileBytes("empty.bin", {}));
    ASSERT_TRUE(fw::ReadFileBlock("empty.bin", block, size));
    EXPECT_EQ(size, 0u);
    std::filesystem::create_directory("folder");
    EXPECT_FALSE(fw::ReadFileBlock("missing.bin", block, size));
    EXPECT_FALSE(fw::ReadFileBlock("folder", block, size));
}

}  // namespace

namespace {

// Sizes around a page and around the 2 MiB boundary the image aligns large files to.
TEST(FileImage, ReadsEveryByteOfFilesOfAnySize) {
    ScratchDir scratch;
    std::filesystem::current_path(scratch.path());
    for (size_t length : {size_t(0), size_t(1), size_t(4096), size_t(4097), size_t(2 << 20) - 1, size_t(2 << 20),
                          size_t(5 << 20) + 3}) {
        std::vector<uint8_t> bytes(length);
        for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(i * 131 + (i >> 12));
        ASSERT_TRUE(fw::WriteFileBytes("file.bin", bytes));
        fw::FileImage image;
        ASSERT_TRUE(image.Read("file.bin")) << length;
        ASSERT_EQ(image.Size(), length);
        EXPECT_EQ(std::vector<uint8_t>(image.Data(), image.Data() + image.Size()), bytes) << length;
        // Read again into the same image (the earlier pages are given back).
        ASSERT_TRUE(image.Read("file.bin")) << length;
        EXPECT_EQ(image.Size(), length);
    }
}

TEST(FileImage, RefusesWhatIsNoFileAndIsEmptyThen) {
    ScratchDir scratch;
    std::filesystem::current_path(scratch.path());
    ASSERT_TRUE(fw::WriteFileBytes("a.bin", {1, 2, 3}));
    std::filesystem::create_directory("folder");
    fw::FileImage image;
    ASSERT_TRUE(image.Read("a.bin"));
    for (const char* path : {"missing.bin", "folder", "folder/"}) {
        EXPECT_FALSE(image.Read(path)) << path;
        EXPECT_EQ(image.Size(), 0u) << path;
        EXPECT_EQ(image.Data(), nullptr) << path;
    }
}

}  // namespace
