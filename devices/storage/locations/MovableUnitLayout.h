#pragma once
// What the mappers of movable racks share: the placement of the stock, rebuilt from its position
// and rotations whenever a point is converted (moving or turning the stock takes effect at once),
// and the positions of the rack units along the rails.
#include "core/CoordinateFrame.h"
#include "fw/Array.h"

class CGLElement;

class StockPlacement {
public:
    // Rebuilds the placement from the stock's position and rotations; without a stock it is not
    // ready and nothing changes. Answers whether it is ready.
    int Update(CGLElement* stock);
    void Reset();
    int IsReady() const { return m_bReady; }
    // Both rebuild the placement from the stock first; without a stock the out-values stay as they
    // are.
    void ToLocal(CGLElement* stock, double x, double y, double z, float& outX, float& outY, float& outZ) {
        Convert(stock, false, x, y, z, outX, outY, outZ);
    }
    void ToWorld(CGLElement* stock, double x, double y, double z, float& outX, float& outY, float& outZ) {
        Convert(stock, true, x, y, z, outX, outY, outZ);
    }

private:
    void Convert(CGLElement* stock, bool toWorld, double x, double y, double z, float& outX, float& outY,
                 float& outZ);

    CCoordinateFrame m_frame;
    int m_bReady = 0;
};

// The rack units along the rails: w = cell width (one rack deep), s = rack separation (the aisle),
// a double unit is two racks back to back.
struct UnitRow {
    float cellWidth = 0.0f;
    float separation = 0.0f;
    int unitCount = 0;
    int doubleRack = 0;
    int outside = 0;  // un/loading from outside the row

    // Sized to the unit count: [0] = 0 with the flag, else s; then each position is the one before
    // plus w x i (2w x i for double racks).
    void PackedLayout(int flag, CFloatArray& positions) const;
    // The x of the edge of the unit holding the bank when its aisle is open.
    float UnitEdge(int bank) const;
    // The term an open aisle adds behind the unit of the open bank.
    float AisleTerm(int openBank) const;
    // Where the unit of bank b stands while the aisle at bank a is open.
    float UnitPosition(int openBank, int bank) const;
};
