#include "common/CarLoopModel.h"

#include "common/ExampleModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

void BuildCarLoopModel(CKorvexDoc& doc) {
    // Ctrl held: the devices keep their built-in defaults instead of the per-type settings file.
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);

    int number = 0;
    CGLCarTrackBase* tracks[4] = {};
    const char* names[4] = {"T1", "T2", "T3", "T4"};
    for (int i = 0; i < 4; ++i) {
        tracks[i] = new CGLCarTrackBase;
        tracks[i]->SetLength(4.0f);
        AddNumberedElement(doc, number, tracks[i], names[i], 4.0f * float(i), 0.0f);
    }
    for (int i = 0; i < 4; ++i) ConnectElements(tracks[i], tracks[(i + 1) % 4], 0, 0, 0);
    doc.SetRunningNumber(number);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    doc.SelectElement(tracks[0]);
    commands.Execute(32847);
}

std::vector<uint8_t> CarLoopModelBytes() {
    CKorvexDoc doc;
    BuildCarLoopModel(doc);
    // The new-model default names the program's own folder; the example must not depend on it.
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}
