#pragma once
// A tray conveyor fed from the side: a pallet source (one red pallet 0.4 long every 10 s) feeds the
// first insert section of a tray conveyor 8 m long with trays 0.5 m long at 0.5 m/s (17 trays,
// sections at -3.0, -1.5, 0 and 1.5); the conveyor's exit leads to a part sink.
class CKorvexDoc;

struct TrayConveyorParts {
    class CGLPalletSource* source = nullptr;
    class CGLConveyer2* conveyor = nullptr;
    class CGLPartSink* sink = nullptr;
};

// Builds the model into an empty document (built-in defaults whatever the settings file says).
TrayConveyorParts BuildTrayConveyorModel(CKorvexDoc& doc);
