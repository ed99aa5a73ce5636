// A barcode route in a run of the headless host: boxes with barcode "P1" pass a code converter
// that gives them the destination its table maps "P1" to, then a barcode reader that logs them,
// and end at a part sink. The example model is this model saved.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "wms/GLBarcodeInfoConverter.h"
#include "wms/GLBarcodeReader.h"

namespace {

const char* const kExample = "barcode-route.emu";

// PART_SOURCE_00001 (a box every 2 s, barcode "P1") -> BARCORD_CONVERTER_00002 (barcode to
// destination, table "P1,SHIP-7") -> BARCODEREADER_00003 -> PART_SINK_00004; maximum step 1 s.
std::vector<uint8_t> BarcodeRouteBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    auto add = [&](CGLElement* e, const char* name, float x) { return AddNumberedElement(doc, number, e, name, x, 0.0f); };
    auto* source = static_cast<CGLPartSource*>(add(new CGLPartSource, "PART_SOURCE_00001", 0.0f));
    source->SetPartInterval(2.0f);
    source->SetBarcode("P1");
    auto* converter = static_cast<CGLBarcodeInfoConverter*>(add(new CGLBarcodeInfoConverter, "BARCORD_CONVERTER_00002", 2.0f));
    converter->SetItems(CGLBarcodeInfoConverter::kBarcode, CGLBarcodeInfoConverter::kDestination);
    converter->SetCode("P1", "SHIP-7");
    CGLElement* reader = add(new CGLBarcodeReader, "BARCODEREADER_00003", 3.0f);
    CGLElement* sink = add(new CGLPartSink, "PART_SINK_00004", 4.0f);
    CGLElement* chain[] = {source, converter, reader, sink};
    for (int i = 0; i + 1 < 4; ++i) {
        chain[i]->SetNextDevice(chain[i + 1]);
        chain[i + 1]->SetPreviousDevice(chain[i]);
    }
    doc.SetRunningNumber(number);
    doc.SetMaxStep(1.0);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

}  // namespace

TEST(BarcodeRouteRun, TheExampleIsTheModelBuiltInCode) { ExpectExampleIsModel(kExample, BarcodeRouteBytes()); }

TEST(BarcodeRouteRun, BoxesPassTheReaderToTheSinkWithTheConvertedDestination) {
    ScratchDir dir;
    int status = -1;
    const std::string out = RunHostProgram(
        dir, ExampleModelPath(kExample) + " --step 1 --seconds 10 --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    std::vector<std::pair<int, std::string>> expected;
    for (int second : {3, 5, 7, 9}) {
        expected.emplace_back(second, "BARCODEREADER_00003");
        expected.emplace_back(second, "PART_SINK_00004");
    }
    EXPECT_EQ(ArrivalLines(out), expected) << out;
    EXPECT_NE(out.find("4 loads made, 4 reached a sink"), std::string::npos) << out;

    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    CGLElement* sink = saved.FindElementByName("PART_SINK_00004");
    ASSERT_NE(sink, nullptr);
    int held = 0;
    for (CObject* o : *sink->GetChildList()) {
        auto* box = static_cast<CGLElement*>(o);
        EXPECT_EQ(box->GetDestination(), "SHIP-7") << box->GetName();
        EXPECT_EQ(box->GetBarcode(), "P1");
        ++held;
    }
    EXPECT_GT(held, 0);
    saved.OnCloseDocument();
}
