/*
 * Builds a small elevator model in code and turns it into saved bytes. One counter, passed by
 * reference through the add helpers, numbers the elements in the order they join the document, so
 * moving an add changes the numbers and can break their match with the name suffixes.
 */
#include "common/ElevatorFloorsModel.h"

#include "common/ExampleModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/lifting/GLElevator2.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Registers the section twice: with the document as an element of its own, and with the elevator
// as one of its floors. Call order decides which floor comes first.
CGLIOSection* AddFloorSection(CKorvexDoc& doc, CGLElevator2* elevator, int& number, const char* name) {
    auto* section = new CGLIOSection;
    section->SetDeviceNameEx(name, FALSE);
    section->SetElementNumberOnly(++number);
    section->SetDocument(&doc);
    doc.AddElement(section, TRUE);
    elevator->AddIOSection(section);
    return section;
}

}  // namespace

void BuildElevatorFloorsModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    // Must precede the first device, since the constructors run under this host.
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    doc.SetMaxStep(0.0625);
    // 0.0625 is 1/16, exact in binary: 16 steps make 1 s and the 30 s interval is 480 steps,
    // without rounding drift.
    doc.SetFixedStep(0.0625);
    int number = 0;
    auto* source = new CGLPalletSource;
    source->SetInterval(30.0f);
    source->SetDestination("2F");
    AddNumberedElement(doc, number, source, "PALLET_SOURCE_00001", 4.0f, 0.8f);
    auto* elevator = new CGLElevator2;
    elevator->SetVerticalSpeed(1.0f);
    elevator->SetDocument(&doc);
    AddNumberedElement(doc, number, elevator, "ELEVATOR_00002", 0.0f, 0.0f);
    CGLIOSection* a = AddFloorSection(doc, elevator, number, "IOSECTION_00003");
    CGLIOSection* b = AddFloorSection(doc, elevator, number, "IOSECTION_00004");
    auto* sink = new CGLPartSink;
    AddNumberedElement(doc, number, sink, "PART_SINK_00005", 4.0f, -2.0f);
    // No connection joins a to b; the elevator bridges them.
    ConnectElements(source, a, 0, 0, 0);
    ConnectElements(b, sink, 0, 0, 0);
    // number is 5 here, the sink's.
    doc.SetRunningNumber(number);
    // Saved without the folder of the program that built it.
    doc.SetDeviceLibraryFolder("设备库\\");
}

std::vector<uint8_t> ElevatorFloorsModelBytes() {
    CKorvexDoc doc;
    BuildElevatorFloorsModel(doc);
    return doc.SaveToBytes();
}
