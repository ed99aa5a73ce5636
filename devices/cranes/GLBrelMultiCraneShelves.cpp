// The double-fork crane's exchange shelves and stored-pallet lookups, the two forks' target cells
// with their front-cell checks and nearest exchange shelves, and the relocation check of a job.
#include <cstdlib>

#include "devices/cranes/GLBrelMultiCrane.h"

namespace {

// The front bank of a back bank (3 before 1, 4 before 2); any other bank stands for itself.
int FrontBankOf(int bank) { return bank == 3 ? 1 : bank == 4 ? 2 : bank; }

bool IsRetrievalType(int type) { return type == 3 || type == 6; }

CGLBrelMultiCrane::Cell ReadCell(const CMessage& job, const char* bank, const char* bay, const char* level,
                                 const char* suffix) {
    return {job.GetInt(CString(bank) + suffix), job.GetInt(CString(bay) + suffix), job.GetInt(CString(level) + suffix)};
}

CGLBrelMultiCrane::Cell StoringCell(const CMessage& job, const char* suffix) {
    return ReadCell(job, "m_nBank", "m_nBay", "m_nLevel", suffix);
}

CGLBrelMultiCrane::Cell RetrievalCell(const CMessage& job, const char* suffix) {
    return ReadCell(job, "m_nCraneBankDestination", "m_nCraneBayDestination", "m_nCraneLevelDestination", suffix);
}

bool HasZero(const CGLBrelMultiCrane::Cell& c) { return c.bank == 0 || c.bay == 0 || c.level == 0; }
bool AllPositive(const CGLBrelMultiCrane::Cell& c) { return c.bank >= 1 && c.bay >= 1 && c.level >= 1; }

}  // namespace

// ---- Exchange-shelf list and shelf scan ----------------------------------------------------------

namespace {
void CollectShelves(CGLBrelMultiCrane& crane, const CByteArray& status, std::vector<CGLBrelMultiCrane::Cell>& out) {
    out.clear();
    for (int index = status.GetSize() - 1; index >= 0; --index) {
        if (!(status[index] & CGLMultiCrane::kCellRelocation)) continue;
        CGLBrelMultiCrane::Cell c;
        crane.GetCellLocation(index, c.bank, c.bay, c.level);
        out.push_back(c);
    }
}
}  // namespace

void CGLBrelMultiCrane::RebuildExchangeShelfList() { CollectShelves(*this, m_CellStatus, m_listExchangeShelves); }

void CGLBrelMultiCrane::BuildShelfScan() { CollectShelves(*this, m_CellStatus, m_listShelfScan); }

void CGLBrelMultiCrane::ReleaseExchangeShelfReservation(const CMessage& cycle) {
    const int type = cycle.GetInt("m_nMessageType");
    Cell cell;
    if (type == 2) cell = StoringCell(cycle, "");
    else if (IsRetrievalType(type)) cell = RetrievalCell(cycle, "");
    else return;
    for (const Cell& shelf : m_listExchangeShelves) {
        if (!(shelf == cell)) continue;
        if (type == 2) SetCellFlag2(cell.bank, cell.bay, cell.level, false);
        else SetCellFlag4(cell.bank, cell.bay, cell.level, false);
        SetCellFlag8(cell.bank, cell.bay, cell.level, true);
        return;
    }
}

// ---- Stored pallets -----------------------------------------------------------------------------

CGLElement* CGLBrelMultiCrane::FindStoredLoadAt(int bank, int bay, int level) {
    return CGLMultiCrane::FindStoredLoadAt(bank, bay, level);
}

void CGLBrelMultiCrane::FindStoredLoadLocation(const CString& name, int& bank, int& bay, int& level) {
    if (CGLElement* pallet = FindStoredLoadByName(name)) {
        bank = pallet->GetBank(), bay = pallet->GetBay(), level = pallet->GetLevel();
    }
}

bool CGLBrelMultiCrane::FindLoadLocation(CString barcode, CString& area, int& bank, int& bay, int& level) {
    if (CGLElement* pallet = FindStoredLoadByBarcode(barcode)) {
        area = m_strJobArea;
        bank = pallet->GetBank() + GetBankStartNumber() - 1;
        bay = pallet->GetBay();
        level = pallet->GetLevel();
        return true;
    }
    area = "";
    bank = bay = level = 0;
    return false;
}

// ---- Pair targets -------------------------------------------------------------------------------

void CGLBrelMultiCrane::ClearPairLocations() {
    m_nJobBank = m_nJobBay = m_nJobLevel = 0;
    m_nJobBank2 = m_nJobBay2 = m_nJobLevel2 = 0;
}

bool CGLBrelMultiCrane::LoadPairLocations(const CMessage& job) {
    const int mode = job.GetInt("m_nNyuSyukoMode");
    const bool storing = mode == 8 || mode == 4;
    const Cell first = storing ? StoringCell(job, "") : RetrievalCell(job, "");
    const Cell second = storing ? StoringCell(job, "2") : RetrievalCell(job, "2");
    m_nJobBank = first.bank, m_nJobBay = first.bay, m_nJobLevel = first.level;
    m_nJobBank2 = second.bank, m_nJobBay2 = second.bay, m_nJobLevel2 = second.level;
    return true;
}

bool CGLBrelMultiCrane::IsStoringPairValid(const CMessage& job) {
    if (job.GetInt("m_nNyuSyukoMode") != 8) return true;
    const Cell first = StoringCell(job, ""), second = StoringCell(job, "2");
    if (first.bay != second.bay || first.level != second.level) return true;
    // Fork 1 puts down first: its pallet must not be the one in front.
    const bool frontFirst = (first.bank == 1 && second.bank == 3) || (first.bank == 2 && second.bank == 4);
    return !(frontFirst || first.bank == second.bank);
}

void CGLBrelMultiCrane::SetForkSideFromJob(const CMessage& cycle) {
    const float half = float(GetBayCount()) * GetRackCellLength() * 0.5f;
    m_bFork1HighBay = float(cycle.GetFloat("ZDisplacement")) < -half ? 1 : 0;
}

// ---- Fork targets, front cells, nearest exchange shelves -----------------------------------------

void CGLBrelMultiCrane::RebuildCycleState() {
    if (m_nJobState == 0 && m_nJobState2 == 0) return;
    const int mode = m_nRelocationState;
    m_nWorkInOutMode = mode;
    // A storing cycle's halves are storing jobs; the type of a retrieval (3 or 6) is not known.
    if (m_nCurrentMessageType == 0 && (mode == 4 || mode == 8)) m_nCurrentMessageType = 2;
    if (m_nJobType2 == 0 && mode == 8) m_nJobType2 = 2;
    // A fork's job cell: where its pallet goes (the pallet on the fork, or the one waiting on its
    // I/O section, keeps the cell it was given), else the target cell the record keeps.
    // A fork that waits empty for the pallet it is to store, with no cell stored anywhere, takes the
    // cell its pick-up chooses for the pallet (the search its start made, over the same rack).
    auto rebuild = [this](int state, CGLElement* onFork, CGLElement* section, int targetBank, int targetBay,
                          int targetLevel, int& bank, int& bay, int& level, int& front, bool& atPickUp) {
        atPickUp = false;
        if (state == 0 || bank != 0) return;
        CGLElement* pallet = onFork;
        if (!pallet && section && !section->GetChildList()->IsEmpty())
            pallet = static_cast<CGLElement*>(section->GetChildList()->GetHead());
        if (pallet && pallet->GetBank() > 0) bank = pallet->GetBank(), bay = pallet->GetBay(), level = pallet->GetLevel();
        else if (targetBank > 0) bank = targetBank, bay = targetBay, level = targetLevel;
        else {
            atPickUp = state == 5 && !onFork;
            return;
        }
        front = FrontBankOf(bank);
    };
    const bool storing = mode == 4 || mode == 8;
    rebuild(m_nJobState, m_pLoad2, storing ? m_pIOSection : nullptr, m_nTargetBank, m_nTargetBay, m_nTargetLevel,
            m_nJobBank, m_nJobBay, m_nJobLevel, m_nFrontBank, m_bJobCellAtPickUp1);
    rebuild(m_nJobState2, m_pLoad, mode == 8 ? m_pIOSection2 : nullptr, m_nTargetBank2, m_nTargetBay2,
            m_nTargetLevel2, m_nJobBank2, m_nJobBay2, m_nJobLevel2, m_nFrontBank2, m_bJobCellAtPickUp2);
    // A fork carrying its pallet to its target cell: the move's targets, set when it took the pallet,
    // are the cell's (the motion profiles keep only the move under way).
    if (m_nJobState == 6 && m_pLoad2 && m_nTargetBank > 0 && m_nTargetLevel > 0) {
        m_fTravelTarget = GetCellTravelTarget();
        m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
    }
    if (m_nJobState2 == 6 && m_pLoad && m_nTargetBank2 > 0 && m_nTargetLevel2 > 0) {
        m_fTravelTarget2 = GetSecondArmTravelPosition();
        m_fLiftTarget2 = GetLevelBase(m_nTargetLevel2) - m_fCraneBaseHeight;
    }
}

void CGLBrelMultiCrane::TakeJobCellFromPickUp(bool second) {
    bool& atPickUp = second ? m_bJobCellAtPickUp2 : m_bJobCellAtPickUp1;
    CGLElement* pallet = second ? m_pLoad : m_pLoad2;
    if (!atPickUp || !pallet) return;
    atPickUp = false;
    // A pallet handed on to an exit keeps no cell: nothing to take.
    if ((second ? m_nJobState2 : m_nJobState) != 6 || pallet->GetBank() <= 0) return;
    (second ? m_nJobBank2 : m_nJobBank) = pallet->GetBank();
    (second ? m_nJobBay2 : m_nJobBay) = pallet->GetBay();
    (second ? m_nJobLevel2 : m_nJobLevel) = pallet->GetLevel();
    (second ? m_nFrontBank2 : m_nFrontBank) = FrontBankOf(pallet->GetBank());
}

bool CGLBrelMultiCrane::SetTarget1(int bank, int bay, int level) {
    m_nJobBank = bank, m_nJobBay = bay, m_nJobLevel = level;
    if (bank == 1 || bank == 2) return false;
    m_nFrontBank = FrontBankOf(bank);
    m_nShelfCheck = CheckFrontCell1(m_nFrontBank, bay, level);
    return m_nShelfCheck != 0;
}

bool CGLBrelMultiCrane::SetTarget2(int bank, int bay, int level) {
    m_nJobBank2 = bank, m_nJobBay2 = bay, m_nJobLevel2 = level;
    if (bank == 1 || bank == 2) return false;
    m_nFrontBank2 = FrontBankOf(bank);
    m_nShelfCheck = CheckFrontCell2(m_nFrontBank2, bay, level);
    return m_nShelfCheck != 0;
}

int CGLBrelMultiCrane::CheckFrontCell1(int frontBank, int bay, int level) {
    if (GetCellIndex(frontBank, bay, level) < 0 || !GetCellLoad(frontBank, bay, level)) return 0;
    if (m_nCurrentMessageType != 2 && !IsRetrievalType(m_nCurrentMessageType)) return 0;
    if (!FindNearestExchangeShelf1(m_nRelocationBank, m_nRelocationBay, m_nRelocationLevel)) return 2;
    // Reserved, so that fork 2's search passes it by.
    if (AllPositive(GetExchangeShelf1())) SetCellFlag2(m_nRelocationBank, m_nRelocationBay, m_nRelocationLevel, true);
    return 1;
}

int CGLBrelMultiCrane::CheckFrontCell2(int frontBank, int bay, int level) {
    if (GetCellIndex(frontBank, bay, level) < 0 || !GetCellLoad(frontBank, bay, level)) return 0;
    if (m_nJobType2 != 2 && !IsRetrievalType(m_nJobType2)) return 0;
    if (!FindNearestExchangeShelf2(m_nRelocationBank2, m_nRelocationBay2, m_nRelocationLevel2)) return 2;
    // Fork 1's shelf, reserved against this search, is released again.
    const Cell shelf1 = GetExchangeShelf1();
    if (AllPositive(shelf1) && (GetCellStatus(shelf1.bank, shelf1.bay, shelf1.level) & kCellStoring))
        SetCellFlag2(shelf1.bank, shelf1.bay, shelf1.level, false);
    return 1;
}

bool CGLBrelMultiCrane::FindNearestExchangeShelf1(int& bank, int& bay, int& level) {
    return FindNearestExchangeShelf(GetTarget1(), bank, bay, level);
}

bool CGLBrelMultiCrane::FindNearestExchangeShelf2(int& bank, int& bay, int& level) {
    return FindNearestExchangeShelf(GetTarget2(), bank, bay, level);
}

bool CGLBrelMultiCrane::FindNearestExchangeShelf(const Cell& target, int& bank, int& bay, int& level) {
    BuildShelfScan();
    bank = bay = level = 0;
    int best = GetBankCount() + GetBayCount() + GetLevelCount();
    for (auto it = m_listShelfScan.rbegin(); it != m_listShelfScan.rend(); ++it) {
        const Cell& shelf = *it;
        const int bankGap = std::abs(shelf.bank - target.bank);
        const int bankTerm = bankGap == 1 ? 1 : bankGap == 2 ? 2 : 0;
        const int d = bankTerm + std::abs(shelf.bay - target.bay) + std::abs(shelf.level - target.level);
        const bool nothingYet = bank == 0 && bay == 0 && level == 0;
        // Within the best distance so far; a shelf at the target's own bay and level (distance
        // 0) only while nothing was found.
        if (d > best || (d == 0 && !nothingYet)) continue;
        best = d;  // lowered before the pair is looked at
        const int front = shelf.bank <= 2 ? shelf.bank : FrontBankOf(shelf.bank);
        const int back = shelf.bank <= 2 ? shelf.bank + 2 : shelf.bank;
        const bool frontEmpty = !GetCellLoad(front, shelf.bay, shelf.level);
        const bool backEmpty = !GetCellLoad(back, shelf.bay, shelf.level);
        int taken = 0;
        if (frontEmpty && backEmpty) {
            if (IsCellFreeOrShelf(back, shelf.bay, shelf.level)) taken = back;
            else if (IsCellFreeOrShelf(front, shelf.bay, shelf.level)) taken = front;
        } else if (frontEmpty) {
            if (IsCellFreeOrShelf(front, shelf.bay, shelf.level)) taken = front;
        }
        if (taken) bank = taken, bay = shelf.bay, level = shelf.level;
    }
    ClearShelfScan();
    return bank != 0 && bay != 0 && level != 0;
}

// ---- Relocation check ---------------------------------------------------------------------------

int CGLBrelMultiCrane::MarkRelocations(CMessage& job) {
    m_nCurrentMessageType = job.GetInt("m_nMessageType");
    m_nJobType2 = job.GetInt("m_nMessageType2");
    const int mode = job.GetInt("m_nNyuSyukoMode");
    auto occupied = [this](const Cell& c) { return GetCellLoad(c.bank, c.bay, c.level) != nullptr; };
    auto inRange = [this](const Cell& c) {
        const int index = GetCellIndex(c.bank, c.bay, c.level);
        return index >= 0 && index < m_CellStatus.GetSize();
    };

    if (m_nCurrentMessageType == 2 || m_nJobType2 == 2) {
        const Cell c1 = StoringCell(job, ""), c2 = StoringCell(job, "2");
        if (mode == 8) {
            if (HasZero(c1) || HasZero(c2)) return 0;
            if (!occupied(c1) && SetTarget1(c1.bank, c1.bay, c1.level)) m_bRelocateJob1 = 1;
            if (occupied(c2)) return 1;
            if (SetTarget2(c2.bank, c2.bay, c2.level)) m_bRelocateJob2 = 1;
            return 1;
        }
        if (HasZero(c1)) return 0;
        if (occupied(c1)) return 1;
        if (SetTarget1(c1.bank, c1.bay, c1.level)) m_bRelocateJob1 = 1;
        return 1;
    }

    if (IsRetrievalType(m_nCurrentMessageType) || IsRetrievalType(m_nJobType2)) {
        const Cell c1 = RetrievalCell(job, ""), c2 = RetrievalCell(job, "2");
        if (mode == 7) {
            if (HasZero(c1) || HasZero(c2)) return 0;
            if (occupied(c1) && SetTarget1(c1.bank, c1.bay, c1.level)) {
                if (AllPositive(c1) && !(inRange(c1) && IsCellUnflagged(c1.bank, c1.bay, c1.level))) return 0;
                SetCellFlag4(c1.bank, c1.bay, c1.level, true);
                job.SetBool("m_bEscape", TRUE);
                m_bUseExchangeShelf = 0;
                m_bRelocateJob1 = 1;
            }
            if (occupied(c2) && SetTarget2(c2.bank, c2.bay, c2.level)) {
                if (AllPositive(c2) && !(inRange(c2) && IsCellUnflagged(c2.bank, c2.bay, c2.level))) return 0;
                job.SetBool("m_bEscape2", TRUE);
                m_bUseExchangeShelf = 0;
                m_bRelocateJob2 = 1;
            }
            return 1;
        }
        if (HasZero(c1)) return 0;
        if (!occupied(c1) || !SetTarget1(c1.bank, c1.bay, c1.level)) return 1;
        if (AllPositive(c1)) {
            if (!inRange(c1)) return 0;
            // The shelf SetTarget1 found and reserved stands; searching again would reserve a
            // second one that nothing releases.
            if (!m_bDoubleFork && m_nShelfCheck == 2) {
                // No exchange shelf: the empty cell with the highest index serves as one.
                Cell empty;
                int index = m_CellStatus.GetSize() - 1;
                for (; index >= 0; --index) {
                    GetCellLocation(index, empty.bank, empty.bay, empty.level);
                    if (!occupied(empty)) break;
                }
                if (index < 0) return 0;
                m_nRelocationBank = empty.bank, m_nRelocationBay = empty.bay, m_nRelocationLevel = empty.level;
            }
            if (!IsCellUnflagged(c1.bank, c1.bay, c1.level)) return 0;
            SetCellFlag4(c1.bank, c1.bay, c1.level, true);
            job.SetBool("m_bEscape", TRUE);
            m_bUseExchangeShelf = 0;
        }
        m_bRelocateJob1 = 1;
        return 1;
    }
    return 0;
}
