// The automated-warehouse host's own records: a stock cell, the announced pallets, instruction and
// label lines taken by position, and the retrieval lists in their archive order.
#include <gtest/gtest.h>

#include <string>

#include "devices/buffers/AutoWarehouseEntryPalletProductInfo.h"
#include "fw/Archive.h"
#include "wms/LabelData.h"
#include "wms/LabelDataTemp.h"
#include "wms/RecordBytes.h"
#include "wms/ShkaSijiData.h"
#include "wms/ShkoDataInfo.h"
#include "wms/ShkoDataListEntry.h"
#include "wms/WareHouseInfo.h"
#include "wms/ZaikoTable.h"

namespace {

TEST(AutoWarehouseHostRecords, AStockCellIsWrittenWithItsVersionAndReadSkippingIt) {
    CZaikoTable cell;
    cell.m_strLocation = "1012";
    cell.m_strProductCode = "PALLET0000001";
    cell.m_nQuantity = 10;
    cell.m_nState = 3;
    const auto expected = Bytes().Int(1).Text("1012").Int(10).Text("PALLET0000001").Int(3).data;
    EXPECT_EQ(Store(cell), expected);
    CZaikoTable back;
    Load(back, Bytes().Int(7).Text("1012").Int(10).Text("PALLET0000001").Int(3).data);
    EXPECT_EQ(Store(back), expected);
}

std::string ProductRecord(const char* pallet, const char* product, const char* quantity) {
    std::string record(201, ' ');
    record.replace(0, 6, pallet);
    record.replace(38, std::string(product).size(), product);
    record.replace(169, 8, quantity);
    return record;
}

TEST(AutoWarehouseHostRecords, AnnouncedPalletsGiveTheirEntryTextOnceAndAreReplacedByALaterAnnouncement) {
    CWareHouseInfo info;
    EXPECT_EQ(info.AddPalletEntry(2, CString((ProductRecord("PAL001", "PRODUCTA", "      12") +
                                              ProductRecord("PAL001", "PRODUCTB", "       7"))
                                                 .c_str())),
              1);
    EXPECT_TRUE(info.HasPalletEntry("PAL001"));
    const CString text = info.GetPalletEntryText("PAL001");
    ASSERT_EQ(text.GetLength(), 4 + 2 * 201);
    EXPECT_EQ(text.Left(4), "0002");
    EXPECT_EQ(text.Mid(4 + 169, 8), "00000012");
    EXPECT_EQ(text.Mid(4 + 201 + 169, 8), "00000007");
    EXPECT_EQ(info.GetPalletEntryText("PAL002"), "");

    info.AddPalletEntry(0, "PAL001");
    EXPECT_EQ(info.GetCount(), 1);
    EXPECT_EQ(info.GetPalletEntryText("PAL001"), "0000");
    EXPECT_EQ(info.TakePalletEntryText("PAL001"), "0000");
    EXPECT_EQ(info.TakePalletEntryText("PAL001"), "");
    EXPECT_EQ(info.GetCount(), 0);
    // Its record holds nothing.
    EXPECT_TRUE(Store(info).empty());
}

TEST(AutoWarehouseHostRecords, InstructionAndLabelLinesAreTakenByPosition) {
    std::string line(242, ' ');
    line.replace(0, 3, "002");
    line.replace(18, 15, "PRODUCT000002  ");
    line.replace(149, 9, "       12");
    line.replace(182, 9, "000000030");
    line.replace(193, 9, "APP002001");
    CShkaSijiData instruction;
    instruction.SetFromLine(CString((line + "TAIL").c_str()));
    EXPECT_EQ(instruction.m_strField1, "002");
    EXPECT_EQ(instruction.m_strProductCode, "PRODUCT000002");
    EXPECT_EQ(instruction.m_strStdPackCount, "000000012");
    EXPECT_EQ(instruction.m_strQuantity, "000000030");
    EXPECT_EQ(instruction.m_strKind, "APP002001");
    EXPECT_EQ(instruction.m_strField11.GetLength(), 40);

    CShkaSijiData shortLine;
    shortLine.SetFromLine("001");
    EXPECT_EQ(shortLine.m_strQuantity, "000000000");
    EXPECT_EQ(shortLine.m_strKind, "");

    std::string labelLine(312, ' ');
    labelLine.replace(3, 15, "PRODUCT000002");
    labelLine.replace(143, 9, "        5");
    labelLine.replace(152, 4, "L007");
    CLabelDataTemp labels;
    auto* label = new CLabelData;
    label->SetFromLine(CString(labelLine.c_str()));
    labels.m_list.AddTail(label);
    EXPECT_EQ(label->m_strQuantity2, "000000005");
    EXPECT_EQ(label->m_strField7, "L007");
    EXPECT_EQ(labels.FindByProductCode("PRODUCT000002"), label);
    EXPECT_EQ(labels.FindByProductCode("PRODUCT"), nullptr);
    labels.RemoveAndDelete(label);
    EXPECT_TRUE(labels.m_list.IsEmpty());
}

TEST(AutoWarehouseHostRecords, TheRetrievalListsComeBackEachIntoItsOwnList) {
    CShkoDataInfo lists;
    const char* names[] = {"PENDING", "TRANSIENT", "SENT"};
    CObList* targets[] = {&lists.m_pending, &lists.m_transient, &lists.m_sent};
    for (int i = 0; i < 3; ++i) {
        auto* entry = new CShkoDataListEntry;
        entry->m_strPalletID = names[i];
        entry->m_bLastRow = i;
        targets[i]->AddTail(entry);
    }
    CShkoDataInfo back;
    Load(back, Store(lists));
    CObList* read[] = {&back.m_pending, &back.m_transient, &back.m_sent};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(read[i]->GetCount(), 1) << names[i];
        auto* entry = static_cast<CShkoDataListEntry*>(read[i]->GetHead());
        EXPECT_EQ(entry->m_strPalletID, names[i]);
        EXPECT_EQ(entry->m_bLastRow, i);
    }
}

}  // namespace
