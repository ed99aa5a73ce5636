// The special part source's cartons from the order files of the document's order database: the
// device-in, device-out and arrival sections that name the source, one or more cartons per order
// line through the product master, slip quantities for the slip manager and the expected order
// lists of the linked stocks.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/TextHelpers.h"
#include "core/log/EventLog.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/sources/GLSpecialPartSource.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/UiHost.h"
#include "wms/Denpyou.h"
#include "wms/GLDenpyouKanriMgr.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"
#include "wms/ProductMasterDB.h"

namespace {

// NotifyStocksOfOrder looks for the stocks among the links on this port.
constexpr const char* kStockPort = "ControlConnect2";
const char* const kText508 = "商品管理文件的STYLE的散件数有不恰当的值(负值)。";
const char* const kText606 = "未能读取计划管理器里设定的XML文件[%s%s]。";

// The order's section lists, by their index in the order's field order.
constexpr int kDeviceOutSections = 2;
constexpr int kDeviceInSections = 5;
constexpr int kArrivalSections = 16;

// A list destination of stock, bank, bay and level (11 characters with dashes) written again with
// dashes (device-in) or without (device-out); any other text stands unchanged.
CString RewriteListDestination(const CString& to, bool deviceIn) {
    // The eleven characters are two for the stock, three pairs of digits and three dashes. Stock
    // A1, bank 2, bay 3, level 4 comes out as A1-02-03-04 for device-in and as A1020304 for
    // device-out.
    if (to.GetLength() != 11) return to;
    CString stock;
    int bank = 0, bay = 0, level = 0;
    ParseStockLocation(to, stock, bank, bay, level);
    return deviceIn ? FormatString("%s-%02d-%02d-%02d", stock.c_str(), bank, bay, level)
                    : FormatString("%s%02d%02d%02d", stock.c_str(), bank, bay, level);
}

// What every carton made for an order line takes: its item count as its quantity, the line's
// product ticket and pack unit, the order and the key it is filed under, and its loading position.
void LabelLineCarton(CGLBoxOfCarton* carton, COrderData* line, const CString& orderId, const CString& key,
                     const CString& position) {
    // The count is read before the setters run, so the quantity written back is the one the carton
    // held on entry.
    const int count = carton->GetItemCount();
    carton->SetTicketNumber(line->GetProductIDExt());
    carton->SetQuantity(count);
    carton->GetPackUnitInfo(line->GetStyle());
    carton->SetSequenceId(orderId);
    carton->SetExtraText1(key);
    carton->SetLoadingPosition(position);
}

}  // namespace

// Answers 0 when the read failed, -1 when it succeeded without queuing a carton, and 1 when
// cartons were added. The outcome is told by comparing the length of the waiting list before and
// after, so cartons left from an earlier file do not count as new.
int CGLSpecialPartSource::ReadDataFile(CString path) {
    // Stored before the read starts, because RefuseOversizedOrderLine takes the file name for its
    // log entry and message from this field.
    m_strDataFileName = path;
    const int before = m_lstWaitingLoads.GetCount();
    if (!ReadOrderSections(path)) return 0;
    if (m_lstWaitingLoads.GetCount() == before) return -1;  // taken, and nothing to wait for
    WakeUp();
    return 1;
}

// Splits a quantity into cartons of at most one unit count each and appends them to made. On
// false, made may already hold cartons, and the caller has to take them over.
bool CGLSpecialPartSource::MakeProductCartons(const CString& product, int quantity, int style,
                                             std::vector<CGLBoxOfCarton*>& made) {
    CProductMasterDB* master = m_pDocument ? m_pDocument->GetProductMasterDB() : nullptr;
    const int unit = master ? master->GetUnitCount(product, style) : 0;
    // A missing document or master also gives unit 0 and ends here, so master is not null in the
    // loop below, and each full carton lowers the quantity by at least 1.
    if (unit < 1) {
        UiMessageBox(kText508, MB_OK);
        return false;
    }
    // With a unit of 10, a quantity of 25 makes cartons of 10, 10 and 5, and 20 makes two of 10.
    // The test stands at the end, so a quantity of 0 or less still makes one carton, which carries
    // that quantity.
    do {
        CGLBoxOfCarton* carton = master->CreateCarton(product, m_pDocument);
        if (!carton) return false;
        const int count = quantity < unit ? quantity : unit;
        quantity -= count;
        carton->SetQuantity(count);
        made.push_back(carton);
    } while (quantity >= 1);
    return true;
}

// True means the line is to be skipped: it has been logged and shown, and both callers go on with
// the next line. The check runs before a carton is made, so a refused line leaves nothing behind
// in the queue or on the slip.
bool CGLSpecialPartSource::RefuseOversizedOrderLine(COrderData* line) {
    CProductMasterDB* master = m_pDocument ? m_pDocument->GetProductMasterDB() : nullptr;
    const int unit = master ? master->GetUnitCount(line->GetProductID(), line->GetStyle()) : 0;
    if (unit < 1) return false;  // MakeProductCartons gives message 508
    // Widened to 64 bits so that adding unit - 1 to a quantity near the int limit cannot overflow.
    const int64_t quantity = line->GetQuantity();
    // Rounds up to the number of cartons the loop in MakeProductCartons would make: 25 with a unit
    // of 10 gives 34 / 10 = 3. Quantities up to one unit, 0 and negative ones included, count as
    // the one carton that loop makes at least.
    const int64_t cartons = quantity <= unit ? 1 : (quantity + unit - 1) / unit;
    if (cartons <= kMaxCartonsPerLine) return false;
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_READ, this,
                                     FormatString(" Error : %s : product %s quantity %lld makes %lld cartons, at most %d a line. ",
                                                  m_strDataFileName.c_str(), line->GetProductID().c_str(),
                                                  (long long)quantity, (long long)cartons, kMaxCartonsPerLine));
    CString folder, file, extension;
    SplitFilePath(m_strDataFileName, folder, file, extension);
    UiMessageBox(FormatString(kText606, file.c_str(), extension.c_str()), MB_OK);
    return true;
}

// Queues the cartons of one device-in or device-out line and books its quantity on the slip. False
// ends the whole read; a refused line answers true. last moves on with each queued carton and
// keeps its earlier value when the line adds none.
bool CGLSpecialPartSource::AddOrderLineCartons(COrderData* line, const CString& orderId, const CString& key,
                                               const CString& listTo, const CString& listGroup, int slipMode,
                                               CDenpyou& slip, bool deviceIn, CGLBoxOfCarton*& last) {
    if (RefuseOversizedOrderLine(line)) return true;
    const int quantity = line->GetQuantity();
    const CString lineGroup = line->GetGroup(), lineTo = line->GetTo();
    // Mode 0 books the quantity under the group of the list, mode 1 under the group of the line.
    // Another mode, or an empty group, books nothing, and a slip left without items is not
    // registered.
    if (slipMode == 0 && !listGroup.IsEmpty()) slip.AddItem(listGroup, quantity);
    if (slipMode == 1 && !lineGroup.IsEmpty()) slip.AddItem(lineGroup, quantity);
    std::vector<CGLBoxOfCarton*> made;
    const bool complete = MakeProductCartons(line->GetProductID(), quantity, line->GetStyle(), made);
    const CString position = RewriteListDestination(listTo, deviceIn);
    for (CGLBoxOfCarton* carton : made) {
        LabelLineCarton(carton, line, orderId, key, position);
        carton->SetGroupText(listGroup);
        CString shop = lineGroup, root = lineTo;
        carton->GetAttribute(1, "Shop", &shop);
        carton->SetShiwakeCode(lineGroup);
        carton->GetAttribute(1, "Root", &root);
        carton->SetDestination(lineTo);
        carton->SetParent(this);
        m_lstWaitingLoads.AddTail(carton);
        last = carton;
    }
    // The cartons made before a failure are queued before the run stops.
    if (!complete) StopRun();
    return complete;
}

// An empty text in the line leaves the carton's own value in place, so the line overrides just
// what it states.
void CGLSpecialPartSource::ApplyOrderLineTexts(CGLBoxOfCarton* carton, COrderData* line) {
    if (!carton || !line) return;
    if (!line->GetRoute().IsEmpty()) carton->SetRouteText(line->GetRoute());
    if (!line->GetDestination().IsEmpty()) carton->SetDestination(line->GetDestination());
    if (!line->GetBarCode().IsEmpty()) carton->SetBarcode(line->GetBarCode());
    if (!line->GetAssortCode().IsEmpty()) carton->SetShiwakeCode(line->GetAssortCode());
}

// Differs from AddOrderLineCartons in that nothing goes on the slip, the loading position is the
// line's second location taken as it stands, and route, destination, barcode and assort code come
// from the line where it has them.
bool CGLSpecialPartSource::AddArrivalLineCartons(COrderData* line, const CString& orderId, const CString& key,
                                                 CGLBoxOfCarton*& last) {
    if (RefuseOversizedOrderLine(line)) return true;
    std::vector<CGLBoxOfCarton*> made;
    const bool complete = MakeProductCartons(line->GetProductID(), line->GetQuantity(), line->GetStyle(), made);
    for (CGLBoxOfCarton* carton : made) {
        LabelLineCarton(carton, line, orderId, key, line->GetLocation2());
        ApplyOrderLineTexts(carton, line);
        carton->SetParent(this);
        m_lstWaitingLoads.AddTail(carton);
        last = carton;
    }
    // The cartons made before a failure are queued before the run stops.
    if (!complete) StopRun();
    return complete;
}

// Tells each linked stock how many lists the order has; count is a number of lists, not of
// cartons. Linked elements that are not stocks are passed over.
void CGLSpecialPartSource::NotifyStocksOfOrder(const CString& orderId, int count) {
    if (GetControlLinks1().IsEmpty()) return;
    for (POSITION pos = FindControlLink1(kStockPort); pos;)
        if (auto* stock = DynamicDownCast<CGLStock>(GetNextControlLinkElement(kStockPort, pos)))
            stock->QueueProducts(orderId, count);
}

// Walks the device-in sections, then the device-out ones, then the arrivals, and queues cartons in
// that order. Stocks are told and the slip is registered after the last section, so a read that
// ends early does neither, though cartons queued up to then stay in the waiting list.
bool CGLSpecialPartSource::ReadOrderSections(const CString& name) {
    COrderFileDB* orders = m_pDocument ? m_pDocument->GetOrderFileDB() : nullptr;
    COrderInfo* order = orders ? orders->FindOrderInfo(name) : nullptr;
    if (!order) {
        CString folder, file, extension;
        SplitFilePath(name, folder, file, extension);
        UiMessageBox(FormatString(kText606, file.c_str(), extension.c_str()), MB_OK);
        StopRun();
        return false;
    }
    const int slipMode = GetDenpyouKeyMode(this);
    const CString orderId = order->GetID();
    // The slip is handed on or freed on every way out, a stopped run's included.
    auto slip = std::make_unique<CDenpyou>();
    slip->SetDocument(m_pDocument);
    int listCount = 0;

    for (const bool deviceIn : {true, false}) {
        for (CObject* o : order->GetSectionList(deviceIn ? kDeviceInSections : kDeviceOutSections)) {
            auto* section = DynamicDownCast<COrderSection>(o);
            // Sections naming another device are left alone; the match is on this source's exact
            // name.
            if (!section || section->GetOrderSubDevice() != GetName()) continue;
            CGLBoxOfCarton* lastOfSection = nullptr;
            for (const CString& key : section->GetListIDs()) {
                COrderListAttr* attributes = section->GetListAttr(key);
                if (!attributes) return false;
                CObList* lines = section->GetOrderLines(key);
                // A key without lines is skipped and does not add to the list count.
                if (!lines) continue;
                // Starts at null for each list, so a list that yields no carton does not mark the
                // last carton of the list before it.
                CGLBoxOfCarton* last = nullptr;
                for (CObject* l : *lines) {
                    auto* line = DynamicDownCast<COrderData>(l);
                    if (line && !AddOrderLineCartons(line, orderId, key, attributes->GetTo(), attributes->GetGroup(),
                                                     slipMode, *slip, deviceIn, last))
                        return false;
                }
                // For device-in lists of 3 and 2 cartons, the third and the fifth carton get pick
                // state 1, and the fifth is also marked as the last of the batch.
                if (last) {
                    last->SetPickState(1);
                    lastOfSection = last;
                }
                ++listCount;
            }
            if (deviceIn && lastOfSection) lastOfSection->SetBatchLast(1);
        }
    }
    for (CObject* o : order->GetSectionList(kArrivalSections)) {
        auto* section = DynamicDownCast<COrderSection>(o);
        if (!section || section->GetOrderSubDevice() != GetName()) continue;
        for (const CString& key : section->GetListIDs()) {
            CObList* lines = section->GetOrderLines(key);
            if (!lines) continue;
            CGLBoxOfCarton* last = nullptr;
            for (CObject* l : *lines) {
                auto* line = DynamicDownCast<COrderData>(l);
                if (line && !AddArrivalLineCartons(line, orderId, key, last)) return false;
            }
            if (last) last->SetPickState(1);
            ++listCount;
        }
    }
    NotifyStocksOfOrder(orderId, listCount);
    if (slip->HasItems()) {
        slip->SetId(orderId);
        // release() gives up ownership, so the slip is not freed here once it has been handed on.
        RegisterDenpyou(this, slip.release());
    }
    return true;
}
