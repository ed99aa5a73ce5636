#include "devices/storage/locations/LocationSortData.h"

#include <memory>
#include <vector>

#include "devices/cranes/GLCrane.h"
#include "devices/storage/locations/LocationSortItem.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CLocationSortData, CObject, VERSIONABLE_SCHEMA | 0)

namespace {

// The bays in order of non-decreasing horizontal distance from x: from the bay whose far end is
// nearest, alternating outwards, the side of the nearer neighbour first; one side continues alone
// when the other runs out.
std::vector<int> HorizontalOrder(float x, int bays, float cellLength) {
    int n = 0, start = 0, upper = 0;
    if (x < 0) {
        n = 0, start = 1, upper = 1;
    } else if (x > bays * cellLength) {
        n = bays, start = 0, upper = 0;
    } else {
        const float c = cellLength > 0 ? x / cellLength : 0.0f;
        n = int(c);
        if (n == bays) {
            start = 0;
        } else {
            start = n + 1;
            upper = c - n > 0.5 ? 1 : 0;
        }
    }
    std::vector<int> order;
    order.reserve(size_t(bays));
    if (n == 0) {
        for (int b = 1; b <= bays; ++b) order.push_back(b);
    } else if (start == 0) {
        for (int b = bays; b >= 1; --b) order.push_back(b);
    } else {
        int up = start, down = n;
        auto takeUp = [&] { if (up <= bays) order.push_back(up); ++up; };
        auto takeDown = [&] { if (down >= 1) order.push_back(down); --down; };
        while (up <= bays || down >= 1) {
            if (upper) takeUp(), takeDown();
            else takeDown(), takeUp();
        }
    }
    return order;
}

} // namespace

CLocationSortData::CLocationSortData() { Init(); }

CLocationSortData::~CLocationSortData() { DeleteItems(); }

void CLocationSortData::Init() { m_nSortVersion = 1; }

void CLocationSortData::DeleteItems() {
    while (!m_SortedList.IsEmpty()) delete m_SortedList.RemoveHead();
}

void CLocationSortData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nSortVersion) << m_fPositionX << m_fPositionY << m_strName;
        SerializeObList(ar, m_SortedList, RUNTIME_CLASS(CLocationSortItem));
    } else {
        int32_t version = 0;
        ar >> version >> m_fPositionX >> m_fPositionY >> m_strName;
        DeleteItems();
        SerializeOwnedObList(ar, m_SortedList, RUNTIME_CLASS(CLocationSortItem));
    }
}

void CLocationSortData::Build(float x, float y, const CString& name, CGLCrane* crane) {
    m_fPositionX = x;
    m_fPositionY = y;
    m_strName = name;
    DeleteItems();
    if (!crane) return;
    const int bays = crane->GetBayCount(), levels = crane->GetLevelCount();
    if (bays < 1 || levels < 1) return;
    const float cellLength = crane->GetRackCellLength();
    const std::vector<int> order = HorizontalOrder(x, bays, cellLength);

    // One list per level, each already in horizontal order.
    std::vector<std::vector<std::unique_ptr<CLocationSortItem>>> lists(static_cast<size_t>(levels));
    for (int level = 1; level <= levels; ++level) {
        const float dy = y - (crane->GetLevelBase(level) - crane->GetCraneBaseHeight());
        auto& list = lists[size_t(level - 1)];
        list.reserve(order.size());
        for (int bay : order) {
            const float dx = x - bay * cellLength;
            list.push_back(std::make_unique<CLocationSortItem>(bay, level, double(dy) * dy + double(dx) * dx));
        }
    }
    // Merge: the nearest head of all levels next; on equal distances the higher level.
    std::vector<size_t> heads(static_cast<size_t>(levels), 0);
    for (;;) {
        int best = -1;
        for (int i = 0; i < levels; ++i) {
            if (heads[size_t(i)] == lists[size_t(i)].size()) continue;
            if (best < 0 || lists[size_t(i)][heads[size_t(i)]]->m_dDistance <=
                                lists[size_t(best)][heads[size_t(best)]]->m_dDistance)
                best = i;
        }
        if (best < 0) break;
        std::unique_ptr<CLocationSortItem>& item = lists[size_t(best)][heads[size_t(best)]++];
        m_SortedList.AddTail(item.get());
        item.release();
    }
}
