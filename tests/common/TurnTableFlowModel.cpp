/*
 * Builds a pallet source, a turn table and a part sink in a given document, connects them in that
 * order, and can save the result as bytes. The source and the sink lie on different axes from the
 * table at the origin, so each pallet has to be turned on its way.
 */
#include "common/TurnTableFlowModel.h"

#include "common/ExampleModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/turns/GLTurnTable.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

void BuildTurnTableFlowModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    // Must be in force before the first element is created, so that built-in defaults apply.
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    int number = 0;
    auto* source = new CGLPalletSource;
    source->SetInterval(12.0f);
    source->SetLength(1.0f);
    AddNumberedElement(doc, number, source, "PALLET_SOURCE_00001", -3.0f, 0.0f);
    auto* table = new CGLTurnTable;
    table->SetSpeed(0.5f);
    table->SetTakePosition(0.5f);
    table->SetUnloadPosition(0.5f);
    // Turning and positioning take 4.0 + 1.0 = 5 s of the 12 s between pallets, which leaves 7 s
    // for the rest of the cycle.
    table->SetRotateTime(4.0f);
    table->SetDecideTime(1.0f);
    AddNumberedElement(doc, number, table, "TURNTABLE_00002", 0.0f, 0.0f);
    auto* sink = new CGLPartSink;
    AddNumberedElement(doc, number, sink, "PART_SINK_00003", 0.0f, -3.0f);
    ConnectElements(source, table, 0, 0, 0);
    ConnectElements(table, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
    // Saved without the folder of the program that built it.
    doc.SetDeviceLibraryFolder("设备库\\");
}

std::vector<uint8_t> TurnTableFlowModelBytes() {
    // A new document for each call, so nothing carries over from an earlier one.
    CKorvexDoc doc;
    BuildTurnTableFlowModel(doc);
    return doc.SaveToBytes();
}
