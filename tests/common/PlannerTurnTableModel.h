#pragma once
// A turn table line as a planner builds it with the program's own commands: a pallet source, a
// straight conveyor, the turn table (its height set to the conveyors' in its sheet), a second
// straight conveyor turned a quarter turn to run away from the table's exit, and a part sink, each placed from its add-device command (so with the
// settings the program gives a new device) and linked source to sink. The example model
// examples/planner-turn-table.emu is this model saved; the desktop test builds the same line
// through the real window.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Where the devices stand (their centres on the floor), source to sink, and the names the add
// commands give them.
struct PlannerTurnTablePlace {
    unsigned command;
    const char* name;
    float x, z;
};
extern const PlannerTurnTablePlace kPlannerTurnTableLine[5];

// Builds the line into an empty document (built-in defaults, whatever the settings files say).
void BuildPlannerTurnTableModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> PlannerTurnTableModelBytes();
