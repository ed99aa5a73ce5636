// The automated-warehouse host's slot table: its own picture of one aisle's rack cells (banks x
// bays x levels, a reserved block in bank 1), the free cell and the barcode it gives a load that
// passes an intelligent point, and the fixed pattern of the loads' destination conveyors.
#include <cstdlib>

#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/loads/boxes/GLBox.h"
#include "wms/ZaikoTable.h"

namespace {

// Conversion stops at the first character that is not a digit, and text that does not start with a
// number gives 0, which the callers treat as "no such cell".
int Number(const CString& text) { return std::atoi(text.c_str()); }

// The reserved block: bank 1, bays 5 to 12, every level.
bool IsReservedCell(int bank, int bay) { return bank == 1 && bay >= 5 && bay <= 12; }

}  // namespace

// Clearing first destroys the cells of an earlier table, so pointers handed out by GetSlot do not
// survive a rebuild.
void CGLAutoWareHouseSIM::BuildSlotTable() {
    m_Slots.clear();
    m_Slots.resize(size_t(kBanks * kBays * kLevels));
    for (auto& slot : m_Slots) slot = std::make_unique<CZaikoTable>();
    // The 8 stands for "any state" in SetSlotStatus, so the block is marked whatever state a new
    // cell starts in.
    for (int bay = 5; bay <= 12; ++bay)
        for (int level = 1; level <= kLevels; ++level) SetSlotStatus(1, bay, level, 8, kSlotReserved);
}

// Coordinates count from 1 and the index from 0, with the level running fastest, then the bay,
// then the bank. Cell 1/1/1 is index 0, 1/2/1 is kLevels and 2/1/1 is kLevels * kBays. Anything
// outside the rack gives -1.
int CGLAutoWareHouseSIM::SlotIndex(int bank, int bay, int level) {
    if (bank < 1 || bank > kBanks || bay < 1 || bay > kBays || level < 1 || level > kLevels) return -1;
    return kLevels * ((bank - 1) * kBays + bay - 1) + level - 1;
}

// One character for the bank, two for the bay and one for the level. TakeFromSlotByPallet cuts the
// text at these same places, so both must change together.
CString CGLAutoWareHouseSIM::SlotCode(int bank, int bay, int level) {
    if (SlotIndex(bank, bay, level) < 0) return CString();
    return FormatNumber(bank, 1) + FormatNumber(bay, 2) + FormatNumber(level, 1);
}

CZaikoTable* CGLAutoWareHouseSIM::GetSlot(int bank, int bay, int level) const {
    const int index = SlotIndex(bank, bay, level);
    // The size test covers a table that is not built yet: a valid coordinate then gives null too.
    return index >= 0 && index < int(m_Slots.size()) ? m_Slots[size_t(index)].get() : nullptr;
}

// The state changes only if it equals the expected one (or 8 is passed). The index comes back
// either way, so the result does not tell whether the cell was changed.
int CGLAutoWareHouseSIM::SetSlotStatus(int bank, int bay, int level, int expected, int value) {
    const int index = SlotIndex(bank, bay, level);
    if (CZaikoTable* slot = GetSlot(bank, bay, level); slot && (slot->m_nState == expected || expected == 8))
        slot->m_nState = value;
    return index;
}

// Mode 0 empties the cell, mode 1 fills it, and another mode leaves it alone. The state is not
// touched here; callers change it with SetSlotStatus.
void CGLAutoWareHouseSIM::SetSlotContents(int bank, int bay, int level, const CString& pallet, int quantity,
                                          int mode) {
    CZaikoTable* slot = GetSlot(bank, bay, level);
    if (!slot) return;
    if (mode == 0) {
        slot->m_strLocation.Empty();
        slot->m_strProductCode.Empty();
        slot->m_nQuantity = 0;
    } else if (mode == 1) {
        slot->m_strLocation = SlotCode(bank, bay, level);
        slot->m_strProductCode = pallet;
        slot->m_nQuantity = quantity;
    }
}

void CGLAutoWareHouseSIM::TakeFromSlotByPallet(const CString& pallet, int& bank, int& bay, int& level, int amount) {
    // Cleared cells have an empty product code, so an empty barcode would match the first of them.
    // The outputs stay as they were here, while a barcode that is not found sets them to 0.
    if (pallet.IsEmpty()) return;
    for (auto& slot : m_Slots) {
        if (!slot || slot->m_strProductCode != pallet) continue;
        // The coordinates come from the location text written by SetSlotContents, not from the
        // place in the table.
        bank = Number(slot->m_strLocation.Mid(0, 1));
        bay = Number(slot->m_strLocation.Mid(1, 2));
        level = Number(slot->m_strLocation.Mid(3, 1));
        slot->m_nQuantity -= amount;
        return;
    }
    bank = bay = level = 0;
}

void CGLAutoWareHouseSIM::ParseStockLine(const CString& line, CString& pallet, int& bank, int& bay, int& level,
                                         int& quantity) {
    pallet.Empty();
    bank = bay = level = quantity = 0;
    // The long form is a 4-character cell, a separator, a 13-character pallet, a separator and a
    // 5-digit quantity: "1051,ABCDEFGHIJKLM,00012" gives bank 1, bay 5, level 1, quantity 12. The
    // 19-character form has no cell. Another length leaves everything empty or 0.
    if (line.GetLength() == 24) {
        bank = Number(line.Mid(0, 1));
        bay = Number(line.Mid(1, 2));
        level = Number(line.Mid(3, 1));
        pallet = line.Mid(5, 13);
        quantity = Number(line.Mid(19, 5));
    } else if (line.GetLength() == 19) {
        pallet = line.Mid(0, 13);
        quantity = Number(line.Mid(14, 5));
    }
}

void CGLAutoWareHouseSIM::FindFreeSlot(int& bank, int& bay, int& level) const {
    // The bay runs innermost, so a level is filled along the whole aisle before the next level up
    // is used.
    for (int b = 1; b <= kBanks; ++b)
        for (int l = 1; l <= kLevels; ++l)
            for (int y = 1; y <= kBays; ++y) {
                const CZaikoTable* slot = GetSlot(b, y, l);
                if (!slot || slot->m_nState != kSlotFree || IsReservedCell(b, y)) continue;
                bank = b, bay = y, level = l;
                return;
            }
    bank = bay = level = 0;
}

// With all counters at 0, successive calls give Conv4, Conv3, Conv4, Conv3, Conv2, Conv1, Conv2.
// The first two counters then add up to 3, and the answer is empty as long as they stay so.
CString CGLAutoWareHouseSIM::NextStorageConveyor() {
    const int s12 = m_nConvCount[0] + m_nConvCount[1];
    const int s34 = m_nConvCount[2] + m_nConvCount[3];
    if (s12 == 1) {
        ++m_nConvCount[0];
        return "Conv1";
    }
    if (s12 != 0 && s12 != 2) return CString();
    if (s34 == 4) {
        ++m_nConvCount[1];
        return "Conv2";
    }
    if (s34 % 2 == 0) {
        ++m_nConvCount[3];
        return "Conv4";
    }
    ++m_nConvCount[2];
    return "Conv3";
}

void CGLAutoWareHouseSIM::AssignStorageSlot(CGLElement* load) {
    // A load with all three coordinates set already has its cell; assigning again would take a
    // second one.
    if (!load || (load->GetBank() && load->GetBay() && load->GetLevel())) return;
    int bank = 0, bay = 0, level = 0;
    FindFreeSlot(bank, bay, level);
    load->SetBankBayLevel(bank, bay, level);
    load->SetBarcode("0000AAAAA" + SlotCode(bank, bay, level));
    // The old destination must be read before NextStorageConveyor's answer replaces it; a box
    // keeps it as its text.
    const CString destination = load->GetDestination();
    if (!destination.IsEmpty())
        if (auto* box = DynamicDownCast<CGLBox>(load)) box->SetText(destination);
    load->SetDestination(NextStorageConveyor());
    SetSlotStatus(bank, bay, level, kSlotFree, kSlotAssigned);
    CString code = load->GetBarcode();
    // Cells hold 13-character codes, the width ParseStockLine reads. The barcode set above fits
    // exactly: nine fixed characters plus a four-character cell code.
    code = code.GetLength() > 13 ? code.Left(13) : code;
    while (code.GetLength() < 13) code = "0" + code;
    SetSlotContents(bank, bay, level, code, 1, 1);
    CGLElement* crane = GetLastLinkedElement("ControlConnect5");
    for (int n = 1; n <= 4; ++n) {
        CGLElement* section = GetCraneInputSection(crane, n);
        if (!section) break;
        if (auto* input = DynamicDownCast<CGLInputSection>(section)) input->SetWorkListMode(1);
    }
}
