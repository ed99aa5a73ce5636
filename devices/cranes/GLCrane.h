#pragma once
// CGLCrane: the stacker crane that serves a bank of racks. This is its least form: a runtime class
// with the bank, bay and level counts of the racks it serves. Its motion, drawing, sheet and record
// come with the crane itself.
#include "core/GLElement.h"

class CGLCrane : public CGLElement {
    KX_DECLARE_SERIAL(CGLCrane)
public:
    CGLCrane() = default;

    bool IsSteppable() override { return false; }

    int GetBankCount() const { return m_nBankCount; }
    int GetBayCount() const { return m_nBayCount; }
    int GetLevelCount() const { return m_nLevelCount; }
    virtual void SetBankCount(int count) { m_nBankCount = count; }
    virtual void SetBayCount(int count) { m_nBayCount = count; }
    virtual void SetLevelCount(int count) { m_nLevelCount = count; }
    // Rebuilds the racks the crane serves from its counts (the least form has none to build and
    // counts the requests).
    virtual void UpdateRackLayout() { ++m_nLayoutUpdates; }
    int GetLayoutUpdateCount() const { return m_nLayoutUpdates; }

private:
    int m_nBankCount = 2;
    int m_nBayCount = 1;
    int m_nLevelCount = 1;
    int m_nLayoutUpdates = 0;
};
