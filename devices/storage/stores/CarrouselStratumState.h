#pragma once
// CCarrouselStratumState: the one request a carrousel stratum serves at a time: what the stratum is
// doing (idle, turning toward an arrow, waiting at it) and for which span.
#include "fw/Object.h"

class CCarrouselStratumState : public CObject {
public:
    enum : int {
        kIdle = 0,
        kForwardToInput = 1,
        kBackwardToInput = 2,
        kAtInput = 3,
        kForwardToOutput = 4,
        kBackwardToOutput = 5,
        kAtOutput = 6,
    };

    CCarrouselStratumState() = default;
    CCarrouselStratumState(int state, int span, int stratum) : m_nState(state), m_nSpan(span), m_nStratum(stratum) {}

    // The three ints in the order state, span, stratum.
    void Serialize(CArchive& ar) override;

    bool IsTurning() const {
        return m_nState == kForwardToInput || m_nState == kBackwardToInput || m_nState == kForwardToOutput ||
               m_nState == kBackwardToOutput;
    }

    int m_nState = kIdle;
    int m_nSpan = 0;
    int m_nStratum = 0;
};
