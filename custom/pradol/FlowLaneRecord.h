#pragma once
// CFlowLaneRecord: one position of a flow-rack lane. A lane group is one to three consecutive
// records of tiers 1, 2, 3 for one product: tier 1 is the pick face, the higher tiers its reserve.
#include "fw/String.h"

struct CFlowLaneRecord {
    // Flag bits: the first rack instead of the last for the lookups of the reserve and pick
    // face, reverse access for the position itself, reverse access for the others.
    static constexpr int kFirstRack = 1;
    static constexpr int kReverseSelf = 2;
    static constexpr int kReverseOthers = 4;

    CString m_strName;  // location name, at most 11 characters
    int m_nNumber = 0;
    int m_nTier = 0;       // 1, 2 or 3
    int m_nRackCount = 0;  // 1 to 3
    int m_nFlags = 0;
    int m_nColumnA = 0;  // third column of the position's lines in the rack location files
    int m_nColumnB = 0;  // second column
    int m_nReserved = 0;
    CString m_strRacks[3];  // flow-rack element names, at most 10 characters each
    CString m_strCode;      // product of the position, from the location table
};
