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

// ---- Figure models ---------------------------------------------------------------------------------

#include "common/LittleEndianBytes.h"
#include "core/GL3DSGraphic.h"
#include "core/ElementLoadTracker.h"
#include "gfx/BmfGraphic.h"

namespace {

// A BMF model object as the record holds it: new class "CBmfGraphic" (schema 1), version 1 (in
// files with the header), one mesh named "t" with one triangle.
std::vector<uint8_t> BmfObjectBytes(bool header = true) {
    std::string b = le::U16(0xFFFF) + le::U16(1) + le::U16(11) + "CBmfGraphic";
    if (header) b += le::U32(1);
    b += le::U16(1) + le::U32(0);
    b += le::U16(1) + std::string(1, char(1)) + "t";
    for (int i = 0; i < 12; ++i) b += le::F32(float(i) / 8);
    b += le::U16(3);
    for (int i = 0; i < 24; ++i) b += le::F32(float(i));
    b += le::U16(1) + le::U16(0) + le::U16(2) + le::U16(1);
    return std::vector<uint8_t>(b.begin(), b.end());
}

// A figure with one material and one triangle over three vertices.
CGL3DSGraphic* SmallFigure() {
    auto* figure = new CGL3DSGraphic;
    figure->GetVertices().resize(3);
    for (int i = 0; i < 3; ++i) figure->GetVertices()[size_t(i)].x = float(i);
    CGL3DSGraphic::Material m;
    m.name = "M";
    m.diffuse[0] = 0.5f;
    CGL3DSGraphic::Triangle t;
    t.index[0] = 0, t.index[1] = 1, t.index[2] = 2;
    m.triangles.push_back(t);
    m.indices = {0, 1, 2};
    figure->GetMaterials().push_back(m);
    figure->SetScale(0.25f, 0.5f, 0.75f);
    return figure;
}

} // namespace

TEST(ElementRecord, TheBmfModelSitsAfterTheGroupByteForByte) {
    RecordValues r;
    r.bmfObject = BmfObjectBytes();
    CGLElement source;
    ReadRecord(source, BuildRecord(21, r));
    ASSERT_NE(source.GetBmfModel(), nullptr);
    ASSERT_EQ(source.GetBmfModel()->m_pMeshes.size(), 1u);
    EXPECT_EQ(source.GetBmfModel()->m_pMeshes[0].triangles, (std::vector<uint16_t>{0, 2, 1}));
    EXPECT_EQ(source.GetBmfModel()->m_pMeshes[0].name, "");  // names are not kept

    CArchive out;
    source.Serialize(out);
    // The drawing records follow with the indices after the model's class and object.
    CDXFDataEntry data;
    CDXFFileEntry drawing;
    CBmfGraphic model;
    CArchive objects;
    objects.WriteObject(&model);
    const size_t before = objects.GetBuffer().size();
    objects.WriteObject(&data);
    objects.WriteObject(&drawing);
    r.drawingObjects.assign(objects.GetBuffer().begin() + long(before), objects.GetBuffer().end());
    // The name read back is gone: its length stays, its text is empty.
    std::vector<uint8_t> bmf = BmfObjectBytes();
    bmf.erase(bmf.begin() + 2 + 2 + 2 + 11 + 4 + 2 + 4 + 2 + 1);  // the name's one byte
    bmf[2 + 2 + 2 + 11 + 4 + 2 + 4 + 2] = 0;                          // its length prefix
    r.bmfObject = bmf;
    EXPECT_EQ(out.GetBuffer(), BuildRecord(21, r));

    // The legacy record carries it at the same place.
    r.bmfObject = BmfObjectBytes(false);
    CGLElement legacy;
    ReadRecord(legacy, BuildRecord(8, r, true), false);
    EXPECT_NE(legacy.GetBmfModel(), nullptr);
}

TEST(ElementRecord, The3dsFigureRoundTripsAndBelongsToItsHolderOnly) {
    CGLElement holder;
    holder.Set3dsModel(SmallFigure());
    CArchive out;
    holder.Serialize(out);

    CGLElement back;
    {
        CElementLoadTracker tracker;
        ReadRecord(back, out.GetBuffer());
        // The figure is the holder's, not an element of the model read.
        EXPECT_FALSE(tracker.IsLive(back.Get3dsModel()));
    }
    CGL3DSGraphic* figure = back.Get3dsModel();
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->IsHeldAsFigure());
    ASSERT_EQ(figure->GetMaterials().size(), 1u);
    EXPECT_EQ(figure->GetMaterials()[0].indices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(figure->GetVertices()[2].x, 2.0f);
    EXPECT_EQ(figure->GetScaleZ(), 0.75f);
    CArchive again;
    back.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());

    // Item 33 is the figure object: new class "CGL3DSGraphic" of schema 2.
    const std::string bytes(out.GetBuffer().begin(), out.GetBuffer().end());
    const std::string header = le::U16(0xFFFF) + le::U16(2) + le::U16(13) + "CGL3DSGraphic";
    EXPECT_NE(bytes.find(header), std::string::npos);

    // A record whose figure is a reference to a figure read before (two holders of one figure in a
    // damaged archive) is refused.
    CGLElement first, second;
    first.Set3dsModel(SmallFigure());
    second.Set3dsModel(first.Get3dsModel());
    CArchive twice;
    twice.WriteObject(&first);
    twice.WriteObject(&second);
    second.Clear3dsModel();
    CArchive in(twice.GetBuffer());
    auto* a = in.ReadObjectOf<CGLElement>();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->Get3dsModel(), nullptr);
    EXPECT_THROW(in.ReadObject(RUNTIME_CLASS(CGLElement)), CArchiveException);
    delete a;
}

namespace {

// An element that shows drawing records it is given (and deletes none of them).
class ShowingElement : public CGLElement {
public:
    void Show(CDXFDataEntry* data, CDXFFileEntry* file) {
        m_pDxfData = data;
        m_pDxfDrawing = file;
    }
};

} // namespace

TEST(ElementRecord, ADrawingRecordReadASecondTimeIsLetGoByItsSecondHolder) {
    // A damaged stream: two elements, neither of them a borrowing load, name one pair of records.
    CDXFDataEntry data;
    CDXFFileEntry file;
    ShowingElement first, second;
    first.Show(&data, &file);
    second.Show(&data, &file);
    CArchive out;
    out.m_bVersionHeader = true;
    out.WriteObject(&first);
    out.WriteObject(&second);
    first.Show(nullptr, nullptr);
    second.Show(nullptr, nullptr);

    CElementLoadTracker tracker;
    CArchive in(out.GetBuffer());
    in.m_bVersionHeader = true;
    auto* a = in.ReadObjectOf<CGLElement>();
    auto* b = in.ReadObjectOf<CGLElement>();
    ASSERT_TRUE(a && b);
    ASSERT_NE(a->GetDxfData(), nullptr);
    EXPECT_EQ(b->GetDxfData(), a->GetDxfData());
    tracker.SettleBorrowedDrawings([](CGLElement*) { return true; });
    // The first keeps the records as its own; the second no longer shows what the first frees.
    EXPECT_NE(a->GetDxfData(), nullptr);
    EXPECT_NE(a->GetDxfDrawing(), nullptr);
    EXPECT_EQ(b->GetDxfData(), nullptr);
    EXPECT_EQ(b->GetDxfDrawing(), nullptr);
    delete a;
    CArchive again;
    b->Serialize(again);
    delete b;
}
