// The 3DS graphic as an element: its stored form after the element part (vertices and materials
// round-trip, a version-2 record brings its three scales, an index beyond the vertices is
// refused), its import command and its parameters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/GL3DSGraphic.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/PlacementStagger.h"
#include "core/undo/UndoManager.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "common/PathBeside.h"

namespace {

// Runs the writer on a fresh archive, so the bytes do not depend on anything written earlier.
std::vector<uint8_t> Bytes(const std::function<void(CArchive&)>& write) {
    CArchive out;
    write(out);
    return out.GetBuffer();
}

// The element part of a plain figure, as the figure writes it.
std::vector<uint8_t> ElementPart() {
    CGL3DSGraphic plain;
    // The qualified call bypasses the figure's own Serialize, so only the base part is written.
    // Tests append a hand-made model part to it.
    return Bytes([&](CArchive& ar) { plain.CGLElement::Serialize(ar); });
}

// The figure's own part: one vertex count, one material with one triangle (indices a, b, c).
void WriteModelPart(CArchive& ar, int version, int32_t a, int32_t b, int32_t c) {
    ar << int32_t(version) << int32_t(3) << int32_t(1);
    // Eight floats per vertex, each telling its place: vertex 2, float 7 is 27, which the test
    // expects back as z.
    for (int v = 0; v < 3; ++v)
        for (int i = 0; i < 8; ++i) ar << float(v * 10 + i);
    ar << CString("01 - Default");
    // Twelve sixteenths, which a float holds exactly, so they come back unchanged.
    for (int i = 0; i < 12; ++i) ar << float(i) / 16.0f;
    ar << int32_t(0) << int32_t(1) << a << b << c << 0.0f << 1.0f << 0.0f << CString("wood.bmp");
    // Only a version-2 record ends with the three scales; writing them for version 3 would leave
    // bytes unread.
    if (version == 2) ar << 0.5f << 0.25f << 0.125f;
}

} // namespace

TEST(GL3DSGraphic, TheStoredFormRoundTripsAndVersionTwoCarriesItsScales) {
    std::vector<uint8_t> bytes = ElementPart();
    const std::vector<uint8_t> part = Bytes([](CArchive& ar) { WriteModelPart(ar, 3, 0, 1, 2); });
    // The element part has to come first, since Serialize reads it before the model part.
    bytes.insert(bytes.end(), part.begin(), part.end());

    CGL3DSGraphic figure;
    CArchive in(bytes);
    figure.Serialize(in);
    // Nothing may be left over: in a larger archive the next object would otherwise be read from
    // the wrong place.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(figure.HasModel(), 1);
    ASSERT_EQ(figure.GetVertices().size(), 3u);
    EXPECT_EQ(figure.GetVertices()[2].z, 27.0f);
    ASSERT_EQ(figure.GetMaterials().size(), 1u);
    EXPECT_EQ(figure.GetMaterials()[0].indices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(figure.GetMaterials()[0].textureName, CString("wood.bmp"));
    // Saving gives back the very bytes that were read, which also covers the fields not compared
    // one by one above.
    EXPECT_EQ(Bytes([&](CArchive& ar) { figure.Serialize(ar); }), bytes);

    std::vector<uint8_t> old = ElementPart();
    const std::vector<uint8_t> part2 = Bytes([](CArchive& ar) { WriteModelPart(ar, 2, 0, 1, 2); });
    old.insert(old.end(), part2.begin(), part2.end());
    CGL3DSGraphic two;
    CArchive in2(old);
    two.Serialize(in2);
    EXPECT_TRUE(in2.IsAtEnd());
    // Three different values, so that scales read in the wrong order would show.
    EXPECT_EQ(two.GetScaleX(), 0.5f);
    EXPECT_EQ(two.GetScaleY(), 0.25f);
    EXPECT_EQ(two.GetScaleZ(), 0.125f);
}

TEST(GL3DSGraphic, AnIndexBeyondTheVerticesIsAnArchiveError) {
    std::vector<uint8_t> bytes = ElementPart();
    // With three vertices the valid indices are 0 to 2, so 3 is the first one out of range.
    const std::vector<uint8_t> part = Bytes([](CArchive& ar) { WriteModelPart(ar, 3, 0, 1, 3); });
    bytes.insert(bytes.end(), part.begin(), part.end());
    CGL3DSGraphic figure;
    CArchive in(bytes);
    EXPECT_THROW(figure.Serialize(in), CArchiveException);
}

namespace {

class ViewTargetHost : public RecordingHost {
public:
    // Gives the document a known point to place new graphics at, so the expected positions can be
    // worked out.
    bool GetFirstViewTarget(float& x, float& z) override {
        x = 4.0f, z = -6.0f;
        return true;
    }
};

std::string FixturePath(const char* name) { return PathBeside(KORVEX_TEST_DATA_DIR, "/../fixtures/", name); }

} // namespace

TEST(GL3DSGraphic, TheImportCommandPlacesTheGraphicAtTheViewTargetWithOrWithoutAFile) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    ViewTargetHost host;
    CKorvexDoc doc;
    CCommandTable commands;
    doc.SetHost(&host);
    doc.AddDocumentCommands(commands);
    // The offsets live outside the document and would carry over from earlier placements. After
    // the reset the first graphic is moved by 0.1 on each axis: 4 becomes 4.1 and -6 becomes -5.9.
    ResetStaggerOffsets();

    EXPECT_TRUE(commands.Update(33019).m_bEnabled);
    // The answer has to be set before the command runs, because the command opens the file dialog
    // itself.
    ui.AnswerFile(CString(FixturePath("cube_with_diffuse_texture.3DS").c_str()));
    testing::internal::CaptureStdout();
    commands.Execute(33019);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(doc.GetModelList().GetCount(), 1);
    // The list hands out untyped pointers, so the pointer is first turned back into a CGLElement
    // and only then cast down with a check.
    auto* first = dynamic_cast<CGL3DSGraphic*>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), CString("GRAPHIC_FILE_DEVICE_00001"));
    EXPECT_EQ(first->HasModel(), 1);
    EXPECT_EQ(first->GetX(), 4.1f);
    EXPECT_EQ(first->GetZ(), -5.9f);
    EXPECT_EQ(first->GetScaleX(), 0.001f);
    EXPECT_EQ(first->GetDocument(), &doc);

    // Cancelled: the graphic joins the model all the same, without a model, one undo step each.
    ui.AnswerFile(std::nullopt);
    commands.Execute(33019);
    ASSERT_EQ(doc.GetModelList().GetCount(), 2);
    auto* second = static_cast<CGL3DSGraphic*>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    EXPECT_EQ(second->GetName(), CString("GRAPHIC_FILE_DEVICE_00002"));
    EXPECT_EQ(second->HasModel(), 0);
    // The second offset is a float 0.1 plus a double 0.1, rounded to float afterwards. The
    // comparison is exact, so the expected value is rounded in the same way.
    EXPECT_EQ(second->GetX(), 4.0f + float(0.1f + 0.1));
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), 2);

    // A factory registered over the graphic's for a while gives the row back to it when it ends.
    {
        AddDeviceOperation standIn(33019, [](const AddDevicePlacement&) -> CGLElement* { return nullptr; });
        commands.Execute(33019);
        EXPECT_EQ(doc.GetModelList().GetCount(), 2);
    }
    ui.AnswerFile(std::nullopt);
    commands.Execute(33019);
    ASSERT_EQ(doc.GetModelList().GetCount(), 3);
    // The checked cast shows that the command builds a 3DS graphic again, and not just some
    // element.
    EXPECT_NE(dynamic_cast<CGL3DSGraphic*>(static_cast<CGLElement*>(doc.GetModelList().GetTail())), nullptr);
    doc.OnCloseDocument();
}

TEST(GL3DSGraphic, ItsParametersLeaveOutColoursFormPowerAndSizesAndItTakesNoLoads) {
    CGL3DSGraphic graphic;
    CPtrList list;
    graphic.BuildParameterList(&list);
    CPtrList base;
    // The qualified call builds the plain element's list, against which the shorter list of the
    // graphic is measured.
    graphic.CGLElement::BuildParameterList(&base);
    EXPECT_LT(list.GetCount(), base.GetCount());
    for (const char* name : {"Form", "Power", "Length", "Width", "Height", "Color2R", "Color3B"})
        EXPECT_EQ(FindParameter(&list, name), nullptr) << name;
    EXPECT_NE(FindParameter(&list, "PositionX"), nullptr);
    EXPECT_NE(FindParameter(&list, "Color1R"), nullptr);
    // A pointer list does not free what it points to, so the parameters of both lists are deleted
    // explicitly.
    DeleteParameterList(&list);
    DeleteParameterList(&base);
    EXPECT_EQ(graphic.AcceptLoad(nullptr), 0);
    EXPECT_EQ(graphic.GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_EQ(graphic.GetScaleY(), 0.001f);
}

TEST(GL3DSGraphic, AModelFileKeepsTheImportedModelAndAnElementsFigure) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    ViewTargetHost host;
    CKorvexDoc doc;
    CCommandTable commands;
    doc.SetHost(&host);
    doc.AddDocumentCommands(commands);
    ui.AnswerFile(CString(FixturePath("cube_with_diffuse_texture.3DS").c_str()));
    testing::internal::CaptureStdout();
    commands.Execute(33019);
    testing::internal::GetCapturedStdout();
    auto* graphic = static_cast<CGL3DSGraphic*>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    // Three different scales, none of them the default 0.001, so a swapped or lost axis would show
    // after loading.
    graphic->SetScale(0.02f, 0.03f, 0.04f);
    // An element of the model carrying a figure of its own.
    auto* holder = new CGLElement;
    holder->SetDeviceNameEx("HOLDER", FALSE);
    auto* figure = new CGL3DSGraphic;
    // Assignment copies the vertices and materials, so the holder's figure is independent of the
    // imported graphic.
    figure->GetVertices() = graphic->GetVertices();
    figure->GetMaterials() = graphic->GetMaterials();
    holder->Set3dsModel(figure);
    doc.AddElement(holder, 1);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();

    CKorvexDoc back;
    back.SetHost(&host);
    ASSERT_TRUE(back.LoadFromBytes(bytes));
    EXPECT_EQ(back.GetModelList().GetCount(), 2);  // the figure is no element of the model
    // Looked up by name, so the check does not depend on the order of the elements in the loaded
    // model.
    auto* read = dynamic_cast<CGL3DSGraphic*>(back.FindElementByName(graphic->GetName()));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetVertices().size(), graphic->GetVertices().size());
    // Exact comparison is right here, since a stored float has to come back unchanged.
    for (size_t i = 0; i < read->GetVertices().size(); ++i) {
        EXPECT_EQ(read->GetVertices()[i].nx, graphic->GetVertices()[i].nx);
        EXPECT_EQ(read->GetVertices()[i].x, graphic->GetVertices()[i].x);
    }
    ASSERT_EQ(read->GetMaterials().size(), 1u);
    EXPECT_EQ(read->GetMaterials()[0].name, CString("01 - Default"));
    EXPECT_EQ(read->GetMaterials()[0].indices, graphic->GetMaterials()[0].indices);
    EXPECT_EQ(read->GetScaleY(), 0.03f);
    EXPECT_EQ(read->GetScaleZ(), 0.04f);
    CGLElement* readHolder = back.FindElementByName("HOLDER");
    ASSERT_NE(readHolder, nullptr);
    ASSERT_NE(readHolder->Get3dsModel(), nullptr);
    EXPECT_EQ(readHolder->Get3dsModel()->GetMaterials()[0].triangles.size(), 12u);
    // Saving the loaded document must reproduce the first file byte for byte, which also catches a
    // loss in data not checked above.
    EXPECT_EQ(back.SaveToBytes(), bytes);
    back.OnCloseDocument();
    doc.OnCloseDocument();
}
