#pragma once
// CDeliveryCursor: where a round-robin delivery device goes on for one group of loads: the group
// key (0 no group) and the link of its delivery port at which the next search starts.
class CLinkInfo;

struct CDeliveryCursor {
    int m_nKey = 0;
    CLinkInfo* m_pLink = nullptr;  // a link record of the device's port, not owned
};
