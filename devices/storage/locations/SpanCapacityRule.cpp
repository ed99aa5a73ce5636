/*
 * Turns a span length and a load length into a count, held between two bounds fixed at
 * construction.
 */
#include "devices/storage/locations/SpanCapacityRule.h"

#include "core/GLElement.h"

CSpanCapacityRule::CSpanCapacityRule(float length, int minimum, int maximum)
    : m_fLength(length < 0 ? 0.0f : length), m_nMinimum(minimum < 0 ? 0 : minimum),
      m_nMaximum(maximum < 0 ? 0 : maximum) {
    if (m_nMaximum < m_nMinimum) m_nMaximum = m_nMinimum;
}

int CSpanCapacityRule::GetCapacityFor(CGLElement* load) const {
    float length = load ? load->GetLength() : 0.0f;
    if (!(length > 0)) length = 0.1f;
    const double fit = m_fLength / (length + 0.1);
    // Comparing before the cast keeps a quotient too large for int out of the conversion.
    int count = fit < m_nMaximum ? int(fit) : m_nMaximum;
    if (count < m_nMinimum) count = m_nMinimum;
    return count;
}
