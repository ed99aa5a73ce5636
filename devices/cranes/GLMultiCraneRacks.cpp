// The two-arm crane's four rack sides: searches, counts, stores and takes with their location log,
// the cell tests with the relocation bit, and the values it answers.
#include <memory>
#include <vector>

#include "core/ElementRoutines.h"
#include "core/GLElementCommands.h"
#include "core/RandomValues.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLMultiCrane.h"
#include "devices/storage/GLEditLocationBox.h"
#include "fw/String.h"
#include "text/LogText.h"

namespace {

// Each stored pallet is recorded twice, in the list of its rack side and in the cell table, and
// storing, taking, resizing and deleting keep the two in step. Status bits for each cell record
// separately what is reserved or blocked. The four AddPalletToRack methods end in StoreOnSide,
// which lets CanStorePallet accept, move or refuse the pallet before a list changes. In double
// rack mode the cell searches run through FindInFourRacks, otherwise through the base crane.
constexpr unsigned char kAnyCellBit = CGLCrane::kCellDisabled | CGLCrane::kCellStoring | CGLCrane::kCellRetrieving |
                                      CGLMultiCrane::kCellRelocation;
// Leaves out the storing and retrieving bits: a pallet arriving at the cell reserved for it must
// not be turned away by its own reservation.
constexpr unsigned char kBlockedCellBits = CGLCrane::kCellDisabled | CGLMultiCrane::kCellRelocation;

}  // namespace

// The loops over the sides go through here, so a list for a further side would need its case here
// and a higher loop end there.
CObList& CGLMultiCrane::GetRackSide(int side) {
    switch (side) {
    case 3: return m_PalletRack3List;
    case 4: return m_PalletRack4List;
    default: return CGLCrane::GetRackSide(side);
    }
}

void CGLMultiCrane::SelectHeldObjects() {
    CGLCrane::SelectHeldObjects();  // the sections and both arms' loads
    if (!m_pDocument) return;
    for (int side = 1; side <= 4; ++side) SelectListedElements(m_pDocument, GetRackSide(side));
}

int CGLMultiCrane::GetLoadCount() {
    int count = 0;
    for (int side = 1; side <= 4; ++side) count += GetRackSide(side).GetCount();
    return count;
}

// The base call comes first, so that its bank count cannot replace the 4. ResizeCellTables relies
// on this count and has to run afterwards.
void CGLMultiCrane::InitRackGeometry() {
    CGLCrane::InitRackGeometry();
    if (m_bDoubleRackMode) m_nBankCount = 4;
}

// Compares the position each pallet carries and does not use the cell table, so it costs a pass
// over all four lists when nothing matches.
CGLElement* CGLMultiCrane::FindStoredLoadAt(int bank, int bay, int level) {
    for (int side = 1; side <= 4; ++side)
        for (CObject* o : GetRackSide(side)) {
            auto* load = static_cast<CGLElement*>(o);
            if (load->GetBank() == bank && load->GetBay() == bay && load->GetLevel() == level) return load;
        }
    return nullptr;
}

CGLElement* CGLMultiCrane::FindStoredLoadByName(const CString& name) {
    for (int side = 1; side <= 4; ++side)
        for (CObject* o : GetRackSide(side))
            if (static_cast<CGLElement*>(o)->GetName() == name) return static_cast<CGLElement*>(o);
    return nullptr;
}

CGLElement* CGLMultiCrane::FindStoredLoadByBarcode(const CString& barcode) {
    for (int side = 1; side <= 4; ++side)
        for (CObject* o : GetRackSide(side))
            if (static_cast<CGLElement*>(o)->GetBarcode() == barcode) return static_cast<CGLElement*>(o);
    return nullptr;
}

// StoreOnSide passes kind 0, logged as type 31, and TakeLoadFromCell passes 1, logged as type 30,
// both at level 3. Kind 2 gives type 32 at level 1. Bank 3, bay 12, level 5 reads "03-12-05." with
// the closing dot, and m_strLastLocation is updated even without a document.
void CGLMultiCrane::LogPalletLocation(CGLElement* pallet, int kind) {
    if (!pallet) return;
    m_strLastLocation = FormatString("%02d-%02d-%02d.", pallet->GetBank(), pallet->GetBay(), pallet->GetLevel());
    const int level = kind == 2 ? 1 : 3;
    const int type = kind == 0 ? 31 : kind == 1 ? 30 : 32;
    if (CKorvexDoc* doc = GetDocument())
        doc->LogEvent(level, type, pallet->GetName(), GetName() + ",Location " + m_strLastLocation);
}

// Uses the same codes as LogPalletLocation, for a cell where no pallet was found; a fixed text
// takes the place of the pallet's name.
void CGLMultiCrane::LogCellLocation(int bank, int bay, int level, int kind) {
    m_strLastLocation = FormatString("%02d-%02d-%02d.", bank, bay, level);
    const int logLevel = kind == 2 ? 1 : 3;
    const int type = kind == 0 ? 31 : kind == 1 ? 30 : 32;
    if (CKorvexDoc* doc = GetDocument())
        doc->LogEvent(logLevel, type, "Not Element", GetName() + ",Location " + m_strLastLocation);
}

CGLElement* CGLMultiCrane::TakeLoadFromCell(int bank, int bay, int level) {
    const int index = GetCellIndex(bank, bay, level);
    // An index past the end of the table ends the call before a flag is changed or a line logged.
    if (index >= 0 && size_t(index) >= m_CellLoads.size()) return nullptr;
    CGLElement* load = nullptr;
    if (bank >= 1 && bank <= 4)
        for (CObject* o : GetRackSide(bank)) {
            auto* stored = static_cast<CGLElement*>(o);
            // The list already stands for the bank, so bay and level are enough.
            if (stored->GetBay() == bay && stored->GetLevel() == level) {
                load = stored;
                break;
            }
        }
    // Lifted before the result is looked at, so a cell that turns out to be empty does not stay
    // reserved.
    SetCellFlag4(bank, bay, level, false);
    if (!load) {
        LogCellLocation(bank, bay, level, 1);
        return nullptr;
    }
    // List and table are cleared together; a pallet left in either would still be found in its old
    // cell.
    GetRackSide(bank).RemoveValue(load);
    ClearCellLoad(bank, bay, level);
    LogPalletLocation(load, 1);
    return load;
}

int CGLMultiCrane::StoreOnSide(int side, CGLElement* pallet) {
    if (!pallet) return 0;
    CObList& list = GetRackSide(side);
    // A pallet already on the list is refused, so it cannot be listed twice. CanStorePallet has to
    // run before anything is recorded, as it may give the pallet another cell.
    if (list.Find(pallet) || !CanStorePallet(pallet)) return 0;
    list.AddTail(pallet);
    LogPalletLocation(pallet, 0);
    // Read only now, because the check above may have changed them.
    const int bay = pallet->GetBay(), level = pallet->GetLevel();
    SetCellLoad(side, bay, level, pallet);
    pallet->SetParent(this);
    pallet->SetStatusValue(0);
    // The pallet itself occupies the cell from here on, so the storing reservation is no longer
    // needed.
    SetCellFlag2(side, bay, level, false);
    if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(3, 17, this, LogTextPutDown(pallet->GetName()));
    return 1;
}

int CGLMultiCrane::AddPalletToRack1(CGLElement* pallet) { return StoreOnSide(1, pallet); }
int CGLMultiCrane::AddPalletToRack2(CGLElement* pallet) { return StoreOnSide(2, pallet); }
int CGLMultiCrane::AddPalletToRack3(CGLElement* pallet) { return StoreOnSide(3, pallet); }
int CGLMultiCrane::AddPalletToRack4(CGLElement* pallet) { return StoreOnSide(4, pallet); }

// Not a pure test: on 1 the pallet may carry a new position, so callers must read its bank, bay
// and level afterwards. On 0 it has not been moved here.
int CGLMultiCrane::CanStorePallet(CGLElement* pallet) {
    if (!pallet) return 0;
    int bank = pallet->GetBank(), bay = pallet->GetBay(), level = pallet->GetLevel();
    auto refuse = [&] {
        if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(1, 2, this, pallet->GetName() + " Not Add Element. ");
        return 0;
    };
    if (IsOutsideRack(bank, bay, level)) return refuse();
    // A zero in any coordinate means that the cell is still open. The numbers go to
    // GetCraneDestination as they are, and the pallet takes the cell that comes back.
    if (bank == 0 || bay == 0 || level == 0) {
        if (!GetCraneDestination(&bank, &bay, &level)) return 0;
        pallet->SetBankBayLevel(bank, bay, level);
        return 1;
    }
    CGLElement* held = GetCellLoad(bank, bay, level);
    // What counts depends on the job states. In state 15 only another load in the cell refuses the
    // pallet; in the other working states a disabled or relocation bit refuses it too.
    bool accepted;
    if (m_nJobState == 0 && m_nJobState2 == 0)
        // Idle: the cell's bits are not looked at (a stored model re-enters its pallets as they
        // stood), but a cell holding another pallet is never overwritten.
        accepted = !held || held == pallet;
    else if (m_nJobState == 15 || (m_nJobState == 0 && m_nJobState2 == 15))
        accepted = !held;
    else
        accepted = (GetCellStatus(bank, bay, level) & kBlockedCellBits) == 0 && !held;
    if (accepted) return 1;
    if (!m_bReassignLocation) return refuse();
    // The bank is passed on unchanged; only bay and level are opened for the new search.
    bay = 0, level = 0;
    if (!GetCraneDestination(&bank, &bay, &level)) return 0;
    pallet->SetBankBayLevel(bank, bay, level);
    return 1;
}

// Empties the cell table, then enters the listed pallets again one by one. Those that no longer
// fit leave their list and the document, so shrinking the rack removes pallets.
void CGLMultiCrane::ResizeCellTables() {
    const bool any = m_nBankCount > 0 && m_nBayCount > 0 && m_nLevelCount > 0;
    // Four banks, ten bays and five levels give 200 entries. The counts are tested first because a
    // negative one would turn into a huge size_t.
    m_CellLoads.assign(any ? size_t(m_nBankCount) * size_t(m_nBayCount) * size_t(m_nLevelCount) : 0, nullptr);
    for (int side = 1; side <= 4; ++side) {
        CObList& pallets = GetRackSide(side);
        for (POSITION pos = pallets.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            auto* pallet = static_cast<CGLElement*>(pallets.GetNext(pos));
            // As the table starts out empty, the first pallet to claim a cell keeps it, and a
            // second one for the same cell is refused or moved.
            if (CanStorePallet(pallet)) {
                SetCellLoad(side, pallet->GetBay(), pallet->GetLevel(), pallet);
                continue;
            }
            pallet->SetLocked(0);
            // Off the list before it leaves the document, so the list does not keep a pointer to a
            // removed element.
            pallets.RemoveAt(at);
            CKorvexDoc* doc = GetDocument();
            if (doc && pallet != this && doc->IsInModel(pallet)) RemoveElementFromDocument(doc, pallet);
        }
    }
    // The markers were made for the former grid, so they are taken down.
    m_bMarkersShown = 0;
    RemoveLocationMarkers();
}

// Looks at the status bits and not at the load: a cell with a stored pallet and no bit set counts
// as free. FindFreeStoredLoad relies on this to find pallets that no job has reserved. A cell
// outside the grid has no status and is not free.
bool CGLMultiCrane::IsCellFree(int bank, int bay, int level) {
    const unsigned char* status = CellStatusAt(bank, bay, level);
    return status && (*status & kAnyCellBit) == 0;
}

void CGLMultiCrane::StoreDisabledLocations() { RecordLocationsWithStatus(kBlockedCellBits); }

void CGLMultiCrane::ShowLocationMarkers(int on) {
    // A new marker writes its state into its cell; the cells keep their reservation and
    // relocation bits, and a marker shows its cell disabled on bit 0x01 or 0x08.
    std::vector<unsigned char> status;
    for (int i = 0; i < m_CellStatus.GetSize(); ++i) status.push_back(m_CellStatus[i]);
    CGLCrane::ShowLocationMarkers(on);
    // Put back before the loop below, which reads the bits to set each marker. The index is held
    // within both sizes in case the table changed in between.
    for (size_t i = 0; i < status.size() && int(i) < m_CellStatus.GetSize(); ++i) m_CellStatus[int(i)] = status[i];
    for (CObject* o : m_LocationMarkers) {
        auto* box = static_cast<CGLEditLocationBox*>(o);
        const bool blocked = (GetCellStatus(box->GetBank(), box->GetBay(), box->GetLevel()) & kBlockedCellBits) != 0;
        box->SetLocationState(blocked ? 1 : 0);
    }
}

namespace {

// The side holding the most pallets; the lower side on a tie. 0 when all are empty.
int FullestSide(CGLMultiCrane& crane) {
    int fullest = 0, most = 0;
    for (int side = 1; side <= 4; ++side)
        if (crane.GetRackSide(side).GetCount() > most) fullest = side, most = crane.GetRackSide(side).GetCount();
    return fullest;
}

}  // namespace

// Returns a pallet and not a side: a random one from the fullest side. That side holds at least
// one pallet, since FullestSide answers 0 when all are empty.
CGLElement* CGLMultiCrane::PickRandomRackSide() {
    const int side = FullestSide(*this);
    if (side == 0) return nullptr;
    CObList& list = GetRackSide(side);
    const int index = RandomIndex(list.GetCount(), 0);
    return static_cast<CGLElement*>(list.GetAt(list.FindIndex(index)));
}

// Gives the first pallet of the fullest side whose cell has no bit set and is not the current
// target. Other sides are not tried when that one has none, so null does not mean empty racks.
CGLElement* CGLMultiCrane::FindFreeStoredLoad() {
    const int side = FullestSide(*this);
    if (side == 0) return nullptr;
    for (CObject* o : GetRackSide(side)) {
        auto* pallet = static_cast<CGLElement*>(o);
        const int bank = pallet->GetBank(), bay = pallet->GetBay(), level = pallet->GetLevel();
        if (bank == m_nTargetBank && bay == m_nTargetBay && level == m_nTargetLevel) continue;
        if (IsCellFree(bank, bay, level)) return pallet;
    }
    return nullptr;
}

bool CGLMultiCrane::FindRetrievalCell(int* bank, int* bay, int* level) {
    constexpr int kRandomOrder = 4;
    // Passes a fixed random order in place of m_nStorageOrder, which holds the order chosen for
    // storing.
    return FindCellByOrder(kRandomOrder, bank, bay, level, 1);
}

int CGLMultiCrane::FindFreeRetrievalCell(int* bank, int* bay, int* level) {
    *bank = *bay = *level = 0;
    // One try only. If the cell found is not free the answer is 0, but the three outputs still
    // hold that cell, so callers must go by the result.
    return FindRetrievalCell(bank, bay, level) && IsCellFree(*bank, *bay, *level) ? 1 : 0;
}

// 1 is the positive side, 0 the other. Even banks lie on the positive side: for state 13, bank 4
// gives 1 and bank 3 gives 0. States 15 and 16 look at the target while a load is held and at the
// source before: with source 3 and target 2 the answer is 0 when empty and 1 when loaded.
int CGLMultiCrane::TransferSide(int jobState, CGLElement* load, int targetBank, int sourceBank, CGLElement* exit,
                                const CString& destination) {
    switch (jobState) {
    case 5: return IsSectionOnPositiveSide(destination) ? 1 : 0;
    case 6: return load && load->GetBank() % 2 == 0 ? 1 : 0;
    case 13: return targetBank % 2 == 0 ? 1 : 0;
    case 14: return exit && IsSectionOnPositiveSide(exit->GetName()) ? 1 : 0;
    case 15:
    case 16: return (load ? targetBank : sourceBank) % 2 == 0 ? 1 : 0;
    default: return 0;
    }
}

int CGLMultiCrane::GetTransferSide(int jobState) {
    // The first arm works with the second load and the second arm with the first, the same
    // crossing as in DrawArm. Swapping them would turn an arm by the other arm's pallet.
    return TransferSide(jobState, GetLoad2(), m_nTargetBank, m_nSourceBank, m_pIOSection, GetDestination());
}

int CGLMultiCrane::GetSecondArmTransferSide(int jobState) {
    return TransferSide(jobState, GetLoad(), m_nTargetBank2, m_nSourceBank2, m_pIOSection2, m_strJobDestination2);
}

void CGLMultiCrane::ListLoadLocations(CString text, CStringList& list) {
    CGLCrane::ListLoadLocations(text, list);
    for (int side = 3; side <= 4; ++side)
        for (CObject* o : GetRackSide(side)) {
            auto* load = static_cast<CGLElement*>(o);
            if (load->GetGroupText() == text)
                list.AddTail(FormatString("%02d-%02d-%02d", load->GetBank(), load->GetBay(), load->GetLevel()));
        }
}

void CGLMultiCrane::DeleteStoredLoads() {
    CKorvexDoc* doc = GetDocument();
    for (int side = 1; side <= 4; ++side) {
        CObList& list = GetRackSide(side);
        while (!list.IsEmpty()) {
            // Each pass shortens the list, so the loop ends whether or not the document holds the
            // pallet. The cell entry is cleared while the pallet's bay and level can still be
            // read.
            auto* pallet = static_cast<CGLElement*>(list.RemoveTail());
            ClearCellLoad(side, pallet->GetBay(), pallet->GetLevel());
            if (doc && pallet != this && doc->IsInModel(pallet)) doc->RemoveElement(pallet, 0);
        }
    }
}

void CGLMultiCrane::ReceiveMessage(std::unique_ptr<CMessage> message) {
    // Caught before the base class so that the lists of all four sides can be answered; other
    // commands go on to the crane.
    if (message && message->GetCommand() == "GetValue") {
        WakeUp();
        AnswerGetValue(std::move(message));
        return;
    }
    CGLCrane::ReceiveMessage(std::move(message));
}

void CGLMultiCrane::AnswerGetValue(std::unique_ptr<CMessage> message) {
    for (POSITION pos = message->GetStartParameterPosition(); pos;) {
        CString name;
        CMessageValue* value = nullptr;
        message->GetNextParameter(pos, name, value);
        // Single values are tried first; what is left is compared with PalletRack1List to
        // PalletRack4List. A name that matches nothing goes back as it came.
        if (!value || AnswerScalarValue(name, value)) continue;
        for (int side = 1; side <= 4; ++side) {
            if (name != FormatString("PalletRack%dList", side)) continue;
            value->SetTypeName("LIST");
            for (CObject* o : GetRackSide(side))
                value->AddListItem("Pallet", MakePalletLocationValue(static_cast<CGLElement*>(o)));
        }
    }
    ReturnGetValue(std::move(message));
}

// In double rack mode this stores the load and returns whether that worked. The bank is counted
// from the start number: with a start of 5, bank 7 is rack 3.
int CGLMultiCrane::GetLocationCode(CGLElement* load, int* bank, int* bay, int* level) {
    if (!m_bDoubleRackMode) return CGLCrane::GetLocationCode(load, bank, bay, level);
    if (!load || !bank || !bay || !level) return 0;
    // Worked out in 64 bits so that extreme bank numbers cannot overflow before the range test.
    const long long rack = (long long)*bank - GetBankStartNumber() + 1;
    if (rack < 1 || rack > 4) return 0;
    // Set before the pallet is added, because CanStorePallet and StoreOnSide read the position
    // from the pallet.
    load->SetBankBayLevel(int(rack), *bay, *level);
    switch (rack) {
    case 1: return AddPalletToRack1(load);
    case 2: return AddPalletToRack2(load);
    case 3: return AddPalletToRack3(load);
    default: return AddPalletToRack4(load);
    }
}

// Tries the cells in the given nesting and stops at the first that CheckCellState accepts, which
// also receives the outputs. On false no cell in the range was accepted.
bool CGLMultiCrane::FindInFourRacks(const int (&nesting)[3], int bank0, int bank1, int bay0, int bay1, int level0,
                                    int level1, int& outBank, int& outBay, int& outLevel, int mode) {
    // Over a range the back banks come first; a single bank is that bank.
    static constexpr int kBankOfRank[4] = {3, 4, 1, 2};
    const bool ranked = bank0 != bank1;
    const int low[3] = {bank0, bay0, level0}, high[3] = {bank1, bay1, level1};
    // Indexed by axis code, so the same three loops serve every nesting; only the order of the
    // codes changes.
    int v[3];
    const int outer = nesting[0], middle = nesting[1], inner = nesting[2];
    for (v[outer] = low[outer]; v[outer] <= high[outer]; ++v[outer])
        for (v[middle] = low[middle]; v[middle] <= high[middle]; ++v[middle])
            for (v[inner] = low[inner]; v[inner] <= high[inner]; ++v[inner]) {
                // Over a range the bank value is a rank: 1, 2, 3, 4 become banks 3, 4, 1, 2. A
                // rank outside 1 to 4 becomes 0 and is skipped.
                const int bank = !ranked ? v[0] : v[0] >= 1 && v[0] <= 4 ? kBankOfRank[v[0] - 1] : 0;
                if (bank != 0 && CheckCellState(bank, v[1], v[2], outBank, outBay, outLevel, mode)) return true;
            }
    return false;
}

// Axis codes of the nesting: 0 bank, 1 bay, 2 level, outer first (as the crane's own searches).
bool CGLMultiCrane::FindCellBayLevelBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1,
                                         int& outBank, int& outBay, int& outLevel, int mode) {
    if (!m_bDoubleRackMode)
        return CGLCrane::FindCellBayLevelBank(bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, mode);
    // The method names read from the inner axis to the outer one: here bays run fastest, then
    // levels, then banks, which fills a whole bank before the next.
    return FindInFourRacks({0, 2, 1}, bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, mode);
}

bool CGLMultiCrane::FindCellBankBayLevel(int bank0, int bank1, int bay0, int bay1, int level0, int level1,
                                         int& outBank, int& outBay, int& outLevel, int mode) {
    if (!m_bDoubleRackMode)
        return CGLCrane::FindCellBankBayLevel(bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, mode);
    // Banks run fastest: over the full range the visits are 3-1-1, 4-1-1, 1-1-1, 2-1-1 and then
    // 3-2-1, so a level is finished before the next one.
    return FindInFourRacks({2, 1, 0}, bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, mode);
}

bool CGLMultiCrane::FindCellLevelBayBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1,
                                         int& outBank, int& outBay, int& outLevel, int mode) {
    if (!m_bDoubleRackMode)
        return CGLCrane::FindCellLevelBayBank(bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, mode);
    // Levels run fastest: 3-1-1, 3-1-2 and so on up the first bay, then the next bay of the same
    // bank.
    return FindInFourRacks({0, 1, 2}, bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, mode);
}

bool CGLMultiCrane::FindCellBankLevelBay(int bank0, int bank1, int bay0, int bay1, int level0, int level1,
                                         int& outBank, int& outBay, int& outLevel, int mode) {
    if (!m_bDoubleRackMode)
        return CGLCrane::FindCellBankLevelBay(bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, mode);
    // After the four banks at 1-1 comes the next level of the same bay, 3-1-2, so a bay is filled
    // to the top before the crane's search moves on.
    return FindInFourRacks({1, 2, 0}, bank0, bank1, bay0, bay1, level0, level1, outBank, outBay, outLevel, mode);
}
