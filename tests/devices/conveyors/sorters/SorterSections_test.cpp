// The compact sorter's input and output sections through the real sorter, trays, workers and
// conveyors: the feeder geometry, the sheet's limits and mode change, who may put a load down,
// the hand-over to the chosen car, the output's pass-through, copies, records and drawing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <tuple>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolAutoWH.h"
#include "custom/pradol/PradolCarTrackController.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/sorters/GLSorterInputSection.h"
#include "devices/conveyors/sorters/GLSorterOutputSection.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLPartSource.h"
#include "devices/vehicles/GLTray.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "worker/figures/GLAnimateMan.h"
#include "worker/figures/GLAnimateMan2.h"
#include "worker/figures/GLAnimateMan3.h"
#include "worker/figures/GLMan.h"

namespace {

class SorterSectionTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
    CCommandTable commands;
    int number = 0;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.AddDocumentCommands(commands);
    }
    void TearDown() override { doc.OnCloseDocument(); }

    template <class T>
    T* Add(T* e, const char* name) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        doc.SetRunningNumber(number);
        return e;
    }
    CGLCompactSorter* Sorter(float length = 4.0f) {
        auto* p = new CGLCompactSorter;
        p->Init();
        p->SetLength(length);
        return Add(p, number ? "SORTER_B" : "SORTER_A");
    }
    CGLSorterInputSection* Input(CGLCompactSorter* sorter, float x = 1.0f) {
        auto* in = new CGLSorterInputSection(x, 0.0f, 0.0f, "IN", ++number, &doc, sorter);
        in->SetPosition(x, 0.0f, 0.0f);
        in->SetLength(1.2f);
        doc.AddNewElement(in);
        EXPECT_EQ(sorter->AddInputSection(in), 1);
        return in;
    }
    CGLTray* TrayOn(CGLCompactSorter* p, float x) {
        CString name;
        const int n = doc.MakeUniqueName("Tray_", name);
        auto* tray = new CGLTray(0.0f, 0.0f, 0.0f, name, n, &doc, p);
        doc.AddNewElement(tray);
        EXPECT_TRUE(p->AcceptTray(tray, x));
        return tray;
    }
    CGLElement* Box(float length, const char* name = "BOX") {
        auto* box = new CGLBox;
        box->SetWidth(0.3f);
        box->SetLength(length);
        return Add(box, name);
    }
};

// ---- Feeder geometry and the sheet ---------------------------------------------------------------

TEST_F(SorterSectionTest, AnAngledFeederSpansTheTrackWidth) {
    CGLSorterInputSection in;
    in.SetInputMode(CGLSorterInputSection::kConveyorInput);
    in.SetWidth(0.4f);
    const struct {
        float angle, length, half;
    } cases[] = {
        {30.0f, 0.8f, 0.34641f},
        {90.0f, 0.4f, 0.0f},
        {-30.0f, -0.8f, -0.34641f},  // the feeder from the other side
    };
    for (const auto& k : cases) {
        in.SetInputAngle(k.angle);
        const float s = in.UpdateFeederGeometry();
        EXPECT_NEAR(in.GetLength(), k.length, 1e-5) << k.angle;
        EXPECT_NEAR(s, k.half, 1e-5) << k.angle;
    }
    in.SetInputAngle(90.0f);
    EXPECT_LT(std::fabs(in.UpdateFeederGeometry()), 1e-6f);
    // Where the sine vanishes the length stays finite: at most W / 0.0001, with the sine's sign.
    for (float angle : {0.0f, 180.0f, -180.0f, 360.0f, -360.0f, 1e-6f}) {
        in.SetInputAngle(angle);
        const float s = in.UpdateFeederGeometry();
        EXPECT_TRUE(std::isfinite(in.GetLength()) && std::isfinite(s)) << angle;
        EXPECT_LE(std::fabs(in.GetLength()), 4000.5f) << angle;
    }
    // A worker input's half extent is half its length.
    in.SetInputMode(CGLSorterInputSection::kWorkerInput);
    in.SetLength(0.2f);
    EXPECT_FLOAT_EQ(in.UpdateFeederGeometry(), 0.1f);
    EXPECT_FLOAT_EQ(in.GetLength(), 0.2f);
}

TEST_F(SorterSectionTest, TheSheetLimitsTheAngleAndAModeChangeResetsTheDimensions) {
    CGLCompactSorter* sorter = Sorter();
    sorter->SetHeight(0.7f);
    CGLSorterInputSection* in = Input(sorter);
    ASSERT_EQ(in->EditProperties(), 1);
    ASSERT_TRUE(in->GetPropertySheet());
    EXPECT_EQ(in->GetPropertySheet()->GetTitle(), CString("SorterInputSection Parameters"));
    CGeneralDialog* sheet = in->GetPropertySheet();
    for (auto [typed, kept] : {std::pair{0.0f, 1.0f}, {400.0f, 360.0f}, {-400.0f, -360.0f}, {45.0f, 45.0f}}) {
        sheet->m_dimensionPage.m_fDimension[4] = typed;
        ASSERT_EQ(in->GetSheetBuilder()->Apply(1), 1);
        EXPECT_FLOAT_EQ(in->GetInputAngle(), kept) << typed;
    }
    EXPECT_FLOAT_EQ(in->GetYRotation(), 0.0f);  // still a worker input

    // To conveyor input: 0.8 long, 0.4 wide, the sorter's height, turned by the angle.
    sheet->m_colorFormPage.m_nForm[1] = CGLSorterInputSection::kConveyorInput;
    ASSERT_EQ(in->GetSheetBuilder()->Apply(1), 1);
    EXPECT_EQ(in->GetInputMode(), CGLSorterInputSection::kConveyorInput);
    EXPECT_FLOAT_EQ(in->GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(in->GetWidth(), 0.4f);
    EXPECT_FLOAT_EQ(in->GetHeight(), 0.7f);
    EXPECT_FLOAT_EQ(in->GetYRotation(), 45.0f);

    // Back to worker input: a 0.2 cube.
    in->SetSheetMode(CGLSorterInputSection::kWorkerInput);
    in->ApplyProperties();
    EXPECT_FLOAT_EQ(in->GetLength(), 0.2f);
    EXPECT_FLOAT_EQ(in->GetWidth(), 0.2f);
    EXPECT_FLOAT_EQ(in->GetHeight(), 0.2f);

    // Without a parent the conveyor input takes the height 0.5.
    CGLSorterInputSection loose;
    loose.SetSheetMode(CGLSorterInputSection::kConveyorInput);
    loose.ApplyProperties();
    EXPECT_FLOAT_EQ(loose.GetHeight(), 0.5f);
    EXPECT_FLOAT_EQ(loose.GetYRotation(), 30.0f);

    // The output's sheet.
    auto* out = new CGLSorterOutputSection(2.0f, 0.0f, 0.0f, "OUT", ++number, &doc, sorter);
    doc.AddNewElement(out);
    sorter->AddOutputSection(out);
    ASSERT_EQ(out->EditProperties(), 1);
    EXPECT_EQ(out->GetPropertySheet()->GetTitle(), CString("SorterOutputSection Parameters"));
    out->GetPropertySheet()->m_dimensionPage.m_fDimension[1] = 500.0f;  // millimetres
    ASSERT_EQ(out->GetSheetBuilder()->Apply(1), 1);
    EXPECT_FLOAT_EQ(out->GetLength(), 0.5f);
}

// ---- Who may put a load down ---------------------------------------------------------------------

TEST_F(SorterSectionTest, AWorkerInputTakesALoadFromAWorkerInItsPutDownStateOnly) {
    CGLCompactSorter* sorter = Sorter();
    CGLSorterInputSection* in = Input(sorter);
    CGLTray* tray = TrayOn(sorter, 1.0f);  // inside the input's window
    CGLElement* load = Box(0.6f);
    EXPECT_EQ(in->AcceptLoad(load), 0) << "no car chosen yet";

    auto* man = Add(new CGLAnimateMan, "MAN");
    auto* man2 = Add(new CGLAnimateMan2, "MAN2");
    auto* man3 = Add(new CGLAnimateMan3, "MAN3");
    auto* walker = Add(new CGLMan, "WALKER");
    auto* other = Box(0.5f, "OTHER");
    const struct {
        CGLElement* sender;
        std::function<void(int)> setState;
        int state;
        bool taken;
    } cases[] = {
        {man, [&](int s) { man->SetMotionState(s); }, 9, true},
        {man, [&](int s) { man->SetMotionState(s); }, 8, false},
        {man, [&](int s) { man->SetMotionState(s); }, 10, false},
        {man2, [&](int s) { man2->SetMotionState(s); }, 10, true},
        {man2, [&](int s) { man2->SetMotionState(s); }, 9, false},
        {man3, [&](int s) { man3->SetMotionState(s); }, 10, true},
        {man3, [&](int s) { man3->SetMotionState(s); }, 9, false},
        {walker, [&](int s) { walker->SetManState(s); }, 3, true},
        {walker, [&](int s) { walker->SetManState(s); }, 2, false},
        {other, [](int) {}, 0, false},
    };
    for (const auto& k : cases) {
        k.setState(k.state);
        EXPECT_FLOAT_EQ(in->GetEntrySpace(k.sender, load), k.taken ? 1.6f : 0.0f)
            << k.sender->GetName() << " " << k.state;
        EXPECT_EQ(in->GetInputTarget(), k.taken ? tray : nullptr);
    }
    EXPECT_FLOAT_EQ(in->GetEntrySpace(nullptr, load), 0.0f);
    EXPECT_FLOAT_EQ(in->GetEntrySpace(man, nullptr), 0.0f);
    // A worker input does not take from a conveyor.
    auto* conveyor = Add(new CGLConveyer, "CONV");
    EXPECT_FLOAT_EQ(in->GetEntrySpace(conveyor, load), 0.0f);

    // The load goes straight onto the chosen car and the car's answer comes back.
    man->SetMotionState(9);
    ASSERT_FLOAT_EQ(in->GetEntrySpace(man, load), 1.6f);
    EXPECT_EQ(in->AcceptLoad(load), 1);
    EXPECT_EQ(tray->GetLoad(), load);
    EXPECT_EQ(load->GetParent(), tray);
    EXPECT_TRUE(in->GetChildList()->IsEmpty());
    EXPECT_EQ(in->GetFirstHeldLoad(), nullptr);
    // The car is full now: no car, no room, and the chosen car's answer for a second load is 0.
    CGLElement* second = Box(0.6f, "SECOND");
    EXPECT_FLOAT_EQ(in->GetEntrySpace(man, second), 0.0f);
    EXPECT_EQ(in->AcceptLoad(second), 0);
    // A mode other than worker or conveyor input answers 0.
    in->SetInputMode(2);
    EXPECT_FLOAT_EQ(in->GetEntrySpace(man, second), 0.0f);
}

TEST_F(SorterSectionTest, AConveyorInputTakesTheHeadLoadWithinItsLengthOfTheEnd) {
    CGLCompactSorter* sorter = Sorter();
    sorter->SetSpeed(1.0f);
    sorter->SetPuttingSpeed(0.58f);
    CGLSorterInputSection* in = Input(sorter);
    in->SetInputMode(CGLSorterInputSection::kConveyorInput);
    CGLTray* tray = TrayOn(sorter, 0.63f);
    auto* conveyor = Add(new CGLConveyer, "CONV");
    conveyor->SetLength(3.0f);
    CGLElement* load = Box(1.0f);
    conveyor->GetChildList()->AddTail(load);
    load->SetParent(conveyor);
    load->SetX(2.4f);  // 0.6 left to the end
    EXPECT_NEAR(conveyor->GetLoadPosition(load), 0.6f, 1e-5);
    EXPECT_NEAR(in->GetEntrySpace(conveyor, load), 2.0f, 1e-6);
    EXPECT_EQ(in->GetInputTarget(), tray);
    load->SetX(1.5f);  // 1.5 left: too far
    EXPECT_FLOAT_EQ(in->GetEntrySpace(conveyor, load), 0.0f);
    // Another sender gets nothing.
    auto* man = Add(new CGLAnimateMan, "MAN");
    man->SetMotionState(9);
    load->SetX(2.4f);
    EXPECT_FLOAT_EQ(in->GetEntrySpace(man, load), 0.0f);
    conveyor->GetChildList()->RemoveAll();
    load->SetParent(nullptr);
}

// A conveyor feeding a single straight piece: no tray can come by, then the open chain stops at
// the piece's end. Each time the log says why once, and the stop names the piece and its end.
TEST_F(SorterSectionTest, AnOpenChainAndAnInputWithoutTraysSayWhyOnceInTheLog) {
    RecordingHost host;
    doc.SetHost(&host);
    CGLCompactSorter* sorter = Sorter();
    CGLSorterInputSection* in = Input(sorter);
    in->SetInputMode(CGLSorterInputSection::kConveyorInput);
    auto* conveyor = Add(new CGLConveyer, "CONV");
    conveyor->SetLength(3.0f);
    CGLElement* load = Box(1.0f);
    conveyor->GetChildList()->AddTail(load);
    load->SetParent(conveyor);
    load->SetX(2.4f);
    auto count = [&](const std::string& text) {
        int n = 0;
        for (const std::string& line : host.messages) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    };
    const std::string noTray = "CONV can not put loads here: no tray passes here (SORTER_A and the pieces before it";
    const std::string stopped = "CONV can not put loads here: the chain of trays of SORTER_A is stopped at the open end of SORTER_A";
    const std::string openEnd = "open end of this piece at (4.000, 0.500, 0.000): it has no next device, so the chain of trays is open and stopped";
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(in->GetEntrySpace(conveyor, load), 0.0f);
    EXPECT_EQ(count(noTray), 1);

    TrayOn(sorter, 3.0f);
    for (int i = 0; i < 20; ++i) sorter->UpdateStep(0.25f, FALSE, nullptr);
    ASSERT_TRUE(sorter->IsBlocked());
    EXPECT_EQ(count(openEnd), 1);
    EXPECT_EQ(count("SORTER_A, Tray_"), 1);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(in->GetEntrySpace(conveyor, load), 0.0f);
    EXPECT_EQ(count(stopped), 1);
    EXPECT_EQ(count(noTray), 1);

    // Closed on itself the chain runs: nothing more is said, and a new stop is told again.
    sorter->SetNextDevice(sorter);
    ASSERT_FALSE(sorter->IsBlocked());
    for (int i = 0; i < 20; ++i) sorter->UpdateStep(0.25f, FALSE, nullptr);
    in->GetEntrySpace(conveyor, load);
    sorter->SetNextDevice(nullptr);
    for (int i = 0; i < 20; ++i) sorter->UpdateStep(0.25f, FALSE, nullptr);
    ASSERT_TRUE(sorter->IsBlocked());
    EXPECT_EQ(count(" reached the open end of this piece"), 2);
    EXPECT_EQ(count(stopped), 1);
    in->GetEntrySpace(conveyor, load);
    EXPECT_EQ(count(stopped), 2);
    conveyor->GetChildList()->RemoveAll();
    load->SetParent(nullptr);
    doc.SetHost(nullptr);
}

// A part source linked straight to the input can never put its boxes there (the input takes them
// from a conveyor or a worker): it makes none, and the log says so once, not at every offer.
TEST_F(SorterSectionTest, ASourceLinkedToTheInputIsToldOfOnceInTheLog) {
    RecordingHost host;
    doc.SetHost(&host);
    CGLCompactSorter* sorter = Sorter();
    CGLSorterInputSection* in = Input(sorter);
    TrayOn(sorter, 0.63f);
    auto* source = new CGLPartSource;
    source->Init();
    Add(source, "PART_SOURCE_1");
    ConnectElements(source, in, 0, 0, 0);
    ASSERT_EQ(source->GetNextDevice(), in);
    auto told = [&] {
        int n = 0;
        for (const std::string& line : host.messages)
            n += line.find("PART_SOURCE_1 can not put loads here") != std::string::npos ? 1 : 0;
        return n;
    };
    for (int mode : {CGLSorterInputSection::kWorkerInput, CGLSorterInputSection::kConveyorInput}) {
        SCOPED_TRACE(mode);
        in->SetInputMode(mode);
        const int before = told();
        for (int i = 0; i < 400; ++i) source->UpdateStep(0.25f, FALSE, nullptr);
        int boxes = 0;
        for (CObject* o : doc.GetModelList()) boxes += DynamicDownCast<CGLBox>(o) ? 1 : 0;
        EXPECT_EQ(boxes, 0);
        EXPECT_EQ(told(), mode == CGLSorterInputSection::kWorkerInput ? 1 : before);
    }
    doc.SetHost(nullptr);
}

// What the sorter says once (an open chain, why its input refuses a load) is said once a run: the
// model's reset starts a new run, which tells it again while the reason still lasts.
enum class OnceKind { kNoTray, kChainStopped, kOpenEnd, kWrongSender };
struct OnceCase {
    const char* label;
    OnceKind kind;
    const char* line;
};

void PrintTo(const OnceCase& c, std::ostream* os) { *os << c.label; }

class SorterResetTest : public SorterSectionTest, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(SorterResetTest, AResetLetsTheNextRunSayWhyAgain) {
    const OnceCase& c = GetParam();
    RecordingHost host;
    doc.SetHost(&host);
    CGLCompactSorter* sorter = Sorter();
    CGLSorterInputSection* in = Input(sorter);
    auto* conveyor = Add(new CGLConveyer, "CONV");
    conveyor->SetLength(3.0f);
    CGLPartSource* source = nullptr;
    if (c.kind == OnceKind::kWrongSender) {
        TrayOn(sorter, 0.63f);
        source = new CGLPartSource;
        source->Init();
        Add(source, "PART_SOURCE_1");
        ConnectElements(source, in, 0, 0, 0);
        ASSERT_EQ(source->GetNextDevice(), in);
    } else {
        in->SetInputMode(CGLSorterInputSection::kConveyorInput);
        if (c.kind != OnceKind::kNoTray) TrayOn(sorter, 3.0f);
    }
    // One run: the reason is met at every step or offer.
    auto run = [&] {
        if (source) {
            for (int i = 0; i < 400; ++i) source->UpdateStep(0.25f, FALSE, nullptr);
            return;
        }
        for (int i = 0; i < 20; ++i) sorter->UpdateStep(0.25f, FALSE, nullptr);
        if (c.kind == OnceKind::kOpenEnd) return;
        // The reset takes the conveyor's load away: each run puts one at its end.
        CGLElement* load = Box(1.0f);
        conveyor->GetChildList()->AddTail(load);
        load->SetParent(conveyor);
        load->SetX(2.4f);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(in->GetEntrySpace(conveyor, load), 0.0f);
    };
    auto count = [&] {
        int n = 0;
        for (const std::string& line : host.messages) n += line.find(c.line) != std::string::npos ? 1 : 0;
        return n;
    };
    run();
    EXPECT_EQ(count(), 1);
    run();
    EXPECT_EQ(count(), 1);
    doc.OnReset();
    run();
    EXPECT_EQ(count(), 2);
    run();
    EXPECT_EQ(count(), 2);
    doc.SetHost(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    ToldOnceARun, SorterResetTest,
    ::testing::Values(
        OnceCase{"NoTray", OnceKind::kNoTray,
                 "CONV can not put loads here: no tray passes here (SORTER_A and the pieces before it"},
        OnceCase{"ChainStopped", OnceKind::kChainStopped,
                 "CONV can not put loads here: the chain of trays of SORTER_A is stopped at the open end of SORTER_A"},
        OnceCase{"OpenEnd", OnceKind::kOpenEnd,
                 "open end of this piece at (4.000, 0.500, 0.000): it has no next device, so the chain of trays is "
                 "open and stopped"},
        OnceCase{"WrongSender", OnceKind::kWrongSender,
                 "PART_SOURCE_1 can not put loads here: the worker input takes them from a worker"}),
    [](const ::testing::TestParamInfo<OnceCase>& info) { return std::string(info.param.label); });

TEST_F(SorterSectionTest, AChosenCarThatLeftThePieceOrTheModelTakesNothing) {
    CGLCompactSorter* sorter = Sorter();
    CGLSorterInputSection* in = Input(sorter);
    auto* man = Add(new CGLAnimateMan, "MAN");
    man->SetMotionState(9);
    CGLElement* load = Box(0.6f);

    // Deleted from the model: the sorter, its parent, tells the section.
    CGLTray* tray = TrayOn(sorter, 1.0f);
    ASSERT_FLOAT_EQ(in->GetEntrySpace(man, load), 1.6f);
    doc.RemoveElement(tray, TRUE);
    EXPECT_EQ(in->GetInputTarget(), nullptr);
    EXPECT_EQ(in->AcceptLoad(load), 0);

    // Passed on to the next piece: still alive, but no longer here.
    CGLCompactSorter* next = Sorter(3.0f);
    sorter->SetNextDevice(next);
    next->SetPreviousDevice(sorter);
    tray = TrayOn(sorter, 1.0f);
    ASSERT_FLOAT_EQ(in->GetEntrySpace(man, load), 1.6f);
    tray->SetXZ(3.99f, 0.0f);
    sorter->UpdateStep(0.0625f, FALSE, nullptr);
    ASSERT_EQ(tray->GetParent(), next);
    EXPECT_EQ(in->GetInputTarget(), nullptr);
    EXPECT_EQ(in->AcceptLoad(load), 0);
    EXPECT_EQ(tray->GetLoad(), nullptr);

    // Trays cleared from the chain.
    TrayOn(sorter, 1.0f);
    ASSERT_FLOAT_EQ(in->GetEntrySpace(man, load), 1.6f);
    sorter->DeleteTraysBackward(sorter);
    EXPECT_EQ(in->GetInputTarget(), nullptr);
}

// A customer pallet put onto a car learns from the linked car-track controller which output section
// serves its warehouse, and the sorter lets it off there, not at the other warehouse's section.
TEST_F(SorterSectionTest, APalletForWarehouseTwoIsSentToTheOutputSectionServingIt) {
    CGLCompactSorter* sorter = Sorter(8.0f);
    sorter->SetSpeed(2.0f);
    sorter->SetPuttingSpeed(0.58f);
    CGLSorterInputSection* in = Input(sorter);
    auto* controller = Add(new CPradolCarTrackController, "CARTRACK_CONTROLLER");
    in->AddNamedLink2(controller);
    std::vector<CGLSorterOutputSection*> outputs;
    for (auto [name, x, warehouse] : {std::tuple{"OUT_1", 3.0f, "WH1"}, std::tuple{"OUT_2", 5.0f, "WH2"}}) {
        auto* out = new CGLSorterOutputSection(0.0f, 0.0f, 0.0f, name, ++number, &doc, sorter);
        out->SetPosition(x, 0.0f, -0.7f);
        doc.AddNewElement(out);
        sorter->AddOutputSection(out);
        auto* next = Add(new CGLConveyer, FormatString("CONV_%s", name).c_str());
        next->SetLength(3.0f);
        next->SetWidth(0.8f);
        out->SetNextDevice(next);
        out->AddNamedLink2(Add(new CPradolAutoWH, warehouse));
        controller->AddNamedLink2(out);
        outputs.push_back(out);
    }
    CGLTray* tray = TrayOn(sorter, 1.0f);
    auto* man = Add(new CGLAnimateMan, "MAN");
    man->SetMotionState(9);
    auto* pallet = Add(new CPradolPallet, "PALLET2_00001");
    pallet->SetWarehouseName("WH2");
    pallet->SetLength(0.3f);
    pallet->SetWidth(0.3f);
    ASSERT_GT(in->GetEntrySpace(man, pallet), 0.0f);
    ASSERT_EQ(in->AcceptLoad(pallet), 1);
    EXPECT_EQ(tray->GetLoad(), pallet);
    EXPECT_EQ(pallet->GetDestination(), "OUT_2");
    CGLSorterOutputSection* first = nullptr;
    for (float x = 1.0f; x < 8.0f && !first; x += 0.05f) {
        tray->SetXZ(x, 0.0f);
        first = sorter->FindOutputFor(0.0625f, tray, pallet);
    }
    EXPECT_EQ(first, outputs[1]);
}

// ---- Output --------------------------------------------------------------------------------------

TEST_F(SorterSectionTest, TheOutputPassesLoadsToTheNextDeviceAndAsksItForRoom) {
    CGLCompactSorter* sorter = Sorter();
    auto* out = new CGLSorterOutputSection(2.0f, 0.0f, 0.0f, "OUT", ++number, &doc, sorter);
    doc.AddNewElement(out);
    sorter->AddOutputSection(out);
    CGLElement* load = Box(0.5f);
    EXPECT_FLOAT_EQ(out->GetEntrySpace(sorter, load), 0.0f);
    EXPECT_EQ(out->AcceptLoad(load), 0);
    auto* conveyor = Add(new CGLConveyer, "CONV");
    conveyor->SetLength(3.0f);
    out->SetNextDevice(conveyor);
    EXPECT_FLOAT_EQ(out->GetEntrySpace(sorter, load), conveyor->GetEntrySpace(out, load));
    EXPECT_GT(out->GetEntrySpace(sorter, load), 0.0f);
    EXPECT_EQ(out->AcceptLoad(nullptr), 0);
    EXPECT_EQ(out->AcceptLoad(load), 1);
    EXPECT_EQ(load->GetParent(), conveyor);
    EXPECT_EQ(out->GetHeldLoad(), nullptr);
    EXPECT_EQ(out->UpdateStep(0.1f, FALSE, nullptr), 1);

    // Its parameter list: no colours 2 and 3; "Visible" and "Arrow" at the end.
    CPtrList list;
    out->BuildParameterList(&list);
    EXPECT_EQ(FindParameter(&list, "Color2R"), nullptr);
    EXPECT_EQ(FindParameter(&list, "Color3R"), nullptr);
    ASSERT_GE(list.GetCount(), 2);
    EXPECT_EQ(static_cast<CGLElementParamProperty*>(list.GetTail())->GetName(), CString("Arrow"));
    DeleteParameterList(&list);
}

// ---- Copies, commands and records ----------------------------------------------------------------

TEST_F(SorterSectionTest, CopiesShareTheInstanceCounterAndTheCommandsAddAdoptedSections) {
    CGLSorterInputSection in;
    const int before = NextElementInstanceCount();
    std::unique_ptr<CGLElement> a(in.CreateInstance()), b(in.CreateInstance());
    CGLSorterOutputSection outProto;
    std::unique_ptr<CGLElement> c(outProto.CreateInstance());
    // Each copy raises the counter first and its name counts one further.
    EXPECT_EQ(a->GetName(), FormatInstanceName("CMPTCT_INPUT_SECTION_", before + 2));
    EXPECT_EQ(b->GetName(), FormatInstanceName("CMPTCT_INPUT_SECTION_", before + 3));
    EXPECT_EQ(a->GetName().GetLength(), 26);
    EXPECT_EQ(c->GetName(), FormatInstanceName("CMPTCT_OUTPUT_SECTION_", before + 4));
    EXPECT_FALSE(a->IsDrawable());
    EXPECT_EQ(a->GetParent(), nullptr);

    auto* piece = DynamicDownCast<CGLCompactSorter>(PlaceThroughAddCommand(doc, 33229));
    ASSERT_TRUE(piece);
    doc.SelectElement(piece);
    commands.Execute(33219);
    commands.Execute(33220);
    ASSERT_EQ(piece->GetInputSections().GetCount(), 1);
    ASSERT_EQ(piece->GetOutputSections().GetCount(), 1);
    CGLElement* input = piece->GetInputSections().GetHeadCargo();
    CGLElement* output = piece->GetOutputSections().GetHeadCargo();
    EXPECT_EQ(input->GetName().Left(12), CString("CMPCT_INPUT_"));
    EXPECT_EQ(output->GetName().Left(14), CString("CMPTCT_OUTPUT_"));
    EXPECT_EQ(input->GetParent(), piece);
    EXPECT_FLOAT_EQ(input->GetZ(), 0.6f);
    EXPECT_TRUE(doc.IsInModel(input));
    // Deleting a section: the sorter forgets it.
    doc.RemoveElement(input, TRUE);
    EXPECT_EQ(piece->GetInputSections().GetCount(), 0);
}

template <class T>
std::vector<uint8_t> Write(CKorvexDoc& doc, T& e) {
    CArchive out;
    out.m_pDocument = &doc;
    out.WriteObject(&e);
    return out.GetBuffer();
}

template <class T>
T* Read(CKorvexDoc& doc, const std::vector<uint8_t>& bytes) {
    CArchive in(bytes);
    in.m_pDocument = &doc;
    return in.ReadObjectOf<T>();
}

// The tail of the record after the parts of the classes below.
std::vector<uint8_t> Tail(const std::vector<uint8_t>& bytes, size_t n) {
    return std::vector<uint8_t>(bytes.end() - long(n), bytes.end());
}

TEST_F(SorterSectionTest, RecordsKeepTheirLayoutAndRoundTrip) {
    CGLSorterInputSection in;
    in.SetInputMode(1);
    in.SetInputAngle(45.0f);
    const std::vector<uint8_t> bytes = Write(doc, in);
    // v1, mode 1, a null reference (a 16-bit 0), the angle.
    const float angle = 45.0f;
    uint8_t a[4];
    std::memcpy(a, &angle, 4);
    const std::vector<uint8_t> tail = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, a[0], a[1], a[2], a[3]};
    EXPECT_EQ(Tail(bytes, tail.size()), tail);
    auto* copy = Read<CGLSorterInputSection>(doc, bytes);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetInputMode(), 1);
    EXPECT_FLOAT_EQ(copy->GetInputAngle(), 45.0f);
    EXPECT_EQ(copy->GetDocument(), &doc);
    EXPECT_EQ(Write(doc, *copy), bytes);
    copy->SetDocument(nullptr);
    delete copy;

    // Older files: the mode and the target first, then the input section's short part (whose
    // element part reads layer values below 8 as old layer numbers: a mask of two layers reads back).
    doc.SetVersionHeader(FALSE);
    in.SetLayerMask(12);
    const std::vector<uint8_t> legacy = Write(doc, in);
    ASSERT_NE(legacy, bytes);
    const size_t own = 6 + std::strlen("CGLSorterInputSection");
    EXPECT_EQ(std::vector<uint8_t>(legacy.begin() + long(own), legacy.begin() + long(own) + 6),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
    auto* old = Read<CGLSorterInputSection>(doc, legacy);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetInputMode(), 1);
    EXPECT_EQ(old->GetInputTarget(), nullptr);
    EXPECT_FLOAT_EQ(old->GetInputAngle(), 30.0f);  // not in the old layout
    EXPECT_EQ(Write(doc, *old), legacy);
    old->SetDocument(nullptr);
    delete old;
    doc.SetVersionHeader(TRUE);

    CGLSorterOutputSection out;
    const std::vector<uint8_t> outBytes = Write(doc, out);
    EXPECT_EQ(Tail(outBytes, 4), (std::vector<uint8_t>{1, 0, 0, 0}));
    auto* outCopy = Read<CGLSorterOutputSection>(doc, outBytes);
    ASSERT_TRUE(outCopy);
    EXPECT_EQ(Write(doc, *outCopy), outBytes);
    outCopy->SetDocument(nullptr);
    delete outCopy;
}

// ---- Drawing and reference points ----------------------------------------------------------------

TEST_F(SorterSectionTest, ReferencePointsFollowTheSorterFrameWithoutDrawing) {
    CGLCompactSorter* sorter = Sorter();
    sorter->SetPosition(10.0f, 0.0f, 0.0f);
    sorter->SetYRotation(90.0f);  // the track runs along -z
    CGLSorterInputSection* in = Input(sorter, 1.0f);
    in->SetPosition(1.0f, 0.0f, 0.0f);
    in->SetInputMode(CGLSorterInputSection::kWorkerInput);
    in->SetLength(0.2f);
    in->SetHeight(0.2f);
    float x, y, z;
    in->GetExitPosition(&x, &y, &z);  // (s, H, 0) = (0.1, 0.2, 0) of the section
    EXPECT_NEAR(x, 10.0f, 1e-5);
    EXPECT_NEAR(y, 0.5f + 0.2f, 1e-5);  // on top of the track
    EXPECT_NEAR(z, -1.1f, 1e-5);
    EXPECT_NEAR(in->GetCentrePoint()[0], 10.0f + 0.1f, 1e-5);  // (s/2, 0, W/2)
    EXPECT_NEAR(in->GetCentrePoint()[2], -1.05f, 1e-5);
}

TEST(SorterSectionDrawTest, AConveyorInputIsATrianglePlateAndAWorkerInputABoxOnTheFloor) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(2.0);
    CGLCompactSorter sorter;
    sorter.Init();
    sorter.SetLength(3.0f);
    sorter.SetDisplayFlag2(0);
    sorter.SetDisplayFlag3(0);
    auto* in = new CGLSorterInputSection(0.0f, 0.0f, 0.0f, "IN", 7, nullptr, &sorter);
    in->SetPosition(1.0f, 0.0f, 0.0f);
    in->SetColor1(0.0f, 1.0f, 0.0f);
    in->SetWidth(0.4f);
    in->SetInputAngle(45.0f);
    in->SetInputMode(CGLSorterInputSection::kConveyorInput);
    ASSERT_EQ(sorter.AddInputSection(in), 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    sorter.Draw(nullptr, 0, 1);
    glFinish();
    // L = 0.4 / sin 45 = 0.566, s = 0.2: corners (-0.2, -0.2), (0.2, 0.2), (-0.2, 0.2) about x = 1.
    auto green = [gl](double x, double z) {
        const auto w = gl->Project(x, 0.54, z);
        const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
        return p[1] > 200 && p[0] < 50;
    };
    EXPECT_TRUE(green(1.0 - 0.12, 0.12));   // inside the triangle
    EXPECT_FALSE(green(1.0 + 0.12, -0.12));  // the other half of the square
    EXPECT_FALSE(green(1.5, 0.0));
    EXPECT_NEAR(in->GetLength(), 0.5657f, 1e-3);
    // The worker input: a 0.2 box.
    in->SetInputMode(CGLSorterInputSection::kWorkerInput);
    in->SetLength(0.2f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sorter.Draw(nullptr, 0, 1);
    glFinish();
    EXPECT_TRUE(green(1.05, -0.05));
    EXPECT_TRUE(green(0.95, 0.05));
    EXPECT_FALSE(green(1.15, 0.0));
    // Nothing without a parent or in form 4.
    in->SetForm(4);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sorter.Draw(nullptr, 0, 1);
    glFinish();
    EXPECT_FALSE(green(1.0, 0.0));
    in->SetForm(0);
    delete in;
    EXPECT_TRUE(sorter.GetInputSections().IsEmpty());
    gl->Reset();
}

}  // namespace
