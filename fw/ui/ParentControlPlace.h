#pragma once
// Where a child dialog is shown. A dialog that derives from this (beside CDialog) and names a
// control of its parent is shown inside that control (the frame a tab control shows as one of its
// pages) rather than in a window of its own; with no control named it has a window of its own.
// Hosts without windows have nothing to place and ignore it.
#include "fw/Types.h"

class CParentControlPlace {
public:
    virtual ~CParentControlPlace() = default;
    // Set before the dialog is created.
    void SetParentControl(UINT id) { m_nParentControl = id; }
    UINT GetParentControl() const { return m_nParentControl; }

private:
    UINT m_nParentControl = 0;
};
