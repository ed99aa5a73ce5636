// The flow controller: loads passed straight through and counted, the limits applied once per
// sub-step, conveyors counting loads down on arrival and up on hand-over, its record, lists,
// defaults, sheet, menu and drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/TopDownGlView.h"
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/general/GLFlowController.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Tests a flow controller in two ways: by calling AcceptLoad and UpdateStep by hand, or inside a
// running document that Tick steps forward. Elements made through Add join doc's model and get
// consecutive numbers, while controllers built on the stack stay outside it and exercise the class
// alone. In both cases a load changes the count at once, but the open state follows at the next
// sub-step, so the tests check the two separately.
class FlowControllerTest : public ::testing::Test {
protected:
    // The held Control key is in place before a test builds its first element. The settings-file
    // test releases it again, since it needs the constructor to write and read the defaults.
    FlowControllerTest() { host.SetKeyHeld(UiKey::Control, true); }

    // Members are destroyed in reverse order, so doc goes first, while the UI host is still
    // installed and the scratch folder still exists. Keep doc below the other three.
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    // The last element number given out. Add raises it before use, so the first element is number
    // 1.
    int number = 0;

    template <class T>
    T* Add(T* e, const char* name) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        return e;
    }
    CGLFlowController* Controller(int high, int low) {
        auto* fc = Add(new CGLFlowController, "FC");
        fc->SetHighFlow(high);
        fc->SetLowFlow(low);
        return fc;
    }
    CGLConveyer* Conveyor(const char* name, float length) {
        auto* c = Add(new CGLConveyer(0, 0, 0, name, 0, &doc), name);
        c->SetLength(length);
        c->SetSpeed(1.0f);
        return c;
    }
    CGLBox* Box() {
        auto* box = new CGLBox;
        box->SetDimensions(0.4f, 0.3f, 0.3f);
        // The name is formatted before Add raises the counter, hence the + 1: with number at 2 the
        // box is named BOX_00003 and then receives element number 3.
        return Add(box, FormatString("BOX_%05d", number + 1));
    }
    // The controller links the conveyor under the port (the conveyor holds the incoming link).
    static void Link(CGLElement* controller, const char* port, CGLElement* device) {
        controller->AddControlLink1(port, device);
        device->AddControlLink2(port, controller);
    }
    // The first call puts the document in fixed-interval mode and starts it; OnStartStop toggles,
    // so it must not be called again while running. The step size is set at that start alone: a
    // later call with another dt would change the number of steps but not their length.
    void Tick(float seconds, float dt = 0.5f) {
        if (!doc.IsRunning()) {
            doc.OnFixedInterval();
            doc.SetFixedStep(dt);
            doc.SetMaxStep(dt);
            doc.OnStartStop();
        }
        // Adding 0.5 before the cut to int rounds to the nearest step, so a quotient just under a
        // whole number loses none. Tick(2.0f) at the default 0.5 gives int(4.5) = 4 steps.
        for (int i = 0; i < int(seconds / dt + 0.5f); ++i) doc.Tick(0.0);
    }
};

// An open controller is compared with the upper limit and a closed one with the lower, one
// comparison per sub-step. Between the limits the state therefore holds, which keeps the
// controller from switching back and forth around a single value.
TEST_F(FlowControllerTest, LimitsAreTestedOncePerSubStepByTheStateItStartsIn) {
    struct Case {
        int high, low, count;
        BOOL open;
        std::vector<BOOL> states;  // after each sub-step
    };
    // The last row shows why one sub-step must not test both limits. With high 2, low 5 and count
    // 3, the open controller closes as 3 >= 2, and the next sub-step opens it as 3 <= 5. Testing
    // both in one pass would reopen it at once and report TRUE after every sub-step.
    const Case cases[] = {
        {3, 1, 3, TRUE, {FALSE, FALSE}},         // reaching the upper limit closes
        {3, 1, 7, TRUE, {FALSE}},                // beyond it too
        {20, 15, 19, TRUE, {TRUE, TRUE}},        // below it stays open
        {3, 1, 2, FALSE, {FALSE, FALSE}},        // closed above the lower limit
        {3, 1, 1, FALSE, {TRUE, TRUE}},          // opens at the lower limit
        {3, 1, -2, TRUE, {TRUE}},                // open below the lower limit stays open
        {3, 1, -2, FALSE, {TRUE}},               // a negative count opens a closed one
        {2, 5, 3, TRUE, {FALSE, TRUE, FALSE, TRUE}},  // limits crossed: a change every sub-step
    };
    for (const Case& c : cases) {
        CGLFlowController fc;
        fc.SetHighFlow(c.high);
        fc.SetLowFlow(c.low);
        fc.SetFlowCounter(c.count);
        fc.SetOpen(c.open);
        std::vector<BOOL> states;
        for (size_t i = 0; i < c.states.size(); ++i) {
            EXPECT_EQ(fc.UpdateStep(0.1f, FALSE, nullptr), 1);
            states.push_back(fc.IsOpen());
        }
        EXPECT_EQ(states, c.states) << c.high << "/" << c.low << " count " << c.count << " open " << c.open;
        // UpdateStep decides the state from the count but leaves the count itself alone.
        EXPECT_EQ(fc.GetFlowCounter(), c.count);
    }
}

TEST_F(FlowControllerTest, LoadsPassStraightThroughAndTheTwentiethClosesItAtTheNextSubStep) {
    // Built without the Controller helper, because the default limits of 20 and 15 are themselves
    // under test here.
    CGLFlowController* fc = Add(new CGLFlowController, "FC");
    EXPECT_EQ(fc->GetHighFlow(), 20);
    EXPECT_EQ(fc->GetLowFlow(), 15);
    auto* sink = Add(new CGLPartSink, "SINK");
    CGLBox* lone = Box();
    // Without a next device nothing passes and there is no room.
    EXPECT_EQ(fc->AcceptLoad(lone), 0);
    EXPECT_EQ(fc->GetEntrySpace(sink, lone), 0.0f);
    EXPECT_EQ(fc->GetFlowCounter(), 0);

    fc->SetNextDevice(sink);
    EXPECT_GT(fc->GetEntrySpace(sink, lone), 1000.0f);  // the next device's room
    EXPECT_EQ(fc->GetEntrySpace(nullptr, lone), 0.0f);  // no sender: none
    // The controller never becomes the parent: on acceptance the box already belongs to the sink.
    // At i = 18 the count is 19 and the controller stays open; at i = 19 it is 20, and the
    // sub-step that follows closes it.
    for (int i = 0; i < 20; ++i) {
        CGLBox* box = i == 0 ? lone : Box();
        ASSERT_EQ(fc->AcceptLoad(box), 1) << i;
        EXPECT_EQ(box->GetParent(), sink);
        fc->UpdateStep(0.1f, FALSE, nullptr);
        EXPECT_EQ(fc->IsOpen(), i < 19) << i;
    }
    EXPECT_EQ(sink->GetChildList()->GetCount(), 20);
    EXPECT_EQ(fc->GetFlowCounter(), 20);
    // Closed: refused, no room, nothing counted.
    CGLBox* refused = Box();
    EXPECT_EQ(fc->AcceptLoad(refused), 0);
    EXPECT_EQ(fc->GetEntrySpace(sink, refused), 0.0f);
    EXPECT_EQ(fc->GetFlowCounter(), 20);
    // Counted down to 16 it stays closed; at 15 it opens.
    fc->AddToFlowCounter(-4);
    fc->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_FALSE(fc->IsOpen());
    // The return value reports success and is not the new count, which is 15 here.
    EXPECT_EQ(fc->AddToFlowCounter(-1), 1);
    fc->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_TRUE(fc->IsOpen());

    // A next device that refuses the load: nothing is counted.
    CGLElement* plain = Add(new CGLElement, "PLAIN");
    fc->SetNextDevice(plain);
    // The controller is open at this point, so the refusal comes from the plain element behind it.
    // Counting has to wait for the next device's answer, or refused loads would push the count
    // towards the upper limit.
    EXPECT_EQ(fc->AcceptLoad(refused), 0);
    EXPECT_EQ(fc->GetFlowCounter(), 15);

    // A reset empties the count and opens it.
    fc->SetOpen(FALSE);
    EXPECT_EQ(fc->Reset(), 1);
    EXPECT_TRUE(fc->IsOpen());
    EXPECT_EQ(fc->GetFlowCounter(), 0);
}

// Power governs the limit test in UpdateStep, which returns 0 and leaves the state alone when
// switched off. AcceptLoad goes by the open state, so a closed controller refuses and an open one
// passes loads beyond its limit.
TEST_F(FlowControllerTest, SwitchedOffItKeepsItsStateAndAnOpenOneGoesOnCounting) {
    auto* sink = Add(new CGLPartSink, "SINK");
    CGLFlowController* closed = Controller(3, 1);
    closed->SetNextDevice(sink);
    closed->SetOpen(FALSE);
    closed->SetPower(0);
    EXPECT_EQ(closed->UpdateStep(0.1f, FALSE, nullptr), 0);
    EXPECT_FALSE(closed->IsOpen());  // count 0 would open it
    EXPECT_EQ(closed->AcceptLoad(Box()), 0);

    // With an upper limit of 1, three loads still pass and the count reaches 3, because no
    // sub-step tests it. The first sub-step after power returns finds 3 >= 1 and closes.
    CGLFlowController* open = Controller(1, 0);
    open->SetNextDevice(sink);
    open->SetPower(0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(open->AcceptLoad(Box()), 1);
        EXPECT_EQ(open->UpdateStep(0.1f, FALSE, nullptr), 0);
    }
    EXPECT_TRUE(open->IsOpen());
    EXPECT_EQ(open->GetFlowCounter(), 3);
    open->SetPower(1);
    open->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_FALSE(open->IsOpen());
}

// Conveyor A is linked under "ControlConnect1" (its arrivals count down), conveyor B under
// "ControlConnect2" (its hand-overs count up); conveyor C has no link and counts nothing.
TEST_F(FlowControllerTest, LinkedConveyorsCountArrivalsDownAndHandOversUp) {
    // The count starts at the upper limit, so the first sub-step closes the controller and the
    // arrivals on A have something to reopen. Those go 3 to 2, still above the lower limit, then 2
    // to 1, which opens it at the following sub-step.
    CGLFlowController* fc = Controller(3, 1);
    fc->SetFlowCounter(3);
    CGLConveyer* a = Conveyor("A", 3.0f);
    CGLConveyer* b = Conveyor("B", 1.0f);
    CGLConveyer* c = Conveyor("C", 1.0f);
    auto* sink = Add(new CGLPartSink, "SINK");
    b->SetNextDevice(sink);
    c->SetNextDevice(sink);
    Link(fc, "ControlConnect1", a);
    Link(fc, "ControlConnect2", b);
    Tick(0.5f);
    ASSERT_FALSE(fc->IsOpen());

    // The count drops inside the conveyor's AcceptLoad, before any further sub-step. The second of
    // simulated time after this moves the box along A and clears room for the next one.
    ASSERT_TRUE(a->AcceptLoad(Box()));
    EXPECT_EQ(fc->GetFlowCounter(), 2);
    Tick(1.0f);
    EXPECT_FALSE(fc->IsOpen());
    ASSERT_TRUE(a->AcceptLoad(Box()));
    EXPECT_EQ(fc->GetFlowCounter(), 1);
    EXPECT_FALSE(fc->IsOpen());
    Tick(0.5f);
    EXPECT_TRUE(fc->IsOpen());

    // Loads leaving A, and loads arriving on B, count nothing; B's hand-over counts up.
    ASSERT_TRUE(b->AcceptLoad(Box()));
    ASSERT_TRUE(c->AcceptLoad(Box()));
    EXPECT_EQ(fc->GetFlowCounter(), 1);
    // Long enough for both boxes to cross their conveyors of length 1 at speed 1. The sink
    // receives two, yet the count rises just from 1 to 2, since C has no link.
    Tick(2.0f);
    EXPECT_EQ(sink->GetChildList()->GetCount(), 2);
    EXPECT_EQ(fc->GetFlowCounter(), 2);
    EXPECT_TRUE(fc->IsOpen());
    // A conveyor linked to something else (not a flow controller) under the port counts nothing.
    CGLElement* other = Add(new CGLElement, "OTHER");
    // The port name alone is not enough for counting; the linked element must also be a flow
    // controller.
    Link(other, "ControlConnect1", c);
    ASSERT_TRUE(c->AcceptLoad(Box()));
    EXPECT_EQ(fc->GetFlowCounter(), 2);
    // Stops the run that the first Tick started.
    doc.OnStartStop();
}

TEST_F(FlowControllerTest, TheRecordHoldsLimitsCountAndStateAndAVersionOneRecordLoadsOpen) {
    CGLFlowController fc;
    fc.SetDeviceNameEx("FLOW_CONTROLLER_00001", FALSE);
    fc.SetHighFlow(7);
    fc.SetLowFlow(-2);
    fc.SetFlowCounter(5);
    fc.SetOpen(FALSE);
    CArchive out;
    fc.Serialize(out);
    CArchive base;
    // The qualified call bypasses the override and writes the base element's part alone. The
    // expected bytes are that part followed by five 32-bit integers: version 2, upper limit, lower
    // limit, count and open state. Changing their order or width breaks saved models.
    fc.CGLElement::Serialize(base);
    std::vector<uint8_t> expected = base.GetBuffer();
    CArchive tail;
    tail << int32_t(2) << int32_t(7) << int32_t(-2) << int32_t(5) << int32_t(0);
    expected.insert(expected.end(), tail.GetBuffer().begin(), tail.GetBuffer().end());
    ASSERT_EQ(out.GetBuffer(), expected);

    CGLFlowController loaded;
    CArchive in(out.GetBuffer());
    loaded.Serialize(in);
    // Reading must use up exactly what was written, or whatever follows the record in an archive
    // would be read from the wrong position.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetHighFlow(), 7);
    EXPECT_EQ(loaded.GetLowFlow(), -2);
    EXPECT_EQ(loaded.GetFlowCounter(), 5);
    EXPECT_FALSE(loaded.IsOpen());
    CArchive again;
    loaded.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());

    // Version 1 has no state: the controller stays open; it writes version 2 again.
    std::vector<uint8_t> v1 = base.GetBuffer();
    CArchive oldTail;
    oldTail << int32_t(1) << int32_t(7) << int32_t(-2) << int32_t(5);
    v1.insert(v1.end(), oldTail.GetBuffer().begin(), oldTail.GetBuffer().end());
    CGLFlowController old;
    CArchive oldIn(v1);
    old.Serialize(oldIn);
    EXPECT_TRUE(oldIn.IsAtEnd());
    EXPECT_TRUE(old.IsOpen());
    EXPECT_EQ(old.GetFlowCounter(), 5);
    CArchive rewritten;
    old.Serialize(rewritten);
    // The version follows the base part directly and is stored low byte first, so this single byte
    // is enough to tell version 2 from 1.
    EXPECT_EQ(rewritten.GetBuffer()[base.GetBuffer().size()], 2);
}

TEST_F(FlowControllerTest, ItsModelSavesAndOpensWithTheStateAndTheLinks) {
    CGLFlowController* fc = Controller(4, 2);
    CGLConveyer* a = Conveyor("A", 2.0f);
    Link(fc, "ControlConnect1", a);
    fc->SetFlowCounter(4);
    fc->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_FALSE(fc->IsOpen());
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(bytes));
    auto* read = DynamicDownCast<CGLFlowController>(back.FindElementByName("FC"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetDocument(), &back);
    EXPECT_FALSE(read->IsOpen());
    EXPECT_EQ(read->GetFlowCounter(), 4);
    auto* readA = DynamicDownCast<CGLConveyer>(back.FindElementByName("A"));
    ASSERT_NE(readA, nullptr);
    // Saving the reopened model must give identical bytes, which covers the links and fields not
    // compared one by one above.
    EXPECT_EQ(back.SaveToBytes(), bytes);
    // The links came back: an arrival on A counts down.
    CGLBox* box = new CGLBox;
    box->SetDimensions(0.4f, 0.3f, 0.3f);
    box->SetDeviceNameEx("BOX_00099", FALSE);
    back.AddElement(box, TRUE);
    ASSERT_TRUE(readA->AcceptLoad(box));
    EXPECT_EQ(read->GetFlowCounter(), 3);
    back.OnCloseDocument();
}

TEST_F(FlowControllerTest, ParameterListsAndTheDuplicateCommand) {
    CGLFlowController* fc = Controller(9, 4);
    CPtrList flat;
    fc->BuildParameterList(&flat);
    // The slice of the last three names below needs at least three entries, so a shorter list has
    // to end the test here.
    ASSERT_GE(flat.GetCount(), 3);
    std::vector<CString> names;
    for (void* p : flat) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName());
    EXPECT_EQ(std::vector<CString>(names.end() - 3, names.end()),
              (std::vector<CString>{"HighFlow", "LowFlow", "FlowCounter"}));
    for (const char* gone : {"Color3R", "Color3G", "Color3B", "Form"}) EXPECT_EQ(FindParameter(&flat, gone), nullptr) << gone;
    DeleteParameterList(&flat);

    CPtrList grouped;
    fc->BuildGroupedParameterList(&grouped);
    // The limits and the count appear in the flat list but not in the grouped one, so reading or
    // setting them by name depends on the flat list.
    for (const char* gone : {"HighFlow", "LowFlow", "FlowCounter", "Speed", "BarCode", "Form", "Visible", "Color3"})
        EXPECT_EQ(FindParameter(&grouped, gone), nullptr) << gone;
    for (const char* kept : {"Dimention", "Color1", "Color2", "Power"})
        EXPECT_NE(FindParameter(&grouped, kept), nullptr) << kept;
    DeleteParameterList(&grouped);

    // The value queries go through the flat list.
    CMessageValue value;
    value.SetInt(12);
    EXPECT_EQ(fc->SetValueByName("FlowCounter", value), 1);
    EXPECT_EQ(fc->GetFlowCounter(), 12);
    CMessageValue read;
    EXPECT_EQ(fc->GetValueByName("HighFlow", read), 1);
    EXPECT_EQ(read.GetText(), "9");

    // Duplicating makes nothing and says so.
    const int before = doc.GetModelList().GetCount();
    doc.SelectElement(fc);
    EXPECT_EQ(doc.DuplicateElement(fc), nullptr);
    EXPECT_EQ(doc.GetModelList().GetCount(), before);
    // Has to stop the test on failure, as the next line indexes the first message box.
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_NE(host.MessageBoxes()[0].text.Find("not implemented"), -1);
}

TEST_F(FlowControllerTest, ANewSettingsFileGetsItsSectionAndLaterControllersReadIt) {
    host.SetKeyHeld(UiKey::Control, false);
    { CGLFlowController first; }
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Flow Controller]\r\nLength=1.000000\r\nHeight=1.000000\r\nWidth=1.000000\r\n"
              "Color_1_Red=0\r\nColor_1_Green=127\r\nColor_1_Blue=76\r\n"
              "Color_2_Red=204\r\nColor_2_Green=76\r\nColor_2_Blue=0\r\n");
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "Flow Controller", "Width", "2.5"));
    // Colours are stored as 0 to 255 in the file and held as fractions in the element, so 255 is
    // read back as 1.0.
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "Flow Controller", "Color_2_Green", "255"));
    CGLFlowController second;
    EXPECT_FLOAT_EQ(second.GetWidth(), 2.5f);
    EXPECT_FLOAT_EQ(second.GetColor2Green(), 1.0f);
    EXPECT_EQ(second.GetHighFlow(), 20);  // the limits are not defaults
}

TEST_F(FlowControllerTest, TheSheetShowsAndWritesItsRows) {
    CGLFlowController* fc = Controller(9, 4);
    fc->SetFlowCounter(6);
    ASSERT_EQ(fc->EditProperties(), 1);
    CGeneralDialog* sheet = fc->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Flow Controller");
    EXPECT_TRUE(sheet->m_generalPage.m_bSwitchShown);
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[1], "开启时的颜色");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[2], "关闭时的颜色");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[3], "宽度");
    const char* labels[] = {"", "流量上限值", "流量下限值", "现在数"};
    // Rows count from 1, so index 0 is a filler in both arrays. The order is upper limit, lower
    // limit, present count.
    const int values[] = {0, 9, 4, 6};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[row], labels[row]) << row;
        EXPECT_EQ(sheet->m_parameterPage.m_nParam[row], values[row]) << row;
    }
    // Edits to the page's fields reach the controller when Apply is pressed, the present count
    // included, so the sheet can set it back to 0.
    sheet->m_parameterPage.m_nParam[1] = 30;
    sheet->m_parameterPage.m_nParam[3] = 0;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(fc->GetHighFlow(), 30);
    EXPECT_EQ(fc->GetFlowCounter(), 0);
    // A second edit brings the open sheet forward.
    ASSERT_EQ(fc->EditProperties(), 1);
    EXPECT_EQ(fc->GetPropertySheet(), sheet);
    fc->DestroyProperties();
}

TEST_F(FlowControllerTest, ItsPopUpHasTheControllerItems) {
    const MenuItem popup = LoadElementPopup(CGLFlowController::kPopup);
    std::vector<UINT> ids;
    // Separators are recorded as 0, so the comparison checks the grouping of the items as well as
    // their order.
    for (const MenuItem& item : popup.items) ids.push_back(item.kind == MenuItem::Kind::Separator ? 0 : item.id);
    // Its next device and the conveyors that count its loads (arriving, handed on) are linked here.
    EXPECT_EQ(ids, (std::vector<UINT>{32783, 33141, 33136, 33137, 33000, 0, 32778, 0, 32793, 32794, 32830, 32781, 0,
                                      32837, 32777}));
}

TEST_F(FlowControllerTest, FromAboveTheCrossShowsTheOpenOrClosedColour) {
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    CGLFlowController fc;
    // The cross reaches 1.0 from the centre along both axes, so 0.8 on one axis lies on an arm and
    // 0.8 on both lies in the empty corner.
    fc.SetDimensions(2.0f, 2.0f, 1.0f);
    for (BOOL open : {TRUE, FALSE}) {
        fc.SetOpen(open);
        top_down_gl::Clear();
        fc.Draw(nullptr, 1, 1);
        // On an arm of the cross, beyond the foot.
        const auto arm = top_down_gl::ColourAt(0.8f, 0.0f);
        // Open shows colour 1, where green outweighs red, and closed shows colour 2, where red
        // outweighs green. Comparing channels with a margin of 40 tests which colour was chosen
        // without fixing its exact shade.
        if (open) EXPECT_GT(arm[1], arm[0] + 40) << arm[0] << "," << arm[1] << "," << arm[2];
        else EXPECT_GT(arm[0], arm[1] + 40) << arm[0] << "," << arm[1] << "," << arm[2];
        EXPECT_EQ(top_down_gl::ColourAt(0.8f, 0.8f), (std::array<int, 3>{0, 0, 0}));  // between the arms
    }
    // Hidden, it is drawn only when everything is shown.
    fc.SetVisible(0);
    top_down_gl::Clear();
    fc.Draw(nullptr, 0, 1);
    EXPECT_EQ(top_down_gl::ColourAt(0.8f, 0.0f), (std::array<int, 3>{0, 0, 0}));
    top_down_gl::End();
}

}  // namespace
