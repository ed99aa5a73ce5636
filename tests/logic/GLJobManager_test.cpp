// The job manager in its present form: a model record of one is refused with an archive error,
// never misread or written short.
#include <gtest/gtest.h>

#include <vector>

#include "fw/Archive.h"
#include "logic/GLJobManager.h"

namespace {

TEST(GLJobManager, ItsModelRecordIsRefusedBothWays) {
    CGLJobManager jm;
    CArchive out;
    EXPECT_THROW(out.WriteObject(&jm), CArchiveException);

    // A new-class record: tag, schema, name length, name.
    std::vector<uint8_t> bytes = {0xFF, 0xFF, 0x01, 0x00, 13, 0};
    for (char c : std::string("CGLJobManager")) bytes.push_back(uint8_t(c));
    CArchive in(bytes);
    EXPECT_THROW(in.ReadObject(nullptr), CArchiveException);
}

}  // namespace
