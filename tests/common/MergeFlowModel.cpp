#include "common/MergeFlowModel.h"

#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/GLMergeConveyer.h"
#include "devices/loads/GLPalletSource.h"
#include "devices/loads/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

MergeFlowParts BuildMergeFlowModel(CKorvexDoc& doc, int mergePriority) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    int number = 0;
    auto add = [&](CGLElement* e, const char* prefix, float x, float z) {
        e->SetDeviceNameEx(FormatString("%s%05d", prefix, ++number), FALSE);
        e->SetElementNumberOnly(number);
        e->SetPosition(x, 0.0f, z);
        doc.AddElement(e, TRUE);
    };
    auto source = [&](const char* barcode, float x, float z) {
        auto* s = new CGLPalletSource;
        s->SetInterval(10.0f);
        s->SetBarcode(barcode);
        s->SetLength(0.4f);
        s->SetWidth(0.4f);
        s->SetHeight(0.2f);
        add(s, "PALLET_SOURCE_", x, z);
        return s;
    };
    MergeFlowParts parts;
    parts.sourceA = source("A1", -2.0f, 0.0f);
    parts.sourceB = source("B1", 0.0f, 2.0f);
    ++number;
    parts.merge = new CGLMergeConveyer(0.0f, 0.0f, 0.0f, FormatString("RIGHT_MERGE_CONVEYER_%05d", number), number,
                                       CGLMergeConveyer::kRight, &doc);
    parts.merge->SetSpeed(0.5f);
    parts.merge->SetMergePriority(mergePriority);
    doc.AddElement(parts.merge, TRUE);
    parts.sink = new CGLPartSink;
    add(parts.sink, "PART_SINK_", 2.0f, 0.0f);
    ConnectElements(parts.sourceA, parts.merge, 0, 0, 0);
    ConnectElements(parts.sourceB, parts.merge, 0, 1, 0);  // picking name 1: the branch
    ConnectElements(parts.merge, parts.sink, 0, 0, 0);
    doc.SetRunningNumber(number);
    return parts;
}
