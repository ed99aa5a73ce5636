#pragma once
// The first flow: a pallet source (one pallet every 10 s) feeding three straight conveyors in a
// row that end at a part sink. The example model examples/first-flow.emu is this model saved.
#include <string>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildFirstFlowModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> FirstFlowModelBytes();
// The folder of the source tree this test program was built from ("" when unknown).
std::string SourceTreeFolder();
