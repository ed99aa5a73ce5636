// The document's commands on the whole model, through the main frame's real menus and command
// table: dropping stale links, the XML device-parameter file, the status-colour switch, the
// unsupported-device message and the placements that create nothing.
#include <gtest/gtest.h>

#include "TestFrameHost.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "common/ParamTestDevice.h"
#include "common/ScratchDir.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/KorvexView.h"

namespace {

using Doc = CKorvexDoc;

class DocumentDeviceCommandsTest : public ::testing::Test {
protected:
    DocumentDeviceCommandsTest() : scope(ui) {
        app.SetViewClass(RUNTIME_CLASS(CKorvexView));
        EXPECT_TRUE(app.InitInstance(host, {}));
    }
    ~DocumentDeviceCommandsTest() override { app.ExitInstance(); }

    CMainFrame& Frame() { return *app.GetMainFrame(); }
    const CCommandTable& Commands() { return Frame().GetModel().commands; }
    Doc& NewModel() {
        EXPECT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_NEW));
        return app.GetActiveDocument()->GetDocument();
    }
    // The caption of the menu-bar pop-up that holds the id, or "" when none does.
    CString PopupHolding(UINT id) {
        for (const MenuItem& popup : Frame().GetModel().menu.Popups())
            for (const MenuItem& item : popup.items)
                if (item.id == id) return popup.text;
        return "";
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
};

TEST_F(DocumentDeviceCommandsTest, TheCommandsAreInTheMenusAndNeedAModel) {
    EXPECT_EQ(PopupHolding(Doc::ID_SAVE_PARAMETERS_XML), "文件(&F)");
    EXPECT_EQ(PopupHolding(Doc::ID_READ_PARAMETERS_XML), "文件(&F)");
    EXPECT_EQ(PopupHolding(Doc::ID_DROP_STALE_CONNECTIONS), "环境(&R)");
    EXPECT_FALSE(Commands().Update(Doc::ID_SAVE_PARAMETERS_XML).m_bEnabled);
    NewModel();
    for (UINT id : {33707u, 33653u, 33820u, 32907u, 33656u, 33699u, 33804u, 33805u, 33321u, 33639u, 33693u, 33694u,
                    33703u})
        EXPECT_TRUE(Commands().Update(id).m_bEnabled) << id;
    // The commands of devices that are not built yet stay disabled.
    for (UINT id : {33609u, 33616u, 33654u, 33650u, 33725u, 33727u, 33732u, 33638u, 33152u, 33186u, 33223u, 33658u,
                    33753u, 33754u, 33764u, 33647u, 33799u})
        EXPECT_FALSE(Commands().Update(id).m_bEnabled) << id;
}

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

TEST_F(DocumentDeviceCommandsTest, TheStatusColourSwitchIsCheckMarkedAndStartsOffInEachModel) {
    Doc& first = NewModel();
    EXPECT_EQ(Commands().Update(Doc::ID_STATUS_COLOUR).m_nCheck, 0);
    ASSERT_TRUE(Commands().Execute(Doc::ID_STATUS_COLOUR));
    EXPECT_TRUE(first.IsStatusColourOn());
    EXPECT_EQ(Commands().Update(Doc::ID_STATUS_COLOUR).m_nCheck, 1);
    NewModel();
    EXPECT_EQ(Commands().Update(Doc::ID_STATUS_COLOUR).m_nCheck, 0);
}

TEST_F(DocumentDeviceCommandsTest, TheXmlParameterFileIsSavedAndReadBackFromTheFileMenu) {
    Doc& doc = NewModel();
    auto* device = new CParamTestDevice("CV_00001");
    doc.AddElement(device, TRUE);
    device->SetLength(5.0f);
    ui.AnswerFile(CString("params.xml"));
    ASSERT_TRUE(Commands().Execute(Doc::ID_SAVE_PARAMETERS_XML));
    EXPECT_FALSE(ui.FileRequests().back().open);
    device->SetLength(7.0f);
    ui.AnswerFile(CString("params.xml"));
    ASSERT_TRUE(Commands().Execute(Doc::ID_READ_PARAMETERS_XML));
    EXPECT_TRUE(ui.FileRequests().back().open);
    EXPECT_FLOAT_EQ(device->GetLength(), 5.0f);
}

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

}  // namespace
