/*
 * Sets up a three-device line: source, crane and sink are created in flow order, registered
 * through one shared helper and then joined source to crane to sink. The helper's counter numbers
 * the devices, and its last value, 3, becomes the document's running number. Nothing here deletes
 * the devices; the returned struct only points at them.
 */
#include "common/HoistCraneFlowModel.h"

#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLHoistCrane.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

HoistCraneFlowParts BuildHoistCraneFlowModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    // Declared after the host, so it is destroyed before the host it was given.
    ScopedUiHost scoped(host);
    int number = 0;
    // The counter rises once per call, inside the name, and the next statement reuses it: the
    // crane gets number 2 and a name ending in 00002.
    auto add = [&](CGLElement* e, const char* prefix, float x, float z) {
        e->SetDeviceNameEx(FormatString("%s%05d", prefix, ++number), FALSE);
        e->SetElementNumberOnly(number);
        e->SetPosition(x, 0.0f, z);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
    };
    HoistCraneFlowParts parts;
    parts.source = new CGLPalletSource;
    parts.source->SetInterval(120.0f);
    parts.source->SetLength(1.0f);
    parts.source->SetWidth(1.0f);
    parts.source->SetHeight(0.15f);
    add(parts.source, "PALLET_SOURCE_", -2.0f, 0.0f);
    parts.crane = new CGLHoistCrane;
    add(parts.crane, CGLHoistCrane::kNamePrefix, 0.0f, 0.0f);
    parts.crane->ApplyProperties();
    parts.crane->SetTargetSelectType(0);
    parts.sink = new CGLPartSink;
    add(parts.sink, "PART_SINK_", 2.0f, 0.0f);
    ConnectElements(parts.source, parts.crane, 0, 0, 0);
    ConnectElements(parts.crane, parts.sink, 0, 0, 0);
    doc.SetRunningNumber(number);
    return parts;
}
