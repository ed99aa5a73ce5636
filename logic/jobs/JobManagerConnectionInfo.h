#pragma once
// The job manager's copy record: the element's connection record with the manager's returning,
// idle and busy workers that lie in the element set being copied.
#include "core/ConnectionInfo.h"
#include "fw/List.h"

class CJobManagerConnectionInfo : public CConnectionInfo {
public:
    CJobManagerConnectionInfo() = default;
    ~CJobManagerConnectionInfo() override;

    CObList m_listReturningWorkers{10};
    CObList m_listIdleWorkers{10};
    CObList m_listBusyWorkers{10};
};
