// CGLRack: the cell table and its inverse, the cell flags, the per-cell records of missing
// products and virtual stock, and the location texts of the rack's loads.
#include <algorithm>
#include <cstdlib>

#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"

// ---- Cell index ----------------------------------------------------------------------------------

int CGLRack::CellIndex(int face, int bay, int level) {
    // The result is a zero-based table index, with bays running fastest, then levels, then faces.
    // With 10 bays and 4 levels, face 2, local bay 3, level 2 gives 10 * (1 * 4 + 1) + 2 = 52.
    const int localBay = GetLocalBay(bay);
    // Disabling the top level only narrows the accepted range. The stride below stays
    // m_nLevelCount, so the indices of the other cells do not shift when the switch changes.
    const int topLevel = m_bDisableMaxLevel ? m_nLevelCount - 1 : m_nLevelCount;
    if (face < 1 || localBay < 1 || level < 1) return -1;
    // The rack count is a float, so a count of 1.5 accepts face 1 and refuses face 2.
    if (static_cast<float>(face) > m_fRackCount || localBay > m_nBayCount || level > topLevel) return -1;
    return m_nBayCount * ((face - 1) * m_nLevelCount + level - 1) + localBay - 1;
}

// Undoes CellIndex: with 10 bays and 4 levels, index 52 gives face 2, rest 12, level 2 and the
// third bay counted from m_nStartBay. Both the bay and the level count must be above zero, because
// they are divisors here, and the index must not be negative.
void CGLRack::DecomposeCellIndex(int index, int* face, int* bay, int* level) {
    const int perFace = m_nLevelCount * m_nBayCount;
    *face = index / perFace + 1;
    const int rest = index - (*face - 1) * perFace;
    *level = rest / m_nBayCount + 1;
    *bay = m_nStartBay + rest % m_nBayCount;
}

// Looks at face 1 only. The size check matters because the counts can describe cells the table
// does not hold, for example between ClearCells and BuildCells.
int CGLRack::TableIndex(int bay, int level) {
    const int index = CellIndex(1, bay, level);
    return index >= 0 && index < static_cast<int>(m_aCells.size()) ? index : -1;
}

bool CGLRack::IsValidLocation(int bank, int bay, int level) {
    return bank == GetBank() && level <= m_nLevelCount && IsBayInRange(bay);
}

// Null means either that the location is outside the table or that no list was created for the
// cell yet, so callers have to handle it as a normal answer.
CObList* CGLRack::GetCellList(int bay, int level) {
    const int index = TableIndex(bay, level);
    return index < 0 ? nullptr : m_aCells[index].get();
}

// Expects an index already checked by TableIndex. A list already in the slot is destroyed, so
// references to it end here.
CObList& CGLRack::NewCellList(int index) {
    m_aCells[index] = std::make_unique<CObList>(10);
    return *m_aCells[index];
}

// Compares pointers over all cells in index order and skips the slots without a list. The index
// found can be passed to DecomposeCellIndex.
int CGLRack::FindCellOfLoad(CGLElement* load) {
    for (size_t i = 0; i < m_aCells.size(); ++i)
        if (m_aCells[i] && m_aCells[i]->Find(load)) return static_cast<int>(i);
    return -1;
}

// ---- Flags ---------------------------------------------------------------------------------------

int CGLRack::SetCellFlag(int bits, int bay, int level) {
    const int index = CellIndex(1, bay, level);
    if (index < 0 || index >= static_cast<int>(m_anCellFlags.size())) return 0;
    // Works as test and set: one bit of the mask already present refuses the whole request. With
    // flags 1 and bits 3, nothing is written and the answer is 0, the same answer as for a
    // location without a cell.
    if (m_anCellFlags[index] & bits) return 0;
    m_anCellFlags[index] |= bits;
    return 1;
}

// Unlike SetCellFlag, this answers 1 for every existing cell, even when none of the bits was set.
int CGLRack::ClearCellFlag(int bits, int bay, int level) {
    const int index = CellIndex(1, bay, level);
    if (index < 0 || index >= static_cast<int>(m_anCellFlags.size())) return 0;
    m_anCellFlags[index] &= ~bits;
    return 1;
}

int CGLRack::GetCellFlags(int bay, int level) {
    const int index = CellIndex(1, bay, level);
    // As a bit mask -1 has every bit set, so callers must compare with -1 before they test single
    // flags.
    if (index < 0 || index >= static_cast<int>(m_anCellFlags.size())) return -1;
    return m_anCellFlags[index];
}

// ---- Building and clearing the cells --------------------------------------------------------------

void CGLRack::BuildCells() {
    // Only the cell lists and flags go here. The loads stay in m_lstLinks1 and are not put back
    // into the new cells.
    ClearCells();
    // Multiplied as floats because the rack count can be fractional, then cut to a whole number:
    // 10 bays, 4 levels and a count of 1.5 give 60 cells.
    const int n = static_cast<int>(static_cast<float>(m_nBayCount) * static_cast<float>(m_nLevelCount) * m_fRackCount);
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    // The new slots are null; lists are created one by one through NewCellList.
    m_aCells.resize(count);
    // Three floats per cell, all black until SetRackColor fills in the real colour.
    m_aCellLampColors.assign(count * 3, 0.0f);
    m_anCellFlags.assign(count, 0);
    m_nSearchCursor = 0;
    auto* stock = DynamicDownCast<CGLStock>(m_pParent);
    ClearVirtualStockTable();
    // The side tables get their slots only when the parent stock works with them. The old records
    // are dropped first, since resize alone would keep those of the surviving slots.
    if (stock && stock->IsVirtualStock()) m_aVirtualStock.resize(count);
    ClearMissingProductTable();
    if (stock && stock->IsMissingProduct()) m_aMissingProducts.resize(count);
}

// Leaves both tables with size zero, so cell lookups answer null and flag lookups -1 until
// BuildCells has run. The loads themselves are not deleted.
void CGLRack::ClearCells() {
    m_aCells.clear();
    m_anCellFlags.clear();
}

void CGLRack::ClearAll() {
    CObList& owned = GetOwnedObjects();
    for (CObject* o : owned) delete o;
    // Emptied straight after the deletes, so that the list keeps no pointers to dead objects.
    owned.RemoveAll();
    // Each load is forgotten here first, so that its removal finds nothing left to unlink.
    CObList loads(m_lstLinks1);
    m_lstLinks1.RemoveAll();
    ClearCells();
    for (CObject* o : loads) {
        auto* load = static_cast<CGLElement*>(o);
        // A load that meanwhile belongs to another parent keeps it.
        if (load->GetParent() == this) load->SetParent(nullptr);
        // With a document, the removal goes through it; without one, the rack deletes the load
        // itself.
        if (m_pDocument) m_pDocument->RemoveElement(load, 1);
        else delete load;
    }
}

BOOL CGLRack::Reset() {
    CGLElement::Reset();
    ResolveNamedConnections();
    ClearAll();
    // The qualified name runs the rack's own version even if a derived rack overrides it.
    CGLRack::BuildCells();
    // Has to follow BuildCells, which has just sized the lamp table and filled it with black.
    SetRackColor(GetColor3Red(), GetColor3Green(), GetColor3Blue());
    return 1;
}

// ---- Missing products and virtual stock ------------------------------------------------------------

namespace {
// Deletes every record of a side table; the table keeps its size.
template <class Table>
void DeleteRecords(Table& table) {
    // A null slot is what the readers below take as a cell without records.
    for (auto& records : table) records.reset();
}
} // namespace

// The size comes from m_aCells, so the cells must be built first. All records are lost, also those
// of cells that still exist afterwards.
void CGLRack::ResizeMissingProductTable() {
    DeleteRecords(m_aMissingProducts);
    m_aMissingProducts.resize(m_aCells.size());
}

void CGLRack::ResizeVirtualStockTable() {
    DeleteRecords(m_aVirtualStock);
    m_aVirtualStock.resize(m_aCells.size());
}

void CGLRack::ClearMissingProductTable() { DeleteRecords(m_aMissingProducts); }

void CGLRack::ClearVirtualStockTable() { DeleteRecords(m_aVirtualStock); }

namespace {
template <class Records>
int SideTableIndex(CGLRack& rack, const Records& table, int bay, int level) {
    // The check against the table's own size makes every caller answer 0 when the table has no
    // slots, as on a rack whose stock does not use it.
    const int index = rack.CellIndex(1, bay, level);
    return index >= 0 && index < static_cast<int>(table.size()) ? index : -1;
}
} // namespace

int CGLRack::GetMissingProductQuantity(int bay, int level, const CString& code, int* quantity) {
    const int index = SideTableIndex(*this, m_aMissingProducts, bay, level);
    // On a 0 answer the quantity is left untouched, so the caller must test the result before
    // reading it.
    if (index < 0 || !m_aMissingProducts[index]) return 0;
    for (auto& record : *m_aMissingProducts[index])
        if (record->m_strProductCode == code) {
            *quantity = record->m_nQuantity;
            return 1;
        }
    return 0;
}

// Overwrites the quantity or adds a new record. A quantity of zero is stored like any other,
// whereas AddMissingProductQuantity removes a record that falls to zero.
int CGLRack::SetMissingProductQuantity(int bay, int level, const CString& code, int quantity) {
    const int index = SideTableIndex(*this, m_aMissingProducts, bay, level);
    if (index < 0) return 0;
    auto& records = m_aMissingProducts[index];
    if (!records) records = std::make_unique<MissingProductList>();
    for (auto& record : *records)
        if (record->m_strProductCode == code) {
            record->m_nQuantity = quantity;
            return 1;
        }
    records->push_back(std::make_unique<CMissingProductInfo>());
    records->back()->Set(code, quantity);
    return 1;
}

// A positive delta raises the missing quantity, a negative one consumes it. The answer is 0 only
// when the cell has no slot; a reduction that finds no record still answers 1.
int CGLRack::AddMissingProductQuantity(int bay, int level, const CString& code, int delta, int extra) {
    const int index = SideTableIndex(*this, m_aMissingProducts, bay, level);
    if (index < 0) return 0;
    auto& records = m_aMissingProducts[index];
    int consumed = 0;
    if (!records) {
        if (delta <= 0) return 1;
        records = std::make_unique<MissingProductList>();
    }
    auto it = std::find_if(records->begin(), records->end(),
                           [&](const auto& record) { return record->m_strProductCode == code; });
    if (it != records->end()) {
        // Read before the erase below, which makes the iterator invalid.
        const int old = (*it)->m_nQuantity;
        if (old + delta <= 0) {
            records->erase(it);
            // Keeps the rule that a cell without records has a null slot.
            if (records->empty()) records.reset();
        } else {
            (*it)->m_nQuantity = old + delta;
        }
        // Only what was really there counts as consumed: an old quantity of 5 with delta -8
        // consumes 5, with delta -3 it consumes 3 and leaves 2.
        if (delta < 0) consumed = old + delta < 0 ? old : -delta;
    } else if (delta > 0) {
        records->push_back(std::make_unique<CMissingProductInfo>());
        records->back()->Set(code, delta);
    }
    // The stock is told after the table is up to date, and only when something was consumed.
    if (delta < 0 && consumed > 0)
        if (auto* stock = DynamicDownCast<CGLStock>(m_pParent)) stock->RequestJob6(code, consumed, GetBank(), bay, level, extra);
    return 1;
}

// An empty code takes the cell's first record, whatever its key. The four values stay untouched
// when the answer is 0.
int CGLRack::GetVirtualStock(int bay, int level, const CString& code, int* value1, int* value2, int* value3,
                             int* value4) {
    const int index = SideTableIndex(*this, m_aVirtualStock, bay, level);
    if (index < 0 || !m_aVirtualStock[index]) return 0;
    for (auto& record : *m_aVirtualStock[index])
        if (code.IsEmpty() || record->m_strKey == code) {
            *value1 = record->m_nValue1;
            *value2 = record->m_nValue2;
            *value3 = record->m_nValue3;
            *value4 = record->m_nValue4;
            return 1;
        }
    return 0;
}

int CGLRack::SetVirtualStock(int bay, int level, const CString& code, int value1, int value2, int value3,
                             int value4) {
    const int index = SideTableIndex(*this, m_aVirtualStock, bay, level);
    if (index < 0) return 0;
    auto& records = m_aVirtualStock[index];
    if (!records) records = std::make_unique<VirtualStockList>();
    for (auto& record : *records)
        if (code.IsEmpty() || record->m_strKey == code) {
            // With an empty code the first record gets new values but keeps its own key.
            record->Set(code.IsEmpty() ? record->m_strKey : code, value1, value2, value3, value4);
            return 1;
        }
    records->push_back(std::make_unique<CVirtualZaikoInfo>());
    records->back()->Set(code, value1, value2, value3, value4);
    return 1;
}

// ---- Location texts ------------------------------------------------------------------------------

bool CGLRack::FindLocationCode(CString text, CString& location) {
    // Searches the rack's loads rather than its cells, so a load missing from the cell table is
    // found too. Bank 1, bay 3, level 12 gives "01-03-12"; without a match the text stays as it
    // was.
    for (CObject* o : m_lstLinks1) {
        auto* load = static_cast<CGLElement*>(o);
        if (load->GetBarcode() != text) continue;
        location.Format("%02d-%02d-%02d", load->GetBank(), load->GetBay(), load->GetLevel());
        return true;
    }
    return false;
}

bool CGLRack::FindLocation(CString code, CString destination, CString unit, CString& location) {
    // Cells are visited in index order, so on one face a match on a lower level wins over one
    // higher up.
    for (auto& cell : m_aCells) {
        if (!cell) continue;
        for (CObject* o : *cell) {
            auto* pallet = DynamicDownCast<CGLPalletOfBara>(o);
            if (!pallet || !pallet->HasProductWithTicket(code, destination, std::atoi(unit.c_str()))) continue;
            // Without a parent the area is empty and the text starts with the dash, as in
            // "-01-03-02".
            const CString area = m_pParent ? m_pParent->GetLocationName() : CString();
            location.Format("%s-%02d-%02d-%02d", area.c_str(), pallet->GetBank(), pallet->GetBay(), pallet->GetLevel());
            return true;
        }
    }
    location.Empty();
    return false;
}

// Mode 0 compares the group text, mode 1 the sequence id, and other modes add nothing. The matches
// are in the list; the return value is the number of cell slots, not of matches.
int CGLRack::ListProductLocations(int mode, const CString& text, CStringList& out) {
    if (mode == 0 || mode == 1)
        for (auto& cell : m_aCells) {
            if (!cell) continue;
            for (CObject* o : *cell) {
                auto* pallet = DynamicDownCast<CGLPalletOfBara>(o);
                if (!pallet || (mode == 0 ? pallet->GetGroupText() : pallet->GetSequenceId()) != text) continue;
                CString location;
                location.Format("%02d-%02d-%02d", pallet->GetBank(), pallet->GetBay(), pallet->GetLevel());
                out.AddTail(location);
            }
        }
    return static_cast<int>(m_aCells.size());
}

int CGLRack::GetAccessCapacity(CString key, CGLElement* object) {
    int bank = 0, bay = 0, level = 0;
    // When the key is a location text, the first load in that cell may set the limit. An empty
    // cell, a limit of 0 or another kind of key falls back to the rack's own limit.
    if (CGLStock::ParseLocationText(key, &bank, &bay, &level))
        if (CObList* list = GetCellList(bay, level))
            if (CGLElement* first = GetFirstLoad(list))
                if (const int limit = first->GetAccessCapacity(key, object)) return limit;
    return m_nCellAccessLimit;
}
