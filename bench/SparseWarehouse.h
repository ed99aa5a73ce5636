#pragma once
// The sparse warehouse: many short lines side by side, each a pallet source, eight straight
// conveyors of 2 m at 1 m/s and a sink. The sources make a pallet every 20 to 60 s at random (the
// first after 5 to 44 s, so the lines do not start together): about 0.4 pallets are on their way
// per line, and most devices have nothing to do at any moment.
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace bench {

constexpr int kWarehouseConveyorsPerLine = 8;

// Adds `count` straight conveyors of `length` at `speed` end to end along x, the first centred at
// x, each numbered from `number` on and connected to the device before it; answers the last.
inline CGLElement* AddConveyorRun(CKorvexDoc& doc, CGLElement* previous, int count, float x, float z, float length,
                                  float speed, int& number) {
    for (int i = 0; i < count; ++i) {
        ++number;
        auto* conveyor = new CGLConveyer(x, 0.0f, z, FormatString("CONVEYER_%05d", number), number, &doc);
        conveyor->SetLength(length);
        conveyor->SetSpeed(speed);
        doc.AddElement(conveyor, TRUE);
        ConnectElements(previous, conveyor, 0, 0, 0);
        previous = conveyor;
        x += length;
    }
    return previous;
}

// Adds a sink named by the next number, its corner at (x, z), fed by the device before it.
inline CGLPartSink* AddSinkAfter(CKorvexDoc& doc, CGLElement* previous, float x, float z, int& number) {
    auto* sink = new CGLPartSink;
    ++number;
    sink->SetDeviceNameEx(FormatString("PART_SINK_%05d", number), FALSE);
    sink->SetElementNumberOnly(number);
    sink->SetPosition(x, 0.0f, z);
    doc.AddElement(sink, TRUE);
    ConnectElements(previous, sink, 0, 0, 0);
    return sink;
}

// Builds `lines` lines into an empty document (ten devices a line).
inline void BuildSparseWarehouse(CKorvexDoc& doc, int lines) {
    // Ctrl held: the devices keep their built-in defaults whatever settings file there is.
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);

    int number = 0;
    for (int line = 0; line < lines; ++line) {
        const float z = float(line) * 2.0f;
        auto* source = new CGLPalletSource;
        ++number;
        source->SetDeviceNameEx(FormatString("PALLET_SOURCE_%05d", number), FALSE);
        source->SetElementNumberOnly(number);
        source->SetInterval(float(5 + line % 40));
        source->SetRandomGeneration(1);
        source->SetRandomGenerationMinTime(20.0f);
        source->SetRandomGenerationMaxTime(60.0f);
        source->SetPosition(0.0f, 0.0f, z - 0.5f);
        doc.AddElement(source, TRUE);

        CGLElement* previous = AddConveyorRun(doc, source, kWarehouseConveyorsPerLine, 2.0f, z, 2.0f, 1.0f, number);
        AddSinkAfter(doc, previous, 1.0f + 2.0f * float(kWarehouseConveyorsPerLine), z - 0.5f, number);
    }
    doc.SetRunningNumber(number);
}

// The loads the warehouse's conveyors carry now.
inline int CountLoadsOnConveyors(CKorvexDoc& doc) {
    int loads = 0;
    for (CObject* o : doc.GetModelList())
        if (auto* conveyor = DynamicDownCast<CGLConveyer>(o)) loads += conveyor->GetChildList()->GetCount();
    return loads;
}

}  // namespace bench
