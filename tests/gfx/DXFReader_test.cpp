// The DXF reader: the drawings of real files, generated entity sections that show each rule of
// the two passes, and damaged files.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "gfx/DXFReader.h"
#include "gfx/PolygonListEntry.h"

namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

// A DXF text of one ENTITIES section holding the pairs, with the given line end.
std::string EntitiesText(const Pairs& pairs, const std::string& eol = "\n", bool withEof = true) {
    // The frame pads its codes with blanks while the pairs below have none, so each generated text
    // uses both spellings of a group code.
    std::string s = "  0" + eol + "SECTION" + eol + "  2" + eol + "ENTITIES" + eol;
    for (const auto& [code, value] : pairs) s += std::to_string(code) + eol + value + eol;
    s += "  0" + eol + "ENDSEC" + eol;
    if (withEof) s += "  0" + eol + "EOF" + eol;
    return s;
}

// Holds the two outputs of a read and cleans them up together. Copying is ruled out because a copy
// could put the same entity pointers through DeleteDXFEntities twice.
struct Drawing {
    CListT<CPolygonListEntry*> groups;
    CDXFFileEntry file;
    Drawing() = default;
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    ~Drawing() { DeleteDXFEntities(groups, file); }
    // The length goes along with the pointer, so a text with zero bytes in it, as random input can
    // have, is handed over whole.
    void Read(const std::string& text) { ReadDXFText(text.data(), text.size(), groups, file); }
    void ReadPairs(const Pairs& pairs) { Read(EntitiesText(pairs)); }
    // The index counts from 0 and must exist, since the position found is used unchecked. Tests
    // therefore assert the group count first where it is in doubt.
    CPolygonListEntry& Group(int i) {
        POSITION p = groups.FindIndex(i);
        return *groups.GetAt(p);
    }
};

// Returns the pointer while leaving it in the list, so the caller must not delete it. As with
// Group, an index past the end is not caught.
template <class T>
T* Nth(CListT<T*>& list, int i) {
    return list.GetAt(list.FindIndex(i));
}

void ExpectVertex(const CVertex& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.m_fX, x);
    EXPECT_FLOAT_EQ(v.m_fY, y);
    EXPECT_FLOAT_EQ(v.m_fZ, z);
}

std::string Fixture(const std::string& name) { return TestDataPath("fixtures/" + name); }

} // namespace

// ---- Real files ---------------------------------------------------------------------------------

TEST(DXFReaderFiles, LineTestHasOneLineAndTwoFacesInLargeColours) {
    Drawing d;
    // Unlike the generated texts, this goes through ReadDXFFile, so opening the file is covered as
    // well.
    ReadDXFFile(Fixture("lineTest.dxf").c_str(), d.groups, d.file);
    ASSERT_EQ(d.groups.GetCount(), 1);
    CPolygonListEntry& g = d.Group(0);
    ASSERT_EQ(g.m_listLines.GetCount(), 1);
    CLineListEntry* line = g.m_listLines.GetHead();
    ExpectVertex(line->m_vStart, 0.0f, -0.5f, 0.5f);
    ExpectVertex(line->m_vEnd, 0.0f, 0.5f, -0.5f);
    EXPECT_EQ(line->m_nColor, -1);  // largest colour 1: negated, the 16-entry table's red
    ASSERT_EQ(g.m_list3DFaces.GetCount(), 2);
    C3DFaceListEntry* second = Nth(g.m_list3DFaces, 1);
    // A face has four corners even when it is a triangle: the third is repeated as the fourth, as
    // the two checks below show.
    ASSERT_EQ(second->m_listVertices.GetCount(), 4);
    ExpectVertex(*Nth(second->m_listVertices, 2), 0.0f, -0.5f, 0.5f);
    ExpectVertex(*Nth(second->m_listVertices, 3), 0.0f, -0.5f, 0.5f);
    for (C3DFaceListEntry* f : g.m_list3DFaces) EXPECT_EQ(f->m_nColor, -1);
    EXPECT_TRUE(g.m_listArcs.IsEmpty() && g.m_listPolylines.IsEmpty() && g.m_listTraces.IsEmpty());
    // The pairs stay in the file entry until it is cleared.
    EXPECT_FALSE(d.file.m_listPairs.IsEmpty());
    d.file.ClearLists();
    EXPECT_TRUE(d.file.m_listPairs.IsEmpty());
}

TEST(DXFReaderFiles, OtherDrawings) {
    {
        Drawing d;
        ReadDXFFile(Fixture("PinkEggFromLW.dxf").c_str(), d.groups, d.file);
        ASSERT_EQ(d.groups.GetCount(), 1);
        EXPECT_EQ(d.Group(0).m_list3DFaces.GetCount(), 288);
        // No colour code applies to these faces, so they keep 0, which the colour tables show as
        // white. ASSERT stops at the first wrong face instead of reporting all 288.
        for (C3DFaceListEntry* f : d.Group(0).m_list3DFaces) ASSERT_EQ(f->m_nColor, 0);
    }
    {
        // The mesh lies in a block; the ENTITIES section holds one INSERT, which gives an empty
        // group.
        Drawing d;
        ReadDXFFile(Fixture("wuson.dxf").c_str(), d.groups, d.file);
        ASSERT_EQ(d.groups.GetCount(), 1);
        EXPECT_TRUE(d.Group(0).IsEmpty());
    }
    {
        Drawing d;
        ReadDXFFile(Fixture("issue_2229.dxf").c_str(), d.groups, d.file);
        // Each polyline closes its group, so four polylines make four groups, and the fifth is the
        // one left open after the last of them.
        ASSERT_EQ(d.groups.GetCount(), 5);
        const int vertices[] = {14, 14, 1854, 176};
        // The 250 lies above 15, so the whole drawing uses the large table and the other codes
        // stay 7 instead of becoming -7.
        const int colours[] = {7, 7, 7, 250};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            CPolygonListEntry& g = d.Group(i);
            ASSERT_EQ(g.m_listPolylines.GetCount(), 1);
            EXPECT_EQ(g.m_listPolylines.GetHead()->m_listVertices.GetCount(), vertices[i]);
            EXPECT_EQ(g.m_listPolylines.GetHead()->m_nColor, colours[i]);
        }
        EXPECT_TRUE(d.Group(4).IsEmpty());
    }
}

TEST(DXFReaderFiles, MissingFileEmptiesTheList) {
    Drawing d;
    // A good drawing is read first so that both lists hold something; otherwise the empty lists at
    // the end would prove nothing.
    d.ReadPairs({{0, "LINE"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}});
    ASSERT_EQ(d.groups.GetCount(), 1);
    // A file that cannot be opened raises no error here. The caller sees only an empty drawing,
    // and nothing of the previous one remains.
    ReadDXFFile("no-such-drawing.dxf", d.groups, d.file);
    EXPECT_TRUE(d.groups.IsEmpty());
    EXPECT_TRUE(d.file.m_listPairs.IsEmpty());
}

// ---- The first pass -----------------------------------------------------------------------------

TEST(DXFReaderPairs, OnlyTheEntitiesSectionIsCollectedAndReadingEndsAtEof) {
    // Each part before the ENTITIES section holds a trap: a comment pair, a header with a 62 of
    // 77, and a block with a LINE and a code 30. A second ENTITIES section follows the EOF and
    // must not be reached.
    std::string text = "999\ncomment\n  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n 62\n77\n"
                       "  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n  0\nLINE\n 30\n1.0\n  0\nENDSEC\n" +
                       EntitiesText({{0, "LINE"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}) +
                       EntitiesText({{0, "LINE"}, {10, "9"}, {20, "9"}, {11, "9"}, {21, "9"}});
    Drawing d;
    d.Read(text);
    // The five pairs are LINE, 10, 20, 11 and 21. SECTION, ENTITIES and ENDSEC only steer the
    // first pass and are not kept.
    EXPECT_EQ(d.file.m_listPairs.GetCount(), 5);
    ASSERT_EQ(d.groups.GetCount(), 1);
    // The code 30 of the BLOCKS section leaves the drawing flat; the 62 of the header leaves the
    // colours small.
    ASSERT_EQ(d.Group(0).m_listLines.GetCount(), 1);
    CLineListEntry* line = d.Group(0).m_listLines.GetHead();
    // In a flat drawing x and y are enough to finish a line, and z is 0. Had the block's code 30
    // counted, this line would have stayed unfinished.
    ExpectVertex(line->m_vStart, 1, 2, 0);
    ExpectVertex(line->m_vEnd, 3, 4, 0);
}

TEST(DXFReaderPairs, LineEndsAndMissingEof) {
    const Pairs pairs = {{0, "LINE"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "4"}, {21, "5"}, {31, "6"}};
    for (const char* eol : {"\n", "\r\n"})
        for (bool withEof : {true, false}) {
            // The comparison goes through std::string because comparing two char pointers would
            // compare addresses, not text.
            SCOPED_TRACE(std::string(eol == std::string("\n") ? "LF" : "CRLF") + (withEof ? "" : " no EOF"));
            Drawing d;
            d.Read(EntitiesText(pairs, eol, withEof));
            ASSERT_EQ(d.groups.GetCount(), 1);
            ASSERT_EQ(d.Group(0).m_listLines.GetCount(), 1);
            // The end point comes from the last pairs of the section, so it also shows that a text
            // without EOF does not lose its final entity.
            ExpectVertex(d.Group(0).m_listLines.GetHead()->m_vEnd, 4, 5, 6);
        }
}

TEST(DXFReaderPairs, InsertReferencesLeaveFlatnessAndColoursAlone) {
    // The INSERT's own 30 and 62 do not count: the drawing stays flat, colours small.
    Drawing d;
    d.ReadPairs({{0, "INSERT"}, {62, "200"}, {10, "0"}, {20, "0"}, {30, "5"},
                 {0, "LINE"}, {62, "3"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}});
    ASSERT_EQ(d.groups.GetCount(), 1);
    ASSERT_EQ(d.Group(0).m_listLines.GetCount(), 1);
    // Both traps show here. Had the INSERT's 200 counted, the colour would be 3 rather than -3;
    // had its 30 counted, the line without z values would not be in the list at all.
    EXPECT_EQ(d.Group(0).m_listLines.GetHead()->m_nColor, -3);
}

// ---- Groups and colours -------------------------------------------------------------------------

TEST(DXFReaderGroups, PolylineClosesItsGroup) {
    // SEQEND ends the polyline and its group together, so the LINE after it must land in a new
    // group.
    Drawing d;
    d.ReadPairs({{0, "POLYLINE"}, {10, "7"}, {20, "7"}, {30, "0"},
                 {0, "VERTEX"}, {10, "1"}, {20, "1"}, {30, "0"},
                 {0, "VERTEX"}, {10, "2"}, {20, "1"}, {30, "0"},
                 {0, "VERTEX"}, {10, "2"}, {20, "2"}, {30, "0"}, {0, "SEQEND"},
                 {0, "LINE"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "1"}});
    ASSERT_EQ(d.groups.GetCount(), 2);
    ASSERT_EQ(d.Group(0).m_listPolylines.GetCount(), 1);
    CPolylineListEntry* p = d.Group(0).m_listPolylines.GetHead();
    // Four sets of coordinates are given but three vertices kept: the 7, 7 under POLYLINE itself
    // comes before any VERTEX.
    ASSERT_EQ(p->m_listVertices.GetCount(), 3);  // the coordinates before the first vertex are dropped
    ExpectVertex(*p->m_listVertices.GetHead(), 1, 1, 0);
    ExpectVertex(*p->m_listVertices.GetTail(), 2, 2, 0);
    EXPECT_TRUE(d.Group(0).m_listLines.IsEmpty());
    EXPECT_EQ(d.Group(1).m_listLines.GetCount(), 1);
}

TEST(DXFReaderGroups, ColourRules) {
    // The first pass finds the largest colour code of the drawing. Up to 15, every code is negated
    // to point into the 16-entry table; from 16 on, all stay positive for the large one. One
    // entity can thus change the colour of the others.
    struct Case {
        const char* name;
        Pairs pairs;
        std::vector<int> colours;  // of the lines, in order
    } cases[] = {
        {"no code 62: white", {{0, "LINE"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "2"}}, {0}},
        {"small codes are negated; a line without 62 takes the last colour",
         {{0, "LINE"}, {62, "8"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "2"},
          {0, "LINE"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "2"}},
         {-8, -8}},
        {"one code above 15 keeps every code positive",
         {{0, "LINE"}, {62, "8"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "2"},
          {0, "LINE"}, {62, "16"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "2"}},
         {8, 16}},
        {"the colour is that of the pair that finishes the entity",
         {{0, "LINE"}, {62, "1"}, {10, "1"}, {20, "1"}, {11, "2"}, {62, "2"}, {21, "2"}}, {-2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        d.ReadPairs(c.pairs);
        // The colours are gathered across all groups, so a case fixes only their order and not how
        // the lines are divided into groups.
        std::vector<int> got;
        for (CPolygonListEntry* g : d.groups)
            for (CLineListEntry* l : g->m_listLines) got.push_back(l->m_nColor);
        EXPECT_EQ(got, c.colours);
    }
    // A section that ends with a code 62 still gives its last group.
    Drawing d;
    // The line is complete at its code 21, so the 62 after it comes with no entity open. The line
    // must neither vanish nor appear twice.
    d.ReadPairs({{0, "LINE"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "2"}, {62, "5"}});
    ASSERT_EQ(d.groups.GetCount(), 1);
    EXPECT_EQ(d.Group(0).m_listLines.GetCount(), 1);
}

// ---- Entity kinds -------------------------------------------------------------------------------

TEST(DXFReaderEntities, ArcsCirclesAndEllipses) {
    Drawing d;
    d.ReadPairs({{0, "ARC"}, {10, "1"}, {20, "2"}, {30, "0"}, {40, "3"}, {50, "450"}, {51, "-30"},
                 {0, "ARC"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {50, "-90"}, {51, "720"},
                 {0, "CIRCLE"}, {10, "4"}, {20, "5"}, {30, "0"}, {40, "5"},
                 {0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "10"}, {21, "0"}, {31, "0"},
                 {40, "0.5"}, {41, "3.1415927"}, {42, "-1.5707963"},
                 {0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "10"}, {21, "0"}, {31, "0"},
                 {40, "0.5"}, {41, "0"}, {42, "6.283185"},
                 {0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "10"}, {21, "0"}, {31, "0"},
                 {40, "0.5"}, {41, "1.5707963"}, {42, "1e300"}});
    ASSERT_EQ(d.groups.GetCount(), 1);
    CPolygonListEntry& g = d.Group(0);
    // Two ARCs and one CIRCLE share this list, in file order: a circle is kept as an arc with a
    // nearly full sweep.
    ASSERT_EQ(g.m_listArcs.GetCount(), 3);
    CArcListEntry* arc = Nth(g.m_listArcs, 0);
    // ARC angles are in degrees and are brought into [0, 360): 450 - 360 = 90 and -30 + 360 = 330.
    // In the second arc -90 becomes 270, and 720, two full turns, becomes 0.
    EXPECT_FLOAT_EQ(arc->m_fStartAngle, 90.0f);
    EXPECT_FLOAT_EQ(arc->m_fEndAngle, 330.0f);
    EXPECT_FLOAT_EQ(arc->m_fRadius, 3.0f);
    ExpectVertex(arc->m_vCenter, 1, 2, 0);
    EXPECT_FLOAT_EQ(Nth(g.m_listArcs, 1)->m_fStartAngle, 270.0f);
    EXPECT_FLOAT_EQ(Nth(g.m_listArcs, 1)->m_fEndAngle, 0.0f);
    CArcListEntry* circle = Nth(g.m_listArcs, 2);
    EXPECT_EQ(circle->m_fStartAngle, 0.0f);
    // The end stays just short of 360, since a full turn would fold to 0 and leave the arc with
    // equal start and end angles.
    EXPECT_EQ(circle->m_fEndAngle, 359.99899f);
    EXPECT_FLOAT_EQ(circle->m_fRadius, 5.0f);

    ASSERT_EQ(g.m_listEllipses.GetCount(), 3);
    CEllipseListEntry* e = Nth(g.m_listEllipses, 0);
    // ELLIPSE angles are given in radians and kept in degrees: 3.1415927 gives 180, and -1.5707963
    // gives -90, which is then brought to 270.
    EXPECT_NEAR(e->m_fStartAngle, 180.0, 1e-4);
    EXPECT_NEAR(e->m_fEndAngle, 270.0, 1e-4);
    EXPECT_FLOAT_EQ(e->m_fRatio, 0.5f);
    ExpectVertex(e->m_vMajorAxis, 10, 0, 0);
    e = Nth(g.m_listEllipses, 1);
    EXPECT_EQ(e->m_fStartAngle, 0.0f);
    // 6.283185 is slightly less than a full turn, so the result must stay just below 360 and not
    // round up to it or fold to 0, which would lose the whole ellipse.
    EXPECT_NEAR(e->m_fEndAngle, 359.99998, 1e-4);
    EXPECT_LT(e->m_fEndAngle, 360.0f);
    e = Nth(g.m_listEllipses, 2);
    EXPECT_NEAR(e->m_fStartAngle, 90.0, 1e-4);
    // 1e300 does not fit in a float and has no meaningful remainder at this precision, so only the
    // range is checked, not a value.
    EXPECT_GE(e->m_fEndAngle, 0.0f);  // a huge angle still lands in [0, 360)
    EXPECT_LT(e->m_fEndAngle, 360.0f);
}

TEST(DXFReaderEntities, FacesTracesAndLineTypes) {
    Drawing d;
    d.ReadPairs({{0, "3DFACE"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "4"}, {21, "5"}, {31, "6"},
                 {12, "7"}, {22, "8"}, {32, "9"}, {13, "10"}, {23, "11"}, {33, "12"},
                 {0, "TRACE"}, {10, "1"}, {20, "1"}, {30, "0"}, {11, "2"}, {21, "1"}, {31, "0"},
                 {12, "1"}, {22, "2"}, {32, "0"}, {13, "2"}, {23, "2"}, {33, "0"},
                 {0, "LINE"}, {6, "DASHDOT"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
                 {0, "LINE"}, {6, "CENTER"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
                 {0, "ARC"}, {6, "HIDDEN"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {50, "0"}, {51, "90"}});
    CPolygonListEntry& g = d.Group(0);
    ASSERT_EQ(g.m_list3DFaces.GetCount(), 1);
    CListT<CVertex*>& corners = g.m_list3DFaces.GetHead()->m_listVertices;
    // The last digit of a code picks the corner and the first digit the axis. Corner 2 comes from
    // codes 12, 22 and 32, which hold 7, 8 and 9: 3 * 2 + 1, + 2 and + 3.
    for (int i = 0; i < 4; ++i) ExpectVertex(*Nth(corners, i), 3.0f * i + 1, 3.0f * i + 2, 3.0f * i + 3);
    ASSERT_EQ(g.m_listTraces.GetCount(), 1);
    ExpectVertex(*g.m_listTraces.GetHead()->m_listVertices.GetTail(), 2, 2, 0);
    ASSERT_EQ(g.m_listLines.GetCount(), 2);
    EXPECT_EQ(Nth(g.m_listLines, 0)->m_nLineType, 4);
    // CENTER gives 1, the same number that a record without a line type has, while DASHDOT gives 4
    // and HIDDEN gives 2.
    EXPECT_EQ(Nth(g.m_listLines, 1)->m_nLineType, 1);
    EXPECT_EQ(g.m_listArcs.GetHead()->m_nLineType, 2);
    // The name is used only to find the number and is not left in the entity, just as when an
    // older record is loaded.
    EXPECT_TRUE(g.m_listLines.GetHead()->m_strLineType.IsEmpty());
}

TEST(DXFReaderEntities, MissingValuesLeaveEntitiesUnfinished) {
    // With z values in the drawing a line without its own z codes is not finished; an entity still
    // open when the group ends is dropped.
    Drawing d;
    // The first line's codes 30 and 31 make the whole drawing three-dimensional. The second line
    // has just the pairs that would finish it in a flat drawing, but here it waits for its z
    // values until the section ends.
    d.ReadPairs({{0, "LINE"}, {10, "0"}, {20, "0"}, {30, "1"}, {11, "1"}, {21, "1"}, {31, "1"},
                 {0, "LINE"}, {10, "5"}, {20, "5"}, {11, "6"}, {21, "6"}});
    ASSERT_EQ(d.groups.GetCount(), 1);
    EXPECT_EQ(d.Group(0).m_listLines.GetCount(), 1);
}

TEST(DXFReaderEntities, ValuesForAKindWithNothingOpenAreIgnored) {
    // The arc is left unfinished (n = 2); the LINE values that follow find no line to write into.
    Drawing d;
    d.ReadPairs({{0, "ARC"}, {10, "1"}, {20, "1"},
                 {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"},
                 {0, "POLYLINE"}, {0, "VERTEX"}, {10, "3"}, {0, "3DFACE"}, {10, "1"}, {0, "SEQEND"},
                 {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    // SEQEND closes the first group with nothing finished in it: the arc lacks its radius and
    // angles, the vertex its y. The closing LINE repeats the earlier pairs exactly, yet succeeds
    // because the new group starts with nothing left open.
    ASSERT_EQ(d.groups.GetCount(), 2);
    EXPECT_TRUE(d.Group(0).IsEmpty());
    EXPECT_EQ(d.Group(1).m_listLines.GetCount(), 1);
}

// ---- Damaged files ------------------------------------------------------------------------------

TEST(DXFReaderDamaged, TruncatedAndGarbageFilesReadWithoutHarm) {
    std::vector<std::string> inputs;
    const std::string whole = ReadBytes(Fixture("lineTest.dxf"));
    // Without this check an unreadable fixture would give no cut texts at all, and the loop below
    // would pass having tested little.
    ASSERT_FALSE(whole.empty());
    // A step of 7 makes the cuts fall inside codes, values and line ends alike. The first cut, at
    // 0, is the empty text.
    for (size_t cut = 0; cut < whole.size(); cut += 7) inputs.push_back(whole.substr(0, cut));
    std::string garbage;
    // The seed is fixed so that a failure can be repeated. Unsigned arithmetic wraps by
    // definition, so the overflow in the multiplication is well defined.
    unsigned x = 12345;
    for (int i = 0; i < 4000; ++i) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the low bits of such a generator repeat after short periods.
        garbage += char((x >> 16) & 0xFF);
    }
    inputs.push_back(garbage);
    // Garbage alone may never open a section. With a proper start in front of it, the random lines
    // are read as part of the ENTITIES section.
    inputs.push_back(std::string("0\nSECTION\n2\nENTITIES\n") + garbage);
    // Well-formed pairs with bad contents: a second SEQEND with no polyline open, numbers too
    // large for a double, nan and infinities, and colour codes at or beyond the 16-bit limits.
    inputs.push_back(EntitiesText({{0, "POLYLINE"}, {10, "1"}, {0, "SEQEND"}, {0, "SEQEND"}, {0, "TRACE"},
                                   {13, "1e999"}, {23, "nan"}, {62, "-32768"}, {62, "99999999999"},
                                   {0, "ARC"}, {50, "inf"}, {51, "-inf"}, {40, "1"}, {10, "1"}}));
    inputs.push_back(std::string("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\0\n", 32));
    for (const std::string& text : inputs) {
        Drawing d;
        d.Read(text);
        for (CPolygonListEntry* g : d.groups)
            for (CArcListEntry* a : g->m_listArcs) {
                // Any comparison with NaN is false, so these two checks also fail for an angle
                // that is not a number, not just for one out of range.
                EXPECT_GE(a->m_fStartAngle, 0.0f);
                EXPECT_LT(a->m_fEndAngle, 360.0f);
            }
    }
}

// ---- The data entry -----------------------------------------------------------------------------

TEST(DXFDataEntry, ResetEmptiesTheDrawing) {
    // Each field is first moved away from the value Reset should give it. The scales return to 1
    // and not 0, while the flags return to 0.
    CDXFDataEntry entry;
    entry.m_strFileName = "plan.dxf";
    entry.m_bShow = entry.m_bShowBefore = 1;
    entry.m_fScale1 = entry.m_fScale4 = 3.0f;
    // The group is handed over as a raw pointer and the test never deletes it; after Reset the
    // list no longer holds it, so a pointer kept from before must not be used.
    entry.m_listGroups.AddTail(new CPolygonListEntry);
    entry.Reset();
    EXPECT_TRUE(entry.m_strFileName.IsEmpty());
    EXPECT_EQ(entry.m_bShow, 0);
    EXPECT_EQ(entry.m_bShowBefore, 0);
    EXPECT_EQ(entry.m_fScale1, 1.0f);
    EXPECT_EQ(entry.m_fScale4, 1.0f);
    EXPECT_TRUE(entry.m_listGroups.IsEmpty());
}
