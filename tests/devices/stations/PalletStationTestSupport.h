#pragma once
// What the tests of the stations with arrows share: a next device with or without room that keeps
// what it takes (and, given a step counter, the step in which it took it), and a job manager that
// keeps the requests it is handed.
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"

class RoomReceiver : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return room; }
    BOOL AcceptLoad(CGLElement* load) override {
        if (room <= 0.0f) return 0;
        load->SetParent(this);
        taken.push_back(load);
        if (clock) steps.push_back(*clock);
        return 1;
    }
    float room = 5.0f;
    const int* clock = nullptr;
    std::vector<CGLElement*> taken;
    std::vector<int> steps;
};

class RecordingJobManager : public CGLJobManager {
public:
    void ReceiveJobRequest(CObject* request, int /*atHead*/) override {
        requests.emplace_back(static_cast<CJobInfo*>(request));
    }
    std::vector<std::unique_ptr<CJobInfo>> requests;
};
