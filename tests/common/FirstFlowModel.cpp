#include "common/FirstFlowModel.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/SparseWarehouse.h"
#include "core/doc/KorvexDoc.h"
#include "core/ConnectElements.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "core/doc/ViewStateRecord.h"

void BuildFirstFlowModel(CKorvexDoc& doc) {
    // Ctrl held: the devices keep their built-in defaults instead of the per-type settings file.
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);

    int number = 0;
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(++number);
    source->SetInterval(10.0f);
    source->SetPosition(0.0f, 0.0f, -0.5f);
    doc.AddElement(source, TRUE);

    // The source's block spans x 0..1 and the sink's 13..14 (both placed by a corner); each
    // conveyor is placed by its centre, so the three run end to end from 1 to 13.
    CGLElement* previous = bench::AddConveyorRun(doc, source, 3, 3.0f, 0.0f, 4.0f, 0.8f, number);
    bench::AddSinkAfter(doc, previous, 13.0f, -0.5f, number);
    doc.SetRunningNumber(number);

    // One window looking down on the line from its side.
    auto view = std::make_unique<CViewStateRecord>();
    view->m_fTargetX = 7.5f;
    view->m_fTargetY = 0.0f;
    view->m_fTargetZ = 0.5f;
    view->m_fDistance = 22.0f;
    view->m_fElevation = 35.0f;
    view->m_fAzimuth = 0.0f;
    view->m_rcNormalPosition[2] = 800;
    view->m_rcNormalPosition[3] = 600;
    doc.GetSavedViews().push_back(std::move(view));
}

std::vector<uint8_t> FirstFlowModelBytes() {
    CKorvexDoc doc;
    BuildFirstFlowModel(doc);
    // The new-model default names the program's own folder; the example must not depend on it.
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

std::vector<uint8_t> FirstFlowLibraryBytes() {
    CKorvexDoc source;
    BuildFirstFlowModel(source);
    for (const char* name : {"CONVEYER_00002", "CONVEYER_00003"}) source.SelectElement(source.FindElementByName(name));
    CArchive out;
    source.CopySelection(out);
    std::vector<uint8_t> bytes = out.TakeBuffer();
    source.OnCloseDocument();
    return bytes;
}

std::string SourceTreeFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    // The test program sits in <build>/tests; the build's cache names the source tree.
    for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
        std::ifstream cache(dir / "CMakeCache.txt");
        std::string line;
        const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        while (std::getline(cache, line))
            if (line.rfind(key, 0) == 0) return line.substr(key.size());
    }
    return "";
}
