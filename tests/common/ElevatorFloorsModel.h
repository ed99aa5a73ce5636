#pragma once
// The elevator floors flow: a pallet source (one pallet every 30 s, destination "2F") feeds floor
// section A (slot 0, floor 1 at y 0) of an Elevator 2 at a vertical speed of 1 m/s; the elevator
// carries each pallet up to section B (slot 1, floor 2 at y 3.0), which hands it to a part sink.
// Both sections hold a load 2.0 s. Elements in stepping order: source, elevator, A, B, sink. The
// example model examples/elevator-floors.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildElevatorFloorsModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> ElevatorFloorsModelBytes();
