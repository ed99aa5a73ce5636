#pragma once
// Where the stacking of box records on a pallet stands, as the pallet element (CPradolPallet) and
// its light record (CPradolDummyPallet) both keep it: the height of the current layer, the depth
// of the current row, the room left along x, y and z, and the next box's corner (x, the current
// layer's base y, z).
struct PradolStackState {
    float layerHeight = 0.0f;
    float rowDepth = 0.0f;
    float remainX = 0.0f;
    float remainY = 0.0f;
    float remainZ = 0.0f;
    float cursorX = 0.0f;
    float layerBaseY = 0.0f;
    float cursorZ = 0.0f;
};

// The height below which a pallet's boxes stand in full layers: the current layer's base, or its
// top when the top box (of that length and width) left room for no other box in the layer.
inline float PradolFullLayersHeight(const PradolStackState& s, float topLength, float topWidth, float xGap,
                                    float zGap) {
    const bool layerDone = topLength + xGap >= s.remainX && topWidth + zGap + s.rowDepth >= s.remainZ;
    return layerDone ? s.layerBaseY + s.layerHeight : s.layerBaseY;
}
