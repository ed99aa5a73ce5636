#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ConnectionInfo.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"
#include "common/ElementRecordBytes.h"
#include "fw/Archive.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"

namespace {

void ReadRecord(CGLElement& e, const std::vector<uint8_t>& bytes, bool header = true) {
    CArchive in(bytes);
    in.m_bVersionHeader = header;
    e.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
}

} // namespace

TEST(ElementRecord, OlderVersionsReadTheirItems) {
    // Version 9 has no scale factors: all three take the uniform scale. Before version 7 there is
    // no uniform scale either, and the default 1.0 stays.
    struct Case { int version; float scaleX, scaleY, scaleZ; };
    for (Case c : {Case{21, 1.5f, 1.75f, 2.0f}, Case{10, 1.5f, 1.75f, 2.0f}, Case{9, 2.5f, 2.5f, 2.5f},
                   Case{6, 1.0f, 1.0f, 1.0f}, Case{1, 1.0f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.version);
        CGLElement e;
        ReadRecord(e, BuildRecord(c.version, RecordValues{}));
        EXPECT_EQ(e.GetLoadedVersion(), c.version);
        EXPECT_FLOAT_EQ(e.GetScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(e.GetScaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(e.GetScaleZ(), c.scaleZ);
        EXPECT_EQ(e.GetName(), "CONV_00001");
        EXPECT_EQ(e.GetElementNumber(), 7);
        EXPECT_FLOAT_EQ(e.GetLength(), 12.0f);
        EXPECT_FLOAT_EQ(e.GetZ(), 20.0f);
        EXPECT_FLOAT_EQ(e.GetYRotation(), 90.0f);
        EXPECT_EQ(e.GetDestination(), "DEST");
        EXPECT_EQ(e.GetAreaName(), c.version > 4 ? "AREA" : "");
    }
}

TEST(ElementRecord, LayerValuesOfOldRecords) {
    struct Case { int version, stored, loaded; };
    for (Case c : {Case{8, 3, 8}, Case{8, 300, 44}, Case{8, 20, 20}, Case{8, 0, 1}, Case{9, 3, 3}, Case{9, 300, 300}}) {
        SCOPED_TRACE(c.stored);
        RecordValues r;
        r.layer = c.stored;
        CGLElement e;
        ReadRecord(e, BuildRecord(c.version, r));
        EXPECT_EQ(e.GetLayerMask(), c.loaded);
    }
}

TEST(ElementRecord, WriterGivesTheCurrentLayoutByteForByte) {
    RecordValues r;
    CGLElement source;
    ReadRecord(source, BuildRecord(21, r));
    CArchive out;
    source.Serialize(out);

    // The writer always writes both drawing records as objects (new class, schema, name, record).
    CDXFDataEntry data;
    CDXFFileEntry drawing;
    CArchive objects;
    objects.WriteObject(&data);
    objects.WriteObject(&drawing);
    r.drawingObjects = objects.GetBuffer();
    EXPECT_EQ(out.GetBuffer(), BuildRecord(21, r));

    CGLElement back;
    ReadRecord(back, out.GetBuffer());
    EXPECT_NE(back.GetDxfData(), nullptr);
    EXPECT_NE(back.GetDxfDrawing(), nullptr);
    EXPECT_FLOAT_EQ(back.GetScaleY(), 1.75f);
}

TEST(ElementRecord, LegacyRecordsAndTheirLinkLists) {
    // Element version 7 has no link lists; version 8 has them.
    for (int v : {7, 8}) {
        CGLElement e;
        ReadRecord(e, BuildRecord(v, RecordValues{}, true), false);
        EXPECT_EQ(e.GetName(), "CONV_00001");
        EXPECT_EQ(e.GetLegacyVersion(), v);
    }
    CGLElement e;
    CArchive out;
    out.m_bVersionHeader = false;
    e.Serialize(out);
    CGLElement back;
    ReadRecord(back, out.GetBuffer(), false);
    EXPECT_EQ(back.GetLegacyVersion(), 8);
}

TEST(ElementRecord, ConnectionsSelfReferenceAndMaskedWrite) {
    CGLElement a, b;
    a.SetDeviceNameEx("A", FALSE);
    b.SetDeviceNameEx("B", FALSE);
    a.SetNextDevice(&a);  // a next device that is the element itself loads as none
    a.SetPreviousDevice(&b);
    a.AddControlLink1("ControlConnect1", &b);
    a.SetAttribute("colour", "red");
    CArchive out;
    out.WriteObject(&a);
    CArchive in(out.TakeBuffer());
    CGLElement* back = in.ReadObjectOf<CGLElement>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetNextDevice(), nullptr);
    CGLElement* previous = back->GetPreviousDevice();
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->GetName(), "B");
    ASSERT_EQ(back->GetControlLinks1().GetCount(), 1);
    EXPECT_EQ(static_cast<CLinkInfo*>(back->GetControlLinks1().GetHead())->m_pElement, previous);
    CString colour;
    EXPECT_TRUE(back->LookupAttribute("colour", colour));
    EXPECT_EQ(colour, "red");
    delete back;
    delete previous;

    // Writing a subset without b: the previous device is written as none, the element keeps it.
    CObList subset;
    subset.AddTail(&a);
    a.SetNextDevice(nullptr);
    a.MaskExternalConnections(&subset);
    CArchive masked;
    masked.WriteObject(&a);
    a.DeleteConnectionInfo();
    a.SetWriteMask(0);
    EXPECT_EQ(a.GetPreviousDevice(), &b);
    CArchive in2(masked.TakeBuffer());
    CGLElement* copy = in2.ReadObjectOf<CGLElement>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPreviousDevice(), nullptr);
    EXPECT_EQ(copy->GetControlLinks1().GetCount(), 0);
    delete copy;
}

TEST(ElementRecord, DamagedRecordsAreArchiveErrors) {
    std::vector<uint8_t> bytes = BuildRecord(21, RecordValues{});
    for (size_t cut : {size_t(0), size_t(3), bytes.size() / 2, bytes.size() - 1}) {
        CGLElement e;
        CArchive in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        EXPECT_THROW(e.Serialize(in), CArchiveException);
    }
    // A child count far beyond the bytes present is refused before anything is allocated.
    bytes[bytes.size() - 10] = 0xFF;
    bytes[bytes.size() - 9] = 0xFF;
    bytes.insert(bytes.end() - 8, {0xFF, 0xFF, 0xFF, 0x0F});
    CGLElement e;
    CArchive in(bytes);
    EXPECT_THROW(e.Serialize(in), CArchiveException);
}
