#pragma once
// Two pallet flows joined by a merge conveyor: source A (barcode "A1") and source B (barcode "B1"),
// one pallet 0.4 x 0.4 every 10 s each; the merge (0.5 m/s, built-in lengths) hands its trunk's
// loads to a part sink.
#include <vector>

#include "fw/List.h"
#include "fw/String.h"

class CKorvexDoc;

struct MergeFlowParts {
    class CGLPalletSource* sourceA = nullptr;
    class CGLPalletSource* sourceB = nullptr;
    class CGLMergeConveyer* merge = nullptr;
    class CGLPartSink* sink = nullptr;
};

// A right merge: A feeds the main line, B the branch. Built into an empty document (built-in
// defaults whatever the settings file says).
MergeFlowParts BuildMergeFlowModel(CKorvexDoc& doc, int mergePriority);

struct LRMergeFlowParts {
    class CGLPalletSource* sourceA = nullptr;
    class CGLPalletSource* sourceB = nullptr;
    class CGLLRMergeConveyer* merge = nullptr;
    class CGLPartSink* sink = nullptr;
};

// A left/right merge: A feeds the right line, B (feeder list 0) the left line head-on.
LRMergeFlowParts BuildLRMergeFlowModel(CKorvexDoc& doc, int mergePriority);

// Source A ("A1") on the main entry and source B ("B1") on side entry 1 of a cross-1 section
// conveyor "SECTION_CONVEYER_00003" at 0.5 m/s, a pallet 0.4 long every 10 s each; the section
// routes "A1" to its first exit, ending at sink "PART_SINK_00004", and "B1" to its branch exit,
// ending at "PART_SINK_00005".
void BuildSectionFlowModel(CKorvexDoc& doc);

// Runs the document in fixed steps for the seconds and answers the barcodes of the loads in the
// order in which they first appear on the list (a merge's trunk); loads are told apart by name.
std::vector<CString> BarcodesInOrderOfEntry(CKorvexDoc& doc, CObList& list, double seconds, double step);
