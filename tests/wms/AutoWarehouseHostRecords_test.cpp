// The automated-warehouse host's own records: a stock cell, the announced pallets, instruction and
// label lines taken by position, and the retrieval lists in their archive order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/buffers/AutoWarehouseEntryPalletProductInfo.h"
#include "fw/Archive.h"
#include "wms/HikiDataTemp.h"
#include "devices/conveyors/sorters/GLShooter.h"
#include "devices/conveyors/sorters/HomeNo.h"
#include "devices/conveyors/sorters/HomeNoInfo.h"
#include "wms/LabelData.h"
#include "wms/LabelDataInfo1.h"
#include "wms/LabelDataInfoEntry.h"
#include "wms/LabelInfo.h"
#include "wms/ProductLabel.h"
#include "wms/ShkaLabel.h"
#include "wms/ShkoStInfo.h"
#include "wms/LabelDataTemp.h"
#include "wms/RecordBytes.h"
#include "wms/ShkaSijiData.h"
#include "wms/ShkoDataInfo.h"
#include "wms/ShkoDataListEntry.h"
#include "wms/WareHouseInfo.h"
#include "wms/ZaikoTable.h"

namespace {

// The number in front is written as 1. Loading a record that starts with 7 and storing it again
// gives 1, so the number read is not kept.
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

// Builds one 201-character product record, blank except for the pallet at 0, the product at 38 and
// the quantity at 169. The pallet must have six characters and the quantity eight, because a
// replace with another length would change the record's length and shift the columns behind it.
std::string ProductRecord(const char* pallet, const char* product, const char* quantity) {
    std::string record(201, ' ');
    record.replace(0, 6, pallet);
    record.replace(38, std::string(product).size(), product);
    record.replace(169, 8, quantity);
    return record;
}

TEST(AutoWarehouseHostRecords, AnnouncedPalletsGiveTheirEntryTextOnceAndAreReplacedByALaterAnnouncement) {
    CWareHouseInfo info;
    // The first argument is the number of product records that follow in the text, here two for
    // the same pallet.
    EXPECT_EQ(info.AddPalletEntry(2, CString((ProductRecord("PAL001", "PRODUCTA", "      12") +
                                              ProductRecord("PAL001", "PRODUCTB", "       7"))
                                                 .c_str())),
              1);
    EXPECT_TRUE(info.HasPalletEntry("PAL001"));
    const CString text = info.GetPalletEntryText("PAL001");
    // The entry text is a four-digit record count followed by the records, 4 + 2 * 201 = 406
    // characters.
    ASSERT_EQ(text.GetLength(), 4 + 2 * 201);
    EXPECT_EQ(text.Left(4), "0002");
    // The blanks in front of the quantity have become zeros, still eight characters wide.
    EXPECT_EQ(text.Mid(4 + 169, 8), "00000012");
    EXPECT_EQ(text.Mid(4 + 201 + 169, 8), "00000007");
    EXPECT_EQ(info.GetPalletEntryText("PAL002"), "");

    // With a count of zero the pallet's name alone is enough. The announcement replaces the
    // earlier one under the same key, so the count stays at one and only the four digits are left.
    info.AddPalletEntry(0, "PAL001");
    EXPECT_EQ(info.GetCount(), 1);
    EXPECT_EQ(info.GetPalletEntryText("PAL001"), "0000");
    EXPECT_EQ(info.TakePalletEntryText("PAL001"), "0000");
    // Taking the text also removes the entry, unlike GetPalletEntryText, so a second take finds
    // nothing.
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
    // The line's columns end at 242. The four characters added behind them must not reach the last
    // field, which stays 40 long.
    instruction.SetFromLine(CString((line + "TAIL").c_str()));
    EXPECT_EQ(instruction.m_strField1, "002");
    EXPECT_EQ(instruction.m_strProductCode, "PRODUCT000002");
    EXPECT_EQ(instruction.m_strStdPackCount, "000000012");
    EXPECT_EQ(instruction.m_strQuantity, "000000030");
    EXPECT_EQ(instruction.m_strKind, "APP002001");
    EXPECT_EQ(instruction.m_strField11.GetLength(), 40);

    CShkaSijiData shortLine;
    shortLine.SetFromLine("001");
    // A quantity whose column lies past the end of the line still becomes nine zeros, while a
    // plain text column stays empty.
    EXPECT_EQ(shortLine.m_strQuantity, "000000000");
    EXPECT_EQ(shortLine.m_strKind, "");

    std::string labelLine(312, ' ');
    // Thirteen characters take the place of fifteen, which shortens the line to 310. The columns
    // below are written after that and so land at their right positions; keep this step first.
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
    // The search compares the whole product code; a leading part of it does not match.
    EXPECT_EQ(labels.FindByProductCode("PRODUCT"), nullptr);
    // This deletes the label as well as unlinking it, so the pointer must not be used afterwards
    // and only the list is checked.
    labels.RemoveAndDelete(label);
    EXPECT_TRUE(labels.m_list.IsEmpty());
}

TEST(AutoWarehouseHostRecords, TheRetrievalListsComeBackEachIntoItsOwnList) {
    CShkoDataInfo lists;
    // Name and number differ for each list, so lists read back in another order than they were
    // written would show up here.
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
        // Stops the test here if the list is empty, since the head is read next.
        ASSERT_EQ(read[i]->GetCount(), 1) << names[i];
        auto* entry = static_cast<CShkoDataListEntry*>(read[i]->GetHead());
        EXPECT_EQ(entry->m_strPalletID, names[i]);
        EXPECT_EQ(entry->m_bLastRow, i);
    }
}

TEST(AutoWarehouseHostRecords, EveryInstructionColumnLandsInItsField) {
    std::string line;
    // The running alphabet gives neighbouring positions different letters, so a column read a few
    // characters off does not match.
    for (int i = 0; i < 242; ++i) line += char('A' + i % 26);
    line.replace(18, 15, "PROD1          ");  // trailing blanks of the product code go
    line.replace(149, 9, "      120");
    line.replace(182, 9, "         ");
    CShkaSijiData full;
    full.SetFromLine(CString(line.c_str()));
    const std::string& padded = line;
    struct Column {
        const CString* field;
        int first, width;
    };
    // Start and width of the columns copied unchanged. With the product code at 18, the pack count
    // at 149 and the quantity at 182, which are trimmed or zero-filled and checked below, they
    // cover all 242 positions without a gap.
    const Column columns[] = {{&full.m_strField1, 0, 3},   {&full.m_strField2, 3, 15},  {&full.m_strField4, 33, 16},
                              {&full.m_strField5, 49, 100}, {&full.m_strField7, 158, 24}, {&full.m_strField9, 191, 2},
                              {&full.m_strKind, 193, 9},    {&full.m_strField11, 202, 40}};
    for (const Column& c : columns) EXPECT_EQ(*c.field, padded.substr(size_t(c.first), size_t(c.width)).c_str()) << c.first;
    EXPECT_EQ(full.m_strProductCode, "PROD1");
    EXPECT_EQ(full.m_strStdPackCount, "000000120");
    // A quantity column of nothing but blanks becomes nine zeros.
    EXPECT_EQ(full.m_strQuantity, "000000000");

    // A 160-character line: field 7 has its first two characters, the rest is empty.
    CShkaSijiData cut;
    cut.SetFromLine(CString(line.substr(0, 160).c_str()));
    EXPECT_EQ(cut.m_strField7, line.substr(158, 2).c_str());
    EXPECT_EQ(cut.m_strQuantity, "000000000");
    EXPECT_EQ(cut.m_strField9, "");
    EXPECT_EQ(cut.m_strKind, "");
    EXPECT_EQ(cut.m_strField11, "");
}

TEST(AutoWarehouseHostRecords, AnAllocatedRowKeepsItsLabelsThroughTheArchive) {
    CShkoDataListEntry entry;
    entry.m_strLocation = "00110101";
    entry.m_bLastRow = 1;
    // Three levels are nested here: the row holds a label and the label holds a detail, so each
    // level has to archive its own list.
    auto* label = new CProductLabel;
    label->m_strText1 = "PRODUCT000002";
    auto* info = new CLabelInfo;
    info->m_strText1 = "PRODUCT000002";
    info->m_strText4 = "000000005";
    label->m_details.AddTail(info);
    entry.m_labels.AddTail(label);

    CArchive out;
    out.WriteObject(&entry);
    CArchive in(std::vector<uint8_t>(out.GetBuffer().begin(), out.GetBuffer().end()));
    // ReadObject creates the object itself from the class given, whereas Load fills one that
    // already exists. The caller owns the result, hence the unique_ptr.
    std::unique_ptr<CObject> read(in.ReadObject(RUNTIME_CLASS(CShkoDataListEntry)));
    auto* back = static_cast<CShkoDataListEntry*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_strLocation, "00110101");
    EXPECT_EQ(back->m_bLastRow, 1);
    ASSERT_EQ(back->m_labels.GetCount(), 1);
    auto* backLabel = static_cast<CProductLabel*>(back->m_labels.GetHead());
    EXPECT_EQ(backLabel->m_strText1, "PRODUCT000002");
    ASSERT_EQ(backLabel->m_details.GetCount(), 1);
    EXPECT_EQ(static_cast<CLabelInfo*>(backLabel->m_details.GetHead())->m_strText4, "000000005");
}

TEST(AutoWarehouseHostRecords, RecordsOnlyTheModelFileBringsKeepTheirFieldOrder) {
    CShkaLabel label;
    label.m_strText1 = "ONE";
    label.m_strText2 = "TWO";
    // The second text is written before the first, so the field order in the record is not the
    // order of the names.
    EXPECT_EQ(Store(label), Bytes().Text("TWO").Text("ONE").data);

    CShkoStInfo station;
    station.m_nValue = 7;
    station.m_strText1 = "ONE";
    station.m_strText2 = "TWO";
    const auto stationBytes = Bytes().Int(7).Text("TWO").Text("ONE").data;
    EXPECT_EQ(Store(station), stationBytes);
    CShkoStInfo stationBack;
    Load(stationBack, stationBytes);
    // The fields are checked one by one, because a store and load that both swapped the texts
    // would still agree with each other.
    EXPECT_EQ(stationBack.m_nValue, 7);
    EXPECT_EQ(stationBack.m_strText1, "ONE");

    CLabelDataInfo1 info;
    for (int i = 0; i < CLabelDataInfo1::kTextCount; ++i) info.m_strTexts[i] = FormatString("T%d", i + 1);
    Bytes expected;
    // T10 stands between T7 and T8 in the record. Because all twelve texts differ, a field read in
    // plain number order would end up with the wrong one.
    for (const char* t : {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T10", "T8", "T9", "T11", "T12"}) expected.Text(t);
    expected.Word(0);  // the empty list
    EXPECT_EQ(Store(info), expected.data);
    CLabelDataInfo1 infoBack;
    Load(infoBack, expected.data);
    for (int i = 0; i < CLabelDataInfo1::kTextCount; ++i) EXPECT_EQ(infoBack.m_strTexts[i], info.m_strTexts[i]) << i;

    CLabelDataInfoEntry entry;
    for (int i = 0; i < CLabelDataInfoEntry::kTextCount; ++i) entry.m_strTexts[i] = FormatString("E%d", i + 1);
    EXPECT_EQ(Store(entry), Bytes().Text("E1").Text("E2").Text("E3").Text("E4").Text("E5").Text("E6").Word(0).data);

    CHikiDataTemp nothing;
    EXPECT_TRUE(Store(nothing).empty());
}

TEST(AutoWarehouseHostRecords, TheSortersTableHoldsThirtyNineChutesOfFifteenEntries) {
    CGLShooter sorter;
    ASSERT_EQ(sorter.GetChuteTable().GetCount(), 39);
    int chute = 1;
    for (CHomeNoInfo* info : sorter.GetChuteTable()) {
        // The chutes are numbered from 01 to 39 in list order, with two digits.
        EXPECT_EQ(info->m_strHomeNo, FormatString("%02d", chute++));
        EXPECT_EQ(info->m_bActive, 0);
        EXPECT_EQ(info->m_strText, "");
        ASSERT_EQ(info->m_listHomeNo.GetCount(), 15);
        for (CHomeNo* slot : info->m_listHomeNo) {
            EXPECT_EQ(slot->m_strCode, "0000");
            EXPECT_EQ(slot->m_nFlag, 0);
        }
    }
}

TEST(AutoWarehouseHostRecords, APalletEntryNormalisesItsQuantitiesAndRefusesAShortText) {
    CWareHouseInfo info;
    const std::string text = ProductRecord("PAL002", "PRODUCTA", "     123") + ProductRecord("PAL002", "PRODUCTB", "12345678");
    ASSERT_EQ(info.AddPalletEntry(2, CString(text.c_str())), 1);
    const CString entry = info.GetPalletEntryText("PAL002");
    ASSERT_EQ(entry.GetLength(), 406);
    EXPECT_EQ(entry.Left(4), "0002");
    EXPECT_EQ(entry.Mid(4 + 169, 8), "00000123");
    // A quantity that already fills its eight digits is kept unchanged.
    EXPECT_EQ(entry.Mid(4 + 201 + 169, 8), "12345678");

    // One character short of two whole records: refused, the stored entry stays as it was.
    EXPECT_EQ(info.AddPalletEntry(2, CString(text.substr(0, 401).c_str())), 0);
    EXPECT_EQ(info.AddPalletEntry(-1, "PAL002"), 0);
    EXPECT_EQ(info.GetPalletEntryText("PAL002"), entry);
    // One announced record needs 201 characters, so a bare pallet name is refused here although it
    // is enough with a count of zero.
    EXPECT_EQ(info.AddPalletEntry(1, "PAL003"), 0);
    EXPECT_FALSE(info.HasPalletEntry("PAL003"));

    // The key is the first eight characters of what the caller names.
    EXPECT_FALSE(info.RemovePalletEntry(0, "PAL002XX"));
    EXPECT_TRUE(info.RemovePalletEntry(0, "PAL002"));
    EXPECT_FALSE(info.HasPalletEntry("PAL002"));
    EXPECT_FALSE(info.RemovePalletEntry(0, "PAL002"));
}

}  // namespace
