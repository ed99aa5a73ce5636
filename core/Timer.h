#pragma once
// Stopwatch in simulated time that a device embeds to time an activity: started when the activity
// begins, advanced by the sub-step length in every step, expired once its limit is reached.
#include "fw/Object.h"
#include "fw/Types.h"

class CTimer : public CObject {
    KX_DECLARE_SERIAL(CTimer)
public:
    CTimer() = default;

    void Start();                 // running, elapsed 0
    int Stop();                   // stopped, elapsed 0; answers 0
    float Advance(float dt);      // adds dt while running; answers the elapsed time
    BOOL IsExpired() const;       // a limit is set, the timer runs and elapsed >= limit
    float GetOverrun() const;     // elapsed - limit when expired, else 0
    void SetLimit(float seconds);
    void ClearLimit();            // never expires

    // int32 version (1), int32 limit flag, int32 running flag, float elapsed, float limit.
    void Serialize(CArchive& ar) override;

    BOOL m_bHasLimit = FALSE;
    float m_fLimit = 0.0f;
    BOOL m_bRunning = FALSE;
    float m_fElapsed = 0.0f;
    int m_nVersion = 1;
};
