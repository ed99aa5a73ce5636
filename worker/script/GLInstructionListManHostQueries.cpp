// The worker's exchanges with an outside host through a communication manager: the queries, which
// send a request, queue the names of the variables that the answer fills and suspend the worker,
// and the reports, which suspend it and send the report (or, for the job manager and the
// palletizing station, tell them at once). A name that no element has fails the instruction.
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/PalletProductsLinkInfo.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "fw/ObListObject.h"
#include "logic/jobs/GLJobManager.h"
#include "wms/LabelInfoOfOneProduct.h"
#include "worker/GLInstructionListMan.h"

namespace {

// AcceptHostAnswer compares with this same value, so a change here alone would have every answer
// refused.
constexpr int kSuspended = 9;

// The request of a query: the manager, the worker's name and the instruction; the key values are
// read resolved.
using SendRequest = void (*)(CGLInstructionListMan& worker, CGLElement& manager, const CString& name,
                             CMessage* m);

// One row holds what RunHostExchange needs to run a query. A further query of this kind takes a
// row here and an answer method that takes the same number of names in the same order.
struct HostQuery {
    const char* keyword;
    SendRequest send;
    // Slots that a row leaves out are null and are skipped when the names are queued.
    // QUERY_PICKING_INFO fills all five, QUERY_DELIVERY_INFO two.
    const char* replies[5];  // the arguments naming the variables the answer fills, in its order
};

// For values that go to the host. Names of variables are read with GetString instead, because
// there the name itself is wanted and not what the variable holds.
CString Key(CGLInstructionListMan& w, CMessage* m, const char* argument) {
    return w.GetArgumentString(m, argument, 0);
}

const HostQuery kQueries[] = {
    {"QUERY_DELIVERY_INFO",
     [](CGLInstructionListMan& w, CGLElement& cm, const CString& n, CMessage* m) {
         cm.SendHostMessage7(n, Key(w, m, "PalletID"));
     },
     {"HomeDeliveryInfoList", "Status"}},
    {"QUERY_ENTRY_LOCATION",
     [](CGLInstructionListMan& w, CGLElement& cm, const CString& n, CMessage* m) {
         cm.SendHostCommand(n, Key(w, m, "PalletID"), "0");
     },
     {"NLocation", "EntryDevice", "Location"}},
    {"QUERY_PALLET_PICKING_INFO",
     [](CGLInstructionListMan& w, CGLElement& cm, const CString& n, CMessage* m) {
         cm.SendHostMessage1(n, Key(w, m, "PalletID"));
     },
     {"PickingInfoList", "StockCount"}},
    {"QUERY_NEXT_DELIVERY_INFO",
     [](CGLInstructionListMan&, CGLElement& cm, const CString& n, CMessage*) { cm.QueryNextDeliveryInfo(n); },
     {"HomeDeliveryInfoList", "Status"}},
    {"QUERY_PALLET_PICKING_INFO2",
     [](CGLInstructionListMan& w, CGLElement& cm, const CString& n, CMessage* m) {
         cm.SendHostMessage4(n, Key(w, m, "PalletID"));
     },
     {"PickingInfoList"}},
    {"QUERY_PICKING_INFO",
     [](CGLInstructionListMan&, CGLElement& cm, const CString& n, CMessage*) { cm.QueryPickingInfo(n); },
     {"NLocation", "PickingDevice", "Location", "PickingInfo", "Status"}},
    {"QUERY_PICKING_INFO2",
     [](CGLInstructionListMan& w, CGLElement& cm, const CString& n, CMessage* m) {
         cm.SendHostMessage3(n, Key(w, m, "LabelNo"));
     },
     {"NLocation", "PickingDevice", "Location", "PickingInfo", "Status"}},
    {"QUERY_PICKING_INFO3",
     [](CGLInstructionListMan& w, CGLElement& cm, const CString& n, CMessage* m) {
         cm.SendHostMessage2(n, Key(w, m, "PickingListNo"));
     },
     {"HomeNo", "PickingInfoList", "Status"}},
    {"QUERY_REENTRY_LOCATION",
     [](CGLInstructionListMan& w, CGLElement& cm, const CString& n, CMessage* m) {
         cm.SendHostMessage5(n, Key(w, m, "PalletID"), "0");
     },
     {"NLocation", "EntryDevice", "Location"}},
    {"QUERY_SHIPPING_LOCATION",
     [](CGLInstructionListMan&, CGLElement& cm, const CString& n, CMessage*) { cm.QueryShippingLocation(n); },
     {"NLocation", "ShippingDevice", "Location", "Status"}},
    {"REQUEST_LABEL_INFO",
     [](CGLInstructionListMan& w, CGLElement& cm, const CString& n, CMessage* m) {
         // ResultList names a variable; the object held under it is handed over, while the answer
         // goes to the variable named by ShippingNo.
         cm.RequestLabelInfo(n, w.GetParameters().GetObject(m->GetString("ResultList")));
     },
     {"ShippingNo"}},
};

// A report: answers false (before the worker is suspended) when its record is missing; otherwise
// suspends the worker and sends the report.
using SendReport = bool (*)(CGLInstructionListMan& worker, CGLElement& device, const CString& name, CMessage* m);

struct HostReport {
    const char* keyword;
    SendReport send;
};

// The reports call this before they hand over their data, so that a release made during that call
// is not overwritten with state 9 afterwards. They queue no reply names.
void Suspend(CGLInstructionListMan& w) { w.m_nState = kSuspended; }

// The argument holds a variable's name, and the object is looked up under it. The reports only
// borrow the pointer and never delete it.
CObject* HeldObject(CGLInstructionListMan& w, CMessage* m, const char* argument) {
    return w.GetParameters().GetObject(m->GetString(argument));
}

// Null when the variable holds an object of another class, which the callers turn into a failed
// instruction.
CPalletProductsLinkInfo* HeldLinkRecord(CGLInstructionListMan& w, CMessage* m) {
    return DynamicDownCast<CPalletProductsLinkInfo>(HeldObject(w, m, "Info"));
}

// Each row reads its arguments and checks a required record first, then suspends, then sends. A
// row that returns false must do so before Suspend, or the dispatcher would drop the failed
// instruction while the worker stayed in state 9.
const HostReport kReports[] = {
    {"REPORT_DELIVER_COMPLETE",
     [](CGLInstructionListMan& w, CGLElement& d, const CString& n, CMessage* m) {
         CObject* info = HeldObject(w, m, "Info");
         Suspend(w);
         d.ReportDeliverComplete(n, info);
         return true;
     }},
    {"REPORT_ENTRY_COMPLETE",
     [](CGLInstructionListMan& w, CGLElement& d, const CString& n, CMessage* m) {
         Key(w, m, "PalletID");  // read, not sent
         const CString location = Key(w, m, "NLocation");
         Suspend(w);
         d.SendHostMessage8(n, location);
         return true;
     }},
    {"REPORT_JOB_END",
     [](CGLInstructionListMan& w, CGLElement& d, const CString& n, CMessage*) {
         Suspend(w);
         d.FormatHostField(n);
         return true;
     }},
    {"REPORT_PALLET_PRODUCTS_LINK",
     [](CGLInstructionListMan& w, CGLElement& d, const CString& n, CMessage* m) {
         CPalletProductsLinkInfo* record = HeldLinkRecord(w, m);
         if (!record) return false;
         Suspend(w);
         d.FormatHostRecord(n, record->m_strPalletID, record->m_strText2, &record->m_listProductAmounts);
         return true;
     }},
    {"REPORT_PICKING_COMPLETE",
     [](CGLInstructionListMan& w, CGLElement& d, const CString& n, CMessage*) {
         Suspend(w);
         d.ReportPickingComplete(n);
         return true;
     }},
    {"REPORT_PICKING_COMPLETE2",
     [](CGLInstructionListMan& w, CGLElement& d, const CString& n, CMessage*) {
         Suspend(w);
         d.ReportPickingComplete2(n);
         return true;
     }},
    {"REPORT_PICKING_COMPLETE3",
     [](CGLInstructionListMan& w, CGLElement& d, const CString& n, CMessage*) {
         Suspend(w);
         d.ReportPickingComplete3(n);
         return true;
     }},
    {"REPORT_REAL_ENTRY",
     [](CGLInstructionListMan& w, CGLElement& d, const CString& n, CMessage* m) {
         const CString location = Key(w, m, "NLocation");
         CPalletProductsLinkInfo* record = HeldLinkRecord(w, m);
         if (!record) return false;
         Suspend(w);
         // Unlike the products link report, this one sends the location from the instruction in
         // place of the record's pallet ID and text.
         d.FormatHostRecord2(n, location, &record->m_listProductAmounts);
         return true;
     }},
    {"REPORT_REAL_PICKING",
     [](CGLInstructionListMan& w, CGLElement& d, const CString& n, CMessage* m) {
         // Stays null when the variable holds no list or an empty one, and the report is sent with
         // null all the same. Of a list of three, only the head goes out.
         CObject* first = nullptr;
         if (auto* list = DynamicDownCast<CObListObject>(HeldObject(w, m, "ResultList")))
             if (!list->m_objects.IsEmpty()) first = list->m_objects.GetHead();
         Suspend(w);
         d.FormatHostNumber(n, first);
         return true;
     }},
    {"REPORT_REENTRY_COMPLETE",
     [](CGLInstructionListMan& w, CGLElement& d, const CString& n, CMessage* m) {
         Key(w, m, "PalletID");  // read, not sent
         const CString location = Key(w, m, "NLocation");
         Suspend(w);
         d.SendHostMessage9(n, location);
         return true;
     }},
    {"REPORT_TANTOU",
     [](CGLInstructionListMan& w, CGLElement& d, const CString& n, CMessage*) {
         Suspend(w);
         // The data come from the worker's own fields, not from the instruction.
         d.BuildHostMessage(n, w.m_strEmployeeCode, w.m_strJobArea, w.m_strJobType, w.m_strJobProcess);
         return true;
     }},
};

// The reports that do not suspend the worker: false when the device is of the wrong kind.
const HostReport kImmediateReports[] = {
    {"REPORT_NO_JOB",
     [](CGLInstructionListMan&, CGLElement& d, const CString& n, CMessage*) {
         // A device that is no job manager has nothing to take back.
         if (auto* manager = DynamicDownCast<CGLJobManager>(&d)) manager->ReportNoJob(n);
         return true;
     }},
    {"REPORT_PALLETIZE_END",
     [](CGLInstructionListMan&, CGLElement& d, const CString&, CMessage*) {
         // A device of another class fails the instruction here, whereas REPORT_NO_JOB counts it
         // as done.
         auto* station = DynamicDownCast<CGLEntryPalletizeStation>(&d);
         if (!station) return false;
         station->EndPalletizing();
         return true;
     }},
};

// The array is taken by reference so that its length N is known and the table needs no end marker.
// Null means that the table does not know the keyword.
template <class Row, size_t N>
const Row* FindRow(const Row (&rows)[N], const CString& keyword) {
    for (const Row& row : rows)
        if (keyword == row.keyword) return &row;
    return nullptr;
}

}  // namespace

// With known at 1, a return of 0 makes the dispatcher log a command error and drop the
// instruction. With known at 0 the dispatcher treats the keyword as unknown, since
// RunInlineKeyword asks this method last.
int CGLInstructionListMan::RunHostExchange(CMessage* instruction, int& known) {
    known = 1;
    if (const HostQuery* query = FindRow(kQueries, m_strCommand)) {
        CGLElement* manager = FindDeviceByName(GetArgumentString(instruction, "CommManager", 0));
        // Checked before anything is queued, so a failed query leaves no names behind that would
        // shift those of the next answer.
        if (!manager) return 0;
        query->send(*this, *manager, GetName(), instruction);
        // An empty name is queued as well: it keeps its place, and the storing methods skip it. If
        // QUERY_DELIVERY_INFO has an empty HomeDeliveryInfoList, the queue gets the empty name and
        // then that of Status, so the status still reaches its variable.
        for (const char* reply : query->replies)
            if (reply) m_listReplyVariables.AddTail(instruction->GetString(reply));
        m_nState = kSuspended;
        return 1;
    }
    // Has its own branch because the record must exist before the answer comes: AnswerLabelInfo
    // finds it by the one queued name and adds a label to it.
    if (m_strCommand == "QUERY_LABEL_INFO") {
        const CString home = GetArgumentString(instruction, "HomeNo", 0);
        // Scripts read through the keyword table name the product argument "ProdfuctInfo".
        const char* productArgument = instruction->GetValueObject("ProductInfo") ? "ProductInfo" : "ProdfuctInfo";
        const CString product = GetArgumentString(instruction, productArgument, 0);
        const int count = GetArgumentInt(instruction, "ShippingCount", 0);
        const CString recordName = instruction->GetString("OneHomeOneProductLabelInfo");
        CGLElement* manager = FindDeviceByName(GetArgumentString(instruction, "CommManager", 0));
        if (!manager) return 0;
        m_listReplyVariables.AddTail(recordName);
        auto* record = new CLabelInfoOfOneProduct;
        // The parameters hold the record from here on; the local pointer only serves to fill it in
        // before the request goes out.
        m_parameters.SetObject(recordName, record);
        record->m_strProductInfo = product;
        record->m_nCount = count;
        manager->SendHostMessage6(GetName(), home, product, count);
        m_nState = kSuspended;
        return 1;
    }
    const HostReport* report = FindRow(kReports, m_strCommand);
    const HostReport* immediate = report ? nullptr : FindRow(kImmediateReports, m_strCommand);
    if (!report && !immediate) {
        known = 0;
        return 0;
    }
    // Reports name their receiver in Device, queries in CommManager.
    CGLElement* device = FindDeviceByName(GetArgumentString(instruction, "Device", 0));
    if (!device) return 0;
    // Both tables share one row type, so either pointer can be called here. A false from the row
    // becomes 0, a failed instruction.
    return (report ? report : immediate)->send(*this, *device, GetName(), instruction) ? 1 : 0;
}
