// How the straight conveyor takes loads (from the previous device, a worker's put command, an
// insertion) and what an arrival sets off: the event log line, the job request on every n-th
// arrival and the recorded load code. Also the entry space, the free room at a position and the
// pass conditions.
#include <algorithm>
#include <cstdlib>

#include "core/doc/KorvexDoc.h"
#include "text/LogText.h"
#include "core/ElementUtil.h"
#include "core/GeometryUtil.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/buffers/WarehouseHostLink.h"
#include "devices/conveyors/straight/CarriedLoad.h"
#include "devices/conveyors/straight/ChuteConveyorNotice.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/StringTable.h"
#include "logic/jobs/JobRequests.h"

namespace {
// Event types of the document's event log.
constexpr int kEventArrived = 1;
constexpr int kEventInserted = 2;

CGLElement* AsElement(CObject* o) { return static_cast<CGLElement*>(o); }
float RearEdge(CGLElement* load) { return load->GetX() - CarriedLength(load) * 0.5f; }
}  // namespace

void CGLConveyer::LogConveyorEvent(int level, int eventType, void (*makeText)(CString& out, const CString& name),
                                   CGLElement* load) {
    if (!m_pDocument || !m_pDocument->WantsEvent(eventType)) return;
    // One text per thread serves every line: it keeps its room from one load to the next.
    thread_local CString text;
    makeText(text, load->GetName());
    m_pDocument->LogElementEvent(level, eventType, this, text);
}

// ---- Taking loads ---------------------------------------------------------------------------------

BOOL CGLConveyer::AcceptLoad(CGLElement* load) {
    CatchUpLoads();
    const float half = CarriedLength(load) * 0.5f;
    if (!m_lstChildren.IsEmpty()) {
        if (half > RearEdge(AsElement(m_lstChildren.GetTail()))) return 0;
    } else if (!(half < m_fLength)) {
        return 0;
    }
    TakeLoad(load);
    return 1;
}

void CGLConveyer::TakeLoad(CGLElement* load) {
    if (load->GetFlags() & FLAG_HANDING_OVER) {
        // The sender set the position the load reaches here in this sub-step.
        load->SetPosition(std::min(load->GetX(), m_fLength), 0.0f, 0.0f);
        load->SetFlags(load->GetFlags() & ~FLAG_HANDING_OVER);
        MarkMoved(load);
        OnCarriedLoadAccepted(load);
    } else {
        load->SetPosition(0.0f, 0.0f, 0.0f);
        MarkUnmoved(load);
    }
    load->SetZRotation(0.0f);
    // A conveyor asleep empty may carry its one load on asleep (CruiseWithTakenLoad); any other
    // sleeper catches up before the load joins.
    const bool emptySleeper = m_lstChildren.IsEmpty() && m_nSleepState == SLEEP_ASLEEP;
    if (!emptySleeper) WakeUp();
    if (m_lstChildren.IsEmpty()) m_bHeldByCutLength = 0;
    m_lstChildren.AddTail(load);
    if (emptySleeper && !CruiseWithTakenLoad(load)) WakeUp();
    OnLoadArrived(load);
}

void CGLConveyer::OnLoadArrived(CGLElement* load) {
    LogConveyorEvent(0, kEventArrived, LogTextArrivedAtHere, load);
    load->SetParent(this);
    load->SetStatusValue(0);  // drawn by the conveyor
    load->SetFloor(GetFloor());
    if (m_nInputRotation != 0)
        load->SetRotation(load->GetXRotation(), load->GetYRotation() + m_fInputRotationAngle, load->GetZRotation());
    ReportConditionChange();
    // An output conveyor of a warehouse host's station reports each arrival to the host.
    if (!m_lstControlLinks1.IsEmpty() || !m_lstControlLinks2.IsEmpty())
        if (CGLAutoWareHouseSIM* host = FindLinkedWarehouseHost(this))
            host->ReportShippingToSTConveyer(m_nGroupNo, GetName(), load->GetBarcode());
    // Only a conveyor with control links has a manager to tell (and no name is built otherwise).
    if (TickCallCounter() && !m_lstControlLinks1.IsEmpty())
        SendJobRequestToManagers("JobRequestConnect1", this, load, 0, m_strJobRequestGroup, TRUE);
    if (m_nFullCount > 0) NotifyChuteConveyorFull(*this, true);
    // Only a conveyor that something links to has controllers to tell.
    if (!m_lstControlLinks2.IsEmpty()) NotifyControllersOfArrival(this, load);
    RecordLoadCode(load);
}

bool CGLConveyer::TickCallCounter() {
    const bool due = m_nCallCounter == m_nCallCount;
    if (--m_nCallCounter <= 0) m_nCallCounter = m_nCallCount;
    return due;
}

BOOL CGLConveyer::AcceptLoadAt(CGLElement* load, double position) {
    CatchUpLoads();
    if (IsPowerOff()) return 0;
    const float half = load->GetLength() * 0.5f;
    const float room = m_lstChildren.IsEmpty() ? m_fLength : RearEdge(AsElement(m_lstChildren.GetTail()));
    if (!(half < room)) return 0;
    TakeLoadRotated(load, float(position));
    return 1;
}

void CGLConveyer::TakeLoadRotated(CGLElement* load, float position) {
    load->SetPosition(position, 0.0f, 0.0f);
    load->SetRotation(load->GetXRotation(), load->GetYRotation() + 90.0f, load->GetZRotation());
    if (m_lstChildren.IsEmpty()) m_bHeldByCutLength = 0;
    InsertLoadAt(load, position);
    OnLoadArrived(load);
}

void CGLConveyer::FindNeighbours(float position, CGLElement*& ahead, CGLElement*& behind, POSITION& aheadPos,
                                 POSITION& behindPos) {
    ahead = behind = nullptr;
    aheadPos = behindPos = nullptr;
    for (POSITION pos = m_lstChildren.GetTailPosition(); pos;) {
        POSITION at = pos;
        CGLElement* load = AsElement(m_lstChildren.GetPrev(pos));
        if (load->GetX() > position) {
            ahead = load;
            aheadPos = at;
            break;
        }
        behind = load;
        behindPos = at;
    }
}

int CGLConveyer::InsertLoadAt(CGLElement* load, float position) {
    CatchUpLoads();
    if (IsPowerOff()) return 0;
    if (m_lstChildren.IsEmpty() && load->GetLength() * 0.5f >= m_fLength) return 0;
    LogConveyorEvent(3, kEventInserted, LogTextInsert, load);

    CGLElement *ahead, *behind;
    POSITION aheadPos, behindPos;
    FindNeighbours(position, ahead, behind, aheadPos, behindPos);

    load->SetX(position);
    load->SetParent(this);
    load->SetStatusValue(0);
    load->SetZRotation(0.0f);
    if (m_nInputRotation != 0) load->SetYRotation(NormalizeAngle180(load->GetYRotation() + m_fInputRotationAngle));
    LinkLoadBetween(load, aheadPos, behindPos);
    ReportConditionChange();
    return 1;
}

void CGLConveyer::LinkLoadBetween(CGLElement* load, POSITION aheadPos, POSITION behindPos) {
    MarkUnmoved(load);
    WakeUp();
    if (aheadPos) m_lstChildren.InsertAfter(aheadPos, load);
    else if (behindPos) m_lstChildren.InsertBefore(behindPos, load);
    else m_lstChildren.AddTail(load);
}

int CGLConveyer::TakeChildLoad(CGLElement* load) {
    CatchUpLoads();
    if (m_lstChildren.Find(load)) return 1;
    // The conveyor's own limit for a load; a place off the conveyor is brought onto its nearest end.
    if (load->GetLength() * 0.5f >= m_fLength) return 0;
    const float position = std::clamp(load->GetX(), 0.0f, m_fLength);
    // A load pasted onto the place of another queues behind it: the step moves a load only once
    // the way ahead of it is clear.
    CGLElement *ahead, *behind;
    POSITION aheadPos, behindPos;
    FindNeighbours(position, ahead, behind, aheadPos, behindPos);
    // Loads ride on the conveyor's centre line.
    load->SetPosition(position, 0.0f, 0.0f);
    load->SetParent(this);
    load->SetStatusValue(0);  // drawn by the conveyor
    load->SetFloor(GetFloor());
    LinkLoadBetween(load, aheadPos, behindPos);
    return 1;
}

BOOL CGLConveyer::AddLoadByName(CGLElement* load, CString barcode) {
    CatchUpLoads();
    for (CObject* o : m_lstChildren) {
        CGLElement* carrier = AsElement(o);
        if (barcode.IsEmpty() || carrier->GetBarcode() == barcode) {
            carrier->AcceptLoad(load);
            return 1;
        }
    }
    return 0;
}

void CGLConveyer::RemoveReference(CGLElement* element) {
    CatchUpLoads();
    if (POSITION pos = m_lstChildren.Find(element)) {
        if (pos == m_lstChildren.GetTailPosition()) m_fEntrySpace += element->GetLength();
        m_lstChildren.RemoveAt(pos);
    }
    CGLElement::RemoveReference(element);
}

// ---- Room ----------------------------------------------------------------------------------------

float CGLConveyer::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    CatchUpLoads();
    if (IsPowerOff()) return 0.0f;
    if (m_lstChildren.IsEmpty()) return m_fLength;
    if (m_bBoxCountFlag) {
        if (m_nBoxCountDef == 0) return 0.0f;
        if (m_lstChildren.GetCount() >= m_nBoxCountDef) return 0.0f;
    }
    return RearEdge(AsElement(m_lstChildren.GetTail()));
}

float CGLConveyer::GetHandOverOffset(CGLElement* requester, CGLElement* load, float x) {
    CatchUpLoads();
    if (IsPowerOff()) return 0.0f;
    if (m_lstChildren.IsEmpty()) return m_fLength;
    CGLElement *ahead, *behind;
    POSITION aheadPos, behindPos;
    FindNeighbours(x, ahead, behind, aheadPos, behindPos);
    const bool byWidth = IsKindOfClassNamed(requester, "CGLInstructionListMan");
    auto size = [byWidth](CGLElement* e) { return byWidth ? e->GetWidth() : e->GetLength(); };
    const float s = load ? size(load) : 0.0f;
    const float a = ahead ? ahead->GetX() - size(ahead) * 0.5f - x : 0.0f;
    const float b = behind ? x - behind->GetX() - size(behind) * 0.5f : 0.0f;
    if (ahead && behind) return 2.0f * std::min(a, b) - 0.1f * s;
    if (ahead) return a + 0.6f * s;
    if (behind) return b + 0.4f * s;
    return m_fLength;
}

// ---- Pass conditions ------------------------------------------------------------------------------

bool CGLConveyer::PassesConditions(CGLElement* load) {
    if (!(m_nPassControl & 1)) return true;
    const bool any = (m_nPassControl & 2) != 0;
    const CString whenZero = LoadUiString(kStringPassWhenZero);
    const CString whenMatch = LoadUiString(kStringPassWhenMatch);
    bool result = false;
    for (CObject* o : m_lstPassConditions) {
        const CStringArray& entry = static_cast<CStringArrayObject*>(o)->m_texts;
        const CString& kind = entry[0];
        const CString& value = entry[1];
        const CString& condition = entry[2];
        if (kind == "USE_BUNKI") {
            const bool set = load->IsBoxValue(std::atoi(value) - 1) != 0;
            result = set ? condition != whenZero : condition == whenZero;
        } else if (kind == "USE_DEST" || kind == "USE_BARCODE" || kind == "USE_ASSORTCODE") {
            const CString text = kind == "USE_DEST"      ? load->GetDestination()
                                 : kind == "USE_BARCODE" ? load->GetBarcode()
                                                         : load->GetShiwakeCode();
            const bool match = text == value || MatchNamePattern(text, value) != 0;
            result = match ? condition == whenMatch : condition != whenMatch;
        }
        // Any other kind repeats the result before it.
        if (any && result) return true;
        if (!any && !result) return false;
    }
    return !any;
}
