#pragma once
// Operating rate of a device: simulated time and event counts per named state over a measuring
// interval (600 s unless set). The device feeds it every sub-step, reads the rate once the interval
// has elapsed and then resets it for the next interval.
#include "core/doc/GeneralOperationRateCalcValue.h"
#include "fw/Object.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CGeneralOperationRateCalc : public CObject {
    KX_DECLARE_SERIAL(CGeneralOperationRateCalc)
public:
    CGeneralOperationRateCalc();
    ~CGeneralOperationRateCalc() override;
    CGeneralOperationRateCalc(const CGeneralOperationRateCalc&) = delete;
    CGeneralOperationRateCalc& operator=(const CGeneralOperationRateCalc&) = delete;

    void Serialize(CArchive& ar) override;
    virtual double GetTotalTime() const { return m_dTotalTime; }
    virtual void SetTotalTime(double t) { m_dTotalTime = t; }
    virtual double GetInterval() const { return m_dInterval; }
    virtual void SetInterval(double t) { m_dInterval = t; }

    // Measuring on, interval 600 s, total 0.
    void Init();
    // Adds dt to a named state (creating it); the total grows by dt for the empty name, or for a
    // named state when countsTowardTotal is 1. Nothing while measuring is off.
    void AddStateTime(double dt, const CString& state, int countsTowardTotal);
    BOOL IsIntervalElapsed() const;
    // For a device that sleeps while idle: the passes of sub-step dt it can sleep through and still
    // wake for the pass that ends the interval (adding dt as AddStateTime would); `longest` while
    // nothing is measured, and never more.
    long long PassesUntilIntervalEnds(float dt, long long longest) const;
    // Named state: its share of the total (at most 1), 0 when unknown, -1 while nothing is measured.
    // Empty name: all states' time over one interval per state (at most 1), 0 without states.
    double GetRate(const CString& state) const;
    void AddStateCount(const CString& state, int n);   // known states only
    void SetStateCount(const CString& state, int n);   // creates the state when unknown
    BOOL GetStateCount(const CString& state, int& n) const;
    // Total 0; every state stays, with time and count 0.
    void Reset();
    void RemoveAllStates();

    BOOL m_bMeasuring = TRUE;
    double m_dInterval = 600.0;
    double m_dTotalTime = 0.0;
    CMapStringToOb m_mapStates{10};
    int m_nFormat = 1;

private:
    CGeneralOperationRateCalcValue* FindState(const CString& state) const;
    CGeneralOperationRateCalcValue* AddState(const CString& state);
};
