/*
 * Tells linked sorter controllers that a chute conveyor has become full or has room again. The
 * same function serves both directions: it first drops the calls that mark no change worth
 * reporting, then logs the event and passes the state on for each matching link.
 */
#include "devices/conveyors/straight/ChuteConveyorNotice.h"

#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "devices/conveyors/straight/GLConveyer.h"

void NotifyChuteConveyorFull(CGLConveyer& conveyor, bool arrival) {
    const int fullCount = conveyor.GetFullCount();
    CGLElement* next = conveyor.GetNextDevice();
    if (fullCount <= 0 || !next || conveyor.GetControlLinks1().IsEmpty()) return;
    const int count = int(conveyor.GetChildList()->GetCount());
    // With a full count of 5, an arrival reports from 5 loads on and only if the next device has
    // practically no entry space; a departure reports at exactly 4, so going from 6 to 5 stays
    // silent.
    if (arrival ? count < fullCount || next->GetEntrySpace(&conveyor, nullptr) >= 0.0001f : count != fullCount - 1)
        return;
    const int full = arrival ? 1 : 0;
    const CString chute = conveyor.GetChuteNo();
    for (CObject* o : conveyor.GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != "ControlConnect1") continue;
        auto* controller = DynamicDownCast<CGLKVTSorterController>(link->m_pElement);
        if (!controller) continue;
        if (CKorvexDoc* doc = conveyor.GetDocument())
            doc->LogElementEvent(0, full ? EVENT_KVT_CHUTE_FULL : EVENT_KVT_CHUTE_FULL_RESET, controller,
                                 conveyor.GetName() + ",CONVEYER," + chute);
        // The conveyor's own notice: a terminal's "free" does not reopen the infeed while it is full.
        controller->SetChuteConveyorFull(chute, full);
    }
}
