#pragma once
// CGLMovableStock: the stock of movable racks, a row of racks on rails of which one aisle is open
// at a time. This is its least form: a stock (CGLStock) with the queries its location mapper asks
// (bay count, walls, un/loading position, double racks, bank gap, unit count, total width) and the
// mapper itself, rebuilding itself (ApplyProperties) when the property bar resizes it. Its racks,
// motion, aisle requests, drawing, sheet and own record come with the stock itself.
#include <memory>

#include "devices/storage/GLStock.h"

class CMovableStockMapper;

class CGLMovableStock : public CGLStock {
    KX_DECLARE_SERIAL(CGLMovableStock)
public:
    CGLMovableStock();
    ~CGLMovableStock() override;

    int Init() override;
    int ApplyProperties() override;
    bool IsSteppable() override { return false; }
    bool IsMovableStock() override { return true; }

    // ---- Queries of the location mapper -------------------------------------------------------
    int GetBayCount() { return GetBaseBayCount(); }
    int HasWall1() { return m_bWall1; }
    int HasWall2() { return m_bWall2; }
    // 1 when the racks are loaded and unloaded from outside the row (only single racks are), 0
    // from inside.
    int GetLoadingPosition() { return !m_bPair && m_nLoadingReverse; }
    // 1 when the racks stand back to back in pairs, one aisle serving two banks.
    int IsDoubleRack() { return m_bPair; }
    float GetBankGap() { return m_fBankGap; }
    // The racks that move: the rack count as a whole number.
    int GetUnitCount() { return m_nRackCount; }
    // The row packed with one aisle open: (n - 1) x gap + n x cell width + separation, with n the
    // rack count rounded up.
    float GetTotalWidth();

    // ---- Settings ------------------------------------------------------------------------------
    // 1 wall 1 (before the first bay), 2 wall 2 (after the last bay), anything else none.
    void SetWallType(int type);
    // Pairing clears the loading from outside, which only single racks have.
    void SetPair(int pair);
    void ApplyLoadingReverse(int reverse) { m_nLoadingReverse = m_bPair ? 0 : reverse; }
    void SetBankGap(float gap) { m_fBankGap = gap; }

    CMovableStockMapper* GetLocationMapper() { return m_pLocationMapper.get(); }

private:
    void InitMovableDefaults();

    int m_bPair = 1;
    int m_nLoadingReverse = 0;
    int m_bWall1 = 0, m_bWall2 = 0;
    int m_nRackCount = 2;
    float m_fBankGap = 0.04f;  // the visual gap between neighbouring racks ("Space")
    std::unique_ptr<CMovableStockMapper> m_pLocationMapper;
};
