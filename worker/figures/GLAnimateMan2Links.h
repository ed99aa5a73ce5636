#pragma once
// What the intelligent worker adds to the undo snapshot and to the copy record: its stored target
// and its pick source.
#include "core/ConnectionInfo.h"
#include "core/ElementSnapshot.h"
#include "core/GLElement.h"
#include "fw/List.h"

// The undo snapshot: the common part and the two references.
class CTargetAndSourceSnapshot : public CElementSnapshot {
public:
    CGLElement* m_pStoredTarget = nullptr;
    CGLElement* m_pPickSource = nullptr;

    void ClearValues() override {
        CElementSnapshot::ClearValues();
        m_pStoredTarget = m_pPickSource = nullptr;
    }
    void CopyFrom(const CElementSnapshot& other) override {
        CElementSnapshot::CopyFrom(other);
        if (auto* o = dynamic_cast<const CTargetAndSourceSnapshot*>(&other)) {
            m_pStoredTarget = o->m_pStoredTarget;
            m_pPickSource = o->m_pPickSource;
        }
    }
    void RemoveReferencesTo(CGLElement* element) override {
        CElementSnapshot::RemoveReferencesTo(element);
        if (m_pStoredTarget == element) m_pStoredTarget = nullptr;
        if (m_pPickSource == element) m_pPickSource = nullptr;
    }
    bool CollectReferencedElements(CObList& list) override {
        CElementSnapshot::CollectReferencedElements(list);
        for (CGLElement* e : {m_pStoredTarget, m_pPickSource})
            if (e && !list.Find(e)) list.AddTail(e);
        return !list.IsEmpty();
    }
};

// The copy record: the two references when they lie inside the copied set, else null.
class CTargetAndSourceConnectionInfo : public CConnectionInfo {
public:
    ~CTargetAndSourceConnectionInfo() override { m_pStoredTarget = m_pPickSource = nullptr; }
    CGLElement* m_pStoredTarget = nullptr;
    CGLElement* m_pPickSource = nullptr;
};

// What a hoist crane hears of a worker that serves it: where the worker stands to hand a load over
// to it (the crane's pick-up point) and where it stands to take one from it (the crane's delivery
// point).
class WorkerPointListener {
public:
    virtual ~WorkerPointListener() = default;
    virtual void SetEntryPointFromWorker(CGLElement* worker) = 0;
    virtual void SetExitPointFromWorker(CGLElement* worker) = 0;
};
