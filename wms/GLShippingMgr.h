#pragma once
// CGLShippingMgr: the shipping manager, which assigns the shipping berths of routes. This is its
// least form: the berth of each route, asked by worker scripts; its shipping data, drawing, record
// and dialogs come with the manager.
#include "core/GLElement.h"
#include "fw/StringMap.h"

class CGLShippingMgr : public CGLElement {
    KX_DECLARE_SERIAL(CGLShippingMgr)
public:
    static constexpr const char* kNamePrefix = "SHIPPING_MGR_";

    CGLShippingMgr() = default;
    CGLElement* CreateInstance() override { return new CGLShippingMgr; }
    bool IsSteppable() override { return false; }

    // The berth of the route; "" for a route without one.
    virtual CString QueryBerthByRoute(const CString& route);
    void SetBerthOfRoute(const CString& route, const CString& berth) { m_mapRouteBerths.SetAt(route, berth); }

private:
    CMapStringToString m_mapRouteBerths{10};
};
