#pragma once
// CFlowLocationRecord: one line of the flow-rack location file, the product stored at a location.
#include "fw/String.h"

struct CFlowLocationRecord {
    CString m_strCode;      // at most 10 characters
    CString m_strLocation;  // at most 12 characters
    int m_nNumber = 0;
};
