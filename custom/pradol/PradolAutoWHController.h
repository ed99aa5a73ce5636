#pragma once
// CPradolAutoWHController: the customer's automated-warehouse controller; for each station it
// keeps the queue of pallets due there, first due first, and the output sections of its track
// system release a pallet only when it heads its station's queue. This is its least form: the
// queues by station name; the planning that fills them, the links and the record come with the
// controller itself.
#include "custom/pradol/PradolController.h"
#include "fw/List.h"
#include "fw/StringMap.h"

class CPradolAutoWHController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolAutoWHController)
public:
    CPradolAutoWHController() = default;
    // The element record alone until the controller's own record comes.
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
    ~CPradolAutoWHController() override;
    CPradolAutoWHController(const CPradolAutoWHController&) = delete;
    CPradolAutoWHController& operator=(const CPradolAutoWHController&) = delete;

    // The queue of waiting pallets (elements, not owned) of the station of that name; null when
    // there is no such station.
    virtual CObList* FindStationQueue(CString stationName);
    // The station's queue, made empty when the station has none yet.
    CObList& AddStationQueue(CString stationName);

private:
    CMapStringT<CObList*> m_mapStationQueues{10};
};
