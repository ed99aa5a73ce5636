// The views' edit commands through the main frame's menu commands: copy and paste between models
// through the private clipboard format, the clipboard's failures, the bar edit boxes taking copy,
// paste and undo first, multiple copy, loading a device library file, turning by 180 degrees, the
// group commands and the parameter change of all selected devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "TestFrameHost.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "common/ScratchDir.h"
#include "core/GLGroup.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/Archive.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/ChangeVariableDialog.h"
#include "view/DeviceCopyDlg.h"
#include "view/KorvexView.h"

// An element whose record cannot be written.
class CUnwritableElement : public CGLElement {
    KX_DECLARE_SERIAL(CUnwritableElement)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) throw CArchiveException(CArchiveException::badClass, "the record cannot be written");
        CGLElement::Serialize(ar);
    }
};
KX_IMPLEMENT_SERIAL(CUnwritableElement, CGLElement, 1)

namespace {

namespace fs = std::filesystem;

class ViewEditCommandsTest : public ::testing::Test {
protected:
    ViewEditCommandsTest() : scope(ui) {
        ui.SetKeyHeld(UiKey::Control, true);  // devices read from a stream keep built-in defaults
        app.SetViewClass(RUNTIME_CLASS(CKorvexView));
        EXPECT_TRUE(app.InitInstance(host, {}));
        first = Open("a.emu");
    }
    ~ViewEditCommandsTest() override { app.ExitInstance(); }

    CDocumentWindows* Open(const char* title) {
        CDocumentWindows* windows = app.AddDocument(std::make_unique<CKorvexDoc>(), title);
        // Looking straight down onto (5, 0, 3), the mouse in the middle of the window.
        CKorvexView* view = ViewOf(windows);
        view->OnSize(200, 100);
        view->m_fDistance = 10.0f;
        view->m_fEyeX = 5, view->m_fEyeY = 10, view->m_fEyeZ = 3;
        view->m_fTargetX = 5, view->m_fTargetY = 0, view->m_fTargetZ = 3;
        view->m_fUpX = 0, view->m_fUpY = 0, view->m_fUpZ = -1;
        view->OnMouseMoveAt(100, 50);
        return windows;
    }
    CChildFrame* ChildOf(CDocumentWindows* windows) {
        for (CChildFrame* child : host.children)
            if (&child->GetDocumentWindows() == windows) return child;
        return nullptr;
    }
    CKorvexView* ViewOf(CDocumentWindows* windows) { return ChildOf(windows)->GetActiveView(); }
    void Activate(CDocumentWindows* windows) { app.GetMainFrame()->OnChildActivated(ChildOf(windows)); }
    const CCommandTable& Commands() { return app.GetMainFrame()->GetModel().commands; }
    bool Run(UINT id) { return Commands().Execute(id) != FALSE; }
    bool Enabled(UINT id) { return Commands().Update(id).m_bEnabled; }
    CKorvexDoc& Doc(CDocumentWindows* windows) { return windows->GetDocument(); }
    static int ModelCount(CDocumentWindows* windows) { return windows->GetDocument().GetModelList().GetCount(); }
    CGLConveyer* Conveyor(CDocumentWindows* windows, int n, float x, float z = 0.0f) {
        auto* c = new CGLConveyer(x, 0.0f, z, FormatString("CONVEYER_%05d", n), n, &Doc(windows));
        Doc(windows).AddElement(c, TRUE);
        return c;
    }
    static CGLElement* Last(CDocumentWindows* windows) {
        return static_cast<CGLElement*>(windows->GetDocument().GetModelList().GetTail());
    }
    // The copy dialog answers with the count and the x spacing (no y or z spacing) and OK.
    void ScriptCopyDialog(const char* count, const char* spacingX) {
        ui.ScriptModal([count, spacingX](CDialog& d) {
            d.UserSetText(CDeviceCopyDlg::IDC_COUNT, count);
            for (auto [id, text] : {std::pair{UINT(CDeviceCopyDlg::IDC_INTERVAL_X), spacingX},
                                    std::pair{UINT(CDeviceCopyDlg::IDC_INTERVAL_Z), "0"},
                                    std::pair{UINT(CDeviceCopyDlg::IDC_INTERVAL_Y), "0"}}) {
                d.UserSetText(id, text);
                d.UserLeaveControl(id);
            }
            d.UserClick(IDOK);
        });
    }
    UINT PrivateFormat() { return ViewOf(first)->GetClipboardFormat(); }
    std::vector<CString> Boxes() const {
        std::vector<CString> texts;
        for (const MessageBoxRecord& r : ui.MessageBoxes()) texts.push_back(r.text);
        return texts;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
    CDocumentWindows* first = nullptr;
};

TEST_F(ViewEditCommandsTest, CopiedConveyorIsPastedUnderTheMouseOfAnotherModelFollowsItAndOneUndoRemovesIt) {
    CGLConveyer* source = Conveyor(first, 1, -2.0f, 1.0f);
    source->SetPosition(-2.0f, 0.4f, 1.0f);
    Doc(first).SelectElement(source);
    EXPECT_TRUE(Enabled(CKorvexView::ID_EDIT_COPY));
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_COPY));
    EXPECT_EQ(ModelCount(first), 1);
    // The stream only, under the private format.
    EXPECT_NE(PrivateFormat(), 0u);
    EXPECT_TRUE(ui.IsClipboardFormatAvailable(PrivateFormat()));
    EXPECT_FALSE(ui.IsClipboardFormatAvailable(CF_TEXT));

    CDocumentWindows* second = Open("b.emu");
    Activate(second);
    const int undo = Doc(second).GetUndoManager()->GetUndoCount();
    EXPECT_TRUE(Enabled(CKorvexView::ID_EDIT_PASTE));
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_PASTE));
    EXPECT_EQ(ModelCount(first), 1);
    ASSERT_EQ(ModelCount(second), 1);
    CGLElement* copy = Last(second);
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CGLConveyer)));
    // Within a pixel (0.05 m) of the point under the mouse.
    EXPECT_NEAR(copy->GetX(), 5.0f, 0.05);
    EXPECT_FLOAT_EQ(copy->GetY(), 0.4f);
    EXPECT_NEAR(copy->GetZ(), 3.0f, 0.05);
    EXPECT_TRUE(Boxes().empty());

    // It follows the mouse until the next click drops it.
    CKorvexView* view = ViewOf(second);
    EXPECT_EQ(view->m_bFollowMouse, 1);
    view->OnMouseMove(0, 150, 50);
    const float moved = copy->GetX();
    EXPECT_GT(moved, 5.5f);
    view->OnLButtonDown(0, 150, 50);
    view->OnLButtonUp(0, 150, 50);
    EXPECT_EQ(view->m_bFollowMouse, 0);
    view->OnMouseMove(0, 180, 50);
    EXPECT_FLOAT_EQ(copy->GetX(), moved);

    // One undo takes the pasted copy away again.
    EXPECT_EQ(Doc(second).GetUndoManager()->GetUndoCount(), undo + 1);
    ASSERT_TRUE(Enabled(CKorvexView::ID_EDIT_UNDO));
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_UNDO));
    EXPECT_EQ(ModelCount(second), 0);
    EXPECT_EQ(ModelCount(first), 1);
}

TEST_F(ViewEditCommandsTest, CutPutsTheStreamOnTheClipboardAndPasteBringsItBack) {
    Doc(first).SelectElement(Conveyor(first, 1, 0.0f));
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_CUT));
    EXPECT_EQ(ModelCount(first), 0);
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_PASTE));
    ASSERT_EQ(ModelCount(first), 1);
    EXPECT_NEAR(Last(first)->GetX(), 5.0f, 1e-3);
}

TEST_F(ViewEditCommandsTest, ASelectionThatCannotBeWrittenIsNeitherCopiedNorCut) {
    Conveyor(first, 1, 0.0f);
    auto* source = new CUnwritableElement;
    source->SetDeviceNameEx("SPECIAL_00002", FALSE);
    Doc(first).AddElement(source, TRUE);
    for (UINT command : {UINT(CKorvexView::ID_EDIT_COPY), UINT(CKorvexView::ID_EDIT_CUT)}) {
        SCOPED_TRACE(command);
        Doc(first).SelectElement(source);
        const size_t boxes = ui.MessageBoxes().size();
        ASSERT_TRUE(Run(command));
        EXPECT_EQ(ui.MessageBoxes().size(), boxes + 1);  // the reason, and nothing lost
        EXPECT_EQ(ModelCount(first), 2);
    }
}

TEST_F(ViewEditCommandsTest, AClipboardCommandEndsTurningWithTheMouseAsAnUndoStepOfItsOwn) {
    CGLConveyer* conveyor = Conveyor(first, 1, 0.0f);
    Doc(first).SelectElement(conveyor);
    CKorvexView* view = ViewOf(first);
    ASSERT_TRUE(Run(CKorvexView::ID_ROTATE_BY_MOUSE));
    view->OnMouseMove(0, 100, 50);
    view->OnMouseMove(0, 100, 40);
    const float turned = conveyor->GetYRotation();
    ASSERT_NE(turned, 0.0f);
    Doc(first).SelectElement(conveyor);
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_COPY));
    EXPECT_EQ(view->m_bRotateByMouse, 0);
    view->OnMouseMove(0, 100, 20);
    EXPECT_FLOAT_EQ(conveyor->GetYRotation(), turned);
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_PASTE));
    ASSERT_EQ(ModelCount(first), 2);
    // The paste and the turn are undone one after the other.
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_UNDO));
    EXPECT_EQ(ModelCount(first), 1);
    EXPECT_FLOAT_EQ(conveyor->GetYRotation(), turned);
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_UNDO));
    EXPECT_FLOAT_EQ(conveyor->GetYRotation(), 0.0f);
}

TEST_F(ViewEditCommandsTest, ClipboardFailuresShowTheirMessagesAndChangeNothing) {
    CGLConveyer* conveyor = Conveyor(first, 1, 0.0f);
    // Only text on the clipboard and no bar edit box focused: the item is greyed, and the command
    // (a key press that comes before the menu's update) reads nothing.
    ui.SetClipboardFormats({CF_TEXT});
    EXPECT_FALSE(Enabled(CKorvexView::ID_EDIT_PASTE));
    CKorvexView* view = ViewOf(first);
    view->OnEditPaste();
    EXPECT_EQ(Boxes(), std::vector<CString>{"不能从剪贴板度取数据"});
    EXPECT_EQ(ModelCount(first), 1);
    EXPECT_TRUE(ui.EditOperations().empty());
    EXPECT_EQ(ViewOf(first)->m_bFollowMouse, 0);

    // Another program holds the clipboard: neither paste nor cut gets through, and the cut
    // conveyor stays.
    ui.SetClipboardHeldElsewhere(true);
    view->OnEditPaste();
    Doc(first).SelectElement(conveyor);
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_CUT));
    EXPECT_EQ(Boxes(), (std::vector<CString>{"不能从剪贴板度取数据", "不能打开剪贴板。", "不能打开剪贴板。"}));
    EXPECT_EQ(ModelCount(first), 1);
    EXPECT_TRUE(Doc(first).IsInModel(conveyor));
    EXPECT_FALSE(ui.IsClipboardOpen());
}

TEST_F(ViewEditCommandsTest, AFocusedBarEditBoxTakesCopyPasteAndUndoButRedoGoesToTheModel) {
    CGLConveyer* conveyor = Conveyor(first, 1, 0.0f);
    // A model edit to undo and redo: the 180-degree turn.
    Doc(first).SelectElement(conveyor);
    ASSERT_TRUE(Run(CKorvexView::ID_ROTATE_180));
    ASSERT_FLOAT_EQ(conveyor->GetYRotation(), 180.0f);

    static const int field = 0;  // stands for the location bar's X field
    ui.SetFocusWindow({&field, {UiWindowKind::DialogBar, UiWindowKind::Frame}});
    ui.SetClipboardFormats({CF_TEXT});
    EXPECT_TRUE(Enabled(CKorvexView::ID_EDIT_COPY));
    EXPECT_TRUE(Enabled(CKorvexView::ID_EDIT_PASTE));
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_COPY));
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_PASTE));
    ui.SetEditCanUndo(&field, true);
    EXPECT_TRUE(Enabled(CKorvexView::ID_EDIT_UNDO));
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_UNDO));
    using Op = UiEditOperation;
    std::vector<Op> ops;
    for (const auto& r : ui.EditOperations()) {
        EXPECT_EQ(r.window, &field);
        ops.push_back(r.op);
    }
    EXPECT_EQ(ops, (std::vector<Op>{Op::EmptyUndoBuffer, Op::Copy, Op::EmptyUndoBuffer, Op::Paste, Op::Undo,
                                    Op::EmptyUndoBuffer}));
    // The model kept its clipboard-free state and its turn.
    EXPECT_FALSE(ui.IsClipboardFormatAvailable(PrivateFormat()));
    EXPECT_EQ(ModelCount(first), 1);
    EXPECT_FLOAT_EQ(conveyor->GetYRotation(), 180.0f);

    // The edit box has nothing more to undo: undo reaches the model; redo always does.
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_UNDO));
    EXPECT_FLOAT_EQ(conveyor->GetYRotation(), 0.0f);
    EXPECT_TRUE(Enabled(CKorvexView::ID_EDIT_REDO));
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_REDO));
    EXPECT_FLOAT_EQ(conveyor->GetYRotation(), 180.0f);
    EXPECT_EQ(ui.EditOperations().size(), ops.size());
}

TEST_F(ViewEditCommandsTest, MultipleCopyPastesCopyIAtITimesTheSpacingsWithoutFollowingTheMouse) {
    Doc(first).SetUnitCodes(0, 0, 0);  // mm
    CGLConveyer* source = Conveyor(first, 1, 2.0f, -1.0f);
    source->SetPosition(2.0f, 0.3f, -1.0f);
    Doc(first).SelectElement(source);
    ScriptCopyDialog("3", "1000");
    const int undo = Doc(first).GetUndoManager()->GetUndoCount();
    ASSERT_TRUE(Run(CKorvexView::ID_MULTIPLE_COPY));
    ASSERT_EQ(ModelCount(first), 4);
    std::vector<float> xs;
    for (CObject* o : Doc(first).GetModelList()) {
        auto* e = static_cast<CGLElement*>(o);
        if (e == source) continue;
        xs.push_back(e->GetX());
        EXPECT_FLOAT_EQ(e->GetY(), 0.3f);
        EXPECT_FLOAT_EQ(e->GetZ(), -1.0f);
    }
    EXPECT_EQ(xs, (std::vector<float>{3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(Doc(first).GetUndoManager()->GetUndoCount(), undo + 3);  // one paste per copy
    EXPECT_EQ(ViewOf(first)->m_bFollowMouse, 0);
    EXPECT_TRUE(Boxes().empty());

    // Nothing selected: OK stays disabled and the dialog is cancelled; nothing is pasted.
    Doc(first).ClearSelection();
    ui.ScriptModal([](CDialog& d) {
        EXPECT_FALSE(d.IsControlEnabled(IDOK));
        d.UserClick(IDCANCEL);
    });
    EXPECT_FALSE(Enabled(CKorvexView::ID_MULTIPLE_COPY));
    ViewOf(first)->OnMultipleCopy();
    EXPECT_EQ(ModelCount(first), 4);
}

TEST_F(ViewEditCommandsTest, MultipleCopyOfARackInAStockStartsFromTheStocksPosition) {
    Doc(first).SetUnitCodes(0, 0, 0);  // mm
    auto* stock = new CGLStock(10.0f, 0.0f, 5.0f, "STOCK_00001", 1, &Doc(first));
    Doc(first).AddElement(stock, TRUE);
    auto* rack = new CGLRack;
    rack->SetDeviceNameEx("RACK_00002", FALSE);
    Doc(first).AddElement(rack, TRUE);
    ASSERT_EQ(stock->AddMember(rack), 1);
    rack->SetBayCount(7);
    rack->SetCellLength(1.3f);
    rack->ApplyProperties();
    Doc(first).SelectElement(rack);
    ScriptCopyDialog("2", "1000");
    ASSERT_TRUE(Run(CKorvexView::ID_MULTIPLE_COPY));
    std::vector<CGLRack*> copies;
    for (CObject* o : Doc(first).GetModelList())
        if (auto* r = DynamicDownCast<CGLRack>(o); r && r != rack) copies.push_back(r);
    ASSERT_EQ(copies.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // Copies stand in the stock too, one and two spacings from its origin.
        EXPECT_EQ(copies[size_t(i)]->GetParent(), stock) << i;
        float x = 0, y = 0, z = 0;
        copies[size_t(i)]->LocalToWorld(0.0f, 0.0f, 0.0f, &x, &y, &z);
        EXPECT_NEAR(x, 10.0f + float(i + 1), 1e-5f) << i;
        EXPECT_NEAR(z, 5.0f, 1e-5f) << i;
        EXPECT_EQ(copies[size_t(i)]->GetBayCount(), 7) << i;
        EXPECT_FLOAT_EQ(copies[size_t(i)]->GetCellLength(), 1.3f) << i;
        EXPECT_NEAR(copies[size_t(i)]->GetLength(), 7 * 1.3f + 0.05f, 1e-5f) << i;
    }
    EXPECT_TRUE(Boxes().empty());
}

// The model stands in a folder of its own, apart from the folder the program works in: its library
// folder lies beside it.
class DeviceLibraryTest : public ViewEditCommandsTest {
protected:
    DeviceLibraryTest() {
        fs::create_directories(scratch.path() / "models" / "数据库");
        Doc(first).SetPathName((scratch.path() / "models" / "a.emu").string().c_str());
        working = fs::current_path();
        Conveyor(first, 1, 0.0f);
        Conveyor(first, 2, 3.0f);
        one = Stream({1});
        two = Stream({1, 2});
        while (!Doc(first).GetModelList().IsEmpty())
            Doc(first).RemoveElement(static_cast<CGLElement*>(Doc(first).GetModelList().GetTail()), 0);
        start = scratch.path() / "models";
    }
    std::vector<uint8_t> Stream(std::vector<int> numbers) {
        for (int n : numbers) Doc(first).SelectElement(Doc(first).FindElementByNumber(n));
        CArchive out;
        out.m_pDocument = &Doc(first);
        Doc(first).CopySelection(out);
        return out.TakeBuffer();
    }
    CString Library(const char* name, const std::vector<uint8_t>& bytes) {
        const fs::path path = start / "数据库" / name;
        EXPECT_TRUE(fw::WriteFileBytes(path.string(), bytes));
        return CString(path.string().c_str());
    }
    ScratchDir scratch;
    std::vector<uint8_t> one, two;
    fs::path start, working;
};

TEST_F(DeviceLibraryTest, ALibraryFileIsChosenInTheLibraryFolderPlacedAtTheMouseAndFollowsIt) {
    ui.AnswerFile(Library("two.prt", two));
    // The dialog starts in the library folder; the program's working folder stays as it is, also
    // while the dialog is open.
    std::vector<fs::path> foldersWhileChoosing;
    ui.SetLogSink([&](const CString& line) {
        if (line.Find("FileDialog") == 0) foldersWhileChoosing.push_back(fs::current_path());
    });
    ASSERT_TRUE(Run(CKorvexView::ID_OPEN_DEVICE_LIBRARY));
    ui.SetLogSink(nullptr);
    EXPECT_EQ(foldersWhileChoosing, std::vector<fs::path>{working});
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    const FileDialogRequest& request = ui.FileRequests().back();
    EXPECT_EQ(fs::path(request.initialDir.str()), start / "数据库");
    EXPECT_EQ(request.defaultExt, "prt");
    EXPECT_EQ(request.filter, "parts files (*.prt)|*.prt|All Files (*.*)|*.*||");
    EXPECT_EQ(fs::current_path(), working);
    ASSERT_EQ(ModelCount(first), 2);
    // The current element, the last one selected, lands under the mouse; the other keeps its
    // distance.
    EXPECT_NEAR(Last(first)->GetX(), 5.0f, 0.05);
    EXPECT_NEAR(Last(first)->GetZ(), 3.0f, 0.05);
    EXPECT_FLOAT_EQ(Last(first)->GetX() - static_cast<CGLElement*>(Doc(first).GetModelList().GetHead())->GetX(), 3.0f);
    EXPECT_EQ(ViewOf(first)->m_bFollowMouse, 1);
    EXPECT_TRUE(Boxes().empty());

    // Cancel loads nothing and also leaves the current directory as it was.
    ui.AnswerFile(std::nullopt);
    ASSERT_TRUE(Run(CKorvexView::ID_OPEN_DEVICE_LIBRARY));
    EXPECT_EQ(fs::current_path(), working);
    EXPECT_EQ(ModelCount(first), 2);
}

TEST_F(DeviceLibraryTest, OnlyAPrtFileIsLoadedAndADamagedOneKeepsWhatWasReadWhole) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int added;
        const char* message;  // the start of the message shown, or null
    } cases[] = {
        {"x.PRT", two, 0, "Invalid file name."},
        {"x.prt.txt", two, 0, "Invalid file name."},
        // Cut inside the second conveyor's record: the first one was read whole.
        {"cut.prt", std::vector<uint8_t>(two.begin(), two.begin() + long(one.size()) + 8), 1, "Failed to open document."},
        {"empty.prt", {}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = Library(c.name, c.bytes);
        const int before = ModelCount(first);
        const size_t boxes = ui.MessageBoxes().size();
        ui.AnswerFile(path);
        ASSERT_TRUE(Run(CKorvexView::ID_OPEN_DEVICE_LIBRARY));
        EXPECT_EQ(ModelCount(first), before + c.added);
        EXPECT_EQ(fs::current_path(), working);
        ASSERT_EQ(ui.MessageBoxes().size(), boxes + (c.message ? 1 : 0));
        if (!c.message) continue;
        const CString& text = ui.MessageBoxes().back().text;
        EXPECT_EQ(text.Find(c.message), 0) << text.c_str();
        if (c.added) {
            EXPECT_NE(text.Find(path), -1) << text.c_str();
        }
    }
    // A path that cannot be read is reported with it.
    ui.AnswerFile(CString((start / "数据库" / "missing.prt").string().c_str()));
    ASSERT_TRUE(Run(CKorvexView::ID_OPEN_DEVICE_LIBRARY));
    EXPECT_NE(ui.MessageBoxes().back().text.Find("missing.prt"), -1);
}

TEST_F(ViewEditCommandsTest, Rotate180TurnsTheSelectionAsOneUndoStep) {
    CGLConveyer* a = Conveyor(first, 1, 0.0f);
    CGLConveyer* b = Conveyor(first, 2, 3.0f);
    a->SetYRotation(30.0f);
    b->SetYRotation(-170.0f);
    Doc(first).SelectElement(a);
    Doc(first).SelectElement(b);
    const int undo = Doc(first).GetUndoManager()->GetUndoCount();
    ASSERT_TRUE(Run(CKorvexView::ID_ROTATE_180));
    // A turn keeps its angle within one turn either way: 210 is the heading of -150.
    EXPECT_FLOAT_EQ(a->GetYRotation(), 210.0f);
    EXPECT_FLOAT_EQ(b->GetYRotation(), 10.0f);
    EXPECT_EQ(Doc(first).GetUndoManager()->GetUndoCount(), undo + 1);
    ASSERT_TRUE(Run(CKorvexView::ID_EDIT_UNDO));
    EXPECT_FLOAT_EQ(a->GetYRotation(), 30.0f);
    EXPECT_FLOAT_EQ(b->GetYRotation(), -170.0f);
}

TEST_F(ViewEditCommandsTest, GroupCommandsActOnTheOutermostGroup) {
    CGLConveyer* a = Conveyor(first, 1, 0.0f);
    CGLConveyer* b = Conveyor(first, 2, 3.0f);
    CGLConveyer* c = Conveyor(first, 3, 6.0f);
    Doc(first).SelectElement(a);
    Doc(first).SelectElement(b);
    ASSERT_TRUE(Run(CMainFrame::ID_EDIT_GROUP));
    auto* group = dynamic_cast<CGLGroup*>(a->GetGroup());
    ASSERT_NE(group, nullptr);

    // The group alone: its property sheet opens (left open, it changes nothing yet); with two
    // items selected nothing opens.
    Doc(first).ClearSelection();
    Doc(first).SelectElement(group);
    Doc(first).SetModifiedFlag(FALSE);
    ASSERT_TRUE(Run(CKorvexView::ID_GROUP_PROPERTIES));
    ASSERT_EQ(ui.OpenSheets().size(), 1u);
    EXPECT_FALSE(Doc(first).IsModified());
    // A member picked selects its group too: with the group and another device, two items.
    Doc(first).ClearSelection();
    Doc(first).SetModifiedFlag(FALSE);
    Doc(first).SelectElement(a);
    Doc(first).SelectElement(group);
    Doc(first).SelectElement(c);
    ASSERT_EQ(Doc(first).CountSelectedItems(), 2);
    ASSERT_TRUE(Run(CKorvexView::ID_GROUP_PROPERTIES));
    EXPECT_EQ(ui.OpenSheets().size(), 1u);
    EXPECT_FALSE(Doc(first).IsModified());

    // Hiding a member hides its group; an ungrouped drawn device hides itself.
    ASSERT_TRUE(Run(CKorvexView::ID_GROUP_HIDE));
    EXPECT_FALSE(group->IsVisible());
    EXPECT_FALSE(c->IsVisible());
    EXPECT_TRUE(a->IsVisible());
    ASSERT_TRUE(Run(CKorvexView::ID_GROUP_SHOW));
    EXPECT_TRUE(group->IsVisible());
    EXPECT_TRUE(c->IsVisible());
}

TEST_F(ViewEditCommandsTest, ConveyorSpeedChangeShowsTheSelectionsSpeedAndSetsItOnAllSelectedConveyors) {
    CGLConveyer* a = Conveyor(first, 1, 0.0f);
    CGLConveyer* b = Conveyor(first, 2, 3.0f);
    a->SetSpeed(0.5f);
    b->SetSpeed(0.8f);
    Doc(first).SelectElement(a);
    Doc(first).SelectElement(b);
    using D = CChangeVariableDialog;
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        ui.ScriptModal([ok](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(D::IDC_LABEL), "传送带速度");
            EXPECT_FLOAT_EQ(float(atof(d.GetDlgItemText(D::IDC_VALUE).c_str())), 0.8f);
            d.UserSetText(D::IDC_VALUE, "1.2");
            d.UserClick(ok ? IDOK : IDCANCEL);
        });
        ASSERT_TRUE(Run(CKorvexView::ID_CHANGE_CONVEYOR_SPEED));
        EXPECT_FLOAT_EQ(a->GetSpeed(), ok ? 1.2f : 0.5f);
        EXPECT_FLOAT_EQ(b->GetSpeed(), ok ? 1.2f : 0.8f);
    }
    // The workers' parameters leave conveyors alone.
    ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(D::IDC_LABEL), "步行速度");
        d.UserSetText(D::IDC_VALUE, "3");
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(Run(CKorvexView::ID_CHANGE_WALKING_SPEED));
    EXPECT_FLOAT_EQ(a->GetSpeed(), 1.2f);
}

}  // namespace
