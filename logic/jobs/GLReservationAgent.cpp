// The reservation agent: its life cycle, the selection rules, the request queues and its step.
// (Its record, settings, sheet and drawing are in GLReservationAgentSettings.cpp.)
#include "logic/jobs/GLReservationAgent.h"

#include <algorithm>

#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"

KX_IMPLEMENT_SERIAL(CGLReservationAgent, CGLKarioki, 1)

namespace {
constexpr const char* kReservePort = "ReserveTargetConnect1";
} // namespace

CGLReservationAgent::CGLReservationAgent() { CGLReservationAgent::Init(); }

CGLReservationAgent::CGLReservationAgent(float x, float y, float z, CString name, int number, CKorvexDoc* document)
    : CGLKarioki(x, y, z, name, number, document) {
    CGLReservationAgent::Init();
}

BOOL CGLReservationAgent::Reset() {
    // A request of the run before would name a load the reset deleted and block its requester.
    m_Requests.clear();
    m_nServePosition = 0;
    m_nSelectPosition = 0;
    return CGLKarioki::Reset();
}

// ---- Candidates and selection rules -------------------------------------------------------------

std::vector<CGLKarioki*> CGLReservationAgent::LinkedAreas() {
    std::vector<CGLKarioki*> areas;
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != kReservePort) continue;
        auto* area = DynamicDownCast<CGLKarioki>(link->m_pElement);
        if (area && area != this) areas.push_back(area);
    }
    return areas;
}

// A true answer means a place is now reserved, so the caller has to stop searching, or one load
// would hold several places.
bool CGLReservationAgent::TryTarget(int kind, CGLElement* load, CGLKarioki* requester, CGLKarioki* target) {
    // A requester linked on the same port is never its own target.
    return target != requester && requester->PlaceByTableEntry(kind, load, target);
}

CGLKarioki* CGLReservationAgent::SelectTarget(int kind, CGLElement* load, CGLKarioki* requester) {
    if (!requester || !load) return nullptr;
    switch (m_nSelectMode) {
    case 0: return SelectByConnectOrder(kind, load, requester);
    case 1: return SelectEqually(kind, load, requester);
    case 2: return SelectByLowVolume(kind, load, requester);
    case 3: return SelectByMinCount(kind, load, requester);
    case 4: return SelectByMaxFree(kind, load, requester);
    default: return nullptr;
    }
}

CGLKarioki* CGLReservationAgent::SelectByConnectOrder(int kind, CGLElement* load, CGLKarioki* requester) {
    for (CGLKarioki* area : LinkedAreas())
        if (TryTarget(kind, load, requester, area)) return area;
    return nullptr;
}

// The position moves on before each try, so it ends up behind the area that took the load. With
// areas A, B, C and position 1, if B refuses and C accepts, C is returned and the next search
// starts at A. When all refuse, n moves bring the position back to where it began.
CGLKarioki* CGLReservationAgent::SelectEqually(int kind, CGLElement* load, CGLKarioki* requester) {
    const std::vector<CGLKarioki*> areas = LinkedAreas();
    const int n = int(areas.size());
    if (n == 0) return nullptr;
    // The number of links may have shrunk since the last call.
    if (m_nSelectPosition < 0 || m_nSelectPosition >= n) m_nSelectPosition = 0;
    for (int i = 0; i < n; ++i) {
        CGLKarioki* area = areas[m_nSelectPosition];
        m_nSelectPosition = (m_nSelectPosition + 1) % n;
        if (TryTarget(kind, load, requester, area)) return area;
    }
    return nullptr;
}

template <class Measure>
CGLKarioki* CGLReservationAgent::SelectByMeasure(int kind, CGLElement* load, CGLKarioki* requester, Measure measure) {
    const std::vector<CGLKarioki*> areas = LinkedAreas();
    std::vector<bool> tried(areas.size(), false);
    // Each round marks one more candidate as tried, so the loop ends after at most one round per
    // area. Values 0.5, 0.2, 0.2 are tried in the order second, third, first.
    for (;;) {
        int best = -1;
        double bestValue = 0.0;
        for (size_t i = 0; i < areas.size(); ++i) {
            double value = 0.0;
            if (tried[i] || !measure(areas[i], value)) continue;
            if (best < 0 || value < bestValue) best = int(i), bestValue = value;
        }
        if (best < 0) return nullptr;
        tried[best] = true;
        if (TryTarget(kind, load, requester, areas[best])) return areas[best];
    }
}

CGLKarioki* CGLReservationAgent::SelectByLowVolume(int kind, CGLElement* load, CGLKarioki* requester) {
    return SelectByMeasure(kind, load, requester, [](CGLKarioki* area, double& value) {
        value = area->GetFillRatio();
        return value < 9999999.0;
    });
}

CGLKarioki* CGLReservationAgent::SelectByMinCount(int kind, CGLElement* load, CGLKarioki* requester) {
    return SelectByMeasure(kind, load, requester, [](CGLKarioki* area, double& value) {
        const int count = area->GetRealLoadCount();
        value = count;
        return count < 9999999;
    });
}

CGLKarioki* CGLReservationAgent::SelectByMaxFree(int kind, CGLElement* load, CGLKarioki* requester) {
    // The largest free count first: the measure is its negative.
    return SelectByMeasure(kind, load, requester, [](CGLKarioki* area, double& value) {
        // A limit of 0 or less counts as 99999 free places whatever the area holds. Limit 10 with
        // 7 loads gives a measure of -3, limit 0 gives -99999 and is tried first; a full area is
        // skipped.
        const int limit = area->GetLimit();
        const int free = limit > 0 ? limit - area->GetRealLoadCount() : 99999;
        value = -double(free);
        return free > 0;
    });
}

// ---- Requests ---------------------------------------------------------------------------------------

CGLKarioki* CGLReservationAgent::ReserveTarget(int kind, CGLElement* load, CGLKarioki* requester) {
    if (!requester || !load) return nullptr;
    switch (m_nRequestMode) {
    case 0: return SelectTarget(kind, load, requester);
    case 1:
    case 2: return QueueRequest(kind, load, requester);
    default: return nullptr;
    }
}

// The answer takes at least two calls. The first stores the request and returns null; a later step
// writes ReserveName into it; the next call for the same load finds it, removes it and returns the
// target. Until then repeated calls return null without adding a second entry. Requester and load
// are matched by name.
CGLKarioki* CGLReservationAgent::QueueRequest(int kind, CGLElement* load, CGLKarioki* requester) {
    RequestList& list = m_Requests[requester->GetName()];
    const CString loadName = load->GetName();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->GetString("ElementName") != loadName) continue;
        const CString reserved = (*it)->GetString("ReserveName");
        if (reserved.IsEmpty()) return nullptr;
        CGLElement* target = m_pDocument ? m_pDocument->FindElementByName(reserved) : nullptr;
        // The request is used up even if the named target is gone or is no area; null is returned
        // then, and the next call queues the load afresh.
        list.erase(it);
        return DynamicDownCast<CGLKarioki>(target);
    }
    auto message = std::make_unique<CMessage>();
    message->SetString("ElementName", loadName);
    message->SetInt("JobRequestType", kind);
    list.push_back(std::move(message));
    // UpdateStep lets the agent fall asleep when nothing waits, so a new request has to wake it.
    WakeUp();
    return nullptr;
}

int CGLReservationAgent::GetRequestCount(const CString& requester) const {
    auto it = m_Requests.find(requester);
    return it == m_Requests.end() ? 0 : int(it->second.size());
}

// On return skip stands just behind the message found, so another call with the same skip goes on
// from there. An erase advances neither i nor skip, because the next entry slides into the gap:
// from served, vanished, waiting and skip 0, the third is returned and skip becomes 2. The list
// keeps ownership of the message.
CMessage* CGLReservationAgent::FindPendingRequest(CGLKarioki* requester, int& skip) {
    auto found = m_Requests.find(requester->GetName());
    if (found == m_Requests.end()) return nullptr;
    RequestList& list = found->second;
    for (size_t i = size_t(std::max(skip, 0)); i < list.size();) {
        CMessage* message = list[i].get();
        if (!message->GetString("ReserveName").IsEmpty()) {
            ++i, ++skip;
            continue;
        }
        // A load that no longer exists will never be asked for again: its request goes.
        if (!m_pDocument || !m_pDocument->FindElementByName(message->GetString("ElementName"))) {
            list.erase(list.begin() + std::ptrdiff_t(i));
            continue;
        }
        ++skip;
        return message;
    }
    return nullptr;
}

void CGLReservationAgent::ServeRequest(CGLKarioki* requester, CMessage* message) {
    CGLElement* load = m_pDocument ? m_pDocument->FindElementByName(message->GetString("ElementName")) : nullptr;
    if (!load) return;
    // A filled ReserveName is what marks a request as served. If no area takes the load it stays
    // empty, and the request is tried again in a later step.
    if (CGLKarioki* target = SelectTarget(message->GetInt("JobRequestType"), load, requester))
        message->SetString("ReserveName", target->GetName());
}

void CGLReservationAgent::ServeRequestsInConnectOrder() {
    for (CGLKarioki* requester : LinkedAreas()) {
        // Starting from 0 each step means the oldest waiting request of a requester is tried
        // first, and those behind it wait until it is served or dropped.
        int skip = 0;
        if (CMessage* message = FindPendingRequest(requester, skip)) ServeRequest(requester, message);
    }
}

void CGLReservationAgent::ServeRequestsEqually() {
    const std::vector<CGLKarioki*> areas = LinkedAreas();
    const int n = int(areas.size());
    if (n == 0) return;
    if (m_nServePosition < 0 || m_nServePosition >= n) m_nServePosition = 0;
    // One skip per requester, kept across the rounds, so a request that found no target is not
    // tried twice in the same step and the loop comes to an end.
    std::vector<int> skips(size_t(n), 0);
    for (;;) {
        bool lastHadRequest = false;
        for (int visit = 0; visit < n; ++visit) {
            const int i = m_nServePosition;
            m_nServePosition = (m_nServePosition + 1) % n;
            CMessage* message = FindPendingRequest(areas[size_t(i)], skips[size_t(i)]);
            lastHadRequest = message != nullptr;
            if (message) ServeRequest(areas[size_t(i)], message);
        }
        if (!lastHadRequest) return;
    }
}

bool CGLReservationAgent::HasPendingRequests() const {
    for (const auto& [name, list] : m_Requests)
        for (const auto& message : list)
            if (message->GetString("ReserveName").IsEmpty()) return true;
    return false;
}

BOOL CGLReservationAgent::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // This calls the element's step, not CGLKarioki's; when it answers 0, no request is served.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (m_nRequestMode == 1) ServeRequestsInConnectOrder();
    else if (m_nRequestMode == 2) ServeRequestsEqually();
    // Waiting requests are tried again every step: a target may have made room meanwhile.
    if (!HasPendingRequests()) FallAsleep();
    return 1;
}
