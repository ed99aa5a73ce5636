/*
 * Places a customer part source and a part sink, links the one straight to the other and can
 * return the pair as saved bytes.
 */
#include "common/ProductSourceModel.h"

#include "common/ExampleModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolPartSink.h"
#include "custom/pradol/PradolPartSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

void BuildProductSourceModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    doc.SetMaxStep(0.5);
    int number = 0;
    auto* source = new CPradolPartSource;
    source->SetAutoMode(1);
    source->SetInterval(2.0f);
    // The counter advances with each element added, giving 1 to the source and 2 to the sink, the
    // value the document receives at the end.
    AddNumberedElement(doc, number, source, "PRODUCT_SOURCE_00001", -1.5f, 0.0f);
    auto* sink = new CPradolPartSink;
    AddNumberedElement(doc, number, sink, "PART_SINK2_00002", 1.5f, 0.0f);
    ConnectElements(source, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
    // Saved without the folder of the program that built it.
    doc.SetDeviceLibraryFolder("设备库\\");
}

std::vector<uint8_t> ProductSourceModelBytes() {
    CKorvexDoc doc;
    BuildProductSourceModel(doc);
    // The bytes are complete before doc is destroyed, so they outlive it.
    return doc.SaveToBytes();
}
