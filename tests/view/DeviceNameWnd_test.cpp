// Device-name labels of a 3D view on the host's clock: a name label shows one second after it is
// asked for and goes five seconds later, a value label shows at once; the connection-name labels
// of an element's links.
#include <gtest/gtest.h>

#include "common/ScratchDir.h"
#include "common/TestViewHost.h"
#include "core/ConnectionNames.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/ConnectionLabelList.h"
#include "view/DeviceNameWnd.h"
#include "view/KorvexView.h"

namespace {

// A view window whose pointer is 20 x 30 pixels; it can refuse to measure texts.
class LabelViewHost : public TestViewHost {
public:
    void GetCursorSize(int& width, int& height) override {
        width = 20;
        height = 30;
    }
    BOOL MeasureLabelText(const CString& text, int& cx, int& cy, int& averageWidth, int& height) override {
        if (refuseMeasure) return FALSE;
        return TestViewHost::MeasureLabelText(text, cx, cy, averageWidth, height);
    }
    bool refuseMeasure = false;
};

class LabelTest : public ::testing::Test {
protected:
    LabelTest() : scope(ui) {
        view.SetDocument(&doc);
        view.OnCreate(&host);
        view.OnSize(128, 128);
        // Looking straight down from 40 m, -z up on the screen.
        view.m_fEyeY = 40.0f;
        view.m_fDistance = 40.0f;
        view.m_fUpX = 0.0f, view.m_fUpY = 0.0f, view.m_fUpZ = -1.0f;
    }
    CGLElement* Add(const char* name, int number, float x, float z) {
        auto* e = new CGLElement;
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(number);
        e->SetPosition(x, 0.0f, z);
        doc.AddElement(e, TRUE);
        return e;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    LabelViewHost host;
    CKorvexDoc doc;
    CKorvexView view;
};

TEST_F(LabelTest, NameLabelShowsAfterOneSecondBesideThePointerAndGoesFiveSecondsLater) {
    CDeviceNameWnd& label = view.m_deviceNameWnd;
    ASSERT_EQ(label.ShowLabel(100, 50, "CONVEYER_1", &view, 1000), 1);
    EXPECT_EQ(label.IsActive(), 1);
    ASSERT_EQ(host.LabelWindows().size(), 1u);
    const CViewHost::LabelWindow& window = host.LabelWindows()[0];
    EXPECT_EQ(window.text, "CONVEYER_1");
    EXPECT_EQ(window.colorKind, 0);
    // Half the pointer to the lower right; the text's width plus one average character, its
    // height plus a quarter of the font's.
    EXPECT_EQ(window.rect, (UiRect{110, 65, 110 + 10 * 6 + 6, 65 + 11 + 2}));
    EXPECT_FALSE(label.IsWindowVisible());

    const int repaints = host.RepaintCount();
    ui.AdvanceTime(999);
    EXPECT_FALSE(label.IsWindowVisible());
    ui.AdvanceTime(1);
    EXPECT_TRUE(label.IsWindowVisible());
    ui.AdvanceTime(4999);
    EXPECT_TRUE(label.IsWindowVisible());
    EXPECT_EQ(host.RepaintCount(), repaints);
    ui.AdvanceTime(1);
    EXPECT_TRUE(host.LabelWindows().empty());
    EXPECT_EQ(label.IsActive(), 0);
    EXPECT_EQ(host.RepaintCount(), repaints + 1);
    // Nothing more fires.
    ui.AdvanceTime(20000);
    EXPECT_EQ(host.RepaintCount(), repaints + 1);
}

TEST_F(LabelTest, ValueLabelShowsAtOnceInTheValueColourForSixSeconds) {
    CDeviceNameWnd& label = view.m_deviceNameWnd;
    ASSERT_EQ(label.ShowValue(10, 10, 1.1, &view, 1000), 1);
    ASSERT_EQ(host.LabelWindows().size(), 1u);
    EXPECT_EQ(host.LabelWindows()[0].text, "1.100");
    EXPECT_EQ(host.LabelWindows()[0].colorKind, CDeviceNameWnd::kValueColor);
    EXPECT_EQ(host.LabelWindows()[0].paints, 1);
    EXPECT_TRUE(label.IsWindowVisible());
    ui.AdvanceTime(5999);
    EXPECT_TRUE(label.IsWindowVisible());
    ui.AdvanceTime(1);
    EXPECT_TRUE(host.LabelWindows().empty());
    EXPECT_EQ(label.IsActive(), 0);
}

TEST_F(LabelTest, EmptyTextsAndFailuresMakeNothingAndHidingAnInactiveLabelDoesNotRepaint) {
    CDeviceNameWnd& label = view.m_deviceNameWnd;
    EXPECT_EQ(label.ShowLabel(0, 0, "", &view, 1000), 0);
    EXPECT_TRUE(host.LabelWindows().empty());
    EXPECT_EQ(label.IsActive(), 0);
    const int repaints = host.RepaintCount();
    EXPECT_FALSE(label.HideLabel());
    EXPECT_EQ(host.RepaintCount(), repaints);

    // A label that cannot be measured is not made; a view without a window has no labels.
    host.refuseMeasure = true;
    EXPECT_EQ(label.ShowLabel(0, 0, "X", &view, 1000), 0);
    EXPECT_EQ(label.ShowValue(0, 0, 2.0, &view, 1000), 0);
    EXPECT_TRUE(host.LabelWindows().empty());
    host.refuseMeasure = false;
    CKorvexView windowless;
    CDeviceNameWnd other;
    EXPECT_EQ(other.ShowLabel(0, 0, "X", &windowless, 1000), 0);

    // Hiding a shown label stops its timers, destroys the window and repaints the view.
    ASSERT_EQ(label.ShowLabel(5, 5, "A", &view, 1000), 1);
    EXPECT_TRUE(label.HideLabel());
    EXPECT_TRUE(host.LabelWindows().empty());
    EXPECT_EQ(host.RepaintCount(), repaints + 1);
    ui.AdvanceTime(10000);
    EXPECT_EQ(host.RepaintCount(), repaints + 1);
}

TEST_F(LabelTest, TheViewsWindowTakesItsLabelsWithIt) {
    ASSERT_EQ(view.m_deviceNameWnd.ShowLabel(5, 5, "A", &view, 1000), 1);
    view.OnDestroy();
    EXPECT_TRUE(host.LabelWindows().empty());
    EXPECT_EQ(view.m_deviceNameWnd.IsActive(), 0);
    ui.AdvanceTime(10000);  // no timer reaches the label
}

TEST_F(LabelTest, ConnectionNamesLabelEveryNamedLinkAtTheLinkedDevice) {
    CGLElement* conveyor = Add("CONVEYER_1", 1, 0.0f, 0.0f);
    CGLElement* flow = Add("FLOW_1", 2, 5.0f, -3.0f);
    CGLElement* worker = Add("WORKER_1", 3, -5.0f, 0.0f);
    conveyor->AddControlLink2("ControlConnect2", flow);
    conveyor->AddControlLink2("WorkerLink", worker);
    CConnectionLabelList& list = view.m_objectHolder;
    EXPECT_EQ(list.IsShowing(), 0);
    list.ShowConnectionNames(conveyor, &view.m_deviceNameWnd, &view);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.IsShowing(), 1);
    const CDeviceNameWnd& label = list.GetLabel(0);
    EXPECT_EQ(label.GetText(), "控制2的连接原点:FLOW_1");
    EXPECT_EQ(label.GetColorKind(), CDeviceNameWnd::kValueColor);
    double x = -1, y = -1;
    view.ProjectElementToScreen(flow, x, y);
    EXPECT_EQ(label.GetWindowRect().left, int(x) + 10);
    EXPECT_EQ(label.GetWindowRect().top, int(y) + 15);
    EXPECT_GT(x, 64.0);  // right of the centre
    EXPECT_LT(y, 64.0);  // -z is up in the plan view

    list.HideAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.IsShowing(), 0);
    EXPECT_TRUE(host.LabelWindows().empty());

    // Nothing to label leaves the flag clear.
    conveyor->RemoveControlLinks2("ControlConnect2");
    list.ShowConnectionNames(conveyor, &view.m_deviceNameWnd, &view);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.IsShowing(), 0);
}

TEST_F(LabelTest, ConnectionNamesFollowTheLinkOrderOwnPortsFirst) {
    CGLElement* e = Add("E", 1, 0.0f, 0.0f);
    CGLElement* helper = Add("HELPER", 2, 1.0f, 0.0f);
    CGLElement* target = Add("TARGET", 3, 2.0f, 0.0f);
    CGLElement* control = Add("CONTROL", 4, 3.0f, 0.0f);
    CGLElement* second = Add("SECOND", 5, 4.0f, 0.0f);
    CGLElement* reserve = Add("RESERVE", 6, 5.0f, 0.0f);
    // Entered in another order than the labels follow.
    e->AddControlLink1("HelpConnect", helper);
    e->AddControlLink1("ReserveTargetConnect1", reserve);
    e->AddControlLink2("TargetDeviceConnect3", target);
    e->AddControlLink1("ControlConnect1", control);
    e->AddControlLink1("ControlConnect1", second);
    view.m_objectHolder.ShowConnectionNames(e, nullptr, &view);
    struct Expected {
        const char* port;
        int own;
        CGLElement* linked;
    };
    const Expected expected[] = {
        {"ControlConnect1", 1, control}, {"ControlConnect1", 1, second}, {"TargetDeviceConnect3", 0, target},
        {"ReserveTargetConnect1", 1, reserve}, {"HelpConnect", 1, helper},
    };
    ASSERT_EQ(view.m_objectHolder.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        CString text;
        MakeConnectionLabelText(e, expected[i].port, expected[i].own, expected[i].linked, text);
        EXPECT_EQ(view.m_objectHolder.GetLabel(i).GetText(), text) << i;
    }
}

}  // namespace
