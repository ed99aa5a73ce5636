// The folding-container source's user side: its property sheet (rows, units, confirming it while a
// container waits), its two parameter lists and the base's context menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
#include "devices/loads/sources/GLOriconSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A next device with room that refuses every container, so the container stays pending.
class Refuser : public CGLElement {
public:
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 100.0f; }
    BOOL AcceptLoad(CGLElement*) override { return 0; }
};

class OriconSourceSheetTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLOriconSource* source = nullptr;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        source = new CGLOriconSource;
        doc.AddElement(source, TRUE);
        source->SetDeviceNameEx("ORICON_SOURCE_00001", FALSE);
        source->SetElementNumberOnly(1);
        doc.SetRunningNumber(1);
        auto* next = new Refuser;
        doc.AddElement(next, TRUE);
        source->SetNextDevice(next);
    }
    void TearDown() override {
        if (source->GetPropertySheet()) source->DestroyProperties();
    }
};

TEST_F(OriconSourceSheetTest, TheSheetShowsItsRowsInDisplayUnitsAndOpensOnce) {
    doc.SetUnitCodes(0, 1, 0);  // millimetres and minutes
    source->SetPartInterval(90.0f);
    source->SetBatchOperation(1);
    source->SetForm(CGLOriconSource::FORM_PICKING_CART);
    source->SetColumnDivision(12);
    source->SetArea("A1");
    source->SetJobRequestGrp("G1");
    source->SetDestination("GATE");
    source->SetMaxVolume(2.5f);
    source->SetOriconAlpha(0.5f);
    ASSERT_EQ(source->EditProperties(), 1);
    CGeneralDialog* sheet = source->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label is in the table

    const CGeneralDialogPage1& general = sheet->m_generalPage;
    EXPECT_EQ(general.m_strClass, "Oricon Source");
    EXPECT_EQ(general.m_strStatus, "OK");
    EXPECT_TRUE(general.m_bSwitchShown);
    EXPECT_EQ(general.m_strCodeLabel, "条形码");
    EXPECT_EQ(general.m_strSpeed1Label, "时间间隔");
    EXPECT_FLOAT_EQ(general.m_fSpeed1, 1.5f);
    EXPECT_EQ(general.m_strOptionLabel, "分批处理");
    EXPECT_EQ(general.m_bOption, 1);
    const CGeneralDialogPage2& dims = sheet->m_dimensionPage;
    EXPECT_EQ(dims.m_strDimLabel[1], "长度");
    EXPECT_EQ(dims.m_strDimLabel[2], "高度");
    EXPECT_EQ(dims.m_strDimLabel[3], "宽度");
    EXPECT_FLOAT_EQ(dims.m_fDimension[1], 600.0f);

    const CGeneralDialogPage3List& colors = sheet->m_colorFormPage;
    std::vector<CString> items;
    for (const CString& item : colors.m_formItems) items.push_back(item);
    EXPECT_EQ(items, (std::vector<CString>{"周转箱", "简易", "笼车", "圆柱", "箱式笼车", "拣货车"}));
    EXPECT_EQ(colors.m_nForm[1], 5);
    EXPECT_EQ(colors.m_strColorLabel[1], "托盘颜色");
    EXPECT_EQ(colors.m_strColorLabel[2], "框架颜色");
    EXPECT_EQ(colors.m_strFormCheckLabel[1], "周转箱内表示周转箱");
    EXPECT_EQ(colors.m_strFormCheckLabel[2], "显示");
    EXPECT_EQ(colors.m_strAlphaLabel[2], "生成物半透明");
    EXPECT_FLOAT_EQ(colors.m_fAlpha[2], 0.5f);

    const CGeneralDialogPage4& params = sheet->m_parameterPage;
    EXPECT_EQ(params.m_strParamLabel[4], "分割数(圆柱)");
    EXPECT_EQ(params.m_nParam[4], 12);
    EXPECT_EQ(params.m_strParamLabel[5], "换算散货最大装载数");
    EXPECT_EQ(params.m_strParamLabel[6], "最大容量");
    EXPECT_FLOAT_EQ(params.m_fParam[6], 2.5f);  // no unit: not converted
    EXPECT_EQ(params.m_strParamLabel[9], "区域");
    EXPECT_EQ(params.m_strParam[9], "A1");
    EXPECT_EQ(params.m_strParamLabel[10], "作业要求小组");
    EXPECT_EQ(params.m_strParam[10], "G1");
    EXPECT_EQ(params.m_strParamLabel[11], "目的地");
    EXPECT_EQ(params.m_strParam[11], "GATE");

    EXPECT_EQ(source->EditProperties(), 1);
    EXPECT_EQ(source->GetPropertySheet(), sheet);
}

TEST_F(OriconSourceSheetTest, OkWhileAContainerWaitsDropsItAndTheNextOneTakesTheNewSettings) {
    doc.SetUnitCodes(0, 0, 0);
    source->UpdateStep(1.0f, FALSE, nullptr);
    CGLElement* pending = source->GetPendingOricon();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->GetName(), CString("ORICON_00002"));

    ASSERT_EQ(source->EditProperties(), 1);
    CGeneralDialog* sheet = source->GetPropertySheet();
    sheet->m_colorFormPage.m_nForm[1] = 3;
    sheet->m_parameterPage.m_nParam[4] = 8;
    sheet->m_parameterPage.m_strParam[9] = "B2";
    sheet->m_parameterPage.m_strParam[11] = "DOCK";
    ASSERT_EQ(sheet->OnOKButton(), 1);
    EXPECT_EQ(source->GetPropertySheet(), nullptr);
    EXPECT_EQ(source->GetPendingOricon(), nullptr);
    EXPECT_EQ(source->GetForm(), 3);
    EXPECT_EQ(source->GetColumnDivision(), 8);
    EXPECT_EQ(source->GetLocationText(), CString("B2"));

    source->UpdateStep(1.0f, FALSE, nullptr);
    auto* container = source->GetPendingOricon();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetName(), CString("ORICON_00002"));  // the number came back
    EXPECT_EQ(container->GetForm(), 3);
    EXPECT_EQ(container->GetDestination(), CString("DOCK"));
}

TEST_F(OriconSourceSheetTest, BothNamesOfTheIntervalAndOfBatchOperationReachTheSameMembers) {
    CElementParamCache& cache = CElementParamCache::Instance();
    // A name added a second time takes the place of the first entry of that name, so each name
    // stands once: the second "BatchOperation" where the first was, the base's "JobRequestGrp"
    // rebound in its place.
    const std::vector<std::string> names = ParameterNames(cache.GetParameterList(source));
    const std::vector<std::string> own = {"BarCode",        "Destination", "BatchID", "JobRequestGrp", "Interval",
                                          "BatchOperation", "DoubleSide",  "Area",    "PartInterval"};
    ASSERT_GE(names.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - long(own.size()), names.end()), own);

    struct Case {
        const char* name;
        float value;
    };
    for (const Case& c : {Case{"Interval", 2.5f}, Case{"PartInterval", 4.0f}}) {
        CMessageValue value;
        value.SetFloat(c.value);
        ASSERT_EQ(cache.SetValueByName(source, c.name, value), 1) << c.name;
        EXPECT_EQ(source->GetPartInterval(), c.value) << c.name;
    }
    struct Text {
        const char* name;
        const char* value;
        std::function<CString()> read;
    };
    for (const Text& t : {Text{"Area", "A9", [&] { return source->GetLocationText(); }},
                          Text{"JobRequestGrp", "G9", [&] { return source->GetJobRequestGrp(); }}}) {
        CMessageValue value;
        value.SetString(t.value);
        ASSERT_EQ(cache.SetValueByName(source, t.name, value), 1) << t.name;
        EXPECT_EQ(t.read(), CString(t.value)) << t.name;
    }
    for (const char* name : {"BatchOperation", "DoubleSide"}) {
        for (int on : {1, 0}) {
            CMessageValue value;
            value.SetBool(on);
            ASSERT_EQ(cache.SetValueByName(source, name, value), 1) << name;
            EXPECT_EQ(std::string(name) == "BatchOperation" ? source->GetBatchOperation() : source->GetDoubleSide(), on)
                << name;
        }
    }
}

TEST_F(OriconSourceSheetTest, TheExportListEndsWithTheIntervalBatchAndChildContainerFlags) {
    CPtrList list{10};
    source->BuildGroupedParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    for (const char* gone : {"Speed", "Color3"})
        EXPECT_EQ(std::find(names.begin(), names.end(), gone), names.end()) << gone;
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"Interval", "BatchOperation", "DrawChildOricon"}));
    EXPECT_NE(std::find(names.begin(), names.end(), "Color2"), names.end());
    DeleteParameterList(&list);
}

TEST_F(OriconSourceSheetTest, TheContextMenuIsThePalletOfLooseGoodsSources) {
    ElementContextMenu menu = source->BuildContextMenu();
    std::vector<UINT> ids;
    for (const MenuItem& item : menu.popup.items)
        ids.push_back(item.kind == MenuItem::Kind::Separator ? 0u : item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{32783, 33132, 33000, 0, 32778, 0, 32793, 32794, 32830, 32781, 0, 32837, 32777}));
}

} // namespace
