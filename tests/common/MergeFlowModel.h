#pragma once
// Two pallet flows joined by a right merge conveyor: source A (barcode "A1") feeds the main line,
// source B (barcode "B1") the branch, one pallet 0.4 x 0.4 every 10 s each; the merge (0.5 m/s,
// built-in lengths) hands its trunk's loads to a part sink.
class CKorvexDoc;

struct MergeFlowParts {
    class CGLPalletSource* sourceA = nullptr;
    class CGLPalletSource* sourceB = nullptr;
    class CGLMergeConveyer* merge = nullptr;
    class CGLPartSink* sink = nullptr;
};

// Builds the model into an empty document (built-in defaults whatever the settings file says).
MergeFlowParts BuildMergeFlowModel(CKorvexDoc& doc, int mergePriority);
