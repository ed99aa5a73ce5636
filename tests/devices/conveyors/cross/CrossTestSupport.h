#pragma once
// A document with cross conveyors and their feeders and receivers, stepped in fixed sub-steps.
#include "devices/conveyors/ConveyorTestSupport.h"
#include "core/ConnectElements.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"
#include "devices/conveyors/cross/GLCrossConveyer2.h"
#include "devices/loads/boxes/GLBox.h"

class CrossTest : public ConveyorTest {
protected:
    template <class T = CGLCrossConveyer>
    T* AddCross(float length = 2.0f, float branch = 2.0f, float width = 0.4f, float speed = 0.8f) {
        auto* c = new T;
        c->SetDeviceNameEx(FormatString("CROSS_CONVEYER_%05d", ++m_number), FALSE);
        c->SetElementNumberOnly(m_number);
        c->SetLength(length);
        c->SetBranchLength(branch);
        c->SetWidth(width);
        c->SetSpeed(speed);
        c->ComputeGeometry();
        m_doc.AddElement(c, TRUE);
        m_steppers.push_back(c);
        return c;
    }
    // Puts the load onto an entry as its feeder would: a merge-2 load comes from a listed feeder.
    BOOL Offer(CGLCrossConveyer* c, CGLElement* load, CGLElement* feeder = nullptr) {
        load->SetParent(feeder);
        return c->AcceptLoad(load);
    }
    // A straight conveyor that feeds the cross's second entry.
    CGLConveyer* SecondEntryFeeder(CGLCrossConveyer* c) {
        CGLConveyer* f = AddConveyor("FEEDER2");
        ConnectElements(f, c, 0, 1, 0);
        return f;
    }
    void Step(float dt) {
        for (CGLElement* e : m_steppers) e->UpdateStep(dt, FALSE, nullptr);
        m_doc.SetStepParity(1 - m_doc.GetStepParity());
    }
    void StepFor(float seconds, float dt) {
        const int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) Step(dt);
    }
    static int LaneOf(CGLCrossConveyer* c, CGLElement* load) {
        for (int lane = 0; lane < 4; ++lane)
            if (c->Lane(lane).Find(load)) return lane;
        return -1;
    }

    std::vector<CGLElement*> m_steppers;
};
