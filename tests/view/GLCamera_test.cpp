// Camera elements: mounting with command 32902, the aim, the target by name, the record, the view
// through a camera (32903, next camera) and the view volume in other views.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/DxfSquare.h"
#include "common/FileBytes.h"
#include "common/FrontViewTest.h"
#include "common/ScratchDir.h"
#include "core/ElementContextMenus.h"
#include "core/GLCube.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/DXFDataEntry.h"
#include "propsheet/GeneralDialog.h"
#include "view/GLCamera.h"
#include "view/GLCameraGate.h"
#include "view/KorvexView.h"

namespace {

// Fixture for the camera tests: a document with its command table, run against a headless UI host.
// ui is declared before scope because scope takes a reference to it, and is therefore destroyed
// after it. Tests add carriers with AddBox and mount cameras through MountOn, so mounting goes
// through the command table and not through a direct call.
class CameraTest : public ::testing::Test {
protected:
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CCommandTable commands;
    int m_nBoxes = 0;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        doc.AddDocumentCommands(commands);
    }
    // Runs even after a failed ASSERT, but closes the fixture's own document alone; a test that
    // loads a second document has to close that one itself.
    void TearDown() override { doc.OnCloseDocument(); }

    // The number comes from the running counter, not from the name: BOX_00009 added as the second
    // box gets number 2. The box is 0.4 wide and deep, so height alone decides where a camera on
    // top of it ends up.
    CGLBox* AddBox(const char* name, float x, float z, float height) {
        auto* box = new CGLBox(x, 0.0f, z, name, "", ++m_nBoxes, 0.4f, height, 0.4f, 1.0f, 0.0f, 0.0f, nullptr);
        box->SetDocument(&doc);
        box->SetDrawable(1);
        doc.AddElement(box, TRUE);
        return box;
    }
    // The command works on the current element, so the selection has to come first. The result is
    // whatever camera the element carries afterwards, which may be an earlier one; callers check
    // it for null before use.
    CGLCamera* MountOn(CGLElement* element) {
        doc.SelectElement(element);
        commands.Execute(32902);
        return DynamicDownCast<CGLCamera>(element->GetAttachedChild());
    }
};

TEST_F(CameraTest, CommandMountsACameraOnTopOfTheCurrentElementOnce) {
    CGLBox* box = AddBox("BOX_00001", 0.0f, 0.0f, 0.5f);
    // Cleared after the box is added, so that the modified flag checked below can be put down to
    // the mounting.
    doc.SetModifiedFlag(FALSE);
    // Counted with the box already in the list; the one extra entry expected later is the camera.
    const int models = doc.GetModelList().GetCount();
    CGLCamera* camera = MountOn(box);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->GetName().Left(7) == "CAMERA_");
    EXPECT_FLOAT_EQ(camera->GetX(), 0.0f);
    // Box height 0.5 plus 0.1 clearance, with the box standing at y = 0. The same 0.1 gives 2.1 on
    // the 2.0 high gate further down.
    EXPECT_FLOAT_EQ(camera->GetY(), 0.6f);
    EXPECT_FLOAT_EQ(camera->GetZ(), 0.0f);
    EXPECT_EQ(camera->GetParent(), box);
    EXPECT_EQ(camera->IsDrawable(), 0);
    EXPECT_EQ(camera->GetSubName(), "BASE");
    EXPECT_EQ(camera->GetDocument(), &doc);
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 1);
    ASSERT_EQ(doc.GetCameraSlots().GetSize(), 1);
    EXPECT_EQ(doc.GetCameraSlots().GetAt(0), camera);
    EXPECT_TRUE(doc.IsModified());

    // The box has its camera: a second one is deleted again.
    commands.Execute(32902);
    EXPECT_EQ(box->GetAttachedChild(), camera);
    // Neither the model list nor the slot list may grow, otherwise a rejected camera would stay
    // behind in one of them.
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 1);
    EXPECT_EQ(doc.GetCameraSlots().GetSize(), 1);

    // A new camera takes the slot after the last used one.
    CGLBox* other = AddBox("BOX_00009", 3.0f, 0.0f, 1.0f);
    // The slots are now camera, null, null. The second camera has to land in index 1 and leave the
    // size at 3: a free slot is reused before the list is lengthened.
    doc.GetCameraSlots().Add(nullptr);
    doc.GetCameraSlots().Add(nullptr);
    CGLCamera* second = MountOn(other);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(doc.GetCameraSlots().GetSize(), 3);
    EXPECT_EQ(doc.GetCameraSlots().GetAt(1), second);

    // Deleting the carrier deletes its camera and empties its slot.
    doc.RemoveElement(box, FALSE);
    // The slot is set to null, not removed, so the second camera keeps index 1 and the indexes
    // held by views stay valid.
    EXPECT_EQ(doc.GetCameraSlots().GetAt(0), nullptr);
    int index = -1;
    // The search starts at slot 0, finds it empty and goes on to the camera in slot 1.
    EXPECT_EQ(doc.FindCamera(0, index), second);
}

TEST_F(CameraTest, WithoutTargetTheCameraLooksAlongItsXAxis) {
    CGLBox* box = AddBox("BOX_00001", 1.0f, 2.0f, 0.5f);
    box->SetRotation(0.0f, 90.0f, 0.0f);  // the box's +x is the world's -z
    CGLCamera* camera = MountOn(box);
    ASSERT_NE(camera, nullptr);
    float e[3], t[3], u[3], d = 0;
    // Fills eye, target point, up vector and the distance between eye and target, all in world
    // coordinates.
    camera->GetEyeTargetUp(&e[0], &e[1], &e[2], &t[0], &t[1], &t[2], &u[0], &u[1], &u[2], &d);
    // Without a target the distance is the default sight length, the same 22.1 that a newly built
    // camera reports.
    EXPECT_FLOAT_EQ(d, 22.1f);
    EXPECT_NEAR(e[0], 1.0f, 1e-4);
    EXPECT_NEAR(e[1], 0.6f, 1e-4);
    EXPECT_NEAR(e[2], 2.0f, 1e-4);
    EXPECT_NEAR(t[0], 1.0f, 1e-3);
    EXPECT_NEAR(t[1], 0.6f, 1e-3);
    // The target is the eye moved 22.1 along the turned x axis: 2.0 - 22.1 = -20.1 in z, while x
    // and y stay those of the eye.
    EXPECT_NEAR(t[2], 2.0f - 22.1f, 1e-3);
    EXPECT_NEAR(u[0], 0.0f, 1e-4);
    EXPECT_NEAR(u[1], 1.0f, 1e-4);
    EXPECT_NEAR(u[2], 0.0f, 1e-4);
}

TEST_F(CameraTest, AimTowardsATarget) {
    // Angles are in degrees. Yaw 0 looks along +x and -90 along +z. Two rows fix a choice that
    // geometry leaves open: straight up has no horizontal direction and is given yaw -90, and
    // straight back is -180, not +180. For (3, 4, 0) the length is 5 and the pitch asin(4/5),
    // about 53.13.
    const struct {
        float target[3];
        double yaw, pitch;
        float length;
    } cases[] = {
        {{0, 0, 5}, -90.0, 0.0, 5.0f},
        {{0, 3, 0}, -90.0, 90.0, 3.0f},
        {{4, 0, 0}, 0.0, 0.0, 4.0f},
        {{-2, 0, 0}, -180.0, 0.0, 2.0f},
        {{3, 4, 0}, 0.0, std::asin(0.8) * 180.0 / M_PI, 5.0f},
    };
    const float eye[3] = {0, 0, 0};
    for (const auto& c : cases) {
        double yaw = 0, pitch = 0;
        float length = 0;
        CGLCamera::ComputeAim(eye, c.target, yaw, pitch, length);
        // The message prints the target coordinates, to tell which row of the table failed.
        EXPECT_NEAR(yaw, c.yaw, 1e-9) << c.target[0] << c.target[1] << c.target[2];
        EXPECT_NEAR(pitch, c.pitch, 1e-9);
        EXPECT_FLOAT_EQ(length, c.length);
    }
}

TEST_F(CameraTest, TargetByNameOrTheHeldElement) {
    CGLBox* box = AddBox("BOX_00001", 0.0f, 0.0f, 0.5f);
    CGLBox* aim = AddBox("BOX_00002", 5.0f, 0.0f, 0.5f);
    CGLCamera* camera = MountOn(box);
    ASSERT_NE(camera, nullptr);
    camera->SetTargetName("BOX_00002");
    camera->SetViewVolumeShown(0);
    // The setters before this call supply the name and the switch; the checks on the resolved
    // target, its flag and the overlay flag all follow ApplyProperties.
    EXPECT_EQ(camera->ApplyProperties(), 1);
    EXPECT_EQ(camera->GetTarget(), aim);
    // The mark sits on the target element, not on the camera, so changing the target must also
    // clear it on the old one, as checked below.
    EXPECT_TRUE(aim->GetFlags() & CGLCamera::FLAG_CAMERA_TARGET);
    EXPECT_FALSE(camera->GetFlags() & CGLElement::FLAG_OVERLAY);

    // An unknown name: no target (nothing held), the old target's flag cleared.
    camera->SetTargetName("NO_SUCH_DEVICE");
    camera->SetViewVolumeShown(1);
    camera->ApplyProperties();
    EXPECT_EQ(camera->GetTarget(), nullptr);
    EXPECT_FALSE(aim->GetFlags() & CGLCamera::FLAG_CAMERA_TARGET);
    EXPECT_TRUE(camera->GetFlags() & CGLElement::FLAG_OVERLAY);

    // ... or the held element.
    auto* held = new CGLBox(0, 0, 0, "BOX_00003", "", 3, 0.1f, 0.1f, 0.1f, 0, 1, 0, nullptr);
    doc.AddElement(held, TRUE);
    // Holding makes the element a child of the camera and turns off its own drawing. With this
    // place taken, the next call with another box returns 0.
    EXPECT_EQ(camera->HoldElement(held), 1);
    EXPECT_EQ(held->GetParent(), camera);
    EXPECT_EQ(held->IsDrawable(), 0);
    EXPECT_EQ(camera->HoldElement(aim), 0);
    // The name still matches no element, so the lookup falls back to the held box.
    camera->ApplyProperties();
    EXPECT_EQ(camera->GetTarget(), held);
    EXPECT_TRUE(held->GetFlags() & CGLCamera::FLAG_CAMERA_TARGET);
}

TEST_F(CameraTest, RecordRoundTripSetsTheOverlayFlag) {
    CGLBox* box = AddBox("BOX_00001", 0.0f, 0.0f, 0.5f);
    CGLBox* aim = AddBox("BOX_00002", 5.0f, 0.0f, 0.5f);
    CGLCamera* camera = MountOn(box);
    ASSERT_NE(camera, nullptr);
    camera->SetTargetName("BOX_00002");
    camera->SetLineOfSightShown(1);
    camera->ApplyProperties();
    // Switched on after ApplyProperties, and the overlay flag is then removed by hand. The camera
    // is thus saved with the volume shown but the flag off, and finding the flag set after loading
    // shows that reading restores it from the switch.
    camera->SetViewVolumeShown(1);
    camera->SetFlags(camera->GetFlags() & ~CGLElement::FLAG_OVERLAY);
    (void)aim;

    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(bytes));
    auto* readBox = other.FindElementByName("BOX_00001");
    ASSERT_NE(readBox, nullptr);
    auto* readCamera = DynamicDownCast<CGLCamera>(readBox->GetAttachedChild());
    ASSERT_NE(readCamera, nullptr);
    // Compared with the box of the loaded document: the target must be found anew there and not
    // point into the document that was saved.
    EXPECT_EQ(readCamera->GetTarget(), other.FindElementByName("BOX_00002"));
    EXPECT_EQ(readCamera->GetTargetName(), "BOX_00002");
    EXPECT_EQ(readCamera->IsViewVolumeShown(), 1);
    EXPECT_EQ(readCamera->IsLineOfSightShown(), 1);
    EXPECT_TRUE(readCamera->GetFlags() & CGLElement::FLAG_OVERLAY);
    EXPECT_EQ(readCamera->GetParent(), readBox);
    EXPECT_EQ(readCamera->GetSubName(), "BASE");
    int index = -1;
    // The loaded camera must also be back in the camera slots, where the views look for it.
    EXPECT_EQ(other.FindCamera(0, index), readCamera);
    other.OnCloseDocument();
}

TEST_F(CameraTest, ParametersSheetAndMenu) {
    CGLCamera camera;
    CPtrList list;
    camera.BuildParameterList(&list);
    for (const char* gone : {"Color2R", "Color3R", "Form", "Power"}) EXPECT_EQ(FindParameter(&list, gone), nullptr);
    EXPECT_NE(FindParameter(&list, "Color1R"), nullptr);
    DeleteParameterList(&list);
    EXPECT_FLOAT_EQ(camera.GetSightLength(), 22.1f);
    EXPECT_FLOAT_EQ(camera.GetWidth(), 0.3f);
    // This camera belongs to no document and has no carrier; its sheet must still open and close
    // without a message box.
    EXPECT_EQ(camera.EditProperties(), 1);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    const MenuItem menu = LoadElementPopup(kCameraPopup);
    ASSERT_EQ(menu.items.size(), 10u);
    EXPECT_EQ(menu.items[1].text, "支线与下一个设备相连(&B) ");
    EXPECT_EQ(menu.items[8].items.size(), 5u);
}

// ---- The camera gate ------------------------------------------------------------------------------------

class CameraGateTest : public CameraTest {
protected:
    // Set by SetUp and used unchecked in the tests: after a fatal failure in SetUp googletest
    // skips the test body. b is kept because tests shorten it or empty it to steer whether a
    // pallet is accepted.
    CGLCameraGate* gate = nullptr;
    CGLCamera* camera = nullptr;
    CGLConveyer* b = nullptr;
    // Builds the line a, gate, b. The gate is created the way a user does it, by command and
    // placement click, and brings its camera with it.
    void SetUp() override {
        CameraTest::SetUp();
        auto* a = new CGLConveyer(-3.0f, 0.0f, 0.0f, "CONVEYER_00001", 1, &doc);
        doc.AddElement(a, TRUE);
        b = new CGLConveyer(1.0f, 0.0f, 0.0f, "CONVEYER_00002", 2, &doc);
        doc.AddElement(b, TRUE);
        // Numbers 1 and 2 are taken by the two conveyors.
        doc.SetRunningNumber(2);
        EXPECT_TRUE(commands.Execute(33816));
        doc.OnPlacementClick();
        // The gate is picked up as the last entry of the model list, so nothing may be added
        // between the click and this line. Its camera is in the list too, but not at the tail.
        gate = DynamicDownCast<CGLCameraGate>(doc.GetModelList().GetTail());
        ASSERT_NE(gate, nullptr);
        camera = DynamicDownCast<CGLCamera>(gate->GetAttachedChild());
        ASSERT_NE(camera, nullptr);
        a->SetNextDevice(gate);
        gate->SetNextDevice(b);
    }
    // The pallet is only entered in the document, named after its number (10 gives PALLET_00010).
    // It reaches a device when a test passes it to AcceptLoad.
    CGLPallet* Pallet(int number) {
        auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, FormatString("PALLET_%05d", number), number, &doc, nullptr);
        doc.AddElement(pallet, TRUE);
        return pallet;
    }
};

TEST_F(CameraGateTest, PlacedGateCarriesACameraOnItsTop) {
    EXPECT_TRUE(gate->GetName().Left(12) == "CAMERA_GATE_");
    EXPECT_FLOAT_EQ(gate->GetHeight(), 2.0f);
    EXPECT_EQ(camera->GetParent(), gate);
    EXPECT_FLOAT_EQ(camera->GetY(), 2.1f);
    EXPECT_EQ(doc.GetCameraSlots().GetAt(0), camera);
    EXPECT_TRUE(doc.GetModelList().Find(camera));
    EXPECT_EQ(gate->EditProperties(), 1);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(LoadElementPopup(kCameraGatePopup).items.size(), 12u);
    // The gate stands for the next device's room.
    auto* pallet = Pallet(10);
    // The gate has no room of its own: it asks b, naming itself as the sender. With no next device
    // the answer is 0.
    EXPECT_FLOAT_EQ(gate->GetEntrySpace(nullptr, pallet), b->GetEntrySpace(gate, pallet));
    gate->SetNextDevice(nullptr);
    EXPECT_FLOAT_EQ(gate->GetEntrySpace(nullptr, pallet), 0.0f);

    // Saved and opened again with its camera.
    CKorvexDoc other;
    // Saved after the link to b was cut, so the camera has to come back with the gate itself and
    // not by way of a neighbour.
    ASSERT_TRUE(other.LoadFromBytes(doc.SaveToBytes()));
    auto* readGate = DynamicDownCast<CGLCameraGate>(other.FindElementByName(gate->GetName()));
    ASSERT_NE(readGate, nullptr);
    EXPECT_NE(DynamicDownCast<CGLCamera>(readGate->GetAttachedChild()), nullptr);
    EXPECT_EQ(readGate->GetDocument(), &other);
    other.OnCloseDocument();
}

TEST_F(CameraGateTest, ADrawingFileChosenOnTheSheetIsReadIntoTheGate) {
    WriteBytes(dir.file("square.dxf"), kRedSquareDxf);
    ASSERT_EQ(gate->EditProperties(), 1);
    CGeneralDialog* sheet = gate->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    CGeneralDialogPage1& general = sheet->m_generalPage;
    ASSERT_EQ(general.m_bDXFShown, 1);
    // The answer must be waiting before the click, which opens the file dialog at once.
    ui.AnswerFile(CString(dir.file("square.dxf").c_str()));
    ASSERT_TRUE(general.UserClick(CGeneralDialogPage1::IDC_DXF_FILE));
    EXPECT_EQ(sheet->OnOKButton(), 1);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    ASSERT_NE(gate->GetDxfData(), nullptr);
    EXPECT_TRUE(gate->GetDxfData()->HasDrawing());
    EXPECT_FALSE(gate->GetDxfData()->m_listGroups.IsEmpty());
}

TEST_F(CameraGateTest, FirstPassingPalletTakesTheCamera) {
    CGLPallet* first = Pallet(10);
    // Accepting does two things in one call: the camera changes over from gate to pallet, and the
    // pallet is passed on into b's child list.
    EXPECT_EQ(gate->AcceptLoad(first), 1);
    EXPECT_EQ(first->GetAttachedChild(), camera);
    EXPECT_EQ(camera->GetParent(), first);
    EXPECT_EQ(gate->GetAttachedChild(), nullptr);
    EXPECT_TRUE(b->GetChildList()->Find(first));
    // The next pallet passes without a camera.
    b->RemoveReference(first);
    CGLPallet* second = Pallet(11);
    EXPECT_EQ(gate->AcceptLoad(second), 1);
    EXPECT_EQ(second->GetAttachedChild(), nullptr);
    EXPECT_EQ(first->GetAttachedChild(), camera);
}

TEST_F(CameraGateTest, RefusedPalletLeavesTheCameraOnTheGate) {
    // Position, angle and sight length all differ from those of a freshly mounted camera at (0,
    // 2.1, 0). A camera merely mounted again after the refusal would fail the checks below.
    camera->SetPosition(0.1f, 2.1f, 0.2f);
    camera->SetRotation(0.0f, 30.0f, 0.0f);
    camera->SetSightLength(7.5f);
    b->SetLength(0.1f);  // too short for a pallet: B refuses
    CGLPallet* pallet = Pallet(10);
    // The refusal comes from b, behind the gate, so the gate must end up with the same camera in
    // its former pose, not just with some camera.
    EXPECT_EQ(gate->AcceptLoad(pallet), 0);
    EXPECT_EQ(pallet->GetAttachedChild(), nullptr);
    EXPECT_EQ(gate->GetAttachedChild(), camera);
    EXPECT_EQ(camera->GetParent(), gate);
    EXPECT_FLOAT_EQ(camera->GetX(), 0.1f);
    EXPECT_FLOAT_EQ(camera->GetY(), 2.1f);
    EXPECT_FLOAT_EQ(camera->GetZ(), 0.2f);
    EXPECT_FLOAT_EQ(camera->GetYRotation(), 30.0f);
    EXPECT_FLOAT_EQ(camera->GetSightLength(), 7.5f);

    // Without a next device the pallet is refused and the camera not touched.
    b->SetLength(2.0f);
    gate->SetNextDevice(nullptr);
    EXPECT_EQ(gate->AcceptLoad(pallet), 0);
    EXPECT_EQ(gate->GetAttachedChild(), camera);
    EXPECT_FLOAT_EQ(camera->GetX(), 0.1f);

    // A gate switched off passes loads on and keeps its camera.
    gate->SetNextDevice(b);
    // Power governs the handing over of the camera alone; the pallet still goes through to b.
    gate->SetPower(0);
    EXPECT_EQ(gate->AcceptLoad(pallet), 1);
    EXPECT_EQ(gate->GetAttachedChild(), camera);
    EXPECT_EQ(pallet->GetAttachedChild(), nullptr);
}

// ---- Looking through a camera ------------------------------------------------------------------------

class CameraViewTest : public FrontViewTest {
protected:
    CCommandTable viewCommands;
    void SetUp() override {
        FrontViewTest::SetUp();
        view.AddViewCommands(viewCommands);
    }
    // All cubes stand at z = 0 and share number 1; they differ by name. The y given is the
    // underside: a 0.5 cube at -3.0 puts its camera at -3.0 + 0.5 + 0.1 = -2.4.
    CGLCube* AddCube(const char* name, float x, float y, float r, float g, float b, float size) {
        auto* cube = new CGLCube(x, y, 0.0f, name, "", 1, size, size, size, r, g, b, nullptr, &doc);
        cube->SetDrawable(1);
        doc.AddElement(cube, TRUE);
        return cube;
    }
    // Reads what the last Render left in the framebuffer, whichever view drew it, so call it
    // directly after the render in question. Four bytes per pixel keep the rows free of padding.
    std::vector<uint8_t> Frame() {
        std::vector<uint8_t> rgba(4 * GlTestContext::kWidth * GlTestContext::kHeight);
        glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
};

TEST_F(CameraViewTest, ViewLooksThroughTheCameraAndOtherViewsShowItsVolume) {
    // Without cameras the command changes nothing.
    EXPECT_TRUE(viewCommands.Execute(CKorvexView::ID_CAMERA_ELEMENT_VIEW));
    EXPECT_EQ(view.m_bCameraElementView, 0);

    CGLCube* carrier = AddCube("CUBE_00001", 0.0f, -3.0f, 0.3f, 0.3f, 0.3f, 0.5f);
    // Spans y from -2.8 to -1.8, so the eye height of -2.4 falls inside it and the centre pixel
    // must be red.
    AddCube("CUBE_00002", 5.0f, -2.8f, 1.0f, 0.0f, 0.0f, 1.0f);
    auto* camera = DynamicDownCast<CGLCamera>(doc.AddCameraToElement(carrier));
    ASSERT_NE(camera, nullptr);
    // Eye at (0, -2.4, 0) looking along +x: the red box 5 m ahead fills the centre.
    viewCommands.Execute(CKorvexView::ID_CAMERA_ELEMENT_VIEW);
    EXPECT_EQ(view.m_bCameraElementView, 1);
    EXPECT_EQ(view.m_pCameraElement, camera);
    view.Render(1);
    const auto centre = m_gl->ReadPixel(GlTestContext::kWidth / 2, GlTestContext::kHeight / 2);
    EXPECT_GT(centre[0], 100);
    EXPECT_LT(centre[1], 60);
    EXPECT_LT(centre[2], 60);
    // Next camera with a single camera keeps it.
    viewCommands.Execute(CKorvexView::ID_NEXT_CAMERA);
    EXPECT_EQ(view.m_bCameraElementView, 1);
    EXPECT_EQ(view.m_pCameraElement, camera);

    // The volume does not show in the view that looks through the camera ...
    camera->SetViewVolumeShown(0);
    view.Render(1);
    // Reference picture with the volume off; the one with it on has to match byte for byte.
    const std::vector<uint8_t> through = Frame();
    camera->SetViewVolumeShown(1);
    view.Render(1);
    EXPECT_EQ(Frame(), through);

    // ... but in a second view from the front.
    CKorvexView second;
    // A second view on the same document, still with its orbit camera, since camera view is a
    // state of each view and not of the document.
    second.SetDocument(&doc);
    second.OnCreate(&host);
    second.OnSize(GlTestContext::kWidth, GlTestContext::kHeight);
    // From the front, looking at the volume's first ten metres ahead of the camera.
    second.m_fElevation = 0.0f, second.m_fAzimuth = 0.0f, second.m_fDistance = 150.0f;
    second.m_fNextTargetX = 10.0f, second.m_fNextTargetY = -2.4f;
    camera->SetViewVolumeShown(0);
    second.Render(1);
    const std::vector<uint8_t> plain = Frame();
    camera->SetViewVolumeShown(1);
    second.Render(1);
    const std::vector<uint8_t> withVolume = Frame();
    int changed = 0;
    // Adds 1 for each pixel whose red or green differs, even when both do; i advances by whole
    // pixels of four bytes.
    for (size_t i = 0; i < plain.size(); i += 4) changed += plain[i] != withVolume[i] || plain[i + 1] != withVolume[i + 1];
    EXPECT_GT(changed, 100);
    second.OnDestroy();

    // The command again returns to the orbit camera and remembers the camera.
    viewCommands.Execute(CKorvexView::ID_CAMERA_ELEMENT_VIEW);
    EXPECT_EQ(view.m_bCameraElementView, 0);
    EXPECT_EQ(view.m_pCameraElement, camera);
    // Next camera does nothing outside camera view.
    viewCommands.Execute(CKorvexView::ID_NEXT_CAMERA);
    EXPECT_EQ(view.m_bCameraElementView, 0);

    // A deleted camera ends camera view at the next render.
    viewCommands.Execute(CKorvexView::ID_CAMERA_ELEMENT_VIEW);
    // Deletes the camera along with its carrier while the view still refers to it. The next Render
    // has to notice this and clear both the mode and the pointer.
    doc.RemoveElement(carrier, FALSE);
    view.Render(1);
    EXPECT_EQ(view.m_bCameraElementView, 0);
    EXPECT_EQ(view.m_pCameraElement, nullptr);
}

TEST_F(CameraViewTest, NextCameraWrapsThroughTheCameraList) {
    CGLCube* a = AddCube("CUBE_00001", 0.0f, 0.0f, 0.3f, 0.3f, 0.3f, 0.5f);
    CGLCube* b = AddCube("CUBE_00002", 2.0f, 0.0f, 0.3f, 0.3f, 0.3f, 0.5f);
    CGLElement* first = doc.AddCameraToElement(a);
    CGLElement* second = doc.AddCameraToElement(b);
    // Camera view starts with the first slot, so the steps below go from index 0 to 1 and back to
    // 0.
    viewCommands.Execute(CKorvexView::ID_CAMERA_ELEMENT_VIEW);
    EXPECT_EQ(view.m_pCameraElement, first);
    viewCommands.Execute(CKorvexView::ID_NEXT_CAMERA);
    EXPECT_EQ(view.m_pCameraElement, second);
    EXPECT_EQ(view.m_nCameraElementIndex, 1);
    viewCommands.Execute(CKorvexView::ID_NEXT_CAMERA);
    EXPECT_EQ(view.m_pCameraElement, first);
    EXPECT_EQ(view.m_nCameraElementIndex, 0);
    // With every camera gone next camera leaves camera view.
    doc.GetCameraSlots().SetAt(0, nullptr);
    doc.GetCameraSlots().SetAt(1, nullptr);
    viewCommands.Execute(CKorvexView::ID_NEXT_CAMERA);
    EXPECT_EQ(view.m_bCameraElementView, 0);
}

}  // namespace
