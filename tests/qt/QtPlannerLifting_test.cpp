// A planner builds a line through a traverser and one under a hoist crane in the desktop program,
// through the real window: the devices placed from the Device menu, the traverser's sections added
// by its pop-up commands (they stand apart beside its rail and are dragged in the movable-child mode
// as other devices are), everything linked by the context menus, the pallet source's destination
// typed into its sheet, the model saved and opened again. Run in the desktop program the pallets
// reach the sink, and the saved model run by korvex-run counts the same arrivals.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <cmath>
#include <filesystem>
#include <string>

#include "QtPlannerLine.h"
#include "QtSheetTabs.h"
#include "QtTyping.h"
#include "common/HostProgram.h"
#include "core/log/EventLog.h"
#include "devices/lifting/GLHoistCrane.h"
#include "devices/lifting/GLTraverser.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"

namespace {

constexpr UINT kTraverser = 32840, kHoistCrane = 33762, kMoveSubDevices = 32843;
const QString kAddInput = QString::fromUtf8("添加输入部件(&U)");
const QString kAddOutput = QString::fromUtf8("添加输出部件(&Y)");
const QString kProperties = QString::fromUtf8("属性(&P)");

class QtPlannerLiftingTest : public QtPlannerLine {
protected:
    // The world point of a carried element (a section of the traverser), through its carrier's
    // placement (turned about y only).
    static void WorldOf(CGLElement* e, float& x, float& z) {
        x = e->GetX(), z = e->GetZ();
        if (CGLElement* carrier = e->GetParent()) {
            const double a = carrier->GetYRotation() * M_PI / 180.0;
            const float lx = x, lz = z;
            x = carrier->GetX() + float(lx * std::cos(a) + lz * std::sin(a));
            z = carrier->GetZ() + float(-lx * std::sin(a) + lz * std::cos(a));
        }
    }
    // Where a click picks the device: a traverser on its carriage at home, a hoist crane on the
    // girder of its bridge, any other as the planner's line clicks it.
    QPoint Onto(CGLElement* e) {
        if (auto* t = DynamicDownCast<CGLTraverser>(e))
            return At(t->GetX() + t->GetBodyLength() / 2, t->GetBaseHeight() + t->GetBodyHeight(), t->GetZ() + 0.5f);
        return On(e);
    }
    QPoint OnCarried(CGLElement* e) {
        float x, z;
        WorldOf(e, x, z);
        return At(x, 0.5f, z);
    }
    // Chooses the item of the element's context menu, the element clicked first (a carried one at
    // its place beside its carrier).
    void ChooseFromMenu(CGLElement* e, const QString& item, bool carried = false) {
        ChooseAt(e, carried ? OnCarried(e) : Onto(e), item);
    }
    // "与下一个设备相连" of the source's menu, then a click on the target (either may be carried).
    void Connect(CGLElement* from, CGLElement* to, bool fromCarried = false, bool toCarried = false) {
        ChooseFromMenu(from, kConnectToNext, fromCarried);
        ASSERT_EQ(view->m_bConnectMode, 1);
        QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, toCarried ? OnCarried(to) : Onto(to));
        Frame();
        EXPECT_EQ(view->m_bConnectMode, 0);
        QTest::keyClick(w.gl, Qt::Key_Escape);
        EXPECT_EQ(from->GetNextDevice(), to);
    }
    // The movable-child switch ("可移动子类设备") of the standard tool bar, clicked.
    void SetMoveSubDevices(bool on) {
        if ((view->m_bMoveSubDevices != 0) == on) return;
        QtMainWindow* window = w.frameHost.MainWindow();
        QAction* action = window->Action(kMoveSubDevices);
        ASSERT_NE(action, nullptr);
        QWidget* button = nullptr;
        for (QToolBar* bar : window->ToolBars())
            if (bar->isVisible() && bar->widgetForAction(action)) button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(view->m_bMoveSubDevices != 0, on);
    }
    // The destination typed into the pallet source's sheet and applied.
    void TypeDestination(CGLElement* source, const char* destination) {
        ChooseFromMenu(source, kProperties);
        CGeneralDialog* sheet = source->GetPropertySheet();
        ASSERT_NE(sheet, nullptr);
        QtSheetWindow* window = w.ui.WindowOf(*sheet);
        ASSERT_NE(window, nullptr);
        auto* edit = OnPage<QLineEdit>(window, sheet, &sheet->m_parameterPage, CGeneralDialogPage4::kParamEditIds[10]);
        ASSERT_NE(edit, nullptr);
        ClearAndType(edit, destination);
        window->ApplyButton()->click();
        EXPECT_EQ(source->GetDestination(), destination);
        source->DestroyProperties();
    }
    // Saves the model, opens a copy in a second window and runs it there in steps of 0.25 s for the
    // seconds; the copy's arrivals at the sink, which korvex-run on the saved file must count alike.
    int SaveReopenAndRun(const std::string& name, const CString& sinkName, double seconds) {
        const std::string saved = w.scratch.file(name + ".emu"), copy = w.scratch.file(name + "-copy.emu");
        EXPECT_TRUE(w.Document().OnSaveDocument(CString(saved.c_str())));
        std::filesystem::copy_file(saved, copy);
        CDocumentWindows* reopened = w.korvex.OpenDocumentFile(CString(copy.c_str()));
        EXPECT_NE(reopened, nullptr);
        if (!reopened) return -1;
        CKorvexDoc& doc = reopened->GetDocument();
        EXPECT_NE(doc.FindElementByName(sinkName), nullptr);
        doc.OnFixedInterval();
        doc.OnStartStop();
        doc.SetFixedStep(0.25);
        int arrivals = 0;
        CEventLog* log = doc.GetLogFiles().GetEventLog();
        EXPECT_NE(log, nullptr);
        if (!log) return -1;
        const std::string tag = ",ARRIVE," + sinkName.str() + ",";
        log->SetLineListener([&](const CString& line) { arrivals += line.str().find(tag) != std::string::npos ? 1 : 0; });
        for (int i = 0; i < int(seconds * 4); ++i) doc.Tick(0.0);
        doc.OnStartStop();
        log->SetLineListener(nullptr);

        int status = -1;
        const std::string out =
            RunHostProgram(w.scratch, saved + " --seconds " + std::to_string(int(seconds)) + " --step 0.25 --quiet", status);
        EXPECT_EQ(status, 0) << Slurp(w.scratch.file("err.txt"));
        const std::string summary = FormatString(", %d reached a sink,", arrivals).str();
        EXPECT_NE(out.find(summary), std::string::npos) << out << " against " << arrivals;
        return arrivals;
    }
};

TEST_F(QtPlannerLiftingTest, ATraverserLineBuiltInTheWindowCarriesThePalletsToTheSink) {
    view->m_fDistance = 26.0f;
    CGLElement* source = Place(kPalletSource, -10.5f);
    CGLElement* feed = Place(kStraightConveyor, -8.0f);
    auto* traverser = DynamicDownCast<CGLTraverser>(Place(kTraverser, -6.5f));
    ASSERT_TRUE(source && feed && traverser);

    // Both commands of the traverser's pop-up: the sections stand apart beside the rail, the
    // input one at the carriage, the output one at the far end across the rail.
    ChooseFromMenu(traverser, kAddInput);
    ChooseFromMenu(traverser, kAddOutput);
    ASSERT_EQ(traverser->GetChildList()->GetCount(), 1);
    ASSERT_EQ(traverser->GetChildList2()->GetCount(), 1);
    auto* input = static_cast<CGLElement*>(traverser->GetChildList()->GetHead());
    auto* output = static_cast<CGLElement*>(traverser->GetChildList2()->GetHead());
    EXPECT_GT(output->GetX() - input->GetX(), 5.0f);
    // Both along the rail, where the carriage can stop: no section beyond the rail's ends.
    for (CGLElement* section : {input, output}) {
        EXPECT_GE(section->GetX(), traverser->GetBodyLength() / 2) << section->GetName().str();
        EXPECT_LE(section->GetX(), traverser->GetBaseLength() - traverser->GetBodyLength() / 2) << section->GetName().str();
    }
    EXPECT_LT(input->GetZ(), 0.0f);
    EXPECT_GT(output->GetZ(), traverser->GetBaseWidth());

    // A click on a section picks it; in the movable-child mode a drag moves it along the rail.
    SetMoveSubDevices(true);
    QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, OnCarried(input));
    Frame();
    ASSERT_EQ(w.Document().GetCurrentElement(), input);
    const float x0 = input->GetX(), z0 = input->GetZ();
    const QPoint from = OnCarried(input), to = At(traverser->GetX() + x0 + 1.0f, 0.5f, traverser->GetZ() + z0);
    QTest::mousePress(w.gl, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(w.gl, from + (to - from) * i / 4);
    QTest::mouseRelease(w.gl, Qt::LeftButton, Qt::NoModifier, to);
    Frame();
    EXPECT_NEAR(input->GetX(), x0 + 1.0f, 0.15f);
    EXPECT_NEAR(input->GetZ(), z0, 0.15f);
    EXPECT_EQ(input->GetParent(), traverser);
    EXPECT_FLOAT_EQ(traverser->GetSectionPosition(input->GetName()), input->GetX());

    // The line after the traverser, linked from the source to the sink; a section is clicked as a
    // link's target in the movable-child mode.
    float ox, oz;
    WorldOf(output, ox, oz);
    CGLElement* away = Place(kStraightConveyor, ox + 2.5f);
    CGLElement* sink = Place(kPartSink, ox + 5.0f);
    ASSERT_TRUE(away && sink);
    Connect(source, feed);
    Connect(feed, input, false, true);
    Connect(output, away, true, false);
    Connect(away, sink);
    SetMoveSubDevices(false);
    // The pallets are bound for the output section.
    TypeDestination(source, output->GetName().c_str());

    EXPECT_GE(SaveReopenAndRun("traverser", sink->GetName(), 300.0), 3);
}

TEST_F(QtPlannerLiftingTest, AHoistCraneLineBuiltInTheWindowCarriesThePalletsToTheSink) {
    view->m_fDistance = 26.0f;
    auto* crane = DynamicDownCast<CGLHoistCrane>(Place(kHoistCrane, 0.0f));
    CGLElement* source = Place(kPalletSource, -3.0f);
    CGLElement* sink = Place(kPartSink, 3.0f);
    ASSERT_TRUE(crane && source && sink);
    Connect(source, crane);
    Connect(crane, sink);
    // The crane delivers to the device the load's destination names, its choice as placed.
    TypeDestination(source, sink->GetName().c_str());

    EXPECT_GE(SaveReopenAndRun("hoist", sink->GetName(), 300.0), 1);
}

}  // namespace
