#pragma once
// CGLKVTTerminal: the terminal of the KVT sorting line. This is its least form: a runtime class
// with the full-load count, area and volume the property bar edits, its chute number and the
// stopper work a worker cancels. Its work, drawing, sheet and
// record come with the terminal itself.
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
    // A worker cancels the stopper work: the request flag is cleared and the sorter controller on
    // "ControlConnect2" forgets the chute's request.
    virtual void CancelStopperRequest();

private:
    int m_nFullCount = 0;
    float m_fFullArea = 0;
    float m_fFullVolume = 0;
    CString m_strChuteNo;
    int m_bPackingRequested = 0;
};
