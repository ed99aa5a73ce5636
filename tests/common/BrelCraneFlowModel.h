#pragma once
// The double-fork crane flow: a double-fork crane working with one fork and a double rack (banks 3
// and 4 behind banks 1 and 2), 10 bays, storing by input logic 0, and a pallet source (one pallet
// every 60 s) whose conveyor feeds the crane's input in/out section. The example model
// examples/brel-crane-flow.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildBrelCraneFlowModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> BrelCraneFlowModelBytes();
