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
        for (const CGLElement* e : m_elements) m_mask |= Bit(e);
    }
    bool Contains(const CGLElement* element) const {
        if (!element || !(m_mask & Bit(element))) return false;
        return std::binary_search(m_elements.begin(), m_elements.end(), element, std::less<>());
    }

private:
    // One of 64 bits for an address: most pointers that are not in the round stop here.
    static uint64_t Bit(const CGLElement* element) {
        const auto v = reinterpret_cast<std::uintptr_t>(element);
        return uint64_t(1) << ((v >> 4 ^ v >> 10) & 63);
    }
    std::vector<const CGLElement*> m_elements;
    uint64_t m_mask = 0;
};
