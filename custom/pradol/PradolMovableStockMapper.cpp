/*
 * Turns bank, bay and level numbers of a block of sliding racks into positions, lane sides and
 * unit layouts, reading the sizes from the stock anew on each call. Cell and lane operations go
 * first through GlobalBank and ResolveUnit, which give both the block-wide bank and the bank
 * inside its unit, and they leave early on a negative result. Block positions along x assume that
 * the aisle of the asked bank is open, wherever the units stand at that moment. Unit layouts rest
 * on a UnitRow filled on demand, and world conversions share one placement member.
 */
#include "custom/pradol/PradolMovableStockMapper.h"

#include "custom/pradol/PradolMovableStock.h"

CPradolMovableStockMapper::CPradolMovableStockMapper(CPradolMovableStock* stock) : m_pStock(stock) {
    // The inherited source pointer names this object, whose private MapperSource overrides
    // (ReadBlock, HoldsBank and the two conversions) answer for the stock.
    m_pSource = this;
}

// ---- The stock as the base sees it -------------------------------------------------------------------

bool CPradolMovableStockMapper::ReadBlock(MapperBlock& block) {
    if (!m_pStock) return false;
    block.cellLength = m_pStock->GetCellLength();
    block.cellHeight = m_pStock->GetCellHeight();
    block.cellWidth = m_pStock->GetCellWidth();
    block.rackSeparation = m_pStock->GetRackSeparation();
    block.firstLevelHeight = m_pStock->GetFirstLevelHeight();
    block.rackBackSeparation = 0.0f;
    // Counts racks, not unit places: a double block of 5 racks gives 5 here, while GetBankTotal
    // gives 6 from its 3 units.
    block.bankCount = m_pStock->GetRackTotal();
    block.bayCount = m_pStock->GetBayCount();
    block.levelCount = m_pStock->GetLevelCount();
    block.wall1 = m_pStock->HasWall1();
    block.wall2 = m_pStock->HasWall2();
    block.backLaneWidth = block.rackSeparation;
    return true;
}

bool CPradolMovableStockMapper::HoldsBank(int bank) {
    int local = 0;
    return GlobalBank(bank, nullptr, &local) >= 0;
}

void CPradolMovableStockMapper::BlockToWorld(double x, double y, double z, float& outX, float& outY, float& outZ) {
    m_placement.ToWorld(m_pStock, x, y, z, outX, outY, outZ);
}

void CPradolMovableStockMapper::WorldToBlock(double x, double y, double z, float& outX, float& outY, float& outZ) {
    m_placement.ToLocal(m_pStock, x, y, z, outX, outY, outZ);
}

UnitRow CPradolMovableStockMapper::Row() {
    UnitRow row;
    // Without a stock the row goes back with its default values.
    if (!m_pStock) return row;
    row.cellWidth = m_pStock->GetCellWidth();
    row.separation = m_pStock->GetRackSeparation();
    row.unitCount = m_pStock->GetUnitCount();
    row.doubleRack = m_pStock->IsDoubleRack();
    row.outside = IsOutside();
    return row;
}

int CPradolMovableStockMapper::IsOutside() { return m_pStock && m_pStock->GetLoadingPosition() == 1; }

// A unit that is null or no CPradolStock makes the bank count through the whole block. When no
// unit holds the bank, localBank keeps the number passed in, so callers test the result first.
int CPradolMovableStockMapper::GlobalBank(int bank, CGLElement* unit, int* localBank) {
    auto* holder = dynamic_cast<CPradolStock*>(unit);
    *localBank = bank;
    return ResolveUnit(localBank, &holder);
}

int CPradolMovableStockMapper::ResolveUnit(int* bank, CPradolStock** unit) {
    if (!m_pStock) return -1;
    // This path checks no range and only adds the banks before the unit: bank 2 of a unit with 4
    // banks before it gives 6.
    if (*unit) return m_pStock->GetUnitFirstBank(*unit) + *bank;
    int offset = 0;
    CPradolStock* holder = m_pStock->FindUnitOfBank(*bank, &offset);
    if (!holder) return -1;
    *unit = holder;
    // Kept before the subtraction below: with double racks bank 5 has offset 4, so the caller gets
    // bank 1 inside the unit and 5 as the result.
    const int global = *bank;
    *bank -= offset;
    return global;
}

int CPradolMovableStockMapper::ToUnitBank(int* bank, int, int) {
    CPradolStock* unit = nullptr;
    return ResolveUnit(bank, &unit);
}

// ---- Cells and lanes ---------------------------------------------------------------------------------

float CPradolMovableStockMapper::GetTotalWidth() { return m_pStock ? m_pStock->GetTotalWidth() : 0.0f; }

void CPradolMovableStockMapper::GetUnitCellCentre(int bank, int bay, int level, float* x, float* y, float* z,
                                                  CGLElement* unit) {
    int local = 0;
    // A missing stock also gives -1, so this test covers the reads of m_pStock below as well.
    if (GlobalBank(bank, unit, &local) < 0) return;
    const float l = m_pStock->GetCellLength();
    *x = m_pStock->GetCellWidth() * (float(local) - 0.5f);
    *y = float(level - 1) * m_pStock->GetCellHeight() + m_pStock->GetFirstLevelHeight();
    *z = float(bay - 1) * l + l / 2.0f;
}

void CPradolMovableStockMapper::GetCellCentreLocal(int bank, int bay, int level, float* x, float* y, float* z,
                                                   CGLElement* unit) {
    int local = 0;
    const int global = GlobalBank(bank, unit, &local);
    if (global < 0) return;
    // Supplies y and z. Its x is measured inside the unit and is replaced below by one counted
    // through the block.
    GetUnitCellCentre(bank, bay, level, x, y, z, unit);
    const float a = m_pStock->GetRackSeparation();
    *x = m_pStock->GetCellWidth() * (float(global) - 0.5f);
    // An odd bank of a double block has its aisle on the low side and is pushed past it; an even
    // one is not. With width 1 and separation 3, bank 3 lies at 2.5 + 3 = 5.5 and bank 4 at 3.5.
    if (m_pStock->IsDoubleRack())
        *x += a * float(global % 2);
    else if (IsOutside())
        *x += a;
}

float CPradolMovableStockMapper::GetLaneCentreX(int bank, int) {
    int local = 0;
    const int global = GlobalBank(bank, nullptr, &local);
    if (global < 0) return 0.0f;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    // The block-wide number goes in without a unit, so no offset is added to it a second time.
    GetCellCentreLocal(global, 1, 1, &cx, &cy, &cz, nullptr);
    const float half = m_pStock->GetCellWidth() / 2.0f + m_pStock->GetRackSeparation() / 2.0f;
    // The side must agree with the shift in GetCellCentreLocal, so that facing banks share a lane:
    // with width 1 and separation 3, bank 2 gives 1.5 + 2 and bank 3 gives 5.5 - 2, both 3.5.
    const bool low = m_pStock->IsDoubleRack() ? global % 2 != 0 : IsOutside() != 0;
    return low ? cx - half : cx + half;
}

int CPradolMovableStockMapper::IsOuterFace(int bank, int) {
    int local = 0;
    const int global = GlobalBank(bank, nullptr, &local);
    if (global < 0) return 0;
    return OuterFaceRule(global, local, m_pStock->GetRackTotal(), IsOutside());
}

int CPradolMovableStockMapper::IsBeyondOuterFace(int bank, float x, float low, float high, int) {
    int local = 0;
    const int global = GlobalBank(bank, nullptr, &local);
    if (global < 0) return 0;
    return BeyondOuterFaceRule(global, local, m_pStock->GetRackTotal(), x, low, high, IsOutside());
}

void CPradolMovableStockMapper::GetAccessPoint(int bank, int bay, float* x, float* z, float limit, int) {
    int local = 0;
    const int global = GlobalBank(bank, nullptr, &local);
    if (global < 0) return;
    // Follows the side chosen in GetLaneCentreX: 1 where the lane lies on the high side, -1 where
    // it lies on the low side.
    const int sign = (m_pStock->IsDoubleRack() ? global % 2 == 0 : !IsOutside()) ? 1 : -1;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    GetCellCentreLocal(global, bay, 1, &cx, &cy, &cz, nullptr);
    StandBeside(cx, cz, m_pStock->GetCellWidth(), m_pStock->GetRackSeparation(), limit, sign, x, z);
}

void CPradolMovableStockMapper::TurnIfOnLowSide(CGLElement* reference, CGLElement* element) {
    const int pair = m_pStock ? m_pStock->IsDoubleRack() : 0;
    // The element is tested before its bank is read, and for single racks the last argument is
    // false whatever the bank.
    TurnBySide(0, reference, element, element && pair && element->GetBank() % 2 != 0);
}

void CPradolMovableStockMapper::TurnIfOnHighSide(CGLElement* reference, CGLElement* element) {
    const int pair = m_pStock ? m_pStock->IsDoubleRack() : 0;
    TurnBySide(1, reference, element, element && pair && element->GetBank() % 2 == 0);
}

// ---- Own operations ----------------------------------------------------------------------------------

int CPradolMovableStockMapper::UpdatePlacement() { return m_placement.Update(m_pStock); }

int CPradolMovableStockMapper::GetBankTotal() {
    if (!m_pStock) return 0;
    return m_pStock->GetUnitCount() * (m_pStock->IsDoubleRack() ? 2 : 1);
}

void CPradolMovableStockMapper::GetPackedLayout(int flag, CFloatArray& positions) {
    Row().PackedLayout(flag, positions);
}

float CPradolMovableStockMapper::GetUnitPosition(int openBank, int bank) { return Row().UnitPosition(openBank, bank); }

float CPradolMovableStockMapper::GetUnitEdge(int bank) { return Row().UnitEdge(bank); }

float CPradolMovableStockMapper::GetOpenLayout(int bank, CPradolStock* unit, CFloatArray& positions) {
    // Both arguments are this method's own copies, so resolving them changes nothing for the
    // caller.
    const int open = ResolveUnit(&bank, &unit);
    if (open < 0) return 0.0f;
    const UnitRow row = Row();
    const float w = row.cellWidth, r = row.UnitEdge(open), h = row.AisleTerm(open);
    positions.SetSize(row.unitCount > 0 ? row.unitCount : 0);
    // The index of the unit that stands at the open aisle.
    const int at = row.doubleRack ? (open - 1) / 2 : open;
    // Units before the open one are packed from 0 and later ones follow behind it. With double
    // racks of width 1, banks 3 and 4 both give index 1: unit 0 stands at 0, unit 1 at r and unit
    // 2 at 2 + r + h.
    for (int i = 0; i < positions.GetSize(); ++i) {
        if (i == at)
            positions[i] = r;
        else if (i < at)
            positions[i] = (row.doubleRack ? 2.0f * w : w) * float(i);
        else if (row.doubleRack)
            positions[i] = w * float(2 * i - 2 * at) + r + h;
        else
            positions[i] = w * float(i) + row.separation;
    }
    return r;
}

// The same conversion as WorldToBlock through the same placement; the three output pointers must
// not be null.
void CPradolMovableStockMapper::PlacementToLocal(double x, double y, double z, float* outX, float* outY,
                                                 float* outZ) {
    m_placement.ToLocal(m_pStock, x, y, z, *outX, *outY, *outZ);
}

void CPradolMovableStockMapper::PlacementToWorld(double x, double y, double z, float* outX, float* outY,
                                                 float* outZ) {
    m_placement.ToWorld(m_pStock, x, y, z, *outX, *outY, *outZ);
}

void CPradolMovableStockMapper::ResetPlacement() { m_placement.Reset(); }

int CPradolMovableStockMapper::IsPlacementReady() { return m_placement.IsReady(); }
