/*
 * Lays out a source, a feed conveyor, a traverser, a second conveyor and a sink, then links them
 * in the order the pallets travel. The traverser's two sections are not constructed here: document
 * commands add them while the traverser is selected, and they are then found by name. Those names
 * contain running numbers, so the document must start empty and the order of creation must stay as
 * it is.
 */
#include "common/PlannerTraverserModel.h"

#include "common/ExampleModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/lifting/GLTraverser.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {
constexpr UINT kAddInputSection = 32841, kAddOutputSection = 32842;
}  // namespace

void BuildPlannerTraverserModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    int number = 0;
    auto* source = new CGLPalletSource;
    source->SetInterval(60.0f);
    source->SetLength(1.0f);
    source->SetWidth(1.0f);
    // Names a section that does not exist yet; the output command below creates it, and the text
    // must match the name it gets.
    source->SetDestination("OUTPUT_00005");
    AddNumberedElement(doc, number, source, "PALLET_SOURCE_00001", -4.35f, -1.05f);
    // Placed by its centre: 2.0 long at x -2.35, it covers -3.35 to -1.35. The source's x of -4.35
    // plus its length of 1.0 gives the same -3.35.
    auto* feed = new CGLConveyer(-2.35f, 0.0f, -0.55f, "STRAIGHT_CONVEYER_00002", ++number, &doc);
    feed->SetLength(2.0f);
    doc.AddElement(feed, TRUE);
    auto* traverser = new CGLTraverser;
    AddNumberedElement(doc, number, traverser, "TRAVERSER_00003", 0.0f, 0.0f);
    traverser->SetYRotation(90.0f);
    // The commands number what they add from the document's counter, so it has to know that 1 to 3
    // are taken.
    doc.SetRunningNumber(number);

    // The sections through the traverser's pop-up commands, as a planner adds them.
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // Input comes first, so it becomes number 4 and output number 5. The traverser is selected
    // anew for each command, whatever the one before left selected.
    for (UINT command : {kAddInputSection, kAddOutputSection}) {
        doc.ClearSelection();
        doc.SelectElement(traverser);
        commands.Execute(command);
    }
    doc.ClearSelection();
    // Takes the counter back after the commands, so that the next conveyor becomes number 6.
    number = doc.GetRunningNumber();
    CGLElement* input = doc.FindElementByName("INPUT_00004");
    CGLElement* output = doc.FindElementByName("OUTPUT_00005");

    auto* away = new CGLConveyer(3.35f, 0.0f, -9.45f, "STRAIGHT_CONVEYER_00006", ++number, &doc);
    away->SetLength(2.0f);
    doc.AddElement(away, TRUE);
    auto* sink = new CGLPartSink;
    AddNumberedElement(doc, number, sink, "PART_SINK_00007", 4.35f, -9.95f);
    ConnectElements(source, feed, 0, 0, 0);
    // A section that was not found leaves its link out without stopping the build.
    if (input) ConnectElements(feed, input, 0, 0, 0);
    if (output) ConnectElements(output, away, 0, 0, 0);
    ConnectElements(away, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
    // Saved without the folder of the program that built it.
    doc.SetDeviceLibraryFolder("设备库\\");
}

std::vector<uint8_t> PlannerTraverserModelBytes() { return SavedModelBytes(BuildPlannerTraverserModel); }
