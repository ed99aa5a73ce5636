#pragma once
// The car loop: four car tracks T1 to T4, 4.0 m each, made in that order and linked in a ring
// T1 -> T2 -> T3 -> T4 -> T1, with one car (1.2 m, 1.0 m/s) put on T1 by the add-car command. The
// example model examples/car-loop.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildCarLoopModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> CarLoopModelBytes();
