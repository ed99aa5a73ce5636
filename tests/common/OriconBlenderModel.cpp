/*
 * Builds a blender line with an input conveyor and prepares three containers for a test to feed
 * in. The names rest on a fixed numbering: blender 1, the conveyor and sink from
 * AddConveyorIntoSink next, input conveyor 4. The returned struct gives access to the parts
 * through plain pointers.
 */
#include "common/OriconBlenderModel.h"

#include "common/SourceRunModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/sources/GLOriconSourceBlender.h"
#include "devices/loads/sinks/GLPartSink.h"

OriconBlenderModel BuildOriconBlenderModel(CKorvexDoc& doc) {
    OriconBlenderModel model;
    doc.SetMaxStep(1.0);
    model.blender = new CGLOriconSourceBlender;
    model.blender->SetDeviceNameEx("ORICON_SOURCE_BLENDER_00001", FALSE);
    model.blender->SetElementNumberOnly(1);
    model.blender->SetInterval(2.0f);
    doc.AddElement(model.blender, TRUE);
    AddConveyorIntoSink(doc, model.blender);
    // The helper creates the sink, so it is fetched by name; the pointer stays null if no element
    // has that name.
    model.sink = static_cast<CGLPartSink*>(doc.FindElementByName("PART_SINK_00003"));
    if (model.sink) model.sink->SetInterval(100.0f);
    model.input = new CGLConveyer(-10.0f, 0.0f, 0.0f, "CONVEYER_00004", 4, &doc);
    model.input->SetLength(10.0f);
    model.input->SetSpeed(2.0f);
    doc.AddElement(model.input, TRUE);
    ConnectElements(model.input, model.blender, 0, 0, 0);
    doc.SetRunningNumber(4);
    // Gives 4, 5 and 6 pieces for i = 0, 1 and 2; only the last gets pick state 1.
    for (int i = 0; i < 3; ++i) model.incoming.push_back(MakeIncomingContainer(doc, 4 + i, i == 2 ? 1 : 0));
    return model;
}

CGLOricon* MakeIncomingContainer(CKorvexDoc& doc, int pieces, int pickState) {
    CString name;
    // Returns the number and fills in the name, which tells containers apart although they share a
    // barcode.
    const int number = doc.MakeUniqueName("ORICON_BOX_", name);
    auto* oricon = new CGLOricon(0, 0, 0, name, number, &doc, nullptr);
    oricon->SetDimensions(0.4f, 0.3f, 0.3f);
    doc.AddElement(oricon, TRUE);
    oricon->SetBarcode("B1");
    auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
    carton->SetProductCode("P");
    carton->SetQuantity(pieces);
    oricon->AcceptLoad(carton);
    oricon->SetPickState(pickState);
    return oricon;
}
