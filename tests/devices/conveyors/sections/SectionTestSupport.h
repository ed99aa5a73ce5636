#pragma once
// A document with section conveyors, their feeders and receivers, stepped in fixed sub-steps.
#include <vector>

#include "devices/conveyors/ConveyorTestSupport.h"
#include "core/ConnectElements.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "devices/loads/boxes/GLBox.h"

// A receiver with a free entry length that can be set; takes every load it is offered while
// accepting is on, and keeps the loads it took.
class ReceivingDevice : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override {
        ++offers;
        if (!accepting) return 0;
        taken.push_back(load);
        load->SetParent(this);
        return 1;
    }
    void RemoveReference(CGLElement* element) override {
        std::erase(taken, element);
        CGLElement::RemoveReference(element);
    }
    float space = 10.0f;
    bool accepting = true;
    int offers = 0;
    std::vector<CGLElement*> taken;
};

class SectionTest : public ConveyorTest {
protected:
    CGLSectionConveyer* AddSection(int mode = CGLSectionConveyer::kCross1, float speed = 0.8f) {
        auto* s = new CGLSectionConveyer;
        s->SetDeviceNameEx(FormatString("SECTION_CONVEYER_%05d", ++m_number), FALSE);
        s->SetElementNumberOnly(m_number);
        s->SetForm(mode);
        s->SetSpeed(speed);
        s->ApplyMode();
        m_doc.AddElement(s, TRUE);
        m_steppers.push_back(s);
        return s;
    }
    ReceivingDevice* AddReceiver(float space = 10.0f) {
        auto* r = new ReceivingDevice;
        r->SetDeviceNameEx(FormatString("RECEIVER_%05d", ++m_number), FALSE);
        r->space = space;
        m_doc.AddElement(r, TRUE);
        return r;
    }
    // A box with station flags, a destination and a barcode, of the given length.
    CGLBox* AddBox(const char* name, float length = 0.4f, const char* flags = "", const char* destination = "",
                   const char* barcode = "") {
        auto* box = new CGLBox;
        box->SetDeviceNameEx(name, FALSE);
        box->SetElementNumberOnly(++m_number);
        box->SetDimensions(length, 0.3f, 0.3f);
        box->SetBoxFlagText(flags);
        box->SetDestination(destination);
        box->SetBarcode(barcode);
        m_doc.AddElement(box, TRUE);
        return box;
    }
    // Hands the load to the section as the feeder would: the load's parent is its previous holder.
    BOOL Offer(CGLSectionConveyer* s, CGLElement* load, CGLElement* feeder) {
        load->SetParent(feeder);
        return s->AcceptLoad(load);
    }
    void Step(float dt) {
        for (CGLElement* e : m_steppers) e->UpdateStep(dt, FALSE, nullptr);
        m_doc.SetStepParity(1 - m_doc.GetStepParity());
    }

    std::vector<CGLElement*> m_steppers;
};
