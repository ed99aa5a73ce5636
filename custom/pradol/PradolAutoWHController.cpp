#include "custom/pradol/PradolAutoWHController.h"

KX_IMPLEMENT_SERIAL(CPradolAutoWHController, CGLElement, VERSIONABLE_SCHEMA | 1)

CPradolAutoWHController::~CPradolAutoWHController() {
    CString name;
    CObList* queue = nullptr;
    for (POSITION pos = m_mapStationQueues.GetStartPosition(); pos;) {
        m_mapStationQueues.GetNextAssoc(pos, name, queue);
        delete queue;
    }
}

CObList* CPradolAutoWHController::FindStationQueue(CString stationName) {
    CObList* queue = nullptr;
    return m_mapStationQueues.Lookup(stationName, queue) ? queue : nullptr;
}

CObList& CPradolAutoWHController::AddStationQueue(CString stationName) {
    if (CObList* queue = FindStationQueue(stationName)) return *queue;
    auto* queue = new CObList;
    m_mapStationQueues.SetAt(stationName, queue);
    return *queue;
}
