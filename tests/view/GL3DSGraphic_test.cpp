// The imported 3DS model in the 3D view: drawn with its material, tinted when selected, as lines in
// wire-frame mode; and its property sheet's scale rows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/FrontViewTest.h"
#include "core/GL3DSGraphic.h"
#include "propsheet/GeneralDialog.h"
#include "common/PathBeside.h"

namespace {

std::string FixturePath(const char* name) { return PathBeside(KORVEX_TEST_DATA_DIR, "/../fixtures/", name); }

bool IsGrey(const std::array<int, 3>& c) {
    return std::abs(c[0] - c[1]) <= 10 && std::abs(c[1] - c[2]) <= 10 && std::abs(c[0] - c[2]) <= 10;
}

class ThreeDsViewTest : public FrontViewTest {
protected:
    // The textured cube of the test models (50 units a side), 1 m wide at scale 0.02.
    CGL3DSGraphic* AddCube() {
        auto* graphic = new CGL3DSGraphic(0, 0, 0, "GRAPHIC_FILE_DEVICE_00001", 1, &doc);
        testing::internal::CaptureStdout();
        EXPECT_EQ(graphic->LoadFile(FixturePath("cube_with_diffuse_texture.3DS").c_str()), 0);
        testing::internal::GetCapturedStdout();
        graphic->SetScale(0.02f, 0.02f, 0.02f);
        doc.AddElement(graphic, 1);
        return graphic;
    }
    std::array<int, 3> Centre() {
        const auto p = m_gl->ReadPixel(GlTestContext::kWidth / 2, GlTestContext::kHeight / 2);
        return {p[0], p[1], p[2]};
    }
};

TEST_F(ThreeDsViewTest, TheModelIsDrawnGreyTintedWhenSelectedAndAsLinesInWireFrame) {
    view.Render(1);
    const auto background = Centre();
    CGL3DSGraphic* graphic = AddCube();
    view.Render(1);
    const auto body = Centre();
    EXPECT_NE(body, background);
    EXPECT_TRUE(IsGrey(body)) << body[0] << " " << body[1] << " " << body[2];

    graphic->SetSelected(1);
    view.Render(1);
    const auto selected = Centre();
    EXPECT_NE(selected, body);
    EXPECT_NE(selected, background);
    graphic->SetSelected(0);

    // Option 0x80: each material as one closed line; the middle of the front face stays empty.
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x80);
    view.Render(1);
    EXPECT_EQ(Centre(), background);
    std::vector<uint8_t> rgba(4 * GlTestContext::kWidth * GlTestContext::kHeight);
    glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int drawn = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] != background[0] || rgba[i + 1] != background[1] || rgba[i + 2] != background[2]) ++drawn;
    EXPECT_GT(drawn, 20);

    // A graphic without a model draws nothing.
    doc.SetDisplayValueB(doc.GetDisplayValueB() & ~0x80);
    doc.RemoveElement(graphic, 1);
    doc.AddElement(new CGL3DSGraphic(0, 0, 0, "GRAPHIC_FILE_DEVICE_00002", 2, &doc), 1);
    view.Render(1);
    EXPECT_EQ(Centre(), background);
}

TEST_F(ThreeDsViewTest, TheSheetEditsTheScalesWithYAndZCrossed) {
    CGL3DSGraphic* graphic = AddCube();
    graphic->EditProperties();
    CGeneralDialog& sheet = *graphic->GetPropertySheet();
    EXPECT_EQ(sheet.m_generalPage.m_strClass, CString("3DS Object"));
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_TRUE(sheet.GetPage(1)->UserSetText(CGeneralDialogPage2::kEditIds[4], "0.5"));
    ASSERT_TRUE(sheet.GetPage(1)->UserSetText(CGeneralDialogPage2::kEditIds[5], "3"));
    ASSERT_TRUE(sheet.GetPage(1)->UserSetText(CGeneralDialogPage2::kEditIds[6], "4"));
    EXPECT_TRUE(sheet.PressOK());
    EXPECT_FLOAT_EQ(graphic->GetScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(graphic->GetScaleZ(), 3.0f);
    EXPECT_FLOAT_EQ(graphic->GetScaleY(), 4.0f);
}

} // namespace
