#pragma once
// Test support: a robot between a pallet source and a sink.
class CKorvexDoc;

// "PALLET_SOURCE_00001" (a 0.4 x 0.3 x 0.2 m pallet every 10 s) -> "ROBOT" (cycle of 4 s) -> "SINK",
// numbered 1 to 3.
void BuildRobotLineModel(CKorvexDoc& doc);
