#pragma once
// The first job-manager flow: a pallet source feeds a conveyor whose arrivals are job requests to a
// job manager; the manager's one worker walks over, takes the pallet, puts it onto a second
// conveyor that feeds a part sink, asks for its next job and, with none queued, walks home and
// reports its return. The example model examples/jobmanager-flow.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildJobManagerFlowModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> JobManagerFlowModelBytes();
