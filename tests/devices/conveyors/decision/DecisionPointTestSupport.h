#pragma once
// A document with decision-point conveyors, straight conveyors and boxes, stepped in fixed
// sub-steps (decision points first, then the conveyors in the order they were added).
#include <vector>

#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer3.h"
#include "devices/conveyors/decision/GLLeftDecisionPointConveyer.h"
#include "devices/conveyors/decision/GLTDecisionPointConveyer.h"

class DecisionPointTest : public ConveyorTest {
protected:
    // A device of the class (the R form unless given) with its built-in defaults: S = E = 1.05,
    // branches 1.05, width 0.4, gap 0.03, speed 0.8, angle 90.
    template <class T = CGLDecisionPointConveyer>
    T* AddDecisionPoint(const char* name = "DP") {
        auto* d = new T;
        d->SetDeviceNameEx(name, FALSE);
        d->SetElementNumberOnly(++m_number);
        m_doc.AddElement(d, TRUE);
        m_points.push_back(d);
        return d;
    }
    // A box put on the main line at x (taken through the entry, then placed).
    CGLBox* PutAt(CGLDecisionPointConveyer* d, float x, const char* barcode = "X", const char* flags = "",
                  float length = 0.4f, const char* destination = "") {
        CGLBox* box = AddBox(barcode, length, barcode, flags, destination);
        EXPECT_TRUE(d->AcceptLoad(box));
        box->SetX(x);
        return box;
    }
    void Step(float dt) {
        for (CGLDecisionPointConveyer* d : m_points) d->UpdateStep(dt, FALSE, nullptr);
        for (CGLConveyer* c : m_conveyors) c->UpdateStep(dt, FALSE, nullptr);
        m_doc.SetStepParity(1 - m_doc.GetStepParity());
    }
    void StepFor(float seconds, float dt) {
        const int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) Step(dt);
    }
    static bool Holds(CObList& list, CGLElement* load) { return list.Find(load) != nullptr; }

    std::vector<CGLDecisionPointConveyer*> m_points;
};
