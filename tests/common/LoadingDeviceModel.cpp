/*
 * Lays out a container line from source to sink around a loading device, then links an ID manager
 * to the source and a batch operator to the device. Two local helpers create or name the elements
 * and add them to the document; connections follow once all of them exist. Last, a two-record
 * batch file is written for the device to find. The returned struct points at the elements a test
 * works with, and nothing here deletes them.
 */
#include "common/LoadingDeviceModel.h"

#include <string>
#include <vector>

#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLNizumiDevice.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "logic/batch/GLBatchOperator.h"

namespace {

// At 2 m/s the 10 m take a load 5 s when nothing holds it up.
CGLConveyer* AddConveyor(CKorvexDoc& doc, float x, const char* name, int number) {
    auto* conveyor = new CGLConveyer(x, 0.0f, 0.0f, name, number, &doc);
    conveyor->SetLength(10.0f);
    conveyor->SetSpeed(2.0f);
    doc.AddElement(conveyor, TRUE);
    return conveyor;
}

// Returns the pointer in its own type, so a new device can be created, added and stored in the
// model in one statement.
template <class T>
T* AddNamed(CKorvexDoc& doc, T* element, const char* name, int number, float x) {
    element->SetDeviceNameEx(name, FALSE);
    element->SetElementNumberOnly(number);
    element->SetPosition(x, 0.0f, 0.0f);
    doc.AddElement(element, TRUE);
    return element;
}

} // namespace

// The batch file's path is worked out from the document, so any model folder the test wants has to
// be set before this call.
LoadingDeviceModel BuildLoadingDeviceModel(CKorvexDoc& doc, CGLElement* source) {
    LoadingDeviceModel model;
    doc.SetMaxStep(1.0);
    model.source = AddNamed(doc, source, "SOURCE_00001", 1, 0.0f);
    CGLConveyer* in = AddConveyor(doc, 1.0f, "CONVEYER_00002", 2);
    model.device = AddNamed(doc, new CGLNizumiDevice, "NIZUMI_DEVICE_00003", 3, 11.5f);
    CGLConveyer* out = AddConveyor(doc, 12.5f, "CONVEYER_00004", 4);
    model.sink = AddNamed(doc, new CGLPartSink, "PART_SINK_00005", 5, 23.0f);
    model.sink->SetInterval(100.0f);
    model.batchOperator = AddNamed(doc, new CGLBatchOperator, "BATCH_OPERATOR_00006", 6, 11.5f);
    auto* ids = AddNamed(doc, new CGLPalletIDManager, "PALLET_ID_MANAGER_00007", 7, -2.0f);
    // These settings have to yield the barcodes written in the batch file below, OC000001 and
    // OC000002; change one side and the records no longer match the containers.
    ids->SetHeader("OC");
    ids->SetHeaderUsed(1);
    ids->SetPalletId("0");
    doc.SetRunningNumber(7);

    ConnectElements(source, in, 0, 0, 0);
    ConnectElements(in, model.device, 0, 0, 0);
    ConnectElements(model.device, out, 0, 0, 0);
    ConnectElements(out, model.sink, 0, 0, 0);
    // The link is entered at both ends under one name, as is the batch operator's below.
    source->AddControlLink1("IDManagerConnect", ids);
    ids->AddControlLink2("IDManagerConnect", source);
    model.batchOperator->AddControlLink1("ControlConnect1", model.device);
    model.device->AddControlLink2("ControlConnect1", model.batchOperator);

    // 14 fields a record: ID, -, sort code, location, container, -, -, -, product, pieces, folding
    // containers, division texts 1 to 3.
    const std::string text = "A1,x,SC,A-01-01-01,OC000001,x,x,x,P100,9,2,K1,K2,K3\r\n"
                             "A2,x,SC,A-01-01-02,OC000002,x,x,x,P200,5,0,K1,K2,K3\r\n";
    // Beside the model, where the device looks for a file named without a folder.
    fw::WriteFileBytes(ModelFilePath(&doc, kLoadingBatchFile).str(), std::vector<uint8_t>(text.begin(), text.end()));
    return model;
}
