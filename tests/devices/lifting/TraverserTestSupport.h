#pragma once
// What the traverser tests share: the section tests' document with a host in a scratch folder,
// a user-interface host, boxes bound for a section, and the steps of a traverser.
#include <gtest/gtest.h>

#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "fw/ui/HeadlessUiHost.h"

class TraverserTest : public InOutSectionFixture {
protected:
    CGLBox* Box(const char* name, const char* destination, float length = 1.0f, float width = 0.8f,
                float height = 0.5f) {
        CGLBox* box = NewLoad(name, length, width, height);
        box->SetDestination(destination);
        return box;
    }
    // Sub-steps of dt until the condition holds: the number of sub-steps run, or 0.
    template <class Done>
    int StepUntil(CGLElement* device, Done done, int limit = 4000, float dt = 0.05f) {
        for (int i = 1; i <= limit; ++i) {
            device->UpdateStep(dt, FALSE, nullptr);
            if (done()) return i;
        }
        return 0;
    }
    void Step(CGLElement* device, float seconds, float dt = 0.05f) {
        for (int i = 0; i < int(seconds / dt + 0.5f); ++i) device->UpdateStep(dt, FALSE, nullptr);
    }

    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
};
