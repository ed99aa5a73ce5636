#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ConnectionInfo.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"
#include "fw/Archive.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"

namespace {

// The element base record written item by item as the table of the record gives it, for any
// version: the values are recognisable per item so that a misplaced field shows.
struct RecordValues {
    int layer = 4;
    float uniformScale = 2.5f;
    float scale[3] = {1.5f, 1.75f, 2.0f};
    CString name = "CONV_00001";
    int number = 7;
    std::vector<uint8_t> drawingObjects;  // item 29 from version 20 on; two null references when empty
};

std::vector<uint8_t> BuildRecord(int v, const RecordValues& r, bool legacy = false) {
    CArchive ar;
    auto ints = [&](std::initializer_list<int> values) { for (int x : values) ar << int32_t(x); };
    auto floats = [&](std::initializer_list<float> values) { for (float x : values) ar << x; };
    auto nulls = [&](int n) { while (n--) ar << uint16_t(0); };
    if (legacy) {
        ar.WriteCount(0), ar.WriteCount(0), ar.WriteCount(0);  // the three child lists
        ar << CString("Version4");
        ints({0, v});
    } else {
        ints({v});                                        // 1 version
    }
    ar << CString("BC");                                  // 2 barcode
    ints({1});                                            // 3 stopped
    ints({0, 5, 0, 6, 7, 1, 1, 0, 1});                    // 4 locked .. display flag 4
    floats({0.25f, 11.0f});                               // 5 colour 1 blue, spare 7
    ar << r.name;                                         // 6 name
    floats({3.5f});                                       // 7 entry space
    ints({2});                                            // 8 type flag
    floats({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1.25f, 9.0f, 8.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f});  // 9
    ints({r.number, 3});                                  // 10 number, previous number
    floats({0.75f, 2.0f, 12.0f});                         // 11 colour 1 green, height, length
    ints({1, 2, 3, 0, 4, 1, r.layer});                    // 12 bank .. layer mask
    nulls(4);                                             // 13 branch next, load, load 2, next
    ints({1});                                            // 14 power
    nulls(8);                                             // 15 parent .. figure model
    floats({0.5f});                                       // 16 colour 1 red
    ints({1, 0, 9});                                      // 17 drawable, selected, spare 1
    ar << CString("DEST") << r.name << CString("SUB") << CString("NOTE");  // 18
    floats({1.5f, 10.0f, 0.0f, 0.0f, 90.0f, 20.0f, 0.0f});  // 19 width, position and rotation
    ints({0});                                            // 20 selected again
    if (legacy) {
        if (v > 7) ar.WriteCount(0), ar.WriteCount(0);   // link lists
        return ar.TakeBuffer();
    }
    if (v > 1) {
        for (int i = 0; i < 6; ++i) ar << float(i);       // 21 segment 0
        for (int i = 0; i < 12; ++i) ar << float(10 + i); // 22 segments, column by column
    }
    if (v > 2) floats({0.1f, 0.2f, 0.3f});               // 23 reference point
    if (v > 3) ar.WriteCount(0), ar.WriteCount(0);       // 24 control links
    if (v > 4) ar << CString("AREA");                     // 25 area name
    if (v > 5) ints({12});                                // 26 capacity
    if (v > 6) floats({r.uniformScale});                  // 27 uniform scale
    if (v > 7) {
        floats({0.0f, 0.0f, 0.0f});                       // 28 model size
        if (v < 20) {                                     // 29 drawing records in place
            ints({1, 0});
            floats({1.0f, 1.0f, 1.0f, 1.0f});
            ar << CString("");
            ar.WriteCount(0);
            ints({2});
        } else if (r.drawingObjects.empty()) {
            nulls(2);
        } else {
            ar.Write(r.drawingObjects.data(), r.drawingObjects.size());
        }
    }
    if (v >= 10) floats({r.scale[0], r.scale[1], r.scale[2]});  // 30 scales
    if (v > 10) nulls(2);                                 // 31 branch next 2, previous branch 2
    if (v > 11) nulls(1);                                 // 32 attributes
    if (v > 12) nulls(1);                                 // 33 3DS model
    if (v > 14) ints({0});                                // 34 view state
    if (v > 16) ints({0});                                // 35 flags
    if (v > 18) floats({0, 0, 0, 0, 0, 0});               // 36 model offset and rotation
    if (v > 20) floats({1.0f});                           // 37 alpha
    ar.WriteCount(0), ar.WriteCount(0), ar.WriteCount(0); // 38 child lists
    ar.WriteCount(0), ar.WriteCount(0);                   // 39 link lists
    return ar.TakeBuffer();
}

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
