#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/ConveyorDocFixture.h"
#include "common/DocTestSupport.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "core/undo/UndoElements.h"
#include "core/undo/UndoManager.h"
#include "core/GLGroup.h"
#include "core/Message.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/CommandTable.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"

namespace {

// A host that records library loads and control-server messages; without a main window it
// sends nothing.
class ServiceHost : public RecordingHost {
public:
    bool mainWindow = true;
    std::vector<std::string> loaded;
    std::vector<std::string> sent;  // "message word name id code"
    bool LoadDeviceLibraryFile(const CString& path) override {
        loaded.push_back(path.str());
        return true;
    }
    bool SendControlMessage(const CString& message, const CString& word, const CString& name, const CString& id,
                            const CString& code) override {
        if (!mainWindow) return false;
        sent.push_back((message + " " + word + " " + name + " " + id + " " + code).str());
        return true;
    }
    int CountSent(const std::string& prefix) const {
        int n = 0;
        for (const std::string& s : sent) n += s.rfind(prefix, 0) == 0;
        return n;
    }
};

class DocServicesTest : public ConveyorDocFixture<ServiceHost> {
protected:
    ScriptedElement* Plain(const char* name) {
        auto* e = new ScriptedElement(name, ++number);
        doc.AddElement(e, TRUE);
        doc.SetRunningNumber(number);
        return e;
    }
};

// ---- Dynamic command range --------------------------------------------------------------------------

TEST_F(DocServicesTest, LibraryEntriesCountFilesOnlyFromZero) {
    CStringList& entries = doc.GetLibraryEntries();
    entries.AddTail("C:\\lib\\");
    for (int i = 0; i < 6; ++i) entries.AddTail(FormatString("C:\\lib\\d%d.prt", i));
    entries.AddTail("C:\\lib\\sub\\");  // a folder last
    EXPECT_TRUE(doc.OnCmdMsg(40005, 0, nullptr));
    EXPECT_TRUE(doc.OnCmdMsg(40000, 0, nullptr));
    // Past the last file: nothing is loaded (neither the last file nor the folder after it).
    for (UINT id : {40006u, 40999u}) EXPECT_TRUE(doc.OnCmdMsg(id, 0, nullptr));
    EXPECT_EQ(host.loaded, (std::vector<std::string>{"C:\\lib\\d5.prt", "C:\\lib\\d0.prt"}));
}

TEST_F(DocServicesTest, DynamicRangeUpdatesAndOtherIds) {
    // The update request enables the item even with no entries; other codes are handled quietly.
    for (UINT id : {40000u, 40500u, 40999u}) {
        CCmdUI ui(id);
        ui.Enable(FALSE);
        EXPECT_TRUE(doc.OnCmdMsg(id, -1, &ui));
        EXPECT_TRUE(ui.m_bEnabled) << id;
        EXPECT_TRUE(doc.OnCmdMsg(id, 5, nullptr));
    }
    // Outside the range the frame routes the command; an empty list loads nothing.
    EXPECT_FALSE(doc.OnCmdMsg(39999, 0, nullptr));
    EXPECT_FALSE(doc.OnCmdMsg(41000, -1, nullptr));
    EXPECT_TRUE(doc.OnCmdMsg(40001, 0, nullptr));
    EXPECT_TRUE(host.loaded.empty());
}

// Stands in for a stacker crane with I/O sections; records the jobs it is given.
class CraneWithSections : public CGLElement, public CCraneIOSections {
public:
    CObList& GetIOSectionList() override { return m_sections; }
    void AddJob(std::unique_ptr<CMessage> message) override { jobs.push_back(std::move(message)); }
    CObList m_sections;
    std::vector<std::unique_ptr<CMessage>> jobs;
};

class OutputSection : public CGLElement {
public:
    explicit OutputSection(const char* name) { m_strName = name; }
    int GetIOSectionValue() override { return 1; }
};

TEST_F(DocServicesTest, ClosedPalletMenuGivesTheDynamicRangeBackToTheLibrary) {
    doc.GetLibraryEntries().AddTail("lib0.prt");
    CraneWithSections crane;
    OutputSection exit0("IOSECTION_00001");
    crane.m_sections.AddTail(&exit0);
    CGLPallet pallet;
    pallet.SetDocument(&doc);
    pallet.SetParent(&crane);
    doc.SelectElement(&pallet);

    int modeWhileOpen = -1;
    ContextMenuPresenter previous = SetContextMenuPresenter([&](ElementContextMenu& menu, int, int) {
        modeWhileOpen = doc.GetDynamicMenuMode();
        menu.commands.Execute(40000);  // the user picks the shipping order
    });
    pallet.GetContextMenu(nullptr, 0, 0);
    EXPECT_EQ(modeWhileOpen, 1);
    EXPECT_EQ(crane.jobs.size(), 1u);
    EXPECT_EQ(doc.GetDynamicMenuMode(), 0);

    // Closed without a choice: the mode goes back as well.
    SetContextMenuPresenter([](ElementContextMenu&, int, int) {});
    pallet.GetContextMenu(nullptr, 0, 0);
    EXPECT_EQ(doc.GetDynamicMenuMode(), 0);
    SetContextMenuPresenter(std::move(previous));

    // The device-library command of the same id now loads the library instead of shipping.
    EXPECT_TRUE(doc.OnCmdMsg(40000, 0, nullptr));
    EXPECT_EQ(host.loaded, std::vector<std::string>{"lib0.prt"});
    EXPECT_EQ(crane.jobs.size(), 1u);

    // While the mode is 1 the range ships the current pallet to the exit.
    doc.SetDynamicMenuMode(1);
    EXPECT_TRUE(doc.OnCmdMsg(40003, 0, nullptr));
    ASSERT_EQ(crane.jobs.size(), 2u);
    EXPECT_EQ(crane.jobs[1]->GetInt("m_nCraneExitNO"), 3);
    doc.ClearSelection();
    pallet.SetParent(nullptr);
    crane.m_sections.RemoveAll();
}

// ---- Undo services ----------------------------------------------------------------------------------

TEST_F(DocServicesTest, SelectionCreationAndRemovalOfCarriedElements) {
    CGLConveyer* a = Conveyor(0.0f);
    CGLConveyer* b = Conveyor(2.0f);
    doc.SelectElement(a);
    doc.SelectElement(b);
    doc.SetUndoLimit(0);
    EXPECT_EQ(doc.RecordSelectionCreation(), 0);
    EXPECT_EQ(doc.GetUndoManager()->GetOpenComposite(), nullptr);
    doc.SetUndoLimit(10);
    EXPECT_EQ(doc.RecordSelectionCreation(), 1);
    ASSERT_EQ(doc.GetUndoManager()->GetUndoCount(), 1);
    EXPECT_EQ(doc.GetUndoManager()->GetLastUndo()->GetCount(), 2);
    doc.ClearSelection();

    ScriptedElement* carried1 = Plain("LOAD_1");
    ScriptedElement* carried2 = Plain("LOAD_2");
    ScriptedElement* elsewhere = Plain("LOAD_3");
    carried1->SetParent(a);
    carried2->SetParent(a);
    elsewhere->SetParent(b);
    doc.RemoveElementsOfParent(nullptr);
    EXPECT_EQ(doc.GetModelList().GetCount(), 5);
    doc.RemoveElementsOfParent(a);
    EXPECT_EQ(doc.FindElementByName("LOAD_1"), nullptr);
    EXPECT_EQ(doc.FindElementByName("LOAD_2"), nullptr);
    EXPECT_EQ(doc.FindElementByName("LOAD_3"), elsewhere);
    elsewhere->SetParent(nullptr);
}

// ---- Selection and highlights -----------------------------------------------------------------------

TEST_F(DocServicesTest, SelectionQueriesSeeGroupsThroughTheirActiveMember) {
    CGLConveyer* a = Conveyor(0.0f);
    CGLConveyer* b = Conveyor(2.0f);
    ScriptedElement* load = Plain("LOAD_1");  // type code -1
    load->SetDrawable(0);

    EXPECT_TRUE(doc.SelectionHasCommonTypeCode());  // empty selection
    EXPECT_FALSE(doc.SelectionHasDevice());
    doc.SelectElement(load);
    EXPECT_FALSE(doc.SelectionHasDevice());
    EXPECT_FALSE(doc.SelectionHasCommonTypeCode());
    doc.SelectElement(a);
    EXPECT_TRUE(doc.SelectionHasDevice());
    doc.ClearSelection();

    doc.SelectElement(a);
    doc.SelectElement(b);
    doc.OnGroup();
    CObList groups;
    doc.GetElementsOfClass(RUNTIME_CLASS(CGLGroup), groups);
    ASSERT_EQ(groups.GetCount(), 1);
    auto* group = static_cast<CGLGroup*>(groups.GetHead());
    group->SetActiveMember(b);

    // The group and both members selected: they stand once, by the active member.
    doc.SelectElement(group);
    doc.SelectElement(a);
    doc.SelectElement(b);
    EXPECT_TRUE(doc.IsAnySelectedGrouped());
    EXPECT_TRUE(doc.SelectionHasDevice());
    EXPECT_TRUE(doc.SelectionHasCommonTypeCode());
    CObList items;
    EXPECT_EQ(doc.GetSelectedItems(items), 1);
    EXPECT_EQ(items.GetHead(), b);
    // Editing inside the group every selected element counts.
    doc.SetEditInsideGroup(TRUE);
    CObList inside;
    EXPECT_EQ(doc.GetSelectedItems(inside), 3);
    EXPECT_FALSE(doc.SelectionHasCommonTypeCode());  // the group's own code is -1
    doc.SetEditInsideGroup(FALSE);
    doc.ClearSelection();
    doc.SelectElement(load);
    EXPECT_FALSE(doc.IsAnySelectedGrouped());
    doc.ClearSelection();
}

TEST_F(DocServicesTest, HighlightListsFollowTheSelection) {
    CGLConveyer* a = Conveyor(0.0f);
    CGLConveyer* b = Conveyor(2.0f);
    doc.SelectElement(a);
    doc.SelectElement(b);
    doc.MoveSelectionToHighlight();
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_FALSE(a->IsSelected());
    ASSERT_EQ(doc.GetHighlightList().GetCount(), 2);
    EXPECT_EQ(a->GetHighlightCode(), 5);

    doc.ClearHighlights();
    EXPECT_TRUE(doc.GetHighlightList().IsEmpty());
    EXPECT_EQ(b->GetHighlightCode(), 0);

    doc.GetHighlightList().AddTail(a);
    doc.ShowHighlights();
    EXPECT_EQ(a->GetHighlightCode(), 5);
    EXPECT_EQ(doc.GetHighlightList().GetCount(), 1);

    doc.SelectAllForRangeSelection();
    EXPECT_EQ(doc.GetSelectedCount(), 2);
    EXPECT_FALSE(a->IsSelected());  // flags are not changed
    EXPECT_TRUE(doc.GetHighlightList().IsEmpty());
    doc.ClearSelection();

    doc.GetSecondHighlightList().AddTail(b);
    b->SetHighlightColor(5);
    doc.ClearSecondHighlights();
    EXPECT_EQ(b->GetHighlightCode(), 0);
    EXPECT_TRUE(doc.GetSecondHighlightList().IsEmpty());
    doc.GetThirdHighlightList().AddTail(a);
    doc.SetThirdListHighlight(3);
    EXPECT_EQ(a->GetHighlightCode(), 3);
    doc.GetThirdHighlightList().RemoveAll();

    // A deleted element leaves every highlight list and its camera slot (no dangling pointer).
    doc.GetHighlightList().AddTail(b);
    doc.GetSecondHighlightList().AddTail(b);
    doc.GetThirdHighlightList().AddTail(b);
    doc.GetCameraSlots().Add(b);
    // Deleted with undo: kept outside the model until the history lets it go.
    doc.BeginUndo();
    doc.RecordUndo(b, CUndoCommand::kDelete);
    doc.RemoveElement(b, 0);
    doc.EndUndo();
    ASSERT_FALSE(doc.IsInModel(b));
    EXPECT_TRUE(doc.GetHighlightList().IsEmpty());
    EXPECT_TRUE(doc.GetSecondHighlightList().IsEmpty());
    EXPECT_TRUE(doc.GetThirdHighlightList().IsEmpty());
    int index = 0;
    EXPECT_EQ(doc.FindCamera(0, index), nullptr);
    doc.SetUndoLimit(0);  // the kept element goes now
    doc.ClearHighlights();
}

// ---- Imported drawings -------------------------------------------------------------------------------

// An element showing an imported drawing; counts the texture restores.
class DrawingUser : public ScriptedElement {
public:
    DrawingUser(const char* name, int number, CDXFFileEntry* drawing) : ScriptedElement(name, number) {
        m_pDxfDrawing = drawing;
    }
    ~DrawingUser() override { m_pDxfDrawing = nullptr; }  // the test owns the drawing
    int restores = 0;
    void RestoreTexture() override { ++restores; }
};

TEST_F(DocServicesTest, DrawingRegistryAndItsUsers) {
    CDXFDataEntry data;
    CDXFFileEntry drawing, other;
    auto* user = new DrawingUser("USER_1", ++number, &drawing);
    auto* bystander = new DrawingUser("USER_2", ++number, &other);
    auto* plain = new DrawingUser("USER_3", ++number, nullptr);
    for (CGLElement* e : {static_cast<CGLElement*>(user), static_cast<CGLElement*>(bystander),
                          static_cast<CGLElement*>(plain)})
        doc.AddElement(e, TRUE);

    doc.RegisterDxfDrawing(&data, &drawing);
    doc.RegisterDxfDrawing(&data, nullptr);  // once only; null skipped
    doc.RegisterDxfDrawing(nullptr, &other);
    EXPECT_EQ(doc.GetRegisteredDxfData().GetCount(), 1);
    EXPECT_EQ(doc.GetRegisteredDxfDrawings().GetCount(), 2);

    doc.RefreshDxfUsers(&drawing);
    EXPECT_EQ(user->NeedsModelRebuild(), 1);
    EXPECT_EQ(bystander->NeedsModelRebuild(), 0);
    doc.RefreshDxfUsers(nullptr);
    EXPECT_EQ(plain->NeedsModelRebuild(), 0);

    doc.UnregisterDxfDrawing(&data, &drawing);
    EXPECT_TRUE(doc.GetRegisteredDxfData().IsEmpty());
    EXPECT_EQ(doc.GetRegisteredDxfDrawings().GetCount(), 1);
    EXPECT_EQ(user->restores, 1);
    EXPECT_EQ(bystander->restores, 0);
    doc.UnregisterDxfDrawing(nullptr, nullptr);  // elements without a drawing are not touched
    EXPECT_EQ(plain->restores, 0);
}

// ---- Cameras and clock ------------------------------------------------------------------------------

TEST(DocCameras, FindCameraStartsAtTheGivenSlotAndWraps) {
    CKorvexDoc doc;
    CGLElement c0, c1;
    int index = 7;
    EXPECT_EQ(doc.FindCamera(0, index), nullptr);
    EXPECT_EQ(index, 7);  // empty list: unchanged

    struct Case {
        std::vector<CGLElement*> slots;
        int start;
        CGLElement* expected;
        int expectedIndex;
    };
    const Case cases[] = {
        {{&c0, nullptr, &c1}, 5, &c0, 0},        // beyond the list: from slot 0
        {{nullptr, &c1, nullptr}, 2, &c1, 1},    // wraps to the start
        {{&c0, nullptr, &c1}, 1, &c1, 2},        // first filled slot after an empty start
        {{&c0, &c1, nullptr}, 1, &c1, 1},        // the start slot itself
        {{nullptr, nullptr, nullptr}, 1, nullptr, -1},
    };
    for (const Case& c : cases) {
        doc.GetCameraSlots().RemoveAll();
        for (CGLElement* e : c.slots) doc.GetCameraSlots().Add(e);
        index = 99;
        EXPECT_EQ(doc.FindCamera(c.start, index), c.expected) << c.start;
        EXPECT_EQ(index, c.expectedIndex) << c.start;
    }
}

TEST(DocClock, TimeOfDayJumpAndArrival) {
    CKorvexDoc doc;
    doc.SetStartDateTime(COleDateTime(2024, 3, 5, 8, 0, 0));
    doc.ResetClock();
    doc.SetClockTimeOfDay(3 * 3600 + 25 * 60 + 7, -1);
    EXPECT_EQ(doc.GetTimeText(), "03:25:07");
    EXPECT_EQ(doc.GetDateText(), "03/05/2024");
    EXPECT_EQ(doc.GetElapsedText(), "00:00:00");
    doc.SetClockTimeOfDay(86399, 3661);
    EXPECT_EQ(doc.GetTimeText(), "23:59:59");
    EXPECT_EQ(doc.GetElapsedText(), "01:01:01");
    // Outside one day nothing changes.
    doc.SetClockTimeOfDay(86400, 90000);
    doc.SetClockTimeOfDay(-5, 10);
    EXPECT_EQ(doc.GetTimeText(), "23:59:59");
    EXPECT_EQ(doc.GetDateText(), "03/05/2024");
    EXPECT_EQ(doc.GetElapsedText(), "01:01:01");
    doc.SetClockTimeOfDay(86399, 86400);
    EXPECT_EQ(doc.GetElapsedText(), "01:01:01");

    const COleDateTime now = doc.GetSimulationTime();
    EXPECT_TRUE(doc.HasTimeArrived(now));
    EXPECT_TRUE(doc.HasTimeArrived(COleDateTime(2024, 3, 5, 23, 59, 58)));
    EXPECT_FALSE(doc.HasTimeArrived(COleDateTime(2024, 3, 6, 0, 0, 0)));
}

// ---- Progress counters ------------------------------------------------------------------------------

TEST_F(DocServicesTest, TheCompletionWritesOutTheTextLogWithOrWithoutAMainWindow) {
    CLogOutputSettings settings;
    doc.SetLogSettings(&settings);
    // "logs" is counted from the scratch folder, made current.
    std::filesystem::current_path(dir.path());
    std::filesystem::create_directories("logs");
    const auto textLog = [] {
        std::ifstream f("logs/model.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    for (bool mainWindow : {false, true}) {
        host.mainWindow = mainWindow;
        doc.GetLogFiles().Open("logs", "model", FALSE);
        doc.WriteLogLine(mainWindow ? "line before the end, sent" : "line before the end, alone");
        doc.SetProgressTarget(0, 2, 100);
        doc.AddProgress(0, 2);
        // Read at once: the log's own writer waits up to half a second.
        EXPECT_NE(textLog().find(mainWindow ? "line before the end, sent" : "line before the end, alone"),
                  std::string::npos)
            << mainWindow;
        EXPECT_EQ(host.CountSent("MSG02"), mainWindow ? 1 : 0);
        doc.GetLogFiles().Close();
    }
}

TEST_F(DocServicesTest, ProgressStepsAndCompletion) {
    doc.SetModelName("M");
    doc.SetModelIdentifier("ID");
    doc.SetModelCode("CODE");
    doc.SetProgressTarget(1, 200, 10);
    doc.AddProgress(1, 45);  // step 20: steps 1 and 2 crossed
    EXPECT_EQ(host.sent, (std::vector<std::string>{"MSG01 shipment M ID CODE", "MSG01 shipment M ID CODE"}));
    EXPECT_EQ(doc.GetProgressCounter(1).done, 0);
    doc.AddProgress(1, 155);  // to 200: eight more, done; the others never had a target
    EXPECT_EQ(host.CountSent("MSG01 shipment"), 10);
    EXPECT_EQ(doc.GetProgressCounter(1).done, 1);
    EXPECT_EQ(host.sent.back(), "MSG02 0000 M ID CODE");

    // With arrival pending the completion waits for it.
    host.sent.clear();
    doc.SetProgressTarget(0, 10, -5);  // negative step: no step messages
    EXPECT_EQ(doc.GetProgressCounter(0).stepPercent, 0);
    doc.AddProgress(1, 1);
    EXPECT_EQ(host.CountSent("MSG02"), 0);
    doc.AddProgress(0, 10);
    EXPECT_EQ(host.CountSent("MSG01"), 0);
    EXPECT_EQ(host.CountSent("MSG02"), 1);

    // Steps within one interval report the step reached; sending answers 0.
    EXPECT_EQ(doc.ReportProgressSteps(1, 41, 5), 2);
    EXPECT_EQ(doc.ReportProgressSteps(1, 39, 5), 0);
    EXPECT_EQ(doc.GetProgressCounter(1).count, 201);  // unchanged by reports

    // Without a main window nothing is sent, the counters still count.
    host.mainWindow = false;
    host.sent.clear();
    doc.SetProgressTarget(2, 4, 50);
    doc.AddProgress(2, 4);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(doc.GetProgressCounter(2).count, 4);
    EXPECT_EQ(doc.GetProgressCounter(2).done, 1);

    doc.ResetProgressCounters();
    for (int i = 0; i < 3; ++i) {
        const CKorvexDoc::ProgressCounter c = doc.GetProgressCounter(i);
        EXPECT_EQ(c.done, 1);
        EXPECT_EQ(c.target + c.count + c.stepPercent, 0);
    }
    // An index outside the three counters is ignored.
    doc.AddProgress(3, 1);
    doc.SetProgressTarget(-1, 5, 5);
    EXPECT_FALSE(doc.IsProgressComplete(7, 100));
}

} // namespace
