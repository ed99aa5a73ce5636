#pragma once
// The blender model of the folding-container tests: blender "ORICON_SOURCE_BLENDER_00001" (wait
// 2 s) -> 10 m conveyor at 2 m/s -> part sink "PART_SINK_00003" (interval 100 s), fed by the
// input conveyor "CONVEYER_00004" (10 m at 2 m/s), with three folding containers of barcode B1
// holding 4, 5 and 6 pieces, the last one picked. The containers are in the model but on no
// device yet; the maximum step is 1 s.
#include <vector>

class CGLConveyer;
class CGLOricon;
class CGLOriconSourceBlender;
class CGLPartSink;
class CKorvexDoc;

struct OriconBlenderModel {
    CGLOriconSourceBlender* blender = nullptr;
    CGLConveyer* input = nullptr;
    CGLPartSink* sink = nullptr;
    std::vector<CGLOricon*> incoming;
};

OriconBlenderModel BuildOriconBlenderModel(CKorvexDoc& doc);
// A folding container of barcode B1 (0.4 x 0.3 x 0.3) holding one carton of the pieces, with the
// pick state given, entered in the model but on no device.
CGLOricon* MakeIncomingContainer(CKorvexDoc& doc, int pieces, int pickState);
