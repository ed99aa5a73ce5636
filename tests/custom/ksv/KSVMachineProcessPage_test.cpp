// The machine's process page and its dialogs: processes registered and deleted in the process
// dialog, the change-over table rebuilt after it, the grid and the failure settings opened from the
// page, and the output parts paired with the output sections.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "custom/ksv/DefKSVMachineProcess.h"
#include "custom/ksv/GLKSVMachine.h"
#include "custom/ksv/OutputPartsDlg.h"
#include "custom/ksv/ProcessEntryDlg.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/MachineProcess.h"
#include "logic/ProcessChangeTimeDlg.h"
#include "propsheet/FailureTimeDlg.h"

namespace {

using P = CProcessEntryDlg;
using Records = std::vector<std::tuple<int, int, float>>;

// Returns the texts in the order the control shows them, so the comparisons also check the
// sorting.
std::vector<std::string> Items(const CDialog& dialog, UINT id) {
    std::vector<std::string> items;
    for (int i = 0; i < dialog.GetItemCount(id); ++i) items.push_back(dialog.GetItemText(id, i).str());
    return items;
}

// Turns the records into tuples, which compare as a whole; the order of the table counts too.
Records Table(const std::vector<CGLKSVMachine::ChangeTime>& table) {
    Records records;
    for (const auto& t : table) records.emplace_back(t.from, t.to, t.seconds);
    return records;
}

class KSVMachineProcessPageTest : public ::testing::Test {
protected:
    KSVMachineProcessPageTest() {
        ui.SetKeyHeld(UiKey::Control, true);
        machine->SetDeviceNameEx("M1", FALSE);
        doc.AddElement(machine, TRUE);
        // The pallets go into the document and into the part list, so the list holds pointers to
        // elements that the document has as well.
        for (const char* name : {"A", "B", "C"}) {
            auto* part = new CGLPallet;
            part->SetDeviceNameEx(name, FALSE);
            doc.AddElement(part, TRUE);
            doc.GetPartList().AddTail(part);
        }
        page.Attach(*machine, &doc.GetPartList());
    }
    // Unlike boxes that are only in the part list, these pallets are also in the document. The
    // list is therefore emptied without deleting them, and before the document closes.
    ~KSVMachineProcessPageTest() override {
        doc.GetPartList().RemoveAll();
        doc.OnCloseDocument();
    }
    // Direction 1 makes an output section and 0 an input section. The section is added to the
    // document first and then to the machine.
    CGLIOSection2* Section(const char* name, int direction) {
        auto* s = new CGLIOSection2;
        s->SetDeviceNameEx(name, FALSE);
        s->SetDirection(direction);
        doc.AddElement(s, TRUE);
        machine->AddIOSection(s);
        return s;
    }
    // Opens the process dialog from the page; the script works it.
    void Processes(const std::function<void(P&)>& script) {
        // The script's assertions run only if a dialog really opens. Without this flag a page that
        // opens none would let the test pass unnoticed.
        bool ran = false;
        // The script has to be in place before OnProcesses is called, since it works the dialog
        // while that call is still running.
        ui.ScriptModal([&](CDialog& shown) {
            ran = true;
            script(static_cast<P&>(shown));
        });
        page.OnProcesses();
        EXPECT_TRUE(ran);
    }
    // Works the dialog as a user would: mode, part, quantity, then the Set button. Mode 0 is
    // input, any other value output. A failed ASSERT leaves only this helper, not the test that
    // called it.
    static void Set(P& d, int mode, const char* part, const char* quantity) {
        ASSERT_TRUE(d.UserClick(mode == 0 ? P::IDC_INPUT_MODE : P::IDC_OUTPUT_MODE));
        // Looks the part up by its text, because its position depends on which parts the dialog
        // offers.
        const int index = d.FindItemExact(P::IDC_PART, part);
        ASSERT_GE(index, 0) << part;
        ASSERT_TRUE(d.UserSelect(P::IDC_PART, index));
        ASSERT_TRUE(d.UserSetText(P::IDC_QUANTITY, quantity));
        ASSERT_TRUE(d.UserClick(P::IDC_SET));
    }

    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLKSVMachine* machine = new CGLKSVMachine;
    CDefKSVMachineProcess page;
};

TEST_F(KSVMachineProcessPageTest, ANewProcessIsRegisteredAndDeleted) {
    // The pairs decide which parts the dialog offers: A and B appear, B only once although it is
    // paired both ways, and C is left out because it has no pair.
    machine->AddInputPair("A", "IN1");
    machine->AddInputPair("B", "IN2");
    machine->AddOutputPair("B", "OUT1");
    for (int i = 0; i < 3; ++i) machine->AddProcess();
    ASSERT_EQ(machine->m_nNextProcessNo, 4);
    // Number 0 opens the dialog on the first entry, the one for a new process.
    page.m_nProcessNo = 0;
    Processes([&](P& d) {
        EXPECT_EQ(d.GetTemplateId(), 328u);
        EXPECT_EQ(Items(d, P::IDC_PROCESS),
                  (std::vector<std::string>{"新規", "Process01", "Process02", "Process03"}));
        EXPECT_EQ(d.GetCurSel(P::IDC_PROCESS), 0);
        EXPECT_EQ(Items(d, P::IDC_PART), (std::vector<std::string>{"A", "B"}));
        ASSERT_EQ(d.GetColumns().size(), 3u);
        EXPECT_EQ(d.GetColumns()[0].text, "パーツ名");
        EXPECT_EQ(d.GetColumns()[1].text, "入力個数");
        EXPECT_EQ(d.GetColumns()[2].text, "出力個数");

        // A quantity of 0 sets nothing.
        Set(d, 0, "A", "0");
        EXPECT_TRUE(d.GetRows().empty());
        EXPECT_EQ(machine->m_nNextProcessNo, 4);

        // The first quantity accepted for a new process takes the next number at once, so the
        // counter goes from 4 to 5 before anything is registered.
        Set(d, 0, "A", "2");
        EXPECT_EQ(machine->m_nNextProcessNo, 5);
        Set(d, 0, "B", "3");
        Set(d, 1, "B", "1");  // B in both modes: one row with both counts
        ASSERT_EQ(d.GetRows().size(), 2u);
        EXPECT_EQ(d.GetRows()[1].name, "B");
        EXPECT_EQ(d.GetRows()[1].inputCount, 3);
        EXPECT_EQ(d.GetRows()[1].outputCount, 1);
        EXPECT_EQ(machine->GetProcesses().GetCount(), 3);  // not registered yet
        ASSERT_TRUE(d.UserSetText(P::IDC_PROCESS_TIME, "30"));
        ASSERT_TRUE(d.UserClick(P::IDC_REGISTER));

        ASSERT_EQ(machine->GetProcesses().GetCount(), 4);
        auto* p4 = static_cast<CMachineProcess*>(machine->GetProcesses().GetTail());
        EXPECT_EQ(p4->m_nProcessNumber, 4);
        EXPECT_EQ(p4->m_fProcessingTime, 30.0f);
        ASSERT_EQ(p4->m_listInput.GetCount(), 2);
        ASSERT_EQ(p4->m_listOutput.GetCount(), 1);
        // The entries keep the order in which the parts were set, so A is at the head.
        auto* in = static_cast<MachinePartEntry*>(p4->m_listInput.GetHead());
        EXPECT_EQ(in->name, "A");
        EXPECT_EQ(in->requiredCount, 2);
        auto* out = static_cast<MachinePartEntry*>(p4->m_listOutput.GetHead());
        EXPECT_EQ(out->name, "B");
        EXPECT_EQ(out->requiredCount, 1);
        EXPECT_EQ(d.GetItemText(P::IDC_PROCESS, d.GetCurSel(P::IDC_PROCESS)), "Process04");
        EXPECT_EQ(d.m_nProcessNo, 4);

        // Registering again after a change keeps the number and replaces the records.
        Set(d, 0, "A", "5");
        ASSERT_TRUE(d.UserClick(P::IDC_REGISTER));
        EXPECT_EQ(machine->GetProcesses().GetCount(), 4);
        // The process object is still the same one, so p4 stays usable, but its entries were
        // replaced. The entry is fetched again here instead of read through the earlier pointer.
        EXPECT_EQ(static_cast<MachinePartEntry*>(p4->m_listInput.GetHead())->requiredCount, 5);
        EXPECT_EQ(p4->m_listInput.GetCount(), 2);

        // Choosing another process shows its definition; coming back shows process 4's rows.
        ASSERT_TRUE(d.UserSelect(P::IDC_PROCESS, 1));
        EXPECT_TRUE(d.GetRows().empty());
        ASSERT_TRUE(d.UserSelect(P::IDC_PROCESS, 4));
        ASSERT_EQ(d.GetRows().size(), 2u);
        EXPECT_EQ(d.GetRows()[0].inputCount, 5);

        // From here on p4 must not be used, as its process has left the machine.
        ASSERT_TRUE(d.UserClick(P::IDC_DELETE));
        EXPECT_EQ(machine->GetProcesses().GetCount(), 3);
        EXPECT_EQ(d.m_nProcessNo, 0);
        EXPECT_TRUE(d.GetRows().empty());
        EXPECT_EQ(d.GetItemCount(P::IDC_PROCESS), 5);  // the entry stays
        // The leftover entry can still be chosen, but no process stands behind it: there are no
        // rows and no edited process.
        ASSERT_TRUE(d.UserSelect(P::IDC_PROCESS, 4));
        EXPECT_TRUE(d.GetRows().empty());
        EXPECT_EQ(d.GetEditedProcess(), nullptr);
        d.UserClose();
    });
    // The number of the deleted process is not given back; the next new process would get 5.
    EXPECT_EQ(machine->m_nNextProcessNo, 5);
}

TEST_F(KSVMachineProcessPageTest, CancelKeepsWhatWasRegisteredAndDropsWhatWasNot) {
    machine->AddInputPair("A", "IN1");
    Processes([&](P& d) {
        Set(d, 0, "A", "1");
        // Registering writes to the machine at once, so the cancel below has nothing to take back.
        ASSERT_TRUE(d.UserClick(P::IDC_REGISTER));
        Set(d, 0, "A", "7");  // set, not registered
        ASSERT_TRUE(d.UserClick(IDCANCEL));
    });
    ASSERT_EQ(machine->GetProcesses().GetCount(), 1);
    auto* p1 = static_cast<CMachineProcess*>(machine->GetProcesses().GetHead());
    EXPECT_EQ(static_cast<MachinePartEntry*>(p1->m_listInput.GetHead())->requiredCount, 1);
    // A new definition set up and never registered goes with the dialog (no leak, no entry).
    Processes([&](P& d) {
        // Chosen explicitly, so the quantity goes into a new definition and not into process 1.
        ASSERT_TRUE(d.UserSelect(P::IDC_PROCESS, 0));
        Set(d, 0, "A", "2");
        // OK does not register either; only the Register button does.
        ASSERT_TRUE(d.UserClick(IDOK));
    });
    EXPECT_EQ(machine->GetProcesses().GetCount(), 1);
    // The change-over table covers the one registered process and has no record for the dropped
    // definition.
    EXPECT_EQ(Table(machine->GetChangeTimes()), (Records{{1, 1, 0.0f}}));
}

TEST_F(KSVMachineProcessPageTest, ChangeOverTableFollowsTheProcesses) {
    for (int i = 0; i < 3; ++i) machine->AddProcess();
    page.m_nProcessNo = 2;
    // Nothing is edited. Opening and closing the dialog is enough to build the table: three
    // processes give 3 x 3 = 9 records, ordered by from and then by to, with 0 seconds.
    Processes([&](P& d) { d.UserClose(); });
    Records nine;
    for (int from = 1; from <= 3; ++from)
        for (int to = 1; to <= 3; ++to) nine.emplace_back(from, to, 0.0f);
    EXPECT_EQ(Table(machine->GetChangeTimes()), nine);

    // Two times other than zero, to show that the rebuild keeps the times of processes that
    // remain.
    machine->SetChangeTime("Process01", "Process03", 20.0f);
    machine->SetChangeTime("Process03", "Process01", 40.0f);
    Processes([&](P& d) {
        // Page number 2 opens the dialog on Process02, which is the one deleted next.
        EXPECT_EQ(d.GetCurSel(P::IDC_PROCESS), 2);
        ASSERT_TRUE(d.UserClick(P::IDC_DELETE));
        d.UserClose();
    });
    // Deleting process 2 removes the five records that have a 2 in them. The other four stay in
    // order with their times.
    EXPECT_EQ(Table(machine->GetChangeTimes()),
              (Records{{1, 1, 0.0f}, {1, 3, 20.0f}, {3, 1, 40.0f}, {3, 3, 0.0f}}));

    // The grid edits the table; cancelled it changes nothing.
    ui.ScriptModal([](CDialog& shown) {
        auto& grid = static_cast<CProcessChangeTimeDlg&>(shown);
        // The grid has one row and one column per remaining process, but GetChangeTime and
        // SetChangeTime take process numbers, here 1 and 3.
        ASSERT_EQ(grid.GetGridSize(), 2);
        EXPECT_EQ(grid.GetChangeTime(1, 3), 20.0f);
        grid.SetChangeTime(3, 1, 45.0f);
        grid.UserClose();
    });
    page.OnChangeTimes();
    EXPECT_EQ(machine->GetChangeTimeByNumbers(3, 1), 40.0f);
    ui.ScriptModal([](CDialog& shown) {
        auto& grid = static_cast<CProcessChangeTimeDlg&>(shown);
        // CellId takes grid positions counted from 1, not process numbers: row 2, column 1 is the
        // change from process 3 to process 1.
        ASSERT_TRUE(grid.UserSetText(grid.CellId(2, 1), "45"));
        grid.UserClick(IDOK);
    });
    page.OnChangeTimes();
    EXPECT_EQ(machine->GetChangeTimeByNumbers(3, 1), 45.0f);
    EXPECT_EQ(machine->GetChangeTimeByNumbers(1, 3), 20.0f);
}

TEST_F(KSVMachineProcessPageTest, FailureSettingsAreWrittenOnlyOnOK) {
    // Differs from what is typed later, so the checks can tell a kept value from a written one.
    machine->m_nUsageHours = 3;
    ui.ScriptModal([](CDialog& shown) {
        ASSERT_TRUE(shown.UserSetText(CFailureTimeDlg::IDC_MEAN_TIME, "500"));
        shown.UserClick(IDCANCEL);
    });
    page.OnFailureTimes();
    // 10000 and 1800 are what a new machine starts with, since the test has not set them.
    EXPECT_EQ(machine->m_nMTBF, 10000);
    EXPECT_EQ(machine->m_nRecoveryTime, 1800);
    EXPECT_EQ(machine->m_nUsageHours, 3);
    ui.ScriptModal([](CDialog& shown) {
        // Filled from the machine again: the 500 typed before the cancel is gone.
        EXPECT_EQ(shown.GetDlgItemText(CFailureTimeDlg::IDC_MEAN_TIME), "10000");
        ASSERT_TRUE(shown.UserSetText(CFailureTimeDlg::IDC_MEAN_TIME, "500"));
        ASSERT_TRUE(shown.UserSetText(CFailureTimeDlg::IDC_RECOVERY_TIME, "900"));
        ASSERT_TRUE(shown.UserSetText(CFailureTimeDlg::IDC_USAGE_TIME, "7"));
        shown.UserClick(IDOK);
    });
    page.OnFailureTimes();
    EXPECT_EQ(machine->m_nMTBF, 500);
    EXPECT_EQ(machine->m_nRecoveryTime, 900);
    EXPECT_EQ(machine->m_nUsageHours, 7);
}

TEST_F(KSVMachineProcessPageTest, OutputPartsPairOutputSectionsOnly) {
    Section("OUT1", 1);
    Section("OUT2", 1);
    Section("IN1", 0);
    bool ran = false;
    ui.ScriptModal([&](CDialog& shown) {
        ran = true;
        auto& d = static_cast<COutputPartsDlg&>(shown);
        EXPECT_EQ(d.GetTemplateId(), 327u);
        EXPECT_EQ(d.GetColumns()[0].text, "出力パーツ");
        EXPECT_EQ(d.GetColumns()[1].text, "アウトプットセクション");
        EXPECT_EQ(Items(d, COutputPartsDlg::IDC_SECTIONS), (std::vector<std::string>{"OUT1", "OUT2"}));
        // The parts come from the whole part list; they need no pair to be offered, unlike in the
        // process dialog.
        EXPECT_EQ(Items(d, COutputPartsDlg::IDC_PARTS), (std::vector<std::string>{"A", "B", "C"}));
        // B and OUT1. Once paired, both leave their lists, so neither can be chosen for a second
        // pair.
        ASSERT_TRUE(d.UserSelect(COutputPartsDlg::IDC_PARTS, 1));
        ASSERT_TRUE(d.UserSelect(COutputPartsDlg::IDC_SECTIONS, 0));
        ASSERT_TRUE(d.UserClick(COutputPartsDlg::IDC_NEW));
        EXPECT_EQ(Items(d, COutputPartsDlg::IDC_SECTIONS), (std::vector<std::string>{"OUT2"}));
        EXPECT_EQ(Items(d, COutputPartsDlg::IDC_PARTS), (std::vector<std::string>{"A", "C"}));
        ASSERT_TRUE(d.UserSelect(COutputPartsDlg::IDC_PAIRS, 0));
        ASSERT_TRUE(d.UserClick(COutputPartsDlg::IDC_DELETE));
        // Deleting the pair appends its section at the end instead of putting it back in its old
        // place. Position 1 is therefore OUT1 in the selection below.
        EXPECT_EQ(Items(d, COutputPartsDlg::IDC_SECTIONS), (std::vector<std::string>{"OUT2", "OUT1"}));
        ASSERT_TRUE(d.UserSelect(COutputPartsDlg::IDC_PARTS, 0));
        ASSERT_TRUE(d.UserSelect(COutputPartsDlg::IDC_SECTIONS, 1));
        ASSERT_TRUE(d.UserClick(COutputPartsDlg::IDC_NEW));
        d.UserClick(IDCANCEL);
    });
    page.OnOutputParts();
    ASSERT_TRUE(ran);
    // Pairs go into the machine as soon as they are made, so leaving the dialog with Cancel does
    // not undo them.
    ASSERT_EQ(machine->GetOutputMap().size(), 1u);  // cancelling keeps the pair
    EXPECT_EQ(machine->GetOutputMap().front()->strPart, "A");
    EXPECT_EQ(machine->GetOutputMap().front()->strSection, "OUT1");
    EXPECT_EQ(machine->MapSectionToPart("OUT1", true), "A");
    EXPECT_TRUE(machine->GetInputMap().empty());
}

}  // namespace
