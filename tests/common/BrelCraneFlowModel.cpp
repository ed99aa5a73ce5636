#include "common/BrelCraneFlowModel.h"

#include "common/CraneFlowModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

void BuildBrelCraneFlowModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    doc.SetMaxStep(0.0625);
    int number = 0;

    // The crane first: it is stepped before its section. One fork, four banks, ten bays.
    auto* crane = new CGLBrelMultiCrane;
    crane->SetDoubleFork(0);
    crane->SetDoubleRack(1);
    crane->SetBayCount(10);
    crane->SetStorageOrder(0);
    AddCraneFlowCrane(doc, crane, number, "MULTI_CRANE_00001");

    // The input line: source -> conveyor -> the crane's input section.
    AddCraneFlowInputLine(doc, crane, number);
    doc.SetRunningNumber(number);
}

std::vector<uint8_t> BrelCraneFlowModelBytes() {
    CKorvexDoc doc;
    BuildBrelCraneFlowModel(doc);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}
