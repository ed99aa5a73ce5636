// The worker form choice table: its fifteen forms in order with their texts, and the look-ups by
// id and by index.
#include <gtest/gtest.h>

#include <vector>

#include "text/DialogSupport.h"
#include "worker/figures/WorkerFormTable.h"

namespace {

TEST(WorkerFormTable, HoldsTheFifteenFormsInOrderWithTheirTexts) {
    CChoiceTable table;
    AddChoice(77, 1, table);  // building replaces what the table held
    BuildWorkerFormTable(table);
    std::vector<int> ids;
    for (int i = 0; i < table.GetSize(); ++i) ids.push_back(GetChoiceId(i, table));
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 102, 103, 104}));
    const struct { int index; UINT stringId; const char* text; } rows[] = {
        {0, 11455, "简易"}, {9, 11850, "AGV"}, {10, 12098, "(Hexlan)厂内叉车 "}, {14, 12102, "(Hexlan)叉车"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(table[row.index]->GetAt(1), row.stringId);
        CString text;
        LoadStringOrError(text, row.stringId, "");
        EXPECT_EQ(text, row.text);
    }
    ClearChoiceTable(table);
    EXPECT_EQ(table.GetSize(), 0);
}

TEST(WorkerFormTable, FindsTheIndexOfAnIdAndFallsBackToTheFirstEntry) {
    CChoiceTable table;
    EXPECT_EQ(FindChoiceIndex(3, table), 0);  // empty
    BuildWorkerFormTable(table);
    const struct { int id; int index; } cases[] = {{0, 0}, {3, 3}, {9, 9}, {100, 10}, {104, 14}, {10, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(FindChoiceIndex(c.id, table), c.index) << c.id;
    ClearChoiceTable(table);
}

}  // namespace
