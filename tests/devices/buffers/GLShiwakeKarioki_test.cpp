// The sorting temporary-placement area: its own initial values, sheet, apply, flat list and record.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/DocArchive.h"
#include "common/ScratchDir.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLShiwakeKarioki.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Fixture for a single sorting area. The area always gets the same name and number, so a test
// should call Area() once per document. Closing the document in the destructor body happens while
// the UI host, declared before it, still exists.
class ShiwakeKariokiTest : public ::testing::Test {
protected:
    ~ShiwakeKariokiTest() override { doc.OnCloseDocument(); }
    CGLShiwakeKarioki* Area() {
        auto* area = new CGLShiwakeKarioki(0.0f, 0.0f, 0.0f, "SHIWAKE_KARIOKI_00001", 1, &doc);
        doc.AddElement(area, TRUE);
        return area;
    }
    // Registers the load in the document before the area accepts it. The number goes into both the
    // name and the element number, so a test passes a different one for each load.
    CGLElement* Load(CGLKarioki* area, int number) {
        auto* load = new CGLElement;
        load->SetDeviceNameEx(FormatString("LOAD_%d", number), FALSE);
        load->SetElementNumberOnly(number);
        load->SetDimensions(0.4f, 0.4f, 0.2f);
        doc.AddElement(load, TRUE);
        EXPECT_TRUE(area->AcceptLoad(load));
        return load;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
};

} // namespace

TEST_F(ShiwakeKariokiTest, StartsRedWithItsSortCodeFile) {
    CGLShiwakeKarioki* area = Area();
    EXPECT_FLOAT_EQ(area->GetColor1Red(), 0.8f);
    EXPECT_EQ(area->GetDataFileNameText(), ".\\shiwake_karioki1.csv");
    EXPECT_EQ(area->m_nShiwakeVersion, 2);
}

TEST_F(ShiwakeKariokiTest, TheSheetRelaysOutOnlyForASizeChangeAndKeepsTheSecondSides) {
    CGLShiwakeKarioki* area = Area();
    CGLElement* a = Load(area, 1);
    Load(area, 2);
    // Differs from the 1 that is selected below, so the test can tell that applying the sheet
    // writes the first direction and leaves the second as it was.
    area->m_nOutputDirection2 = 0;
    ASSERT_EQ(area->EditProperties(), 1);
    CGeneralDialog* sheet = area->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[1], "最大数");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[4], "子类设备长度");
    EXPECT_TRUE(sheet->m_dimensionPage.m_strDimLabel[9].IsEmpty());  // no gap rows here
    EXPECT_EQ(sheet->m_generalPage.m_strDataFileExt, "csv");  // the sort-code table
    // Moved by hand: only a re-layout puts it back.
    a->SetPosition(9.0f, 0.0f, 9.0f);
    sheet->m_parameterPage.m_strParam[11] = "TYPE_B";
    sheet->m_parameterPage.m_nSelect[1] = 1;
    // The first apply changes only the work type and a direction. The size is the same, so the
    // load stays at the 9.0 it was moved to.
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(area->GetWorkType(), "TYPE_B");
    EXPECT_EQ(area->m_nOutputDirection, 1);
    EXPECT_EQ(area->m_nOutputDirection2, 0);
    EXPECT_FLOAT_EQ(a->GetX(), 9.0f);
    // The sheet takes millimetres: the width in metres times 1000, plus 500, makes the area half a
    // metre wider. That is a size change, so this apply lays the loads out again.
    sheet->m_dimensionPage.m_fDimension[3] = area->GetWidth() * 1000.0f + 500.0f;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_NE(a->GetX(), 9.0f);
}

TEST_F(ShiwakeKariokiTest, TheFlatListEndsWithTheOldSize) {
    CGLShiwakeKarioki* area = Area();
    CPtrList list;
    area->BuildParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    // Guards the iterator arithmetic below, since names.end() - 4 is only valid with at least four
    // entries.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
              (std::vector<std::string>{"DataFileName", "OldWidth", "OldLength", "OldHeight"}));
    // The list does not own the properties, so they are deleted here.
    for (void* p : list) delete static_cast<CGLElementParamProperty*>(p);
}

TEST_F(ShiwakeKariokiTest, AVersionOneRecordCarriesTheFileNameAndTable) {
    CGLShiwakeKarioki* area = Area();
    auto archive = [&] { return DocRecordWriter(&doc); };
    auto reader = [&](std::vector<uint8_t> bytes) { return DocRecordReader(&doc, std::move(bytes)); };
    // The area's part as it stands, then version 1 with the file name and the table.
    auto out = archive();
    // Writes only the base part, so that the version and what follows it can be put in by hand in
    // the order the reader expects: version, file name, table.
    area->CGLKarioki::Serialize(*out);
    *out << int32_t(1) << CString("old.csv");
    CMapStringToString table;
    table.SetAt("S9", "CAGE_9");
    SerializeStringToStringMap(*out, table);
    CGLShiwakeKarioki read;
    read.Serialize(*reader(out->TakeBuffer()));
    // The file name and the table both come from the record: this area was default constructed and
    // the test loads no file into it.
    EXPECT_EQ(read.GetDataFileNameText(), "old.csv");
    CString value;
    EXPECT_TRUE(read.LookupDataKey("S9", value));
    EXPECT_EQ(value, "CAGE_9");

    // Version 2: the area's part and the version only, read back to the same bytes.
    auto first = archive();
    area->Serialize(*first);
    const std::vector<uint8_t> bytes = first->TakeBuffer();
    auto areaOnly = archive();
    area->CGLKarioki::Serialize(*areaOnly);
    // The 4 extra bytes are the 32-bit version number, so a version 2 record carries neither the
    // file name nor the table.
    EXPECT_EQ(bytes.size(), areaOnly->TakeBuffer().size() + 4);
    CGLShiwakeKarioki again;
    again.Serialize(*reader(bytes));
    auto second = archive();
    // Writing what was just read has to give the same bytes, which shows that reading loses
    // nothing the record holds.
    again.Serialize(*second);
    EXPECT_EQ(second->TakeBuffer(), bytes);
}
