// Menu commands of the main frame reaching the active window's document, the dynamic library
// items, and the document host's services from the active view (paste target, floor point under
// the mouse, device-library files).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "TestFrameHost.h"
#include "app/CoolBar.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/PasteSettingsDlg.h"
#include "core/undo/UndoSettingsDlg.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/GLCube.h"
#include "core/GLGroup.h"
#include "fw/Archive.h"
#include "devices/general/GLPositionMover.h"
#include "devices/general/GLTimerCounter.h"
#include "fw/ProfileFile.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/KorvexView.h"
#include "view/ViewHost.h"

namespace {

// Starts the whole application on a headless user interface for each test. Tests send ids through
// the main frame's command table and then inspect the document or view behind a particular window,
// which the helpers find from the CDocumentWindows that OpenModel returns.
class CommandRoutingTest : public ::testing::Test {
protected:
    CommandRoutingTest() : scope(ui) {
        ui.SetKeyHeld(UiKey::Control, true);  // devices read from a stream keep built-in defaults
        // Set before InitInstance and before any model opens, because ViewOf hands out the active
        // view as a CKorvexView.
        app.SetViewClass(RUNTIME_CLASS(CKorvexView));
        // EXPECT, not ASSERT: a fatal assertion returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(app.InitInstance(host, {}));
    }
    // The destructor body runs before any member is destroyed, so the host and the headless user
    // interface still exist while the application shuts down.
    ~CommandRoutingTest() override { app.ExitInstance(); }

    // The document is moved into the application, so tests keep only the returned pointer and
    // reach the document through it. Without the first flow the model starts empty, which lets a
    // test count just what it adds.
    CDocumentWindows* OpenModel(const char* title, bool withFirstFlow = true) {
        auto doc = std::make_unique<CKorvexDoc>();
        if (withFirstFlow) BuildFirstFlowModel(*doc);
        return app.AddDocument(std::move(doc), title);
    }
    CMainFrame& Frame() { return *app.GetMainFrame(); }
    const CCommandTable& Commands() { return Frame().GetModel().commands; }
    // Matches by address among the host's child frames. The result is null once the window is
    // gone, and ViewOf does not check for that, so call ViewOf only for an open window.
    CChildFrame* ChildOf(CDocumentWindows* windows) {
        for (CChildFrame* child : host.children)
            if (&child->GetDocumentWindows() == windows) return child;
        return nullptr;
    }
    CKorvexView* ViewOf(CDocumentWindows* windows) { return ChildOf(windows)->GetActiveView(); }
    static int ModelCount(CDocumentWindows* windows) { return windows->GetDocument().GetModelList().GetCount(); }
    // Looks at the entries of the model list itself; it does not descend into a group's members.
    static bool HasGroup(CDocumentWindows* windows) {
        for (CObject* o : windows->GetDocument().GetModelList())
            if (o->IsKindOf(RUNTIME_CLASS(CGLGroup))) return true;
        return false;
    }

    // Members are destroyed in reverse order: the application goes first, then its frame host,
    // then the scope, and only then the user interface that the scope was built on. Keep this
    // order when adding members.
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
};

TEST_F(CommandRoutingTest, EditCommandsReachOnlyTheActiveWindowsDocument) {
    CDocumentWindows* first = OpenModel("a.emu");
    CDocumentWindows* second = OpenModel("b.emu");
    ASSERT_TRUE(first && second);
    const int count = ModelCount(first);
    // The later checks need a model with something in it: with zero elements, select-all and
    // delete would look right even if they reached the wrong document.
    ASSERT_GT(count, 2);

    // The first window stays active until another one is activated.
    ASSERT_TRUE(Commands().Execute(CMainFrame::ID_EDIT_SELECT_ALL));
    EXPECT_EQ(first->GetDocument().GetSelectedCount(), count);
    EXPECT_EQ(second->GetDocument().GetSelectedCount(), 0);
    // Grouped elements stay in the model list and the group is added beside them, so a model of 5
    // elements has 6 entries afterwards. The count + 1 check further down rests on this.
    ASSERT_TRUE(Commands().Execute(CMainFrame::ID_EDIT_GROUP));
    EXPECT_TRUE(HasGroup(first));
    EXPECT_FALSE(HasGroup(second));

    // Opening the second window did not make it active; the frame has to be told. From here on the
    // same ids act on the second document.
    Frame().OnChildActivated(ChildOf(second));
    ASSERT_TRUE(Commands().Execute(CMainFrame::ID_EDIT_SELECT_ALL));
    ASSERT_TRUE(Commands().Execute(CMainFrame::ID_EDIT_DELETE));
    EXPECT_EQ(ModelCount(second), 0);
    EXPECT_EQ(ModelCount(first), count + 1);  // the group joined the first model

    // Back to the first window: ungroup goes to its document.
    Frame().OnChildActivated(ChildOf(first));
    // Select-all left other elements selected in this document, so the selection is cleared and
    // rebuilt with the group alone before ungrouping.
    first->GetDocument().ClearSelection();
    for (CObject* o : first->GetDocument().GetModelList())
        if (o->IsKindOf(RUNTIME_CLASS(CGLGroup))) first->GetDocument().SelectElement(static_cast<CGLElement*>(o));
    ASSERT_TRUE(Commands().Execute(CMainFrame::ID_EDIT_UNGROUP));
    // Ungrouping is checked on the members' own state: no entry left in the list may still count
    // itself as grouped.
    for (CObject* o : first->GetDocument().GetModelList())
        EXPECT_FALSE(static_cast<CGLElement*>(o)->IsGrouped());
}

TEST_F(CommandRoutingTest, DocumentCommandsAreDisabledWithoutAnActiveWindowAndAfterItCloses) {
    // No model open: the document's items are greyed and do nothing; the frame's own still work.
    for (UINT id : {UINT(CMainFrame::ID_EDIT_DELETE), UINT(CKorvexDoc::ID_PASTE_SETTINGS),
                    UINT(CKorvexDoc::ID_START_STOP), 40000u}) {
        // Both halves matter: Update reports the item as disabled, and Execute must refuse the id
        // as well, since a command can be sent without its menu item being looked at first.
        EXPECT_FALSE(Commands().Update(id).m_bEnabled) << id;
        EXPECT_FALSE(Commands().Execute(id)) << id;
    }
    // New and Open are the application's: they work without a model.
    for (UINT id : {57600u, 57601u}) EXPECT_TRUE(Commands().Update(id).m_bEnabled) << id;
    EXPECT_TRUE(Commands().Execute(CMainFrame::ID_TIME_BAR));

    CDocumentWindows* doc = OpenModel("a.emu");
    // 40000 and 40999 are the two ends of the range for dynamic library items. They are enabled as
    // soon as a model is open, although this test adds no library entry; 41000 is one past the end
    // and stays disabled.
    for (UINT id : {UINT(CMainFrame::ID_EDIT_DELETE), 57600u, 57601u, 32769u, 40000u, 40999u})
        EXPECT_TRUE(Commands().Update(id).m_bEnabled) << id;
    EXPECT_FALSE(Commands().Update(41000).m_bEnabled);

    // The last window closes with its document: nothing is routed to it any more.
    Frame().DestroyChild(ChildOf(doc));
    // The pointer in doc must not be used after this, as the document went with its window. An
    // empty document list also shows that the refusals below come from having no target, not from
    // another model.
    ASSERT_TRUE(app.GetDocuments().empty());
    EXPECT_FALSE(Commands().Update(CMainFrame::ID_EDIT_DELETE).m_bEnabled);
    EXPECT_FALSE(Commands().Execute(CMainFrame::ID_EDIT_SELECT_ALL));
    EXPECT_FALSE(Commands().Execute(40000));
}

TEST_F(CommandRoutingTest, TheStandardBarsMakeDefaultButtonAndElementMenusReachTheActiveDocument) {
    const auto& bars = Frame().GetModel().toolBars;
    ASSERT_FALSE(bars.empty());
    const auto& standard = bars.front().buttons;
    EXPECT_NE(std::find(standard.begin(), standard.end(), UINT(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS)), standard.end());
    EXPECT_FALSE(Commands().Update(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS).m_bEnabled);  // no model open

    // Opened without the first flow, so the two elements added below are the only ones in the
    // model.
    CDocumentWindows* doc = OpenModel("a.emu", false);
    CKorvexDoc& document = doc->GetDocument();
    auto* counter = new CGLTimerCounter;
    counter->SetDeviceNameEx("TIMER_COUNTER_00001", FALSE);
    document.AddElement(counter, TRUE);
    // Set after the element has joined the document, so it is this value and not a built-in one
    // that the command must write. The settings file holds it as text with six decimals: 3.0
    // becomes 3.000000.
    counter->SetLength(3.0f);
    document.SelectElement(counter);
    EXPECT_TRUE(Commands().Update(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS).m_bEnabled);
    EXPECT_TRUE(Commands().Execute(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS));
    // The application's settings file: the per-user one (no "Vemo.ini" beside the model or the program).
    EXPECT_EQ(fw::ReadProfileString(app.GetSettingsPath(), "TimerCounter", "Length", ""), CString("3.000000"));

    // A choice in an element's context menu goes through the frame to the active document.
    CHeadlessContextMenuHost menus;
    // The replaced host is kept and put back below, because menus is a local object and the global
    // setting would otherwise outlive it. No ASSERT may stand between the two calls: its early
    // return would skip the restore.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    auto* mover = new CGLPositionMover;
    mover->SetDeviceNameEx("POSITION_MOVER_00001", FALSE);
    document.AddElement(mover, TRUE);
    // Drops the counter from the selection, leaving the mover as the only element the menu command
    // can act on.
    document.ClearSelection();
    document.SelectElement(mover);
    // A starting value well away from the expected 0.025, so the final check passes only if the
    // chosen menu command changed it.
    mover->SetLoopOffset(3.0f);
    // The answer has to be given first, since GetContextMenu shows the menu and takes the choice
    // within the one call.
    menus.AnswerPopupMenu(32837);
    mover->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    EXPECT_FLOAT_EQ(mover->GetLoopOffset(), 0.025f);
}

TEST_F(CommandRoutingTest, SettingsCommandsInTheMenusOpenTheActiveDocumentsDialogs) {
    CDocumentWindows* doc = OpenModel("a.emu");
    // The items sit in the frame's menus.
    std::vector<UINT> inMenus;
    // Flattens the items of all popups into one list, so the check does not depend on which menu
    // an item sits in.
    for (const MenuItem& popup : Frame().GetModel().menu.Popups())
        for (const MenuItem& item : popup.items) inMenus.push_back(item.id);
    for (UINT id : {UINT(CKorvexDoc::ID_PASTE_SETTINGS), UINT(CKorvexDoc::ID_LIBRARY_PASTE_SETTINGS),
                    UINT(CKorvexDoc::ID_UNDO_SETTINGS), UINT(CMainFrame::ID_EDIT_DELETE)})
        EXPECT_NE(std::find(inMenus.begin(), inMenus.end(), id), inMenus.end()) << id;

    // The script is registered before the command runs, because the modal dialog opens and closes
    // inside Execute. By the time Execute returns, the chosen mode is already in the document.
    ui.ScriptModal([](CDialog& d) {
        d.UserClick(CPasteSettingsDlg::IDC_PASTE_RENAMED);
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(Commands().Execute(CKorvexDoc::ID_PASTE_SETTINGS));
    EXPECT_EQ(doc->GetDocument().GetPasteMode(), 2);

    ui.ScriptModal([](CDialog& d) {
        // Both paste commands are driven with the same control ids of CPasteSettingsDlg, so the
        // title is what shows that the library variant opened. Each writes its own mode: 2 for
        // pasting above, 0 for the library here.
        EXPECT_EQ(d.GetWindowText(), "设备库站贴设置对话框");
        d.UserClick(CPasteSettingsDlg::IDC_RENAME_ON_CLASH);
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(Commands().Execute(CKorvexDoc::ID_LIBRARY_PASTE_SETTINGS));
    EXPECT_EQ(doc->GetDocument().GetLibraryPasteMode(), 0);

    ui.ScriptModal([](CDialog& d) {
        d.UserSetText(CUndoSettingsDlg::IDC_LIMIT, "7");
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(Commands().Execute(CKorvexDoc::ID_UNDO_SETTINGS));
    EXPECT_EQ(doc->GetDocument().GetUndoLimit(), 7);
}

// ---- Device-library files ------------------------------------------------------------------------

class LibraryLoadTest : public CommandRoutingTest {
protected:
    // Runs after the base constructor, so the application is already started when the model is
    // opened. The current folder must change before lib is created and written, as both use
    // relative paths.
    void SetUp() override {
        // A library of two conveyors taken from the first flow.
        library = FirstFlowLibraryBytes();
        // "lib" is counted from the scratch folder, made current.
        std::filesystem::current_path(scratch.path());
        std::filesystem::create_directory("lib");
        ASSERT_TRUE(fw::WriteFileBytes("lib/two.prt", library));

        target = OpenModel("empty.emu", false);
        CStringList& entries = target->GetDocument().GetLibraryEntries();
        // The entry ending in a backslash is a folder and takes no menu id. The files are numbered
        // from 40000 in list order: two.prt is 40000, missing.prt 40001, damaged.prt 40002 and
        // empty.prt 40003. The entries use backslashes although the file was written with a
        // forward slash, so loading has to accept both.
        for (const char* entry : {"lib\\", "lib\\two.prt", "lib\\missing.prt", "lib\\damaged.prt", "lib\\empty.prt"})
            entries.AddTail(entry);
    }
    std::vector<uint8_t> library;
    CDocumentWindows* target = nullptr;
};

TEST_F(LibraryLoadTest, ADynamicMenuItemMergesItsLibraryFileIntoTheActiveDocument) {
    ASSERT_TRUE(Commands().Update(40000).m_bEnabled);
    ASSERT_TRUE(Commands().Execute(40000));  // the first file entry: folders are not counted
    // The target model started empty, so 2 is exactly the number of conveyors in the library.
    EXPECT_EQ(ModelCount(target), 2);
    EXPECT_NE(target->GetDocument().FindElementByName("CONVEYER_00002"), nullptr);
    EXPECT_EQ(target->GetDocument().GetSelectedCount(), 2);  // the merged elements are selected
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(LibraryLoadTest, AMissingDamagedOrEmptyFileChangesNothing) {
    // Keeps the first half of a sound library: the file starts correctly and breaks off partway,
    // so reading fails only after it has begun.
    std::vector<uint8_t> damaged(library.begin(), library.begin() + library.size() / 2);
    ASSERT_TRUE(fw::WriteFileBytes("lib/damaged.prt", damaged));
    ASSERT_TRUE(fw::WriteFileBytes("lib/empty.prt", {}));
    struct Case {
        UINT id;
        const char* file;
        size_t messages;
    } cases[] = {{40001, "missing.prt", 1}, {40002, "damaged.prt", 1}, {40003, "empty.prt", 0}};
    for (const Case& c : cases) {
        // Message boxes add up over the whole test, so each case compares with the count taken
        // just before it.
        const size_t before = ui.MessageBoxes().size();
        // True means only that the command was handled. A failed load is reported through the
        // message box, not through this result.
        EXPECT_TRUE(Commands().Execute(c.id)) << c.file;
        // For the damaged file this also rules out a partial merge: elements read before the break
        // must not stay in the model.
        EXPECT_EQ(ModelCount(target), 0) << c.file;
        ASSERT_EQ(ui.MessageBoxes().size(), before + c.messages) << c.file;
        if (c.messages) {
            EXPECT_NE(ui.MessageBoxes().back().text.Find("Failed to open"), -1);
            EXPECT_NE(ui.MessageBoxes().back().text.Find(c.file), -1);
        }
    }
    // A folder is no library file either.
    const size_t before = ui.MessageBoxes().size();
    // The direct call also returns true for a folder, with one message box. False is the answer
    // when the document has no active view, as the next test shows.
    EXPECT_TRUE(target->LoadDeviceLibraryFile("lib\\"));
    EXPECT_EQ(ui.MessageBoxes().size(), before + 1);
    EXPECT_EQ(ModelCount(target), 0);
    // The document still takes a sound file afterwards.
    ASSERT_TRUE(Commands().Execute(40000));
    EXPECT_EQ(ModelCount(target), 2);
}

TEST_F(LibraryLoadTest, WithoutAnActiveViewOfTheDocumentNothingIsLoaded) {
    // Another document's window is active: the host has no view of this document.
    OpenModel("other.emu");
    // The window opened last is at the back of the host's list, so this activates the other model
    // and leaves the target's view inactive.
    Frame().OnChildActivated(host.children.back());
    EXPECT_FALSE(target->LoadDeviceLibraryFile("lib\\two.prt"));
    EXPECT_EQ(ModelCount(target), 0);
    float x, y, z;
    BOOL xzOnly;
    EXPECT_FALSE(target->GetPasteTarget(x, y, z, xzOnly));
    EXPECT_FALSE(target->GetFloorPointUnderMouse(x, z));
}

// ---- Points of the active view -------------------------------------------------------------------

TEST_F(CommandRoutingTest, PasteTargetIsTheGroundPointUnderTheMouseAndSideProjectionsPlaceTheHeight) {
    CDocumentWindows* doc = OpenModel("a.emu");
    CKorvexView* view = ViewOf(doc);
    // In a window of 200 by 100 pixels the middle is (100, 50), the point the mouse is moved to
    // below.
    view->OnSize(200, 100);
    view->m_fDistance = 10.0f;
    // Looking straight down onto (1.5, 0, -4), the mouse in the middle of the window.
    view->m_fEyeX = 1.5f, view->m_fEyeY = 10.0f, view->m_fEyeZ = -4.0f;
    view->m_fTargetX = 1.5f, view->m_fTargetY = 0.0f, view->m_fTargetZ = -4.0f;
    // The camera looks along -y, so the up vector cannot be the y axis; -z is used and becomes the
    // top of the window.
    view->m_fUpX = 0.0f, view->m_fUpY = 0.0f, view->m_fUpZ = -1.0f;
    view->OnMouseMoveAt(100, 50);
    float x = 0, y = 0, z = 0;
    // Neither TRUE nor FALSE, so the check below fails if the call leaves the flag unwritten.
    BOOL xzOnly = -1;
    ASSERT_TRUE(doc->GetPasteTarget(x, y, z, xzOnly));
    // Within a pixel (0.05 m here) of the middle.
    EXPECT_NEAR(x, 1.5f, 0.05);
    EXPECT_EQ(y, 0.0f);
    EXPECT_NEAR(z, -4.0f, 0.05);
    EXPECT_EQ(xzOnly, TRUE);
    struct Case {
        int ortho, projection;
        BOOL xzOnly;
    } cases[] = {
        {0, CKorvexView::PROJ_FRONT, TRUE}, {1, CKorvexView::PROJ_PLAN, TRUE},  {1, CKorvexView::PROJ_BOTTOM, TRUE},
        {1, CKorvexView::PROJ_FRONT, FALSE}, {1, CKorvexView::PROJ_REAR, FALSE}, {1, CKorvexView::PROJ_LEFT, FALSE},
        {1, CKorvexView::PROJ_RIGHT, FALSE},
    };
    // Only an orthographic side projection clears the flag. The first row has PROJ_FRONT with
    // m_bOrtho 0 and still expects TRUE, so the projection alone does not decide; plan and bottom
    // keep TRUE even in orthographic mode.
    for (const Case& c : cases) {
        view->m_bOrtho = c.ortho;
        view->m_nProjection = c.projection;
        ASSERT_TRUE(doc->GetPasteTarget(x, y, z, xzOnly));
        EXPECT_EQ(xzOnly, c.xzOnly) << c.ortho << " " << c.projection;
        // Compared exactly, without a tolerance: the paste target must be the very point the view
        // computes for its cursor, in each projection.
        EXPECT_EQ(x, view->CursorToGroundX());
        EXPECT_EQ(y, view->CursorToGroundY());
        EXPECT_EQ(z, view->CursorToGroundZ());
    }
}

// Adds one open model with a view of known size, a helper that points the camera, and one that
// asks for the floor point at a given pixel.
class FloorPointTest : public CommandRoutingTest {
protected:
    void SetUp() override {
        doc = OpenModel("a.emu");
        view = ViewOf(doc);
        view->OnSize(200, 100);
        view->m_fDistance = 10.0f;
    }
    void Camera(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy, float uz) {
        view->m_fEyeX = ex, view->m_fEyeY = ey, view->m_fEyeZ = ez;
        view->m_fTargetX = tx, view->m_fTargetY = ty, view->m_fTargetZ = tz;
        view->m_fUpX = ux, view->m_fUpY = uy, view->m_fUpZ = uz;
    }
    // Writes the mouse position straight into the view, so no mouse-move handling runs. Returns
    // false when the ray through that pixel has no floor point; x and z are then not to be used.
    bool At(int mx, int my, float& x, float& z) {
        view->m_ptMouse[0] = mx;
        view->m_ptMouse[1] = my;
        return doc->GetFloorPointUnderMouse(x, z);
    }
    CDocumentWindows* doc = nullptr;
    CKorvexView* view = nullptr;
};

TEST_F(FloorPointTest, TheMouseRayMeetsTheFloorUnderTheCamera) {
    // Looking straight down onto (2, 3) with -z at the top of the window.
    Camera(2, 10, 3, 2, 0, 3, 0, 0, -1);
    float x = 0, z = 0;
    ASSERT_TRUE(At(100, 50, x, z));
    EXPECT_NEAR(x, 2.0f, 1e-3);
    EXPECT_NEAR(z, 3.0f, 1e-3);
    ASSERT_TRUE(At(150, 50, x, z));  // right of the centre: larger x
    // Only the direction and a minimum distance are checked, which leaves the exact field of view
    // open.
    EXPECT_GT(x, 2.5f);
    EXPECT_NEAR(z, 3.0f, 1e-3);
    ASSERT_TRUE(At(100, 10, x, z));  // towards the top: smaller z
    EXPECT_NEAR(x, 2.0f, 1e-3);
    EXPECT_LT(z, 2.5f);
}

TEST_F(FloorPointTest, AnObliqueViewUsesTheCurrentFloorsPlaneAndARayAboveTheHorizonHasNoPoint) {
    // The eye is 10 up and 10 back, looking down at 45 degrees, so the ray through the middle of
    // the window ends at the origin.
    Camera(0, 10, 10, 0, 0, 0, 0, 1, 0);
    float x = 0, z = 0;
    ASSERT_TRUE(At(100, 50, x, z));
    EXPECT_NEAR(x, 0.0f, 1e-3);
    EXPECT_NEAR(z, 0.0f, 1e-3);
    // A walking camera sees the floors at their own heights: the second floor's plane (3 m) is
    // met nearer to the eye.
    doc->GetDocument().SetCurrentFloor(1);
    const double height = doc->GetDocument().GetFloorElevation(1);
    ASSERT_GT(height, 0.0);
    view->m_bWalkThrough = 1;
    ASSERT_TRUE(At(100, 50, x, z));
    // Along this ray y and z fall together from 10, so a floor at height h is met at z = h: 3 m up
    // gives z = 3 instead of 0.
    EXPECT_NEAR(z, float(height), 1e-3);

    // Nearly level: the upper part of the window looks above the horizon.
    view->m_bWalkThrough = 0;
    // The view drops only 0.2 over a distance of 10, about one degree. Row 0 at the top therefore
    // looks above the horizon and has no floor point, while row 99 at the bottom still meets the
    // floor.
    Camera(0, 0.2f, 10, 0, 0, 0, 0, 1, 0);
    EXPECT_FALSE(At(100, 0, x, z));
    EXPECT_TRUE(At(100, 99, x, z));
}

}  // namespace

namespace {

TEST_F(FloorPointTest, TheCubeCommandPlacesACubeWhereTheViewIsClicked) {
    Camera(2, 10, 3, 2, 0, 3, 0, 0, -1);
    CKorvexDoc& model = doc->GetDocument();
    const int before = model.GetModelList().GetCount();
    // A click with nothing armed places nothing.
    view->OnLeftButtonDown(100, 50);
    EXPECT_EQ(model.GetModelList().GetCount(), before);

    // The command only arms the placement; the cube appears with the next click in the view.
    ASSERT_TRUE(Commands().Execute(32771));
    EXPECT_TRUE(model.IsPlacementPending());
    // Moves the mouse well away from the coming click. The cube must land under the click at (100,
    // 50), which is (2, 3) on the floor, and not where the mouse was last moved.
    view->OnMouseMoveAt(10, 10);
    view->OnLeftButtonDown(100, 50);
    EXPECT_FALSE(model.IsPlacementPending());
    ASSERT_EQ(model.GetModelList().GetCount(), before + 1);
    // The list hands out CObject pointers and new elements are at its tail. The dynamic cast gives
    // null for any other kind of element, which the next line catches.
    auto* cube = dynamic_cast<CGLCube*>(static_cast<CGLElement*>(model.GetModelList().GetTail()));
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->GetName().Left(5) == "CUBE_");
    float x = 0, y = 0, z = 0;
    cube->GetPosition(&x, &y, &z);
    EXPECT_NEAR(x, 2.0f, 1e-3);
    EXPECT_NEAR(z, 3.0f, 1e-3);

    // The next click places nothing more.
    view->OnLeftButtonDown(150, 50);
    EXPECT_EQ(model.GetModelList().GetCount(), before + 1);
}

}  // namespace

namespace {

TEST_F(CommandRoutingTest, TheViewBarsConnectionSwitchesAndTheElementMenusConnectCommandsReachTheActiveView) {
    const auto& bars = Frame().GetModel().toolBars;
    auto viewBar = std::find_if(bars.begin(), bars.end(),
                                [](const auto& bar) { return bar.barId == CMainFrame::IDR_VIEWBAR; });
    ASSERT_NE(viewBar, bars.end());
    for (UINT id : {UINT(CMainFrame::ID_RUBBER_BAND), UINT(CMainFrame::ID_AUTO_CONNECT_ON_DROP),
                    UINT(CMainFrame::ID_AUTO_CONNECT_ON_DESIGNATION)}) {
        EXPECT_NE(std::find(viewBar->buttons.begin(), viewBar->buttons.end(), id), viewBar->buttons.end()) << id;
        EXPECT_FALSE(Commands().Update(id).m_bEnabled) << id;  // no model open
    }

    CDocumentWindows* doc = OpenModel("a.emu", false);
    CKorvexDoc& document = doc->GetDocument();
    // The starting options are read rather than assumed, and each later check is relative to them.
    // If bit 0x4 is set, the button starts checked and the first command clears it; if not, the
    // reverse.
    const int options = document.GetDisplayValueB();
    const int dropCheck = Commands().Update(CMainFrame::ID_AUTO_CONNECT_ON_DROP).m_nCheck;
    EXPECT_EQ(dropCheck, (options & 0x4) ? 1 : 0);
    ASSERT_TRUE(Commands().Execute(CMainFrame::ID_AUTO_CONNECT_ON_DROP));
    EXPECT_EQ(document.GetDisplayValueB(), options ^ 0x4);
    EXPECT_EQ(Commands().Update(CMainFrame::ID_AUTO_CONNECT_ON_DROP).m_nCheck, 1 - dropCheck);
    ASSERT_TRUE(Commands().Execute(CMainFrame::ID_AUTO_CONNECT_ON_DESIGNATION));
    // The first switch must keep its new state while the second flips bit 0x8, so both changes
    // show in one value.
    EXPECT_EQ(document.GetDisplayValueB(), options ^ 0x4 ^ 0x8);

    // The part source's (and pallet source's) connection items arm the view through the frame.
    CKorvexView* view = ViewOf(doc);
    for (UINT id : {32783u, 33132u, 33000u}) {
        // These ids come from element menus, so they enter through RouteFrameCommand and not
        // through the command table used above.
        ASSERT_TRUE(RouteFrameCommand(id)) << id;
        EXPECT_EQ(view->m_bConnectMode, 1) << id;
        view->OnKeyDown(VK_ESCAPE);
    }
    ASSERT_TRUE(RouteFrameCommand(33618));
    EXPECT_EQ(view->m_strConnectName, CString("RecorderTargetDeviceConnect"));
}

}  // namespace

namespace {

TEST_F(CommandRoutingTest, TheModeButtonsOfTheBarsSwitchTheActiveViewAndItsDocument) {
    const auto& bars = Frame().GetModel().toolBars;
    auto buttonsOf = [&](UINT barId) {
        auto bar = std::find_if(bars.begin(), bars.end(), [barId](const auto& b) { return b.barId == barId; });
        // A missing bar gives an empty list, so the button checks below fail by id instead of
        // reading past the end of the bars.
        return bar == bars.end() ? std::vector<UINT>{} : bar->buttons;
    };
    const std::vector<UINT> standard = buttonsOf(CMainFrame::IDR_MAINFRAME), viewBar = buttonsOf(CMainFrame::IDR_VIEWBAR);
    auto has = [](const std::vector<UINT>& buttons, UINT id) {
        return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
    };
    for (UINT id : {32869u, 32867u, 32843u, 32845u, 33714u}) EXPECT_TRUE(has(standard, id)) << id;
    for (UINT id : {32899u, 32989u}) EXPECT_TRUE(has(viewBar, id)) << id;
    EXPECT_EQ(CCoolBar::GetToolTip(Frame().GetModel().commands, 32989), "显示线条框架");

    CDocumentWindows* doc = OpenModel("a.emu", false);
    CKorvexDoc& document = doc->GetDocument();
    const int options = document.GetDisplayValueB();
    ASSERT_TRUE(Commands().Execute(32989));
    EXPECT_EQ(document.GetDisplayValueB(), options ^ 0x80);
    // The button's check mark follows bit 0x80 after the flip: options with the bit set give 0
    // here, options without it give 1.
    EXPECT_EQ(Commands().Update(32989).m_nCheck, (options ^ 0x80) & 0x80 ? 1 : 0);
    ASSERT_TRUE(Commands().Execute(33714));
    // One command has to change two places, the view's own flag and the document's group editing
    // state, so both are checked.
    EXPECT_EQ(ViewOf(doc)->m_bDirectGroupSelect, 1);
    EXPECT_TRUE(document.IsEditInsideGroup());
    // The resize items of the element menus arm the view's resize mode.
    ASSERT_TRUE(RouteFrameCommand(33741));
    EXPECT_EQ(ViewOf(doc)->m_nResizeKind, 2);
}

}  // namespace
