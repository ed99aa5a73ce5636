#pragma once
// An element's layer membership as a value: a 32-bit mask and the number of layers it spans.
#include <cstdint>

#include "fw/String.h"

// Raw mask helpers: indices 0 .. 31; any other index leaves the mask unchanged (the test answers 0).
int32_t SetMaskBit(int32_t mask, int index);
int32_t ClearMaskBit(int32_t mask, int index);
int TestMaskBit(int32_t mask, int index);

class CLayerSet {
public:
    enum { Width8 = 1, Width16 = 2, Width32 = 3, Width32b = 4 };

    CLayerSet() {}  // fields left as they are
    explicit CLayerSet(int32_t mask) : m_nMask(0), m_nWidthKind(0) { SetMask(mask); }

    void Reset() { m_nMask = 0; m_nWidthKind = 0; }
    void SetMask(int32_t mask) { m_nWidthKind = Width32; m_nMask = mask; }
    int32_t GetMask(int32_t& out) const { out = m_nMask; return m_nMask; }
    void ClearAll() { SetMask(0); }
    int GetLayerCount() const;
    int GetWidthKind() const { return m_nWidthKind; }
    void SetWidthKind(int kind) { m_nWidthKind = kind; }

    // 1 when done, 0 when the index is refused.
    int SetLayerOn(int index);
    int SetLayerOff(int index);
    int SetLayer(int index, int flag) { return flag ? SetLayerOn(index) : SetLayerOff(index); }
    int IsLayerOn(int index) const;

    // One '1' or '0' per layer, the highest layer first.
    CString Format() const;

private:
    bool Accepts(int index) const { return index >= 0 && index < GetLayerCount(); }

    int32_t m_nMask;
    int32_t m_nWidthKind;
};
