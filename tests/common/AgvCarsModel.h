#pragma once
// The AGV cars: a part source S (a 0.3 m box every 20 s, destined for O) feeds input section I on
// car track T1 (6.0 m, I at x 1.0); car track T2 (6.0 m) carries output section O at x 3.0, whose
// next device is part sink K; T1 -> T2 -> T1. AGV controller A serves I on "ControlConnect1" and O
// on "ControlConnect2"; one car (1.2 m, 1.0 m/s) is put on T1 by the add-car command. Made in the
// order S, T1, T2, I, O, K, A, car. The example model examples/agv-cars.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildAgvCarsModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> AgvCarsModelBytes();
