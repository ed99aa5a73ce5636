// A view's saved state: the stream it writes into the model file, read back into a record and
// applied to another view; and what a view takes from its document at its update.
#include <gtest/gtest.h>

#include "common/ScratchDir.h"
#include "core/GLCube.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ViewPoint.h"
#include "core/doc/ViewStateRecord.h"
#include "fw/Archive.h"
#include "view/KorvexView.h"
#include "view/ViewFrame.h"

namespace {

// Keeps the window placement in a plain member, so a test can fill it in before the view is saved
// and read back what a restore sets, with no real window.
class PlacedFrame : public ViewFrame {
public:
    CString GetDocumentTitle() const override { return "m"; }
    void SetWindowText(const CString&) override {}
    void SetWindowPlacement(const Placement& p) override { placement = p; }
    const Placement& GetWindowPlacement() const override { return placement; }
    void EnterFullScreen() override {}
    BOOL IsFullScreen() const override { return FALSE; }
    Placement placement;
};

class SavedViewStateTest : public ::testing::Test {
protected:
    // Views are locals of the test bodies, so they are gone before the document closes here. This
    // body runs before the members are destroyed, so doc is still whole.
    ~SavedViewStateTest() override { doc.OnCloseDocument(); }
    // Writes the view's stream and reads it into a record.
    static std::unique_ptr<CViewStateRecord> WriteAndRead(CKorvexView& view) {
        // The record must consume exactly the bytes the view wrote. A field written but not read
        // leaves bytes behind and fails the IsAtEnd check, so writer and reader have to change
        // together.
        CArchive out;
        view.SerializeViewState(out);
        CArchive in(out.TakeBuffer());
        auto record = std::make_unique<CViewStateRecord>();
        record->Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        return record;
    }
    // The camera hangs on an element, so a box goes into the document first. In an otherwise empty
    // document this camera is the one found at index 0.
    CGLElement* AddCamera() {
        auto* box = new CGLCube(0.0f, 0.0f, 0.0f, "CUBE_00001", "", 1, 1.0f, 1.0f, 1.0f, 1, 1, 1, nullptr, &doc);
        doc.AddElement(box, TRUE);
        return doc.AddCameraToElement(box);
    }

    // Declared before doc and therefore destroyed after it.
    ScratchDir scratch;
    CKorvexDoc doc;
};

TEST_F(SavedViewStateTest, CurrentStreamRestoresEveryFieldOnAnotherView) {
    CKorvexView saved;
    PlacedFrame savedFrame;
    saved.SetParentFrame(&savedFrame);
    saved.m_nLayerMask = 0x25;
    saved.m_fDistance = 31.5f;
    saved.m_fTargetX = 1.0f, saved.m_fTargetY = 2.0f, saved.m_fTargetZ = -3.0f;
    saved.m_fElevation = 40.0f, saved.m_fAzimuth = -75.0f;
    // Two viewpoints against one path record: if the stream swapped the two lists, the counts
    // would show it. Only the head gets distance 9, which also pins the order.
    for (int i = 0; i < 2; ++i) saved.m_listViewpoints.AddTail(new CViewPoint);
    saved.m_listViewpointPath.AddTail(new CViewPoint);
    saved.m_listViewpoints.GetHead()->m_fDistance = 9.0f;
    savedFrame.placement.flags = 2;
    savedFrame.placement.showCmd = 3;
    savedFrame.placement.minPosition[0] = 5, savedFrame.placement.maxPosition[1] = 6;
    savedFrame.placement.normalPosition[0] = 10, savedFrame.placement.normalPosition[3] = 400;
    saved.m_bCameraElementView = 1;
    // The stream carries the camera as an index, not a pointer. This view has no document; the
    // index gets its meaning from the document of the view being restored.
    saved.m_nCameraElementIndex = 0;
    saved.m_fStepX = 0.2f, saved.m_fStepZ = 0.3f, saved.m_fStepAngle = 2.5f, saved.m_fZoomFactor = 0.9f;
    saved.m_fReservedViewValues[3] = 7.0f;
    saved.m_nReservedViewOption = 4;

    std::unique_ptr<CViewStateRecord> record = WriteAndRead(saved);
    // The view's own records are written, not handed over.
    EXPECT_EQ(saved.m_listViewpoints.GetCount(), 2);

    // The camera has to exist before RestoreViewState, which turns index 0 into the element
    // pointer checked below.
    CGLElement* camera = AddCamera();
    CKorvexView restored;
    PlacedFrame frame;
    restored.SetDocument(&doc);
    restored.SetParentFrame(&frame);
    restored.RestoreViewState(*record);
    EXPECT_EQ(restored.m_nLayerMask, 0x25);
    EXPECT_FLOAT_EQ(restored.m_fDistance, 31.5f);
    EXPECT_FLOAT_EQ(restored.m_fTargetZ, -3.0f);
    // Only the used target was set on the saved view, yet the restored view's next target gets the
    // same value, so both agree after a restore.
    EXPECT_FLOAT_EQ(restored.m_fNextTargetX, 1.0f);
    EXPECT_FLOAT_EQ(restored.m_fElevation, 40.0f);
    EXPECT_FLOAT_EQ(restored.m_fAzimuth, -75.0f);
    // An assertion that stops the test, because GetHead below needs a filled list.
    ASSERT_EQ(restored.m_listViewpoints.GetCount(), 2);
    EXPECT_FLOAT_EQ(restored.m_listViewpoints.GetHead()->m_fDistance, 9.0f);
    EXPECT_EQ(restored.m_listViewpointPath.GetCount(), 1);
    EXPECT_EQ(frame.placement.flags, 2);
    EXPECT_EQ(frame.placement.showCmd, 3);
    EXPECT_EQ(frame.placement.minPosition[0], 5);
    EXPECT_EQ(frame.placement.maxPosition[1], 6);
    EXPECT_EQ(frame.placement.normalPosition[3], 400);
    EXPECT_EQ(restored.m_bCameraElementView, 1);
    EXPECT_EQ(restored.m_pCameraElement, camera);
    EXPECT_EQ(restored.m_nCameraElementIndex, 0);
    EXPECT_FLOAT_EQ(restored.m_fStepAngle, 2.5f);
    EXPECT_FLOAT_EQ(restored.m_fZoomFactor, 0.9f);
    // Slot 0 is not assigned in this test, so 2.0 comes from the view code itself; slot 3 shows
    // that a changed slot survives.
    EXPECT_FLOAT_EQ(restored.m_fReservedViewValues[0], 2.0f);
    EXPECT_FLOAT_EQ(restored.m_fReservedViewValues[3], 7.0f);
    EXPECT_EQ(restored.m_nReservedViewOption, 4);
}

TEST_F(SavedViewStateTest, CameraIndexWithoutACameraRestoresWithCameraViewOff) {
    CKorvexView saved;
    saved.m_bCameraElementView = 1;
    // The document holds no camera, so index 3 matches nothing: the restore must clear the switch
    // as well as leave the pointer null.
    saved.m_nCameraElementIndex = 3;
    std::unique_ptr<CViewStateRecord> record = WriteAndRead(saved);
    CKorvexView restored;
    restored.SetDocument(&doc);
    restored.RestoreViewState(*record);
    EXPECT_EQ(restored.m_bCameraElementView, 0);
    EXPECT_EQ(restored.m_pCameraElement, nullptr);
}

TEST_F(SavedViewStateTest, UpdateTakesTheStoredCameraLayersAndLight) {
    CKorvexView view;
    view.SetDocument(&doc);
    doc.SetVisibleLayers(0x11);
    view.OnUpdate();
    // No camera has been stored yet, so distance and elevation are the values a view has without
    // one, while the layer mask already follows the document.
    EXPECT_FLOAT_EQ(view.m_fDistance, 22.1f);
    EXPECT_FLOAT_EQ(view.m_fElevation, 90.0f);
    EXPECT_EQ(view.m_nLayerMask, 0x11);
    CKorvexDoc::StoredCamera camera;
    camera.distance = 5.0f, camera.targetX = 1.0f, camera.targetZ = 2.0f, camera.azimuth = 30.0f;
    doc.SetStoredCamera(camera);
    // Differs from the stored 1.0, so the checks can tell the used target from the next one.
    view.m_fTargetX = 8.0f;
    view.OnUpdate();
    EXPECT_FLOAT_EQ(view.m_fDistance, 5.0f);
    EXPECT_FLOAT_EQ(view.m_fNextTargetX, 1.0f);
    EXPECT_FLOAT_EQ(view.m_fNextTargetZ, 2.0f);
    EXPECT_FLOAT_EQ(view.m_fTargetX, 8.0f);  // the used target follows at the next render
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 30.0f);
    EXPECT_EQ(view.m_bSmoothShading, 1);
}

}  // namespace
