#include "common/PlannerTurnTableModel.h"

#include "common/DocTestSupport.h"
#include "common/ExampleModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

// The first conveyor's exit meets the table's entry (radius 0.7 before its centre); the second
// conveyor, turned anticlockwise, starts at the table's exit (0.7 to -z of its centre).
const PlannerTurnTablePlace kPlannerTurnTableLine[5] = {
    {32848, "PALLET_SOURCE_00001", -3.5f, 0.0f},
    {32780, "STRAIGHT_CONVEYER_00002", -1.7f, 0.0f},
    {33695, "TURNTABLE_00003", 0.0f, 0.0f},
    {32780, "STRAIGHT_CONVEYER_00004", 0.0f, -1.7f},
    {32821, "PART_SINK_00005", 0.0f, -3.5f},
};

void BuildPlannerTurnTableModel(CKorvexDoc& doc) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    FloorClickHost host;
    doc.SetHost(&host);
    CGLElement* line[5] = {};
    for (int i = 0; i < 5; ++i) {
        host.clickX = kPlannerTurnTableLine[i].x;
        host.clickZ = kPlannerTurnTableLine[i].z;
        line[i] = PlaceThroughAddCommand(doc, kPlannerTurnTableLine[i].command);
        if (!line[i]) {
            doc.SetHost(nullptr);
            return;
        }
    }
    // The table level with the conveyors, as typed into its sheet; the conveyor after it turned
    // anticlockwise, as its context menu's quarter turn does.
    line[2]->SetHeight(0.7f);
    line[2]->ApplyProperties();
    line[3]->SetYRotation(90.0f);
    for (int i = 0; i + 1 < 5; ++i) ConnectElements(line[i], line[i + 1], 0, 0, 0);
    doc.SetHost(nullptr);
    // Saved without the folder of the program that built it.
    doc.SetDeviceLibraryFolder("设备库\\");
}

std::vector<uint8_t> PlannerTurnTableModelBytes() { return SavedModelBytes(BuildPlannerTurnTableModel); }
