// The pallet-of-loose-goods source's user side: its property sheet (rows, units, confirming it
// while a pallet waits), its two parameter lists and its context menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "common/ParameterNames.h"
#include "core/ElementParamCache.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/CraneShippingMenu.h"
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A next device with room that refuses every pallet, so the pallet stays pending.
class Refuser : public CGLElement {
public:
    // Plenty of room is reported so that the source gets as far as offering its pallet.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 100.0f; }
    // Zero means refused, which leaves the pallet with the source as its pending load.
    BOOL AcceptLoad(CGLElement*) override { return 0; }
};

// Puts a source into a document with a Refuser as its next device, so one step is enough to leave
// a pallet waiting. The tests then look at that source through its sheet, its parameter lists and
// its menu.
class PalletOfBaraSourceSheetTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLPalletOfBaraSource* source = nullptr;

    void SetUp() override {
        // Ctrl must be down before the source is constructed, since device constructors such as
        // CGLPalletIDManager's check it then to skip stored defaults.
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        source = new CGLPalletOfBaraSource;
        doc.AddElement(source, TRUE);
        source->SetDeviceNameEx("PALLET_OF_BARA_SOUECE_00001", FALSE);
        source->SetElementNumberOnly(1);
        // The running number is raised before use, so the first pallet made is number 2.
        doc.SetRunningNumber(1);
        auto* next = new Refuser;
        doc.AddElement(next, TRUE);
        source->SetNextDevice(next);
    }
    void TearDown() override {
        // A test may have closed the sheet itself through OK, so the pointer is checked first.
        if (source->GetPropertySheet()) source->DestroyProperties();
    }
};

TEST_F(PalletOfBaraSourceSheetTest, TheSheetShowsItsRowsInDisplayUnitsAndOpensOnce) {
    doc.SetUnitCodes(0, 1, 0);  // millimetres and minutes
    // The interval is held in seconds; the sheet shows 90 / 60 = 1.5 minutes.
    source->SetPartInterval(90.0f);
    source->SetMaxVolume(2.5f);
    source->SetMaxCountByPiece(7);
    source->SetJobRequestGrp("G1");
    source->SetDestination("GATE");
    source->SetForm2(2);
    ASSERT_EQ(source->EditProperties(), 1);
    CGeneralDialog* sheet = source->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label is in the table

    const CGeneralDialogPage1& general = sheet->m_generalPage;
    EXPECT_EQ(general.m_strClass, "Pallet Of Bara Source");
    EXPECT_EQ(general.m_strStatus, "OK");
    EXPECT_TRUE(general.m_bSwitchShown);
    EXPECT_EQ(general.m_strCodeLabel, "条形码");
    EXPECT_EQ(general.m_strCode, "barcode001");
    EXPECT_EQ(general.m_strSpeed1Label, "时间间隔");
    EXPECT_FLOAT_EQ(general.m_fSpeed1, 1.5f);
    const CGeneralDialogPage2& dims = sheet->m_dimensionPage;
    EXPECT_EQ(dims.m_strDimLabel[1], "长度");
    EXPECT_EQ(dims.m_strDimLabel[2], "高度");
    EXPECT_EQ(dims.m_strDimLabel[3], "宽度");
    // The default length of 1 metre is shown as 1000 millimetres.
    EXPECT_FLOAT_EQ(dims.m_fDimension[1], 1000.0f);

    const CGeneralDialogPage3List& colors = sheet->m_colorFormPage;
    std::vector<CString> items;
    // The entries are copied so that one comparison covers the texts, their number and their
    // order.
    for (const CString& item : colors.m_formItems) items.push_back(item);
    EXPECT_EQ(items, (std::vector<CString>{"标准", "根据情况的自由形状", "FormSub1", "托盘", "笼车(三面)",
                                           "笼车(双面)"}));
    EXPECT_EQ(colors.m_nForm[2], 2);
    EXPECT_EQ(colors.m_strFormCheckLabel[1], "托盘上表示周转箱");
    EXPECT_EQ(colors.m_strFormCheckLabel[2], "显示");
    EXPECT_EQ(colors.m_strFormCheckLabel[3], "从商品名设定颜色");
    EXPECT_EQ(colors.m_strAlphaLabel[2], "生成物半透明");
    EXPECT_EQ(colors.m_strColorLabel[1], "托盘颜色");
    EXPECT_EQ(colors.m_strColorLabel[2], "框架颜色");
    EXPECT_EQ(colors.m_strColorLabel[3], "颜色");
    EXPECT_FLOAT_EQ(colors.m_fColor[1][2], 0.7f);

    const CGeneralDialogPage4& params = sheet->m_parameterPage;
    EXPECT_EQ(params.m_strParamLabel[5], "换算散货最大装载数");
    EXPECT_EQ(params.m_strParamLabel[6], "最大容量");
    EXPECT_FLOAT_EQ(params.m_fParam[6], 2.5f);  // no unit: not converted
    EXPECT_EQ(params.m_strParamLabel[9], "作业要求小组");
    EXPECT_EQ(params.m_strParam[9], "G1");
    EXPECT_EQ(params.m_strParamLabel[10], "目的地");
    EXPECT_EQ(params.m_strParam[10], "GATE");

    EXPECT_EQ(source->EditProperties(), 1);
    EXPECT_EQ(source->GetPropertySheet(), sheet);
}

TEST_F(PalletOfBaraSourceSheetTest, OkWhileAPalletWaitsDropsItAndTheNextPalletTakesTheNewSettings) {
    doc.SetUnitCodes(0, 0, 0);
    source->UpdateStep(1.0f, FALSE, nullptr);  // refused: the pallet stays pending
    CGLElement* pending = source->GetPendingLoad();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->GetName(), CString("PALLET_OF_BARA_00002"));
    // Kept to show that confirming the sheet drops the pallet without restarting the interval
    // clock.
    const float elapsed = source->GetElapsed();

    ASSERT_EQ(source->EditProperties(), 1);
    CGeneralDialog* sheet = source->GetPropertySheet();
    // The sheet works in display units: 1500 here becomes a length of 1.5 in the source.
    sheet->m_dimensionPage.m_fDimension[1] = 1500.0f;  // millimetres
    // The first index picks the colour and the second its channel, so this is the red of colour 1.
    sheet->m_colorFormPage.m_fColor[1][0] = 1.0f;
    sheet->m_colorFormPage.m_nForm[2] = 1;
    sheet->m_parameterPage.m_strParam[10] = "DOCK";
    // OK closes the sheet and drops the waiting pallet, so neither sheet nor pending may be used
    // after this line.
    ASSERT_EQ(sheet->OnOKButton(), 1);
    EXPECT_EQ(source->GetPropertySheet(), nullptr);
    EXPECT_EQ(source->GetPendingLoad(), nullptr);
    EXPECT_EQ(source->GetElapsed(), elapsed);
    EXPECT_FLOAT_EQ(source->GetLength(), 1.5f);
    EXPECT_EQ(source->GetForm2(), 1);

    // A zero step adds no time. A pallet still appears because the elapsed time that was kept
    // already makes one due.
    source->UpdateStep(0.0f, FALSE, nullptr);
    auto* pallet = source->GetPendingLoad();
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(pallet->GetName(), CString("PALLET_OF_BARA_00002"));  // the number came back
    // The qualified call asks for the base class's length, whatever the pallet's own class may
    // return.
    EXPECT_FLOAT_EQ(pallet->CGLElement::GetLength(), 1.5f);
    EXPECT_FLOAT_EQ(pallet->GetColor1Red(), 1.0f);
    EXPECT_EQ(pallet->GetDestination(), CString("DOCK"));
}

TEST_F(PalletOfBaraSourceSheetTest, ParameterRowsReachTheSourcesTexts) {
    // This list comes from the cache and is not deleted here, unlike the one the export test
    // builds for itself.
    const std::vector<std::string> names = ParameterNames(CElementParamCache::Instance().GetParameterList(source));
    const std::vector<std::string> own = {"BarCode", "Destination", "BatchID", "JobRequestGrp"};
    // Without this guard, stepping back four places from the end could leave the vector.
    ASSERT_GE(names.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - long(own.size()), names.end()), own);
    // The single channels of colours 2 and 3 are absent from this list, while the export list does
    // keep Color2 and Color3.
    for (const char* gone : {"Color2R", "Color2G", "Color2B", "Color3R", "Color3G", "Color3B"})
        EXPECT_EQ(std::find(names.begin(), names.end(), gone), names.end()) << gone;
    EXPECT_NE(std::find(names.begin(), names.end(), "Color1R"), names.end());

    CElementParamCache& cache = CElementParamCache::Instance();
    for (const char* name : {"BatchID", "JobRequestGrp", "Destination", "BarCode"}) {
        CMessageValue value;
        // Every value carries its own parameter name, so a text that lands in the wrong field
        // shows up below.
        value.SetString(CString("v-") + name);
        ASSERT_EQ(cache.SetValueByName(source, name, value), 1) << name;
    }
    // Two names differ from their getters: BatchID is read back as the sequence ID and
    // JobRequestGrp as the job text.
    EXPECT_EQ(source->GetSequenceId(), CString("v-BatchID"));
    EXPECT_EQ(source->GetJobText(), CString("v-JobRequestGrp"));
    EXPECT_EQ(source->GetDestination(), CString("v-Destination"));
    EXPECT_EQ(source->GetBarcode(), CString("v-BarCode"));
}

TEST_F(PalletOfBaraSourceSheetTest, TheExportListAddsTheIntervalAndTheLoadSettings) {
    CPtrList list{10};
    source->BuildGroupedParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    EXPECT_EQ(std::find(names.begin(), names.end(), "Speed"), names.end());
    // Gives a name's position, or names.size() when it is missing, so "less than size" means
    // present.
    const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    // Must come before the next check: with Form missing and Form2 last, Form2's position + 1
    // would equal names.size() and pass wrongly.
    ASSERT_LT(at("Form"), long(names.size()));
    EXPECT_EQ(at("Form2") + 1, at("Form"));
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"Interval", "RandomColor", "DrawChildOricon"}));
    for (const char* kept : {"Dimention", "Color2", "Color3", "BarCode"})
        EXPECT_LT(at(kept), long(names.size())) << kept;
    // The list object is local, but the entries put into it have to be released separately.
    DeleteParameterList(&list);
}

TEST_F(PalletOfBaraSourceSheetTest, TheContextMenuOffersTheSourcesCommandsInOrder) {
    ElementContextMenu menu = source->BuildContextMenu();
    EXPECT_EQ(menu.popup.text, "Pallet Of Bara Source");
    std::vector<UINT> ids;
    // Separators are recorded as 0, so the comparison covers the grouping as well as the order of
    // commands.
    for (const MenuItem& item : menu.popup.items)
        ids.push_back(item.kind == MenuItem::Kind::Separator ? 0u : item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{32783, 33132, 33000, 0, 32778, 0, 32793, 32794, 32830, 32781, 0, 32837, 32777}));
    EXPECT_EQ(menu.popup.items[1].text, "与ID管理器相连(&M)");
    // Separators count as items: three of them come before this one, so index 11 is command 32837.
    EXPECT_EQ(menu.popup.items[11].text, "重置 (&S)");
}

} // namespace
