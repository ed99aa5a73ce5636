/*
 * Drives a position mover through its layout reset, its timed steps, its archive record, its
 * property sheet, its popup menu and a run in a separate process. The fixture puts a headless UI
 * host in place, so sheets and message boxes can be inspected without a screen. Most cases set
 * values on a mover, make one call and compare the result with numbers worked out by hand. The
 * last one saves a model to disk, has the command-line host run it, and reads the outcome from the
 * file that host writes.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/ElementContextMenus.h"
#include "core/InstanceCounters.h"
#include "core/doc/KorvexDoc.h"
#include "devices/general/GLPositionMover.h"
#include "devices/general/GLTimerCounter.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

class PositionMoverTest : public ::testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse, so the scope, which refers to
    // the host, goes away before the host does.
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
};

TEST_F(PositionMoverTest, ResetLaysTheNamedElementsOutOnTheOval) {
    CGLPositionMover mover;
    mover.SetPosition(10.0f, 0.0f, 5.0f);
    std::vector<std::unique_ptr<CGLElement>> elements;
    for (const char* name : {"A", "B", "C", "D"}) {
        elements.push_back(std::make_unique<CGLElement>());
        elements.back()->SetDeviceNameEx(name, FALSE);
        elements.back()->SetY(2.0f);
        mover.AddNamedLink2(elements.back().get());
    }
    // Reset puts the loop offset at 0.025 and places the elements from there. The expected points
    // lie in opposite pairs around the mover at (10, 5): x -1.975 and 21.975 average 10, z 5.3 and
    // 4.7 average 5. The side at z 5.3 faces 0 degrees, the other 180.
    EXPECT_EQ(mover.Reset(), 1);
    // As a set (the map's order decides who goes where): (x, z, y rotation).
    const double expected[4][3] = {{-1.975, 5.3, 0}, {10.496, 5.3, 0}, {21.975, 4.7, 180}, {9.504, 4.7, 180}};
    std::set<int> matched;
    for (auto& e : elements) {
        EXPECT_FLOAT_EQ(e->GetY(), 2.0f);
        for (int k = 0; k < 4; ++k)
            if (std::fabs(e->GetX() - expected[k][0]) < 1e-3 && std::fabs(e->GetZ() - expected[k][1]) < 1e-3 &&
                std::fabs(e->GetYRotation() - expected[k][2]) < 1e-3)
                matched.insert(k);
    }
    // Each element can match one row at most, so four distinct rows from four elements mean that
    // no two share a place.
    EXPECT_EQ(matched.size(), 4u);
    EXPECT_FLOAT_EQ(mover.GetLoopOffset(), 0.025f);
    // The elements are declared after the mover and so die first; emptying the list keeps it from
    // holding pointers to destroyed elements.
    mover.GetNamedLinks2().RemoveAll();
}

TEST_F(PositionMoverTest, StepsMoveAndTurnTheFirstListOnlyWhilePowered) {
    CGLPositionMover mover;
    CGLElement moved, other;
    moved.SetPosition(1.0f, 0.0f, 0.0f);
    moved.SetYRotation(20.0f);
    mover.AddToLinkList1(&moved);
    mover.SetXIncrement(1.0f);
    mover.SetYRotIncrement(10.0f);
    // Increments are rates per second: half a second turns x 1.0 into 1.0 + 1.0 * 0.5 = 1.5 and
    // the angle 20 into 20 + 10 * 0.5 = 25. The element that was not added to the list stays at 0.
    EXPECT_EQ(mover.UpdateStep(0.5f, FALSE, nullptr), 1);
    EXPECT_FLOAT_EQ(moved.GetX(), 1.5f);
    EXPECT_FLOAT_EQ(moved.GetYRotation(), 25.0f);
    EXPECT_FLOAT_EQ(other.GetX(), 0.0f);

    // Whole turns come off before the step's turn: 725 degrees with no increment is 5.
    mover.SetYRotIncrement(0.0f);
    moved.SetRotation(0.0f, 725.0f, 0.0f);
    mover.UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(moved.GetYRotation(), 5.0f);

    // The previous step still had the x increment, so x stands at 2.0 here. Without power the step
    // returns 0 and leaves it there.
    mover.SetPower(0);
    EXPECT_EQ(mover.UpdateStep(0.5f, FALSE, nullptr), 0);
    EXPECT_FLOAT_EQ(moved.GetX(), 2.0f);
    mover.GetLinkList1().RemoveAll();
}

TEST_F(PositionMoverTest, RecordSheetCreationAndValues) {
    CGLPositionMover mover;
    mover.SetXIncrement(1.5f);
    mover.SetZRotIncrement(-30.0f);
    mover.SetAnimationValue(7);
    CArchive out;
    mover.Serialize(out);
    CArchive expected;
    // The qualified call writes just the base class part, so the expected bytes pin what the mover
    // adds: a version, three move increments, three turn increments and the animation value.
    mover.CGLElement::Serialize(expected);
    expected << int32_t(1) << 1.5f << 0.0f << 0.0f << 0.0f << 0.0f << -30.0f << int32_t(7);
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());
    CGLPositionMover loaded;
    CArchive in(out.GetBuffer());
    loaded.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_FLOAT_EQ(loaded.GetXIncrement(), 1.5f);
    EXPECT_FLOAT_EQ(loaded.GetZRotIncrement(), -30.0f);
    EXPECT_EQ(loaded.GetExtraValue(), 7);

    // The legacy layout: no version number.
    CArchive legacy;
    // The flag has to be cleared on the writing and on the reading archive alike; otherwise the
    // reader would take the wrong bytes for the first increment.
    legacy.m_bVersionHeader = false;
    mover.Serialize(legacy);
    CGLPositionMover fromLegacy;
    CArchive inLegacy(legacy.GetBuffer());
    inLegacy.m_bVersionHeader = false;
    fromLegacy.Serialize(inLegacy);
    EXPECT_TRUE(inLegacy.IsAtEnd());
    EXPECT_EQ(fromLegacy.GetExtraValue(), 7);

    ASSERT_EQ(mover.EditProperties(), 1);
    CGeneralDialog* sheet = mover.GetPropertySheet();
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "PositionMover");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[3], "旋转速度Z");
    EXPECT_EQ(sheet->m_parameterPage.m_nParam[3], -30);
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[5], "速度X");
    EXPECT_TRUE(host.MessageBoxes().empty());
    // Slot 2 is the turn rate about Y, next to slot 3 for Z. The edit reaches the mover when Apply
    // is pressed.
    sheet->m_parameterPage.m_nParam[2] = 45;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(mover.GetYRotIncrement(), 45.0f);
    mover.DestroyProperties();

    int count = 0;
    EXPECT_EQ(mover.GetReadValueSchema(&count), CString("Power,BOOL"));
    EXPECT_EQ(count, 1);

    // Restarting the counters makes the generated name end in 00001 whatever ran earlier in the
    // process.
    ResetInstanceCounters();
    std::unique_ptr<CGLElement> made(mover.CreateInstance());
    EXPECT_EQ(made->GetName(), CString("POSITION_MOVER_00001"));
    EXPECT_FLOAT_EQ(static_cast<CGLPositionMover*>(made.get())->GetLoopOffset(), 0.2f);
}

TEST_F(PositionMoverTest, ThePopupsChosenResetRunsTheDocumentsElementReset) {
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CKorvexDoc doc;
    CCommandTable table;
    doc.AddDocumentCommands(table);
    SetFrameCommandTable(&table);
    auto* mover = new CGLPositionMover;
    mover->SetDeviceNameEx("MOVER", FALSE);
    doc.AddElement(mover, TRUE);
    doc.SelectElement(mover);
    // A value far from 0.025, so that the check after the menu can tell whether the reset ran.
    mover->SetLoopOffset(3.0f);
    // The answer is queued before the menu opens, because the popup call takes its choice from the
    // host.
    menus.AnswerPopupMenu(32837);  // "重置(&S)"
    mover->GetContextMenu(nullptr, 0, 0);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].texts.size(), 5u);
    EXPECT_EQ(menus.PopupMenus()[0].texts[3], CString("重置(&S)"));
    EXPECT_FLOAT_EQ(mover->GetLoopOffset(), 0.025f);  // the element's reset ran
    // The frame table and the menu host are process-wide settings that point at locals of this
    // test, so both are put back before those locals go.
    SetFrameCommandTable(nullptr);
    SetContextMenuHost(previous);
    doc.OnCloseDocument();
}

// ---- A counter driving a mover, run by the headless host ------------------------------------------

std::string HostPath() {
    // Goes two folders up from the running test binary and then into tools: /b/tests/unit gives
    // /b/tools/korvex-run.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "tools" / "korvex-run").string();
}

TEST_F(PositionMoverTest, ACounterDrivesAMoverInAHeadlessRun) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    {
        CKorvexDoc doc;
        auto* counter = new CGLTimerCounter;
        auto* mover = new CGLPositionMover;
        counter->SetDeviceNameEx("TIMER_COUNTER_00001", FALSE);
        mover->SetDeviceNameEx("POSITION_MOVER_00001", FALSE);
        counter->SetCountPerSec(2);
        counter->SetResetCount(10);
        doc.AddElement(counter, TRUE);
        doc.AddElement(mover, TRUE);
        counter->AddNamedLink2(mover);
        doc.SetMaxStep(0.5);
        ASSERT_TRUE(doc.OnSaveDocument("in.emu"));
        doc.OnCloseDocument();
    }
    // The child process inherits the current folder, so the bare file names resolve in the scratch
    // folder.
    const std::string command = HostPath() + " in.emu --step 0.5 --seconds 3 --save out.emu >run.txt 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);

    CKorvexDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("out.emu"));
    auto* counter = dynamic_cast<CGLTimerCounter*>(doc.FindElementByName("TIMER_COUNTER_00001"));
    auto* mover = dynamic_cast<CGLPositionMover*>(doc.FindElementByName("POSITION_MOVER_00001"));
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(mover, nullptr);
    // At 2 counts a second, each 0.5 s step adds one; 3 s make 6, which stays below the reset
    // count of 10 and arrives at the mover as its animation value.
    EXPECT_FLOAT_EQ(counter->GetAccumulatedTime(), 3.0f);
    EXPECT_EQ(mover->GetExtraValue(), 6);
    doc.OnCloseDocument();
}

}  // namespace
