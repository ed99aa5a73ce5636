#include "devices/storage/locations/MovableStockMapper.h"

#include <cmath>

#include "devices/storage/stocks/GLMovableStock.h"

CMovableStockMapper::CMovableStockMapper(CGLMovableStock* stock) : m_pStock(stock) { m_pSource = this; }

// ---- The stock as the base sees it -------------------------------------------------------------------

bool CMovableStockMapper::ReadBlock(MapperBlock& block) {
    if (!m_pStock) return false;
    block.cellLength = m_pStock->GetRackCellLength();
    block.cellHeight = m_pStock->GetRackCellHeight();
    block.cellWidth = m_pStock->GetRackCellWidth();
    block.rackSeparation = m_pStock->GetRackSeparation();
    block.firstLevelHeight = m_pStock->GetRackBeamHeight();
    block.rackBackSeparation = 0.0f;
    block.bankCount = int(m_pStock->GetRackCount());
    block.bayCount = m_pStock->GetBayCount();
    block.levelCount = m_pStock->GetBaseLevelCount();
    block.wall1 = m_pStock->HasWall1();
    block.wall2 = m_pStock->HasWall2();
    block.backLaneWidth = block.rackSeparation;
    return true;
}

void CMovableStockMapper::BlockToWorld(double x, double y, double z, float& outX, float& outY, float& outZ) {
    m_placement.ToWorld(m_pStock, x, y, z, outX, outY, outZ);
}

void CMovableStockMapper::WorldToBlock(double x, double y, double z, float& outX, float& outY, float& outZ) {
    m_placement.ToLocal(m_pStock, x, y, z, outX, outY, outZ);
}

UnitRow CMovableStockMapper::Row() {
    UnitRow row;
    if (!m_pStock) return row;
    row.cellWidth = m_pStock->GetRackCellWidth();
    row.separation = m_pStock->GetRackSeparation();
    row.unitCount = m_pStock->GetUnitCount();
    row.doubleRack = m_pStock->IsDoubleRack();
    row.outside = m_pStock->GetLoadingPosition();
    return row;
}

float CMovableStockMapper::AisleWidth() {
    const float a = m_pStock->GetRackSeparation(), g = m_pStock->GetBankGap();
    return g > a ? (a + g) / 2.0f : a + g;
}

// ---- Cells and lanes ---------------------------------------------------------------------------------

float CMovableStockMapper::GetTotalWidth() { return m_pStock ? m_pStock->GetTotalWidth() : 0.0f; }

void CMovableStockMapper::GetCellCentreLocal(int bank, int bay, int level, float* x, float* y, float* z,
                                             CGLElement* unit) {
    if (!m_pStock) return;
    const float g = m_pStock->GetBankGap(), w = AisleWidth();
    GetUnitCellCentre(bank, bay, level, x, y, z, unit);
    *x += float(bank - 1) * g;
    if (m_pStock->IsDoubleRack())
        *x += w * float(bank % 2);
    else if (!m_pStock->GetLoadingPosition())
        *x += w;
}

void CMovableStockMapper::GetUnitCellCentre(int bank, int bay, int level, float* x, float* y, float* z,
                                            CGLElement*) {
    if (!m_pStock) return;
    const float l = m_pStock->GetRackCellLength();
    *x = m_pStock->GetRackCellWidth() * (float(bank) - 0.5f);
    *y = float(level - 1) * m_pStock->GetRackCellHeight() + m_pStock->GetRackBeamHeight();
    *z = float(bay - 1) * l + l / 2.0f;
}

float CMovableStockMapper::GetLaneCentreX(int bank, int) {
    if (!m_pStock) return 0.0f;
    const float d = m_pStock->GetRackCellWidth(), a = m_pStock->GetRackSeparation(), g = m_pStock->GetBankGap();
    const float w = AisleWidth();
    const int pair = m_pStock->IsDoubleRack(), outside = m_pStock->GetLoadingPosition();
    if (bank < 2) return !pair && outside ? d + w : d / 2.0f;
    const float o = d / 2.0f + w / 2.0f + g;
    const float base = d * (float(bank) - 0.5f) + float(bank - 1) * g;
    if (pair) {
        const float x = base + float(bank % 2) * w;
        return bank % 2 != 0 ? x - o : x + o;
    }
    const float c = base + w;
    if (outside) return c - d / 2.0f - w + o;
    return a > g ? c - o : c + d - o;
}

int CMovableStockMapper::IsOuterFace(int bank, int) {
    if (!m_pStock) return 0;
    return OuterFaceRule(bank, bank, int(m_pStock->GetRackCount()), m_pStock->GetLoadingPosition());
}

int CMovableStockMapper::IsBeyondOuterFace(int bank, float x, float low, float high, int) {
    if (!m_pStock) return 0;
    return BeyondOuterFaceRule(bank, bank, int(m_pStock->GetRackCount()), x, low, high, m_pStock->GetLoadingPosition());
}

void CMovableStockMapper::GetAccessPoint(int bank, int bay, float* x, float* z, float limit, int) {
    if (!m_pStock) return;
    const int sign = (m_pStock->IsDoubleRack() ? bank % 2 == 0 : m_pStock->GetLoadingPosition() != 0) ? 1 : -1;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    GetCellCentreLocal(bank, bay, 1, &cx, &cy, &cz, nullptr);
    StandBeside(cx, cz, m_pStock->GetRackCellWidth(), m_pStock->GetRackSeparation(), limit, sign, x, z);
}

void CMovableStockMapper::TurnIfOnLowSide(CGLElement* reference, CGLElement* element) {
    TurnBySide(0, reference, element, element && IsDoubleRack() && element->GetBank() % 2 != 0);
}

void CMovableStockMapper::TurnIfOnHighSide(CGLElement* reference, CGLElement* element) {
    TurnBySide(1, reference, element, element && IsDoubleRack() && element->GetBank() % 2 == 0);
}

// ---- Own operations ----------------------------------------------------------------------------------

void CMovableStockMapper::GetAccessPointWorld(int bank, int bay, float* x, float* z, float limit, int back) {
    if (!m_pStock) return;
    float lx = 0.0f, lz = 0.0f, wy = 0.0f;
    GetAccessPoint(bank, bay, &lx, &lz, std::fabs(limit), back);
    PlacementToWorld(lx, 0.0, lz, x, &wy, z);
}

int CMovableStockMapper::UpdatePlacement() { return m_placement.Update(m_pStock); }

void CMovableStockMapper::GetAisleEntrances(int bank, int* nearFlag, float* nearX, float* nearZ, int* farFlag,
                                            float* farX, float* farZ) {
    *nearFlag = *farFlag = 0;
    MapperBlock b;
    if (!ReadBlock(b)) return;
    const float c = GetLaneCentreX(bank, 0);
    if (!(c > 0.0f && c < GetTotalWidth())) return;
    float wy = 0.0f;
    if (!b.wall2) {
        *farFlag = 1;
        PlacementToWorld(c, 0.0, b.RackLength() + b.cellLength, farX, &wy, farZ);
    }
    if (!b.wall1) {
        *nearFlag = 1;
        PlacementToWorld(c, 0.0, -b.cellLength, nearX, &wy, nearZ);
    }
}

int CMovableStockMapper::IsDoubleRack() { return m_pStock ? m_pStock->IsDoubleRack() : 0; }

void CMovableStockMapper::GetPackedLayout(int flag, CFloatArray& positions) { Row().PackedLayout(flag, positions); }

float CMovableStockMapper::GetUnitPosition(int openBank, int bank) { return Row().UnitPosition(openBank, bank); }

float CMovableStockMapper::GetUnitEdge(int bank) { return Row().UnitEdge(bank); }

void CMovableStockMapper::GetOpenLayout(int openBank, int, CFloatArray& positions) {
    const UnitRow row = Row();
    positions.SetSize(row.unitCount > 0 ? row.unitCount : 0);
    const float w = row.cellWidth, s = row.separation;
    // Bank index 0 opens the aisle before the first rack, -1 after the last one.
    if (openBank == 0 || openBank == -1) {
        for (int i = 0; i < positions.GetSize(); ++i) positions[i] = w * float(i) + (openBank == 0 ? s : 0.0f);
        return;
    }
    // The first index pushed behind the open aisle.
    const int behind = row.doubleRack ? openBank : (row.outside ? openBank : openBank - 1);
    for (int i = 0; i < positions.GetSize(); ++i) {
        positions[i] = w * float(i);
        if (row.doubleRack && i == openBank - 1)
            positions[i] += s * float(openBank % 2);
        else if (i >= behind)
            positions[i] += s;
    }
}

void CMovableStockMapper::PlacementToLocal(double x, double y, double z, float* outX, float* outY, float* outZ) {
    m_placement.ToLocal(m_pStock, x, y, z, *outX, *outY, *outZ);
}

void CMovableStockMapper::PlacementToWorld(double x, double y, double z, float* outX, float* outY, float* outZ) {
    m_placement.ToWorld(m_pStock, x, y, z, *outX, *outY, *outZ);
}

void CMovableStockMapper::ResetPlacement() { m_placement.Reset(); }

int CMovableStockMapper::IsPlacementReady() { return m_placement.IsReady(); }

void CMovableStockMapper::GetAisleEntryNear(float x, float z, int bank, float* outX, float* outZ) {
    if (!m_pStock) return;
    float lx = 0.0f, ly = 0.0f, lz = 0.0f, wy = 0.0f;
    PlacementToLocal(x, 0.0, z, &lx, &ly, &lz);
    PlacementToWorld(GetLaneCentreX(bank, 0), 0.0, GetRackEndZ(lz), outX, &wy, outZ);
}
