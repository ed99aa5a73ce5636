// Whole-file reads and writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/ScratchDir.h"
#include "fw/Archive.h"

namespace {

TEST(FileBytes, RoundTripsAndRefusesWhatIsNoFile) {
    ScratchDir scratch;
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
