// The main frame's Device and special-device menus and the device tool bar, built from the
// add-device table, and their commands reaching the active window's document.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestFrameHost.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/ScratchDir.h"
#include "core/GLElement.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/KorvexView.h"

namespace {

// Compares the device menus and the device tool bar with the add-device table they are built from,
// then runs their commands on an open document. CollectCommands walks a pop-up and its nested
// pop-ups and counts how often a command id occurs, so a lookup tells a missing entry (0) from a
// doubled one (2). Commands go through the main frame's table to the active window, which is why a
// document is opened before they are run; the tests then read the document or its first view.
void CollectCommands(const MenuItem& item, std::map<UINT, int>& seen) {
    for (const MenuItem& sub : item.items) {
        // Separators match neither branch and are not counted. The map is not cleared, so counts
        // add up over the nested calls.
        if (sub.kind == MenuItem::Kind::Popup) CollectCommands(sub, seen);
        else if (sub.kind == MenuItem::Kind::Command) ++seen[sub.id];
    }
}

// A fresh application for each test, on a headless host that reports Control as held. The members
// are declared so that app is destroyed first and ui after the scope built on it.
class DeviceMenusTest : public ::testing::Test {
protected:
    DeviceMenusTest() : scope(ui) {
        // Set before InitInstance, so the key already counts as held during start-up.
        ui.SetKeyHeld(UiKey::Control, true);
        app.SetViewClass(RUNTIME_CLASS(CKorvexView));
        EXPECT_TRUE(app.InitInstance(host, {}));
    }
    ~DeviceMenusTest() override { app.ExitInstance(); }
    FrameModel& Model() { return app.GetMainFrame()->GetModel(); }
    // Searches the top level of the menu bar by full text, mnemonic included, and returns a
    // pointer into the frame's menu, or null when nothing matches.
    const MenuItem* Popup(const char* text) {
        for (const MenuItem& popup : Model().menu.Popups())
            if (popup.text == text) return &popup;
        return nullptr;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
};

TEST_F(DeviceMenusTest, EveryRowPlacedByAClickOrAtTheViewCentreIsInOneMenuOnce) {
    const MenuItem* devices = Popup("设备(&D)");
    const MenuItem* special = Popup("特殊设备(&T)");
    ASSERT_TRUE(devices && special);
    std::map<UINT, int> inDevices, inSpecial;
    CollectCommands(*devices, inDevices);
    CollectCommands(*special, inSpecial);
    size_t count = 0;
    const AddDeviceRow* rows = GetAddDeviceRows(count);
    int inMenus = 0;
    for (size_t i = 0; i < count; ++i) {
        const AddDeviceRow& row = rows[i];
        SCOPED_TRACE(row.id);
        // Every row has its text in the frame's table, for menus and tool tips.
        const CommandEntry* entry = Model().commands.Find(row.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text, row.text);
        // Rows that act at once without using the view centre belong in neither menu and must
        // count 0.
        const bool relative = row.kind == AddDeviceKind::Immediate && !IsViewCentreAddDevice(row.id);
        // Reading an absent id through operator[] yields 0, and the sum also catches a row listed
        // in both menus, which would give 2.
        const int times = inDevices[row.id] + inSpecial[row.id];
        EXPECT_EQ(times, relative ? 0 : 1);
        inMenus += times;
    }
    // 188 entries in the two menus together; a row added to or removed from them changes this
    // total.
    EXPECT_EQ(inMenus, 225 - 37);
    EXPECT_EQ(inSpecial[33680], 1);  // the 3D text
    EXPECT_EQ(inSpecial[33731], 1);  // the DXF translater
    EXPECT_EQ(inSpecial[33019], 1);  // the 3DS import
    EXPECT_EQ(inDevices[33634], 1);  // the section conveyor
    // The rows of our own sit in the pop-ups of their families.
    const auto popupHolding = [&](UINT id) -> CString {
        for (const MenuItem& popup : devices->items)
            for (const MenuItem& item : popup.items)
                if (item.kind == MenuItem::Kind::Command && item.id == id) return popup.text;
        return "";
    };
    EXPECT_EQ(popupHolding(33817), popupHolding(33147));
    EXPECT_EQ(popupHolding(33818), popupHolding(33147));
    EXPECT_EQ(popupHolding(33815), popupHolding(33664));
    EXPECT_EQ(popupHolding(33814), popupHolding(33689));
    EXPECT_NE(popupHolding(33814), CString());
    EXPECT_EQ(inSpecial[33063], 1);  // the Pradol movable stock
    // The managers beside the job managers and the batch devices; the KSV, Pradol and picture rows
    // beside the other customers' devices and the 3DS import.
    for (UINT id : {33823u, 33824u, 33825u, 33826u, 33827u, 33828u, 33829u}) EXPECT_EQ(popupHolding(id), popupHolding(33652)) << id;
    EXPECT_EQ(popupHolding(33825), popupHolding(33664));
    for (UINT id : {33819u, 33821u, 33822u, 33831u, 33832u, 33833u, 33834u, 33835u, 33836u, 33837u, 33838u, 33839u, 33840u,
                    33841u})
        EXPECT_EQ(inSpecial[id], 1) << id;
}

TEST_F(DeviceMenusTest, RowsAreEnabledOnlyForBuiltClassesWhileAModelWindowIsActive) {
    const ToolBarModel* bar = nullptr;
    for (const ToolBarModel& b : Model().toolBars)
        if (b.barId == CMainFrame::IDR_DEVICEBAR) bar = &b;
    ASSERT_NE(bar, nullptr);
    size_t count = 0;
    const UINT* buttons = GetAddDeviceToolBar(count);
    // The buttons must match the table's list in order, separators included; a 0 marks a separator
    // and so has no device row.
    EXPECT_EQ(bar->buttons, std::vector<UINT>(buttons, buttons + count));
    for (UINT id : bar->buttons) EXPECT_TRUE(id == 0 || FindAddDeviceRow(id)) << id;

    const CCommandTable& commands = Model().commands;
    EXPECT_FALSE(commands.Update(32780).m_bEnabled);  // no model open
    // Without a model window the command is refused, and Execute reports that with false.
    EXPECT_FALSE(commands.Execute(32780));

    CDocumentWindows* windows = app.AddDocument(std::make_unique<CKorvexDoc>(), "a.emu");
    ASSERT_NE(windows, nullptr);
    CKorvexDoc& doc = windows->GetDocument();
    // The ids are written out, not read from the table, so a listed command that becomes disabled
    // fails here under its own number.
    for (UINT id : {
             32780u,
             32825u,
             32826u,
             32832u,
             32841u,
             32842u,
             32846u,
             32847u,
             32851u,
             32854u,
             32857u,
             32858u,
             32859u,
             32862u,
             32863u,
             32945u,
             32946u,
             32955u,
             32960u,
             32987u,
             32991u,
             33001u,
             33016u,
             33017u,
             33039u,
             33041u,
             33042u,
             33044u,
             33045u,
             33046u,
             33048u,
             33050u,
             33052u,
             33056u,
             33058u,
             33062u,
             33063u,
             33064u,
             33065u,
             33066u,
             33067u,
             33068u,
             33069u,
             33070u,
             33073u,
             33074u,
             33093u,
             33094u,
             33095u,
             33096u,
             33097u,
             33098u,
             33099u,
             33100u,
             33101u,
             33116u,
             33117u,
             33125u,
             33133u,
             33138u,
             33139u,
             33147u,
             33157u,
             33175u,
             33207u,
             33218u,
             33228u,
             33229u,
             33230u,
             33231u,
             33232u,
             33233u,
             33234u,
             33238u,
             33239u,
             33240u,
             33243u,
             33244u,
             33259u,
             33263u,
             33266u,
             33291u,
             33323u,
             33596u,
             33608u,
             33617u,
             33623u,
             33624u,
             33628u,
             33629u,
             33630u,
             33644u,
             33651u,
             33652u,
             33675u,
             33686u,
             33689u,
             33692u,
             33695u,
             33700u,
             33708u,
             33721u,
             33726u,
             33729u,
             33760u,
             33797u,
             33806u,
             33807u,
             33808u,
             33809u,
             33814u,
             33815u,
             33817u,
             33818u,
         })
        EXPECT_TRUE(commands.Update(id).m_bEnabled) << id;
    // The same id was refused before the document was opened. Now it leaves a placement pending,
    // with the prefix that belongs to this row.
    ASSERT_TRUE(commands.Execute(32780));
    EXPECT_TRUE(doc.IsPlacementPending());
    EXPECT_EQ(doc.GetPlacementPrefix(), "STRAIGHT_CONVEYER_");

    // The view-centre commands start from the first view's target point.
    CKorvexView* view = windows->GetViews().front();
    // Both values are exact in binary, so the plain comparison of floats below holds.
    view->m_fTargetX = 3.5f, view->m_fTargetZ = -1.25f;
    float x = 0, z = 0;
    ASSERT_TRUE(windows->GetFirstViewTarget(x, z));
    EXPECT_EQ(x, 3.5f);
    EXPECT_EQ(z, -1.25f);
}

TEST_F(DeviceMenusTest, CameraViewCommandsAreInTheEnvironmentMenuAndReachTheActiveView) {
    const MenuItem* environment = Popup("环境(&R)");
    ASSERT_NE(environment, nullptr);
    std::map<UINT, int> seen;
    CollectCommands(*environment, seen);
    EXPECT_EQ(seen[CKorvexView::ID_CAMERA_ELEMENT_VIEW], 1);
    EXPECT_EQ(seen[CKorvexView::ID_NEXT_CAMERA], 1);

    CDocumentWindows* windows = app.AddDocument(std::make_unique<CKorvexDoc>(), "a.emu");
    ASSERT_NE(windows, nullptr);
    CKorvexDoc& doc = windows->GetDocument();
    CKorvexView* view = windows->GetViews().front();
    const CCommandTable& commands = Model().commands;
    // 33680 arms the 3D text; 33816 the camera gate.
    EXPECT_TRUE(commands.Update(33680).m_bEnabled);
    EXPECT_TRUE(commands.Update(33816).m_bEnabled);
    ASSERT_TRUE(commands.Execute(33680));
    EXPECT_EQ(doc.GetPlacementPrefix(), "3D_TEXT_");
    // A camera on an element, then the view looks through it.
    auto* element = new CGLElement;
    doc.AddElement(element, TRUE);
    ASSERT_NE(doc.AddCameraToElement(element), nullptr);
    EXPECT_TRUE(commands.Execute(CKorvexView::ID_CAMERA_ELEMENT_VIEW));
    EXPECT_EQ(view->m_bCameraElementView, 1);
    // The check mark has to follow the view's own flag.
    EXPECT_EQ(commands.Update(CKorvexView::ID_CAMERA_ELEMENT_VIEW).m_nCheck, 1);
    // With the one camera this test adds, stepping to the next keeps the view in camera mode.
    EXPECT_TRUE(commands.Execute(CKorvexView::ID_NEXT_CAMERA));
    EXPECT_EQ(view->m_bCameraElementView, 1);
}

TEST_F(DeviceMenusTest, MasterDataExportsFollowTheLocationMasterInTheEnvironmentMenu) {
    const MenuItem* environment = Popup("环境(&R)");
    ASSERT_NE(environment, nullptr);
    std::vector<UINT> ids;
    bool started = false;
    // Copies the stretch from 33691 to 33820, both included, with separators as 0, so order and
    // grouping are compared in one go. Without the first id the list stays empty; without the last
    // it runs to the end of the menu; the comparison fails either way.
    for (const MenuItem& item : environment->items) {
        if (item.kind == MenuItem::Kind::Command && item.id == 33691) started = true;
        if (!started) continue;
        ids.push_back(item.kind == MenuItem::Kind::Separator ? 0u : item.id);
        if (item.id == 33820) break;
    }
    EXPECT_EQ(ids, (std::vector<UINT>{33691, 0, 33761, 33636, 33766, 33767, 33768, 33769, 33770, 33629, 33820}));
    std::vector<std::string> texts;
    // Texts are gathered in menu order, so 33636 comes before 33629 as in the list above.
    for (const MenuItem& item : environment->items)
        if (item.kind == MenuItem::Kind::Command && (item.id == 33636 || item.id == 33629)) texts.push_back(item.text.str());
    EXPECT_EQ(texts, (std::vector<std::string>{"工作管理器(QTX专用)", "QTX专用工具6"}));
    // Device commands are refused without a model window, so one is opened before their state is
    // asked.
    app.AddDocument(std::make_unique<CKorvexDoc>(), "a.emu");
    for (UINT id : {33761u, 33766u, 33767u, 33768u, 33769u}) {
        EXPECT_TRUE(Model().commands.Update(id).m_bEnabled) << id;
        const CommandEntry* entry = Model().commands.Find(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_FALSE(entry->text.IsEmpty()) << id;
    }
    // Tool 6 arms the satellite-fork crane for the next click; the job-manager tool does nothing.
    EXPECT_TRUE(Model().commands.Update(33629).m_bEnabled);
    EXPECT_FALSE(Model().commands.Update(33636).m_bEnabled);
    ASSERT_TRUE(Model().commands.Execute(33629));
    // Fetched through the application because the window returned by AddDocument was not kept.
    CKorvexDoc& doc = app.GetDocuments().front()->GetDocument();
    EXPECT_TRUE(doc.IsPlacementPending());
}

}  // namespace
