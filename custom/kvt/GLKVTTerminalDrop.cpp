// The chute terminal's packing work: the automatic drop into the pack station's box, the box and
// packing requests it sends to job managers, and the end of the workers' stopper work.
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "logic/jobs/GLJobManager.h"

namespace {

// The folding container's or carton's ID and work division at the index; false for other loads.
bool SortedItemData(CGLElement* item, CString* id, CString* division) {
    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(item)) {
        *id = carton->GetItemID();
        *division = carton->GetWorkKubun(2);
        return true;
    }
    if (auto* oricon = DynamicDownCast<CGLOricon>(item)) {
        *id = oricon->GetItemID();
        *division = oricon->GetWorkKubun(2);
        return true;
    }
    return false;
}

} // namespace

void CGLKVTTerminal::AutoDropStep(float dt) {
    if (!m_bAutoDrop || !GetPower()) return;
    CGLKVTPackStation* station = FindPackStation();
    CGLKVTSorterController* controller = FindSorterController();
    if (!station || !controller) return;
    // The take-out and a put-back run the area's zero-length step: as while an item is accepted,
    // that inner step ends before it could drop a second item.
    const int accepting = m_bAccepting;
    m_bAccepting = 1;
    DropIntoBox(dt, station, controller);
    m_bAccepting = accepting;
    RequestBox(station);
}

void CGLKVTTerminal::DropIntoBox(float /*dt*/, CGLKVTPackStation* station, CGLKVTSorterController* controller) {
    if (station->IsBusy()) return;
    CGLElement* box = station->GetBox();
    if (!box) return;
    if (m_bPackingRequested) {
        m_bPackingRequested = 0;
        m_bStopperUp = 0;
    }
    CGLElement* item = FindChildByName(CString());
    if (!item) return;
    CString id, division;
    if (SortedItemData(item, &id, &division)) {
        m_bDroppedBoxComplete = item->GetPickState();
        m_bDroppedChuteLast = item->IsBatchLast();
        if (DynamicDownCast<CGLOricon>(box)) {
            box->SetShiwakeCode(item->GetShiwakeCode());
            box->SetBarcode(id);
            box->SetKubunText(2, division);
            const CString route = item->GetRouteText();
            if (!route.IsEmpty()) box->SetRouteText(route);
        }
    }
    if (!station->AddLoadByName(item, CString())) {
        // The item goes back on the terminal (its level with it) and is offered again in a later
        // step; the refusal is logged once per item.
        if (CGLKarioki::AcceptLoad(item)) {
            if (m_nFullCheck > 0) UpdateFillLevel(item, 1);
            if (item->GetName() != m_strRefusedDrop) {
                m_strRefusedDrop = item->GetName();
                if (m_pDocument)
                    m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                                 " AutoDrop Refused :" + item->GetName() + ".");
            }
            return;
        }
        // Not even the terminal takes it back: it is deleted as the line always did.
        if (m_pDocument) {
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                         " AutoDrop Failed  Deleted :" + item->GetName() + ".");
            m_pDocument->ScheduleDeletion(item);
        } else {
            delete item;
        }
        return;
    }
    m_strRefusedDrop.Empty();
    if (m_bDroppedBoxComplete) {
        station->SendJobRequest(0);
        controller->OnProductDropped(m_strChuteNo, m_bDroppedChuteLast);
    }
}

void CGLKVTTerminal::RequestBox(CGLKVTPackStation* station) {
    bool waiting = false;
    for (CGLElement* previous : PreviousDeviceLinks())
        if (previous && previous->GetLoadCount() > 0) waiting = true;
    if (!waiting || station->HasLoad() || station->HasMarkedPlaceholder()) return;
    SendGroupJobRequest(0);
    station->ReservePlace(nullptr, FALSE, FALSE, 0.0f, 0.0f, 0.0f);
}

void CGLKVTTerminal::SendGroupJobRequest(int group) {
    if (!IsJobRequestEnabled(group)) return;
    if (CGLElement* manager = GetJobManagerForKind(group)) SendTerminalJobRequest(manager);
}

int CGLKVTTerminal::RequestPackingWork() {
    if (!HasLoad()) return 0;
    CGLJobManager* manager = FindJobManager("JobRequestConnect2");
    if (!manager) return 0;
    m_bPackingRequested = 1;
    SendTerminalJobRequest(manager);
    return 1;
}

void CGLKVTTerminal::FinishRaiseStopper(int workCheck) {
    m_bPackingRequested = 0;
    if (workCheck == 0 || HasLoad()) m_bStopperUp = 1;
    if (CGLKVTSorterController* controller = FindSorterController()) controller->ClearChuteRequest(m_strChuteNo);
    WakeUp();
}

void CGLKVTTerminal::CancelRaiseStopper() {
    m_bPackingRequested = 0;
    if (CGLKVTSorterController* controller = FindSorterController()) controller->ClearChuteRequest(m_strChuteNo);
}
