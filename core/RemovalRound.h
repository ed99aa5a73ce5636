#pragma once
// The elements that a removal round takes out of the model together, for a quick test of
// whether a pointer is one of them. Only addresses are compared: a pointer is never followed.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CGLElement;

class CRemovalRound {
public:
    explicit CRemovalRound(std::vector<const CGLElement*> elements) : m_elements(std::move(elements)) {
        std::sort(m_elements.begin(), m_elements.end(), std::less<>());
        // About sixteen bits an element: a round of many loads still turns most other pointers
        // away at their bit. A power of two from 64 bits up.
        while (m_shift > 6 && (size_t(1) << (64 - m_shift)) < m_elements.size() * 16) --m_shift;
        m_bits.assign((size_t(1) << (64 - m_shift)) / 64, 0);
        for (const CGLElement* e : m_elements) {
            const uint64_t bit = Bit(e);
            m_bits[bit >> 6] |= uint64_t(1) << (bit & 63);
        }
    }
    bool Contains(const CGLElement* element) const {
        if (!element) return false;
        const uint64_t bit = Bit(element);
        if (!(m_bits[bit >> 6] & uint64_t(1) << (bit & 63))) return false;
        return std::binary_search(m_elements.begin(), m_elements.end(), element, std::less<>());
    }

private:
    // The address's bit among the round's: the top bits of a multiplicative hash.
    uint64_t Bit(const CGLElement* element) const {
        const auto v = uint64_t(reinterpret_cast<std::uintptr_t>(element));
        return ((v >> 4) * 0x9E3779B97F4A7C15ull) >> m_shift;
    }
    std::vector<const CGLElement*> m_elements;
    int m_shift = 58;  // 64 bits
    std::vector<uint64_t> m_bits;
};
