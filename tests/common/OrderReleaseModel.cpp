/*
 * Sets up a scheduler, a pallet source and a sink, then files three orders and plans their
 * release. The parts find each other by text: device names, order file paths and the control link
 * name are repeated as literals and must match wherever they occur. The helpers build the orders
 * and the release times.
 */
#include "common/OrderReleaseModel.h"

#include "common/ExampleModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"

namespace {

// Makes an order with one section and one line per barcode: "A" with three barcodes gives list
// "A-L" of three lines. The lines hang in the list, the list in the section and the section in the
// order, so the returned pointer leads to everything allocated here.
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

// Date values count in days, so half a second is 0.5 / 86400. The constructor takes whole seconds,
// hence the added span: HalfPast(4) is 08:00:04.5.
COleDateTime HalfPast(int second) {
    return COleDateTime(1998, 1, 1, 8, 0, second) + COleDateTimeSpan(0.5 / 86400.0);
}

}  // namespace

void BuildOrderReleaseModel(CKorvexDoc& doc) {
    // Ctrl held: the devices keep their built-in defaults instead of the per-type settings file.
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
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
    // The link is entered at both ends under the same name, once for each direction.
    scheduler->AddControlLink1("ControlConnect1", source);
    source->AddControlLink2("ControlConnect1", scheduler);
    doc.GetOrderFileDB()->AddOrderInfo("orders\\A.xml", Order("A", {"A1", "A2", "A3"}));
    doc.GetOrderFileDB()->AddOrderInfo("orders\\B.xml", Order("B", {"B1"}));
    doc.GetOrderFileDB()->AddOrderInfo("orders\\C.xml", Order("C", {"C1", "C2"}));
    doc.SetStartDateTime(COleDateTime(1998, 1, 1, 8, 0, 0));
    // Follows SetStartDateTime so that the new start is in place when the clock is reset.
    doc.ResetClock();
    // The path repeats the one the order was filed under above.
    scheduler->AddScheduleEntry(HalfPast(4), "orders\\A.xml", "PALLET_SOURCE_00002");
    scheduler->AddScheduleEntry(HalfPast(9), "orders\\B.xml", "PALLET_SOURCE_00002");
    scheduler->AddScheduleEntry(HalfPast(30), "orders\\C.xml", "PALLET_SOURCE_00002");
    doc.SetRunningNumber(number);
    doc.SetMaxStep(1.0);
}

std::vector<uint8_t> OrderReleaseModelBytes() {
    CKorvexDoc doc;
    BuildOrderReleaseModel(doc);
    // The new-model default names the program's own folder; the example must not depend on it.
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}
