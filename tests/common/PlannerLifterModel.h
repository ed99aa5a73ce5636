#pragma once
// A lifter between two floors as a planner connects it: it has no link command of its own, so the
// workers of job managers serve it with their job commands. Floor 1: a pallet source (a pallet
// 1.0 x 1.0 every 60 s) feeds conveyor C1, whose arrivals are job requests to JM1; JM1's worker W1
// takes the pallet to the lifter, puts it on the platform at floor 1 and sends the lift to floor
// 2. Floor 2 (3 m up): the lift reports its arrival to JM2, linked on its floor-2 port; JM2's
// worker W2 takes the pallet off, sends the lift back to floor 1 and carries the pallet to conveyor
// C2, which feeds a part sink. The example model examples/planner-lifter.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildPlannerLifterModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> PlannerLifterModelBytes();
