#pragma once
// Test support for IP devices: a document holding IP devices and other elements, connected in
// code, stepped one device at a time.
#include <initializer_list>

#include "common/DocTestSupport.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/rules/GLIntelligentDevice2.h"

struct IpModel {
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    int numbers = 0;

    IpModel() {
        // Control held: the saved defaults of the rule devices stay out.
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
    }
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(++numbers);
        doc.AddElement(element, TRUE);
        return element;
    }
    CGLIntelligentDevice2* Ip(const char* name) { return Add(new CGLIntelligentDevice2, name); }
    static void Connect(CGLElement* from, CGLElement* to) {
        from->SetNextDevice(to);
        to->SetPreviousDevice(from);
    }
    // The device's step over dt seconds, outside the document's tick.
    static void Step(CGLElement* device, float dt) { device->UpdateStep(dt, FALSE, nullptr); }
};

// A carton of the given items, carried by the sender (as a load it offers).
inline CGLBoxOfCarton* Carton(CGLElement* sender, int items) {
    auto* carton = new CGLBoxOfCarton;
    carton->SetQuantity(items);
    carton->SetParent(sender);
    return carton;
}
