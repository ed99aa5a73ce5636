#pragma once
// The worker's first job: a stock with one rack holding a pallet, a conveyor feeding a part sink,
// and a walking worker whose queue walks up to the stock, takes the pallet from the cell its
// "Location" variable names and delivers it to the conveyor, marking each step with a timed wait
// of 0 s and its log line. The example model examples/worker-first-job.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildWorkerFirstJobModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> WorkerFirstJobModelBytes();
