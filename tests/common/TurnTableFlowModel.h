#pragma once
// A pallet flow that turns a corner on a turn table: a pallet source (one pallet 1.0 m long every
// 12 s), a turn table (speed 0.5, take and unload positions 0.5, a quarter turn in 4.0 s,
// positioning 1.0 s) and a part sink. The example model examples/turn-table-flow.emu is this model
// saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildTurnTableFlowModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> TurnTableFlowModelBytes();
