#pragma once
// The multi crane flow: a two-arm crane working without its fork, with PALLET_A stored in (2,4,3)
// and a queued retrieval of it to the output in/out section, whose conveyor ends at a part sink,
// and a pallet source (one pallet every 60 s) whose conveyor feeds the crane's input in/out
// section. The example model examples/multi-crane-flow.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildMultiCraneFlowModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> MultiCraneFlowModelBytes();
