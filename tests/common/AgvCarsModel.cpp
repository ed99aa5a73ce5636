/*
 * Builds a circuit of two car tracks with one loading and one unloading section, and can return it
 * as saved bytes. The devices are created and added to the document first, because the flow links
 * and the controller's links take pointers to them. The car comes last, through a document command
 * that works on the selected track. One counter runs through the build and ends as the document's
 * running number.
 */
#include "common/AgvCarsModel.h"

#include "common/ExampleModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "devices/vehicles/GLAGVcontroller.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Records the link at both ends under the same port name, so controller and device each hold the
// other.
void Link(CGLElement* controller, const char* port, CGLElement* device) {
    controller->AddControlLink1(port, device);
    device->AddControlLink2(port, controller);
}

}  // namespace

void BuildAgvCarsModel(CKorvexDoc& doc) {
    // Ctrl held: the devices keep their built-in defaults instead of the per-type settings file.
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    // Declared after host, so it is destroyed first and never refers to a dead host.
    ScopedUiHost scoped(host);

    int number = 0;
    auto* source = new CGLPartSource;
    source->SetPartInterval(20.0f);
    source->SetLength(0.3f);
    source->SetWidth(0.3f);
    source->SetHeight(0.3f);
    source->SetDestination("O");
    AddNumberedElement(doc, number, source, "S", 1.0f, 2.0f);
    auto* t1 = new CGLCarTrackBase;
    t1->SetLength(6.0f);
    AddNumberedElement(doc, number, t1, "T1", 0.0f, 0.0f);
    auto* t2 = new CGLCarTrackBase;
    t2->SetLength(6.0f);
    AddNumberedElement(doc, number, t2, "T2", 6.0f, 0.0f);

    // Sections take name, number and track in the constructor, so number is raised here by hand.
    // Each must be added twice: to the document and to its track.
    auto* input = new CGLInputSection(1.0f, 0.0f, 0.0f, "I", ++number, &doc, t1);
    doc.AddElement(input, TRUE);
    t1->AddInputSection(input);
    auto* output = new CGLOutputSection(3.0f, 0.0f, 0.0f, "O", ++number, &doc, t2);
    doc.AddElement(output, TRUE);
    t2->AddOutputSection(output);

    auto* sink = new CGLPartSink;
    AddNumberedElement(doc, number, sink, "K", 9.0f, 2.0f);
    auto* controller = new CGLAGVcontroller;
    AddNumberedElement(doc, number, controller, "A", 6.0f, -2.0f);

    ConnectElements(source, input, 0, 0, 0);
    ConnectElements(t1, t2, 0, 0, 0);
    ConnectElements(t2, t1, 0, 0, 0);
    ConnectElements(output, sink, 0, 0, 0);
    Link(controller, "ControlConnect1", input);
    Link(controller, "ControlConnect2", output);

    // Stored before the command runs, so the document's count already covers the seven devices
    // made here when the car is added.
    doc.SetRunningNumber(number);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // The command gets no track argument; the selection is what puts the car on T1.
    doc.SelectElement(t1);
    commands.Execute(32847);
}

std::vector<uint8_t> AgvCarsModelBytes() {
    CKorvexDoc doc;
    BuildAgvCarsModel(doc);
    // The new-model default names the program's own folder; the example must not depend on it.
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}
