// The placement mode of the add commands, the cube command and its cube, and who deletes an
// element that the undo history still holds after it left the model.
#include <gtest/gtest.h>

#include "common/DocTestSupport.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "common/ScratchDir.h"
#include "core/GLCube.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

class ClickHost : public RecordingHost {
public:
    float mouse[2] = {1.5f, -2.0f};
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = mouse[0], z = mouse[1];
        return true;
    }
};

class PlacementTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    ClickHost host;
    CKorvexDoc doc;
    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
    }
    void TearDown() override { doc.OnCloseDocument(); }
};

// Counts its own destructions so a test sees an element deleted never or twice.
int g_destroyed = 0;
class CountedCube : public CGLCube {
public:
    using CGLCube::CGLCube;
    ~CountedCube() override { ++g_destroyed; }
};

TEST_F(PlacementTest, ClickRunsTheArmedCreationOnceThenDisarms) {
    EXPECT_FALSE(doc.IsPlacementPending());
    doc.OnPlacementClick();  // nothing armed: nothing happens
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);

    // Arming twice keeps only the second command; the operation wins over the class.
    doc.ArmPlacementByClass(RUNTIME_CLASS(CGLConveyer), "STRAIGHT_CONVEYER_");
    doc.OnAddCube();
    EXPECT_TRUE(doc.IsPlacementPending());
    EXPECT_EQ(doc.GetPlacementClass(), RUNTIME_CLASS(CGLConveyer));
    doc.OnPlacementClick();
    ASSERT_EQ(doc.GetModelList().GetCount(), 1);
    EXPECT_TRUE(doc.GetModelList().GetHead()->IsKindOf(RUNTIME_CLASS(CGLCube)));
    EXPECT_FALSE(doc.IsPlacementPending());
    EXPECT_EQ(doc.GetPlacementOperation(), nullptr);
    EXPECT_EQ(doc.GetPlacementClass(), nullptr);
    EXPECT_EQ(doc.GetPlacementPrefix(), "");
    doc.OnPlacementClick();
    EXPECT_EQ(doc.GetModelList().GetCount(), 1);

    doc.ArmPlacementByClass(RUNTIME_CLASS(CGLConveyer), "STRAIGHT_CONVEYER_");
    doc.OnPlacementClick();
    ASSERT_EQ(doc.GetModelList().GetCount(), 2);
    EXPECT_TRUE(doc.GetModelList().GetTail()->IsKindOf(RUNTIME_CLASS(CGLConveyer)));
}

TEST_F(PlacementTest, CubeCommandPlacesAVisibleCubeAtTheClickAndUndoRemovesIt) {
    doc.OnAddCube();
    doc.OnPlacementClick();
    auto* cube = DynamicDownCast<CGLCube>(doc.FindElementByName("CUBE_00001"));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetElementNumber(), 1);
    EXPECT_EQ(cube->GetBarcode(), "barcode001");
    EXPECT_FLOAT_EQ(cube->GetX(), 1.5f);
    EXPECT_FLOAT_EQ(cube->GetZ(), -2.0f);
    for (float size : {cube->GetLength(), cube->GetHeight(), cube->GetWidth()}) EXPECT_FLOAT_EQ(size, 0.5f);
    EXPECT_FLOAT_EQ(cube->GetColor1Red(), 0.5f);
    EXPECT_FLOAT_EQ(cube->GetColor1Green(), 0.6f);
    EXPECT_FLOAT_EQ(cube->GetColor1Blue(), 0.8f);
    EXPECT_FLOAT_EQ(cube->GetColor2Green(), 0.8f);
    EXPECT_TRUE(cube->IsDrawable());
    EXPECT_EQ(cube->GetTextureName(), "texture");
    EXPECT_EQ(cube->GetDrawTexture(), 0);
    EXPECT_EQ(cube->GetTextureFile(), "");
    EXPECT_TRUE(doc.IsModified());

    ASSERT_EQ(doc.GetUndoManager()->GetUndoCount(), 1);
    doc.Undo();
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);
    doc.Redo();
    EXPECT_EQ(doc.FindElementByName("CUBE_00001"), cube);
}

TEST_F(PlacementTest, CubeRecordRoundTripsThroughTheModelFile) {
    auto* cube = new CGLCube(1, 2, 3, "CUBE_00007", "barcode001", 7, 0.5f, 1.0f, 2.0f, 0.1f, 0.2f, 0.3f, nullptr, &doc);
    cube->SetTextureName("brick");
    cube->SetDrawTexture(1);
    cube->SetForm(1);
    doc.AddElement(cube, 1);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();

    CKorvexDoc other;
    other.SetHost(&host);
    ASSERT_TRUE(other.LoadFromBytes(bytes));
    auto* read = DynamicDownCast<CGLCube>(other.FindElementByName("CUBE_00007"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTextureName(), "brick");
    EXPECT_EQ(read->GetDrawTexture(), 1);
    EXPECT_EQ(read->GetForm(), 1);
    EXPECT_FLOAT_EQ(read->GetWidth(), 2.0f);
    EXPECT_EQ(other.SaveToBytes(), bytes);
    other.OnCloseDocument();
}

TEST_F(PlacementTest, CubePartBytes) {
    // The cube's part follows the element record: version 3, the texture name, the draw flag and
    // a null object for the bitmap.
    CGLCube cube;
    CArchive out;
    out.m_bVersionHeader = true;
    cube.Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    const std::vector<uint8_t> tail = {3, 0, 0, 0, 7, 't', 'e', 'x', 't', 'u', 'r', 'e', 0, 0, 0, 0, 0, 0};
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - tail.size(), bytes.end()), tail);
}

// An element created (recorded for undo) and then removed from the model outside undo is held
// only by the history: it is deleted exactly once, when the history lets it go or at close.
TEST_F(PlacementTest, AnElementOnlyTheHistoryHoldsIsDeletedOnce) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        g_destroyed = 0;
        {
            CKorvexDoc d;
            d.SetHost(&host);
            auto* cube = new CountedCube(0, 0, 0, "CUBE_00001", "barcode001", 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f, 0.8f,
                                         nullptr, &d);
            d.AddNewElement(cube);
            d.RecordCreation(cube);
            d.RemoveElement(cube, 1);
            EXPECT_FALSE(d.IsInModel(cube));
            EXPECT_EQ(g_destroyed, 0);  // still held by the creation record
            if (how == 0) d.GetUndoManager()->ClearHistory();
            if (how == 1) d.OnCloseDocument();
            if (how < 2) {
                EXPECT_EQ(g_destroyed, 1);
            }
        }
        EXPECT_EQ(g_destroyed, 1);
    }
}

}  // namespace
