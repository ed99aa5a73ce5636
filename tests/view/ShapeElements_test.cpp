// The plain solids of a layout (prism, pyramid, sphere and their stored-only bases): creation and
// naming, per-device defaults, the property sheet, the records, the parameter lists, drawing and
// picking.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/FileBytes.h"
#include "common/FrontViewTest.h"
#include "common/OutsideSettingsChange.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/TestViewHost.h"
#include "core/ElementContextMenus.h"
#include "core/doc/DocumentHost.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "view/GLColumn.h"
#include "view/GLCone.h"
#include "view/GLPrism.h"
#include "view/GLPyramid.h"
#include "view/GLSphere.h"
#include "view/KorvexView.h"

namespace {

// Collects the names in list order. The list holds untyped pointers, so it must contain parameter
// properties only; GetNext moves pos on and makes it null after the last entry.
std::vector<CString> Names(CPtrList* list) {
    std::vector<CString> names;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        names.push_back(static_cast<CGLElementParamProperty*>(list->GetNext(pos))->GetName());
    return names;
}

class ShapeTest : public ::testing::Test {
protected:
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    // Only the texts, in the order shown, so that a test can compare a whole run of messages at
    // once.
    std::vector<CString> Boxes() const {
        std::vector<CString> texts;
        for (const MessageBoxRecord& r : ui.MessageBoxes()) texts.push_back(r.text);
        return texts;
    }
};

// The counter is shared by all kinds and by the whole process. It is reset at the start to make
// the numbers predictable, and at the end so that later tests start from 1 again.
TEST_F(ShapeTest, CreateInstanceNumbersWithTheSharedCounter) {
    ResetInstanceCounters();
    CGLPrism prismTemplate;
    CGLPyramid pyramidTemplate;
    std::unique_ptr<CGLElement> prism(prismTemplate.CreateInstance());
    ASSERT_NE(prism, nullptr);
    EXPECT_TRUE(prism->IsKindOf(RUNTIME_CLASS(CGLPrism)));
    EXPECT_EQ(prism->GetName(), "PRISM_00001");
    EXPECT_EQ(prism->GetElementNumber(), 1);
    // An instance made this way has 3 sides, the fewest allowed, whereas a plainly constructed
    // prism without stored defaults has 24.
    EXPECT_EQ(static_cast<CGLPrism*>(prism.get())->GetDivision(), 3);
    EXPECT_EQ(prism->GetX(), 0.0f);
    // The new element belongs to no document yet, so the caller owns it until it is added to one.
    EXPECT_EQ(prism->GetDocument(), nullptr);
    std::unique_ptr<CGLElement> pyramid(pyramidTemplate.CreateInstance());
    EXPECT_EQ(pyramid->GetName(), "PYRAMID_00002");
    EXPECT_TRUE(pyramid->IsKindOf(RUNTIME_CLASS(CGLCone)));

    // The stored-only classes and the sphere make nothing.
    CGLSphere sphere;
    CGLColumn column;
    CGLCone cone;
    EXPECT_EQ(sphere.CreateInstance(), nullptr);
    EXPECT_EQ(column.CreateInstance(), nullptr);
    EXPECT_EQ(cone.CreateInstance(), nullptr);
    // Each refusal returns null and shows a message. It uses up no number either: the next prism
    // is 00003, right after the pyramid's 00002.
    EXPECT_EQ(Boxes(), (std::vector<CString>{"Create() not implemented!", "CGLColumn::Create() not implemented!",
                                             "CGLCone::Create() not implemented!"}));
    std::unique_ptr<CGLElement> third(prismTemplate.CreateInstance());
    EXPECT_EQ(third->GetName(), "PRISM_00003");
    ResetInstanceCounters();
}

// The floor point under the mouse of a placement click.
class ClickHost : public CDocumentHost {
public:
    // Answers every request with the same point, x = 2 and z = -1, and returns true to say that a
    // floor point was found.
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 2.0f, z = -1.0f;
        return true;
    }
};

TEST_F(ShapeTest, PlacementByClassNamesThePlaceableShapesAndAppliesTheirDefaults) {
    // The defaults must be in the file before the prism is placed, since they are read when it is
    // constructed.
    std::ofstream(SettingsFile(), std::ios::binary) << "[Prism]\r\nDivision=6\r\n";
    // Declared before the document, which is given a pointer to it, so it is destroyed after the
    // document.
    ClickHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    const std::pair<const CRuntimeClass*, const char*> kinds[] = {
        {RUNTIME_CLASS(CGLPrism), CGLPrism::kNamePrefix},
        {RUNTIME_CLASS(CGLPyramid), CGLPyramid::kNamePrefix},
        {RUNTIME_CLASS(CGLSphere), CGLSphere::kNamePrefix},
    };
    for (auto [cls, prefix] : kinds) {
        // Arming only chooses the class and the name prefix; the click makes the element and puts
        // it at the host's floor point. Each round arms again before it clicks.
        doc.ArmPlacementByClass(cls, prefix);
        doc.OnPlacementClick();
    }
    auto* prism = DynamicDownCast<CGLPrism>(doc.FindElementByName("PRISM_00001"));
    ASSERT_NE(prism, nullptr);
    EXPECT_EQ(prism->GetDivision(), 6);
    EXPECT_FLOAT_EQ(prism->GetX(), 2.0f);
    EXPECT_FLOAT_EQ(prism->GetZ(), -1.0f);
    float x = 0, y = 0, z = 0;
    prism->GetPosition(&x, &y, &z);  // the world position of its origin, without a view
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(z, -1.0f);
    // The numbers run on across the kinds in the order of placement: prism 1, pyramid 2, sphere 3.
    EXPECT_NE(doc.FindElementByName("PYRAMID_00002"), nullptr);
    EXPECT_NE(doc.FindElementByName("SPHERE_00003"), nullptr);
    doc.OnCloseDocument();
}

// The column, the cone and the sphere can be made by name although their CreateInstance makes
// nothing.
TEST_F(ShapeTest, RuntimeClassesAreMadeByName) {
    for (const char* name : {"CGLColumn", "CGLCone", "CGLPrism", "CGLPyramid", "CGLSphere"}) {
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        std::unique_ptr<CObject> made(cls->CreateObject());
        ASSERT_NE(made, nullptr) << name;
        EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CGLElement)));
    }
    // The prism derives from the column, while the pyramid derives from the cone and is no column.
    // Code that asks for a column therefore gets prisms but not pyramids.
    EXPECT_TRUE(CGLPrism().IsKindOf(RUNTIME_CLASS(CGLColumn)));
    EXPECT_FALSE(CGLPyramid().IsKindOf(RUNTIME_CLASS(CGLColumn)));
}

TEST_F(ShapeTest, FirstShapeOfAKindWritesItsDefaultsAndCtrlLeavesTheFileAlone) {
    {
        // With no settings file yet, the constructor uses its built-in values and also writes them
        // out, as the comparison below shows.
        CGLPrism prism;
        EXPECT_FLOAT_EQ(prism.GetLength(), 0.3f);
        EXPECT_EQ(prism.GetDivision(), 24);
    }
    // The whole file is compared, so the order of the keys, the six decimals and the line ends are
    // fixed as well. The sphere's section below has no Height and no Division.
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Prism]\r\nLength=0.300000\r\nHeight=0.600000\r\nXScale=1.000000\r\nYScale=1.000000\r\n"
              "ZScale=1.000000\r\nDivision=24\r\nColor_1_Red=127\r\nColor_1_Green=0\r\nColor_1_Blue=127\r\n");
    { CGLSphere sphere; }
    EXPECT_NE(ReadBytes(SettingsFile()).find("[Sphere]\r\nLength=0.300000\r\nXScale=1.000000\r\nYScale=1.000000\r\n"
                                        "ZScale=1.000000\r\nColor_1_Red=127\r\nColor_1_Green=0\r\nColor_1_Blue=127\r\n"),
              std::string::npos);

    // A stored division outside 3..24 is clamped; the stored radius and colour apply.
    ASSERT_TRUE(WriteSettingsFromOutside(SettingsFile(), "[Pyramid]\r\nLength=1.5\r\nDivision=99\r\nColor_1_Red=255\r\n"));
    // The section now lacks most of its keys. Constructing a pyramid normally would fill them in,
    // so an unchanged file proves that nothing was written.
    const std::string before = ReadBytes(SettingsFile());
    ui.SetKeyHeld(UiKey::Control, true);
    {
        CGLPyramid held;
        // With Control held the stored 1.5 is not read either, and the built-in 0.3 stays.
        EXPECT_FLOAT_EQ(held.GetLength(), 0.3f);
    }
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
    ui.SetKeyHeld(UiKey::Control, false);
    CGLPyramid pyramid;
    // Without the key the stored values apply: the length is 1.5, the division of 99 becomes 24,
    // and the red of 255 becomes 1.0, since the file counts colours from 0 to 255 and the element
    // from 0 to 1.
    EXPECT_FLOAT_EQ(pyramid.GetLength(), 1.5f);
    EXPECT_EQ(pyramid.GetDivision(), 24);
    EXPECT_FLOAT_EQ(pyramid.GetColor1Red(), 1.0f);
    EXPECT_NE(ReadBytes(SettingsFile()).find("Height=0.600000"), std::string::npos);  // missing keys filled in

    // The make-defaults path: current values written, stored-only classes keep none.
    pyramid.SetHeight(2.0f);
    ASSERT_TRUE(pyramid.HasDefaultParameters());
    // Unlike construction, which only adds missing keys, this replaces a value already there:
    // Height goes from 0.600000 to 2.000000.
    pyramid.SyncDefaultParameters(1);
    EXPECT_NE(ReadBytes(SettingsFile()).find("Height=2.000000"), std::string::npos);
    CGLCone cone;
    EXPECT_FALSE(cone.HasDefaultParameters());
    cone.SyncDefaultParameters(1);
    // The first and the last place of the heading are the same, so the section was updated where
    // it stood and not added a second time.
    EXPECT_EQ(ReadBytes(SettingsFile()).find("[Pyramid]"), ReadBytes(SettingsFile()).rfind("[Pyramid]"));
}

TEST_F(ShapeTest, SheetClampsTheDivisionAndItsYRowEditsTheDepthScale) {
    CKorvexDoc doc;
    doc.SetUnitCodes(2, 0, 0);  // metres
    auto* prism = new CGLPrism;
    doc.AddElement(prism, TRUE);
    // One value below the range, one above it and one inside: 2 becomes 3, 30 becomes 24 and 7
    // stays. Each round opens a new sheet.
    for (auto [typed, kept] : {std::pair{2, 3}, {30, 24}, {7, 7}}) {
        ASSERT_EQ(prism->EditProperties(), 1);
        // The reference is good only until OK is pressed. After that the element has no sheet any
        // more, as the last check of the round shows.
        CGeneralDialog& sheet = *prism->GetPropertySheet();
        EXPECT_EQ(sheet.GetTitle(), "Prism Parameters");
        EXPECT_EQ(sheet.m_generalPage.m_strClass, "Prism");
        EXPECT_EQ(sheet.m_dimensionPage.m_strDimLabel[1], "半径");
        EXPECT_EQ(sheet.m_dimensionPage.m_strDimLabel[4], "尺度比例 Y");
        ASSERT_TRUE(sheet.SetActivePage(2));
        ASSERT_TRUE(sheet.GetPage(2)->UserSetText(CGeneralDialogPage4::kParamEditIds[1], std::to_string(typed).c_str()));
        ASSERT_TRUE(sheet.SetActivePage(1));
        // Field 4 is the row labelled as the Y scale. Its value ends up in the element's Z scale,
        // so the 2.5 must appear there while the element's own Y scale stays at 1.
        ASSERT_TRUE(sheet.GetPage(1)->UserSetText(CGeneralDialogPage2::kEditIds[4], "2.5"));
        EXPECT_EQ(prism->EditProperties(), 1);  // open already: only brought to the front
        EXPECT_EQ(prism->GetPropertySheet(), &sheet);
        EXPECT_TRUE(sheet.PressOK());
        EXPECT_EQ(prism->GetDivision(), kept) << typed;
        EXPECT_FLOAT_EQ(prism->GetScaleZ(), 2.5f);
        EXPECT_FLOAT_EQ(prism->GetScaleY(), 1.0f);
        EXPECT_EQ(prism->GetPropertySheet(), nullptr);
    }
    // Division through the parameter list is clamped as well.
    CPtrList list;
    prism->BuildParameterList(&list);
    // The clamp does not depend on the sheet: 100 given as text through the list becomes 24 too.
    FindParameter(&list, "Division")->SetValueFromText(prism, "100", "");
    EXPECT_EQ(prism->GetDivision(), 24);
    // The list holds plain pointers, so its entries have to be deleted explicitly.
    DeleteParameterList(&list);
    doc.OnCloseDocument();
}

TEST_F(ShapeTest, ParameterListsOfEachClass) {
    CGLPrism prism;
    CGLSphere sphere;
    CGLColumn column;
    CPtrList flat, tree, sphereFlat, sphereTree, columnTree;
    prism.BuildParameterList(&flat);
    sphere.BuildParameterList(&sphereFlat);
    prism.BuildGroupedParameterList(&tree);
    sphere.BuildGroupedParameterList(&sphereTree);
    column.BuildGroupedParameterList(&columnTree);
    const std::vector<CString> f = Names(&flat);
    // Only the last four entries are compared; those before them are not this test's concern. The
    // flat list calls the size Radius, while the grouped list calls the same kind of entry Length.
    EXPECT_EQ(std::vector<CString>(f.end() - 4, f.end()), (std::vector<CString>{"Height", "Radius", "Scale", "Division"}));
    for (const char* gone : {"Length", "Width", "Color2R", "Color3B", "Form", "Power"}) {
        EXPECT_EQ(FindParameter(&flat, gone), nullptr) << gone;
        EXPECT_EQ(FindParameter(&sphereFlat, gone), nullptr) << gone;
    }
    EXPECT_EQ(FindParameter(&sphereFlat, "Height"), nullptr);
    // The group name is spelled Dimention in the program too. It is a lookup key here, so
    // correcting it in one place only would make FindParameter return null.
    EXPECT_EQ(Names(&tree), (std::vector<CString>{"Dimention", "Position", "Rotate", "Color1", "Lock", "Visible",
                                                  "Layer", "Scale"}));
    EXPECT_EQ(Names(GetGroupMembers(FindParameter(&tree, "Dimention"))), (std::vector<CString>{"Length", "Height"}));
    EXPECT_EQ(Names(GetGroupMembers(FindParameter(&sphereTree, "Dimention"))), (std::vector<CString>{"Length"}));
    EXPECT_EQ(Names(GetGroupMembers(FindParameter(&tree, "Scale"))), (std::vector<CString>{"X", "Y", "Z"}));
    // The column offers no parameters in the grouped form, so there is nothing of it to delete
    // below.
    EXPECT_EQ(columnTree.GetCount(), 0);
    for (CPtrList* l : {&flat, &tree, &sphereFlat, &sphereTree}) DeleteParameterList(l);
}

// Stores the element alone, as its class's object, and reads it back.
std::vector<uint8_t> StoreObject(CObject* object) {
    // Writes through WriteObject and not through the element's own record, so the class goes into
    // the bytes and ReadObject can make the right kind of object from them.
    CArchive out;
    out.WriteObject(object);
    return out.TakeBuffer();
}
// Takes its own copy of the bytes, so a test can alter its buffer and read it again. The caller
// owns the returned object.
CObject* ReadObject(std::vector<uint8_t> bytes) {
    CArchive in(std::move(bytes));
    return in.ReadObject(RUNTIME_CLASS(CGLElement));
}

TEST_F(ShapeTest, RecordsRoundTripAndAHugeDivisionIsClamped) {
    CGLPyramid pyramid;
    pyramid.SetDivision(7);
    pyramid.SetLength(2.0f);
    pyramid.SetScaleZ(3.0f);
    pyramid.SetAxesVisible(1);
    std::vector<uint8_t> bytes = StoreObject(&pyramid);
    // The record ends with the version and the division.
    ASSERT_GE(bytes.size(), 8u);
    // Two integers with the low byte first: version 1, then division 7. The test below relies on
    // the division being the last four bytes.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), (std::vector<uint8_t>{1, 0, 0, 0, 7, 0, 0, 0}));
    std::unique_ptr<CObject> read(ReadObject(bytes));
    auto* copy = DynamicDownCast<CGLPyramid>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDivision(), 7);
    EXPECT_FLOAT_EQ(copy->GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(copy->GetScaleZ(), 3.0f);
    EXPECT_TRUE(copy->AreAxesVisible());
    // Storing the copy must give the same bytes, which also covers the fields not compared one by
    // one above.
    EXPECT_EQ(StoreObject(copy), bytes);

    // 100000 sides in the file: read as 24.
    bytes[bytes.size() - 4] = 0xA0, bytes[bytes.size() - 3] = 0x86, bytes[bytes.size() - 2] = 0x01;
    // 100000 is 0x000186A0, stored as A0 86 01 00. Three bytes are enough to change, because the
    // highest byte of the stored 7 was 0 already.
    read.reset(ReadObject(bytes));
    EXPECT_EQ(DynamicDownCast<CGLPyramid>(read.get())->GetDivision(), 24);
}

TEST_F(ShapeTest, SphereRecordVersions) {
    CGLSphere sphere;
    sphere.SetLength(0.75f);
    std::vector<uint8_t> bytes = StoreObject(&sphere);
    // The first 3 is the version of the record and the second the geometry version of a new
    // sphere.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), (std::vector<uint8_t>{3, 0, 0, 0, 3, 0, 0, 0}));
    std::unique_ptr<CObject> read(ReadObject(bytes));
    EXPECT_EQ(DynamicDownCast<CGLSphere>(read.get())->GetGeometryVersion(), 3);
    EXPECT_FLOAT_EQ(DynamicDownCast<CGLSphere>(read.get())->GetLength(), 0.75f);

    // Data version 1 and 2 records hold one int, the geometry version.
    for (uint8_t version : {1, 2}) {
        // Cutting the last four bytes removes the separate geometry version, so the record's
        // version is now the last integer. Its low byte is then set to 1 or 2, and the sphere must
        // take that number as its geometry version.
        std::vector<uint8_t> old(bytes.begin(), bytes.end() - 4);
        old[old.size() - 4] = version;
        read.reset(ReadObject(old));
        EXPECT_EQ(DynamicDownCast<CGLSphere>(read.get())->GetGeometryVersion(), version);
    }
}

TEST_F(ShapeTest, ShapesRoundTripThroughTheModelFile) {
    // With Control held the shapes start from their built-in values and leave the settings file
    // alone, so the saved bytes depend only on what is set here.
    ui.SetKeyHeld(UiKey::Control, true);
    CKorvexDoc doc;
    auto* prism = new CGLPrism;
    prism->SetDeviceNameEx("PRISM_00001", FALSE);
    prism->SetDivision(5);
    auto* pyramid = new CGLPyramid;
    pyramid->SetDeviceNameEx("PYRAMID_00002", FALSE);
    pyramid->SetHeight(1.25f);
    auto* sphere = new CGLSphere;
    sphere->SetDeviceNameEx("SPHERE_00003", FALSE);
    // A new sphere has geometry version 3, so reading back 1 proves that the value came from the
    // file.
    sphere->SetGeometryVersion(1);
    sphere->SetColor1(0.1f, 0.2f, 0.3f);
    for (CGLElement* e : std::initializer_list<CGLElement*>{prism, pyramid, sphere}) doc.AddElement(e, TRUE);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(bytes));
    EXPECT_EQ(DynamicDownCast<CGLPrism>(other.FindElementByName("PRISM_00001"))->GetDivision(), 5);
    EXPECT_FLOAT_EQ(DynamicDownCast<CGLPyramid>(other.FindElementByName("PYRAMID_00002"))->GetHeight(), 1.25f);
    auto* readSphere = DynamicDownCast<CGLSphere>(other.FindElementByName("SPHERE_00003"));
    ASSERT_NE(readSphere, nullptr);
    EXPECT_EQ(readSphere->GetGeometryVersion(), 1);
    EXPECT_FLOAT_EQ(readSphere->GetColor1Blue(), 0.3f);
    // Saving the loaded model must reproduce the file byte for byte, so nothing may be lost, added
    // or put in another order on the way.
    EXPECT_EQ(other.SaveToBytes(), bytes);
    other.OnCloseDocument();
    doc.OnCloseDocument();
}

TEST_F(ShapeTest, ResizeBoundsAndContextMenus) {
    CGLPrism prism;
    CGLSphere sphere;
    // The second argument picks the bound: 0 asks for the smallest size and 1 for the largest.
    // Kind 2 is left out, since the prism has no bounds of its own for it.
    for (int kind : {1, 3, 4, 5, 6}) {
        EXPECT_FLOAT_EQ(prism.GetDimensionForKind(kind, 0), 0.1f) << kind;
        EXPECT_FLOAT_EQ(prism.GetDimensionForKind(kind, 1), 10.0f) << kind;
    }
    EXPECT_FLOAT_EQ(prism.GetDimensionForKind(2, 1), -1.0f);  // the base answer
    for (int kind : {1, 4, 5, 6}) {
        EXPECT_FLOAT_EQ(sphere.GetDimensionForKind(kind, 0), 0.1f) << kind;
        EXPECT_FLOAT_EQ(sphere.GetDimensionForKind(kind, 1), 10.0f) << kind;
    }
    // The sphere has no range for kind 3, where the prism has 0.1 to 10. Its resize submenu is
    // shorter to match, with 4 entries against 5.
    EXPECT_FLOAT_EQ(sphere.GetDimensionForKind(3, 0), 0.0f);

    const MenuItem shapes = LoadElementPopup(kPrismPopup);
    // The entries are checked by position, so inserting or moving one in the menu shifts the
    // indexes used here and in the sphere's menu.
    ASSERT_EQ(shapes.items.size(), 9u);
    EXPECT_EQ(shapes.items[1].id, 33690u);
    const MenuItem& resize = shapes.items[6];
    EXPECT_EQ(resize.kind, MenuItem::Kind::Popup);
    EXPECT_EQ(resize.text, "用鼠标改变尺寸");
    ASSERT_EQ(resize.items.size(), 5u);
    EXPECT_EQ(resize.items[1].id, 33742u);
    EXPECT_EQ(shapes.items[8].id, 32777u);
    const MenuItem sphereMenu = LoadElementPopup(kSpherePopup);
    ASSERT_EQ(sphereMenu.items.size(), 9u);
    EXPECT_EQ(sphereMenu.items[6].items.size(), 4u);  // no height
}

// ---- Drawing and picking in the 3D view -------------------------------------------------------------

using ShapeViewTest = FrontViewTest;

TEST_F(ShapeViewTest, PrismDrawsInColourOneAndAsLinesWithTheWireOption) {
    auto* prism = new CGLPrism;
    prism->SetColor1(1.0f, 0.0f, 0.0f);
    prism->SetLength(1.0f);
    prism->SetHeight(1.0f);
    doc.AddElement(prism, TRUE);
    view.m_fDistance = 60.0f;
    view.Render(1);
    // The point lies on the axis at half the height of 1.0. The surface is shaded, so the red is
    // compared with a threshold and with the other channels instead of an exact value.
    const auto centre = ColourAt(0.0, 0.5, 0.0);
    EXPECT_GT(centre[0], 60);
    EXPECT_GT(centre[0], 2 * centre[1]);
    EXPECT_GT(centre[0], 2 * centre[2]);

    const int filled = CountRedPixels();
    EXPECT_GT(filled, 600);
    // The bit is added to the value already there, so the other display options stay as they were
    // and the drop in red pixels comes from this option alone.
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x80);
    view.Render(1);
    // Lines only: a few pixels along the edges.
    const int lines = CountRedPixels();
    EXPECT_GT(lines, 0);
    // Some red must remain, or nothing was drawn at all, but less than half of the filled count,
    // or the faces are still painted.
    EXPECT_LT(lines, filled / 2);
}

TEST_F(ShapeViewTest, OldSpheresStandOnTheirOriginAndAClickSelectsASphere) {
    auto* sphere = new CGLSphere;
    sphere->SetColor1(0.0f, 0.0f, 1.0f);
    sphere->SetLength(0.1f);
    sphere->SetDeviceNameEx("SPHERE_00001", FALSE);
    sphere->SetElementNumberOnly(1);
    doc.AddElement(sphere, TRUE);
    view.Render(1);
    // Geometry version 3 covers the origin and leaves the point 0.3 above it dark. With version 1
    // the two are exchanged, which is why the same pair of points is read after each change.
    EXPECT_GT(ColourAt(0.0, 0.0, 0.0)[2], 60);
    EXPECT_LT(ColourAt(0.0, 0.3, 0.0)[2], 30);
    sphere->SetGeometryVersion(1);
    view.Render(1);
    EXPECT_LT(ColourAt(0.0, 0.0, 0.0)[2], 30);
    EXPECT_GT(ColourAt(0.0, 0.3, 0.0)[2], 60);

    // The sphere has to be centred on its origin again, because the click below aims there and
    // would miss one drawn with version 1.
    sphere->SetGeometryVersion(3);
    view.Render(1);
    const auto [x, y] = At(0.0, 0.0, 0.0);
    // The mouse is moved to the spot first, then pressed and released without moving, so the view
    // sees a plain click and not a drag.
    view.OnMouseMove(0, x, y);
    view.OnLButtonDown(0, x, y);
    view.OnLButtonUp(0, x, y);
    EXPECT_NE(doc.GetSelection().Find(sphere), nullptr);
}

} // namespace
