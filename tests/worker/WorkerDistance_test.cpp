// The worker distance window: the distances workers walked for each job manager as the chart rows
// and the CSV file show them, the chart's frame and scrolling, and the document command that opens
// the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>
#include <iterator>
#include <string>

#include "WorkerTestSupport.h"
#include "fw/Path.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/DialogControl.h"
#include "worker/WorkerDistanceDlg.h"

namespace {

using Dlg = CWorkerDistanceDlg;

class WorkerDistanceTest : public WorkerRunFixture {
protected:
    // The worker walks straight for the distances given, each under its job manager's name.
    CGLInstructionListMan* Walker(const char* name, std::initializer_list<std::pair<const char*, float>> walks) {
        CGLInstructionListMan* w = AddWorker(name);
        float x = 0.0f, z = 0.0f, heading = 90.0f;
        for (const auto& [manager, metres] : walks) {
            CGotoAction& walk = w->GetGotoAction();
            EXPECT_EQ(walk.StartDirectGoTo(heading, x, z, x + metres, z), 1);
            float time = 1000.0f;
            EXPECT_EQ(walk.Advance(time, x, z, heading, manager), 1);
        }
        return w;
    }

    // Runs the document's command; the script sees the open window.
    void OpenWindow(std::function<void(Dlg&)> script) {
        CCommandTable commands;
        doc.AddDocumentCommands(commands);
        ASSERT_TRUE(commands.Update(Dlg::ID_WORKER_DISTANCE).m_bEnabled);
        bool opened = false;
        ui.ScriptModal([&](CDialog& d) {
            auto* dlg = dynamic_cast<Dlg*>(&d);
            ASSERT_NE(dlg, nullptr);
            opened = true;
            script(*dlg);
            dlg->EndDialog(IDCANCEL);
        });
        ASSERT_TRUE(commands.Execute(Dlg::ID_WORKER_DISTANCE));
        EXPECT_TRUE(opened);
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static ControlPicture Paint(const Dlg& dlg, int width, int height) {
        ControlPicture picture;
        EXPECT_TRUE(dlg.DrawControl(Dlg::IDC_CHART, width, height, picture));
        return picture;
    }
};

TEST_F(WorkerDistanceTest, TheSaveButtonWritesEveryWorkersDistancesAsCsv) {
    Walker("W1", {{"JM1", 3.0f}, {"JM1", 2.5f}});
    Walker("W2", {{"JM2", 1.25f}});
    const std::string path = scratch.file("out.csv");
    ui.AnswerFile(CString(path));
    OpenWindow([](Dlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), CString("WorkerDistance"));
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_GOODS_HEADING), CString("货物名"));
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_MANAGER_HEADING), CString("作业管理器名"));
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_DISTANCE_HEADING), CString("距离(m)"));
        EXPECT_TRUE(dlg.UserClick(Dlg::IDC_SAVE_TO_FILE));
    });
    EXPECT_EQ(ReadFile(path), "W1,JM1,5.500000\r\nW2,JM2,1.250000\r\n");
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    const FileDialogRequest& request = ui.FileRequests()[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.defaultExt, CString("csv"));
    EXPECT_EQ(request.fileName, CString("WorkerDistance.csv"));
    EXPECT_TRUE(request.overwritePrompt);
    // The CSV entry lists the CSV files.
    EXPECT_EQ(request.filter, CString("csv file (*.csv)|*.csv|All Files (*.*)|*.*||"));
    // The dialog opens in the model's folder.
    EXPECT_EQ(request.initialDir, CString((scratch.path().string() + "/").c_str()));

    // Cancelled: nothing is written. A model not yet saved: the dialog opens in the data folder.
    std::remove(path.c_str());
    doc.SetPathName(CString());
    OpenWindow([](Dlg& dlg) { dlg.UserClick(Dlg::IDC_SAVE_TO_FILE); });
    EXPECT_FALSE(std::ifstream(path).good());
    ASSERT_EQ(ui.FileRequests().size(), 2u);
    EXPECT_EQ(ui.FileRequests()[1].initialDir, fw::GetUserDataFolder());
}

TEST_F(WorkerDistanceTest, WithoutWorkersTheChartIsItsFrameAndTheFileIsEmpty) {
    const std::string path = scratch.file("empty.csv");
    { std::ofstream(path) << "old contents"; }
    ui.AnswerFile(CString(path));
    OpenWindow([](Dlg& dlg) {
        const ControlPicture picture = Paint(dlg, 400, 300);
        EXPECT_TRUE(picture.texts.empty());
        ASSERT_EQ(picture.fills.size(), 1u);  // the silver ground, no row high
        EXPECT_TRUE(picture.fills[0].rect.IsEmpty());
        // The frame: two vertical lines, the bottom and the top, the left side, in grey.
        ASSERT_EQ(picture.lines.size(), 5u);
        for (const ControlPicture::Line& line : picture.lines) {
            EXPECT_EQ(line.color, RGB(100, 100, 100));
            EXPECT_FALSE(line.dotted);
        }
        EXPECT_EQ(picture.lines[0].x1, 272);  // 0.68 of the width
        EXPECT_EQ(picture.lines[1].x1, 396);  // 0.992
        EXPECT_EQ(picture.lines[2].y1, -8);   // ten pixels above the rows' end (y starts at 2)
        EXPECT_EQ(picture.lines[4].x1, 4);    // 0.01
        EXPECT_EQ(picture.scrollMax, 0);
        dlg.UserClick(Dlg::IDC_SAVE_TO_FILE);
    });
    EXPECT_EQ(ReadFile(path), "");
}

TEST_F(WorkerDistanceTest, TheChartScrollsByRowsAndPagesWithinItsRows) {
    Walker("W1", {{"JM1", 1.0f}, {"JM2", 2.0f}, {"JM3", 3.0f}});
    Walker("W2", {{"JM1", 4.0f}, {"JM2", 5.0f}});
    OpenWindow([](Dlg& dlg) {
        EXPECT_EQ(dlg.m_wndChart.GetTotalHeight(), 150);
        Paint(dlg, 400, 90);
        EXPECT_EQ(dlg.m_wndChart.GetScrollRange(), 2);
        // Page down twice from the top stops at the last page.
        const struct {
            int code, thumb, offset;
        } steps[] = {{SB_PAGEDOWN, 0, 60}, {SB_PAGEDOWN, 0, 60}, {SB_LINEUP, 0, 30},  {SB_LINEUP, 0, 0},
                     {SB_LINEUP, 0, 0},    {SB_LINEDOWN, 0, 30}, {SB_PAGEUP, 0, 0},  {SB_THUMBTRACK, 2, 60},
                     {SB_THUMBPOSITION, 1, 30}, {SB_THUMBTRACK, 7, 60}, {SB_TOP, 0, 60}, {SB_ENDSCROLL, 0, 60}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.code);
            EXPECT_TRUE(dlg.UserVScroll(Dlg::IDC_CHART, step.code, step.thumb));
            EXPECT_EQ(dlg.m_wndChart.GetScrollOffset(), step.offset);
            const ControlPicture picture = Paint(dlg, 400, 90);
            EXPECT_EQ(picture.scrollY, step.offset);
            EXPECT_EQ(picture.scrollPos, step.offset / 30);
            EXPECT_EQ(picture.scrollMax, 2);
        }
        // Whatever height the window has, a whole number of rows shows: nothing is drawn below
        // the last whole row in view, at the top and scrolled.
        for (auto [height, shown] : {std::pair{90, 90}, std::pair{100, 90}, std::pair{119, 90}, std::pair{61, 60},
                                     std::pair{29, 0}}) {
            for (int code : {SB_TOP, SB_LINEDOWN}) {
                if (code == SB_LINEDOWN) dlg.UserVScroll(Dlg::IDC_CHART, SB_LINEDOWN, 0);
                const ControlPicture picture = Paint(dlg, 400, height);
                const int limit = picture.scrollY + shown;
                SCOPED_TRACE(testing::Message() << height << " from " << picture.scrollY);
                int below = 0;
                for (const ControlFill& f : picture.fills) below += f.rect.bottom > limit;
                for (const ControlPicture::Line& l : picture.lines) below += std::max(l.y1, l.y2) >= limit;
                for (const ControlPicture::Text& t : picture.texts) below += t.y + t.height > limit;
                EXPECT_EQ(below, 0);
                // The rows above the limit are all there.
                int texts = 0;
                for (const ControlPicture::Text& t : picture.texts) texts += t.y >= picture.scrollY;
                EXPECT_GE(texts, std::min(5 - picture.scrollY / 30, shown / 30)) << "rows shown";
            }
            Paint(dlg, 400, height);
            dlg.UserVScroll(Dlg::IDC_CHART, SB_PAGEUP, 0);
            dlg.UserVScroll(Dlg::IDC_CHART, SB_PAGEUP, 0);
        }
        // A taller window holds every row: nothing to scroll, the bar stays.
        Paint(dlg, 400, 300);
        EXPECT_TRUE(dlg.UserVScroll(Dlg::IDC_CHART, SB_LINEDOWN, 0));
        EXPECT_EQ(dlg.m_wndChart.GetScrollOffset(), 0);
        EXPECT_EQ(Paint(dlg, 400, 300).scrollMax, 0);
        // Only the chart scrolls.
        EXPECT_FALSE(dlg.UserVScroll(Dlg::IDC_SAVE_TO_FILE, SB_LINEDOWN, 0));
    });
}

TEST_F(WorkerDistanceTest, EachRowNamesWorkerAndManagerAndBarsItsDistance) {
    Walker("W1", {{"JM1", 4.0f}, {"JM2", 2.0f}});
    Walker("W2", {{"JM1", 0.5f}});
    OpenWindow([](Dlg& dlg) {
        const ControlPicture picture = Paint(dlg, 500, 190);
        EXPECT_EQ(picture.fills[0].rect, (UiRect{0, 0, 500, 90}));
        EXPECT_EQ(picture.fills[0].color, RGB(192, 192, 192));
        // The chart's font: a 19th of the client height.
        ASSERT_FALSE(picture.texts.empty());
        EXPECT_EQ(picture.texts[0].height, 10);
        EXPECT_EQ(picture.texts[0].face, CString("SimSun"));

        struct Row {
            std::string worker, manager, total;
            COLORREF bar;
            int length;
        };
        std::vector<Row> rows;
        for (size_t t = 0; t + 2 < picture.texts.size(); t += 3) {
            const auto& name = picture.texts[t];
            const auto& key = picture.texts[t + 1];
            const auto& total = picture.texts[t + 2];
            EXPECT_EQ(name.x, 10);
            EXPECT_EQ(name.y, 2 + 30 * int(rows.size()));
            EXPECT_EQ(name.clipRight, 200);  // the manager's column covers a long name
            EXPECT_EQ(key.x, 200);
            EXPECT_EQ(total.x, 350);
            EXPECT_EQ(total.color, RGB(255, 255, 255));
            Row row{name.text.str(), key.text.str(), total.text.str(), 0, -1};
            for (const ControlFill& f : picture.fills)
                if (f.rect.top == name.y && f.rect.left == 340 && f.color != RGB(192, 192, 192)) {
                    row.bar = f.color;
                    row.length = f.rect.Width();
                    EXPECT_EQ(f.rect.Height(), 20);
                }
            rows.push_back(row);
        }
        ASSERT_EQ(rows.size(), 3u);
        std::sort(rows.begin(), rows.end(),
                  [](const Row& a, const Row& b) { return a.worker + a.manager < b.worker + b.manager; });
        // The longest bar is dark red, the others red; bars are scaled to the longest.
        EXPECT_EQ(rows[0].worker + "," + rows[0].manager + "," + rows[0].total, "W1,JM1,4.000000");
        EXPECT_EQ(rows[0].bar, RGB(150, 0, 0));
        EXPECT_EQ(rows[0].length, 157);
        EXPECT_EQ(rows[1].worker + "," + rows[1].manager + "," + rows[1].total, "W1,JM2,2.000000");
        EXPECT_EQ(rows[1].bar, RGB(220, 0, 0));
        EXPECT_EQ(rows[1].length, 78);
        EXPECT_EQ(rows[2].worker + "," + rows[2].manager + "," + rows[2].total, "W2,JM1,0.5000000");
        EXPECT_EQ(rows[2].bar, RGB(220, 0, 0));
        // A dotted grey rule five pixels above every row, then the frame.
        int rules = 0;
        for (const ControlPicture::Line& line : picture.lines)
            if (line.dotted) {
                EXPECT_EQ(line.color, RGB(150, 150, 150));
                EXPECT_EQ(line.y1, 2 + 30 * rules - 5);
                EXPECT_EQ(line.x1, 5);
                EXPECT_EQ(line.x2, 497);
                ++rules;
            }
        EXPECT_EQ(rules, 3);
        EXPECT_EQ(picture.lines.back().y2, 92 - 10);
    });
}

TEST_F(WorkerDistanceTest, TotalsReadWithSevenSignificantDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{5.5, "5.500000"},       {0.25, "0.2500000"},  {123.4567, "123.4567"}, {0.05, "0.05000000"},
                 {1234567.0, "1234567"},  {12345678.0, "12345680"}, {0.0, "0.0000000"}, {9.9999999, "10.00000"}};
    for (const auto& c : cases) EXPECT_EQ(CGotoAction::FormatChartDistance(c.value), CString(c.text)) << c.value;
}

TEST_F(WorkerDistanceTest, TheWalkTotalsKeysAndTheLargest) {
    CGotoAction walk;
    EXPECT_EQ(walk.GetMaxDistance(), 0.0);
    EXPECT_EQ(walk.GetDistanceCount(), 0);
    walk.AddDistance("A", 2.0);
    walk.AddDistance("", 9.0);  // no key: not counted
    walk.AddDistance("B", 1.5);
    walk.AddDistance("A", 0.5);
    EXPECT_EQ(walk.GetDistanceCount(), 2);
    EXPECT_DOUBLE_EQ(walk.GetMaxDistance(), 2.5);
    // Every total at 0: rows without bars, nothing divided by the zero maximum.
    CGotoAction still;
    still.AddDistance("A", 0.0);
    ControlPicture picture;
    int y = 2;
    still.DrawDistanceChart(picture, y, "W", still.GetMaxDistance(), 400);
    EXPECT_EQ(y, 32);
    ASSERT_FALSE(picture.fills.empty());
    EXPECT_EQ(picture.fills.back().rect.Width(), 0);
}

}  // namespace
