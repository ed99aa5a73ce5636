#pragma once
// Test doubles and a fixture for the conveyor tests: plain loads, a job manager that counts the
// requests it is handed, a device that admits loads by its entry space but refuses them, and a
// document with conveyors stepped in fixed sub-steps.
#include <gtest/gtest.h>

#include <vector>

#include "core/doc/KorvexDoc.h"
#include "common/ScratchDir.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/JobInfo.h"

// A load of a given length and destination; never stepped by itself.
class TestLoad : public CGLElement {
public:
    TestLoad(const char* name, float length) {
        SetDeviceNameEx(name, FALSE);
        SetDimensions(length, 0.3f, 0.3f);
    }
    bool IsSteppable() override { return false; }
};

// A job manager as the conveyors see one (by its class name); keeps the loads' names of the
// requests it is handed and deletes the requests.
class TestJobManager : public CGLElement {
public:
    static const CRuntimeClass classRecord;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    bool IsSteppable() override { return false; }
    void ReceiveJobRequest(CObject* request, int atHead) override {
        auto* job = static_cast<CJobInfo*>(request);
        loads.push_back(job->m_strTrueRequestDeviceName.str());
        groups.push_back(job->m_strJobRequestGroup.str());
        delete job;
    }
    std::vector<std::string> loads;
    std::vector<std::string> groups;
};
inline const CRuntimeClass TestJobManager::classRecord = {"CGLJobManager", int(sizeof(TestJobManager)), 0xFFFFu,
                                                          nullptr, &CGLElement::classCGLElement};

// Answers a large entry space but takes nothing.
class RefusingDevice : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 10.0f; }
    BOOL AcceptLoad(CGLElement*) override {
        ++offers;
        return 0;
    }
    int offers = 0;
};

class ConveyorTest : public testing::Test {
protected:
    ConveyorTest() { m_host.SetKeyHeld(UiKey::Control, true); }

    // A conveyor of the document (built-in defaults: length 2, speed 0.8, gap 0.03).
    CGLConveyer* AddConveyor(const char* name, float length = 2.0f, float speed = 0.8f) {
        auto* c = new CGLConveyer(0, 0, 0, name, ++m_number, &m_doc);
        c->SetLength(length);
        c->SetSpeed(speed);
        m_doc.AddElement(c, TRUE);
        m_conveyors.push_back(c);
        return c;
    }
    TestLoad* AddLoad(const char* name, float length = 0.4f) {
        auto* load = new TestLoad(name, length);
        load->SetElementNumberOnly(++m_number);
        m_doc.AddElement(load, TRUE);
        return load;
    }
    // A box with a barcode, a destination and station flags, of the given length.
    CGLBox* AddBox(const char* name, float length = 0.4f, const char* barcode = "", const char* flags = "",
                   const char* destination = "") {
        auto* box = new CGLBox;
        box->SetDeviceNameEx(name, FALSE);
        box->SetElementNumberOnly(++m_number);
        box->SetDimensions(length, 0.3f, 0.3f);
        box->SetBarcode(barcode);
        box->SetBoxFlagText(flags);
        box->SetDestination(destination);
        m_doc.AddElement(box, TRUE);
        return box;
    }
    // Sub-steps of dt over the conveyors in the order they were added.
    void Run(float seconds, float dt = 0.05f) {
        const int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) SubStep(dt);
    }
    void SubStep(float dt) {
        for (CGLConveyer* c : m_conveyors) c->UpdateStep(dt, FALSE, nullptr);
        m_doc.SetStepParity(1 - m_doc.GetStepParity());
    }
    // The document's own tick in fixed steps of dt (one sub-step each), for the given seconds.
    void Tick(float seconds, float dt = 0.05f) {
        if (!m_doc.IsRunning()) {
            m_doc.OnFixedInterval();
            m_doc.SetFixedStep(dt);
            m_doc.OnStartStop();
        }
        const int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) m_doc.Tick(0.0);
    }
    static std::vector<CGLElement*> Loads(CGLConveyer* c) {
        std::vector<CGLElement*> out;
        for (CObject* o : *c->GetChildList()) out.push_back(static_cast<CGLElement*>(o));
        return out;
    }

    ScratchDir m_scratch;
    CHeadlessUiHost m_host;
    ScopedUiHost m_scopedHost{m_host};
    CKorvexDoc m_doc;
    std::vector<CGLConveyer*> m_conveyors;
    int m_number = 0;
};
