#pragma once
// What the traverser tests share: a document with a host in a scratch folder, elements added to
// it under a name, boxes bound for a section, and the steps of a traverser.
#include <gtest/gtest.h>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/ui/HeadlessUiHost.h"

class TraverserTest : public ::testing::Test {
protected:
    void SetUp() override { doc.SetHost(&host); }
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        return element;
    }
    CGLBox* Box(const char* name, const char* destination, float length = 1.0f, float width = 0.8f,
                float height = 0.5f) {
        auto* box = Add(new CGLBox, name);
        box->SetLength(length);
        box->SetWidth(width);
        box->SetHeight(height);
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

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
};
