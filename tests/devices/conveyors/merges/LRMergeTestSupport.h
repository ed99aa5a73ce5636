#pragma once
// A document with left/right merge conveyors and the loads offered to them, stepped in fixed
// sub-steps.
#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"

class LRMergeTest : public ConveyorTest {
protected:
    // A left/right merge with its built-in defaults (right, left and trunk 1.0, width 0.4, speed 0.8,
    // angle 90).
    CGLLRMergeConveyer* AddLRMerge() {
        ++m_number;
        auto* m = new CGLLRMergeConveyer(0.0f, 0.0f, 0.0f, FormatString("LRMERGE_%05d", m_number), m_number, &m_doc);
        m_doc.AddElement(m, TRUE);
        m_merges.push_back(m);
        return m;
    }
    // A plain device listed as feeder of the left line (feeder list 0).
    CGLElement* LeftFeeder(CGLLRMergeConveyer* m) {
        CGLElement* f = AddLoad("LEFT_FEEDER");  // never stepped; only its identity counts
        m->AddPreviousDevice(f, 0, 1);
        return f;
    }
    // Offers a new load of the length as its feeder would; taken tells whether it was accepted.
    TestLoad* Offer(CGLLRMergeConveyer* m, CGLElement* feeder, const char* name, float length = 0.4f,
                    BOOL* taken = nullptr) {
        TestLoad* load = AddLoad(name, length);
        load->SetParent(feeder);
        const BOOL ok = m->AcceptLoad(load);
        if (taken) *taken = ok;
        return load;
    }
    void Step(float dt) {
        for (CGLLRMergeConveyer* m : m_merges) m->UpdateStep(dt, FALSE, nullptr);
        for (CGLConveyer* c : m_conveyors) c->UpdateStep(dt, FALSE, nullptr);
        m_doc.SetStepParity(1 - m_doc.GetStepParity());
    }
    void StepFor(float seconds, float dt) {
        const int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) Step(dt);
    }

    std::vector<CGLLRMergeConveyer*> m_merges;
};
