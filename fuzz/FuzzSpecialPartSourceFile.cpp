// The files a special part source builds its cartons from: a truck file (one line a kind of
// carton), as an in-track hands it over, or an order file (an input starting with "<"), read into
// the document's order database and then by the source whose name its sections give. The source
// releases its cartons to a sink for a few seconds; the model must still save and close, and no
// line may make more cartons than the source takes from one line.
#include <cstdint>
#include <string>

#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLSpecialPartSource.h"
#include "fuzz/FuzzSupport.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "wms/OrderFileDB.h"
#include "wms/ProductMasterDB.h"

namespace {

// P1: ten pieces an outer case, two an inner pack; P0: no pieces at all.
const char kProducts[] =
    "<ProductMasterList><productMaster><product name=\"P1\"/><data style=\"outer\">"
    "<size length=\"0.3\" width=\"0.2\" height=\"0.1\"/><baracount count=\"10\"/><simulation/></data>"
    "<data style=\"inner\"><size length=\"0.1\" width=\"0.1\" height=\"0.1\"/><baracount count=\"2\"/><simulation/>"
    "</data></productMaster><productMaster><product name=\"P0\"/><data style=\"outer\">"
    "<size length=\"0.3\" width=\"0.2\" height=\"0.1\"/><baracount count=\"0\"/><simulation/></data>"
    "</productMaster></ProductMasterList>";

bool IsOrderFile(const uint8_t* data, size_t size) {
    size_t i = 0;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) i = 3;
    while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
    return i < size && data[i] == '<';
}

size_t CountLines(const uint8_t* data, size_t size) {
    size_t lines = 1;
    for (size_t i = 0; i < size; ++i)
        if (data[i] == '\n' || data[i] == '\r') ++lines;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ui.SetKeyHeld(UiKey::Control, true);  // devices keep their built-in defaults
    const bool orders = IsOrderFile(data, size);
    const std::string path = fuzz::WriteScratchFile(orders ? "ORDER01.xml" : "TRUCK01.csv", data, size);
    const std::string products =
        fuzz::WriteScratchFile("products.xml", reinterpret_cast<const uint8_t*>(kProducts), sizeof(kProducts) - 1);

    CKorvexDoc doc;
    doc.GetProductMasterDB()->LoadFile(CString(products.c_str()));
    auto* source = new CGLSpecialPartSource(0.0f, 0.0f, 0.0f, "SP_PART_SOURCE_00002", 2, &doc);
    doc.AddElement(source, TRUE);
    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx("PART_SINK_00003", FALSE);
    sink->SetElementNumberOnly(3);
    sink->SetPosition(2.0f, 0.0f, 0.0f);
    doc.AddElement(sink, TRUE);
    ConnectElements(source, sink, 0, 0, 0);

    if (orders) {
        if (doc.GetOrderFileDB()->LoadOrderFile(CString(path.c_str()))) source->ReadDataFile(CString(path.c_str()));
    } else {
        source->LoadTruckFile(CString(path.c_str()));
    }
    // Every line's cartons are bounded (an order file has fewer lines than bytes).
    FUZZ_CHECK(size_t(source->GetWaitingLoads().GetCount()) <=
               (orders ? size : CountLines(data, size)) * size_t(CGLSpecialPartSource::kMaxCartonsPerLine));

    doc.OnFixedInterval();
    doc.SetFixedStep(0.5);
    doc.SetRunLength(0);
    doc.OnStartStop();
    for (int i = 0; i < 10 && doc.IsRunning(); ++i) doc.Tick(0.0);
    try {
        doc.SaveToBytes();
    } catch (const CArchiveException&) {
    }
    doc.OnCloseDocument();
    return 0;
}
