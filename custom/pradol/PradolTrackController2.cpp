#include "custom/pradol/PradolTrackController2.h"

#include "core/CollectionRoutines.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolPickingController.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolTrackController2, CGLElement, VERSIONABLE_SCHEMA | 1)

static const AddDeviceLeastForm kLeastForm("CPradolTrackController2");

CPradolTrackController2::~CPradolTrackController2() { DeleteQueue(); }

void CPradolTrackController2::DeleteQueue() {
    while (CObject* o = PopListHead(m_Queue)) delete o;
}

void CPradolTrackController2::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    m_Queue.AddTail(message.release());
    WakeUp();
}

int CPradolTrackController2::FindTrack() {
    m_pTruck = nullptr;
    CString name;
    void* value = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, value);
        auto* element = static_cast<CGLElement*>(value);
        if (element && !dynamic_cast<CPradolPickingController*>(element)) m_pTruck = element;
    }
    if (m_pTruck) return 1;
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, LogTextError("トラックが接続されていない"));
    return 0;
}

BOOL CPradolTrackController2::Reset() {
    if (!FindTrack()) return 0;
    CGLElement::Reset();
    DeleteQueue();
    m_nAssignedCount = 0;
    return 1;
}

bool CPradolTrackController2::ForgetDevice(CGLElement* element) {
    bool held = element && RemoveFromNameMap(element, m_mapNamed2);
    if (element && element == m_pTruck) {
        m_pTruck = nullptr;
        held = true;
    }
    return held;
}

void CPradolTrackController2::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}
