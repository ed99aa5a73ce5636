#pragma once
// Goods into and out of a customer model: PRODUCT_SOURCE_00001 makes an empty customer pallet
// every 2.0 s in automatic mode and hands it straight to PART_SINK2_00002; the largest step is
// 0.5 s. The example model examples/product-source.emu is this model saved.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildProductSourceModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> ProductSourceModelBytes();
