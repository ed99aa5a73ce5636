#pragma once
// CGLReservationAgent: chooses, for a temporary-placement area that wants to move a load on, the
// area that will receive it, and reserves a place there. It is itself an area: an area counts it
// among the areas linked on its "ReserveTargetConnect1" port. The candidates are the areas linked
// on the agent's own "ReserveTargetConnect1" port; in the queued modes the same port lists the
// requesting areas, whose requests the step serves.
//
// Request modes: 0 answered at once, 1 served in link order of the requesters (one request per
// requester and step), 2 served in turn from a rotating requester position. Selection rules: 0 link
// order, 1 in turn from a rotating position, 2 lowest fill ratio, 3 fewest loads, 4 most free places.
#include <map>
#include <memory>
#include <vector>

#include "core/Message.h"
#include "devices/buffers/GLKarioki.h"

class CGLReservationAgent : public CGLKarioki {
    KX_DECLARE_SERIAL(CGLReservationAgent)
public:
    static constexpr const char* kNamePrefix = "RESERVATION_AGENT_";
    static constexpr const char* kAgentDefaultsSection = "ReservationAgent";
    static constexpr int kAgentVersion = 2;
    static constexpr int kAgentPopup = 181;

    CGLReservationAgent();
    CGLReservationAgent(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    CGLElement* CreateInstance() override { return new CGLReservationAgent; }

    // The area's record, then the version, the request mode and the select mode; a version-1
    // record's height is in the old unit (a thirtieth).
    void Serialize(CArchive& ar) override;
    int Init() override;
    // The area's reset; the request queues are emptied too.
    BOOL Reset() override;
    // The element's base step, then the queued requests of the request mode are served.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // The sheet "Reservation Agent parameters".
    int EditProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;

    // The area at which a place was reserved for the requester's load (through the requester's
    // PlaceByTableEntry for the kind), or null when none took it yet: the requester asks again.
    virtual CGLKarioki* ReserveTarget(int kind, CGLElement* load, CGLKarioki* requester);
    virtual int GetRequestMode() { return m_nRequestMode; }
    virtual void SetRequestMode(int v) { m_nRequestMode = v; }
    virtual int GetSelectMode() { return m_nSelectMode; }
    virtual void SetSelectMode(int v) { m_nSelectMode = v; }

    // The selection rules: the first candidate at which the requester reserved, or null.
    CGLKarioki* SelectTarget(int kind, CGLElement* load, CGLKarioki* requester);
    CGLKarioki* SelectByConnectOrder(int kind, CGLElement* load, CGLKarioki* requester);
    CGLKarioki* SelectEqually(int kind, CGLElement* load, CGLKarioki* requester);
    CGLKarioki* SelectByLowVolume(int kind, CGLElement* load, CGLKarioki* requester);
    CGLKarioki* SelectByMinCount(int kind, CGLElement* load, CGLKarioki* requester);
    CGLKarioki* SelectByMaxFree(int kind, CGLElement* load, CGLKarioki* requester);
    // The queued modes: the request of the load is kept (once); its target once served.
    CGLKarioki* QueueRequest(int kind, CGLElement* load, CGLKarioki* requester);
    void ServeRequestsInConnectOrder();
    void ServeRequestsEqually();
    // The number of requests kept for the requester (served or not).
    int GetRequestCount(const CString& requester) const;

    int m_nAgentVersion = kAgentVersion;
    int m_nRequestMode = 0;
    int m_nSelectMode = 0;
    int m_nServePosition = 0;
    int m_nSelectPosition = 0;

private:
    using RequestList = std::vector<std::unique_ptr<CMessage>>;
    // The areas on the agent's "ReserveTargetConnect1" port, in link order.
    std::vector<CGLKarioki*> LinkedAreas();
    bool TryTarget(int kind, CGLElement* load, CGLKarioki* requester, CGLKarioki* target);
    // The rules 2 to 4: the untried candidate of the best measure (the earliest among equals) is
    // tried until one takes the load; measure answers false for a candidate not to be tried.
    template <class Measure>
    CGLKarioki* SelectByMeasure(int kind, CGLElement* load, CGLKarioki* requester, Measure measure);
    // The requester's next request from skip on that waits for a target; a request whose load no
    // longer exists is dropped on the way.
    CMessage* FindPendingRequest(CGLKarioki* requester, int& skip);
    void ServeRequest(CGLKarioki* requester, CMessage* message);
    bool HasPendingRequests() const;

    std::map<CString, RequestList> m_Requests;
};
