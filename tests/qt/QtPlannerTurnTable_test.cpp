// A planner builds a turn table line in the desktop program through the real window: File > New,
// a pallet source, a conveyor, the turn table (传送带 > 转台), a second conveyor and a sink placed
// from the device menus, the table's height typed into its sheet, the second conveyor turned from
// its pop-up, and every link made with the pop-ups' link command (the table's own among them).
// Saved, opened again and run, the pallets pass the table to the sink; the saved model is the
// example built with the same commands, and korvex-run counts the same on both. A conveyor dragged
// against the table's exit is linked and turned along it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QtPlannerLine.h"
#include "QtSheetTabs.h"
#include "QtTyping.h"
#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/PlannerTurnTableModel.h"
#include "core/log/EventLog.h"
#include "core/log/ModelLogFiles.h"
#include "devices/conveyors/turns/GLTurnTable.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialogPage2.h"

namespace {

const QString kRotateAnticlockwise = QString::fromUtf8("逆时针90度旋转(&R)");

class QtPlannerTurnTableTest : public QtPlannerLine {
protected:
    // The table's height typed into its sheet (opened from its pop-up) and applied.
    void TypeHeight(CGLElement* table, const char* millimetres) {
        w.Document().SetUnitCodes(0, 0, 0);
        Click(table);
        Choose({QString::fromUtf8("属性(&P)")});
        RightClick(table);
        chooser.stop();
        CGeneralDialog* sheet = table->GetPropertySheet();
        ASSERT_NE(sheet, nullptr);
        QtSheetWindow* window = w.ui.WindowOf(*sheet);
        ASSERT_NE(window, nullptr);
        auto* height = OnPage<QLineEdit>(window, sheet, &sheet->m_dimensionPage, CGeneralDialogPage2::kEditIds[2]);
        ASSERT_NE(height, nullptr);
        EXPECT_EQ(height->text(), "1000");
        ClearAndType(height, millimetres);
        window->ApplyButton()->click();
        table->DestroyProperties();
        QTest::keyClick(w.gl, Qt::Key_Escape);
    }
    // korvex-run on the model for 300 s in steps of 0.1 s: its summary line.
    std::string RunSummary(const std::string& model) {
        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
        const std::string host = (self.parent_path().parent_path() / "tools" / "korvex-run").string();
        const std::string out = w.scratch.file("out.txt");
        const std::string command = host + " " + model + " --seconds 300 --step 0.1 --quiet >" + out + " 2>&1";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadBytes(out);
        return ReadBytes(out);
    }
};

TEST_F(QtPlannerTurnTableTest, TheLineBuiltWithTheMenusPassesItsPalletsOverTheTableToTheSink) {
    CGLElement* line[5] = {};
    for (int i = 0; i < 5; ++i) {
        line[i] = Place(kPlannerTurnTableLine[i].command, kPlannerTurnTableLine[i].x, kPlannerTurnTableLine[i].z);
        ASSERT_NE(line[i], nullptr) << i;
        EXPECT_EQ(line[i]->GetName(), kPlannerTurnTableLine[i].name);
    }
    CGLElement* table = line[2];
    ASSERT_TRUE(table->IsKindOf(RUNTIME_CLASS(CGLTurnTable)));
    TypeHeight(table, "700");
    EXPECT_FLOAT_EQ(table->GetHeight(), 0.7f);
    Click(line[3]);
    Choose({kRotateAnticlockwise});
    RightClick(line[3]);
    chooser.stop();
    EXPECT_FLOAT_EQ(line[3]->GetYRotation(), 90.0f);
    QTest::keyClick(w.gl, Qt::Key_Escape);

    shownMenus.clear();
    for (int i = 0; i + 1 < 5; ++i) {
        SCOPED_TRACE(i);
        ConnectByContextMenu(line[i], line[i + 1]);
        ASSERT_EQ(line[i]->GetNextDevice(), line[i + 1]);
    }
    // The table's pop-up: the conveyors' link commands.
    ASSERT_EQ(shownMenus.size(), 4u);
    QStringList rows;
    for (const char* row : {"添加货箱(&A)", "与下一个设备相连(&N)", "取消连接(&I)", "属性(&P)", "逆时针90度旋转(&R)",
                            "顺时针90度旋转(&O)", "180度旋转(&T)", "用鼠标旋转(&E)", "通过传送带相连(&L)", "删除(&D)"})
        rows << QString::fromUtf8(row);
    EXPECT_EQ(shownMenus[2], rows);

    CKorvexDoc& doc = w.Document();
    const std::string saved = w.scratch.file("turn-table-line.emu"), copy = w.scratch.file("reopened.emu");
    ASSERT_TRUE(doc.OnSaveDocument(CString(saved.c_str())));
    std::filesystem::copy_file(saved, copy);

    // The model saved is the example made with the same commands, up to where the clicks put it.
    CKorvexDoc example;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(ExampleModelPath("planner-turn-table.emu"), bytes));
    ASSERT_TRUE(example.LoadFromBytes(bytes));
    CDocumentWindows* reopened = w.korvex.OpenDocumentFile(CString(copy.c_str()));
    ASSERT_NE(reopened, nullptr);
    CKorvexDoc& other = reopened->GetDocument();
    ASSERT_EQ(other.GetModelList().GetCount(), example.GetModelList().GetCount());
    for (const PlannerTurnTablePlace& place : kPlannerTurnTableLine) {
        SCOPED_TRACE(place.name);
        CGLElement* mine = other.FindElementByName(place.name);
        CGLElement* theirs = example.FindElementByName(place.name);
        ASSERT_TRUE(mine && theirs);
        EXPECT_STREQ(mine->GetRuntimeClass()->m_lpszClassName, theirs->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(mine->GetNextDevice() ? mine->GetNextDevice()->GetName() : CString(),
                  theirs->GetNextDevice() ? theirs->GetNextDevice()->GetName() : CString());
        EXPECT_NEAR(mine->GetX(), theirs->GetX(), 0.05);
        EXPECT_NEAR(mine->GetZ(), theirs->GetZ(), 0.05);
        EXPECT_FLOAT_EQ(mine->GetYRotation(), theirs->GetYRotation());
        EXPECT_FLOAT_EQ(mine->GetHeight(), theirs->GetHeight());
        EXPECT_FLOAT_EQ(mine->GetSpeed(), theirs->GetSpeed());
    }
    example.OnCloseDocument();

    // The reopened model run for a minute: pallets reach the sink.
    other.OnFixedInterval();
    other.OnStartStop();
    other.SetFixedStep(0.1);
    int arrivals = 0;
    CEventLog* log = other.GetLogFiles().GetEventLog();
    ASSERT_NE(log, nullptr);
    const CString arrival = CString(",ARRIVE,") + kPlannerTurnTableLine[4].name + ",";
    log->SetLineListener([&](const CString& text) { arrivals += text.Find(arrival) >= 0 ? 1 : 0; });
    for (int i = 0; i < 600; ++i) other.Tick(0.0);
    other.OnStartStop();
    log->SetLineListener(nullptr);
    EXPECT_GE(arrivals, 3);
    EXPECT_EQ(other.FindElementByName(kPlannerTurnTableLine[2].name)->GetPreviousDevice()->GetName(),
              kPlannerTurnTableLine[1].name);

    // korvex-run: the saved model as the example.
    const std::string summary = RunSummary(saved);
    EXPECT_NE(summary.find("29 loads made, 26 reached a sink"), std::string::npos) << summary;
}

TEST_F(QtPlannerTurnTableTest, AConveyorDraggedAgainstTheTablesExitIsLinkedAndTurnedAlongIt) {
    CGLElement* table = Place(kPlannerTurnTableLine[2].command, 0.0f, 0.0f);
    CGLElement* conveyor = Place(kStraightConveyor, 2.0f, -2.5f);
    ASSERT_TRUE(table && conveyor);
    // Level with the conveyor, as typed into the table's sheet in the line above.
    table->SetHeight(0.7f);
    table->SetModified(1);
    SwitchOn(CKorvexView::ID_AUTO_CONNECT_ON_DROP, kOptionConnectOnDrop);
    // The conveyor's entry end dragged to 0.1 m beside the table's exit.
    float exit[3], entry[3];
    table->GetExitPosition(&exit[0], &exit[1], &exit[2]);
    ASSERT_TRUE(conveyor->GetConnectionPoint(0, &entry[0], &entry[1], &entry[2]));
    const QPoint from = On(conveyor);
    const QPoint to = At(conveyor->GetX() + exit[0] - entry[0] + 0.1f, 0.7f, conveyor->GetZ() + exit[2] - entry[2]);
    QTest::mousePress(w.gl, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(w.gl, from + (to - from) * i / 4);
    QTest::mouseRelease(w.gl, Qt::LeftButton, Qt::NoModifier, to);
    Frame();
    ASSERT_EQ(table->GetNextDevice(), conveyor);
    EXPECT_EQ(conveyor->GetPreviousDevice(), table);
    // Turned to run away from the exit (-z for the anticlockwise table), its entry end on the exit.
    EXPECT_NEAR(conveyor->GetYRotation(), 90.0f, 1e-3);
    ASSERT_TRUE(conveyor->GetConnectionPoint(0, &entry[0], &entry[1], &entry[2]));
    EXPECT_NEAR(entry[0], exit[0], 1e-3);
    EXPECT_NEAR(entry[2], exit[2], 1e-3);
    QTest::keyClick(w.gl, Qt::Key_Escape);
}

}  // namespace
