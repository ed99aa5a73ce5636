// The double-fork crane's cell choice: the cell searches of the double rack (back banks first,
// exchange shelves by a one-shot permission), the storing location a pallet brings, the storing
// cells of the two forks, the pallet cells of a retrieval and the rack questions about blocked
// cells and usable exchange shelves.
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "fw/CrtRandom.h"
#include "text/LogText.h"

namespace {

// The bank a search's bank index visits in the double rack: the back banks first.
int MappedBank(int k) {
    // Index 1 gives bank 3, 2 gives bank 4, 3 gives bank 1 and 4 gives bank 2, so a loop counting
    // upwards meets the back banks first. An index outside 1 to 4 gives 0, which the searches
    // treat as no bank.
    static constexpr int kBankOfIndex[4] = {3, 4, 1, 2};
    return k >= 1 && k <= 4 ? kBankOfIndex[k - 1] : 0;
}

// Fork 2's values stand in the same message under fork 1's key with a "2" appended, as m_nBank and
// m_nBank2.
CString Key(const char* name, bool second) { return second ? CString(name) + "2" : CString(name); }

void WriteStoringCell(CMessage& job, int bank, int bay, int level, bool second) {
    job.SetInt(Key("m_nBank", second), bank);
    job.SetInt(Key("m_nBay", second), bay);
    job.SetInt(Key("m_nLevel", second), level);
}

// A coordinate of 0 means not chosen yet, so a single 0 leaves the whole cell open.
bool AllNonZero(int bank, int bay, int level) { return bank != 0 && bay != 0 && level != 0; }

// Logic values with a search of their own (0 to 3 ordered, 4 random, 5 nearest to the section).
bool IsSearchLogic(int logic) { return logic >= 0 && logic <= 5; }

}  // namespace

// A storage order outside 0 to 5 falls back to order 0. The final 0 asks for an empty cell, where
// FindRetrievalCell passes 1 for a loaded one; TryCell reads want the same way.
int CGLBrelMultiCrane::GetCraneDestination(int* bank, int* bay, int* level) {
    return FindCellByOrder(IsSearchLogic(m_nStorageOrder) ? m_nStorageOrder : 0, bank, bay, level, 0) ? 1 : 0;
}

bool CGLBrelMultiCrane::FindRetrievalCell(int* bank, int* bay, int* level) {
    return FindCellByOrder(IsSearchLogic(m_nRetrievalOrder) ? m_nRetrievalOrder : 0, bank, bay, level, 1);
}

// Tests a single cell: want 0 accepts it empty, want 1 accepts it loaded, and other values are
// refused. The outputs are written only on success. The cell comes in by value, so a caller may
// pass the same variables as input and output.
bool CGLBrelMultiCrane::TryCell(int bank, int bay, int level, int& outBank, int& outBay, int& outLevel, int want) {
    if (want != 0 && want != 1) return false;
    const int index = GetCellIndex(bank, bay, level);
    // The index is checked against the status array before the state is asked for, so a location
    // without a cell ends here.
    if (index < 0 || index >= m_CellStatus.GetSize() || !IsCellFreeOrShelf(bank, bay, level)) return false;
    if ((GetCellLoad(bank, bay, level) != nullptr) != (want == 1)) return false;
    outBank = bank, outBay = bay, outLevel = level;
    return true;
}

// ---- Ordered searches -----------------------------------------------------------------------------

// Orders: 0 bay, level, bank index (bank outer); 1 bank index, bay, level (two passes, level outer);
// 2 level, bay, bank index (bank outer); 3 bank index, level, bay (two passes, bay outer).
bool CGLBrelMultiCrane::SearchInBankOrder(int order, int bank0, int bank1, int bay0, int bay1, int level0, int level1,
                                          int& outBank, int& outBay, int& outLevel, int want) {
    // A complete cell given by the caller is only tested; if it fails, no other cell is searched.
    // FindRandomCell differs here and goes on to draw.
    if (AllNonZero(outBank, outBay, outLevel)) return TryCell(outBank, outBay, outLevel, outBank, outBay, outLevel, want);
    // The permission is read once for the whole search. With it each cell goes through TryCell,
    // without it through CheckCellState.
    const bool shelves = m_bUseExchangeShelf != 0;
    auto test = [&](int k, int bay, int level) {
        const int bank = MappedBank(k);
        if (bank == 0) return false;
        return shelves ? TryCell(bank, bay, level, outBank, outBay, outLevel, want)
                       : CheckCellState(bank, bay, level, outBank, outBay, outLevel, want);
    };
    bool found = false;
    switch (order) {
    case 0:
        for (int k = bank0; k <= bank1 && !found; ++k)
            for (int level = level0; level <= level1 && !found; ++level)
                for (int bay = bay0; bay <= bay1 && !found; ++bay) found = test(k, bay, level);
        break;
    case 2:
        for (int k = bank0; k <= bank1 && !found; ++k)
            for (int bay = bay0; bay <= bay1 && !found; ++bay)
                for (int level = level0; level <= level1 && !found; ++level) found = test(k, bay, level);
        break;
    default: {
        // Two passes: the back banks at every bay and level before the front banks anywhere.
        const int passes[2][2] = {{bank0, 2}, {3, bank1}};
        for (const auto& pass : passes) {
            if (order == 1) {
                for (int level = level0; level <= level1 && !found; ++level)
                    for (int bay = bay0; bay <= bay1 && !found; ++bay)
                        for (int k = pass[0]; k <= pass[1] && !found; ++k) found = test(k, bay, level);
            } else {
                for (int bay = bay0; bay <= bay1 && !found; ++bay)
                    for (int level = level0; level <= level1 && !found; ++level)
                        for (int k = pass[0]; k <= pass[1] && !found; ++k) found = test(k, bay, level);
            }
            // Leaving here keeps the second pass from being entered once a back bank cell has been
            // found.
            if (found) break;
        }
        break;
    }
    }
    // A successful search uses up the permission, whether or not the cell found is an exchange
    // shelf. A failed search leaves it standing for the next one.
    if (found && shelves) m_bUseExchangeShelf = 0;
    return found;
}

bool CGLBrelMultiCrane::FindCellBayLevelBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1,
                                             int& outBank, int& outBay, int& outLevel, int want) {
    // The bank index mapping holds only for the double rack, so a single rack keeps the base
    // class's search. The other three ordered searches divide in the same way and differ only in
    // the order number they pass on.
    if (!IsDoubleRack())
        return CGLCrane::FindCellBayLevelBank(bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, want);
    return SearchInBankOrder(0, bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, want);
}

bool CGLBrelMultiCrane::FindCellBankBayLevel(int bank0, int bank1, int bay0, int bay1, int level0, int level1,
                                             int& outBank, int& outBay, int& outLevel, int want) {
    if (!IsDoubleRack())
        return CGLCrane::FindCellBankBayLevel(bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, want);
    return SearchInBankOrder(1, bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, want);
}

bool CGLBrelMultiCrane::FindCellLevelBayBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1,
                                             int& outBank, int& outBay, int& outLevel, int want) {
    if (!IsDoubleRack())
        return CGLCrane::FindCellLevelBayBank(bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, want);
    return SearchInBankOrder(2, bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, want);
}

bool CGLBrelMultiCrane::FindCellBankLevelBay(int bank0, int bank1, int bay0, int bay1, int level0, int level1,
                                             int& outBank, int& outBay, int& outLevel, int want) {
    if (!IsDoubleRack())
        return CGLCrane::FindCellBankLevelBay(bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, want);
    return SearchInBankOrder(3, bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, want);
}

// ---- Random searches ------------------------------------------------------------------------------

bool CGLBrelMultiCrane::FindRandomCell(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                       int& outBay, int& outLevel, int want) {
    // A complete given cell has priority, but unlike in the ordered searches its failure only
    // leads on to the draws below.
    if (AllNonZero(outBank, outBay, outLevel) && TryCell(outBank, outBay, outLevel, outBank, outBay, outLevel, want))
        return true;
    const bool doubleRack = IsDoubleRack() != 0;
    // The ranges here are real bank numbers, not indexes. With banks 1 to 4 this asks for banks 3
    // and 4 first, and the next call for banks 1 and 2. In a single rack with banks 1 and 2 this
    // one call already covers both.
    if (CGLCrane::FindRandomCell(bank1 - 1, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, want))
        return true;
    if (doubleRack &&
        CGLCrane::FindRandomCell(bank0, bank1 - 2, bay0, bay1, level0, level1, outBank, outBay, outLevel, want))
        return true;
    // Exchange shelves come in only after the normal draws have failed. The permission is tested
    // once, before both shelf draws, because the first draw withdraws it even when it finds
    // nothing.
    if (!m_bUseExchangeShelf) return false;
    if (FindRandomCellInBanks(bank1 - 1, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, want)) return true;
    return doubleRack &&
           FindRandomCellInBanks(bank0, bank1 - 2, bay0, bay1, level0, level1, outBank, outBay, outLevel, want);
}

bool CGLBrelMultiCrane::FindRandomCellInBanks(int bank0, int bank1, int bay0, int bay1, int level0, int level1,
                                              int& outBank, int& outBay, int& outLevel, int want) {
    // Every passing cell counts except the rack's first cell (index 0), which this draw never
    // offers; the draw then picks the same cell as the Windows program for the same number.
    std::vector<int> candidates;
    for (int bank = bank0; bank <= bank1; ++bank)
        for (int level = level0; level <= level1; ++level)
            for (int bay = bay0; bay <= bay1; ++bay) {
                // TryCell writes into scratch variables, so the caller's outputs stay untouched
                // until a candidate has been drawn.
                int b = 0, y = 0, l = 0;
                const int index = GetCellIndex(bank, bay, level);
                if (index != 0 && TryCell(bank, bay, level, b, y, l, want)) candidates.push_back(index);
            }
    // Withdrawn before the empty list is tested, so a draw without candidates uses up the
    // permission as well. The ordered searches withdraw it only on success.
    m_bUseExchangeShelf = 0;
    const int n = int(candidates.size());
    if (n == 0) return false;
    const int r = fw::RunRandom().Next();
    // Scales the random number to a position in the list. With n = 5, r = 16384 gives about 2.5
    // and picks position 2, while r = 32767 would reach 5, one past the end, and is held at 4. The
    // list's order (bank, level, bay) therefore decides which cell a number picks.
    int p = int(double(r) * (1.0 / 32767.0) * double(n));
    if (p >= n) p = n - 1;  // r = 32767
    GetCellLocation(candidates[size_t(p)], outBank, outBay, outLevel);
    return true;
}

// ---- Storing location of a pallet -----------------------------------------------------------------

int CGLBrelMultiCrane::CanStorePallet(CGLElement* pallet) {
    // Settles the pallet's storing cell and returns 1 when it has one. An incomplete location is
    // filled by a search, a complete one is checked against the cell's load and the job states,
    // and the pallet is changed only when a search succeeds.
    if (!pallet) return 0;
    int bank = pallet->GetBank(), bay = pallet->GetBay(), level = pallet->GetLevel();
    auto refuse = [&] {
        if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(1, 2, this, LogTextNotAddElement(pallet->GetName()));
        return 0;
    };
    if (IsOutsideRack(bank, bay, level)) return refuse();
    // The parts that are given go into the search as its start values. When it finds nothing, the
    // pallet keeps its incomplete location and no refusal is logged.
    if (!AllNonZero(bank, bay, level)) {
        if (!GetCraneDestination(&bank, &bay, &level)) return 0;
        pallet->SetBankBayLevel(bank, bay, level);
        return 1;
    }
    CGLElement* held = GetCellLoad(bank, bay, level);
    const int phase1 = m_nJobState, phase2 = GetJobState2();
    bool usable;
    // Fork 2's state 15 counts only while fork 1's state is 0. With states 3 and 15 the last case
    // below applies, which also refuses a disabled cell.
    if (phase1 == 15 || (phase1 == 0 && phase2 == 15)) usable = !held;  // a move within the rack
    else if (phase1 == 0 && phase2 == 0) usable = !held || held == pallet;  // never over another pallet
    else usable = (GetCellStatus(bank, bay, level) & kCellDisabled) == 0 && !held;
    if (usable) return 1;
    if (!m_bReassignLocation) return refuse();
    // Bay and level are cleared so that the search does not merely test the occupied cell again;
    // the bank is handed on as it was.
    bay = 0, level = 0;
    if (!GetCraneDestination(&bank, &bay, &level)) return 0;
    pallet->SetBankBayLevel(bank, bay, level);
    return 1;
}

// ---- Rack questions -------------------------------------------------------------------------------

int CGLBrelMultiCrane::CountEmptyCells(bool shelves) {
    // Counts empty cells of one of two kinds: without shelves those that IsCellFreeOrShelf
    // rejects, with shelves the relocation cells that can be reached. Loaded cells and locations
    // without an index count for neither.
    int count = 0;
    for (int bank = 1; bank <= GetBankCount(); ++bank)
        for (int bay = 1; bay <= GetBayCount(); ++bay)
            for (int level = 1; level <= GetLevelCount(); ++level) {
                if (GetCellIndex(bank, bay, level) < 0 || GetCellLoad(bank, bay, level)) continue;
                if (!shelves) {
                    if (!IsCellFreeOrShelf(bank, bay, level)) ++count;
                    continue;
                }
                if (!(GetCellStatus(bank, bay, level) & kCellRelocation)) continue;
                // Bank 3 stands behind bank 1 and bank 4 behind bank 2. A shelf in bank 3, bay 5,
                // level 2 therefore counts only if the cell in bank 1, bay 5, level 2 exists and
                // is empty; banks 1 and 2 need no such test.
                const bool reachable = bank <= 2 || (GetCellIndex(bank - 2, bay, level) >= 0 &&
                                                     !GetCellLoad(bank - 2, bay, level));
                if (reachable) ++count;
            }
    return count;
}

bool CGLBrelMultiCrane::HasBlockedEmptyCell() { return CountEmptyCells(false) > 0; }

bool CGLBrelMultiCrane::HasTwoBlockedEmptyCells() { return CountEmptyCells(false) > 1; }

// More than a question: a positive answer also grants the permission that the next successful
// search uses up. Ask it only when such a search follows.
bool CGLBrelMultiCrane::HasUsableExchangeShelf() {
    if (CountEmptyCells(true) < 1) return false;
    m_bUseExchangeShelf = 1;
    return true;
}

// ---- Storing cells --------------------------------------------------------------------------------

bool CGLBrelMultiCrane::TryBackBankCell(int bank, int bay, int level, CMessage& job, bool second) {
    // A back cell can be reached only through the front cell two banks lower, so that one must
    // exist and be empty. On refusal neither the job nor the cell flags have been touched.
    if (GetCellIndex(bank - 2, bay, level) < 0 || GetCellLoad(bank - 2, bay, level)) return false;
    WriteStoringCell(job, bank, bay, level, second);
    // Only fork 1's cell is reserved, to keep it marked while fork 2's is being chosen.
    // ChooseStoringCells takes the reservation off again.
    if (!second) SetCellFlag2(bank, bay, level, true);
    return true;
}

bool CGLBrelMultiCrane::TryBackBankCell1(int bank, int bay, int level, CMessage& job) {
    return TryBackBankCell(bank, bay, level, job, false);
}

bool CGLBrelMultiCrane::TryBackBankCell2(int bank, int bay, int level, CMessage& job) {
    return TryBackBankCell(bank, bay, level, job, true);
}

// Tries in turn the given location, a free search, an exchange shelf and an escape into the given
// cell. The result goes into the job, not into the reference parameters; those change only when
// the free search clears them.
bool CGLBrelMultiCrane::ChooseStoringCell(int& bank, int& bay, int& level, CMessage& job, bool second) {
    auto take = [&](int b, int y, int l) {
        WriteStoringCell(job, b, y, l, second);
        if (!second) SetCellFlag2(b, y, l, true);
    };
    auto search = [&]() {
        int b = bank, y = bay, l = level;
        if (!GetCraneDestination(&b, &y, &l)) return false;
        // A back cell whose front cell is loaded ends this search as a failure; no second cell is
        // asked for.
        if (b == 3 || b == 4) return TryBackBankCell(b, y, l, job, second);
        take(b, y, l);
        return true;
    };
    if (search()) return true;
    if (m_bReassignLocation) {
        // The references themselves are cleared, so the escape below fails its test for
        // coordinates of at least 1. An escape is therefore possible only when locations may not
        // be reassigned.
        bank = bay = level = 0;
        if (search()) return true;
    }
    // Exchange shelves are left alone while empty cells are blocked: one such cell is enough for
    // fork 1, fork 2 needs two. The order in the next condition matters, because
    // HasUsableExchangeShelf grants the permission as it answers.
    const bool blocked = second ? HasTwoBlockedEmptyCells() : HasBlockedEmptyCell();
    if (!blocked && HasUsableExchangeShelf()) {
        int b = bank, y = bay, l = level;
        if (GetCraneDestination(&b, &y, &l)) {
            take(b, y, l);
            m_bUseExchangeShelf = 0;
            return true;
        }
    }
    // The escape takes the given cell although the search refused it. If 3,5,2 is wanted, is empty
    // and unflagged, but 1,5,2 holds a pallet, the job gets 3,5,2 with m_bEscape set, or
    // m_bEscape2 for fork 2.
    const int index = GetCellIndex(bank, bay, level);
    if (bank >= 1 && bay >= 1 && level >= 1 && index >= 0 && index < m_CellStatus.GetSize() &&
        IsCellUnflagged(bank, bay, level) && !GetCellLoad(bank, bay, level)) {
        take(bank, bay, level);
        job.SetBool(Key("m_bEscape", second), TRUE);
        m_bUseExchangeShelf = 0;
        return true;
    }
    return false;
}

bool CGLBrelMultiCrane::ChooseStoringCell1(int& bank, int& bay, int& level, CMessage& job) {
    return ChooseStoringCell(bank, bay, level, job, false);
}

bool CGLBrelMultiCrane::ChooseStoringCell2(int& bank, int& bay, int& level, CMessage& job) {
    return ChooseStoringCell(bank, bay, level, job, true);
}

// Mode 8 stores with both forks, other modes with fork 1 alone. The reservation lasts only as long
// as the choice; after success the cells stand in the job and fork 1's is no longer flagged.
bool CGLBrelMultiCrane::ChooseStoringCells(CMessage& job) {
    // Doubles as a check: it returns false when the cell is incomplete or does not carry the
    // storing flag, and the choice then counts as failed.
    auto releaseReserved = [this](const Cell& c) {
        if (!AllNonZero(c.bank, c.bay, c.level) || !(GetCellStatus(c.bank, c.bay, c.level) & kCellStoring)) return false;
        SetCellFlag2(c.bank, c.bay, c.level, false);
        return true;
    };
    // Read from the job each time, because ChooseStoringCell writes the chosen cell there and not
    // back into its arguments.
    auto jobCell1 = [&job] { return Cell{job.GetInt("m_nBank"), job.GetInt("m_nBay"), job.GetInt("m_nLevel")}; };
    Cell first = jobCell1();
    if (job.GetInt("m_nNyuSyukoMode") != 8) {
        if (!ChooseStoringCell1(first.bank, first.bay, first.level, job)) return false;
        if (!releaseReserved(jobCell1())) return false;
        m_bUseExchangeShelf = 0;
        return true;
    }
    // Fork 1's cell before the choice. If fork 2 then finds none, it is written back, so the job
    // does not keep half of a pair; fork 2's cell keys are not written by a failed choice.
    const Cell kept = first;
    Cell second{job.GetInt("m_nBank2"), job.GetInt("m_nBay2"), job.GetInt("m_nLevel2")};
    const bool ok = ChooseStoringCell1(first.bank, first.bay, first.level, job) &&
                    ChooseStoringCell2(second.bank, second.bay, second.level, job);
    // Released before the outcome is tested, so that a pair failing on fork 2 does not leave fork
    // 1's cell reserved.
    const bool released = releaseReserved(jobCell1());
    m_bUseExchangeShelf = 0;
    if (ok && released) return true;
    WriteStoringCell(job, kept.bank, kept.bay, kept.level, false);
    return false;
}

// ---- Retrieval cells ------------------------------------------------------------------------------

bool CGLBrelMultiCrane::FindShippingPallet(int& bank, int& bay, int& level, std::unique_ptr<CMessage>& job, int requeue,
                                           bool second) {
    // Finds the cell to retrieve from: a given cell as it stands, else the pallet with the job's
    // barcode, else a random one with fallbacks. When no pallet is found or the given cell lies
    // outside the rack, the job is dropped, so a caller must not go on using it after false.
    const CString name = GetName();
    const CString where = "at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY";
    const CString whereOfFork = second ? where + "2" : where;
    auto abandon = [&](const CString& text) {
        // A job still standing in the job list leaves it before it is destroyed.
        if (POSITION at = m_JobList.Find(job.get())) m_JobList.RemoveAt(at);
        DropArmJob(job, text, second);
        return false;
    };
    // The station is selected before the barcode is read, since the selection receives the job
    // pointer itself and may work on it.
    if (!SelectArmExit(job, requeue, second)) return false;
    const CString barcode = job->GetString(Key("m_strBarcode", second));
    if (IsOutsideRack(bank, bay, level)) return abandon(name + " CRANE_ERROR " + whereOfFork);
    // A search starts only when all three coordinates are 0.
    if (bank != 0 || bay != 0 || level != 0) return true;
    CGLElement* pallet = nullptr;
    // An empty barcode and exactly this text, in this spelling, both mean that any pallet will do.
    // Any other barcode binds the job to that pallet: if it is not in the rack, the job is dropped
    // and no substitute is taken.
    if (barcode != "UNKOWN" && !barcode.IsEmpty()) {
        pallet = FindStoredLoadByBarcode(barcode);
        if (!pallet) return abandon(name + " No Shipping Pallet  " + "-barcode-" + barcode + whereOfFork);
        bank = pallet->GetBank(), bay = pallet->GetBay(), level = pallet->GetLevel();
        return true;
    }
    pallet = PickRandomRackSide();
    if (!pallet) return abandon(name + " No Shipping Pallet  " + where);
    bank = pallet->GetBank(), bay = pallet->GetBay(), level = pallet->GetLevel();
    // Only fork 1 treats a back bank specially. A pallet in 4,6,1 is taken at once if 2,6,1 is
    // empty; otherwise the scan below starts at bank 1.
    if (!second && (bank == 3 || bank == 4)) {
        if (!GetCellLoad(bank - 2, bay, level)) return true;
        // A pallet behind another: the first pallet of the rack that can be taken at once.
        for (int b = 1; b <= GetBankCount(); ++b)
            for (int y = 1; y <= GetBayCount(); ++y)
                for (int l = 1; l <= GetLevelCount(); ++l)
                    if (TryCell(b, y, l, bank, bay, level, 1)) return true;
        // The outputs still hold the blocked pallet's cell and are cleared, so that it is not left
        // behind as the target.
        bank = bay = level = 0;
        return abandon(name + " No Shipping Pallet  " + where);
    }
    // The picked pallet is kept if its cell is usable. Otherwise a free stored load is asked for
    // first, and a search by the retrieval order comes last.
    if (IsCellFreeOrShelf(bank, bay, level)) return true;
    if (CGLElement* other = FindFreeStoredLoad()) {
        bank = other->GetBank(), bay = other->GetBay(), level = other->GetLevel();
        return true;
    }
    int b = 0, y = 0, l = 0;
    if (FindFreeRetrievalCell(&b, &y, &l)) {
        bank = b, bay = y, level = l;
        return true;
    }
    return abandon(name + " No Shipping Pallet  " + where);
}

bool CGLBrelMultiCrane::FindShippingPallet1(int& bank, int& bay, int& level, std::unique_ptr<CMessage>& job,
                                            int requeue) {
    return FindShippingPallet(bank, bay, level, job, requeue, false);
}

bool CGLBrelMultiCrane::FindShippingPallet2(int& bank, int& bay, int& level, std::unique_ptr<CMessage>& job,
                                            int requeue) {
    return FindShippingPallet(bank, bay, level, job, requeue, true);
}

// Writes the retrieval cells and the section's Z into the job. Mode 7 needs two loads in the rack,
// other modes one. The m_nTarget members carry the wanted cell into each search and the found one
// out of it.
bool CGLBrelMultiCrane::ChooseRetrievalCells(std::unique_ptr<CMessage>& job) {
    if (!job || GetLoadCount() < 1) return false;
    // The searches pick stations for the forks; the forks stay as they are until a start.
    const ArmExits kept = KeepArmExits();
    auto restoreForks = [&] { RestoreArmExits(kept); };
    auto writeCell = [&job](const char* suffix, int bank, int bay, int level) {
        job->SetInt(CString("m_nCraneBankDestination") + suffix, bank);
        job->SetInt(CString("m_nCraneBayDestination") + suffix, bay);
        job->SetInt(CString("m_nCraneLevelDestination") + suffix, level);
    };
    const bool twoForks = job->GetInt("m_nNyuSyukoMode") == 7;
    if (twoForks && GetLoadCount() < 2) return false;
    ReadCellDestination(*job);
    const bool found = FindShippingPallet1(m_nTargetBank, m_nTargetBay, m_nTargetLevel, job, 0);
    // Restored before the result is tested, so a failed search leaves the forks' stations
    // unchanged too.
    restoreForks();
    if (!found) return false;
    writeCell("", m_nTargetBank, m_nTargetBay, m_nTargetLevel);
    if (twoForks) {
        // Fork 1's pallet is held, so that fork 2 cannot take it too.
        const int bank = m_nTargetBank, bay = m_nTargetBay, level = m_nTargetLevel;
        // The flag is set and cleared through local copies, so the same cell is released even if
        // the target members change in between. It comes off before found2 is tested.
        SetCellFlag4(bank, bay, level, true);
        ReadSecondCellDestination(*job);
        const bool found2 = FindShippingPallet2(m_nTargetBank2, m_nTargetBay2, m_nTargetLevel2, job, 0);
        restoreForks();
        SetCellFlag4(bank, bay, level, false);
        if (!found2) return false;
        writeCell("2", m_nTargetBank2, m_nTargetBay2, m_nTargetLevel2);
    }
    int number = 0, state = 0;
    CGLElement* section = nullptr;
    // The selection is made only to learn the section's Z, and the exit counter is then turned
    // back. With 3 exits a counter of 1 goes back to 3, and 3 goes back to 2.
    const bool any = SelectNextIOSection(number, state, &section);
    restoreForks();
    // The rotation steps back: the start chooses this section again.
    if (m_nExitCounter == 1) m_nExitCounter = CountExits();
    else --m_nExitCounter;
    // The next section must exist and be empty. The cells have been written into the job by now,
    // so false does not mean an unchanged job.
    if (!any || !section || section->GetLoadCount() > 0) return false;
    job->SetFloat("ZDisplacement", section->GetZ());
    return true;
}
