/*
 * Sets the movable row's defaults and derives its whole rack count and packed width from the
 * fractional count.
 */
#include "devices/storage/GLMovableStock.h"

#include "devices/storage/MovableStockMapper.h"

KX_IMPLEMENT_SERIAL(CGLMovableStock, CGLStock, 1)

CGLMovableStock::CGLMovableStock() : m_pLocationMapper(std::make_unique<CMovableStockMapper>(this)) {
    InitMovableDefaults();
}

// Defined here because deleting the mapper through its unique_ptr needs the complete type.
CGLMovableStock::~CGLMovableStock() = default;

void CGLMovableStock::InitMovableDefaults() {
    m_fRackCount = 2.0f;
    m_nRackCount = int(m_fRackCount);
    m_bPair = 1;
    m_nLoadingReverse = 0;
    m_bWall1 = m_bWall2 = 0;
    m_fBankGap = 0.04f;
}

int CGLMovableStock::Init() {
    CGLStock::Init();
    // Runs after the base so these values win.
    InitMovableDefaults();
    return 0;
}

int CGLMovableStock::ApplyProperties() {
    const int result = CGLStock::ApplyProperties();
    m_nRackCount = int(m_fRackCount);
    return result;
}

float CGLMovableStock::GetTotalWidth() {
    // Rounds up where ApplyProperties truncates: 2.5 gives 3 racks here, 2 units there.
    const int n = int(m_fRackCount + 0.99f);
    return float(n - 1) * m_fBankGap + float(n) * m_fRackCellWidth + m_fRackSeparation;
}

void CGLMovableStock::SetWallType(int type) {
    m_bWall1 = type == 1;
    m_bWall2 = type == 2;
}

void CGLMovableStock::SetPair(int pair) {
    m_bPair = pair;
    // Cleared for single racks too, so call ApplyLoadingReverse afterwards.
    m_nLoadingReverse = 0;
}
