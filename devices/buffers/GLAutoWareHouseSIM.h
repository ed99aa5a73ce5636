#pragma once
// CGLAutoWareHouseSIM: the automated-warehouse host that serves groups of stacker cranes. This is
// its least form: the runtime class a crane finds on its "ControlConnect5" port and the refresh a
// crane asks for after its properties changed; its crane table, files and reports come with the
// host itself.
#include "core/GLElement.h"

class CGLAutoWareHouseSIM : public CGLElement {
    KX_DECLARE_DYNCREATE(CGLAutoWareHouseSIM)
public:
    // Re-reads the bank, bay and level counts of the cranes it serves; here it only counts the
    // requests.
    virtual void UpdateCraneInfo() { ++m_nCraneInfoUpdates; }
    int GetCraneInfoUpdateCount() const { return m_nCraneInfoUpdates; }

private:
    int m_nCraneInfoUpdates = 0;
};
