#pragma once
// CGLNyuuShukkoMgr: the arrival and shipping manager, which counts what enters and leaves the
// stocks and sinks linked to it.
// Least form: the class, so that stocks recognise a linked manager, its inbound total, which
// the racks of a linked stock raise by the contents of every load they take in, and the berths of
// its routes, which worker scripts ask for.
#include "core/GLElement.h"
#include "fw/StringMap.h"

class CGLNyuuShukkoMgr : public CGLElement {
    KX_DECLARE_SERIAL(CGLNyuuShukkoMgr)
public:
    CGLNyuuShukkoMgr() = default;
    virtual void AddInbound(int count) { m_nInboundTotal += count; }
    int GetInboundTotal() const { return m_nInboundTotal; }

    // Every manager linked to the stock under "ControlConnect1" (either link list, each once) adds
    // the load's content count to its inbound total.
    static void NotifyStockInbound(CGLElement* stock, CGLElement* load);

    // The berth of the route from the route table; a route missing from it is reported in a
    // message box (string 478) and gives "".
    virtual CString QueryBerth(const CString& route);
    void SetBerthOfRoute(const CString& route, const CString& berth) { m_mapRouteBerths.SetAt(route, berth); }

private:
    int m_nInboundTotal = 0;
    CMapStringToString m_mapRouteBerths{10};
};

// A load reached a part sink: the arrival and shipping managers that link the sink on their
// "ControlConnect2" port count it as shipped. Least form: nothing is counted until the manager
// keeps its route tables.
void NotifyNyuuShukkoMgrShipment(CGLElement* sink, CGLElement* load);
