#pragma once
// CGLNyuuShukkoMgr: the arrival and shipping manager, which counts what enters and leaves the
// stocks and sinks linked to it.
// Least form: the class, so that stocks recognise a linked manager, and its inbound total, which
// the racks of a linked stock raise by the contents of every load they take in.
#include "core/GLElement.h"

class CGLNyuuShukkoMgr : public CGLElement {
    KX_DECLARE_SERIAL(CGLNyuuShukkoMgr)
public:
    CGLNyuuShukkoMgr() = default;
    virtual void AddInbound(int count) { m_nInboundTotal += count; }
    int GetInboundTotal() const { return m_nInboundTotal; }

    // Every manager linked to the stock under "ControlConnect1" (either link list, each once) adds
    // the load's content count to its inbound total.
    static void NotifyStockInbound(CGLElement* stock, CGLElement* load);

private:
    int m_nInboundTotal = 0;
};
