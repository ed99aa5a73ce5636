// What a planner reaches of car tracks and cars: the add rows and pop-up commands, the type
// defaults in the settings file, the flat parameter list, the sheets and the plan view.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>
#include <string>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ElementContextMenus.h"
#include "core/GL3DSGraphic.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// These tests build tracks and cars with a headless user interface and check what reaches the
// settings file, the parameter list, the sheets, the command table and the drawn pixels. The
// fixture supplies a scratch directory and installs its UI host before any element exists, because
// constructors may read or write the settings file. Holding Control makes new elements start from
// built-in values; the first test leaves it released so that the file takes part. Later fixtures
// add a document with its commands, or a GL context whose plan view is read back pixel by pixel.
class CarSurfaceTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
};

TEST_F(CarSurfaceTest, NewTracksAndCarsWriteTheirTypeDefaults) {
    // The track is built before the car because the expected text lists the sections in the order
    // in which the constructors write them.
    CGLCarTrackBase track;
    CGLCar car;
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[CarTrackBase]\r\nLength=2.000000\r\nHeight=0.050000\r\nWidth=0.050000\r\n"
              "Color_1_Red=204\r\nColor_1_Green=204\r\nColor_1_Blue=25\r\nArrow=TRUE\r\n"
              "[Car]\r\nSpeed=60.000000\r\nLength=1.200000\r\nHeight=0.300000\r\nWidth=1.200000\r\n"
              "BoxXPosn=0.000000\r\nBoxYPosn=0.000000\r\nBoxZPosn=0.000000\r\n"
              "Color_1_Red=102\r\nColor_1_Green=102\r\nColor_1_Blue=229\r\n"
              "Color_2_Red=178\r\nColor_2_Green=127\r\nColor_2_Blue=127\r\n"
              "Color_3_Red=51\r\nColor_3_Green=76\r\nColor_3_Blue=76\r\n"
              "Color_4_Red=127\r\nColor_4_Green=127\r\nColor_4_Blue=127\r\n"
              "Form_1=1\r\nAutoReverse=TRUE\r\n");
    // A backward or powered-off car stores its own speed, not its signed one.
    for (int power : {1, 0}) {
        car.SetDirection(0);
        car.SetPower(power);
        car.SyncDefaultParameters(1);
        EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Car", "Speed", ""), CString("60.000000")) << power;
    }
    // The file holds speed per minute and the car works per second, so 90 becomes 90 / 60 = 1.5.
    // The car must be built after the write, since the value is picked up during construction.
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "Car", "Speed", "90"));
    CGLCar faster;
    EXPECT_FLOAT_EQ(faster.GetSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(faster.GetOwnSpeed(), 1.5f);
}

TEST_F(CarSurfaceTest, TheFlatListSwapsArrowAndTrackVisibleAndTheLGVFormResizesTheCar) {
    ui.SetKeyHeld(UiKey::Control, true);
    CGLCarTrackBase track;
    CPtrList list;
    track.BuildParameterList(&list);
    struct Case { const char* name; int flag2, flag3; };
    for (Case c : {Case{"Arrow", 0, 1}, Case{"TrackVisible", 1, 0}}) {
        // Both flags go back to 1 in each round, so the one that turns 0 shows which flag the
        // named parameter writes, and the other shows that it is left alone.
        track.SetDisplayFlag2(1);
        track.SetDisplayFlag3(1);
        CGLElementParamProperty* p = FindParameter(&list, c.name);
        ASSERT_NE(p, nullptr) << c.name;
        p->SetValueFromText(&track, "0", "");
        EXPECT_EQ(track.GetDisplayFlag2(), c.flag2) << c.name;
        EXPECT_EQ(track.GetDisplayFlag3(), c.flag3) << c.name;
    }
    EXPECT_EQ(FindParameter(&list, "TrackSpeed"), nullptr);
    EXPECT_EQ(FindParameter(&list, "Color2R"), nullptr);
    // Released only after the last lookup, because the lookups return pointers taken from this
    // list.
    DeleteParameterList(&list);

    CGLCar car;
    struct Form { int form; float length, height, width; };
    // LGV comes first on purpose: 1.2, 0.3 and 1.2 are also the built-in sizes, so the second
    // round only proves that kFormMan sets them if the car has had other sizes in between.
    for (Form f : {Form{CGLCar::kFormLGV, 2.0f, 1.5f, 1.2f}, Form{CGLCar::kFormMan, 1.2f, 0.3f, 1.2f}}) {
        car.SetCarForm(f.form);
        car.ApplyProperties();
        EXPECT_FLOAT_EQ(car.GetLength(), f.length) << f.form;
        EXPECT_FLOAT_EQ(car.GetHeight(), f.height) << f.form;
        EXPECT_FLOAT_EQ(car.GetWidth(), f.width) << f.form;
    }
}

TEST_F(CarSurfaceTest, BothSheetsOpenHeadlessWithTheirTitles) {
    ui.SetKeyHeld(UiKey::Control, true);
    CGLCarTrackBase track;
    ASSERT_EQ(track.EditProperties(), 1);
    // The sheet pointer is asserted first because the title is read through it; a null pointer
    // ends the test here instead of crashing on the next line.
    ASSERT_NE(track.GetPropertySheet(), nullptr);
    EXPECT_EQ(track.GetPropertySheet()->GetTitle(), CString("Car Parameters"));
    CGLCar car;
    ASSERT_EQ(car.EditProperties(), 1);
    ASSERT_NE(car.GetPropertySheet(), nullptr);
    EXPECT_EQ(car.GetPropertySheet()->GetTitle(), CString("Path Object Parameters"));
}

// ---- Commands ------------------------------------------------------------------------------------

class CarCommandTest : public CarSurfaceTest {
protected:
    // Declared before the document, which keeps a pointer to it. Members are destroyed in reverse
    // order, so the host outlives the document.
    RecordingHost host;
    CKorvexDoc doc;
    CCommandTable commands;
    // Control is held before any command can create an element, so command-made tracks and cars
    // get built-in values. The table is filled from the document, which is how the command numbers
    // used below reach it.
    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        doc.AddDocumentCommands(commands);
    }
    void TearDown() override { doc.OnCloseDocument(); }
};

TEST_F(CarCommandTest, TheRowPlacesATrackItsPopupAddsCarsAndTheStartIsSetByCommand) {
    ASSERT_TRUE(commands.Update(32846).m_bEnabled);
    commands.Execute(32846);
    // Executing the command is followed by a click that puts the track into the model; the new
    // element is then found at the tail of the model list.
    doc.OnPlacementClick();
    auto* track = DynamicDownCast<CGLCarTrackBase>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetName(), CString("CARTRACK_BASE_00001"));
    track->SetLength(4.0f);

    // The track's pop-up offers a car, an input section and an output section.
    CHeadlessContextMenuHost menus;
    // The menu host is global and this one is a local variable, so the previous host is restored
    // before the first assertion. A failing ASSERT returns at once and would otherwise leave a
    // pointer to a destroyed object behind.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    track->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].ids, (std::vector<UINT>{32847, 32841, 32842}));
    EXPECT_EQ(menus.PopupMenus()[0].texts[0], CString("添加平板车(&C)"));

    doc.SelectElement(track);
    ASSERT_TRUE(commands.Update(32847).m_bEnabled);
    commands.Execute(32847);
    ASSERT_EQ(track->GetCarCount(), 1);
    auto* car = static_cast<CGLCar*>(track->GetChildList()->GetHead());
    EXPECT_EQ(car->GetName().Left(4), CString("CAR_"));
    EXPECT_EQ(car->GetStartTrack(), track->GetName());
    EXPECT_FLOAT_EQ(car->GetStartX(), 0.0f);

    // A second car at the occupied start does not fit: nothing stays, nothing is recorded.
    const int models = doc.GetModelList().GetCount();
    const int undo = doc.GetUndoManager()->GetUndoCount();
    commands.Execute(32847);
    EXPECT_EQ(track->GetCarCount(), 1);
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undo);

    // The car's own pop-up offers 33152, which remembers where it stands now.
    car->SetPosition(2.5f, 0.0f, 0.0f);
    // The selection is emptied first so that the command meets the car alone and not the track
    // selected earlier.
    doc.ClearSelection();
    doc.SelectElement(car);
    ASSERT_TRUE(commands.Update(33152).m_bEnabled);
    CHeadlessContextMenuHost carMenus;
    previous = SetContextMenuHost(&carMenus);
    SetFrameCommandTable(&commands);
    // The answer has to be given before the menu opens, because no user is there to choose. The
    // frame's command table is set only around the call, so that the chosen number is carried out
    // by this document's commands. The start moving from 0 to 2.5 proves that it ran.
    carMenus.AnswerPopupMenu(33152);
    car->GetContextMenu(nullptr, 0, 0);
    SetFrameCommandTable(nullptr);
    SetContextMenuHost(previous);
    ASSERT_EQ(carMenus.PopupMenus().size(), 1u);
    EXPECT_EQ(carMenus.PopupMenus()[0].ids,
              (std::vector<UINT>{33152, 32778, 32793, 32794, 32830, 32781, 32837, 32777}));
    EXPECT_EQ(carMenus.PopupMenus()[0].texts[0], CString("设置初始位置(&H)"));
    EXPECT_FLOAT_EQ(car->GetStartX(), 2.5f);

    // The pop-up's delete removes the car from its track.
    carMenus.AnswerPopupMenu(32777);
    previous = SetContextMenuHost(&carMenus);
    SetFrameCommandTable(&commands);
    car->GetContextMenu(nullptr, 0, 0);
    SetFrameCommandTable(nullptr);
    SetContextMenuHost(previous);
    EXPECT_EQ(track->GetCarCount(), 0);
}

// ---- Plan view -----------------------------------------------------------------------------------

class CarDrawTest : public CarSurfaceTest {
protected:
    // Without a GL context the test is skipped. Control is held before a test body creates its own
    // car.
    void SetUp() override {
        KX_REQUIRE_GL();
        ui.SetKeyHeld(UiKey::Control, true);
    }
    // This also runs after a skipped SetUp, when there may be no context, hence the null check.
    void TearDown() override {
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    std::array<int, 3> At(double x, double y, double z) {
        GlTestContext* gl = GlTestContext::Get();
        const auto w = gl->Project(x, y, z);
        // The projected window position is cut to whole pixels, so a probe should lie clear of an
        // edge. Three colour channels are kept for comparison.
        const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
        return {p[0], p[1], p[2]};
    }
};

// A car at 4.5 m on a 6 m track.
class CarOnTrackDrawTest : public CarDrawTest {
protected:
    void SetUp() override {
        CarDrawTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked again
        // here before going on.
        if (IsSkipped()) return;
        track.SetLength(6.0f);
        track.SetWidth(0.4f);
        ASSERT_TRUE(track.AcceptLoad(&car));
        // The position follows AcceptLoad because entering a track puts the car at the start.
        car.SetPosition(4.5f, 0.0f, 0.0f);
    }
    // Track and car are members and not owned by a document, so both links between them are cut by
    // hand before either is destroyed. After a skipped SetUp there is nothing to unlink and the
    // calls change nothing.
    void TearDown() override {
        track.GetChildList()->RemoveAll();
        car.SetParent(nullptr);
        CarDrawTest::TearDown();
    }
    CGLCarTrackBase track;
    CGLCar car;
};

TEST_F(CarOnTrackDrawTest, ThePlanShowsTheRedArrowOnTheTrackAndTheCarCentredOnItsPlace) {
    GlTestContext::Get()->ResetToPlanView(8.0);
    track.Draw(nullptr, 1, 1);
    glFinish();
    const std::array<int, 3> red{255, 0, 0};
    EXPECT_EQ(At(1.0, 1.0, 0.0), red) << "the arrow at a third of the track";
    // The flat car stands centred on its place: its deck (colour 3 of the shared car model) covers
    // the car's centre, and beyond its half length only the track shows (colour 1), which runs
    // from its start to its end and no further.
    const auto deck = At(4.5, 1.0, 0.0);
    EXPECT_NEAR(deck[0], 51, 3);
    EXPECT_NEAR(deck[1], 76, 3);
    EXPECT_NEAR(deck[2], 76, 3);
    const auto beyond = At(5.5, 1.0, 0.0);
    EXPECT_EQ(beyond[0], 204);
    EXPECT_EQ(beyond[1], 204);
    EXPECT_NEAR(beyond[2], 25, 1);
    EXPECT_EQ(At(6.5, 1.0, 0.0), (std::array<int, 3>{0, 0, 0})) << "past the track's end";
    EXPECT_EQ(At(-0.5, 1.0, 0.0), (std::array<int, 3>{0, 0, 0})) << "behind the track's start";
}

// A flat square model of 6 m a side, level with the floor, centred on its origin.
CGL3DSGraphic* SquareModel() {
    auto* model = new CGL3DSGraphic;
    model->SetScale(1.0f, 1.0f, 1.0f);
    // The corners run round the square, so the index triples 0, 1, 2 and 0, 2, 3 split it along
    // the diagonal from corner 0 to corner 2. The triangle count set below has to agree with those
    // six indices.
    for (auto [x, z] : {std::pair{-3.0f, -3.0f}, {3.0f, -3.0f}, {3.0f, 3.0f}, {-3.0f, 3.0f}}) {
        CGL3DSGraphic::Vertex v;
        v.ny = 1.0f, v.x = x, v.y = 0.05f, v.z = z;
        model->GetVertices().push_back(v);
    }
    CGL3DSGraphic::Material m;
    m.name = "plate";
    for (int i = 0; i < 4; ++i) m.ambient[i] = m.diffuse[i] = 1.0f;
    m.triangles.resize(2);
    m.indices = {0, 1, 2, 0, 2, 3};
    model->GetMaterials().push_back(m);
    return model;
}

TEST_F(CarOnTrackDrawTest, ACarWithAModelShowsTheModelInPlaceOfItsForm) {
    CGL3DSGraphic* model = SquareModel();
    model->SetParent(&car);
    car.Set3dsModel(model);
    GlTestContext::Get()->ResetToPlanView(8.0);
    track.Draw(nullptr, 1, 1);
    glFinish();
    // Centred at 4.5, the 6 m square spans 1.5 to 7.5, while the car's own form would end at 5.1.
    EXPECT_NE(At(6.0, 1.0, 0.0), (std::array<int, 3>{0, 0, 0})) << "the model reaches beyond the car";
    const auto centre = At(4.5, 1.0, 0.0);
    EXPECT_FALSE(std::abs(centre[0] - 51) <= 3 && std::abs(centre[1] - 76) <= 3 && std::abs(centre[2] - 76) <= 3)
        << "no deck of the car's form";
}

TEST_F(CarDrawTest, TheSpaceForkIsABoxWithAWedgeAtEitherEnd) {
    CGLCar car;
    car.SetCarForm(CGLCar::kFormSpaceFork);
    car.SetLength(1.6f);
    car.SetHeight(0.3f);
    car.SetWidth(1.2f);
    GlTestContext::Get()->ResetToPlanView(4.0);
    car.Draw(nullptr, 1, 1);
    glFinish();
    // The car stands at the origin: its body runs over 0..length and 0..width, a wedge an eighth
    // of the length deep before and after it.
    const float L = car.GetLength(), W = car.GetWidth(), end = L / 8.0f;
    const std::array<int, 3> black{0, 0, 0};
    struct Probe {
        float x, z;
        bool drawn;
        const char* what;
    } probes[] = {
        {L / 2.0f, W / 2.0f, true, "the body"},
        {L * 0.9f, W * 0.9f, true, "the body's far corner"},
        {L + end * 0.2f, W / 2.0f, true, "the front wedge near the body"},
        {-end * 0.2f, W / 2.0f, true, "the back wedge near the body"},
        {L + end * 0.8f, W * 0.62f, false, "beside the front wedge's point"},
        {L + end * 0.5f, W * 0.1f, false, "outside the middle third"},
    };
    for (const Probe& p : probes) {
        const auto pixel = At(p.x, 1.0, p.z);
        // Any colour but the background counts as drawn, so one comparison serves the probes that
        // must hit and those that must miss.
        EXPECT_EQ(pixel != black, p.drawn) << p.what;
    }
}

}  // namespace
