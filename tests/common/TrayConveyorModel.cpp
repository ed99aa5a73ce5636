/*
 * Builds a side-fed tray conveyor between a pallet source and a part sink, and returns pointers to
 * the three elements. The conveyor is added first with its default layout, then stripped of its
 * insert sections, resized and laid out again. The connections come last, because the source is
 * tied to one of the new sections.
 */
#include "common/TrayConveyorModel.h"

#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer2.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

TrayConveyorParts BuildTrayConveyorModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    // Control counts as held while the elements are created, which gives them built-in defaults.
    // The host is declared before the scope that installs it, so it outlives that scope.
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    TrayConveyorParts parts;

    CString name;
    int number = doc.MakeUniqueName("PALLET_SOURCE_", name);
    auto* source = new CGLPalletSource;
    source->SetInterval(10.0f);
    source->SetLength(0.4f);
    source->SetWidth(0.3f);
    source->SetHeight(0.2f);
    source->SetColor1(1.0f, 0.0f, 0.0f);
    source->SetDeviceNameEx(name, FALSE);
    source->SetElementNumberOnly(number);
    source->SetPosition(-3.0f, 0.0f, 2.0f);
    doc.AddElement(source, TRUE);

    number = doc.MakeUniqueName(CGLConveyer2::kNamePrefix, name);
    auto* conveyor = new CGLConveyer2(0.0f, 0.0f, 0.0f, name, number, &doc);
    doc.AddElement(conveyor, TRUE);
    // Laid out again for its length and tray length.
    for (CObList sections = conveyor->GetInsertSections(); !sections.IsEmpty();)
        doc.RemoveElement(static_cast<CGLElement*>(sections.RemoveHead()), 1);
    // Length and tray length must be set before the blocks and sections are created from them.
    conveyor->SetLength(8.0f);
    conveyor->SetBlockLength(0.5f);
    conveyor->SetSpeed(0.5f);
    // At 0.5 m/s the trays move 5 m, ten tray lengths, in the 10 s between two pallets.
    conveyor->CreateBlocks();
    conveyor->CreateInsertSections();

    number = doc.MakeUniqueName("PART_SINK_", name);
    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx(name, FALSE);
    sink->SetElementNumberOnly(number);
    sink->SetPosition(5.0f, 0.0f, 0.0f);
    doc.AddElement(sink, TRUE);

    // The source stands at x = -3.0, level with the first section and 2 m to its side. The head is
    // read only now, since the earlier sections were removed.
    ConnectElements(source, static_cast<CGLElement*>(conveyor->GetInsertSections().GetHead()), 0, 0, 0);
    ConnectElements(conveyor, sink, 0, 0, 0);
    parts.source = source;
    parts.conveyor = conveyor;
    parts.sink = sink;
    return parts;
}
