#pragma once
// What the in/out section tests share: a section's record as bytes, a job manager that keeps the
// requests it is handed, and a next device that refuses loads while told to.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "fw/Archive.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"

inline std::vector<uint8_t> RecordOf(CGLElement& element) {
    CArchive out;
    element.Serialize(out);
    return out.TakeBuffer();
}

class KeepingManager : public CGLJobManager {
public:
    void ReceiveJobRequest(CObject* request, int /*atHead*/) override {
        requests.emplace_back(static_cast<CJobInfo*>(request));
    }
    std::vector<std::unique_ptr<CJobInfo>> requests;
};

class Refuser : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 5.0f; }
    BOOL AcceptLoad(CGLElement* load) override {
        if (refuse) return 0;
        load->SetParent(this);
        m_lstChildren.AddTail(load);
        return 1;
    }
    bool refuse = true;
};
