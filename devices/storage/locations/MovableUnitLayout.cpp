/*
 * Converts points between the world and a stock's own frame, and computes where rack units stand
 * along the rails. Conversions go through Update, which rebuilds the frame before the point is
 * transformed. UnitRow works from its fields and arguments alone and stores no result.
 */
#include "devices/storage/locations/MovableUnitLayout.h"

#include "core/GLElement.h"

int StockPlacement::Update(CGLElement* stock) {
    if (!stock) {
        m_bReady = 0;
        return 0;
    }
    Reset();
    m_bReady = m_frame.SetPlacement(CVect3f(stock->GetX(), stock->GetY(), stock->GetZ()),
                                    CVect3f(stock->GetXRotation(), stock->GetYRotation(), stock->GetZRotation()));
    return m_bReady;
}

void StockPlacement::Reset() {
    m_frame = CCoordinateFrame();
    m_bReady = 0;
}

void StockPlacement::Convert(CGLElement* stock, bool toWorld, double x, double y, double z, float& outX, float& outY,
                             float& outZ) {
    if (!Update(stock)) return;
    CVect3f p(x, y, z);
    if (toWorld)
        m_frame.ToParent(p);
    else
        m_frame.FromParent(p);
    outX = float(p.x), outY = float(p.y), outZ = float(p.z);
}

void UnitRow::PackedLayout(int flag, CFloatArray& positions) const {
    const int n = unitCount > 0 ? unitCount : 0;
    positions.SetSize(n);
    if (n == 0) return;
    const float step = doubleRack ? 2.0f * cellWidth : cellWidth;
    positions[0] = flag ? 0.0f : separation;
    for (int i = 1; i < n; ++i) positions[i] = positions[i - 1] + step * float(i);
}

float UnitRow::UnitEdge(int bank) const {
    // An odd bank opens the aisle before its double unit, an even bank behind it. With w = 1 and s
    // = 2, bank 3 gives 2 + 2 = 4 and bank 4 gives 0 + 2 = 2.
    if (doubleRack) return separation * float(bank % 2) + 2.0f * cellWidth * float((bank - 1) / 2);
    return cellWidth * float(bank - 1) + (outside ? separation : 0.0f);
}

// Complements UnitEdge: the separation is in exactly one of the two, so their sum holds it once.
float UnitRow::AisleTerm(int openBank) const {
    if (doubleRack) return openBank % 2 != 0 ? 0.0f : separation;
    return outside ? 0.0f : separation;
}

float UnitRow::UnitPosition(int openBank, int bank) const {
    const float edge = UnitEdge(openBank), aisle = AisleTerm(openBank);
    if (doubleRack) {
        // Integer division numbers the double units from 0: banks 3 and 4 are both unit 1.
        const int openPair = (openBank - 1) / 2, pair = (bank - 1) / 2;
        if (pair == openPair) return edge;
        if (pair < openPair) return cellWidth * float(2 * pair);
        return cellWidth * float(2 * pair + 2) + edge + aisle;
    }
    if (bank == openBank) return edge;
    if (bank < openBank) return cellWidth * float(bank);
    return cellWidth * float(bank + 1) + edge + aisle;
}
