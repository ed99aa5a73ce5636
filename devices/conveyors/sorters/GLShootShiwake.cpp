#include "devices/conveyors/sorters/GLShootShiwake.h"

#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/stations/GLCageStation.h"

KX_IMPLEMENT_SERIAL(CGLShootShiwake, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
const AddDeviceLeastForm kLeastForm("CGLShootShiwake");
}

CGLShootShiwake::~CGLShootShiwake() {
    while (!m_Received.IsEmpty()) delete static_cast<CMessage*>(m_Received.RemoveHead());
}

BOOL CGLShootShiwake::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (!m_bLinked) ResolveLinks();
    // Linked, it has nothing of its own to do each step: its work comes through AddJob and the
    // stations' calls.
    FallAsleep();
    return 1;
}

int CGLShootShiwake::ResolveLinks() {
    auto link = [this](CObject* o) {
        if (auto* station = DynamicDownCast<CGLCageStation>(o)) station->SetController(this);
    };
    link(m_pNextDevice);
    for (CObject* o : GetLinkList1()) link(o);
    for (CObject* o : GetControlLinks1()) link(o);
    m_bLinked = 1;
    return 1;
}

void CGLShootShiwake::AddJob(std::unique_ptr<CMessage> message) {
    if (message) m_Received.AddTail(message.release());
}
