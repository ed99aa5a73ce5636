// The per-cell records of the racks in their archive forms: the virtual-stock entry (key and four
// values, the fourth only from version 2 on) and the missing-product entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fw/Archive.h"
#include "wms/MissingProductInfo.h"
#include "wms/RecordBytes.h"
#include "wms/VirtualZaikoInfo.h"

TEST(StockCellRecords, AVirtualStockEntryIsWrittenByteForByteAndReadBack) {
    CVirtualZaikoInfo entry;
    entry.Set("ITEM", 10, 3, 2, 1);
    const auto expected = Bytes().Int(2).Text("ITEM").Int(10).Int(3).Int(2).Int(1).data;
    EXPECT_EQ(Store(entry), expected);

    CVirtualZaikoInfo back;
    Load(back, expected);
    CString key;
    int v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    back.Get(key, v1, v2, v3, v4);
    EXPECT_EQ(key, CString("ITEM"));
    EXPECT_EQ((std::vector<int>{v1, v2, v3, v4}), (std::vector<int>{10, 3, 2, 1}));
    EXPECT_EQ(Store(back), expected);
}

TEST(StockCellRecords, AVirtualStockEntryOfAnotherVersionKeepsItsFourthValue) {
    // Version 1 has no fourth value; a version above the reader's own is not trusted with one.
    for (int version : {1, 3}) {
        SCOPED_TRACE(version);
        CVirtualZaikoInfo entry;
        entry.m_nValue4 = 7;
        Load(entry, Bytes().Int(version).Text("A").Int(4).Int(5).Int(6).data);
        EXPECT_EQ(entry.m_strKey, CString("A"));
        EXPECT_EQ(entry.m_nValue1, 4);
        EXPECT_EQ(entry.m_nValue3, 6);
        EXPECT_EQ(entry.m_nValue4, 7);
    }
}

TEST(StockCellRecords, AMissingProductEntryBeginsWithVersionOneAndReadsBack) {
    CMissingProductInfo entry;
    entry.Set("ITEM", 5);
    entry.m_nVersion = 9;  // the stored version is always 1
    const auto expected = Bytes().Int(1).Text("ITEM").Int(5).data;
    EXPECT_EQ(Store(entry), expected);

    CMissingProductInfo back;
    Load(back, Bytes().Int(4).Text("ITEM").Int(5).data);  // the version read is skipped
    CString code;
    int quantity = 0;
    back.Get(code, quantity);
    EXPECT_EQ(code, CString("ITEM"));
    EXPECT_EQ(quantity, 5);
    EXPECT_EQ(Store(back), expected);
}
