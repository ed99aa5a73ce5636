#include "core/LayerSet.h"

int32_t SetMaskBit(int32_t mask, int index) {
    if (index < 0 || index > 31) return mask;
    return int32_t(uint32_t(mask) | (1u << index));
}

int32_t ClearMaskBit(int32_t mask, int index) {
    if (index < 0 || index > 31) return mask;
    return int32_t(uint32_t(mask) & ~(1u << index));
}

int TestMaskBit(int32_t mask, int index) {
    if (index < 0 || index > 31) return 0;
    return (uint32_t(mask) >> index) & 1u;
}

int CLayerSet::GetLayerCount() const {
    switch (m_nWidthKind) {
    case Width8: return 8;
    case Width16: return 16;
    case Width32:
    case Width32b: return 32;
    default: return 0;
    }
}

int CLayerSet::SetLayerOn(int index) {
    if (!Accepts(index)) return 0;
    m_nMask = SetMaskBit(m_nMask, index);
    return 1;
}

int CLayerSet::SetLayerOff(int index) {
    if (!Accepts(index)) return 0;
    m_nMask = ClearMaskBit(m_nMask, index);
    return 1;
}

int CLayerSet::IsLayerOn(int index) const {
    if (!Accepts(index)) return 0;
    return TestMaskBit(m_nMask, index);
}

CString CLayerSet::Format() const {
    CString text;
    for (int i = GetLayerCount() - 1; i >= 0; --i) text += TestMaskBit(m_nMask, i) ? '1' : '0';
    return text;
}
