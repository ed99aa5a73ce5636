// The machine process record (its lists, queries and record at every layout version) and the
// changeover time dialog: the grid it builds from the processes, and what OK and Cancel keep.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/LittleEndianBytes.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/MachineProcess.h"
#include "logic/ProcessChangeTime.h"
#include "logic/ProcessChangeTimeDlg.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Text(const std::string& s) { return std::string(1, char(s.size())) + s; }
std::string I32(uint32_t v) { return le::U32(v); }

Bytes Write(CMachineProcess& p) {
    CArchive out;
    p.Serialize(out);
    return out.GetBuffer();
}

std::vector<std::string> Entries(const CPtrList& list) {
    std::vector<std::string> out;
    for (void* e : list) {
        const auto* entry = static_cast<const MachinePartEntry*>(e);
        out.push_back(entry->name.str() + "x" + std::to_string(entry->requiredCount) + " now " +
                      std::to_string(entry->currentCount) + " rates " + std::to_string(entry->xRate) + "," +
                      std::to_string(entry->yRate) + "," + std::to_string(entry->zRate));
    }
    return out;
}

TEST(MachineProcess, WritesItsRecordAndReadsEveryLayout) {
    CMachineProcess p;
    EXPECT_EQ(p.m_nProcessNumber, 1);
    EXPECT_EQ(p.m_fProcessingTime, 10.0f);
    p.m_nProcessNumber = 4;
    p.AddInputPart("A", 2);
    p.AddOutputPart("B", 1);
    p.m_fProcessingTime = 7.5f;
    const std::string zeros = I32(0) + I32(0) + I32(0) + I32(0);
    const std::string expected = I32(3) + I32(4) + I32(1) + Text("A") + I32(2) + zeros + I32(1) + Text("B") + I32(1) +
                                 zeros + le::F32(7.5f);
    const Bytes written = Write(p);
    ASSERT_EQ(written.size(), 64u);
    EXPECT_EQ(written, Bytes(expected.begin(), expected.end()));
    EXPECT_EQ(Bytes(written.end() - 4, written.end()), (Bytes{0x00, 0x00, 0xF0, 0x40}));

    // Run-time counts and rates travel from layout 2 on; the y rate from layout 3 on, after z.
    auto* a = static_cast<MachinePartEntry*>(p.m_listInput.GetHead());
    a->currentCount = 1;
    a->xRate = 0.5f;
    a->zRate = 0.25f;
    a->yRate = 2.0f;
    CMachineProcess back;
    CArchive in(Write(p));
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(Entries(back.m_listInput), Entries(p.m_listInput));
    EXPECT_EQ(Entries(back.m_listOutput), Entries(p.m_listOutput));
    EXPECT_EQ(back.m_nProcessNumber, 4);
    EXPECT_EQ(back.m_fProcessingTime, 7.5f);

    struct Layout {
        uint32_t version;
        std::string entryTail;  // what follows name and count in each entry
        size_t size;
        std::string inputEntry;
    };
    const Layout layouts[] = {
        {1, "", 32, "Ax2 now 0 rates 0.000000,0.000000,0.000000"},
        {2, I32(1) + le::F32(0.5f) + le::F32(0.25f), 56, "Ax2 now 1 rates 0.500000,0.000000,0.250000"},
    };
    for (const Layout& l : layouts) {
        const std::string bytes = I32(l.version) + I32(4) + I32(1) + Text("A") + I32(2) + l.entryTail + I32(1) +
                                  Text("B") + I32(1) + l.entryTail + le::F32(7.5f);
        ASSERT_EQ(bytes.size(), l.size);
        CMachineProcess old;
        CArchive oldIn(Bytes(bytes.begin(), bytes.end()));
        old.Serialize(oldIn);
        EXPECT_TRUE(oldIn.IsAtEnd()) << l.version;
        EXPECT_EQ(Entries(old.m_listInput), std::vector<std::string>{l.inputEntry}) << l.version;
        EXPECT_EQ(old.m_fProcessingTime, 7.5f);
    }

    // No parts: version, number, two empty lists and the time.
    CMachineProcess empty;
    const std::string none = I32(3) + I32(1) + I32(0) + I32(0) + le::F32(10.0f);
    EXPECT_EQ(Write(empty), Bytes(none.begin(), none.end()));
}

TEST(MachineProcess, FindsPartsByNameAndComparesInputsWithOutputs) {
    CMachineProcess p;
    EXPECT_EQ(p.FindPartByName("A"), nullptr);
    EXPECT_TRUE(p.IsSameInAndOut());
    MachinePartEntry* a = p.AddInputPart("A", 2);
    MachinePartEntry* b = p.AddInputPart("B", 1);
    MachinePartEntry* c = p.AddInputPart("C", 1);
    EXPECT_EQ(p.FindPartByName("B"), b);
    EXPECT_EQ(p.FindPartByName("Z"), c);  // no such name: the last entry
    EXPECT_EQ(p.FindPartByName("a"), c);
    a->currentCount = 2;
    c->currentCount = 1;
    p.ClearPartCounts();
    EXPECT_EQ(a->currentCount + b->currentCount + c->currentCount, 0);

    struct Case {
        std::vector<std::pair<const char*, int>> in, out;
        bool same;
    };
    const Case cases[] = {
        {{{"A", 2}, {"B", 1}}, {{"B", 1}, {"A", 2}}, true},
        {{{"A", 2}, {"B", 1}}, {{"A", 2}, {"B", 3}}, false},
        {{{"A", 2}, {"B", 1}}, {{"A", 2}}, false},
        {{{"A", 2}}, {{"a", 2}}, false},
    };
    for (const Case& k : cases) {
        CMachineProcess m;
        for (auto& [name, n] : k.in) m.AddInputPart(name, n);
        for (auto& [name, n] : k.out) m.AddOutputPart(name, n);
        EXPECT_EQ(m.IsSameInAndOut(), k.same);
    }
}

// A machine's processes and changeover list as the machine page hands them to the dialog.
class ChangeTimeDialogTest : public ::testing::Test {
protected:
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    std::vector<std::unique_ptr<CMachineProcess>> processes;
    std::vector<std::unique_ptr<ProcessChangeTime>> entries;
    CPtrList processList, changeList;

    void AddProcess(int number) {
        processes.push_back(std::make_unique<CMachineProcess>());
        processes.back()->m_nProcessNumber = number;
        processList.AddTail(processes.back().get());
    }
    ProcessChangeTime* AddEntry(int from, int to, float time) {
        entries.push_back(std::make_unique<ProcessChangeTime>(ProcessChangeTime{from, to, time}));
        changeList.AddTail(entries.back().get());
        return entries.back().get();
    }
    std::vector<float> Times() {
        std::vector<float> out;
        for (auto& e : entries) out.push_back(e->time);
        return out;
    }
};

TEST_F(ChangeTimeDialogTest, TheGridShowsEachPairAndOkStoresWhatWasTyped) {
    AddProcess(3);
    AddProcess(5);
    AddEntry(3, 5, 1.5f);
    AddEntry(5, 3, 2.0f);
    AddEntry(3, 3, 0.0f);
    AddEntry(5, 5, 0.0f);
    bool checked = false;
    ui.ScriptModal([&](CDialog& d) {
        auto& dlg = static_cast<CProcessChangeTimeDlg&>(d);
        EXPECT_EQ(dlg.GetWindowText(), "切换程序");
        ASSERT_EQ(dlg.GetGridSize(), 2);
        EXPECT_EQ(dlg.SlotText(1), "03");  // column headers
        EXPECT_EQ(dlg.SlotText(2), "05");
        EXPECT_EQ(dlg.SlotText(3), "03");  // row headers
        EXPECT_EQ(dlg.SlotText(6), "05");
        EXPECT_EQ(dlg.GetDlgItemText(1904), "4.0");  // column 03, row 03
        EXPECT_EQ(dlg.GetDlgItemText(1905), "1.5");  // column 03, row 05
        EXPECT_EQ(dlg.GetDlgItemText(1906), "2.0");  // column 05, row 03
        EXPECT_EQ(dlg.GetDlgItemText(1907), "0.0");
        // Each cell lies in its column and row of the anchor's grid.
        const UiRect anchor = dlg.GetControl(CProcessChangeTimeDlg::IDC_PROCESS)->rect;
        const UiRect cell = dlg.GetControl(1905)->rect;
        EXPECT_EQ(cell, (UiRect{anchor.left + 50, anchor.top + 30, anchor.right + 40, anchor.bottom + 30}));
        EXPECT_TRUE(dlg.UserSetText(1907, "2.25"));
        EXPECT_TRUE(dlg.UserSetText(1904, "abc"));
        EXPECT_TRUE(dlg.UserClick(IDOK));
        checked = true;
    });
    CProcessChangeTimeDlg dlg;
    dlg.m_pProcessList = &processList;
    dlg.m_pChangeTimeList = &changeList;
    entries[2]->time = 4.0f;  // 3 -> 3 shows 4.0 and is typed over with "abc"
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(Times(), (std::vector<float>{1.5f, 2.0f, 0.0f, 2.25f}));
}

TEST_F(ChangeTimeDialogTest, CancelAndTheCloseBoxKeepTheTimes) {
    AddProcess(1);
    AddProcess(2);
    AddEntry(1, 2, 1.5f);
    AddEntry(2, 1, 2.0f);
    for (bool closeBox : {false, true}) {
        ui.ScriptModal([&](CDialog& dlg) {
            EXPECT_TRUE(dlg.UserSetText(1905, "9"));
            if (closeBox) dlg.UserClose();
            else EXPECT_TRUE(dlg.UserClick(IDCANCEL));
        });
        CProcessChangeTimeDlg dlg;
        dlg.m_pProcessList = &processList;
        dlg.m_pChangeTimeList = &changeList;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(Times(), (std::vector<float>{1.5f, 2.0f}));
    }
}

TEST_F(ChangeTimeDialogTest, PairsWithTwoEntriesOrNoneAndMachinesWithoutProcesses) {
    AddProcess(1);
    AddProcess(2);
    AddProcess(12);
    AddEntry(2, 12, 1.5f);
    AddEntry(2, 12, 3.0f);  // the same pair again
    ui.ScriptModal([&](CDialog& d) {
        auto& dlg = static_cast<CProcessChangeTimeDlg&>(d);
        EXPECT_EQ(dlg.SlotText(3), "12");
        const UINT cell = dlg.CellId(2, 3);  // column "02", row "12"
        EXPECT_EQ(cell, 1902u + 3 * 2 + 2);
        EXPECT_EQ(dlg.GetDlgItemText(cell), "1.5");
        EXPECT_EQ(dlg.GetDlgItemText(dlg.CellId(3, 2)), "0.0");  // 12 -> 2 has no entry
        dlg.UserSetText(cell, "7.5");
        dlg.UserSetText(dlg.CellId(3, 2), "8");
        dlg.UserClick(IDOK);
    });
    CProcessChangeTimeDlg dlg;
    dlg.m_pProcessList = &processList;
    dlg.m_pChangeTimeList = &changeList;
    dlg.DoModal();
    EXPECT_EQ(Times(), (std::vector<float>{7.5f, 7.5f}));
    EXPECT_EQ(changeList.GetCount(), 2);  // no entry was added for 12 -> 2

    CPtrList noProcesses;
    ui.ScriptModal([&](CDialog& d) {
        auto& empty = static_cast<CProcessChangeTimeDlg&>(d);
        EXPECT_EQ(empty.GetGridSize(), 0);
        EXPECT_EQ(empty.Controls().size(), 3u);  // the anchor and the two buttons only
        empty.UserClick(IDOK);
    });
    CProcessChangeTimeDlg empty;
    empty.m_pProcessList = &noProcesses;
    empty.m_pChangeTimeList = &changeList;
    EXPECT_EQ(empty.DoModal(), IDOK);
    EXPECT_EQ(Times(), (std::vector<float>{7.5f, 7.5f}));
}

}  // namespace
