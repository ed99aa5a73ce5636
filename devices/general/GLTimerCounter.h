#pragma once
// CGLTimerCounter: turns simulated time into a count. Every step it adds the step to its
// accumulated time and hands int(counts per second x time) to every device linked to it (its
// second named-link map) through SetAnimationValue; it starts again from 0 once the count has
// reached the reset count (never with a negative reset count). A simulation reset keeps the time.
#include "core/GLElement.h"

struct ProfileTarget;

class CGLTimerCounter : public CGLElement {
    KX_DECLARE_SERIAL(CGLTimerCounter)
public:
    static constexpr const char* kIniSection = "TimerCounter";
    static constexpr const char* kNamePrefix = "TIMER_COUNTER_";

    CGLTimerCounter();
    ~CGLTimerCounter() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void BeginConnectToNext() override;
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- The counter's own operations ---------------------------------------------------------
    virtual void SetCountPerSec(int count) { m_nCountPerSec = count; }
    virtual int GetCountPerSec() { return m_nCountPerSec; }
    virtual void SetResetCount(int count) { m_nResetCount = count; }
    virtual int GetResetCount() { return m_nResetCount; }
    virtual void SetAccumulatedTime(float seconds) { m_fAccumulatedTime = seconds; }
    virtual float GetAccumulatedTime() { return m_fAccumulatedTime; }
    virtual float ProfileTextToFloat(CString text);
    virtual CString FloatToProfileText(float value);
    virtual void WriteDefaultParameters(CString section, CString path);
    virtual void ReadDefaultParameters(CString section, CString path);

    // The record of files without the version header.
    void SerializeOldLayout(CArchive& ar);
    // The value the linked devices get: int(counts per second x accumulated time).
    int GetCounterValue() const { return int(float(m_nCountPerSec) * m_fAccumulatedTime); }

protected:
    void SyncDefaultKeys(const ProfileTarget& target);
    // Counts, time and links, in the order of both layouts.
    void SerializeCounterFields(CArchive& ar);

    float m_fAccumulatedTime = 0.0f;
    int m_nFormatNumber = 1;
    int m_nCountPerSec = 1;
    int m_nResetCount = -1;
    // The counter value the open sheet shows.
    int m_nShownCount = 0;
};
