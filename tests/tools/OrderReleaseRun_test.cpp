// korvex-run with an order release scheduler: the scheduler hands three order files to a pallet
// source at their planned date-times; the source makes one pallet per order line and reports each
// order done, which arms the next one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "wms/InTrackScheduleInfo.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"

namespace {

COrderInfo* Order(const char* id, std::vector<const char*> barcodes) {
    auto* order = new COrderInfo(id, "shipment", "", "01");
    auto* section = new COrderSection("", "", "XML_SCHEDULER_00001", "PALLET_SOURCE_00002", "01");
    auto* list = new CObList;
    for (const char* barcode : barcodes) {
        auto* line = new COrderData;
        line->SetProductID("P1");
        line->SetBarCode(barcode);
        line->SetDestination("D");
        list->AddTail(line);
    }
    section->AddOrderList(CString(id) + "-L", list);
    order->m_listDeviceOutOrder.AddTail(section);
    return order;
}

COleDateTime HalfPast(int second) {
    return COleDateTime(1998, 1, 1, 8, 0, second) + COleDateTimeSpan(0.5 / 86400.0);
}

// XML_SCHEDULER_00001 linking PALLET_SOURCE_00002 (every 3 s) on "ControlConnect1", the source
// into PART_SINK_00003; orders A (3 lines), B (1) and C (2) planned at 08:00:04.5, 08:00:09.5
// and 08:00:30.5; start 1998-01-01 08:00:00, maximum step 1 s.
std::vector<uint8_t> OrderReleaseBytes() {
    ScratchDir scratch;
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    auto* scheduler = new CGLOrderScheduler;
    AddNumberedElement(doc, number, scheduler, "XML_SCHEDULER_00001", 0.0f, 2.0f);
    auto* source = new CGLPalletSource;
    source->SetInterval(3.0f);
    source->SetLoadCount(0);
    AddNumberedElement(doc, number, source, "PALLET_SOURCE_00002", 0.0f, 0.0f);
    auto* sink = new CGLPartSink;
    AddNumberedElement(doc, number, sink, "PART_SINK_00003", 3.0f, 0.0f);
    ConnectElements(source, sink, 0, 0, 0);
    scheduler->AddControlLink1("ControlConnect1", source);
    source->AddControlLink2("ControlConnect1", scheduler);
    doc.GetOrderFileDB()->AddOrderInfo("orders\\A.xml", Order("A", {"A1", "A2", "A3"}));
    doc.GetOrderFileDB()->AddOrderInfo("orders\\B.xml", Order("B", {"B1"}));
    doc.GetOrderFileDB()->AddOrderInfo("orders\\C.xml", Order("C", {"C1", "C2"}));
    doc.SetStartDateTime(COleDateTime(1998, 1, 1, 8, 0, 0));
    doc.ResetClock();
    scheduler->AddScheduleEntry(HalfPast(4), "orders\\A.xml", "PALLET_SOURCE_00002");
    scheduler->AddScheduleEntry(HalfPast(9), "orders\\B.xml", "PALLET_SOURCE_00002");
    scheduler->AddScheduleEntry(HalfPast(30), "orders\\C.xml", "PALLET_SOURCE_00002");
    doc.SetRunningNumber(number);
    doc.SetMaxStep(1.0);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

}  // namespace

TEST(KorvexRunOrderRelease, OrdersAreReleasedAtTheirTimesAndEachAfterThePreviousFinished) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("model.emu"), OrderReleaseBytes()));
    int status = 0;
    const std::string out =
        RunHostProgram(dir, dir.file("model.emu") + " --step 1 --seconds 60 --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("6 loads made, 6 reached a sink"), std::string::npos) << out;
    // A at 08:00:05 (three pallets), B the step after A finished, C at 08:00:31.
    std::vector<int> arrivals;
    size_t from = 0;
    for (size_t end; (end = out.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::vector<std::string> f = EventFields(out.substr(from, end - from));
        if (f.size() > 5 && f[4] == "ARRIVE" && f[5] == "PART_SINK_00003") arrivals.push_back(SecondOfDay(f[2]) - 8 * 3600);
    }
    EXPECT_EQ(arrivals, (std::vector<int>{8, 11, 14, 17, 33, 36})) << out;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("out.emu"), bytes));
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    auto* scheduler = DynamicDownCast<CGLOrderScheduler>(doc.FindElementByName("XML_SCHEDULER_00001"));
    ASSERT_NE(scheduler, nullptr);
    ASSERT_NE(scheduler->GetSchedule("PALLET_SOURCE_00002"), nullptr);
    ASSERT_EQ(scheduler->GetSchedule("PALLET_SOURCE_00002")->GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scheduler->GetEntry("PALLET_SOURCE_00002", i)->m_nState, 2) << i;
    doc.OnCloseDocument();
}
