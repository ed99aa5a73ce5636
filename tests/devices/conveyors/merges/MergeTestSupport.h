#pragma once
// A document with merge conveyors, their feeders and receivers, stepped in fixed sub-steps.
#include "devices/conveyors/ConveyorTestSupport.h"
#include "core/ConnectElements.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"

class MergeTest : public ConveyorTest {
protected:
    // A merge of the layout with its built-in defaults (start and end 1.0, branches 1.0, width 0.4,
    // speed 0.8, angle 90).
    CGLMergeConveyer* AddMerge(int layout = CGLMergeConveyer::kRight) {
        ++m_number;
        auto* m =
            new CGLMergeConveyer(0.0f, 0.0f, 0.0f, FormatString("MERGE_%05d", m_number), m_number, layout, &m_doc);
        m_doc.AddElement(m, TRUE);
        m_merges.push_back(m);
        return m;
    }
    // A plain device that feeds the line: the branch lines through the merge's own lists.
    CGLElement* Feeder(CGLMergeConveyer* m, int line) {
        auto* f = AddLoad("FEEDER");  // never stepped; only its identity counts
        if (line == CGLMergeConveyer::kBranchLine) m->SetPreviousBranchDevice(f);
        else if (line == CGLMergeConveyer::kBranch2Line) m->SetPreviousBranchDevice2(f);
        return f;
    }
    // Offers a new load of the length to the line, as its feeder would.
    TestLoad* Offer(CGLMergeConveyer* m, CGLElement* feeder, const char* name, float length = 0.4f,
                    BOOL* taken = nullptr) {
        TestLoad* load = AddLoad(name, length);
        load->SetParent(feeder);
        const BOOL ok = m->AcceptLoad(load);
        if (taken) *taken = ok;
        return load;
    }
    void Step(float dt) {
        for (CGLMergeConveyer* m : m_merges) m->UpdateStep(dt, FALSE, nullptr);
        for (CGLConveyer* c : m_conveyors) c->UpdateStep(dt, FALSE, nullptr);
        m_doc.SetStepParity(1 - m_doc.GetStepParity());
    }
    void StepFor(float seconds, float dt) {
        const int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) Step(dt);
    }

    std::vector<CGLMergeConveyer*> m_merges;
};
