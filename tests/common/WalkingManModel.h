#pragma once
// The walking man between a part source and a part sink: a box every 2.5 s from
// PART_SOURCE_00001, carried 2.0 m by MAN_00001 in a cycle of 3.0 s and taken by PART_SINK_00001;
// the largest step is 0.5 s. The example model examples/walking-man.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildWalkingManModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> WalkingManModelBytes();
