#pragma once
// CBatchDeviceSnapshot: the undo snapshot of a batch device: the intelligent point's part (the
// element and both device maps in their order) and copies of the device's rules.
#include "fw/List.h"
#include "logic/rules/IntelligentPointSnapshot.h"

class CBatchDeviceSnapshot : public CIntelligentPointSnapshot {
public:
    CBatchDeviceSnapshot() = default;
    ~CBatchDeviceSnapshot() override;

    void CopyFrom(const CElementSnapshot& other) override;
    // The copied rules forget the element too.
    void RemoveReferencesTo(CGLElement* element) override;
    bool CollectReferencedElements(CObList& list) override;

    CObList m_rules{10};  // owned copies of CBatchDeviceExpr
};
