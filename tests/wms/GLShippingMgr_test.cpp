// The shipping manager as a device: its defaults and settings, record, parameters, pop-up, sheet
// and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/TopDownGlView.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "wms/GLShippingMgr.h"
#include "wms/RecordBytes.h"

namespace {

// Drives shipping managers under a headless UI host and checks their settings file, stored bytes,
// parameters, pop-up, property sheet and GL colours. Each test gets its own scratch directory, UI
// host and document from the fixture. Members are built in declaration order, so the host is in
// place before the document. Some tests use a manager on the stack and others add one from the
// heap to the document.
class ShippingMgrTest : public ::testing::Test {
protected:
    // The document is closed in the destructor body, which runs before any member is destroyed, so
    // the UI host is still there during the close.
    ~ShippingMgrTest() override { doc.OnCloseDocument(); }

    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
};

TEST_F(ShippingMgrTest, ANewManagerIsAHalfMetreRedBoxAndWritesItsDefaultsWhenNoSettingsFileExists) {
    CGLShippingMgr manager;
    EXPECT_FLOAT_EQ(manager.GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(manager.GetHeight(), 0.5f);
    EXPECT_FLOAT_EQ(manager.GetWidth(), 0.5f);
    EXPECT_FLOAT_EQ(manager.GetColor1Red(), 0.7f);
    EXPECT_FLOAT_EQ(manager.GetColor1Green(), 0.1f);
    EXPECT_FLOAT_EQ(manager.GetColor1Blue(), 0.1f);
    // Constructing the manager is enough to write the file. Numbers have six decimals and lines
    // end in CR LF, compared byte for byte.
    EXPECT_EQ(ReadBytes(SettingsFile()), "[Shipping Mgr]\r\nLength=0.500000\r\nHeight=0.500000\r\nWidth=0.500000\r\n");
    EXPECT_EQ(manager.HasDefaultParameters(), 1);

    // Settings written are read by the next manager.
    manager.SetDimensions(2.0f, 1.25f, 0.5f);
    manager.SyncDefaultParameters(1);
    // SetDimensions takes length, width, height, while the file lists length, height, width: (2,
    // 1.25, 0.5) is therefore written as Height=0.5 and Width=1.25.
    EXPECT_EQ(ReadBytes(SettingsFile()), "[Shipping Mgr]\r\nLength=2.000000\r\nHeight=0.500000\r\nWidth=1.250000\r\n");
    CGLShippingMgr next;
    EXPECT_FLOAT_EQ(next.GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(next.GetWidth(), 1.25f);
    EXPECT_EQ(next.GetBerthForRoute("R1"), "");  // no document, no schedule
}

TEST_F(ShippingMgrTest, TheRecordIsTheElementPartAndVersionTwoAndAVersionOneRecordSkipsOneInteger) {
    ui.SetKeyHeld(UiKey::Control, true);
    CGLShippingMgr manager;
    manager.SetDeviceNameEx("SHIPPING_MGR_00001", FALSE);
    manager.SetDimensions(1.0f, 2.0f, 3.0f);
    const std::vector<uint8_t> bytes = Store(manager);
    ASSERT_GE(bytes.size(), 4u);
    // The version is the last integer of the record, not the first, so the last four bytes can be
    // cut off and replaced below to make older records.
    const std::vector<uint8_t> tail(bytes.end() - 4, bytes.end());
    EXPECT_EQ(tail, Bytes().Int(2).data);

    for (int version : {1, 0}) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> old(bytes.begin(), bytes.end() - 4);
        // The old form ends in its version and one more integer, here 77. A reader that did not
        // skip it would leave four bytes behind and fail the end check.
        const auto extra = Bytes().Int(version).Int(77).data;
        old.insert(old.end(), extra.begin(), extra.end());
        CGLShippingMgr read;
        CArchive in(old);
        read.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_FLOAT_EQ(read.GetWidth(), 2.0f);
        // Storing what was read gives the version two bytes again: an old record is saved in the
        // new form and the 77 is not kept.
        EXPECT_EQ(Store(read), bytes);
    }

    // In a model file, with the document's own schedule.
    auto* placed = new CGLShippingMgr;
    placed->SetDeviceNameEx("SHIPPING_MGR_00001", FALSE);
    doc.AddElement(placed, TRUE);
    const std::vector<uint8_t> model = doc.SaveToBytes();
    CKorvexDoc loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(model));
    EXPECT_NE(DynamicDownCast<CGLShippingMgr>(loaded.FindElementByName("SHIPPING_MGR_00001")), nullptr);
    EXPECT_EQ(loaded.SaveToBytes(), model);
    // The fixture closes only its own document, so this local one has to be closed here.
    loaded.OnCloseDocument();
}

TEST_F(ShippingMgrTest, ParametersPopUpAndSheet) {
    ui.SetKeyHeld(UiKey::Control, true);
    auto* manager = new CGLShippingMgr;
    manager->SetDeviceNameEx("SHIPPING_MGR_00001", FALSE);
    doc.AddElement(manager, TRUE);

    // A CPtrList holds bare pointers and frees nothing itself, so the entries are deleted by hand
    // once their names have been copied out as strings.
    CPtrList list;
    manager->BuildGroupedParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    DeleteParameterList(&list);
    EXPECT_NE(std::find(names.begin(), names.end(), "Dimention"), names.end());
    for (const char* gone : {"Visible", "Speed", "BarCode", "Form", "Color1", "Color2", "Color3"})
        EXPECT_EQ(std::find(names.begin(), names.end(), gone), names.end()) << gone;

    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    manager->GetContextMenu(nullptr, 0, 0);
    // The earlier host is put back before the first assertion that could leave the test, because
    // the installed one is a local.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    // Ids and texts run in parallel: the first id, 33136, belongs to texts[0], the entry for
    // connecting to an eliminator, and 33137 to texts[1], for connecting to a staging area.
    EXPECT_EQ(menus.PopupMenus()[0].ids, (std::vector<UINT>{33136, 33137, 33000, 32778, 32793, 32794, 32830, 32781,
                                                            32837, 32777}));
    EXPECT_EQ(menus.PopupMenus()[0].texts[0], "与消灭器相连");
    EXPECT_EQ(menus.PopupMenus()[0].texts[1], "与暂存区(月台)相连");

    ASSERT_EQ(manager->EditProperties(), 1);
    ASSERT_NE(manager->GetPropertySheet(), nullptr);
    EXPECT_EQ(manager->EditProperties(), 1);  // the open sheet is brought forward
    EXPECT_EQ(manager->ApplyProperties(), 1);
    EXPECT_EQ(manager->Reset(), 1);
    // The sheet is destroyed before the fixture closes the document that holds the manager.
    manager->DestroyProperties();
}

TEST_F(ShippingMgrTest, FromAboveTheBoxStandsFromItsOriginInColourOne) {
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    ui.SetKeyHeld(UiKey::Control, true);
    CGLShippingMgr manager;
    manager.SetDimensions(1.0f, 0.5f, 1.0f);
    manager.SetColor1(0.0f, 0.0f, 1.0f);
    top_down_gl::Clear();
    manager.Draw(nullptr, 1, 1);
    // Both samples are taken before End and judged after it, so a failed check cannot skip End.
    // With colour one pure blue, the blue channel alone tells the box from the background.
    const auto inside = top_down_gl::ColourAt(0.5f, 0.5f);
    const auto outside = top_down_gl::ColourAt(-0.5f, -0.5f);
    top_down_gl::End();
    EXPECT_GT(inside[2], 200) << inside[0] << "," << inside[1] << "," << inside[2];
    EXPECT_LT(outside[2], 50) << outside[0] << "," << outside[1] << "," << outside[2];
}

}  // namespace
