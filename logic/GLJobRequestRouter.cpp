/*
 * Holds job requests in an owned queue and keeps the routing parameters, which are stored in a
 * versioned record after the element's own. The constructor runs Init for the defaults, and Reset
 * empties the run-time lists but leaves the parameters alone.
 */
#include "logic/GLJobRequestRouter.h"

#include <cstdint>

#include "core/InstanceCounters.h"
#include "fw/Archive.h"
#include "logic/JobInfo.h"
#include "logic/JobRequests.h"

KX_IMPLEMENT_SERIAL(CGLJobRequestRouter, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLJobRequestRouter::CGLJobRequestRouter() { CGLJobRequestRouter::Init(); }

CGLJobRequestRouter::~CGLJobRequestRouter() {
    for (CObject* request : m_listJobRequests) delete request;
}

BOOL CGLJobRequestRouter::Reset() {
    for (CObject* request : m_listJobRequests) delete request;
    // The list must be emptied after the deletes; otherwise the destructor would delete the same
    // requests again. The candidates are not owned and are only dropped.
    m_listJobRequests.RemoveAll();
    m_listCandidates.RemoveAll();
    m_mapExcludedNames.RemoveAll();
    return 1;
}

int CGLJobRequestRouter::Init() {
    m_fLength = 0.5f;
    m_fWidth = 0.5f;
    m_fHeight = 0.2f;
    m_fColor1R = 0.3f, m_fColor1G = 0.4f, m_fColor1B = 0.2f;
    m_nArchiveVersion = kCurrentVersion;
    m_nRoutingPattern = 0;
    m_bForceRoutingMode = 0;
    m_nAddPriorityLevel = 0;
    m_bCompareBatchID = 0;
    m_mapExcludedNames.RemoveAll();
    return 0;
}

CGLElement* CGLJobRequestRouter::CreateInstance() {
    auto* router = new CGLJobRequestRouter;
    NameNewInstance(router, "CGLJobRequestRouter", kNamePrefix);
    return router;
}

void CGLJobRequestRouter::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nArchiveVersion = kCurrentVersion;
        ar << int32_t(m_nArchiveVersion) << int32_t(m_nRoutingPattern) << int32_t(m_bForceRoutingMode)
           << int32_t(m_nAddPriorityLevel);
        return;
    }
    // Fields are read in the order they were written, each only if the record's version has it. A
    // version 1 record ends after the forced routing mode, so the added priority keeps its present
    // value, 0 after Init.
    int32_t version = 0, value = 0;
    ar >> version;
    if (version >= 1) {
        ar >> value;
        m_nRoutingPattern = value;
        ar >> value;
        m_bForceRoutingMode = value;
    }
    if (version >= 2) {
        ar >> value;
        m_nAddPriorityLevel = value;
    }
}

void CGLJobRequestRouter::ReceiveJobRequest(CObject* request, int atHead) {
    QueueJobRequest(m_listJobRequests, request, atHead);
}
