#pragma once
// The crane flow: a stacker crane with two stored pallets and two queued retrievals (PALLET_A to
// its exit conveyor, PALLET_B to its output in/out section), both lines ending at one part sink,
// and a pallet source (one pallet every 60 s) whose conveyor feeds the crane's input in/out
// section. The example model examples/crane-flow.emu is this model saved.
#include <cstdint>
#include <memory>
#include <vector>

class CKorvexDoc;
class CMessage;

// A crane work message of the type for a pallet at a target cell.
std::unique_ptr<CMessage> CraneWorkMessage(int type, const char* pallet, int bank = 0, int bay = 0, int level = 0);

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildCraneFlowModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> CraneFlowModelBytes();
