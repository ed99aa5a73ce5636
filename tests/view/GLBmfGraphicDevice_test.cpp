// The BMF device in the 3D view (one red triangle, grey when selected, drawn when hidden only if
// the view draws everything) and its record with and without the model-file header.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/FrontViewTest.h"
#include "core/GLBmfGraphicDevice.h"
#include "core/ParameterList.h"
#include "fw/Archive.h"
#include "gfx/BmfGraphic.h"

namespace {

// One mesh: a red triangle (0,0,0), (4,0,0), (0,4,0) facing +z.
CBmfGraphic* RedTriangle() {
    auto* model = new CBmfGraphic;
    BmfMesh mesh;
    mesh.nameLength = 3;
    mesh.name = "red";
    const float ambient[4] = {0.3f, 0, 0, 1}, diffuse[4] = {1, 0, 0, 1}, specular[4] = {0, 0, 0, 1};
    std::copy(ambient, ambient + 4, mesh.ambient);
    std::copy(diffuse, diffuse + 4, mesh.diffuse);
    std::copy(specular, specular + 4, mesh.specular);
    mesh.vertexCount = 3;
    const float p[3][2] = {{0, 0}, {4, 0}, {0, 4}};
    for (const auto& c : p) mesh.vertices.insert(mesh.vertices.end(), {0, 0, 0, 0, 1, c[0], c[1], 0});
    mesh.triangleCount = 1;
    mesh.triangles = {0, 1, 2};
    model->m_nMeshCount = 1;
    model->m_pMeshes.push_back(mesh);
    return model;
}

using BmfDeviceViewTest = FrontViewTest;

TEST_F(BmfDeviceViewTest, TheModelDrawsInItsMaterialAndGreyWhenSelected) {
    auto* device = new CGLBmfGraphicDevice;
    device->SetPosition(-1.0f, -1.0f, 0.0f);
    device->SetModel(RedTriangle());
    doc.AddElement(device, 1);
    view.Render(1);
    const double cx = -1.0 + 4.0 / 3, cy = -1.0 + 4.0 / 3;
    const auto red = ColourAt(cx, cy, 0);
    EXPECT_GT(red[0], 100);
    EXPECT_LT(red[1], 20);
    EXPECT_LT(red[2], 20);

    device->SetSelected(1);
    view.Render(1);
    const auto grey = ColourAt(cx, cy, 0);
    EXPECT_GT(grey[1], 60);
    EXPECT_LE(std::abs(grey[0] - grey[1]), 10);
    EXPECT_LE(std::abs(grey[1] - grey[2]), 10);
    device->SetSelected(0);

    // Hidden: drawn only while the view draws everything (option 0x40).
    device->SetVisible(0);
    view.Render(1);
    const auto hidden = ColourAt(cx, cy, 0);
    EXPECT_LT(hidden[0], 60);
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x40);
    view.Render(1);
    EXPECT_GT(ColourAt(cx, cy, 0)[0], 100);
}

TEST(GLBmfGraphicDevice, TheRecordKeepsTheModelWithAndWithoutTheHeader) {
    for (bool header : {true, false}) {
        SCOPED_TRACE(header);
        CGLBmfGraphicDevice device;
        device.SetModel(RedTriangle());
        CArchive out;
        out.m_bVersionHeader = header;
        device.Serialize(out);

        // The same bytes as the element part, the version with the header, and the model object.
        CGLBmfGraphicDevice plain;
        CArchive expected;
        expected.m_bVersionHeader = header;
        plain.CGLElement::Serialize(expected);
        if (header) expected << int32_t(1);
        expected.WriteObject(device.GetModel());
        EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

        CArchive in(out.GetBuffer());
        in.m_bVersionHeader = header;
        CGLBmfGraphicDevice back;
        back.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        ASSERT_NE(back.GetModel(), nullptr);
        ASSERT_EQ(back.GetModel()->m_pMeshes.size(), 1u);
        EXPECT_EQ(back.GetModel()->m_pMeshes[0].vertices, device.GetModel()->m_pMeshes[0].vertices);
        EXPECT_EQ(back.GetModel()->m_pMeshes[0].triangles, device.GetModel()->m_pMeshes[0].triangles);
    }
    // No model: a null reference.
    CGLBmfGraphicDevice empty;
    CArchive out;
    empty.Serialize(out);
    CArchive in(out.GetBuffer());
    CGLBmfGraphicDevice back;
    back.Serialize(in);
    EXPECT_EQ(back.GetModel(), nullptr);

    CPtrList list;
    back.BuildParameterList(&list);
    EXPECT_NE(FindParameter(&list, "BarCode"), nullptr);
    EXPECT_EQ(FindParameter(&list, "Power"), nullptr);
    EXPECT_EQ(FindParameter(&list, "Color2R"), nullptr);
    DeleteParameterList(&list);
}

} // namespace
