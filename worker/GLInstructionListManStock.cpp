// The worker's side of the movable stock's aisle protocol.
#include "worker/GLInstructionListMan.h"

namespace {
// The walking state of the step machine, in which a worker that waited for the stock goes on.
constexpr int kWalkingState = 2;
} // namespace

int CGLInstructionListMan::OnAisleReady(const CString& answer) {
    m_strLastAisleAnswer = answer;
    ++m_nAisleAnswerCount;
    if (m_nMovableStockMode != 0) {
        m_nMovableStockMode = 0;
        m_nState = kWalkingState;
    }
    return 1;
}
