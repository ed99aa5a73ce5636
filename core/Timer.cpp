/*
 * A stopwatch that moves only by the steps passed to Advance; expiry raises no signal, so the
 * owner has to ask IsExpired after advancing.
 */
#include "core/Timer.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CTimer, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// The limit of a timer without a limit.
constexpr float kNoLimit = 9999999.0f;
} // namespace

void CTimer::Start() {
    m_bRunning = TRUE;
    m_fElapsed = 0.0f;
}

// Clears the elapsed time as well, so GetOverrun must be read before this call: with limit 5 and
// elapsed 5.5 it gives 0.5 before and 0 after.
int CTimer::Stop() {
    m_bRunning = FALSE;
    m_fElapsed = 0.0f;
    return 0;
}

float CTimer::Advance(float dt) {
    if (m_bRunning) m_fElapsed += dt;
    return m_fElapsed;
}

BOOL CTimer::IsExpired() const { return (m_bHasLimit && m_bRunning && m_fElapsed >= m_fLimit) ? TRUE : FALSE; }

float CTimer::GetOverrun() const { return IsExpired() ? m_fElapsed - m_fLimit : 0.0f; }

void CTimer::SetLimit(float seconds) {
    m_bHasLimit = TRUE;
    m_fLimit = seconds;
}

void CTimer::ClearLimit() {
    m_bHasLimit = FALSE;
    m_fLimit = kNoLimit;
}

void CTimer::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << int32_t(m_bHasLimit) << int32_t(m_bRunning) << m_fElapsed << m_fLimit;
    } else {
        int32_t version = 0, hasLimit = 0, running = 0;
        ar >> version >> hasLimit >> running >> m_fElapsed >> m_fLimit;
        m_bHasLimit = hasLimit;
        m_bRunning = running;
    }
}
