// The right click of every element class the factory makes, through the real classes, the element
// menu table and the frame's command routing: every class opens a menu of its own, every item of
// it is handled, and an item that adds a device to the element adds one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RecordingMenus.h"
#include "TestFrameHost.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/LayerBar.h"
#include "app/LocationBar.h"
#include "app/DeviceCommDlg.h"
#include "app/TimingDialogBar.h"
#include "common/ScratchDir.h"
#include "core/ElementContextMenus.h"
#include "core/GLElement.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "devices/stations/GLDePalletizingStation2.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "fw/RuntimeClassTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "core/LinkInfo.h"
#include "view/ConnectPickedPair.h"
#include "view/KorvexView.h"

namespace {

constexpr UINT kAddBoxCommand = 32782, kPlaceholderBoxCommand = 33066, kAddCarCommand = 32847;

// Classes whose right click opens no menu: the communication manager has none.
const std::set<std::string> kWithoutMenu = {"CGLCommunicationManager"};

class ElementPopupsTest : public ::testing::Test {
protected:
    ElementPopupsTest() : scope(ui) {
        ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults, not the settings file's
        app.SetViewClass(RUNTIME_CLASS(CKorvexView));
        EXPECT_TRUE(app.InitInstance(host, {}));
        previous = SetContextMenuHost(&menus);
    }
    ~ElementPopupsTest() override {
        SetContextMenuHost(previous);
        app.ExitInstance();
    }

    const CCommandTable& Commands() { return app.GetMainFrame()->GetModel().commands; }
    CChildFrame* ChildOf(CDocumentWindows* windows) {
        for (CChildFrame* child : host.children)
            if (&child->GetDocumentWindows() == windows) return child;
        return nullptr;
    }

    // The element classes the factory makes, by name.
    static std::vector<const CRuntimeClass*> ElementClasses() {
        std::vector<const CRuntimeClass*> classes;
        for (const CRuntimeClass* rc : fw::ListRuntimeClasses())
            if (rc->m_pfnCreateObject && rc->IsDerivedFrom(RUNTIME_CLASS(CGLElement))) classes.push_back(rc);
        return classes;
    }

    // A new model window holding one element of the class, selected and current.
    CGLElement* PlaceAlone(const CRuntimeClass* rc, CDocumentWindows*& windows) {
        windows = app.AddDocument(std::make_unique<CKorvexDoc>(), "a.emu");
        CKorvexDoc& doc = windows->GetDocument();
        auto* element = static_cast<CGLElement*>(rc->CreateObject());
        element->SetDeviceNameEx(FormatString("E_%05d", 1), FALSE);
        doc.AddElement(element, TRUE);
        element->AfterCreate();  // as a placed device: a station makes its arrow
        doc.ClearSelection();
        doc.SelectElement(element);
        return element;
    }

    // The menu the element's right click opens (an empty item when none opened).
    MenuItem RightClick(CGLElement* element, CDocumentWindows* windows) {
        menus.shown.clear();
        element->GetContextMenu(ChildOf(windows)->GetActiveView(), 20, 20);
        return menus.shown.empty() ? MenuItem{} : menus.shown.front();
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
    RecordingMenus menus;
    ContextMenuHost* previous = nullptr;
};

TEST_F(ElementPopupsTest, EveryElementClassOpensAMenuWhoseItemsAreAllHandled) {
    // Every element of the model a placed device stands in (the device and what it made, such as a
    // station's arrow) opens the menu of its index, and every item of it is handled for it.
    const auto classes = ElementClasses();
    ASSERT_GT(classes.size(), 200u);
    for (const CRuntimeClass* rc : classes) {
        CDocumentWindows* windows = nullptr;
        PlaceAlone(rc, windows);
        CKorvexDoc& doc = windows->GetDocument();
        std::vector<CGLElement*> elements;
        for (CObject* o : doc.GetModelList()) elements.push_back(static_cast<CGLElement*>(o));
        for (CGLElement* element : elements) {
            const char* name = element->GetRuntimeClass()->m_lpszClassName;
            SCOPED_TRACE(std::string(rc->m_lpszClassName) + " / " + name);
            doc.ClearSelection();
            doc.SelectElement(element);
            const MenuItem popup = RightClick(element, windows);
            if (kWithoutMenu.count(name)) {
                EXPECT_TRUE(menus.shown.empty());
                continue;
            }
            ASSERT_EQ(menus.shown.size(), 1u);
            const std::vector<UINT> ids = IdsOf(popup);
            EXPECT_FALSE(ids.empty());
            EXPECT_FALSE(popup.text.IsEmpty());
            for (UINT id : ids) EXPECT_TRUE(Commands().Update(id).m_bEnabled) << "item " << id;
        }
        app.GetMainFrame()->DestroyChild(ChildOf(windows));
    }
}

TEST_F(ElementPopupsTest, AnItemThatAddsADeviceToTheElementAddsOne) {
    // The items that put a new device onto or into the current element are the immediate rows of
    // the add-device table; on every class that shows one, choosing it leaves the model changed.
    std::map<std::string, std::vector<UINT>> idle;
    for (const CRuntimeClass* rc : ElementClasses()) {
        if (kWithoutMenu.count(rc->m_lpszClassName)) continue;
        CDocumentWindows* windows = nullptr;
        CGLElement* element = PlaceAlone(rc, windows);
        const std::vector<UINT> ids = IdsOf(RightClick(element, windows));
        CKorvexDoc& doc = windows->GetDocument();
        for (UINT id : ids) {
            const AddDeviceRow* row = FindAddDeviceRow(id);
            // A box goes only onto a carrier that has room for one at the moment.
            if (!row || row->kind != AddDeviceKind::Immediate || id == kAddBoxCommand) continue;
            doc.ClearSelection();
            doc.SelectElement(element);
            doc.SetModifiedFlag(FALSE);
            const int before = doc.GetModelList().GetCount();
            Commands().Execute(id);
            // The placeholder box goes into the pallet's own box list, not into the model.
            const bool acted = id == kPlaceholderBoxCommand ? doc.IsModified() != FALSE
                                                           : doc.GetModelList().GetCount() > before;
            // The camera gate hands a car on to its next device; alone it has none.
            const bool handsOn = id == kAddCarCommand && std::string(rc->m_lpszClassName) == "CGLCameraGate";
            if (!acted && !handsOn) idle[rc->m_lpszClassName].push_back(id);
        }
        app.GetMainFrame()->DestroyChild(ChildOf(windows));
    }
    for (const auto& [name, ids] : idle)
        for (UINT id : ids) ADD_FAILURE() << name << " shows " << id << ", which adds nothing to it";
}

TEST_F(ElementPopupsTest, MenusChosenAtRunTimeAreThereAndAct) {
    // A depalletizing station 2 gives its output arrow the unloading arrow's menu, whose job-manager
    // item links under the arrow's first job-request port.
    CDocumentWindows* windows = nullptr;
    PlaceAlone(RUNTIME_CLASS(CGLDePalletizingStation2), windows);
    CKorvexDoc& doc = windows->GetDocument();
    CGLEditLocationArrow* arrow = nullptr;
    for (CObject* o : doc.GetModelList())
        if (auto* a = DynamicDownCast<CGLEditLocationArrow>(o)) arrow = a;
    ASSERT_TRUE(arrow);
    doc.ClearSelection();
    doc.SelectElement(arrow);
    const MenuItem arrowMenu = RightClick(arrow, windows);
    EXPECT_EQ(arrowMenu.text, CString("de-palletizing arrow(133)"));
    EXPECT_EQ(IdsOf(arrowMenu), (std::vector<UINT>{32783, 33141, 33000, 32778, 32793, 32794, 32830}));
    app.GetMainFrame()->DestroyChild(ChildOf(windows));

    // A customer pallet on a stock shows the carried pallet's menu; its box item puts a box on it.
    CGLElement* stock = PlaceAlone(RUNTIME_CLASS(CPradolStock), windows);
    CKorvexDoc& second = windows->GetDocument();
    auto* pallet = new CPradolPallet(0.0f, 0.0f, 0.0f, "PALLET2_00001", 2, &second, stock);
    second.AddElement(pallet, TRUE);
    second.ClearSelection();
    second.SelectElement(pallet);
    const MenuItem palletMenu = RightClick(pallet, windows);
    EXPECT_EQ(palletMenu.text, CString("pallet2 on device(36)"));
    ASSERT_FALSE(IdsOf(palletMenu).empty());
    EXPECT_EQ(IdsOf(palletMenu).front(), 33066u);
    const float room = pallet->GetFreeHeight();
    second.SetModifiedFlag(FALSE);
    ASSERT_TRUE(Commands().Execute(33066));
    EXPECT_TRUE(second.IsModified());
    EXPECT_LE(pallet->GetFreeHeight(), room);
    app.GetMainFrame()->DestroyChild(ChildOf(windows));
}

TEST_F(ElementPopupsTest, JobManagersBatchOperatorsAndTemporaryStoresLinkToACommunicationManager) {
    // Their menus hold the communication-manager link; choosing it and clicking a communication
    // manager links the element to it under the port the job manager reads.
    constexpr UINT kCommunicationManagerLink = 33145;
    for (const char* name : {"CGLJobManager", "CGLBatchOperator", "CGLKarioki", "CGLShiwakeKarioki", "CGLFRWKarioki",
                             "CGLFerrowKarioki"}) {
        SCOPED_TRACE(name);
        const CRuntimeClass* rc = CRuntimeClass::FromName(name);
        ASSERT_NE(rc, nullptr);
        CDocumentWindows* windows = nullptr;
        CGLElement* element = PlaceAlone(rc, windows);
        const std::vector<UINT> ids = IdsOf(RightClick(element, windows));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), kCommunicationManagerLink), 1);
        CKorvexDoc& doc = windows->GetDocument();
        auto* manager = static_cast<CGLElement*>(CRuntimeClass::FromName("CGLCommunicationManager")->CreateObject());
        manager->SetDeviceNameEx("COMMUNICATION_MANAGER_00001", FALSE);
        doc.AddElement(manager, TRUE);
        doc.ClearSelection();
        doc.SelectElement(element);
        ASSERT_TRUE(Commands().Execute(kCommunicationManagerLink));
        CKorvexView* view = ChildOf(windows)->GetActiveView();
        EXPECT_EQ(view->m_strConnectName, CString("CommunicationManagerConnect"));
        EXPECT_TRUE(IsConnectionCandidate(view, manager));
        ASSERT_TRUE(ConnectPickedPair(view, element, manager, 0, 0));
        bool linked = false;
        for (CObject* o : element->GetControlLinks1()) {
            auto* link = static_cast<CLinkInfo*>(o);
            linked = linked || (link->m_strConnectionName == "CommunicationManagerConnect" && link->m_pElement == manager);
        }
        EXPECT_TRUE(linked);
        app.GetMainFrame()->DestroyChild(ChildOf(windows));
    }
}

TEST_F(ElementPopupsTest, EveryHandledCommandStandsWhereAPlannerCanChooseIt) {
    // With a model window open, every id the frame's routing handles stands in a main menu, a tool
    // bar or an element menu; the few below have no place of their own.
    const std::map<UINT, const char*> kNoPlace = {
        {32932, "draw all: in no menu or tool bar"},
        {32936, "antialiasing: in no menu or tool bar"},
        {33682, "group axes: in no menu or tool bar"},
        {33662, "clears the picking manager's sub-command lists: no menu item"},
        {33699, "the KSV machines' status colours: no menu item"},
        {33102, "a second id of connect-to-next (32783), which the element menus hold"},
        {32974, "configures the current element's controller; no element has one to configure"},
        {32938, "device hook no device type takes"}, {32940, "device hook no device type takes"},
        {32980, "device hook no device type takes"}, {32982, "device hook no device type takes"},
        {32983, "device hook no device type takes"},
        {32907, "only says the device is not supported"}, {33656, "only says the device is not supported"},
        {33321, "arms a placement that creates nothing"}, {33639, "arms a placement that creates nothing"},
        {33693, "arms a placement that creates nothing"}, {33694, "arms a placement that creates nothing"},
        {33703, "arms a placement that creates nothing"},
        {33654, "take-out direction: no device that shows it has one; 33723 runs the same operation"},
        {33322, "the batch schedule link starts from a double click on the batch schedule manager"},
        {32834, "crane test job: the crane pallet's menu orders a pallet out by its exit items"},
        {32844, "crane test job: the crane pallet's menu orders a pallet out by its exit items"},
        {57648, "a second window on the model: no menu names it"},
    };
    std::set<UINT> placed;
    std::function<void(const MenuItem&)> collect = [&](const MenuItem& popup) {
        for (const MenuItem& item : popup.items) {
            if (item.kind == MenuItem::Kind::Command) placed.insert(item.id);
            else if (item.kind == MenuItem::Kind::Popup) collect(item);
        }
    };
    CDocumentWindows* windows = app.AddDocument(std::make_unique<CKorvexDoc>(), "a.emu");
    ASSERT_TRUE(windows);
    // The device-library pop-up is in the menu bar while it is switched on.
    ASSERT_TRUE(Commands().Execute(CChildFrame::ID_TOGGLE_LIBRARY_MENU));
    CMainFrame& frame = *app.GetMainFrame();
    const FrameModel& model = frame.GetModel();
    for (const MenuItem& popup : model.menu.Popups()) collect(popup);
    for (const ToolBarModel& bar : model.toolBars) placed.insert(bar.buttons.begin(), bar.buttons.end());
    for (int index : ElementPopupIndexes()) collect(LoadElementPopup(index));
    // The buttons of the bars: time, location, layer and property bar.
    for (const CDialog* bar : std::initializer_list<const CDialog*>{&frame.GetTimeBar(), &frame.GetLocationBar(),
                                                                    &frame.GetLayerBar(), &frame.GetPropertyBar()})
        for (const DialogControl& control : bar->Controls())
            if (control.kind == ControlKind::Button) placed.insert(control.id);
    std::vector<UINT> nowhere;
    for (UINT id = 1; id < 0xFFFF; ++id) {
        if (id >= 40000 && id <= 40999) continue;  // the library menu's and exits' items, made at run time
        const CommandEntry* entry = Commands().Find(id);
        if (!entry || !entry->handler || placed.count(id)) continue;
        if (id >= 33163 && id <= 33170) continue;  // crane test jobs, as 32834 above
        if (!kNoPlace.count(id)) nowhere.push_back(id);
    }
    EXPECT_EQ(nowhere, std::vector<UINT>{});
    // Every id without a place is still handled: the list names no stale id.
    for (const auto& [id, why] : kNoPlace) {
        const CommandEntry* entry = Commands().Find(id);
        EXPECT_TRUE(entry && entry->handler) << id << " " << why;
    }
    app.GetMainFrame()->DestroyChild(ChildOf(windows));
}

}  // namespace
