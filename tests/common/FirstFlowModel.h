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
// A device library (an element stream as the copy command writes it) holding the first flow's
// conveyors CONVEYER_00002 and CONVEYER_00003.
std::vector<uint8_t> FirstFlowLibraryBytes();
// The folder of the source tree this test program was built from ("" when unknown).
std::string SourceTreeFolder();
