// The document's commands on the whole model and on the current device, through the main frame's
// real menus and command table: dropping stale links, the XML device-parameter file, the
// status-colour switch, the unsupported-device message, the placements that create nothing, the
// devices' own direction, street-type and file-reset operations, and the device rows that other
// parts of the program add to the same table.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <functional>
#include <vector>

#include "TestFrameHost.h"
#include "app/ChildFrame.h"
#include "app/DeviceCommDlg.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "common/ParamTestDevice.h"
#include "common/ScratchDir.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "core/undo/UndoManager.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/merges/GLInsertBelt.h"
#include "core/ElementContextMenus.h"
#include "core/Message.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/GLEditLocationBox.h"
#include "devices/storage/stores/GLReserver.h"
#include "fw/ui/ContextMenuHost.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLOriconSourceBlender.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/GLCamera.h"
#include "view/KorvexView.h"
#include "view/LightDialog.h"
#include "wms/GLBarcodeInfoConverter.h"

namespace {

using Doc = CKorvexDoc;

// A device that counts how often the document runs each of its own operations.
class CountingDevice : public CGLElement {
public:
    // Two of the tested commands, ID_CHANGE_TAKE_OUT_DIRECTION and ID_CHANGE_ARRANGE_DIRECTION,
    // end in this one method, so takeOut grows by two when every command runs once.
    void ChangeTakeOutDirection() override { ++takeOut; }
    void ToggleArrangeDirectionDisplay() override { ++marker; }
    void CycleStreetType() override { ++streetType; }
    // Despite its name this is the operation that ID_RESET_DATA_FILE runs on the current device,
    // so its calls are counted as file resets.
    void GetDataFilePath() override { ++fileReset; }
    int takeOut = 0, marker = 0, streetType = 0, fileReset = 0;
};

// An undo step that does nothing.
class NoOpUndo : public CUndoCommand {
public:
    // The step reports success without touching anything. It serves as a marker on the undo stack:
    // if a command clears the stack, CanUndo turns false.
    int Undo() override { return 1; }
    int Redo() override { return 1; }
};

// Starts the whole application on headless hosts, so that a test drives the real frame, menus and
// command table. Commands act on the active document and its current element, so a test first
// calls NewModel, then Current, then executes a command id and looks at the model. Answers to
// dialogs and pop-up menus are queued before the command that asks for them, since the question is
// put and answered inside that call.
class DocumentDeviceCommandsTest : public ::testing::Test {
protected:
    // A fatal ASSERT cannot be used in a constructor, so a failed start is recorded with EXPECT
    // and the test body still runs.
    DocumentDeviceCommandsTest() : scope(ui) {
        app.SetViewClass(RUNTIME_CLASS(CKorvexView));
        EXPECT_TRUE(app.InitInstance(host, {}));
    }
    // The destructor's body runs before any member is destroyed, so the application shuts down
    // while the hosts and the scratch folder still exist.
    ~DocumentDeviceCommandsTest() override { app.ExitInstance(); }

    CMainFrame& Frame() { return *app.GetMainFrame(); }
    const CCommandTable& Commands() { return Frame().GetModel().commands; }
    // Runs the real File New command and answers the document that is active afterwards. A second
    // call makes another document active, and from then on Commands() and Current work on that
    // one.
    Doc& NewModel() {
        EXPECT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_NEW));
        return app.GetActiveDocument()->GetDocument();
    }
    // The caption of the menu-bar pop-up that holds the id, or "" when none does.
    CString PopupHolding(UINT id) {
        // Looks at the direct items of a pop-up only: an id inside a sub-menu gives "" here.
        // InMenu searches the deeper levels.
        for (const MenuItem& popup : Frame().GetModel().menu.Popups())
            for (const MenuItem& item : popup.items)
                if (item.id == id) return popup.text;
        return "";
    }

    // Adds the element to the model, drawn, and makes it the only selected (current) one.
    template <class T>
    T* Current(T* element, const char* name) {
        // Needs an open model, because the active document is dereferenced without a check: call
        // NewModel first.
        Doc& doc = app.GetActiveDocument()->GetDocument();
        element->SetDeviceNameEx(name, FALSE);
        element->SetDrawable(1);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        // SelectElement comes after the clearing, so an element selected earlier does not stay
        // selected beside the new one.
        doc.ClearSelection();
        doc.SelectElement(element);
        return element;
    }
    // How many model elements are of the class.
    template <class T>
    int CountOf() {
        int n = 0;
        // An object of another class casts to null and adds 0, so the whole model list can be
        // walked whatever it holds.
        for (CObject* o : app.GetActiveDocument()->GetDocument().GetModelList()) n += DynamicDownCast<T>(o) ? 1 : 0;
        return n;
    }
    // Whether some pop-up of the menu bar (at any depth) holds the id.
    bool InMenu(UINT id) {
        // The search calls itself for sub-menus. A lambda held in an auto variable could not name
        // itself, hence the std::function captured by reference.
        std::function<bool(const MenuItem&)> holds = [&](const MenuItem& item) {
            // The kind is tested along with the id, so an entry that is not a command does not
            // count even if its id field has the same number.
            if (item.kind == MenuItem::Kind::Command && item.id == id) return true;
            for (const MenuItem& sub : item.items)
                if (holds(sub)) return true;
            return false;
        };
        for (const MenuItem& popup : Frame().GetModel().menu.Popups())
            if (holds(popup)) return true;
        return false;
    }

    // Members are built in this order and destroyed in reverse. The scope takes ui in the
    // constructor's initializer, so ui must stand before it; app stands last and so goes first,
    // while the hosts it was started with are still alive.
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
};

// Checks the menu place of the commands and the two enabling rules: the log options work with no
// model open, while the parameter file command is disabled until NewModel has run.
TEST_F(DocumentDeviceCommandsTest, TheCommandsAreInTheMenusAndNeedAModel) {
    EXPECT_EQ(PopupHolding(Doc::ID_SAVE_PARAMETERS_XML), "文件(&F)");
    EXPECT_EQ(PopupHolding(Doc::ID_READ_PARAMETERS_XML), "文件(&F)");
    EXPECT_EQ(PopupHolding(Doc::ID_DROP_STALE_CONNECTIONS), "环境(&R)");
    EXPECT_EQ(PopupHolding(33799), "环境(&R)");  // the worker distance window
    EXPECT_EQ(PopupHolding(33754), "环境(&R)");  // every job manager reads its job files again
    EXPECT_EQ(PopupHolding(32850), "环境(&R)");  // the log options
    EXPECT_TRUE(Commands().Update(32850).m_bEnabled);
    EXPECT_FALSE(Commands().Update(Doc::ID_SAVE_PARAMETERS_XML).m_bEnabled);
    NewModel();
    // Update asks the command table for the state without executing anything, so no dialog opens
    // and the model stays empty during this loop.
    for (UINT id : {33707u, 33653u, 33654u, 33723u, 33722u, 33730u, 33685u, 33820u, 32907u, 33656u, 33699u, 33804u,
                    33805u, 33321u, 33639u, 33693u, 33694u, 33703u, 33152u, 33725u, 33658u, 33753u, 33650u,
                    33799u, 33186u, 33223u, 33226u, 33727u, 33609u, 33616u, 33638u, 33764u, 33765u, 33732u,
                    33733u, 33734u, 33647u, 33754u})
        EXPECT_TRUE(Commands().Update(id).m_bEnabled) << id;
}

// The step length and the undo entry are set beforehand as markers: a cancelled file dialog must
// leave both as they were and must not bring up a message.
TEST_F(DocumentDeviceCommandsTest, TheSimulationDefinitionCommandAsksForTheFileAndACancelChangesNothing) {
    EXPECT_EQ(PopupHolding(33647), "文件(&F)");
    EXPECT_FALSE(Commands().Update(33647).m_bEnabled);
    Doc& doc = NewModel();
    doc.SetFixedStep(5.0);
    doc.GetUndoManager()->AddToUndo(new NoOpUndo);
    // An empty optional stands for the user's cancel; a string would stand for the chosen file.
    ui.AnswerFile(std::nullopt);
    ASSERT_TRUE(Commands().Execute(33647));
    ASSERT_FALSE(ui.FileRequests().empty());
    const FileDialogRequest& request = ui.FileRequests().back();
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.filter, "SimulationMaster Files (*.xml)|*.xml|All Files (*.*)|*.*||");
    EXPECT_EQ(request.fileName, "SimulationMasterFile.xml");
    EXPECT_EQ(request.defaultExt, "xml");
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(doc.GetFixedStep(), 5.0);
    EXPECT_TRUE(doc.GetUndoManager()->CanUndo());
}

// The links are mixed on purpose: a points forward to the stranger and back to b, and b holds a
// control link to the stranger. The command has to drop the two links to the stranger and keep the
// one between model elements.
TEST_F(DocumentDeviceCommandsTest, DroppingStaleLinksLeavesNoElementReferringOutsideTheModel) {
    Doc& doc = NewModel();
    auto* a = new CGLElement;
    a->SetDeviceNameEx("A", FALSE);
    auto* b = new CGLElement;
    b->SetDeviceNameEx("B", FALSE);
    doc.AddElement(a, TRUE);
    doc.AddElement(b, TRUE);
    auto* stale = new CGLElement;  // read from a file but never entered in the model: the check deletes it
    stale->SetDeviceNameEx("GHOST", FALSE);
    a->SetNextDevice(stale);
    a->SetPreviousDevice(b);
    b->AddControlLink1("ControlConnect1", stale);
    ASSERT_TRUE(Commands().Execute(Doc::ID_DROP_STALE_CONNECTIONS));
    // The pointer to the stranger must not be used after the command, since the element is gone;
    // the checks look only at a and b.
    EXPECT_EQ(a->GetNextDevice(), nullptr);
    EXPECT_EQ(a->GetPreviousDevice(), b);
    EXPECT_TRUE(b->GetControlLinks1().IsEmpty());
    EXPECT_EQ(doc.GetModelList().GetCount(), 2);
}

TEST_F(DocumentDeviceCommandsTest, TheWarehouseCommandsSayTheDeviceIsNotSupported) {
    NewModel();
    for (UINT id : {Doc::ID_WAREHOUSE, Doc::ID_UNSUPPORTED_DEVICE}) ASSERT_TRUE(Commands().Execute(id));
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "不支持此设备。");
    EXPECT_EQ(ui.MessageBoxes()[1].text, "不支持此设备。");
}

// The check mark belongs to the document and not to the frame: it reads 1 for the first model and
// 0 again once a second model is active.
TEST_F(DocumentDeviceCommandsTest, TheStatusColourSwitchIsCheckMarkedAndStartsOffInEachModel) {
    Doc& first = NewModel();
    EXPECT_EQ(Commands().Update(Doc::ID_STATUS_COLOUR).m_nCheck, 0);
    ASSERT_TRUE(Commands().Execute(Doc::ID_STATUS_COLOUR));
    EXPECT_TRUE(first.IsStatusColourOn());
    EXPECT_EQ(Commands().Update(Doc::ID_STATUS_COLOUR).m_nCheck, 1);
    // The new model becomes the active document, so the same Update call now reads its switch,
    // which starts off.
    NewModel();
    EXPECT_EQ(Commands().Update(Doc::ID_STATUS_COLOUR).m_nCheck, 0);
}

TEST_F(DocumentDeviceCommandsTest, TheXmlParameterFileIsSavedAndReadBackFromTheFileMenu) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    Doc& doc = NewModel();
    auto* device = new CParamTestDevice("CV_00001");
    doc.AddElement(device, TRUE);
    device->SetLength(5.0f);
    ui.AnswerFile(CString("params.xml"));
    ASSERT_TRUE(Commands().Execute(Doc::ID_SAVE_PARAMETERS_XML));
    EXPECT_FALSE(ui.FileRequests().back().open);
    // The length is moved from the saved 5 to 7 first; without this the final check for 5 would
    // pass even if reading the file did nothing.
    device->SetLength(7.0f);
    ui.AnswerFile(CString("params.xml"));
    ASSERT_TRUE(Commands().Execute(Doc::ID_READ_PARAMETERS_XML));
    EXPECT_TRUE(ui.FileRequests().back().open);
    EXPECT_FLOAT_EQ(device->GetLength(), 5.0f);
}

// Each command arms a pending placement and the click ends it, yet the model stays empty, no undo
// step is recorded and the running number stays 0, so no device number is used up.
TEST_F(DocumentDeviceCommandsTest, ThePlacementsThatCreateNothingArmAClickThatAddsNothing) {
    Doc& doc = NewModel();
    for (UINT id : Doc::kEmptyPlacementCommands) {
        ASSERT_TRUE(Commands().Execute(id));
        EXPECT_TRUE(doc.IsPlacementPending()) << id;
        doc.OnPlacementClick();
        EXPECT_FALSE(doc.IsPlacementPending()) << id;
    }
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), 0);
    EXPECT_EQ(doc.GetRunningNumber(), 0);
}

TEST_F(DocumentDeviceCommandsTest, TheDeviceOperationsRunOnTheCurrentElementOnly) {
    Doc& doc = NewModel();
    CountingDevice* device = Current(new CountingDevice, "DEVICE");
    // Pairs a command id with a pointer to the counter it should raise, so one loop can check
    // different members of the device.
    const struct {
        UINT id;
        int CountingDevice::*count;
    } cases[] = {
        {Doc::ID_CHANGE_TAKE_OUT_DIRECTION, &CountingDevice::takeOut},
        {Doc::ID_CHANGE_ARRANGE_DIRECTION, &CountingDevice::takeOut},  // the same operation
        {Doc::ID_TOGGLE_ARRANGE_DIRECTION_DISPLAY, &CountingDevice::marker},
        {Doc::ID_CYCLE_STREET_TYPE, &CountingDevice::streetType},
        {Doc::ID_RESET_DATA_FILE, &CountingDevice::fileReset},
    };
    for (const auto& c : cases) {
        // The count is compared with its value just before the command because two rows share
        // takeOut: for the second of them it goes from 1 to 2, not from 0 to 1.
        const int before = device->*c.count;
        ASSERT_TRUE(Commands().Execute(c.id)) << c.id;
        EXPECT_EQ(device->*c.count, before + 1) << c.id;
    }
    // The sum shows that no command also ran another operation: five commands give takeOut 2 and
    // the other three counters 1 each, 5 in all.
    EXPECT_EQ(device->takeOut + device->marker + device->streetType + device->fileReset, 5);

    // Nothing is current: every command does nothing.
    doc.ClearSelection();
    // Execute still answers true with nothing current: the command is handled, it just finds no
    // device to work on. The sum therefore stays at 5.
    for (const auto& c : cases) ASSERT_TRUE(Commands().Execute(c.id)) << c.id;
    EXPECT_EQ(device->takeOut + device->marker + device->streetType + device->fileReset, 5);

    // A device without the operations keeps them as they are (the base does nothing).
    CGLElement* plain = Current(new CGLElement, "PLAIN");
    for (const auto& c : cases) ASSERT_TRUE(Commands().Execute(c.id)) << c.id;
    EXPECT_EQ(plain->GetName(), "PLAIN");
    EXPECT_EQ(device->takeOut + device->marker + device->streetType + device->fileReset, 5);
}

TEST_F(DocumentDeviceCommandsTest, TheFileResetPutsTheBlendersBarcodeFileBackToItsDefault) {
    NewModel();
    auto* blender = Current(new CGLOriconSourceBlender, "BLENDER");
    // Both values are moved away from their defaults first, so that the reset has something
    // visible to undo: the switch goes from 1 back to 0 and the name back to Barcode.dat.
    blender->SetBarcodeFileEnabled(1);
    blender->SetBarcodeFileName("codes.dat");
    ASSERT_TRUE(Commands().Execute(Doc::ID_RESET_DATA_FILE));
    EXPECT_EQ(blender->GetBarcodeFileEnabled(), 0);
    EXPECT_EQ(blender->GetBarcodeFileName(), "Barcode.dat");
}

// The device rows of other parts of the program are reached through the same frame table.
TEST_F(DocumentDeviceCommandsTest, TheBeltCameraLightAndPropertyBarRowsAreReachedThroughTheFrame) {
    Doc& doc = NewModel();
    EXPECT_TRUE(InMenu(CKorvexView::ID_LIGHT_SETTINGS));
    for (UINT id : {33236u, 32902u, UINT(CKorvexView::ID_LIGHT_SETTINGS)})
        EXPECT_TRUE(Commands().Update(id).m_bEnabled) << id;

    // 33236: the straight conveyor's pop-up offers it right after the connection through a belt,
    // and choosing it puts one insert belt on the conveyor, however often it is chosen.
    auto* conveyor = Current(new CGLConveyer(5.0f, 0.0f, 0.0f, "CV", 1, &doc), "CV_00001");
    conveyor->SetLength(10.0f);
    CHeadlessContextMenuHost menus;
    // The earlier host is kept and put back after the loop, because menus is a local object and
    // the global host pointer would otherwise outlive it.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    // The item is chosen twice so that the count of one belt below proves that a second choice
    // adds nothing.
    for (int i = 0; i < 2; ++i) {
        menus.AnswerPopupMenu(33236);
        conveyor->GetContextMenu(nullptr, 0, 0);
    }
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    const std::vector<UINT>& items = menus.PopupMenus()[0].ids;
    const auto belt = std::find(items.begin(), items.end(), 33236u);
    ASSERT_NE(belt, items.end());
    // The item must not be the first one, since the next check reads the entry before it.
    ASSERT_NE(belt, items.begin());
    EXPECT_EQ(*(belt - 1), 33235u);
    // ids and texts run in parallel, so the position found in one gives the caption in the other.
    EXPECT_EQ(menus.PopupMenus()[0].texts[size_t(belt - items.begin())], "插放传送带");
    EXPECT_TRUE(menus.PopupMenus()[0].greyed.empty());
    EXPECT_EQ(CountOf<CGLInsertBelt>(), 1);
    // The belt is looked for twice: in the model list, and as the one child of the conveyor, which
    // shows that it was attached and not just added.
    ASSERT_EQ(conveyor->GetChildList2()->GetCount(), 1);
    EXPECT_NE(DynamicDownCast<CGLInsertBelt>(static_cast<CObject*>(conveyor->GetChildList2()->GetHead())), nullptr);

    // 32902: one camera on a box.
    auto* box = Current(new CGLBox(0.0f, 0.0f, 3.0f, "BOX_00002", "", 2, 0.4f, 0.5f, 0.4f, 1.0f, 0.0f, 0.0f, nullptr),
                        "BOX_00002");
    ASSERT_TRUE(Commands().Execute(32902));
    // The second run must not add another camera: the model still holds one, and it is the box's
    // attached child.
    ASSERT_TRUE(Commands().Execute(32902));
    ASSERT_EQ(CountOf<CGLCamera>(), 1);
    EXPECT_NE(DynamicDownCast<CGLCamera>(box->GetAttachedChild()), nullptr);

    // 33774: the light dialog of the active view.
    ASSERT_TRUE(Commands().Execute(CKorvexView::ID_LIGHT_SETTINGS));
    int lightDialogs = 0;
    for (CDialog* d : ui.OpenDialogs()) lightDialogs += dynamic_cast<CLightDialog*>(d) ? 1 : 0;
    EXPECT_EQ(lightDialogs, 1);

    // 1528: the property bar's fields go to the selection.
    Frame().MDIGetActive()->ShowSelectionInBars();
    CDeviceCommDlg& bar = Frame().GetPropertyBar();
    // The field counts in thousandths of the element's unit: 1500 typed here becomes an x of 1.5.
    ASSERT_TRUE(bar.UserSetText(CDeviceCommDlg::IDC_POS_X, "1500"));
    // Earlier steps of this test have already changed the model. The flag is cleared here so that
    // the last check can only be met by the apply command.
    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(Commands().Execute(CDeviceCommDlg::IDC_APPLY));
    EXPECT_FLOAT_EQ(box->GetX(), 1.5f);
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace

// Follows one rack cell, bank 1, bay 3, level 2, through the location commands: 33595 makes the
// cell invalid and 33594 makes it valid again. Both act on the current element and change a cell
// only when that element is a location marker.
TEST_F(DocumentDeviceCommandsTest, TheLocationCommandsSwitchTheCurrentBoxCellAndNothingElse) {
    Doc& doc = NewModel();
    for (UINT id : {33593u, 33594u, 33595u}) EXPECT_TRUE(Commands().Update(id).m_bEnabled) << id;
    auto* crane = Current(new CGLCrane, "CRANE_00001");
    crane->SetBayCount(4);
    crane->SetLevelCount(3);
    // The rack is laid out again after the counts change. With 4 bays and 3 levels on two banks
    // the crane then shows 2 x 4 x 3 = 24 markers.
    crane->UpdateRackLayout();
    // The location-editing switch shows the markers of the current crane, and hides them again.
    EXPECT_TRUE(Commands().Execute(CGLCrane::ID_TOGGLE_LOCATION_EDITING));
    ASSERT_EQ(crane->GetLocationMarkers().GetCount(), 24);
    EXPECT_TRUE(Commands().Execute(CGLCrane::ID_TOGGLE_LOCATION_EDITING));
    EXPECT_EQ(crane->GetLocationMarkers().GetCount(), 0);
    EXPECT_EQ(crane->GetMarkersShown(), 0);
    EXPECT_TRUE(Commands().Execute(CGLCrane::ID_TOGGLE_LOCATION_EDITING));
    // Hiding the markers emptied the list, so the box must be picked from the list made by this
    // last switch and not from an earlier one.
    ASSERT_EQ(crane->GetLocationMarkers().GetCount(), 24);
    CGLEditLocationBox* box = nullptr;
    for (CObject* o : crane->GetLocationMarkers()) {
        auto* b = static_cast<CGLEditLocationBox*>(o);
        // Picks the marker by its cell and not by its place in the list, so the test does not
        // depend on the order in which markers are made.
        if (b->GetBank() == 1 && b->GetBay() == 3 && b->GetLevel() == 2) box = b;
    }
    ASSERT_NE(box, nullptr);

    // With the crane or nothing current, both do nothing.
    EXPECT_TRUE(Commands().Execute(33595));
    doc.ClearSelection();
    EXPECT_TRUE(Commands().Execute(33595));
    EXPECT_TRUE(crane->IsValidLocation(1, 3, 2));
    EXPECT_EQ(box->GetLocationState(), 0);

    doc.SelectElement(box);
    EXPECT_TRUE(Commands().Execute(33595));
    // The state is kept in two places that must agree: the marker's state becomes 1 and the crane
    // stops accepting the cell.
    EXPECT_EQ(box->GetLocationState(), 1);
    EXPECT_FALSE(crane->IsValidLocation(1, 3, 2));
    EXPECT_TRUE(Commands().Execute(33594));
    EXPECT_TRUE(crane->IsValidLocation(1, 3, 2));

    // The box's context menu offers both and routes the choice through the frame.
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    // The cell is valid again at this point, so the two checks after the pop-up can only be met by
    // the choice made there.
    menus.AnswerPopupMenu(33595);
    box->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    EXPECT_FALSE(crane->IsValidLocation(1, 3, 2));
    EXPECT_EQ(crane->GetCellStatus(1, 3, 2), CGLCrane::kCellDisabled);
}

// Runs the ten shipping commands on one stored pallet and compares the job that each puts in the
// crane's work list. The pallet must be stored first, as the commands find the crane through the
// pallet's parent.
TEST_F(DocumentDeviceCommandsTest, TheShippingCommandsQueueAStoredPalletsJobOnItsCrane) {
    Doc& doc = NewModel();
    auto* crane = Current(new CGLCrane, "CRANE_00001");
    crane->SetBayCount(8);
    crane->SetLevelCount(4);
    crane->UpdateRackLayout();
    auto* pallet = new CGLPallet;
    pallet->SetDeviceNameEx("PALLET_00002", FALSE);
    pallet->SetDocument(&doc);
    // The cell is set before the pallet is handed to the crane and lies inside the rack of 8 bays
    // and 4 levels. The jobs below must carry the same 1, 7 and 4.
    pallet->SetBankBayLevel(1, 7, 4);
    doc.AddElement(pallet, TRUE);
    ASSERT_TRUE(crane->AddPalletToRack(pallet));
    ASSERT_EQ(pallet->GetParent(), crane);
    doc.ClearSelection();
    doc.SelectElement(pallet);

    // The exit numbers do not follow the ids in sequence: 33163 to 33166 give the odd exits 1, 3,
    // 5, 7 and 33167 to 33170 the even ones 2, 4, 6, 8.
    const struct {
        UINT id;
        int type, exit;  // exit -1: no exit number
        const char *destination, *returnTo, *name;
    } rows[] = {
        {32834, 4, 3, "00", "1", ""},  {32844, 1, -1, "", "", "PALLET_00002"}, {33163, 4, 1, "", "", ""},
        {33164, 4, 3, "", "", ""},     {33165, 4, 5, "", "", ""},              {33166, 4, 7, "", "", ""},
        {33167, 4, 2, "", "", ""},     {33168, 4, 4, "", "", ""},              {33169, 4, 6, "", "", ""},
        {33170, 4, 8, "", "", ""},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(Commands().Update(row.id).m_bEnabled) << row.id;
        ASSERT_TRUE(Commands().Execute(row.id)) << row.id;
        ASSERT_EQ(crane->GetWorkList().GetCount(), 1) << row.id;
        // Taking the job off the list hands it to the test, which deletes it, and leaves the list
        // empty, so the count of 1 holds for the next row too.
        std::unique_ptr<CMessage> job(static_cast<CMessage*>(crane->GetWorkList().RemoveHead()));
        EXPECT_EQ(job->GetInt("m_nCraneBankDestination"), 1) << row.id;
        EXPECT_EQ(job->GetInt("m_nCraneBayDestination"), 7) << row.id;
        EXPECT_EQ(job->GetInt("m_nCraneLevelDestination"), 4) << row.id;
        EXPECT_EQ(job->GetInt("m_nMessageType"), row.type) << row.id;
        EXPECT_EQ(job->GetInt("m_nPriority"), 0) << row.id;
        // A missing exit number is told apart from an exit 0 by asking for the value object, which
        // is null when the job has no such field. Of these rows only 32844 has none.
        EXPECT_EQ(job->GetValueObject("m_nCraneExitNO") != nullptr, row.exit >= 0) << row.id;
        if (row.exit >= 0) {
            EXPECT_EQ(job->GetInt("m_nCraneExitNO"), row.exit) << row.id;
        }
        EXPECT_EQ(job->GetString("m_strPalletDestination"), row.destination) << row.id;
        EXPECT_EQ(job->GetString("m_strPalletReturnDestination"), row.returnTo) << row.id;
        EXPECT_EQ(job->GetString("m_strPalletName"), row.name) << row.id;
    }

    // The pallet's own shipping order to an output-mode I/O section reaches the real crane.
    auto* section = new CGLIOSection2;
    section->SetDeviceNameEx("IOSECTION_00003", FALSE);
    section->SetDocument(&doc);
    // Direction 1 is the output mode, which the section needs in order to be offered as a target
    // for the pallet's order.
    section->SetDirection(1);
    doc.AddElement(section, TRUE);
    ASSERT_TRUE(crane->AddIOSection(section));
    doc.SelectElement(pallet);
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    menus.AnswerPopupMenu(40000);
    pallet->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(crane->GetWorkList().GetCount(), 1);
    std::unique_ptr<CMessage> order(static_cast<CMessage*>(crane->GetWorkList().RemoveHead()));
    // This order differs from the jobs of the table above: its type is 6, and its exit number is 0
    // for the one section the crane has.
    EXPECT_EQ(order->GetInt("m_nMessageType"), 6);
    EXPECT_EQ(order->GetInt("m_nCraneExitNO"), 0);
    EXPECT_EQ(order->GetInt("m_nNyuSyukoMode"), 3);
    EXPECT_EQ(order->GetInt("m_nCraneBayDestination"), 7);
}

// Runs the ten commands in four situations that must queue nothing: no current element, a pallet
// without a parent, a pallet whose parent is a conveyor, and the crane itself as the current
// element.
TEST_F(DocumentDeviceCommandsTest, TheShippingCommandsNeedAPalletACraneStores) {
    Doc& doc = NewModel();
    const UINT ids[] = {32834, 32844, 33163, 33164, 33165, 33166, 33167, 33168, 33169, 33170};
    auto runAll = [&] {
        for (UINT id : ids) EXPECT_TRUE(Commands().Execute(id)) << id;
    };
    runAll();  // nothing current
    auto* crane = Current(new CGLCrane, "CRANE_00001");
    auto* loose = Current(new CGLPallet, "PALLET_00002");  // no parent
    runAll();
    auto* conveyor = Current(new CGLConveyer, "STRAIGHT_CONVEYER_00003");
    auto* carried = Current(new CGLPallet, "PALLET_00004");  // on another kind of device
    carried->SetParent(conveyor);
    runAll();
    carried->SetParent(nullptr);
    doc.ClearSelection();
    doc.SelectElement(crane);  // the crane itself
    runAll();
    // One check at the end covers all four runs, since nothing takes jobs off the list in between:
    // a job queued by any of the forty calls would still be there.
    EXPECT_EQ(crane->GetWorkList().GetCount(), 0);
    EXPECT_EQ(loose->GetParent(), nullptr);
}

// Three pallets are stored first, then one command removes them. They must leave both the crane's
// racks and the model, and a single undo step must cover all three.
TEST_F(DocumentDeviceCommandsTest, DeletingTheStoredPalletsEmptiesBothRacksInOneUndoStep) {
    Doc& doc = NewModel();
    auto* crane = Current(new CGLCrane, "CRANE_00001");
    crane->SetBayCount(3);
    crane->SetLevelCount(2);
    crane->UpdateRackLayout();
    for (UINT id : {32838u, 32838u, 32839u}) {
        doc.ClearSelection();
        // The storing commands work on the current element, so the crane is selected afresh before
        // each of them.
        doc.SelectElement(crane);
        ASSERT_TRUE(Commands().Execute(id)) << id;
    }
    ASSERT_EQ(crane->GetStoredLoadCount(1) + crane->GetStoredLoadCount(2), 3);
    ASSERT_EQ(CountOf<CGLPallet>(), 3);
    // The count is taken after the storing, so the comparison below measures the deletion alone.
    const int undo = doc.GetUndoManager()->GetUndoCount();
    EXPECT_TRUE(Commands().Execute(CGLCrane::ID_DELETE_STORED_PALLETS));
    EXPECT_EQ(crane->GetStoredLoadCount(1) + crane->GetStoredLoadCount(2), 0);
    EXPECT_EQ(CountOf<CGLPallet>(), 0);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undo + 1);

    // Another device current: nothing happens.
    Current(new CGLConveyer, "STRAIGHT_CONVEYER_00009");
    EXPECT_TRUE(Commands().Execute(CGLCrane::ID_DELETE_STORED_PALLETS));
    // A command that finds no crane adds no empty undo step either.
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undo + 1);
}

TEST_F(DocumentDeviceCommandsTest, TheCranePopupListsItsCommandsAndRoutesThemThroughTheFrame) {
    Doc& doc = NewModel();
    auto* crane = Current(new CGLCrane, "CRANE_00001");
    crane->SetBayCount(2);
    crane->SetLevelCount(2);
    crane->UpdateRackLayout();
    const MenuItem popup = LoadElementPopup(kCranePopup);
    std::vector<UINT> ids;
    // Entries that are not commands are written as 0, so the list compared below also fixes where
    // the separators and sub-menus stand.
    for (const MenuItem& item : popup.items) ids.push_back(item.kind == MenuItem::Kind::Command ? item.id : 0u);
    // The two sub-menus (0 here) add input and output sections by floor.
    const std::vector<UINT> expected = {33332, 33590, 0, 0, 0,     32838, 32839, 33242, 0,     32778, 0, 32793,
                                        32794, 32830, 32781, 0,     32837, 32777, 0,     33593};
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(popup.items.back().text, "位置编辑的有效/无效");
    // The I/O-section items attach an in-mode and an out-mode section to the crane; the others
    // serve the crane too.
    const auto before = doc.GetModelList().GetCount();
    for (UINT id : {33332u, 33590u}) ASSERT_TRUE(Commands().Execute(id));
    EXPECT_EQ(doc.GetModelList().GetCount(), before + 2);
    EXPECT_EQ(crane->GetIOSections().GetCount(), 2);
    for (UINT id : {32838u, 32839u, 33242u, 32837u, 33593u}) EXPECT_TRUE(Commands().Update(id).m_bEnabled) << id;

    // Choices from the pop-up: a pallet into rack 1, then location editing on, then the reset.
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    // The second choice works only if the crane is still current after the first has added a
    // pallet; the last check of the test confirms that it is.
    for (UINT id : {32838u, CGLCrane::ID_TOGGLE_LOCATION_EDITING}) {
        menus.AnswerPopupMenu(id);
        crane->GetContextMenu(nullptr, 0, 0);
    }
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    EXPECT_EQ(menus.PopupMenus()[0].texts.front(), "添加IO部件( In Mode )");
    EXPECT_EQ(crane->GetStoredLoadCount(1), 1);
    EXPECT_EQ(crane->GetMarkersShown(), 1);
    // Two banks of 2 bays and 2 levels give 2 x 2 x 2 = 8 markers.
    EXPECT_EQ(crane->GetLocationMarkers().GetCount(), 8);
    EXPECT_EQ(doc.GetCurrentElement(), crane);
}

// Uses the same two ids as the crane's pop-up, 33332 for the in mode and 33590 for the out mode,
// but with a lift current. Each adds one element to the model, which the lift then holds as its
// first input or output cell.
TEST_F(DocumentDeviceCommandsTest, TheLiftBufferStorePopupAddsAnInAndAnOutCell) {
    Doc& doc = NewModel();
    auto* lift = Current(new CGLReserver, "ELEVATOR_00001");
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    const auto before = doc.GetModelList().GetCount();
    for (UINT id : {33332u, 33590u}) {
        menus.AnswerPopupMenu(id);
        lift->GetContextMenu(nullptr, 0, 0);
    }
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    EXPECT_EQ(menus.PopupMenus()[0].texts,
              (std::vector<CString>{"添加IO部件( In Mode )", "添加IO部件( Out Mode )"}));
    EXPECT_EQ(doc.GetModelList().GetCount(), before + 2);
    EXPECT_NE(lift->GetInputCell(0), nullptr);
    EXPECT_NE(lift->GetOutputCell(0), nullptr);
}

// The same command id that resets the blender's barcode file is run on a converter here: what it
// does is decided by the current device.
TEST_F(DocumentDeviceCommandsTest, TheFileResetPutsTheConvertersTableFileBackAndEmptiesTheTable) {
    NewModel();
    auto* converter = Current(new CGLBarcodeInfoConverter, "CONV");
    converter->SetTableFileName("codes.dat");
    // One entry is put in beforehand, so the count of 0 after the reset shows that the table was
    // really emptied along with the change of file name.
    converter->SetCode("A", "B");
    ASSERT_TRUE(Commands().Execute(Doc::ID_RESET_DATA_FILE));
    EXPECT_EQ(converter->GetTableFileName(), ".\\codeinfoconv.dat");
    EXPECT_EQ(converter->GetTable().GetCount(), 0);
}
