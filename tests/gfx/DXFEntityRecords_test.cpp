// The stored forms of an imported drawing's records: the current form byte by byte, every class
// read back byte-identical, the older forms, and the colour tables and face normals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fw/Archive.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "gfx/DXFGraphics.h"
#include "gfx/DXFTables.h"
#include "gfx/PolygonListEntry.h"

namespace {

// The archive's constructor decides the direction: a default-constructed CArchive stores, while
// one built from bytes, as in Loaded, makes the same Serialize call read. The result is the exact
// byte image that the tests compare.
std::vector<uint8_t> Stored(CObject& obj) {
    CArchive ar;
    obj.Serialize(ar);
    return ar.GetBuffer();
}

// Reads into a default-constructed T, so a field that Serialize fails to read keeps its default
// and shows up once the object is stored again.
template <class T>
std::unique_ptr<T> Loaded(const std::vector<uint8_t>& bytes) {
    auto obj = std::make_unique<T>();
    CArchive in(bytes);
    obj->Serialize(in);
    // Bytes left over mean the read took less than the form holds. This is an EXPECT, not an
    // ASSERT, so the object is still returned and the caller's own checks run too.
    EXPECT_TRUE(in.IsAtEnd());
    return obj;
}

// Returns a raw pointer because the vertex lists hold pointers; each caller puts it straight into
// a list.
CVertex* NewVertex(float x, float y, float z) { return new CVertex(x, y, z); }

// Works for any entity with an m_listVertices. The corners all differ, so a changed order changes
// the bytes: base 10 gives (10, 10, 0), (11, 9, 0.5), (12, 8, 1) and (13, 7, 1.5).
template <class T>
void AddCorners(T& e, float base) {
    for (int i = 0; i < 4; ++i) e.m_listVertices.AddTail(NewVertex(base + i, base - i, 0.5f * i));
}

// A group with one entity of every kind, all fields set away from their defaults.
std::unique_ptr<CPolygonListEntry> FullGroup() {
    // Values differ from the defaults because the round trip compares only bytes: a field left out
    // on reading would go unnoticed if its default were stored both times.
    auto g = std::make_unique<CPolygonListEntry>();
    auto* line = new CLineListEntry;
    line->m_vStart = CVertex(1, 2, 3);
    line->m_vEnd = CVertex(4, 5, 6);
    // A negative code checks that the sign survives the 16-bit colour field.
    line->m_nColor = -3;
    line->m_nLineType = 4;
    g->m_listLines.AddTail(line);
    auto* arc = new CArcListEntry;
    arc->m_vCenter = CVertex(7, 8, 9);
    arc->m_fRadius = 2.5f;
    arc->m_fStartAngle = 10.0f;
    arc->m_fEndAngle = 200.0f;
    arc->m_nColor = 250;
    arc->m_nLineType = 2;
    g->m_listArcs.AddTail(arc);
    auto* ellipse = new CEllipseListEntry;
    ellipse->m_vCenter = CVertex(1, 1, 1);
    ellipse->m_vMajorAxis = CVertex(3, 0, 0);
    ellipse->m_fRatio = 0.25f;
    ellipse->m_fStartAngle = 45.0f;
    ellipse->m_fEndAngle = 90.0f;
    ellipse->m_nColor = 12;
    g->m_listEllipses.AddTail(ellipse);
    auto* poly = new CPolylineListEntry;
    for (int i = 0; i < 3; ++i) poly->m_listVertices.AddTail(NewVertex(float(i), float(i * i), 0));
    poly->m_nColor = 7;
    poly->m_nLineType = 5;
    g->m_listPolylines.AddTail(poly);
    auto* face = new C3DFaceListEntry;
    AddCorners(*face, 10.0f);
    face->m_nColor = -1;
    face->m_strExtra1 = "a";
    face->m_strExtra2 = "bc";
    face->m_nReserved = 9;
    g->m_list3DFaces.AddTail(face);
    auto* trace = new CTraceListEntry;
    AddCorners(*trace, 20.0f);
    trace->m_nColor = 5;
    g->m_listTraces.AddTail(trace);
    return g;
}

} // namespace

// The expected bytes are built by hand with the same archive operators, so the test fixes the
// order and width of the fields, not how the archive encodes one number.
TEST(DXFRecords, LineIsStoredFieldByField) {
    CLineListEntry line;
    line.m_vStart = CVertex(1.0f, 2.0f, 3.0f);
    line.m_vEnd = CVertex(-1.0f, 0.5f, 0.0f);
    line.m_nColor = -7;
    line.m_nLineType = 3;
    CArchive expected;
    // The leading 4 is the form's version. Each vertex is a 1 followed by its three floats. The
    // empty string sits where older forms keep the line type name, and the colour comes last, in
    // 16 bits.
    expected << int32_t(4) << int32_t(1) << 1.0f << 2.0f << 3.0f << int32_t(1) << -1.0f << 0.5f << 0.0f
             << CString("") << int32_t(3) << int16_t(-7);
    EXPECT_EQ(Stored(line), expected.GetBuffer());

    CArcListEntry arc;
    arc.m_vCenter = CVertex(5, 6, 7);
    arc.m_fRadius = 2.0f;
    arc.m_fStartAngle = 30.0f;
    arc.m_fEndAngle = 60.0f;
    arc.m_nColor = 1;
    CArchive expectedArc;
    // The order is not that of the assignments above: both angles, then the radius, then the
    // centre. The line type was never set, so its default of 1 is stored.
    expectedArc << int32_t(4) << 30.0f << 60.0f << 2.0f << int32_t(1) << 5.0f << 6.0f << 7.0f << CString("")
                << int32_t(1) << int16_t(1);
    EXPECT_EQ(Stored(arc), expectedArc.GetBuffer());

    C3DFaceListEntry face;
    face.m_nReserved = 2;
    face.m_strExtra1 = "x";
    face.m_strExtra2 = "y";
    face.m_nColor = 3;
    CArchive expectedFace;
    // After the version comes m_nReserved, then the second extra string ahead of the first. The
    // colour is followed by a vertex count, which must be there even when it is 0.
    expectedFace << int32_t(2) << int32_t(2) << CString("y") << CString("x") << int16_t(3);
    expectedFace.WriteCount(0);
    EXPECT_EQ(Stored(face), expectedFace.GetBuffer());

    CDXFFileEntry file;
    // An entry with nothing in it is just the version, 2, as a four-byte integer with the low byte
    // first.
    EXPECT_EQ(Stored(file), std::vector<uint8_t>({2, 0, 0, 0}));
    CDXFGraphics graphics;
    EXPECT_TRUE(Stored(graphics).empty());
}

TEST(DXFRecords, EveryClassReadsBackByteIdentical) {
    auto group = FullGroup();
    const std::vector<uint8_t> groupBytes = Stored(*group);
    // Store, load, store again and compare: equal bytes show that reading and writing agree
    // without needing a comparison operator on every class.
    EXPECT_EQ(Stored(*Loaded<CPolygonListEntry>(groupBytes)), groupBytes);
    // Each entity alone too, so that a class whose read is off is named.
    EXPECT_EQ(Stored(*Loaded<CLineListEntry>(Stored(*group->m_listLines.GetHead()))), Stored(*group->m_listLines.GetHead()));
    EXPECT_EQ(Stored(*Loaded<CArcListEntry>(Stored(*group->m_listArcs.GetHead()))), Stored(*group->m_listArcs.GetHead()));
    EXPECT_EQ(Stored(*Loaded<CEllipseListEntry>(Stored(*group->m_listEllipses.GetHead()))),
              Stored(*group->m_listEllipses.GetHead()));
    EXPECT_EQ(Stored(*Loaded<CPolylineListEntry>(Stored(*group->m_listPolylines.GetHead()))),
              Stored(*group->m_listPolylines.GetHead()));
    EXPECT_EQ(Stored(*Loaded<C3DFaceListEntry>(Stored(*group->m_list3DFaces.GetHead()))),
              Stored(*group->m_list3DFaces.GetHead()));
    EXPECT_EQ(Stored(*Loaded<CTraceListEntry>(Stored(*group->m_listTraces.GetHead()))),
              Stored(*group->m_listTraces.GetHead()));

    CDXFDataEntry data;
    data.m_bShow = 1;
    data.m_fScale1 = 2.0f;
    data.m_fScale4 = 0.5f;
    data.m_strFileName = "floor.dxf";
    // release() ends the unique_ptr's ownership, so the list is left with the only pointer to the
    // group. From here on group is null and must not be used.
    data.m_listGroups.AddTail(group.release());
    // A second, empty group checks that the reader finds where the first one ends.
    data.m_listGroups.AddTail(new CPolygonListEntry);
    const std::vector<uint8_t> dataBytes = Stored(data);
    auto loaded = Loaded<CDXFDataEntry>(dataBytes);
    EXPECT_EQ(loaded->m_listGroups.GetCount(), 2);
    EXPECT_EQ(loaded->m_strFileName, CString("floor.dxf"));
    EXPECT_EQ(Stored(*loaded), dataBytes);
}

TEST(DXFRecords, OlderEntityForms) {
    {
        // Version 1: three colour floats, then the geometry, nothing after it.
        CArchive ar;
        ar << int32_t(1) << 0.0f << 0.5f << 0.5f << int32_t(1) << 1.0f << 2.0f << 3.0f << int32_t(1) << 4.0f
           << 5.0f << 6.0f;
        auto line = Loaded<CLineListEntry>(ar.GetBuffer());
        // The floats (0, 0.5, 0.5) come back as code 4. This form holds no line type, so the check
        // below expects the default, 1.
        EXPECT_EQ(line->m_nColor, 4);
        EXPECT_EQ(line->m_vEnd.m_fZ, 6.0f);
        EXPECT_EQ(line->m_nLineType, 1);
    }
    {
        // Version 2: the line type name follows the geometry and is turned into the type.
        CArchive ar;
        // White, (1, 1, 1), becomes code 7. The next three floats are start angle 10, end angle 20
        // and radius 3, followed by the centre.
        ar << int32_t(2) << 1.0f << 1.0f << 1.0f << 10.0f << 20.0f << 3.0f << int32_t(1) << 0.0f << 0.0f << 0.0f
           << CString("DASHDOT");
        auto arc = Loaded<CArcListEntry>(ar.GetBuffer());
        EXPECT_EQ(arc->m_nColor, 7);
        EXPECT_EQ(arc->m_fEndAngle, 20.0f);
        EXPECT_EQ(arc->m_nLineType, 4);
        // The name is dropped once it has become a number, which fits the empty string that the
        // current form stores in its place.
        EXPECT_TRUE(arc->m_strLineType.IsEmpty());
    }
    {
        // Version 3: the int line type replaces the name's; still no colour code.
        CArchive ar;
        ar << int32_t(3) << 0.0f << 0.0f << 1.0f;
        ar.WriteCount(2);
        CVertex first(0, 0, 0), second(1, 0, 0);
        ar.WriteObject(&first);
        ar.WriteObject(&second);
        // The name and the number disagree on purpose. HIDDEN alone would give 2, so reading 5
        // shows that the number wins.
        ar << CString("HIDDEN") << int32_t(5);
        auto poly = Loaded<CPolylineListEntry>(ar.GetBuffer());
        EXPECT_EQ(poly->m_nColor, 5);
        EXPECT_EQ(poly->m_listVertices.GetCount(), 2);
        EXPECT_EQ(poly->m_nLineType, 5);
    }
    {
        CArchive trace;
        trace << int32_t(1) << 1.0f << 0.0f << 0.0f;
        trace.WriteCount(0);
        EXPECT_EQ(Loaded<CTraceListEntry>(trace.GetBuffer())->m_nColor, 1);
        CArchive face;
        // Here the three colour floats stand between the two extra strings, where version 2 has
        // both strings first and then a 16-bit code.
        face << int32_t(1) << int32_t(0) << CString("e2") << 1.0f << 0.0f << 0.0f << CString("e1");
        face.WriteCount(0);
        auto f = Loaded<C3DFaceListEntry>(face.GetBuffer());
        EXPECT_EQ(f->m_nColor, 1);
        EXPECT_EQ(f->m_strExtra1, CString("e1"));
        EXPECT_EQ(f->m_strExtra2, CString("e2"));
        // Unknown colour floats give code 0.
        CArchive other;
        other << int32_t(1) << 0.25f << 0.0f << 0.0f;
        other.WriteCount(0);
        EXPECT_EQ(Loaded<CTraceListEntry>(other.GetBuffer())->m_nColor, 0);
    }
    {
        // A version-1 group has no trace and ellipse lists.
        CArchive ar;
        ar << int32_t(1);
        // Only four counts are written. A reader that looked for the two newer lists would run
        // past the end of the bytes.
        for (int i = 0; i < 4; ++i) ar.WriteCount(0);
        auto g = Loaded<CPolygonListEntry>(ar.GetBuffer());
        EXPECT_TRUE(g->IsEmpty());
    }
    {
        // A version-1 file entry keeps the six lists that follow it.
        CArchive ar;
        ar << int32_t(1);
        for (int i = 0; i < 6; ++i) {
            // Only list 2 gets an object, so a reader that lost its place among the six lists
            // would put it elsewhere.
            ar.WriteCount(i == 2 ? 1 : 0);
            if (i == 2) {
                CVertex v;
                ar.WriteObject(&v);
            }
        }
        auto file = Loaded<CDXFFileEntry>(ar.GetBuffer());
        EXPECT_EQ(file->m_listObjects[2].GetCount(), 1);
        // Stored again, the entry takes the current form, which leaves the lists out even though
        // one is filled.
        EXPECT_EQ(Stored(*file), std::vector<uint8_t>({2, 0, 0, 0}));
    }
}

TEST(DXFRecords, DamagedRecordIsAnArchiveError) {
    auto group = FullGroup();
    std::vector<uint8_t> bytes = Stored(*group);
    // The cuts fall inside the four-byte version, in the middle of the record and just before its
    // last byte. Each must throw rather than yield a partly read group.
    for (size_t cut : {size_t(3), bytes.size() / 2, bytes.size() - 1}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        CPolygonListEntry g;
        CArchive in(part);
        EXPECT_THROW(g.Serialize(in), CArchiveException);
    }
}

TEST(DXFColours, TablesAndLookups) {
    struct Case {
        // The sign picks the table: negative codes use the 16-entry one, positive codes the large
        // one. So -8 is black while 8 is white, and losing a sign changes the colour.
        int code;
        float r, g, b;
    } cases[] = {
        {0, 1, 1, 1}, {-1, 1, 0, 0}, {-8, 0, 0, 0}, {-9, 0.5f, 0, 0}, {-15, 0.5f, 0.5f, 0.5f},
        {1, 1, 0, 0}, {5, 0, 0, 1}, {8, 1, 1, 1}, {10, 1, 0, 0}, {11, 1, 0.5f, 0.5f}, {12, 0.9f, 0.1f, 0.1f},
        {19, 0.8f, 0.7f, 0.7f}, {50, 1, 1, 0}, {90, 0, 1, 0}, {170, 0, 0, 1},
        {250, 1, 1, 1}, {251, 5.0f / 6, 5.0f / 6, 5.0f / 6}, {255, 1.0f / 6, 1.0f / 6, 1.0f / 6},
        // Codes that neither table holds are white.
        {256, 1, 1, 1}, {-16, 1, 1, 1}, {-32768, 1, 1, 1}, {32767, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        float rgb[3];
        GetDXFColor(c.code, rgb);
        // The tolerance of 1/256 allows for fractions such as 5/6 that a table need not hold
        // exactly.
        EXPECT_NEAR(rgb[0], c.r, 1.0 / 256);
        EXPECT_NEAR(rgb[1], c.g, 1.0 / 256);
        EXPECT_NEAR(rgb[2], c.b, 1.0 / 256);
    }
    EXPECT_EQ(ColorIndexFromRGB(0.5f, 0.5f, 0.0f), 2);
    EXPECT_EQ(ColorIndexFromRGB(1.0f, 1.0f, 1.0f), 7);
    // Only certain colours have a reverse lookup. Pure yellow is code 50 in the large table, yet
    // it gives 0, the answer for no match.
    EXPECT_EQ(ColorIndexFromRGB(1.0f, 1.0f, 0.0f), 0);
    EXPECT_EQ(GetDXFSectionKind("ENTITIES"), 5);
    // Names must match exactly: lower case here, and a trailing space in "LINE " below, both give
    // 0.
    EXPECT_EQ(GetDXFSectionKind("entities"), 0);
    EXPECT_EQ(GetDXFEntityType("3DFACE"), 1);
    EXPECT_EQ(GetDXFEntityType("XLINE"), 34);
    EXPECT_EQ(GetDXFEntityType("LINE "), 0);
    EXPECT_EQ(GetDXFLineType("DIVIDE"), 5);
}

TEST(DXFColours, FaceNormal) {
    C3DFaceListEntry face;
    face.m_listVertices.AddTail(NewVertex(0, 0, 0));
    face.m_listVertices.AddTail(NewVertex(0, 3, 0));
    face.m_listVertices.AddTail(NewVertex(2, 3, 0));
    face.m_listVertices.AddTail(NewVertex(2, 3, 0));
    CVertex n;
    // The edges (0, 3, 0) and (2, 3, 0) from the first corner have the cross product (0, 0, -6),
    // which scales to (0, 0, -1). Swapping the corner order would flip the sign.
    ComputeFaceNormal(face, n);
    EXPECT_FLOAT_EQ(n.m_fX, 0.0f);
    EXPECT_FLOAT_EQ(n.m_fY, 0.0f);
    EXPECT_FLOAT_EQ(n.m_fZ, -1.0f);
    // Collinear first corners: a fixed unit normal, not a division by zero.
    C3DFaceListEntry flat;
    for (int i = 0; i < 4; ++i) flat.m_listVertices.AddTail(NewVertex(float(i), float(i), 0));
    // Starting from (5, 5, 5) shows that the function writes the fallback itself and does not
    // leave the argument untouched.
    CVertex m(5, 5, 5);
    ComputeFaceNormal(flat, m);
    EXPECT_EQ(m.m_fX, 0.0f);
    EXPECT_EQ(m.m_fY, 0.0f);
    EXPECT_EQ(m.m_fZ, 1.0f);
    C3DFaceListEntry tilted;
    // Three corners are enough for a normal: (0, 1, 0) crossed with (0, 1, 1) gives (1, 0, 0).
    tilted.m_listVertices.AddTail(NewVertex(0, 0, 0));
    tilted.m_listVertices.AddTail(NewVertex(0, 1, 0));
    tilted.m_listVertices.AddTail(NewVertex(0, 1, 1));
    ComputeFaceNormal(tilted, m);
    EXPECT_FLOAT_EQ(m.m_fX, 1.0f);
}
