#pragma once
// The loading-device model of the batch tests: a container source "SOURCE_00001"
// whose containers take their barcodes OC000001, OC000002, ... from a linked ID manager ->
// conveyor "CONVEYER_00002" (10 m at 2 m/s) -> loading device "NIZUMI_DEVICE_00003" ->
// conveyor "CONVEYER_00004" (10 m at 2 m/s) -> part sink "PART_SINK_00005" (interval 100 s), with
// batch operator "BATCH_OPERATOR_00006" linked to the device under "ControlConnect1". The
// maximum step is 1 s. The batch file "E1990101.csv" of the scratch folder gives OC000001 9 pieces
// in 2 folding containers and OC000002 5 loose pieces; it is written, not offered.
class CGLBatchOperator;
class CGLElement;
class CGLNizumiDevice;
class CGLPartSink;
class CKorvexDoc;

struct LoadingDeviceModel {
    CGLElement* source = nullptr;
    CGLNizumiDevice* device = nullptr;
    CGLBatchOperator* batchOperator = nullptr;
    CGLPartSink* sink = nullptr;
};

// The source is made by the caller (its kind is the test's choice) and placed by the builder.
LoadingDeviceModel BuildLoadingDeviceModel(CKorvexDoc& doc, CGLElement* source);
constexpr const char* kLoadingBatchFile = "E1990101.csv";
