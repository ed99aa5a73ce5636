/*
 * Extends the base snapshot to the rule copies: each override runs the base part first, then does
 * the same work on m_rules, which the destructor deletes.
 */
#include "logic/batch/BatchDeviceSnapshot.h"

#include "logic/batch/BatchDeviceExpr.h"
#include "logic/batch/BatchDeviceValues.h"
#include "logic/batch/GLBatchDevice.h"

CBatchDeviceSnapshot::~CBatchDeviceSnapshot() { DeleteAllObjects(m_rules); }

void CBatchDeviceSnapshot::CopyFrom(const CElementSnapshot& other) {
    CIntelligentPointSnapshot::CopyFrom(other);
    // Another kind of snapshot leaves m_rules as they were.
    if (auto* o = dynamic_cast<const CBatchDeviceSnapshot*>(&other)) CGLBatchDevice::CopyRuleList(o->m_rules, m_rules);
}

void CBatchDeviceSnapshot::RemoveReferencesTo(CGLElement* element) {
    CIntelligentPointSnapshot::RemoveReferencesTo(element);
    for (CObject* o : m_rules) static_cast<CBatchDeviceExpr*>(o)->RemoveReference(element);
}

bool CBatchDeviceSnapshot::CollectReferencedElements(CObList& list) {
    CIntelligentPointSnapshot::CollectReferencedElements(list);
    for (CObject* o : m_rules) static_cast<CBatchDeviceExpr*>(o)->CollectDevices(list);
    // Also true when the caller's list already held entries.
    return !list.IsEmpty();
}
