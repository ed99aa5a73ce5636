/*
 * Holds shortage requests until a job manager can be found for them, then gives them away.
 * AcceptShortageRequest takes ownership of a record and queues it, forwards it, keeps it as a
 * trigger or deletes it. UpdateStep works through the queue by itself or on the arrival of
 * triggers, depending on the mode; both ways end in RouteRequestAt, which matches the request's
 * key against the linked managers. Targets and managers are looked up among the control links
 * named kRequestLinkName, so an unlinked one receives nothing.
 */
#include "logic/jobs/GLHojyuuFusokuJRRouter.h"

#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLHojyuuFusokuJRRouter, CGLJobRequestRouter, VERSIONABLE_SCHEMA | 1)

CGLHojyuuFusokuJRRouter::CGLHojyuuFusokuJRRouter() { CGLHojyuuFusokuJRRouter::Init(); }

// The triggers are owned by this class, so they are deleted here as well as in Reset.
CGLHojyuuFusokuJRRouter::~CGLHojyuuFusokuJRRouter() { DeleteRequests(m_listTriggers); }

int CGLHojyuuFusokuJRRouter::Init() {
    m_nArchiveVersion = kCurrentVersion;
    m_fColor1R = 0.5f, m_fColor1G = 0.7f, m_fColor1B = 0.4f;
    m_nShortageRequestMode = kRequestWithReplenishment;
    return 0;
}

BOOL CGLHojyuuFusokuJRRouter::Reset() {
    CGLJobRequestRouter::Reset();
    DeleteRequests(m_listTriggers);
    return 1;
}

void CGLHojyuuFusokuJRRouter::Serialize(CArchive& ar) {
    CGLJobRequestRouter::Serialize(ar);
    if (ar.IsStoring()) {
        m_nArchiveVersion = kCurrentVersion;
        ar << int32_t(m_nArchiveVersion);
        SerializeStringToStringMap(ar, m_mapDirectTargets);
        SerializeStringToStringMap(ar, m_mapTriggerTargets);
        ar << int32_t(m_nShortageRequestMode);
        return;
    }
    int32_t version = 0;
    ar >> version;
    // Emptied first so that no pair from before the load stays among the loaded ones.
    m_mapDirectTargets.RemoveAll();
    m_mapTriggerTargets.RemoveAll();
    SerializeStringToStringMap(ar, m_mapDirectTargets);
    SerializeStringToStringMap(ar, m_mapTriggerTargets);
    // Records of version 1 or 2 hold no mode; for them nothing more is read, and the mode keeps
    // the value it had.
    if (version > 2) {
        int32_t mode = 0;
        ar >> mode;
        m_nShortageRequestMode = mode;
    }
}

// ---- Intake -------------------------------------------------------------------------------------

void CGLHojyuuFusokuJRRouter::AcceptShortageRequest(CJobInfo* record) {
    if (!record) return;
    WakeUp();
    switch (record->m_nJobDetailType) {
    case 1:
        m_listJobRequests.AddTail(record);
        return;
    case 2:
        // A found target takes the record over, so this path returns before the delete at the end.
        if (CGLElement* target = FindShortageTarget(record->m_strRequestDeviceName, 2)) {
            target->ReceiveJobRequest(record, 0);
            return;
        }
        if (m_pDocument)
            m_pDocument->LogElementEvent(1, 2, this, " No Target For " + record->m_strRequestDeviceName);
        break;
    default:
        if (record->m_nJobDetailType == 3) {
            m_listTriggers.AddTail(record);
            return;
        }
        if (m_pDocument)
            m_pDocument->LogElementEvent(1, 2, this,
                                         FormatString(" Unknown Request Kind %d", record->m_nJobDetailType));
        break;
    }
    // Reached just by records nobody took: kind 2 without a target, and unknown kinds. Queued,
    // forwarded and trigger records have returned before.
    delete record;
}

CGLElement* CGLHojyuuFusokuJRRouter::FindShortageTarget(CString requester, int kind) {
    // Kinds other than 2 and 3 have no map and give null, as do a requester without an entry and a
    // mapped name that no linked element bears.
    CMapStringToString* map = kind == 2 ? &m_mapDirectTargets : kind == 3 ? &m_mapTriggerTargets : nullptr;
    CString name;
    if (!map || !map->Lookup(requester, name)) return nullptr;
    return FindLinkedElementByName(name);
}

CGLElement* CGLHojyuuFusokuJRRouter::FindLinkedElementByName(CString name) {
    POSITION pos = FindControlLink1(kRequestLinkName);
    while (pos) {
        CGLElement* e = GetNextControlLinkElement(kRequestLinkName, pos);
        if (e && e->GetName() == name) return e;
    }
    return nullptr;
}

CGLJobManager* CGLHojyuuFusokuJRRouter::FindManagerByBatchProcessID(CString key) {
    POSITION pos = FindControlLink1(kRequestLinkName);
    while (pos) {
        // Linked elements that are not job managers come out of the cast as null and are passed
        // over; the first manager with the key wins.
        auto* manager = DynamicDownCast<CGLJobManager>(GetNextControlLinkElement(kRequestLinkName, pos));
        if (manager && manager->GetBatchProcessID() == key) return manager;
    }
    return nullptr;
}

// ---- Routing ------------------------------------------------------------------------------------

CString CGLHojyuuFusokuJRRouter::GetRequestKey(CJobInfo* request) {
    // The request's own pattern places the columns, whatever the model's catalogue holds now.
    GetPickingColumnMap(m_nColumnMap, request->m_pPickingPattern.get());
    const int column = m_nColumnMap[kKeyColumn];
    // A column outside the row (a user's pattern may give -1) is a missing entry.
    if (!request->m_pRecord || column < 0 || column >= request->m_pRecord->m_texts.GetSize()) return CString();
    return request->m_pRecord->m_texts.GetAt(column);
}

void CGLHojyuuFusokuJRRouter::RouteRequestAt(POSITION pos) {
    auto* request = static_cast<CJobInfo*>(m_listJobRequests.GetAt(pos));
    CGLJobManager* manager = FindManagerByBatchProcessID(GetRequestKey(request));
    // Without a manager the request stays queued, so a later step or trigger can try it again.
    if (!manager) return;
    m_listJobRequests.RemoveAt(pos);
    manager->ReceiveJobRequest(request, 0);  // the manager owns the request now
}

void CGLHojyuuFusokuJRRouter::RouteQueuedRequests() {
    for (POSITION pos = m_listJobRequests.GetHeadPosition(); pos;) {
        POSITION here = pos;
        // The position moves on before the routing, because RouteRequestAt may remove the entry at
        // the old position.
        m_listJobRequests.GetNext(pos);
        RouteRequestAt(here);
    }
}

int CGLHojyuuFusokuJRRouter::RouteMatchingRequests(CString requester, CString location, CString productCode) {
    for (POSITION pos = m_listJobRequests.GetHeadPosition(); pos;) {
        POSITION here = pos;
        auto* request = static_cast<CJobInfo*>(m_listJobRequests.GetNext(pos));
        // All three texts must agree. One trigger can release several requests, and those with
        // other texts keep their place in the queue.
        if (request->m_strRequestDeviceName == requester && request->m_strRequestLocation == location &&
            request->m_strProductCode == productCode)
            RouteRequestAt(here);
    }
    return 1;
}

BOOL CGLHojyuuFusokuJRRouter::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // The element's step is called directly, so no step of the job request router runs from here.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    m_bBrighten = 0;
    if (!m_bPower) return 0;
    if (!m_listJobRequests.IsEmpty()) m_bBrighten = 1;
    // In this mode the whole queue is tried in each powered step; in the other one requests move
    // when a trigger names them.
    if (m_nShortageRequestMode == kRequestOnShortage) {
        RouteQueuedRequests();
    } else if (m_nShortageRequestMode == kRequestWithReplenishment) {
        // A trigger is used up by one pass over the queue, whether or not it matched a request.
        while (!m_listTriggers.IsEmpty()) {
            auto* trigger = static_cast<CJobInfo*>(m_listTriggers.RemoveHead());
            RouteMatchingRequests(trigger->m_strRequestDeviceName, trigger->m_strRequestLocation,
                                  trigger->m_strProductCode);
            delete trigger;
        }
    }
    // Nothing queued and no trigger: the following sub-steps change nothing until a request comes.
    if (m_listJobRequests.IsEmpty() && m_listTriggers.IsEmpty() && !source) FallAsleep();
    return 1;
}

int CGLHojyuuFusokuJRRouter::EditProperties() {
    const auto addRows = [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
        // These labels have no entry of their own in the string table: the texts are shown as given.
        b.SetSelect1(&m_nShortageRequestMode, 0, "不足货品分拣要求", 0, "发生时要求", 0, "补充作业要求");
        m_nPageForceRouting = m_bForceRoutingMode ? 1 : 0;
    };
    return OpenElementSheet(this, "Hojyuu Fusoku JR Router parameters", "Hojyuu Fusoku JR Router", addRows);
}
