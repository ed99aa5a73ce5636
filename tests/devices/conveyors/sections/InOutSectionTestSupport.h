#pragma once
// What the input and output section tests share: a document with a host, loads of given sizes,
// and a carrier that stands ready at one section and takes the loads it is offered.
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"

// A car track as a section sees it: a car stopped for the named section takes what is offered.
class WaitingCarrier : public CGLElement {
public:
    WaitingCarrier() { SetDeviceNameEx("CAR_TRACK_1", FALSE); }
    bool IsSteppable() override { return false; }
    int IsStopped() override { return stopped; }
    CString GetDestination() override { return waitingFor; }
    int NotifyStatusChanged(CGLElement* load, CGLElement* /*source*/) override {
        if (!takes) return 0;
        taken.push_back(load);
        return 1;
    }
    int stopped = 1;
    bool takes = true;
    CString waitingFor;
    std::vector<CGLElement*> taken;
};

class InOutSectionFixture : public ::testing::Test {
protected:
    void SetUp() override { doc.SetHost(&host); }
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        return element;
    }
    template <class Load = CGLBox>
    Load* NewLoad(const char* name, float length = 1.0f, float width = 0.8f, float height = 0.6f) {
        auto* load = Add(new Load, name);
        load->SetLength(length);
        load->SetWidth(width);
        load->SetHeight(height);
        return load;
    }
    // Runs the document's clock (its deferred deletions included).
    void Tick(float seconds, float dt = 0.25f) {
        if (!doc.IsRunning()) {
            doc.OnFixedInterval();
            doc.SetFixedStep(dt);
            doc.OnStartStop();
        }
        const int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) doc.Tick(0.0);
    }

    ScratchDir scratch;
    RecordingHost host;
    CKorvexDoc doc;
};
