#pragma once
// A stacker crane line as a planner builds it with the program's own commands: the crane placed
// from its menu, an in/out section of each mode added from its pop-up (添加IO部件 In Mode and Out
// Mode), a pallet source (its sheet set to a pallet every 40 s) and a conveyor into the input
// section, the output section into a conveyor and a part sink, and a shipping controller (出货控制器)
// linked to the crane with its pop-up's 与自动立体仓库相连, whose retrieval job every 10 s sends a
// stored pallet to the output section. The other devices keep the settings they were placed with.
// The example model examples/planner-stacker-crane.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildPlannerStackerCraneModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> PlannerStackerCraneModelBytes();
