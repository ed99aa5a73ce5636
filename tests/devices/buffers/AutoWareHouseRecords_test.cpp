// The records of the automated-warehouse host's station table and of a receiving instruction, in
// their archive forms.
#include <gtest/gtest.h>

#include <string>

#include "devices/buffers/AutoWHLocation.h"
#include "devices/buffers/AutoWarehouseEntryData.h"
#include "devices/buffers/AutoWarehouseEntryPalletProductInfo.h"
#include "devices/buffers/GroupInfoEntry.h"
#include "devices/buffers/ShkoConv.h"
#include "devices/buffers/ShkoStation.h"
#include "wms/RecordBytes.h"

namespace {

TEST(AutoWareHouseRecords, AConveyorAndACraneAreWrittenFieldByField) {
    // The constructor takes the name first, then the free count and the exit number, while the
    // archive holds the two numbers before the name.
    CShkoConv conveyor("CONV00001", 2, 1);
    const auto conveyorBytes = Bytes().Int(2).Int(1).Text("CONV00001").data;
    EXPECT_EQ(Store(conveyor), conveyorBytes);
    CShkoConv readConveyor;
    Load(readConveyor, conveyorBytes);
    EXPECT_EQ(readConveyor.m_strConvName, "CONV00001");
    // Both numbers in one check: free count 2 and exit 1 give 21, and swapped ones would give 12.
    EXPECT_EQ(readConveyor.m_nFreeCount * 10 + readConveyor.m_nExitNo, 21);

    CAutoWHLocation crane("CRANE101", 1, 3);
    // The three counts differ from each other, so a swapped pair would show in the bytes. In the
    // archive the level count stands apart from the other two, between the two numbers given to
    // the constructor.
    crane.m_nBankCount = 2, crane.m_nBayCount = 16, crane.m_nLevelCount = 10;
    const auto craneBytes = Bytes().Int(2).Int(16).Text("CRANE101").Int(1).Int(10).Int(3).data;
    EXPECT_EQ(Store(crane), craneBytes);
    CAutoWHLocation readCrane;
    Load(readCrane, craneBytes);
    // Storing the crane again compares all its archived fields at once, against bytes already
    // checked by hand above.
    EXPECT_EQ(Store(readCrane), craneBytes);
}

TEST(AutoWareHouseRecords, AGroupKeepsItsStationsConveyorsAndCranesInOrder) {
    CGroupInfoEntry group(4);
    auto* station = new CShkoStation("APP002001");
    station->m_bBusy = 1;
    for (int i = 1; i <= 3; ++i)
        station->m_Conveyors.AddTail(new CShkoConv(("CONV0000" + std::to_string(i)).c_str(), i, i + 4));
    // Set before storing, so that the null cursor after loading shows it isn't carried over. The
    // final byte comparison agrees: a group with the cursor set and one without it store the same
    // bytes.
    station->m_pCursor = static_cast<CShkoConv*>(station->m_Conveyors.GetTail());
    group.m_Stations.AddTail(station);
    group.m_Cranes.AddTail(new CAutoWHLocation("CRANE401", 1, 2));
    const auto bytes = Store(group);
    // Has to stop the test on a short buffer, since the next line reads the first four bytes.
    ASSERT_GE(bytes.size(), 13u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), Bytes().Int(4).data);

    CGroupInfoEntry back;
    Load(back, bytes);
    EXPECT_EQ(back.m_nGroupNo, 4);
    CShkoStation* read = back.FindStation("APP002001");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_bBusy, 1);  // the owning host clears it
    EXPECT_EQ(read->m_pCursor, nullptr);
    ASSERT_EQ(read->m_Conveyors.GetCount(), 3);
    EXPECT_EQ(static_cast<CShkoConv*>(read->m_Conveyors.GetTail())->m_strConvName, "CONV00003");
    // Conveyor i was made with exit number i + 4, so the second one has 6.
    EXPECT_EQ(read->FindConveyor("CONV00002")->m_nExitNo, 6);
    ASSERT_NE(back.FindCrane("CRANE401"), nullptr);
    EXPECT_EQ(Store(back), bytes);
}

TEST(AutoWareHouseRecords, AReceivingInstructionKeepsItsKeyCountAndLines) {
    // The pallet is at column 0, the product at 38 and the quantity at 169, eight characters wide.
    // The blanks before the quantity come out as zeros: "    0030" is kept as "00000030".
    std::string record(201, ' ');
    record.replace(0, 8, "PAL001  ");
    record.replace(38, 13, "PRODUCT000002");
    record.replace(169, 8, "    0030");
    auto* line = new CAutoWarehouseEntryPalletProductInfo;
    line->SetFromRecord(CString(record.c_str()), 0);
    EXPECT_EQ(line->m_strFields[3].Left(13), "PRODUCT000002");
    EXPECT_EQ(line->m_strFields[6], "00000030");
    // The text given back has the full record width again, 201 characters.
    EXPECT_EQ(line->GetRecordText().GetLength(), 201);

    CAutoWarehouseEntryData entry;
    entry.m_strKey = "PAL001";
    entry.m_nLineCount = 1;
    entry.m_Lines.AddTail(line);
    CAutoWarehouseEntryData back;
    Load(back, Store(entry));
    EXPECT_EQ(back.m_strKey, "PAL001");
    EXPECT_EQ(back.m_nLineCount, 1);
    ASSERT_EQ(back.m_Lines.GetCount(), 1);
    EXPECT_EQ(static_cast<CAutoWarehouseEntryPalletProductInfo*>(back.m_Lines.GetHead())->m_strFields[6], "00000030");
}

}  // namespace
