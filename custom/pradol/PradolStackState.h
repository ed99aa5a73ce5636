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

// The virtual getters and setters both pallet classes offer over their PradolStackState member,
// and the whole state at once for a pallet turned into its record and back.
#define KX_PRADOL_STACK_ACCESSORS(state)                                    \
    const PradolStackState& GetStackState() const { return state; }        \
    void SetStackState(const PradolStackState& s) { state = s; }           \
    virtual void SetLayerHeight(float v) { state.layerHeight = v; }        \
    virtual void SetRowDepth(float v) { state.rowDepth = v; }              \
    virtual void SetRemainX(float v) { state.remainX = v; }                \
    virtual void SetRemainY(float v) { state.remainY = v; }                \
    virtual void SetRemainZ(float v) { state.remainZ = v; }                \
    virtual void SetCursorX(float v) { state.cursorX = v; }                \
    virtual void SetLayerBaseY(float v) { state.layerBaseY = v; }          \
    virtual void SetCursorZ(float v) { state.cursorZ = v; }                \
    virtual float GetLayerHeight() { return state.layerHeight; }           \
    virtual float GetRowDepth() { return state.rowDepth; }                 \
    virtual float GetRemainX() { return state.remainX; }                   \
    virtual float GetRemainY() { return state.remainY; }                   \
    virtual float GetRemainZ() { return state.remainZ; }                   \
    virtual float GetCursorX() { return state.cursorX; }                   \
    virtual float GetLayerBaseY() { return state.layerBaseY; }             \
    virtual float GetCursorZ() { return state.cursorZ; }
