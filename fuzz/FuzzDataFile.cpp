// The text, XML and bitmap files that planners and other programs write for the model's devices:
// byte 0 chooses the reader, the rest is the file. Each reads over a small model and must end in
// its answer or its message, never in a crash, a hang or a leak; the model must still save.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/FirstFlowModel.h"
#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "core/GLElementCommands.h"
#include "devices/conveyors/sorters/CombinationConveyerXmlReader.h"
#include "devices/loads/sources/GLOriconSourceBlender.h"
#include "devices/loads/sources/LoadGenerationFiles.h"
#include "devices/storage/racks/RackXMLReader.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fuzz/FuzzSupport.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "gfx/Dib.h"
#include "logic/batch/GLBatchDeviceManager.h"
#include "logic/jobs/GLBypassPickingJM.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLKenpinKonpouJM.h"
#include "logic/jobs/GLWorkerSetupManager.h"
#include "logic/jobs/GLZoneManager.h"
#include "logic/rules/GLIntelligentDevice2.h"
#include "logic/rules/IpBarcodeFile.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/PickingRequestLine.h"
#include "worker/figures/GLAnimateMan.h"

namespace {

template <class T>
T* AddDevice(CKorvexDoc& doc, const char* name) {
    auto* device = new T;
    device->SetDeviceNameEx(name, FALSE);
    device->SetDocument(&doc);
    doc.AddElement(device, TRUE);
    return device;
}

// Reads every band and every record the files give, and looks their barcodes up.
void ReadGenerationFiles(CKorvexDoc& doc, const CString& path, bool boxLines) {
    CGLElement* source = static_cast<CGLElement*>(doc.GetModelList().GetHead());
    CLoadGenerationFiles files;
    files.m_lineForm = boxLines ? CLoadGenerationFiles::BOX_LINES : CLoadGenerationFiles::PALLET_LINES;
    files.m_bBarcodeRGB = boxLines;
    files.m_strDistributionFile = files.m_strGenerationFile = files.m_strBarcodeFile = path;
    float accumulated = 0.0f;
    for (int i = 0; i < 64; ++i) files.ReadNextDistributionBand(source, accumulated);
    for (int i = 0; i < 64; ++i) {
        files.m_bGenRecordReady = 0;
        files.ReadNextGenerationRecord(source);
        if (!files.m_bGenRecordReady) break;
        float size[6] = {};
        files.LookupBarcodeRecord(source, files.m_strRecBarcode, size[0], size[1], size[2], size[3], size[4], size[5]);
    }
    files.CloseFiles();
}

using Reader = std::function<void(CKorvexDoc&, const CString& path, const uint8_t* data, size_t size)>;

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        // 0: a job file with INCLUDE, comments and definition lines, then compiled.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            auto* jm = AddDevice<CGLJobManager>(doc, "JM");
            if (!jm->LoadJobFile(1, path, jm->m_listJobCommands1)) {
                // A refused file leaves the new manager's empty job.
                FUZZ_CHECK(jm->m_listJobCommands1.IsEmpty() && jm->m_listJobFileNotes[0].IsEmpty());
                return;
            }
            try {
                jm->CompileCommands(jm->m_listJobCommands1, true, true);
            } catch (...) {
                FUZZ_CHECK(jm->m_listJobInstructions.IsEmpty());
            }
            jm->ClearJobInstructions();
        },
        // 1: the job manager's batch data file.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            AddDevice<CGLJobManager>(doc, "JM")->ReadDataFile(path);
        },
        // 2: the rack-combination file.
        [](CKorvexDoc&, const CString& path, const uint8_t*, size_t) {
            RackXMLReader reader(path);
            reader.Read();
            if (!reader.IsLoaded()) return;
            FUZZ_CHECK(reader.GetHeights().GetSize() == reader.GetLevelNum());
        },
        // 3: the combination-conveyor parameter file.
        [](CKorvexDoc&, const CString& path, const uint8_t*, size_t) {
            CCombinationConveyerXmlReader reader(path);
            reader.Read();
        },
        // 4: the zone file.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            AddDevice<CGLZoneManager>(doc, "ZM")->LoadZoneFile(path);
        },
        // 5: the linear track system's stock file.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            AddDevice<CGLLinearTrackSystem>(doc, "LT")->LoadStockFile(path);
        },
        // 6: the IP device's property file.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            AddDevice<CGLIntelligentDevice2>(doc, "IP")->ReadPropertyFile(path);
        },
        // 7: the IP device's barcode file, looked up by the first barcode and by one it lacks.
        [](CKorvexDoc&, const CString& path, const uint8_t*, size_t) {
            CIpBarcodeFile file;
            const std::vector<CString>* values = nullptr;
            file.Find(path, "A1", &values);
            file.Find(path, "", &values);
        },
        // 8: a picking job request file, read the three ways.
        [](CKorvexDoc& doc, const CString&, const uint8_t* data, size_t size) {
            CPickingRequestLine request;
            request.SetDocument(&doc);
            request.SetText(CString(fuzz::WriteScratchFile("E1010101.dat", data, size).c_str()));
            request.SetFilter("A-1");
            CStringList out;
            request.ReadRequestLines(out);
            request.ReadFilteredLines(out);
            request.ReadLocationPrefixes(out);
        },
        // 9: a bitmap.
        [](CKorvexDoc&, const CString&, const uint8_t* data, size_t size) {
            CDib dib;
            dib.LoadMemory(data, size);
            if (dib.IsEmpty()) return;
            FUZZ_CHECK(dib.HasPowerOfTwoSize());
        },
        // 10: the stock pallet data file.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            auto* manager = AddDevice<CGLStockPalletManager>(doc, "SP");
            manager->SetStockDataFile(path);
            manager->LoadDataFile();
        },
        // 11: the worker setup file.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            auto* manager = AddDevice<CGLWorkerSetupManager>(doc, "WS");
            manager->SetSetupFile(path);
            manager->LoadSetupFile();
        },
        // 12: the batch device manager's schedule file.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            auto* manager = AddDevice<CGLBatchDeviceManager>(doc, "BM");
            manager->SetDataFileName(path);
            manager->ReadScheduleFile();
        },
        // 13: the inspection and packing time file.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            auto* manager = AddDevice<CGLKenpinKonpouJM>(doc, "KK");
            manager->SetTimeFileName(path);
            if (manager->LoadTimeFile()) manager->QueryJobTime("A", 3);
        },
        // 14: an element command file.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            CObList messages;
            LoadCommandFile(doc.FindElementByName("CONVEYER_00002"), path, messages, TRUE);
            for (CObject* o : messages) delete o;
        },
        // 15, 16: a source's distribution, generation and barcode files, in both line forms.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) { ReadGenerationFiles(doc, path, false); },
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) { ReadGenerationFiles(doc, path, true); },
        // 17: an animated worker's script file, line by line.
        [](CKorvexDoc&, const CString& path, const uint8_t*, size_t size) {
            FILE* file = std::fopen(path.c_str(), "rb");
            if (!file) return;
            CString line;
            size_t lines = 0;
            while (ReadWorkerScriptLine(file, line)) FUZZ_CHECK(++lines <= size);
            std::fclose(file);
        },
        // 18: the folding-container blender's barcode file.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            auto* blender = AddDevice<CGLOriconSourceBlender>(doc, "OB");
            blender->SetBarcodeFileName(path);
            CStringArray fields;
            blender->FindBarcodeRecord("A1", fields);
            blender->FindBarcodeRecord("", fields);
        },
        // 19: the bypass picking manager's picking data file.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            AddDevice<CGLBypassPickingJM>(doc, "BP")->ReadDataFile(path);
        },
        // 20: an order file, loaded twice (the second is refused), classified and looked up; the
        // model with its orders reopens into the same bytes.
        [](CKorvexDoc& doc, const CString& path, const uint8_t*, size_t) {
            COrderFileDB& orders = *doc.GetOrderFileDB();
            if (!orders.LoadOrderFile(path)) {
                FUZZ_CHECK(orders.GetOrderInfoCount() == 0);
                return;
            }
            FUZZ_CHECK(!orders.LoadOrderFile(path) && orders.GetOrderInfoCount() == 1);
            orders.ClassifyByPurpose();
            orders.SumShipmentQuantity("", "");
            if (CObList* lines = orders.FindOrderLines("", "L1"))
                for (CObject* line : *lines) {
                    int destination = 0, route = 0;
                    orders.RecordDelivery(static_cast<COrderData*>(line), &destination, &route);
                }
            const std::vector<uint8_t> saved = doc.SaveToBytes();
            CKorvexDoc back;
            FUZZ_CHECK(back.LoadFromBytes(saved) && back.SaveToBytes() == saved);
            back.OnCloseDocument();
        },
    };
    return readers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::ScratchFolder();
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ui.SetKeyHeld(UiKey::Control, true);  // devices keep their built-in defaults
    const Reader& read = Readers()[data[0] % Readers().size()];
    const std::string path = fuzz::WriteScratchFile("data.txt", data + 1, size - 1);
    CKorvexDoc doc;
    BuildFirstFlowModel(doc);
    read(doc, CString(path.c_str()), data + 1, size - 1);
    try {
        doc.SaveToBytes();
    } catch (const CArchiveException&) {
    }
    doc.OnCloseDocument();
    return 0;
}
