// An element's imported DXF drawing: its display list (read back through GL feedback), compiled
// once until the drawing changes, its measured extents, and the drawing written back to a file.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <tuple>
#include <optional>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/GlFeedback.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/GLDXFElement.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "gfx/ArcListEntry.h"
#include "gfx/DXFReader.h"
#include "gfx/LineListEntry.h"
#include "gfx/PolygonListEntry.h"
#include "gfx/PolylineListEntry.h"

namespace {

class ImportedDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        KX_REQUIRE_GL();
        m_gl = GlTestContext::Get();
        m_gl->Reset();
    }
    void TearDown() override {
        if (!m_gl) return;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        if (glIsList(kList)) glDeleteLists(kList, 1);
    }
    static constexpr GLuint kList = 11;
    GlTestContext* m_gl = nullptr;
    CDXFDataEntry drawing;
};

// An element holding its drawing records, as a placed or loaded element does.
class DrawingElement : public CGLElement {
public:
    DrawingElement() {
        m_pDxfData = new CDXFDataEntry;
        m_pDxfDrawing = new CDXFFileEntry;
    }
    int ModelList() const { return m_nModelList; }
};

CPolygonListEntry* NewGroup(CDXFDataEntry& drawing) {
    auto* g = new CPolygonListEntry;
    drawing.m_listGroups.AddTail(g);
    return g;
}

} // namespace

TEST_F(ImportedDrawingTest, ListDrawsTheDrawingFlatInMetresWithItsColours) {
    CPolygonListEntry* g = NewGroup(drawing);
    auto* line = new CLineListEntry;
    line->m_vStart = CVertex(1000, 2000, 0);
    line->m_vEnd = CVertex(-3000, 4000, 0);
    line->m_nColor = 0;  // the element's first colour
    g->m_listLines.AddTail(line);
    auto* arc = new CArcListEntry;
    arc->m_fRadius = 5000.0f;
    arc->m_fStartAngle = 350.0f;
    arc->m_fEndAngle = 10.0f;
    arc->m_nColor = -1;
    g->m_listArcs.AddTail(arc);
    CGLElement element;
    element.SetColor1Red(0.25f), element.SetColor1Green(0.5f), element.SetColor1Blue(0.75f);
    element.BuildDisplayList(kList, &drawing, 1.0f, 1.0f, 1.0f);
    const std::vector<FeedbackSegment> s = DrawingListSegments(kList);
    ASSERT_EQ(s.size(), size_t(1 + 32));
    EXPECT_NEAR(s[0].x1, 1.0, 1e-3);
    EXPECT_NEAR(s[0].y1, 2.0, 1e-3);
    EXPECT_NEAR(s[0].x2, -3.0, 1e-3);
    EXPECT_NEAR(s[0].y2, 4.0, 1e-3);
    // The arc spans 20 degrees through 0 in 32 steps.
    for (int i = 0; i < 32; ++i) {
        const double a = (350.0 + 0.625 * i) * 3.14159 / 180.0;
        EXPECT_NEAR(s[size_t(1 + i)].x1, 5.0 * std::cos(a), 2e-3);
        EXPECT_NEAR(s[size_t(1 + i)].y1, 5.0 * std::sin(a), 2e-3);
    }
    // The line took the element's colour, the arc red from the 16-entry table.
    glColor3f(0, 0, 0);
    line->m_nColor = 0;
    g->m_listArcs.RemoveAll();
    delete arc;
    element.BuildDisplayList(kList, &drawing, 1.0f, 1.0f, 1.0f);
    glCallList(kList);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
}

TEST_F(ImportedDrawingTest, DrawModelCompilesOnceUntilTheDrawingChanges) {
    auto* line = new CLineListEntry;
    line->m_vEnd = CVertex(1000, 0, 0);
    NewGroup(drawing)->m_listLines.AddTail(line);
    DrawingElement element;
    element.GetDxfData()->m_listGroups.AddTail(drawing.m_listGroups.RemoveHead());
    element.GetDxfData()->m_bShow = 1;
    element.SetDisplayList(1);
    element.DrawModel(nullptr, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(element.NeedsModelRebuild(), 0);
    const int list = element.ModelList();
    ASSERT_GT(list, 0);
    EXPECT_TRUE(glIsList(GLuint(list)));
    for (int i = 0; i < 10; ++i) element.DrawModel(nullptr, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(element.ModelList(), list) << "the list is replayed, not rebuilt";
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    // A rebuild request replaces the list; the old one is freed.
    element.SetDisplayList(1);
    element.DrawModel(nullptr, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(element.NeedsModelRebuild(), 0);
    EXPECT_TRUE(glIsList(GLuint(element.ModelList())));
    if (element.ModelList() != list) {
        EXPECT_FALSE(glIsList(GLuint(list)));
    }
    glDeleteLists(GLuint(element.ModelList()), 1);
}

TEST(ImportedDrawing, MeasuredExtentsOfTheFaces) {
    CDXFDataEntry drawing;
    CGLElement element;
    float lo[3], hi[3], size[3];
    element.MeasureDxfDrawing(&drawing, lo, hi, size);
    EXPECT_EQ(size[0], 0.0f);
    EXPECT_EQ(lo[0], 10000.0f);
    EXPECT_EQ(hi[0], -10000.0f);
    auto* face = new C3DFaceListEntry;
    for (auto [x, y, z] : {std::tuple{-1.0f, 2.0f, 0.0f}, {3.0f, 2.0f, 0.5f}, {3.0f, 7.0f, 0.5f}, {3.0f, 7.0f, 0.5f}})
        face->m_listVertices.AddTail(new CVertex(x, y, z));
    NewGroup(drawing)->m_list3DFaces.AddTail(face);
    element.MeasureDxfDrawing(&drawing, lo, hi, size);
    EXPECT_EQ(lo[0], -1.0f);
    EXPECT_EQ(hi[1], 7.0f);
    EXPECT_EQ(size[0], 4.0f);
    EXPECT_EQ(size[1], 5.0f);
    EXPECT_EQ(size[2], 0.5f);
}

// The drawing's size in metres: whole millimetres between the faces' extremes along x, -y and z;
// without faces the starting values give 20 m each.
TEST(ImportedDrawing, ComputedExtentsInMetres) {
    CDXFDataEntry drawing;
    float length = 0, width = 0, height = 0;
    CGLElement::ComputeDXFExtents(&drawing, &length, &width, &height);
    EXPECT_FLOAT_EQ(length, 20.0f);
    EXPECT_FLOAT_EQ(width, 20.0f);
    EXPECT_FLOAT_EQ(height, 20.0f);
    NewGroup(drawing)->m_listLines.AddTail(new CLineListEntry);  // lines do not count
    CGLElement::ComputeDXFExtents(&drawing, &length, &width, &height);
    EXPECT_FLOAT_EQ(length, 20.0f);
    auto* face = new C3DFaceListEntry;
    for (auto [x, y, z] : {std::tuple{-250.4f, 100.0f, 0.0f}, {999.9f, -400.0f, 300.0f}, {0.0f, 0.0f, 300.0f}})
        face->m_listVertices.AddTail(new CVertex(x, y, z));
    drawing.m_listGroups.GetHead()->m_list3DFaces.AddTail(face);
    CGLElement::ComputeDXFExtents(&drawing, &length, &width, &height);
    EXPECT_FLOAT_EQ(length, 1.25f);  // 1250.3 mm, cut to 1250
    EXPECT_FLOAT_EQ(width, 0.5f);
    EXPECT_FLOAT_EQ(height, 0.3f);
}

namespace {

// What the drawing holds, entity by entity, for comparing two reads of a drawing.
std::vector<std::string> DescribeGroups(const CListT<CPolygonListEntry*>& groups) {
    std::vector<std::string> out;
    auto point = [](const CVertex& v) {
        return std::to_string(v.m_fX) + "," + std::to_string(v.m_fY) + "," + std::to_string(v.m_fZ);
    };
    for (const CPolygonListEntry* group : groups) {
        out.push_back("group");
        for (const CLineListEntry* l : group->m_listLines)
            out.push_back("line " + point(l->m_vStart) + " " + point(l->m_vEnd) + " colour " +
                          std::to_string(l->m_nColor) + " type " + std::to_string(l->m_nLineType));
        for (const CArcListEntry* a : group->m_listArcs)
            out.push_back("arc " + point(a->m_vCenter) + " r " + std::to_string(a->m_fRadius) + " " +
                          std::to_string(a->m_fStartAngle) + ".." + std::to_string(a->m_fEndAngle) + " colour " +
                          std::to_string(a->m_nColor));
        for (const CPolylineListEntry* p : group->m_listPolylines) {
            std::string text = "polyline colour " + std::to_string(p->m_nColor);
            for (const CVertex* v : p->m_listVertices) text += " " + point(*v);
            out.push_back(text);
        }
    }
    return out;
}

} // namespace

TEST(ImportedDrawing, AnExportedDrawingReadsBackAsTheSameDrawing) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope(ui);
    DrawingElement element;
    // A coloured dashed line, a polyline closing the first group, then a circle in a second one.
    const std::string text =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n62\n3\n6\nDASHDOT\n10\n1\n20\n2\n11\n3\n21\n4\n"
        "0\nPOLYLINE\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n5\n20\n0\n0\nVERTEX\n10\n5\n20\n6\n0\nSEQEND\n"
        "0\nCIRCLE\n62\n5\n10\n7\n20\n8\n40\n2.5\n0\nENDSEC\n0\nEOF\n";
    ReadDXFText(text.data(), text.size(), element.GetDxfData()->m_listGroups, *element.GetDxfDrawing());
    const std::vector<std::string> read = DescribeGroups(element.GetDxfData()->m_listGroups);
    ASSERT_EQ(read.size(), 5u);

    // The element of a saved model: the dialog opens in the model's folder.
    CKorvexDoc doc;
    std::filesystem::create_directories(scratch.file("models"));
    doc.SetPathName(CString(scratch.file("models/hall.emu").c_str()));
    element.SetDocument(&doc);
    ui.AnswerFile(CString(scratch.file("copy").c_str()));
    element.ExportDxfDrawing();
    ASSERT_FALSE(ui.FileRequests().empty());
    EXPECT_FALSE(ui.FileRequests().back().open);
    EXPECT_EQ(ui.FileRequests().back().initialDir, CString(scratch.file("models/").c_str()));
    // The kept pairs stand in an ENTITIES section of their own, the file ends with EOF.
    const std::string written = ReadBytes(scratch.file("copy.dxf"));
    EXPECT_EQ(written.rfind("0\nSECTION\n2\nENTITIES\n0\nLINE\n62\n3\n", 0), 0u) << written;
    EXPECT_NE(written.find("0\nCIRCLE\n62\n5\n10\n7\n20\n8\n40\n2.5\n0\nENDSEC\n0\nEOF\n"), std::string::npos)
        << written;

    // Read back, it is the drawing that was exported.
    CListT<CPolygonListEntry*> again;
    CDXFFileEntry workspace;
    ReadDXFFile(CString(scratch.file("copy.dxf").c_str()), again, workspace);
    EXPECT_EQ(DescribeGroups(again), read);
    DeleteDXFEntities(again, workspace);

    // A cancelled dialog writes nothing. A model not yet saved: the data folder.
    doc.SetPathName(CString());
    ui.AnswerFile(std::nullopt);
    element.ExportDxfDrawing();
    EXPECT_FALSE(std::filesystem::exists(scratch.file("copy.dxf.dxf")));
    EXPECT_EQ(ui.FileRequests().back().initialDir, fw::GetUserDataFolder());
    element.SetDocument(nullptr);
}

TEST_F(ImportedDrawingTest, SelectingRecolorsTheDrawingAndInitSwitchesItOff) {
    CGLDXFElement element;
    element.SetColor1Red(0.25f), element.SetColor1Green(0.5f), element.SetColor1Blue(0.75f);
    CDXFDataEntry* data = element.GetDxfData();
    ASSERT_NE(data, nullptr);
    auto* line = new CLineListEntry;
    line->m_vEnd = CVertex(1000, 0, 0);
    line->m_nColor = 0;
    NewGroup(*data)->m_listLines.AddTail(line);
    data->m_bShow = 1;
    data->m_strFileName = "hall.dxf";
    data->m_fScale1 = data->m_fScale4 = 2.0f;
    const auto drawnColour = [&] {
        glColor3f(0, 0, 0);
        element.DrawModel(nullptr, 1.0f, 1.0f, 1.0f);
        std::array<GLfloat, 4> c{};
        glGetFloatv(GL_CURRENT_COLOR, c.data());
        return std::vector<GLfloat>{c[0], c[1], c[2]};
    };
    element.SetDisplayList(1);
    const std::vector<GLfloat> plain = drawnColour();
    EXPECT_EQ(plain, (std::vector<GLfloat>{0.25f, 0.5f, 0.75f}));

    element.SetSelected(1);
    EXPECT_EQ(element.NeedsModelRebuild(), 1);
    EXPECT_NE(drawnColour(), plain);
    // The same state again changes nothing; deselecting brings the colours back.
    element.SetSelected(1);
    EXPECT_EQ(element.NeedsModelRebuild(), 0);
    element.SetSelected(0);
    EXPECT_EQ(drawnColour(), plain);
    // Without a drawing switched on there is nothing to compile again.
    data->m_bShow = 0;
    element.SetSelected(1);
    EXPECT_EQ(element.NeedsModelRebuild(), 0);

    // A transparent element's drawing takes its alpha, the colour 0 entities too.
    data->m_bShow = 1;
    element.SetSelected(0);
    element.DrawModel(nullptr, 1.0f, 1.0f, 1.0f);
    element.SetTransparency(TRUE, 0.5f);
    EXPECT_EQ(element.NeedsModelRebuild(), 1);
    glColor4f(0, 0, 0, 1);
    element.DrawModel(nullptr, 1.0f, 1.0f, 1.0f);
    std::array<GLfloat, 4> rgba{};
    glGetFloatv(GL_CURRENT_COLOR, rgba.data());
    EXPECT_EQ((std::vector<GLfloat>{rgba[0], rgba[1], rgba[2], rgba[3]}),
              (std::vector<GLfloat>{0.25f, 0.5f, 0.75f, 0.5f}));
    element.SetTransparency(TRUE, 0.5f);
    EXPECT_EQ(element.NeedsModelRebuild(), 0);

    // Set back to its defaults: the same records, the drawing switched off and unnamed.
    CDXFFileEntry* file = element.GetDxfDrawing();
    element.Init();
    EXPECT_EQ(element.GetDxfData(), data);
    EXPECT_EQ(element.GetDxfDrawing(), file);
    EXPECT_EQ(data->m_strFileName, "");
    EXPECT_EQ(data->m_bShow, 0);
    EXPECT_EQ((std::vector<float>{data->m_fScale1, data->m_fScale2, data->m_fScale3, data->m_fScale4}),
              (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
}
