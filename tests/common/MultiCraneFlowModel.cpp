#include "common/MultiCraneFlowModel.h"

#include <memory>

#include "common/CraneFlowModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLMultiCrane.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

void BuildMultiCraneFlowModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    doc.SetMaxStep(0.0625);
    int number = 0;

    // The crane first: it is stepped before its sections. No fork: the mast carries the pallet.
    auto* crane = new CGLMultiCrane;
    crane->SetArmMode(0);
    AddCraneFlowCrane(doc, crane, number, "MULTI_CRANE_00001");

    // The input line: source -> 2 m conveyor at 0.5 m/s -> input section at the crane's (1.3, 0, 0.8).
    AddCraneFlowInputLine(doc, crane, number);

    // The output line: output section at the crane's (-1.3, 0, 0.8) -> 2 m conveyor -> the sink. The
    // crane hands a pallet over only into more room than the pallet's length: the section is longer.
    CGLIOSection2* output = AddCraneFlowSection(doc, crane, number, 1);
    output->SetLength(1.2f);
    CGLConveyer* away = AddCraneFlowConveyor(doc, number, -3.0f, 0.8f, 0.3f);
    ConnectElements(output, away, 0, 0, 0);
    CGLPartSink* sink = AddCraneFlowSink(doc, number, -4.0f, 0.3f);
    ConnectElements(away, sink, 0, 0, 0);

    // PALLET_A in bank 2, bay 4, level 3, and its retrieval to the output section queued.
    CGLPallet* pallet = AddCraneFlowPallet(doc, number, "PALLET_A");
    pallet->SetBankBayLevel(2, 4, 3);
    crane->AddPalletToRack2(pallet);
    auto retrieval = CraneWorkMessage(6, "PALLET_A", 2, 4, 3);
    retrieval->SetInt("m_nNyuSyukoMode", 3);
    retrieval->SetString("m_strIOSecitionName", output->GetName());
    crane->AddJob(std::move(retrieval));
    doc.SetRunningNumber(number);
}

std::vector<uint8_t> MultiCraneFlowModelBytes() {
    CKorvexDoc doc;
    BuildMultiCraneFlowModel(doc);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}
