#pragma once
// CGLPartSink: the end of a flow. It takes every load handed to it, stacks the loads on the spot
// and removes the top one from the model at a fixed interval; it can write the number it holds
// into the document's periodic log line as "<name>_BOX_COUNT,<count>".
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/loads/CraneShippingMenu.h"

struct ProfileTarget;

class CGLPartSink : public CGLElement {
    KX_DECLARE_SERIAL(CGLPartSink)
public:
    CGLPartSink();
    ~CGLPartSink() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    // Parameter rows (LoadParameterLists.cpp); values are looked up through the class's rows.
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    // Property sheet (GLPartSinkProperties.cpp).
    int EditProperties() override;
    BOOL OpenView() override { return FALSE; }  // a double click opens no window
    int ApplyProperties() override;
    // Removes every held load from the document at once and restarts the stack and the timer.
    BOOL Reset() override;
    BOOL AcceptLoad(CGLElement* load) override;  // always takes the load
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // A sink sleeps while only its take-out timer runs (empty, or until the timer takes out the
    // top load); the timer is replayed on waking.
    void CatchUpIdleSteps(float dt, long long passes) override;
    // The sub-steps from now on in which the timer, running from where it stands, stays short of
    // the interval.
    long long SubStepsBeforeTakingOut(float dt) const;
    void Draw(DrawingView* view, int forced, int solid) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;  // the take-out point
    CString GetJobText() override { return m_strJobRequestGroup; }
    void SyncDefaultParameters(int write) override;  // section "PartSink"
    int HasDefaultParameters() override { return 1; }
    // Pop-up 9 of the element menu; the take-out items act on the sink.
    void GetContextMenu(DrawingView* view, int x, int y) override;
    ElementContextMenu BuildContextMenu();
    // The take-out marker is the direction display; the document's commands turn it and its
    // direction.
    int IsDirectionShown() override { return m_bTakeOut; }
    void ShowDirection(BOOL on) override { m_bTakeOut = on; }
    void ChangePutInDirection() override { CycleTakeOutDirection(); }

    // ---- The sink's own operations ------------------------------------------------------------
    virtual void CycleTakeOutDirection() { m_nTakeOutDirection = (m_nTakeOutDirection + 1) % 5; }
    // The element's log switch: the periodic log line carries the number of loads held.
    virtual int GetLogChildCount() { return GetChildCountLogFlag(); }
    virtual void SetLogChildCount(int on) {
        WakeUp();
        SetChildCountLogFlag(on);
    }
    virtual void SetJobRequestGroup(CString group) { m_strJobRequestGroup = group; }
    virtual float ParseFloat(CString text);
    virtual CString FloatToString(float value);
    virtual void WriteIniDefaults(CString section, CString file);
    virtual void ReadIniDefaults(CString section, CString file);
    // Captures the drawing's modelview and refreshes the world points of the sink's sides.
    virtual void UpdateWorldPoints(DrawingView* view);

    float GetInterval() { return m_fInterval; }
    void SetInterval(float seconds) {
        WakeUp();
        m_fInterval = seconds;
    }
    int GetLimitFlag() { return m_bLimit; }
    void SetLimitFlag(int on) {
        if (on && !m_bLimit) WakeFeeders();
        m_bLimit = on;
    }
    float GetStackY() const { return m_fStackY; }
    float GetElapsed() const { return m_fElapsed; }
    float GetRemainLength() const { return m_fRemainLength; }
    int GetTakeOutDirection() const { return m_nTakeOutDirection; }
    void SetTakeOutDirection(int direction) { m_nTakeOutDirection = direction; }
    int GetTakeOut() const { return m_bTakeOut; }
    void SetTakeOut(int on) { m_bTakeOut = on; }

    static constexpr const char* kIniSection = "PartSink";

    // Whether it offers the device all the room there is whatever it holds: a device before it,
    // while the limit is off. That device may count on the room without asking again until it is
    // woken: turning the limit on (a setter, the sheet, a record read) wakes the devices before it.
    bool OffersAllRoomTo(const CGLElement* device) const {
        return m_bLimit == 0 && ListsPreviousDevice(device);
    }

protected:
    // Wakes the devices before it (see OffersAllRoomTo).
    void WakeFeeders();
    // A sink that slept empty and has just been given a load: its timer is run through the passes
    // slept so far, as a wake would run it, and it sleeps on until the sub-step that takes the
    // load out; it wakes when that cannot be.
    void SleepOnUntilTakingOut();
    // World images of (0, 0, W/2), (L/2, 0, 0) and (L/2, 0, W/2) of the sink's frame.
    void ComputeWorldPoints();
    // The section's keys in their order, read or written (core/ProfileDefaults.h).
    void SyncDefaultKeys(const ProfileTarget& target);
    // The record of files without the version header.
    void SerializeLegacy(CArchive& ar);
    void SerializeStackFields(CArchive& ar);

    int m_nSinkVersion = 3;
    float m_fStackX = 0, m_fStackY = 0, m_fStackZ = 0;
    float m_fRemainLength = 0, m_fStoredHeight = 0, m_fRemainWidth = 0;
    float m_fInterval = 5.0f;
    float m_fElapsed = 0;
    int m_bLimit = 0;
    CString m_strJobRequestGroup;
    int m_nTakeOutDirection = 0;
    int m_bTakeOut = 0;
    // The sub-steps the take-out timer takes from 0 to the interval, counted by a catch-up, with
    // the interval and the sub-step it was counted for (0 until counted).
    long long m_nTimerPeriod = 0;
    float m_fPeriodInterval = 0.0f, m_fPeriodStep = 0.0f;
    CLocalMatrixCalculator m_localMatrix;
    float m_sideZ[3] = {}, m_sideX[3] = {}, m_positionPoint[3] = {};
};
