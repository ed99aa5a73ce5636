#pragma once
// A traverser line as a planner builds it: a pallet source (a pallet 1.0 x 1.0 every 60 s, bound for
// the output section) and a conveyor feed the input section the traverser's own command added; the
// carriage carries each pallet along the rail to the output section its other command added, which
// hands it to a conveyor and a part sink. The traverser stands turned a quarter, its rail along -z.
// The example model examples/planner-traverser.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildPlannerTraverserModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> PlannerTraverserModelBytes();
