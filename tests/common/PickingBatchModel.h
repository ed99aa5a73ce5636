#pragma once
// A picking batch run by its operator: batch operator "BO" with one waiting entry, the batch file
// "E1AAF2T1.csv" of the model's folder (batch 1, area AA, picking type F2, terminal T1), on the
// "ControlConnect1" of picking manager "PM" (type F2, area 01) whose job sections read the batch
// record's group and ID and wait 2 s with the log line "N,pick"; one worker "W1" of the manager.
// A second waiting entry, "E2AAF2T1.csv" (batch 2), starts at 00:01 of the run. The example model
// examples/picking-batch.emu is this model saved; examples/E1AAF2T1.csv and examples/E2AAF2T1.csv
// are its batch files.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// The batch file's name and its lines (three loads, O1 and O2 of group K1, O3 of group K2).
extern const char* const kPickingBatchFile;
extern const char* const kPickingBatchFileText;
// The second batch (batch 2, the same area, picking type and terminal), which the operator starts
// at 00:01 of the run: four loads, O4 and O5 of group K3, O6 of K4, O7 of K5.
extern const char* const kPickingBatchFile2;
extern const char* const kPickingBatchFileText2;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildPickingBatchModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> PickingBatchModelBytes();
