#pragma once
// A hoist crane carrying pallets from a pallet source to a part sink: the crane (10 x 6 m, 4 m high)
// at the origin, the source 2 m before its middle and the sink 2 m after it, 4 m apart. The source
// makes a 1.0 x 1.0 pallet every 120 s and offers it to the crane; the crane's target selection is
// the mouse connection and its next device the sink.
class CKorvexDoc;

struct HoistCraneFlowParts {
    class CGLPalletSource* source = nullptr;
    class CGLHoistCrane* crane = nullptr;
    class CGLPartSink* sink = nullptr;
};

// Builds the model into an empty document (built-in defaults whatever the settings file says).
HoistCraneFlowParts BuildHoistCraneFlowModel(CKorvexDoc& doc);
