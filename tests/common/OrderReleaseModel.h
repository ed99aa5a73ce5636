#pragma once
// The order release line: XML_SCHEDULER_00001 linking PALLET_SOURCE_00002 (a pallet every 3 s, no
// boxes) on "ControlConnect1", the source feeding PART_SINK_00003. The model's order files hold
// orders "orders\A.xml" (3 lines), "orders\B.xml" (1) and "orders\C.xml" (2), each one device
// out-order section of kind "01" for the source; the source's plan releases them at 08:00:04.5,
// 08:00:09.5 and 08:00:30.5. Start 1998-01-01 08:00:00, maximum step 1 s. The example model
// examples/order-release.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildOrderReleaseModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> OrderReleaseModelBytes();
