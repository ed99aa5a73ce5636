// The crane's location sort record: the per-level bay orders, the merge of the levels by distance
// and the record's archive form.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/LittleEndianBytes.h"
#include "devices/cranes/GLCrane.h"
#include "devices/storage/locations/LocationSortData.h"
#include "devices/storage/locations/LocationSortItem.h"
#include "fw/Archive.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// A crane of the given bays and level bases (first level at `first`, `step` apart, no beams).
void ShapeCrane(CGLCrane& crane, int bays, int levels, float cellLength, float first, float step, float base) {
    crane.SetBayCount(bays);
    crane.SetLevelCount(levels);
    crane.SetRackCellLength(cellLength);
    crane.SetRack1stLevelHeight(first);
    crane.SetRackCellHeight(step);
    crane.SetBeamHeight(0.0f);
    crane.SetCraneBaseHeight(base);
    crane.UpdateRackLayout();
}

Cells ListOf(CLocationSortData& data) {
    Cells cells;
    for (CObject* o : data.GetSortedList()) {
        auto* item = static_cast<CLocationSortItem*>(o);
        cells.emplace_back(item->m_nBay, item->m_nLevel);
    }
    return cells;
}

std::vector<int> BaysOf(CLocationSortData& data) {
    std::vector<int> bays;
    for (const auto& cell : ListOf(data)) bays.push_back(cell.first);
    return bays;
}

std::string Bytes(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }
std::string Double(double d) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &d, 8);
    return s;
}

} // namespace

TEST(LocationSortData, EachLevelOrdersTheBaysByHorizontalDistance) {
    CGLCrane crane;
    ShapeCrane(crane, 5, 1, 1.0f, 0.5f, 1.0f, 0.0f);
    const struct { float x; std::vector<int> bays; } cases[] = {
        {2.7f, {3, 2, 4, 1, 5}}, {2.3f, {2, 3, 1, 4, 5}}, {0.4f, {1, 2, 3, 4, 5}}, {-1.0f, {1, 2, 3, 4, 5}},
        {5.0f, {5, 4, 3, 2, 1}}, {7.0f, {5, 4, 3, 2, 1}}, {0.0f, {1, 2, 3, 4, 5}},
        // Near one end the other side continues alone.
        {1.6f, {2, 1, 3, 4, 5}}, {4.2f, {4, 5, 3, 2, 1}}, {4.7f, {5, 4, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        CLocationSortData data;
        data.Build(c.x, 0.5f, "SECTION", &crane);
        EXPECT_EQ(BaysOf(data), c.bays) << c.x;
    }
}

TEST(LocationSortData, LevelsMergeByDistanceAndTiesGoToTheHigherLevel) {
    CGLCrane crane;
    ShapeCrane(crane, 3, 2, 1.0f, 0.5f, 1.0f, 0.0f);  // level bases 0.5 and 1.5
    CLocationSortData data;
    data.Build(1.0f, 1.0f, "IO_1", &crane);
    EXPECT_EQ(ListOf(data), (Cells{{1, 2}, {1, 1}, {2, 2}, {2, 1}, {3, 2}, {3, 1}}));
    EXPECT_EQ(data.m_strName.str(), "IO_1");
    EXPECT_FLOAT_EQ(data.m_fPositionX, 1.0f);
    EXPECT_FLOAT_EQ(data.m_fPositionY, 1.0f);
    auto* first = static_cast<CLocationSortItem*>(data.GetSortedList().GetHead());
    EXPECT_DOUBLE_EQ(first->m_dDistance, 0.25);
    auto* last = static_cast<CLocationSortItem*>(data.GetSortedList().GetTail());
    EXPECT_DOUBLE_EQ(last->m_dDistance, 0.25 + 4.0);

    // Levels 1 and 3 equally far (with the base height taken off the level bases): level 3 first.
    CGLCrane tall;
    ShapeCrane(tall, 1, 3, 1.0f, 0.5f, 1.0f, 0.5f);  // levels at 0, 1 and 2 above the base
    data.Build(1.0f, 1.0f, "IO_2", &tall);
    EXPECT_EQ(ListOf(data), (Cells{{1, 2}, {1, 3}, {1, 1}}));
}

TEST(LocationSortData, NoBaysNoLevelsOrNoCraneGiveAnEmptyList) {
    CGLCrane crane;
    ShapeCrane(crane, 4, 2, 1.0f, 0.5f, 1.0f, 0.0f);
    CLocationSortData data;
    data.Build(1.0f, 1.0f, "A", &crane);
    EXPECT_EQ(data.GetSortedList().GetCount(), 8);
    // A new build replaces the list.
    data.Build(2.0f, 1.0f, "A", &crane);
    EXPECT_EQ(data.GetSortedList().GetCount(), 8);
    crane.SetBayCount(0);
    data.Build(1.0f, 1.0f, "A", &crane);
    EXPECT_TRUE(data.GetSortedList().IsEmpty());
    crane.SetBayCount(4);
    crane.SetLevelCount(0);
    data.Build(1.0f, 1.0f, "A", &crane);
    EXPECT_TRUE(data.GetSortedList().IsEmpty());
    data.Build(1.0f, 1.0f, "A", nullptr);
    EXPECT_TRUE(data.GetSortedList().IsEmpty());
    // A rack whose cells have no length still lists every cell.
    crane.SetLevelCount(1);
    crane.SetRackCellLength(0.0f);
    data.Build(0.0f, 0.0f, "A", &crane);
    EXPECT_EQ(data.GetSortedList().GetCount(), 4);
}

TEST(LocationSortData, ArchiveFormIsVersionPositionNameThenTheItemList) {
    CGLCrane crane;
    ShapeCrane(crane, 2, 1, 1.0f, 0.5f, 1.0f, 0.0f);
    CLocationSortData data;
    data.Build(1.5f, 0.5f, "IO", &crane);  // both bays 0.5 away: bay 1 first

    CArchive out;
    out.WriteObject(&data);
    const std::string expected = le::U16(0xFFFF) + le::U16(0) + le::U16(17) + "CLocationSortData" + le::U32(1) +
                                 le::F32(1.5f) + le::F32(0.5f) + "\x02" "IO" + le::U16(2) +
                                 le::U16(0xFFFF) + le::U16(0) + le::U16(17) + "CLocationSortItem" + le::U32(1) +
                                 le::U32(1) + Double(0.25) + le::U16(0x8003) + le::U32(2) + le::U32(1) +
                                 Double(0.25);
    EXPECT_EQ(Bytes(out.GetBuffer()), expected);

    // Reading skips the version; the items come back in order and a second write is identical.
    std::string changed = expected;
    changed[2 + 2 + 2 + 17] = 7;
    CArchive in(std::vector<uint8_t>(changed.begin(), changed.end()));
    std::unique_ptr<CLocationSortData> read(in.ReadObjectOf<CLocationSortData>());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_nSortVersion, 1);
    EXPECT_EQ(read->m_strName.str(), "IO");
    EXPECT_EQ(ListOf(*read), (Cells{{1, 1}, {2, 1}}));
    CArchive again;
    again.WriteObject(read.get());
    EXPECT_EQ(Bytes(again.GetBuffer()), expected);

    // A list naming something other than a location item is refused.
    std::string wrong = expected;
    wrong.replace(wrong.find("CLocationSortItem"), 17, "CLocationSortData");
    CArchive bad(std::vector<uint8_t>(wrong.begin(), wrong.end()));
    EXPECT_THROW(bad.ReadObjectOf<CLocationSortData>(), CArchiveException);
}
