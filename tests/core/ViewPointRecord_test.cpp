// The stored form of a camera record: the current layout with its data version, every older
// version's layout, and the six floats of files without the model header.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/LittleEndianBytes.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ViewPoint.h"
#include "fw/Archive.h"

namespace {

// Builds the eight bytes of a double, low word first, from its bit pattern.
std::string F64(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return le::U32(uint32_t(bits)) + le::U32(uint32_t(bits >> 32));
}
// A date-time or span: its status, then its value.
std::string Moment(double value) { return le::U32(0) + F64(value); }

// The order is distance, target x, y and z, elevation, azimuth, with six different values so that
// swapped fields show up.
std::string CameraFloats() {
    std::string s;
    for (float f : {12.5f, 1.0f, 2.0f, 3.0f, 45.0f, -30.0f}) s += le::F32(f);
    return s;
}

// The fields of a record, as far as the data version keeps them.
std::string RecordBytes(int version) {
    // The version number leads and decides which of the later blocks are present; each block is
    // only ever appended after the older ones.
    std::string s = le::U32(uint32_t(version)) + CameraFloats();
    // Start time, end time and the flag that the end is valid.
    if (version > 1) s += Moment(36000.25) + Moment(36000.5) + le::U32(1);
    if (version > 2) s += le::F32(0.065f) + le::F32(0.4f) + le::F32(0.07f);
    // The layer mask and the repeat flag.
    if (version >= 4) s += le::U32(6) + le::U32(1);
    if (version > 4) s += Moment(0.125);
    if (version > 5) s += le::U32(1);
    // A null object reference takes two zero bytes in the archive.
    if (version > 6) s += le::U16(0);  // no camera element
    return s;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

void ExpectCamera(const CViewPoint& r) {
    EXPECT_FLOAT_EQ(r.m_fDistance, 12.5f);
    EXPECT_FLOAT_EQ(r.m_fTargetX, 1.0f);
    EXPECT_FLOAT_EQ(r.m_fTargetY, 2.0f);
    EXPECT_FLOAT_EQ(r.m_fTargetZ, 3.0f);
    EXPECT_FLOAT_EQ(r.m_fElevation, 45.0f);
    EXPECT_FLOAT_EQ(r.m_fAzimuth, -30.0f);
}

TEST(ViewPointRecordTest, CurrentLayoutReadsEveryFieldAndWritesTheSameBytes) {
    CArchive in(Bytes(RecordBytes(7)));
    CViewPoint r;
    r.Serialize(in);
    ExpectCamera(r);
    // Start and end differ by a quarter, so reading them in the wrong order would fail.
    EXPECT_DOUBLE_EQ(r.m_startTime.m_dt, 36000.25);
    EXPECT_DOUBLE_EQ(r.m_endTime.m_dt, 36000.5);
    EXPECT_EQ(r.m_bEndValid, 1);
    EXPECT_FLOAT_EQ(r.m_fStereo[0], 0.065f);
    EXPECT_FLOAT_EQ(r.m_fStereo[1], 0.4f);
    EXPECT_FLOAT_EQ(r.m_fStereo[2], 0.07f);
    EXPECT_EQ(r.m_nLayerMask, 6);
    EXPECT_EQ(r.m_bRepeat, 1);
    EXPECT_DOUBLE_EQ(r.m_span.m_span, 0.125);
    EXPECT_EQ(r.m_bDifferenceMode, 1);
    EXPECT_EQ(r.m_pCameraElement, nullptr);

    CArchive out;
    r.Serialize(out);
    // Writing back must give the input bytes, which ties the writer's order to the reader's.
    EXPECT_EQ(out.TakeBuffer(), Bytes(RecordBytes(7)));
}

TEST(ViewPointRecordTest, OlderVersionsReadTheirFieldsAndDefaultTheRest) {
    // Each row gives the values expected after reading that version. Fields the version lacks keep
    // their defaults: layer mask 255, repeat and difference mode 0. The mask and repeat flag first
    // appear in version 4, the difference mode in version 6.
    struct Case {
        int version;
        int layerMask, repeat, differenceMode;
        bool times, stereo;
    } cases[] = {
        {1, 255, 0, 0, false, false}, {2, 255, 0, 0, true, false}, {3, 255, 0, 0, true, true},
        {4, 6, 1, 0, true, true},     {5, 6, 1, 0, true, true},    {6, 6, 1, 1, true, true},
    };
    for (const Case& c : cases) {
        CArchive in(Bytes(RecordBytes(c.version)));
        CViewPoint r;
        r.Serialize(in);
        ExpectCamera(r);
        EXPECT_EQ(r.m_nLayerMask, c.layerMask) << c.version;
        EXPECT_EQ(r.m_bRepeat, c.repeat) << c.version;
        EXPECT_EQ(r.m_bDifferenceMode, c.differenceMode) << c.version;
        EXPECT_EQ(r.m_bEndValid, c.times ? 1 : 0) << c.version;
        // Before version 3 the stereo values are missing from the bytes and stay 0.
        EXPECT_FLOAT_EQ(r.m_fStereo[2], c.stereo ? 0.07f : 0.0f) << c.version;
        // The whole record was read, nothing more.
        EXPECT_THROW({ int32_t extra; in >> extra; }, CArchiveException) << c.version;
    }
}

TEST(ViewPointRecordTest, FilesWithoutTheModelHeaderHoldSixFloats) {
    CArchive in(Bytes(CameraFloats()));
    // The flag must be set before reading. These bytes start with the distance, and a reader
    // expecting a version would take its bits for the version number.
    in.m_bVersionHeader = false;
    CViewPoint r;
    r.Serialize(in);
    ExpectCamera(r);
    EXPECT_EQ(r.m_nLayerMask, 255);  // shown on every layer when applied

    CArchive out;
    // Writing obeys the same flag and leaves out the version and all later fields.
    out.m_bVersionHeader = false;
    r.Serialize(out);
    EXPECT_EQ(out.TakeBuffer(), Bytes(CameraFloats()));
}

TEST(ViewPointRecordTest, ACameraNoLongerInTheModelIsWrittenAsNone) {
    CKorvexDoc doc;
    CGLElement gone;
    CViewPoint r;
    // The element exists but was not added to the document, so it stands for a camera that has
    // left the model.
    r.m_pCameraElement = &gone;
    CArchive out;
    // The archive needs the document so that Serialize can check whether the camera is still in
    // the model.
    out.m_pDocument = &doc;
    r.Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    // Guards the indexing below, where size() - 2 would wrap around on a shorter buffer.
    ASSERT_GE(bytes.size(), 2u);
    // The camera reference ends the record, so its two-byte null tag is the last thing written.
    EXPECT_EQ(bytes[bytes.size() - 2], 0);
    EXPECT_EQ(bytes[bytes.size() - 1], 0);
    doc.OnCloseDocument();
}

}  // namespace
