// The textured box: its placement command's defaults, creation, record with the embedded bitmap,
// XML parameters, the texture row of its sheet and the drawing of the texture.
#include <gtest/gtest.h>

#include <filesystem>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/FrontViewTest.h"
#include "common/GlTestContext.h"
#include "common/OutsideSettingsChange.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/TestViewHost.h"
#include "core/ElementContextMenus.h"
#include "core/GLCube.h"
#include "core/InstanceCounters.h"
#include "core/doc/DeviceParameterXml.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/Dib.h"
#include "propsheet/GeneralDialog.h"
#include "view/KorvexView.h"
#include "common/PathBeside.h"

namespace {

// An 8-bit .bmp of width x height whose pixels are all `index`; palette entry i is (red i, green
// 255 - i, blue i / 2), entry 0 so pure green.
void WriteIndexedBmp(const std::string& path, int width, int height, uint8_t index) {
    std::string b;
    // Keeps the low eight bits of v, so the wider writers can hand over a shifted value without
    // masking it first.
    auto u8 = [&](unsigned v) { b.push_back(char(v & 0xFF)); };
    // The comma operator evaluates left to right, which puts the low byte first. Both u16 and u32
    // rely on it to produce the little-endian numbers of a .bmp.
    auto u16 = [&](unsigned v) { u8(v), u8(v >> 8); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // Bitmap rows are padded to a multiple of four bytes. A width of 64 stays 64, while a width of
    // 61 would also give 64.
    const uint32_t rowBytes = (uint32_t(width) + 3) & ~3u;
    // The pixels start after the 14-byte file header, the 40-byte info header and 256 palette
    // entries of four bytes: 1078. For the 64 x 32 bitmaps used below the size is 2048 bytes.
    const uint32_t offset = 14 + 40 + 256 * 4, size = rowBytes * uint32_t(height);
    b += "BM";
    u32(offset + size), u16(0), u16(0), u32(offset);
    // The height is written as a positive number, which in a .bmp means rows from bottom to top.
    // As the picture has one colour throughout, the row order cannot show in a test.
    u32(40), u32(uint32_t(width)), u32(uint32_t(height)), u16(1), u16(8), u32(0), u32(size), u32(2835), u32(2835),
        u32(256), u32(0);
    // A palette entry is stored blue, green, red and a zero byte. Entry 7 becomes blue 3 (7 / 2 in
    // whole numbers), green 248, red 7, and the colour map checks below count on exactly these
    // values.
    for (int i = 0; i < 256; ++i) u8(unsigned(i / 2)), u8(255u - unsigned(i)), u8(unsigned(i)), u8(0);
    b += std::string(size, char(index));
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // function returns. Binary mode keeps a byte of value 10 from being expanded to two on
    // Windows.
    std::ofstream(path, std::ios::binary) << b;
}

// A 24-bit .bmp of width x height in one colour.
void WriteRgbBmp(const std::string& path, int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
    std::string b;
    auto u8 = [&](unsigned v) { b.push_back(char(v & 0xFF)); };
    auto u16 = [&](unsigned v) { u8(v), u8(v >> 8); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // Three bytes a pixel, rounded up to a multiple of four: a width of 32 gives 96 with no
    // padding, a width of 5 gives 16, one byte more than the 15 of its pixels.
    const uint32_t rowBytes = (3 * uint32_t(width) + 3) & ~3u;
    // A 24-bit bitmap has no palette, so the pixels follow the two headers directly, at byte 54.
    const uint32_t offset = 14 + 40, size = rowBytes * uint32_t(height);
    b += "BM";
    u32(offset + size), u16(0), u16(0), u32(offset);
    u32(40), u32(uint32_t(width)), u32(uint32_t(height)), u16(1), u16(24), u32(0), u32(size), u32(2835), u32(2835),
        u32(0), u32(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) u8(blue), u8(green), u8(red);
        // Fills the row up to rowBytes. Without it the rows after the first would be read from
        // shifted positions whenever 3 * width is not a multiple of four.
        for (uint32_t pad = 3 * uint32_t(width); pad < rowBytes; ++pad) u8(0);
    }
    std::ofstream(path, std::ios::binary) << b;
}

std::string FixturePath(const char* name) { return PathBeside(KORVEX_TEST_DATA_DIR, "/../fixtures/", name); }

// Answers the question for the floor point under the mouse with a fixed place, so that a placement
// click can be completed without a window or a rendered picture.
class ClickHost : public RecordingHost {
public:
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 1.0f, z = 2.0f;
        return true;
    }
};

// Holds a document with a headless user interface and a host for the placement click. The order of
// the members matters: scope refers to ui, so ui comes before it, and doc comes last, so that it
// is destroyed while the hosts it was given still exist.
class CubeTest : public ::testing::Test {
protected:
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    ClickHost host;
    CKorvexDoc doc;
    // The model stands in the scratch folder, apart from the folder the program works in: a texture
    // named without a folder lies beside it.
    void SetUp() override {
        doc.SetHost(&host);
        doc.SetPathName(dir.file("model.emu").c_str());
    }
    // Closes the fixture's own document only. A test that fills a second one closes that itself,
    // as the model file test does with `other`.
    void TearDown() override { doc.OnCloseDocument(); }
    // Collects the texts in the order the boxes were shown, so back() is the latest message and an
    // empty result means that nothing was reported.
    std::vector<CString> Boxes() const {
        std::vector<CString> texts;
        for (const MessageBoxRecord& r : ui.MessageBoxes()) texts.push_back(r.text);
        return texts;
    }
    // Runs the command and the click that places the box, then takes the last element of the model
    // list, where the new one is expected. The cast gives null if that element is not a box, which
    // is why the callers compare the result with null.
    CGLCube* PlaceCube() {
        doc.OnAddCube();
        doc.OnPlacementClick();
        return DynamicDownCast<CGLCube>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    }
};

TEST_F(CubeTest, CubeCommandWritesTheCubeDefaultsInOrderUnlessCtrlIsHeld) {
    ui.SetKeyHeld(UiKey::Control, true);
    ASSERT_NE(PlaceCube(), nullptr);
    // The stream is not good because there is no file to open: with Ctrl held the box is placed,
    // yet no defaults are written.
    EXPECT_FALSE(std::ifstream(SettingsFile()).good());

    ui.SetKeyHeld(UiKey::Control, false);
    CGLCube* cube = PlaceCube();
    ASSERT_NE(cube, nullptr);
    // The whole file is compared, so the order of the keys, the line ends and the six decimals are
    // all fixed here. A new key or a changed default has to be entered in this text too.
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Cube]\r\nBmpFilePath=\r\nLength=0.500000\r\nHeight=0.500000\r\nWidth=0.500000\r\nXScale=1.000000\r\n"
              "YScale=1.000000\r\nZScale=1.000000\r\nColor_1_Red=127\r\nColor_1_Green=153\r\nColor_1_Blue=204\r\n"
              "Form_1=1\r\nTexture=FALSE\r\n");

    // Stored defaults apply to the next box, its texture file included.
    WriteIndexedBmp(dir.file("wall.bmp"), 64, 32, 0);
    // This section leaves out Height, which therefore falls back to 0.5. Form_1 counts from one
    // while GetForm counts from zero, so the stored 2 is read as form 1.
    ASSERT_TRUE(WriteSettingsFromOutside(
        SettingsFile(), "[Cube]\r\nBmpFilePath=" + dir.file("wall.bmp") + "\r\nLength=2\r\nForm_1=2\r\nTexture=TRUE\r\n"));
    cube = PlaceCube();
    EXPECT_FLOAT_EQ(cube->GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(cube->GetHeight(), 0.5f);
    EXPECT_EQ(cube->GetForm(), 1);
    EXPECT_EQ(cube->GetDrawTexture(), 1);
    ASSERT_NE(cube->GetTexture(), nullptr);
    ASSERT_NE(cube->GetGreenMap(), nullptr);
    // The maps hold the palette as fractions of 255. Entry 0 has green 255, giving 1.0, and entry
    // 255 has red 255, giving 1.0 as well.
    EXPECT_FLOAT_EQ(cube->GetGreenMap()[0], 1.0f);
    EXPECT_FLOAT_EQ(cube->GetRedMap()[255], 1.0f);

    // A texture file that is not there is ignored.
    ASSERT_TRUE(WriteSettingsFromOutside(SettingsFile(), "[Cube]\r\nBmpFilePath=gone.bmp\r\n"));
    cube = PlaceCube();
    EXPECT_EQ(cube->GetTexture(), nullptr);
    // The name is kept although nothing could be loaded, and no message box appears. The missing
    // texture shows in GetTexture alone.
    EXPECT_EQ(cube->GetTextureFile(), "gone.bmp");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CubeTest, CreateInstanceCopiesSizeAndColourButNotTheTexture) {
    // The number and name of the new instance come from global counters. Starting them afresh
    // makes the result CUBE_00001 and barcode001, whatever ran before and although the source has
    // number 9.
    ResetInstanceCounters();
    WriteIndexedBmp(dir.file("t.bmp"), 64, 32, 3);
    // The three sizes are length 1, height 2 and width 3, all different, so that the width check
    // of 3.0 on the copy would notice two sizes being swapped.
    CGLCube cube(0, 0, 0, "CUBE_00009", "", 9, 1.0f, 2.0f, 3.0f, 0.1f, 0.2f, 0.3f, nullptr, &doc);
    ASSERT_TRUE(cube.LoadTexture("t.bmp"));
    std::unique_ptr<CGLElement> made(cube.CreateInstance());
    auto* copy = DynamicDownCast<CGLCube>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "CUBE_00001");
    EXPECT_EQ(copy->GetElementNumber(), 1);
    EXPECT_EQ(copy->GetBarcode(), "barcode001");
    EXPECT_FLOAT_EQ(copy->GetWidth(), 3.0f);
    EXPECT_FLOAT_EQ(copy->GetColor1Blue(), 0.3f);
    EXPECT_EQ(copy->GetTexture(), nullptr);
    // The source belongs to doc but the copy belongs to no document yet. It is held by the
    // unique_ptr here and never added to a model.
    EXPECT_EQ(copy->GetDocument(), nullptr);
    ResetInstanceCounters();
}

TEST_F(CubeTest, ModelFileKeepsTheBitmapAndRebuildsTheMaps) {
    WriteIndexedBmp(dir.file("t.bmp"), 64, 32, 7);
    // The box is handed to doc by AddElement and is not deleted by the test. It stays usable
    // afterwards, and the bitmap read back is compared with the one it still holds.
    auto* cube = new CGLCube(1, 2, 3, "CUBE_00001", "barcode001", 1, 0.5f, 1.0f, 2.0f, 0.1f, 0.2f, 0.3f, nullptr, &doc);
    ASSERT_TRUE(cube->LoadTexture("t.bmp"));
    cube->SetTextureName("brick");
    cube->SetDrawTexture(1);
    cube->SetScaleY(1.5f);
    doc.AddElement(cube, 1);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();

    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(bytes));
    auto* read = DynamicDownCast<CGLCube>(other.FindElementByName("CUBE_00001"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTextureName(), "brick");
    EXPECT_EQ(read->GetDrawTexture(), 1);
    EXPECT_FLOAT_EQ(read->GetScaleY(), 1.5f);
    EXPECT_EQ(read->GetTextureFile(), "");  // the path is not stored, the bitmap is
    const CDib* texture = read->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 64);
    EXPECT_EQ(texture->GetHeight(), 32);
    EXPECT_EQ(texture->GetBitCount(), 8);
    // Asserted before the memcmp, which takes its length from the read bitmap and would otherwise
    // run past the end of the original if the sizes differed.
    ASSERT_EQ(texture->GetImageSize(), cube->GetTexture()->GetImageSize());
    EXPECT_EQ(std::memcmp(texture->m_pBits, cube->GetTexture()->m_pBits, size_t(texture->GetImageSize())), 0);
    ASSERT_NE(read->GetRedMap(), nullptr);
    // The maps are worked out again from the palette of the stored bitmap. Entry 7 has red 7,
    // green 255 - 7 = 248 and blue 7 / 2 = 3, each divided by 255.
    EXPECT_FLOAT_EQ(read->GetRedMap()[7], 7.0f / 255.0f);
    EXPECT_FLOAT_EQ(read->GetGreenMap()[7], 248.0f / 255.0f);
    EXPECT_FLOAT_EQ(read->GetBlueMap()[7], 3.0f / 255.0f);
    // Saving what was read gives the same bytes again, so a field that is written but not restored
    // would show here even without a check of its own.
    EXPECT_EQ(other.SaveToBytes(), bytes);
    other.OnCloseDocument();
}

// Writes a box in the present layout and reads it as part of a version 17 model. The single scale
// of 2.5 then has to fill all three axes, and the texture fields keep the values of a new box
// instead of the written "brick" and 1.
TEST_F(CubeTest, BoxOfAVersion17ModelTakesItsUniformScale) {
    CGLCube cube(0, 0, 0, "CUBE_00001", "", 1, 1, 1, 1, 1, 1, 1, nullptr, nullptr);
    cube.SetUniformScale(2.5f);
    cube.SetTextureName("brick");
    cube.SetDrawTexture(1);
    CArchive out;
    out.WriteObject(&cube);
    CKorvexDoc old;
    old.SetFileVersion(17);
    CArchive in(out.TakeBuffer());
    // The document carries the file version, so it has to be attached to the archive before the
    // object is read.
    in.m_pDocument = &old;
    std::unique_ptr<CGLCube> read(in.ReadObjectOf<CGLCube>());
    ASSERT_NE(read, nullptr);
    EXPECT_FLOAT_EQ(read->GetScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(read->GetScaleY(), 2.5f);
    EXPECT_FLOAT_EQ(read->GetScaleZ(), 2.5f);
    EXPECT_EQ(read->GetTextureName(), "texture");
    EXPECT_EQ(read->GetDrawTexture(), 0);
    EXPECT_EQ(read->GetTexture(), nullptr);
}

TEST_F(CubeTest, XmlFileInMillimetresAndTheTextureReloadedAfterReading) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(dir.path());
    doc.SetUnitCodes(0, 0, 0);
    WriteIndexedBmp(dir.file("t.bmp"), 64, 32, 0);
    auto* cube = new CGLCube(0, 0, 0, "CUBE_00001", "barcode001", 1, 0.5f, 0.5f, 0.5f, 1, 0, 0, nullptr, &doc);
    doc.AddElement(cube, 1);
    // Sets the path without loading the bitmap. The texture found at the end of the test therefore
    // comes from reading the parameter file back.
    cube->SetTextureFile(dir.file("t.bmp").c_str());
    CDeviceParameterXml xml;
    CString error;
    ASSERT_TRUE(xml.SaveParametersTo("p.xml", doc.GetModelList(), &doc, error));
    const std::string text = ReadBytes("p.xml");
    // Cuts the text from the start of this device on, so the searches below cannot hit anything
    // before it. If the device were missing, find would give npos and substr would throw, which
    // fails the test.
    const std::string device = text.substr(text.find("<Device Name=\"CUBE_00001\">"));
    const std::string head =
        "<Device Name=\"CUBE_00001\"><Dimention><Length Unit=\"mm\">500</Length><Height Unit=\"mm\">500</Height>"
        "<Width Unit=\"mm\">500</Width></Dimention><Position>";
    EXPECT_EQ(device.substr(0, head.size()), head);
    // Each tag has to lie further on than the one before, which checks the order without comparing
    // the values between them. The last entry includes the closing device tag, so the scale must
    // also be the final block.
    size_t last = 0;
    for (const char* tag : {"<Position>", "<Rotate>", "<Color1>", "<Lock>", "<Visible>", "<Form>0</Form>", "<Layer>",
                            "<Scale><X>1</X><Y>1</Y><Z>1</Z></Scale></Device>"}) {
        const size_t at = device.find(tag);
        ASSERT_NE(at, std::string::npos) << tag;
        EXPECT_GT(at, last) << tag;
        last = at;
    }
    for (const char* gone : {"Color2", "Speed", "BarCode", "Power"}) EXPECT_EQ(device.find(gone), std::string::npos);

    ui.AnswerFile(CString(dir.file("p.xml").c_str()));
    LoadDeviceParameterFile(&doc);
    ASSERT_NE(cube->GetTexture(), nullptr);
    EXPECT_FLOAT_EQ(cube->GetGreenMap()[0], 1.0f);
}

TEST_F(CubeTest, TextureRowLoadsRefusesAndReleases) {
    WriteIndexedBmp(dir.file("t.bmp"), 64, 32, 0);
    auto* cube = new CGLCube(0, 0, 0, "CUBE_00001", "barcode001", 1, 0.5f, 0.5f, 0.5f, 1, 0, 0, nullptr, &doc);
    doc.AddElement(cube, 1);
    ASSERT_EQ(cube->EditProperties(), 1);
    CGeneralDialog& sheet = *cube->GetPropertySheet();
    EXPECT_EQ(sheet.GetTitle(), "Cube Parameters");
    CGeneralDialogPage1& general = sheet.m_generalPage;
    // The second data file button serves as a switch. While m_strDataFileExt is "bmp" a press asks
    // for a file, and while it is "MemFree" a press releases the texture.
    const UINT button = CGeneralDialogPage1::kDataFileButtons[1];
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(general.GetDlgItemText(button), "bmp文件>>");

    // Refusals: another extension, then a bitmap whose sides are not powers of two.
    ui.AnswerFile(CString("wall.png"));
    // The click counts as handled even though the file is refused. The refusal shows in the
    // message box and in the unchanged caption and texture.
    ASSERT_TRUE(general.UserClick(button));
    EXPECT_EQ(Boxes().back(), "Invalid file name.");
    ui.AnswerFile(CString(FixturePath("faerie2.bmp").c_str()));
    ASSERT_TRUE(general.UserClick(button));
    EXPECT_EQ(Boxes().back(), "位图的宽度和高度，请设定为2的n。");
    EXPECT_EQ(cube->GetTexture(), nullptr);
    EXPECT_EQ(general.GetDlgItemText(button), "bmp文件>>");

    ui.AnswerFile(CString(dir.file("t.bmp").c_str()));
    ASSERT_TRUE(general.UserClick(button));
    ASSERT_NE(cube->GetTexture(), nullptr);
    EXPECT_EQ(cube->GetTextureFile(), dir.file("t.bmp").c_str());
    // A successful load also turns the drawing of the texture on and ticks the matching box on the
    // colour and form page, so the open sheet and the element agree.
    EXPECT_EQ(cube->GetDrawTexture(), 1);
    EXPECT_EQ(sheet.m_colorFormPage.m_bFormCheck[1], 1);
    EXPECT_EQ(general.GetDlgItemText(button), "纹理的开放");
    EXPECT_EQ(general.m_strDataFileExt, "MemFree");
    ASSERT_NE(cube->GetRedMap(), nullptr);

    // Pressed again: released, no file dialog asked.
    const size_t asked = ui.FileRequests().size();
    ASSERT_TRUE(general.UserClick(button));
    // The number of file requests is unchanged, which proves that this press took the releasing
    // branch and did not ask for a file again.
    EXPECT_EQ(ui.FileRequests().size(), asked);
    EXPECT_EQ(cube->GetTexture(), nullptr);
    EXPECT_EQ(cube->GetRedMap(), nullptr);
    EXPECT_EQ(cube->GetTextureFile(), "");
    EXPECT_EQ(general.GetDlgItemText(button), "bmp文件>>");
    EXPECT_EQ(general.m_strDataFileExt, "bmp");
    EXPECT_TRUE(sheet.PressOK());

    // A sheet opened with a texture loaded offers the release first.
    ASSERT_TRUE(cube->LoadTexture("t.bmp"));
    cube->EditProperties();
    EXPECT_EQ(cube->GetPropertySheet()->m_generalPage.m_strDataFileLabel[1], "内存开放。");
    EXPECT_EQ(cube->GetPropertySheet()->m_generalPage.m_strDataFileExt, "MemFree");
    EXPECT_TRUE(cube->GetPropertySheet()->PressOK());
}

TEST_F(CubeTest, SheetRowsAndResizeBoundsAndMenu) {
    auto* cube = new CGLCube(0, 0, 0, "CUBE_00001", "barcode001", 1, 0.5f, 0.5f, 0.5f, 1, 0, 0, nullptr, &doc);
    doc.AddElement(cube, 1);
    doc.SetUnitCodes(2, 0, 0);
    cube->EditProperties();
    CGeneralDialog& sheet = *cube->GetPropertySheet();
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_TRUE(sheet.GetPage(1)->UserSetText(CGeneralDialogPage2::kEditIds[5], "3"));  // "尺度比例 Y"
    ASSERT_TRUE(sheet.GetPage(1)->UserSetText(CGeneralDialogPage2::kEditIds[6], "4"));  // "尺度比例 Z"
    EXPECT_EQ(sheet.m_dimensionPage.m_strDimLabel[5], "尺度比例 Y");
    EXPECT_TRUE(sheet.PressOK());
    EXPECT_FLOAT_EQ(cube->GetScaleZ(), 3.0f);
    EXPECT_FLOAT_EQ(cube->GetScaleY(), 4.0f);

    // Kinds 1 to 3 are the sizes that can be changed by dragging. The second argument picks the
    // bound: 0 the lower one, 0.05, and 1 the upper one, 100. Kind 4 does not exist for a box and
    // answers -1.
    for (int kind : {1, 2, 3}) {
        EXPECT_FLOAT_EQ(cube->GetDimensionForKind(kind, 0), 0.05f);
        EXPECT_FLOAT_EQ(cube->GetDimensionForKind(kind, 1), 100.0f);
    }
    EXPECT_FLOAT_EQ(cube->GetDimensionForKind(4, 1), -1.0f);
    // With 1 as the first argument the call stores the value for the kind, here the width, and
    // returns it. With 0 it only reads: the 0.0 passed two lines further down is ignored and the
    // answer is still 7.
    EXPECT_FLOAT_EQ(cube->GetDimensionForKind2(1, 2, 7.0f), 7.0f);
    EXPECT_FLOAT_EQ(cube->GetWidth(), 7.0f);
    EXPECT_FLOAT_EQ(cube->GetDimensionForKind2(0, 2, 0.0f), 7.0f);

    const MenuItem menu = LoadElementPopup(kCubePopup);
    // Asserted before the items are indexed, since items[7] would lie outside a shorter menu.
    ASSERT_EQ(menu.items.size(), 9u);
    EXPECT_EQ(menu.items[7].text, "重置 (&S)");
    ASSERT_EQ(menu.items[6].items.size(), 3u);
    EXPECT_EQ(menu.items[6].items[1].id, 33741u);
}

// ---- Drawing -------------------------------------------------------------------------------------

using CubeViewTest = FrontViewTest;

TEST_F(CubeViewTest, TextureCoversThePlusZFaceWhileDrawTextureIsOn) {
    doc.SetPathName(dir.file("model.emu").c_str());
    WriteIndexedBmp(dir.file("t.bmp"), 64, 32, 0);
    // A box of side 1 starts at the corner given by its position. From -0.5 it reaches to 0.5 in x
    // and z, so the point (0, 0.5, 0.5) sampled below is the middle of its +z face.
    auto* cube = new CGLCube(-0.5f, 0, -0.5f, "CUBE_00001", "", 1, 1, 1, 1, 1, 0, 0, nullptr, &doc);
    doc.AddElement(cube, 1);
    ASSERT_TRUE(cube->LoadTexture("t.bmp"));
    cube->SetDrawTexture(1);
    view.Render(1);
    const auto face = ColourAt(0.0, 0.5, 0.5);
    // The texture is filled with palette entry 0, pure green, while the body is red. A green pixel
    // can therefore come only from the texture.
    EXPECT_NEAR(face[0], 0, 2);
    EXPECT_NEAR(face[1], 255, 2);
    EXPECT_NEAR(face[2], 0, 2);

    // A 24-bit texture takes no colour maps.
    WriteRgbBmp(dir.file("rgb.bmp"), 32, 64, 0, 0, 255);
    // The second load replaces the first texture, and the colour maps of the 8-bit bitmap go with
    // it.
    ASSERT_TRUE(cube->LoadTexture("rgb.bmp"));
    EXPECT_EQ(cube->GetRedMap(), nullptr);
    view.Render(1);
    const auto blue = ColourAt(0.0, 0.5, 0.5);
    EXPECT_NEAR(blue[0], 0, 2);
    EXPECT_NEAR(blue[1], 0, 2);
    EXPECT_NEAR(blue[2], 255, 2);

    cube->SetDrawTexture(0);
    view.Render(1);
    const auto body = ColourAt(0.0, 0.5, 0.5);
    // The body's red depends on the lighting, so the check asks for clearly red and hardly any
    // green rather than for an exact value.
    EXPECT_GT(body[0], 60);
    EXPECT_LT(body[1], 30);

    // Form 1 draws the wedge and no texture; form 2 draws no body.
    cube->SetDrawTexture(1);
    cube->SetForm(2);
    view.Render(1);
    EXPECT_LT(ColourAt(0.0, 0.5, 0.5)[1], 30);
    EXPECT_LT(ColourAt(0.0, 0.5, 0.5)[0], 30);
}

} // namespace
