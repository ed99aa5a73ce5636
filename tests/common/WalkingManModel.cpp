/*
 * Places a walking man between a part source and a part sink, connects the three in the direction
 * of flow, and can save the model as bytes from a document of its own.
 */
#include "common/WalkingManModel.h"

#include "common/ExampleModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "worker/figures/GLMan.h"

void BuildWalkingManModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    // Steps of 0.5 s fit both times below evenly: 5 to the 2.5 s interval, 6 to the 3.0 s cycle.
    doc.SetMaxStep(0.5);
    int number = 0;
    auto* source = new CGLPartSource;
    source->SetPartInterval(2.5f);
    AddNumberedElement(doc, number, source, "PART_SOURCE_00001", -2.0f, 0.0f);
    auto* man = new CGLMan;
    // The cycle is longer than the source's interval: 30 s hold twelve intervals but only ten
    // cycles, so the man sets the pace.
    man->SetCycleTime(3.0f);
    man->SetCourseLength(2.0f);
    AddNumberedElement(doc, number, man, "MAN_00001", 0.0f, 0.0f);
    auto* sink = new CGLPartSink;
    AddNumberedElement(doc, number, sink, "PART_SINK_00001", 2.5f, 0.0f);
    ConnectElements(source, man, 0, 0, 0);
    ConnectElements(man, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
    // Saved without the folder of the program that built it.
    doc.SetDeviceLibraryFolder("设备库\\");
}

std::vector<uint8_t> WalkingManModelBytes() {
    CKorvexDoc doc;
    BuildWalkingManModel(doc);
    return doc.SaveToBytes();
}
