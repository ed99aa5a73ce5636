// The double-fork crane's members, defaults, reset and record, and its cell marks across a change
// of the rack size.
#include "devices/cranes/GLBrelMultiCrane.h"

#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"

// Builds the crane's default state, restores it on reset, reads and writes its record, and carries
// cell marks over a change of rack size. The constructor runs Init, so a crane being loaded
// already holds defaults when Serialize overwrites them. For a rack change, StoreDisabledLocations
// must run before RefreshDisabledCells: the first turns marked table indexes into cells, the
// second marks those cells in the resized table. Both rely on m_nStatusBays and m_nStatusLevels,
// the counts that belong to the table as it was last sized.
KX_IMPLEMENT_SERIAL(CGLBrelMultiCrane, CGLMultiCrane, VERSIONABLE_SCHEMA | 1)

CGLBrelMultiCrane::CGLBrelMultiCrane() { CGLBrelMultiCrane::Init(); }

CGLBrelMultiCrane::~CGLBrelMultiCrane() {
    m_listShelfScan.clear();
    m_listExchangeShelves.clear();
}

// Repeats the in-class initial values, so that a later Init call also brings a crane already in
// use back to them.
void CGLBrelMultiCrane::InitBrelMembers() {
    m_nBrelVersion = kBrelVersion;
    m_bDoubleFork = 0;
    m_nPriorityMode = 0;
    m_bRestrictCraneMove = 0;
    m_bAdjacentPair = 0;
    m_bUseExchangeShelf = 0;
    m_bEndBay1 = m_bEndBay2 = 0;
    m_bChangeActionList = 0;
    m_nDepalletizeCount1 = m_nDepalletizeCount2 = -1;
    m_bSameIOSection = 0;
    m_bFork1HighBay = 1;
    m_nShelfCheck = 0;
}

int CGLBrelMultiCrane::Init() {
    CGLMultiCrane::Init();
    m_fCranePlatformLength = m_fRackCellLength;
    InitBrelMembers();
    m_nPlatformKind = 1;
    m_nStatusBays = m_nBayCount, m_nStatusLevels = m_nLevelCount;
    // Comes last, so that stored defaults replace the built-in ones set above.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 1;
}

// Clears run state only; options such as m_bDoubleFork and m_nPriorityMode are not touched here.
BOOL CGLBrelMultiCrane::Reset() {
    CGLMultiCrane::Reset();
    m_bRelocateJob1 = m_bRelocateJob2 = 0;
    m_bAdjacentPair = 0;
    m_bUseExchangeShelf = 0;
    m_bEndBay1 = m_bEndBay2 = 0;
    ClearPairLocations();
    m_bJobCellAtPickUp1 = m_bJobCellAtPickUp2 = false;
    return 1;
}

CGLBrelMultiCrane::Cell CGLBrelMultiCrane::GetTarget1() const { return {m_nJobBank, m_nJobBay, m_nJobLevel}; }
CGLBrelMultiCrane::Cell CGLBrelMultiCrane::GetTarget2() const { return {m_nJobBank2, m_nJobBay2, m_nJobLevel2}; }
CGLBrelMultiCrane::Cell CGLBrelMultiCrane::GetExchangeShelf1() const {
    return {m_nRelocationBank, m_nRelocationBay, m_nRelocationLevel};
}
CGLBrelMultiCrane::Cell CGLBrelMultiCrane::GetExchangeShelf2() const {
    return {m_nRelocationBank2, m_nRelocationBay2, m_nRelocationLevel2};
}
int CGLBrelMultiCrane::GetFrontBank1() const { return m_nFrontBank; }
int CGLBrelMultiCrane::GetFrontBank2() const { return m_nFrontBank2; }

void CGLBrelMultiCrane::Serialize(CArchive& ar) {
    // Calls CGLCrane directly, past the two-arm class, whose members follow through
    // SerializeArmMembers after this crane's own version number.
    CGLCrane::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(kBrelVersion);
        SerializeArmMembers(ar);
        ar << int32_t(m_bDoubleFork) << int32_t(m_nPriorityMode) << int32_t(m_bRestrictCraneMove);
        ar << int32_t(m_bFork1HighBay) << int32_t(m_nShelfCheck);
    } else {
        const int version = int(ReadRecordInt(ar));
        SerializeArmMembers(ar);
        m_bDoubleFork = int(ReadRecordInt(ar));
        m_nPriorityMode = int(ReadRecordInt(ar));
        m_bRestrictCraneMove = int(ReadRecordInt(ar));
        // A version 1 record ends its options here, so both fields keep the values they had, 1 and
        // 0 after Init.
        if (version > 1) {
            m_bFork1HighBay = int(ReadRecordInt(ar));
            m_nShelfCheck = int(ReadRecordInt(ar));
        }
        m_nBrelVersion = kBrelVersion;
        m_nStatusBays = m_nBayCount, m_nStatusLevels = m_nLevelCount;
    }
    ResizeCellTables();
    SerializeOwnedMessages(ar, m_ActionList);
    if (ar.IsLoading()) RunWhenModelBound(ar);
}

void CGLBrelMultiCrane::OnModelLoaded() {
    CGLMultiCrane::OnModelLoaded();
    RebuildCycleState();
}

void CGLBrelMultiCrane::StoreDisabledLocations() {
    // The sheet writes the new rack size before it is applied: the cells are located with the
    // size the status table was made for.
    const int size = m_CellStatus.GetSize();
    // Widened to 64 bits so that the product of three int counts cannot overflow before the
    // comparison.
    const bool current = int64_t(size) == int64_t(m_nBankCount) * m_nBayCount * m_nLevelCount;
    const int bays = current ? m_nBayCount : m_nStatusBays, levels = current ? m_nLevelCount : m_nStatusLevels;
    // Bays run fastest, then levels, then banks. With 10 bays and 5 levels, index 67 gives bank 2,
    // rest 17, so bay 8 and level 2. A zero count yields cell 0, 0, 0 instead of a division by
    // zero.
    auto locate = [bays, levels](int index) {
        const int perBank = bays * levels;
        if (perBank < 1) return Cell{};
        const int rest = index % perBank;
        return Cell{index / perBank + 1, rest % bays + 1, rest / bays + 1};
    };
    m_DisabledLocations.clear();
    // The shelf scan list doubles as the shelf record until RefreshDisabledCells, so a scan built
    // or cleared in between would lose the marks.
    m_listShelfScan.clear();
    for (int index = size - 1; index >= 0; --index)
        if (m_CellStatus[index] & kCellDisabled) {
            const Cell c = locate(index);
            m_DisabledLocations.push_back({c.bank, c.bay, c.level});
        }
    for (int index = size - 1; index >= 0; --index)
        if (m_CellStatus[index] & kCellRelocation) m_listShelfScan.push_back(locate(index));
}

void CGLBrelMultiCrane::RefreshDisabledCells() {
    CGLCrane::RefreshDisabledCells();  // sized, zeroed, disabled cells marked, their record emptied
    for (const Cell& c : m_listShelfScan) SetCellFlag8(c.bank, c.bay, c.level, true);
    m_listShelfScan.clear();
    // Updated only after the table has its new size, ready for the next StoreDisabledLocations.
    m_nStatusBays = m_nBayCount, m_nStatusLevels = m_nLevelCount;
}

// The shelf bit is left out of the mask: status 0x08 passes, 0x0A fails on its storing bit. Since
// a missing cell also passes, a true answer does not prove that the cell exists.
bool CGLBrelMultiCrane::IsCellFreeOrShelf(int bank, int bay, int level) {
    const unsigned char* status = CellStatusAt(bank, bay, level);
    return !status || (*status & (kCellDisabled | kCellStoring | kCellRetrieving)) == 0;
}
