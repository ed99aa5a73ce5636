// The simulation master's orders handed to the devices their sections name.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "propsheet/ProgressDlg.h"
#include "wms/GLInTrack.h"
#include "wms/GLNyuuShukkoMgr.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderScheduler.h"
#include "wms/OrderSection.h"

namespace {

enum : UINT {
    kStrNoManagingDevice = 598,
    kStrNoNamedDevice = 599,
    kStrStockProgressTitle = 846,
    kStrStockProgressText = 847,
};

const StringTableEntry kDispatchStrings[] = {
    {kStrNoManagingDevice, nullptr, "管理设备%s 不存在。"},
    {kStrNoNamedDevice, nullptr, "指定设备 %s 不存在。"},
    {kStrStockProgressTitle, nullptr, "初始库存设定中..."},
    {kStrStockProgressText, nullptr, "初始化文件： %s%s"},
};
const StringTableRegistrar kRegisterDispatchStrings(kDispatchStrings, sizeof(kDispatchStrings) / sizeof(kDispatchStrings[0]));

// The bar takes its range as a 16-bit value.
constexpr int kProgressRangeLimit = 0x7FFF;

void ShowWithName(UINT id, const CString& name) {
    UiMessageBox(FormatString(LoadUiString(id).c_str(), name.c_str()).c_str());
}

std::vector<COrderSection*> Sections(const CObList& list) {
    std::vector<COrderSection*> sections;
    for (CObject* o : list)
        if (auto* section = DynamicDownCast<COrderSection>(o)) sections.push_back(section);
    return sections;
}

// A timetable entry for the section's sub device at the order's time, in the in-track (with
// schedulersOnly, the order release scheduler) the section's master device names; message 598
// with the name when there is none.
void HandToTimetable(CKorvexDoc* doc, COrderSection* section, COrderInfo* order, bool schedulersOnly) {
    const CString master = section->GetOrderMasterDevice();
    CGLElement* device = doc->FindElementByName(master);
    // An order release scheduler is an in-track too.
    auto* track = schedulersOnly ? DynamicDownCast<CGLOrderScheduler>(device) : DynamicDownCast<CGLInTrack>(device);
    // Both casts end up as an in-track pointer, so one call serves both; schedulersOnly decides
    // whether a plain in-track is accepted or reported as absent.
    if (track) track->AddScheduleEntry(order->GetTime(), order->GetFilePath(), section->GetOrderSubDevice());
    else ShowWithName(kStrNoManagingDevice, master);
}

}  // namespace

// Compares each position with those after it and exchanges the two orders when the later one has
// the earlier time. Times 3, 1, 2 become 1, 3, 2 after the first position and 1, 2, 3 after the
// second. Exchanging the pointers with SetAt leaves the list's positions usable throughout the
// walk.
void SortOrdersByTime(CObList& orders) {
    for (POSITION at = orders.GetHeadPosition(); at;) {
        const POSITION current = at;
        orders.GetNext(at);
        for (POSITION later = at; later;) {
            const POSITION other = later;
            orders.GetNext(later);
            // Fetched again for each comparison, since an exchange puts another order at current.
            auto* first = DynamicDownCast<COrderInfo>(orders.GetAt(current));
            auto* second = DynamicDownCast<COrderInfo>(orders.GetAt(other));
            // Objects that are not orders stay where they are. The strict comparison never
            // exchanges equal times directly, but an earlier order can still turn them round: 2a,
            // 2b, 1 ends as 1, 2b, 2a.
            if (!first || !second || !(second->GetTime() < first->GetTime())) continue;
            orders.SetAt(current, second);
            orders.SetAt(other, first);
        }
    }
}

// ---- Initial stock ---------------------------------------------------------------------------------

std::unique_ptr<CProgressDlg> COrderScheduler::CreateStockProgressWindow(COrderInfo* order) {
    // Counts order lines over all initialize sections, so two lists of 3 and 5 lines give a range
    // of 8. An id without lines adds nothing.
    int total = 0;
    for (COrderSection* section : Sections(order->m_listInitialize))
        for (const CString& id : section->GetListIDs())
            if (const CObList* lines = section->GetOrderLines(id)) total += lines->GetCount();
    auto window = std::make_unique<CProgressDlg>();
    const CString path = order->GetFilePath();
    window->SetWindowText(LoadUiString(kStrStockProgressTitle).c_str());
    window->m_strText = FormatString(LoadUiString(kStrStockProgressText).c_str(), fw::GetPathTitle(path).c_str(),
                                     fw::GetPathExtension(path).c_str());
    window->Create(CProgressDlg::IDD, nullptr);
    // The cap keeps the range within the 16-bit value: 40000 lines give a range of 32767. The bar
    // is a control of the window, so this waits until Create has run.
    window->SetRange(CProgressDlg::IDC_PROGRESS, 0, std::min(total, kProgressRangeLimit));
    return window;
}

// ApplySettings calls this for each order of the initialize list. A master device that is no stock
// pallet manager is reported by name, and the remaining sections are still applied.
void COrderScheduler::ApplyInitialStock(COrderInfo* order) {
    if (!order || !m_pDocument) return;
    std::unique_ptr<CProgressDlg> progress = CreateStockProgressWindow(order);
    for (COrderSection* section : Sections(order->m_listInitialize)) {
        const CString master = section->GetOrderMasterDevice();
        auto* manager = DynamicDownCast<CGLStockPalletManager>(m_pDocument->FindElementByName(master));
        // The manager gets a plain pointer to the window; this method keeps ownership and closes
        // the window after the last section.
        if (manager) manager->ApplyOrderItems(section->GetListIDs(), section->GetOrderLineMap(), progress.get());
        else ShowWithName(kStrNoNamedDevice, master);
    }
    progress->DestroyWindow();
}

// ---- Timetables and plans --------------------------------------------------------------------------

void COrderScheduler::DispatchInTimeOrder(CObList& orders, void (COrderScheduler::*apply)(COrderInfo*)) {
    // Sorts the document's own list, not a copy, so the new order remains after the dispatch.
    SortOrdersByTime(orders);
    for (CObject* o : orders)
        if (auto* order = DynamicDownCast<COrderInfo>(o)) (this->*apply)(order);
}

void COrderScheduler::DispatchArrivalOrders() {
    DispatchInTimeOrder(m_pDocument->GetOrderFileDB()->GetArrivalList(), &COrderScheduler::ApplyArrivalOrder);
}

// Sends sections of six kinds to in-tracks, order release schedulers included. Unlike in
// ApplySectionsToSchedulers, an empty master device is looked up too, and is reported when no
// in-track is found.
void COrderScheduler::ApplyArrivalOrder(COrderInfo* order) {
    for (const CObList* kind : {&order->m_listDeviceInOrder, &order->m_listDeviceOutOrder, &order->m_listOption,
                                &order->m_listArrival, &order->m_listSorter, &order->m_listKvt}) {
        for (COrderSection* section : Sections(*kind)) HandToTimetable(m_pDocument, section, order, false);
    }
}

void COrderScheduler::DispatchShipmentOrders() {
    DispatchInTimeOrder(m_pDocument->GetOrderFileDB()->GetShipmentList(), &COrderScheduler::ApplyShipmentOrder);
}

// The initialize sections bypass ApplySectionsToSchedulers and its test for an empty name; the
// other nine kinds go through it. All of them need an order release scheduler, so a plain in-track
// is reported as absent.
void COrderScheduler::ApplyShipmentOrder(COrderInfo* order) {
    // An initialize section without a scheduler is reported also when it names no device.
    for (COrderSection* section : Sections(order->m_listInitialize)) HandToTimetable(m_pDocument, section, order, true);
    for (const CObList* kind : {&order->m_listManOutOrder, &order->m_listDeviceOutOrder, &order->m_listPicking,
                                &order->m_listAWH, &order->m_listOption, &order->m_listDeviceGenerate,
                                &order->m_listKvt, &order->m_listSorter, &order->m_listReplenish})
        ApplySectionsToSchedulers(*kind, order);
}

void COrderScheduler::ApplySectionsToSchedulers(const CObList& sections, COrderInfo* order) {
    for (COrderSection* section : Sections(sections))
        if (!section->GetOrderMasterDevice().IsEmpty()) HandToTimetable(m_pDocument, section, order, true);
}

void COrderScheduler::DispatchInventoryOrders() {
    DispatchInTimeOrder(m_pDocument->GetOrderFileDB()->GetInventoryList(), &COrderScheduler::ApplyInventoryOrder);
}

// Reads m_listManOutOrder alone. A section whose master device is no order release scheduler is
// passed over without a message, and the section's sub device is not used.
void COrderScheduler::ApplyInventoryOrder(COrderInfo* order) {
    // An empty device name gives every device linked to the scheduler an entry.
    for (COrderSection* section : Sections(order->m_listManOutOrder))
        if (auto* scheduler =
                DynamicDownCast<CGLOrderScheduler>(m_pDocument->FindElementByName(section->GetOrderMasterDevice())))
            scheduler->AddScheduleEntry(order->GetTime(), order->GetFilePath(), CString());
}

// ---- Option sections -------------------------------------------------------------------------------

void COrderScheduler::DispatchOptionOrders() {
    // This list needs no sorting, as its sections are handed over at once: ApplyOptionOrder never
    // reads the order's time.
    for (CObject* o : m_pDocument->GetOrderFileDB()->GetOptionList())
        if (auto* order = DynamicDownCast<COrderInfo>(o)) ApplyOptionOrder(order);
}

// Passes each option section straight to the device that can take it, instead of making a
// timetable entry. The two device classes are tried in turn; a name that fits neither is reported,
// while an empty name that finds neither is passed over.
void COrderScheduler::ApplyOptionOrder(COrderInfo* order) {
    for (COrderSection* section : Sections(order->m_listOption)) {
        const CString master = section->GetOrderMasterDevice();
        CGLElement* device = m_pDocument->FindElementByName(master);
        if (auto* manager = DynamicDownCast<CGLNyuuShukkoMgr>(device))
            manager->ApplyOptionSection(section->GetOrderSubDevice(), section);
        else if (auto* controller = DynamicDownCast<CGLKVTSorterController>(device))
            controller->ApplyOptionSection(section->GetOrderSubDevice(), section);
        else if (!master.IsEmpty())
            ShowWithName(kStrNoManagingDevice, master);
    }
}
