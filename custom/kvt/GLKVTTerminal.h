#pragma once
// CGLKVTTerminal: the terminal of the KVT sorting line. This is its least form: a runtime class
// with the full-load count, area and volume the property bar edits, its chute number and the
// stopper work a worker cancels, raises or resets, and the packing work and stopper hold that the
// sorter controller asks for. Its work, drawing, sheet and record come with the terminal itself.
#include "core/GLElement.h"

class CGLKVTTerminal : public CGLElement {
    KX_DECLARE_SERIAL(CGLKVTTerminal)
public:
    CGLKVTTerminal() = default;

    bool IsSteppable() override { return false; }

    int GetLimit() override { return m_nFullCount; }
    void SetLimit(int limit) override { m_nFullCount = limit; }
    float GetFullArea() const { return m_fFullArea; }
    float GetFullVolume() const { return m_fFullVolume; }
    virtual void SetFullArea(float area) { m_fFullArea = area; }
    virtual void SetFullVolume(float volume) { m_fFullVolume = volume; }

    // The chute the terminal serves, as the sorter controller names it.
    virtual CString GetChuteNo() { return m_strChuteNo; }
    virtual void SetChuteNo(const CString& chute) { m_strChuteNo = chute; }
    // Packing work asked of the terminal's stopper.
    int IsPackingRequested() const { return m_bPackingRequested; }
    void SetPackingRequested(int requested) { m_bPackingRequested = requested; }
    // The sorter controller asks for the packing work of a new batch: 0 when the chute holds no
    // item or no job manager is linked on "JobRequestConnect2"; otherwise the work is requested. 1.
    virtual int RequestPackingWork();
    // The stopper is raised while the chute still holds items; the stopper state.
    virtual int HoldIfLoaded();
    int IsStopperUp() const { return m_bStopperUp; }
    // A worker cancels the stopper work: the request flag is cleared and the sorter controller on
    // "ControlConnect2" forgets the chute's request.
    virtual void CancelStopperRequest();
    // A worker raises the stopper: the stopped work is let go (the packing request cleared) and
    // the raise counted, with whether the worker checked the work.
    virtual void RaiseStopper(int workCheck);
    int GetStopperRaiseCount() const { return m_nStopperRaises; }
    int GetLastWorkCheck() const { return m_bLastWorkCheck; }
    // The sorter controller sets the stopper (0 lowered). A request (value 1) to a terminal that
    // drops automatically is kept as pending instead; value 0 always acts.
    virtual void SetStopper(int up, int value);
    int IsAutoDrop() const { return m_bAutoDrop; }
    void SetAutoDrop(int on) { m_bAutoDrop = on ? 1 : 0; }
    int GetPendingStopper() const { return m_nPendingStopper; }
    // A full chute conveyor asks for the box to be exchanged; counted until the terminal's own
    // exchange work takes the requests.
    virtual void RequestBoxExchangeIfIdle() { ++m_nBoxExchangeRequests; }
    int GetBoxExchangeRequests() const { return m_nBoxExchangeRequests; }
    // The chute is full until a worker resets it.
    int IsChuteFull() const { return m_bChuteFull; }
    void SetChuteFull(int full) { m_bChuteFull = full ? 1 : 0; }
    virtual void ResetChuteFull() { m_bChuteFull = 0; }

private:
    int m_nFullCount = 0;
    float m_fFullArea = 0;
    float m_fFullVolume = 0;
    CString m_strChuteNo;
    int m_bPackingRequested = 0;
    int m_nStopperRaises = 0;
    int m_bLastWorkCheck = 0;
    int m_bChuteFull = 0;
    int m_bStopperUp = 0;
    int m_bAutoDrop = 0;
    int m_nPendingStopper = 0;
    int m_nBoxExchangeRequests = 0;
};
