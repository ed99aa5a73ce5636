/*
 * Builds a crossing with two sources and two sinks, and returns pointers to those five devices so
 * that a test can watch them. Small local functions create and number the devices, and chain links
 * each pair either directly or through a conveyor. The five main devices come first and take
 * numbers 1 to 5 in every variant; conveyors, if asked for, follow as 6 to 9.
 */
#include "common/CrossFlowModel.h"

#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"
#include "devices/conveyors/cross/GLCrossConveyer2.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

CrossFlowParts BuildCrossFlowModel(CKorvexDoc& doc, int mergePriority, bool withConveyors, bool headOn) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    int number = 0;
    // Name and number come from the same increment, so the first source is PALLET_SOURCE_00001
    // with number 1.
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
        s->SetWidth(0.3f);
        s->SetHeight(0.2f);
        add(s, "PALLET_SOURCE_", x, z);
        return s;
    };
    // Between a device and the crossing: a straight conveyor, or nothing.
    auto conveyor = [&](float x, float z, float yRotation) -> CGLConveyer* {
        // Returning null uses up no number and tells chain to link the two devices directly.
        if (!withConveyors) return nullptr;
        auto* c = new CGLConveyer(x, 0.0f, z, FormatString("STRAIGHT_CONVEYER_%05d", number + 1), number + 1, &doc);
        ++number;
        c->SetLength(2.0f);
        c->SetSpeed(0.5f);
        c->SetYRotation(yRotation);
        doc.AddElement(c, TRUE);
        return c;
    };

    CrossFlowParts parts;
    parts.sourceA = source("A1", -6.0f, 0.0f);
    parts.sourceB = source("P1", 0.0f, 6.0f);
    // The head-on type derives from the plain one, so the settings and links below serve both.
    CGLCrossConveyer* cross = headOn ? new CGLCrossConveyer2 : new CGLCrossConveyer;
    cross->SetSpeed(0.5f);
    cross->SetLength(2.0f);
    cross->SetBranchLength(2.0f);
    cross->SetBranch2BarCode("P1");
    cross->SetMergePriority(mergePriority);
    // Called once both line lengths are set, and before anything is linked to the crossing.
    cross->ComputeGeometry();
    add(cross, "CROSS_CONVEYER_", 0.0f, 0.0f);
    parts.cross = cross;
    parts.sink1 = new CGLPartSink;
    add(parts.sink1, "PART_SINK_", 6.0f, 0.0f);
    parts.sink2 = new CGLPartSink;
    add(parts.sink2, "PART_SINK_", 0.0f, -6.0f);

    // Branch belongs to the sending device and entry to the receiving one, both counted from 0.
    // With a conveyor between, the branch stays on the first link and the entry on the second,
    // while the conveyor's own ends use 0. For source B, entry 1 (merge 2) is therefore given on
    // the link from conveyor to crossing.
    auto chain = [&](CGLElement* from, CGLElement* to, int branch, int entry, CGLConveyer* between) {
        if (!between) {
            ConnectElements(from, to, branch, entry, 0);
            return;
        }
        ConnectElements(from, between, branch, 0, 0);
        ConnectElements(between, to, 0, entry, 0);
    };
    // The conveyor argument is evaluated before chain runs, so the conveyor is already in the
    // document when it is linked. The two on the z axis are turned by 90 degrees.
    chain(parts.sourceA, cross, 0, 0, conveyor(-3.0f, 0.0f, 0.0f));
    chain(parts.sourceB, cross, 0, 1, conveyor(0.0f, 3.0f, 90.0f));
    chain(cross, parts.sink1, 0, 0, conveyor(3.0f, 0.0f, 0.0f));
    chain(cross, parts.sink2, 1, 0, conveyor(0.0f, -3.0f, 90.0f));
    // The count is 9 with conveyors and 5 without.
    doc.SetRunningNumber(number);
    return parts;
}
