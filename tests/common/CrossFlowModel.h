#pragma once
// Two pallet sources crossing at a cross conveyor: source A (barcode "A1") feeds merge 1, source B
// (barcode "P1") merge 2, one pallet 0.4 long every 10 s each; the crossing (0.5 m/s, both lines
// 2.0 long) sends barcode "P1" to branch 2. Branch 1 ends at sink 1, branch 2 at sink 2; with
// conveyors, a straight conveyor stands between each source or sink and the crossing.
class CKorvexDoc;

struct CrossFlowParts {
    class CGLPalletSource* sourceA = nullptr;
    class CGLPalletSource* sourceB = nullptr;
    class CGLCrossConveyer* cross = nullptr;
    class CGLPartSink* sink1 = nullptr;
    class CGLPartSink* sink2 = nullptr;
};

// Builds the model into an empty document (built-in defaults whatever the settings file says).
CrossFlowParts BuildCrossFlowModel(CKorvexDoc& doc, int mergePriority, bool withConveyors, bool headOn = false);
