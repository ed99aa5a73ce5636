/*
 * Builds a line of message device, conveyor and sink, either in a caller's document or in a
 * temporary one that is returned as saved bytes. One local counter numbers the devices and ends up
 * as the document's running number.
 */
#include "common/MessageHostModel.h"

#include "comm/GLMessageDevice.h"
#include "common/ExampleModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

void BuildMessageHostModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    // The host is declared first so that it outlives the scope referring to it.
    ScopedUiHost scoped(host);
    int number = 0;
    auto* device = new CGLMessageDevice;
    device->SetDeviceType("CLIENTSOCKET");
    device->SetServerName("127.0.0.1");
    device->SetSendPortNo(10000);
    device->SetReceivePortNo(10001);
    device->SetAutoConnectFlag(1);
    AddNumberedElement(doc, number, device, "MD1", -1.0f, 0.0f);
    // The conveyor gets its number from its constructor and goes in through AddElement, so the
    // counter is advanced by hand.
    ++number;
    auto* conveyor = new CGLConveyer(5.0f, 0.0f, 0.0f, "CV1", number, &doc);
    conveyor->SetLength(10.0f);
    conveyor->SetSpeed(0.5f);
    doc.AddElement(conveyor, TRUE);
    auto* sink = new CGLPartSink;
    AddNumberedElement(doc, number, sink, "SINK1", 10.0f, -0.5f);
    ConnectElements(device, conveyor, 0, 0, 0);
    ConnectElements(conveyor, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
    // Saved without the folder of the program that built it.
    doc.SetDeviceLibraryFolder("设备库\\");
}

std::vector<uint8_t> MessageHostModelBytes() {
    CKorvexDoc doc;
    BuildMessageHostModel(doc);
    return doc.SaveToBytes();
}
