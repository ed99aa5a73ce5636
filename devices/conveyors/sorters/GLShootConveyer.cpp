/*
 * Runs a lane whose loads are listed from the far end back: the head of m_lstChildren is the load
 * furthest along and the tail is the newest arrival. AcceptLoad appends a load at position 0, and
 * UpdateStep moves the head first and then each follower up to the load ahead, so list order has
 * to match order along the lane. Loads leave by the hand-over in UpdateStep or through
 * RemoveReference, and both then call NotifyCrane. The crane's non-zero answers add up in
 * m_nPendingCount, which makes GetFreePlaces report 0 unless forced. An idle lane falls asleep, so
 * the methods that change loads or settings call WakeUp.
 */
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "devices/conveyors/ConveyorCommon.h"

#include <GL/gl.h>

#include <algorithm>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/GeometryUtil.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLSatFCrane.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "logic/jobs/JobRequests.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"
#include "text/LogText.h"

// Schema 2 marks records that carry the lane's own fields; ReadOwnFields stops early on schema 1,
// so this number and that test belong together.
KX_IMPLEMENT_SERIAL(CGLShootConveyer, CGLConveyer, VERSIONABLE_SCHEMA | 2)

namespace {
// The box-limit row's text (its row table names the string without one).
const StringTableEntry kChuteStrings[] = {{504, "IDS_LOAD_LIMIT", "箱数上限"}};
const StringTableRegistrar kRegisterChuteStrings(kChuteStrings, sizeof(kChuteStrings) / sizeof(kChuteStrings[0]));

constexpr int kEventArrived = 1;
// Drawing forms: below kFormNoFrame the frame is drawn; from kFormLoadsOnly only the loads.
enum : int { kFormNoFrame = 2, kFormLoadsOnly = 3 };
// An unchecked cast: the lists it is used on must hold nothing but CGLElement objects.
CGLElement* AsElement(CObject* o) { return static_cast<CGLElement*>(o); }
}  // namespace

CGLShootConveyer::CGLShootConveyer() { CGLShootConveyer::Init(); }

CGLShootConveyer::CGLShootConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document)
    : CGLConveyer(x, y, z, name, number, document) {
    CGLShootConveyer::Init();
}

// Also called by SerializeOldLayout, so it must leave a complete set of defaults for a record that
// stores only the limit.
int CGLShootConveyer::Init() {
    CGLConveyer::Init();
    m_nShootVersion = kRecordVersion;
    m_nBoxLimit = 10;
    m_bHoldAtEnd = 0;
    m_nForm = 0;
    m_nPendingCount = 0;
    return 1;
}

BOOL CGLShootConveyer::Reset() {
    CGLConveyer::Reset();
    // Only the pending count is cleared here; the box limit and the hold flag are settings and are
    // not touched.
    m_nPendingCount = 0;
    return 1;
}

// ---- Record -----------------------------------------------------------------------------------------

void CGLShootConveyer::SerializeOldLayout(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nBoxLimit);
    } else {
        // Init has to come before the read, because it sets the limit back to 10 and would wipe
        // out the value from the record.
        Init();
        int32_t limit;
        ar >> limit;
        m_nBoxLimit = limit;
    }
    CGLConveyer::Serialize(ar);
}

void CGLShootConveyer::Serialize(CArchive& ar) {
    // Read before the conveyor's part: the schema is handed out once per object.
    const unsigned schema = ar.IsStoring() ? 2u : ar.GetObjectSchema();
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeOldLayout(ar);
        return;
    }
    CGLConveyer::Serialize(ar);
    if (ar.IsStoring()) {
        // The order must match ReadOwnFields. The constant is written rather than m_nShootVersion,
        // so a lane read from an older record is stored again as version 3.
        ar << int32_t(kRecordVersion) << int32_t(m_nBoxLimit) << int32_t(GetForm()) << int32_t(m_nPendingCount);
        return;
    }
    ReadOwnFields(ar, schema);
}

void CGLShootConveyer::ReadOwnFields(CArchive& ar, unsigned schema) {
    // Chutes saved by this program before they had their own part carry schema 1 and end with the
    // conveyor's fields.
    if (schema == 1) return;
    // Version 1 holds the version and the limit, version 2 adds the form and version 3 the pending
    // count. A field the record lacks keeps its present value. A new field goes at the end, behind
    // a higher version number.
    int32_t version, limit;
    ar >> version >> limit;
    m_nShootVersion = version;
    m_nBoxLimit = limit;
    if (version > 1) {
        int32_t form;
        ar >> form;
        SetForm(form);
    }
    if (version > 2) {
        int32_t pending;
        ar >> pending;
        m_nPendingCount = pending;
    }
}

void CGLShootConveyer::BuildParameterList(CPtrList* list) {
    // Starts from the element's list and not the conveyor's, so a conveyor parameter shows up here
    // only if it is added below.
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    AddIntParameter(list, "ConveyerForm", &CGLElement::GetForm, &CGLElement::SetForm);
    AddSpeedParameter(list, "Speed", &CGLElement::GetSpeed, &CGLElement::SetSpeed);
    AddBoolParameter(list, "Legs", &CGLConveyer::GetLegs, &CGLConveyer::SetLegs);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
}

// ---- Loads ------------------------------------------------------------------------------------------

BOOL CGLShootConveyer::AcceptLoad(CGLElement* load) {
    // Refuses before anything is changed, so the caller can keep the load; a chute handing over
    // puts it back at its own head.
    if (!load || m_lstChildren.GetCount() >= m_nBoxLimit) return 0;
    WakeUp();
    LogConveyorEvent(0, kEventArrived, LogTextArrivedAtHere, load);
    // X is the distance of the load's centre from the lane's start, so a new load begins with half
    // its length before the lane.
    load->SetX(0.0f);
    load->SetZ(0.0f);
    load->SetParent(this);
    load->SetStatusValue(0);
    load->SetZRotation(0.0f);
    load->SetFloor(GetFloor());
    load->SetFlags(load->GetFlags() & ~FLAG_HANDING_OVER);
    // With m_nInputRotation 1 the angle is -90, so a load that arrives at 30 degrees lies at -60.
    if (m_nInputRotation != 0) load->SetYRotation(NormalizeAngle180(load->GetYRotation() + m_fInputRotationAngle));
    m_lstChildren.AddTail(load);
    ReportConditionChange();
    if (!m_lstControlLinks1.IsEmpty())
        SendJobRequestToManagers("JobRequestConnect1", this, load, 0, m_strJobRequestGroup, FALSE);
    return 1;
}

float CGLShootConveyer::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    // Tested before the load and the limit, so an empty lane offers its whole length even when no
    // load is named.
    if (m_lstChildren.IsEmpty()) return m_fLength;
    if (!load || m_lstChildren.GetCount() >= m_nBoxLimit) return 0.0f;
    // A 0.6 long load is offered 0.7, more than the half length of 0.3 that a preceding chute asks
    // for in UpdateStep before it hands over.
    return load->GetLength() + 0.1f;
}

void CGLShootConveyer::RemoveReference(CGLElement* element) {
    if (POSITION pos = m_lstChildren.Find(element)) {
        WakeUp();
        // The tail is the load nearest the entry, so only its removal gives length back there. The
        // position is compared before RemoveAt, while it is still valid.
        if (pos == m_lstChildren.GetTailPosition()) m_fEntrySpace += element->GetLength();
        m_lstChildren.RemoveAt(pos);
        NotifyCrane();
    } else if (element && element == GetPreviousDevice()) {
        // The null test in the condition matters: without it a null element would match a lane
        // that has no previous device.
        NotifyCrane();
    }
    CGLElement::RemoveReference(element);
}

CGLSatFCrane* CGLShootConveyer::ParentCrane() { return DynamicDownCast<CGLSatFCrane>(m_pParent); }

// Each call can add one to the count. Two loads that leave and are both answered with non-zero
// make it 2, and GetFreePlaces then gives 0 until it is lowered twice or cleared.
int CGLShootConveyer::NotifyCrane() {
    CGLSatFCrane* crane = ParentCrane();
    if (!crane) return 0;
    const int answer = crane->RequestTransferByBarcode(this) ? 1 : 0;
    if (answer) IncrementPendingCount();
    return answer;
}

int CGLShootConveyer::GetFreePlaces(int force) const {
    if (m_nPendingCount != 0 && !force) return 0;
    // With a limit of 10 and 7 loads this is 3. SetBoxLimit does not look at the loads held, so a
    // limit lowered below their number makes the result negative.
    return m_nBoxLimit - int(m_lstChildren.GetCount());
}

// Gives the same spacing that UpdateStep queues to. On a 2.0 long lane three 0.4 long loads get
// their centres at 1.8, 1.36 and 0.92. The turn point is not applied, and loads that do not fit
// get positions before the lane's start.
void CGLShootConveyer::PackToEnd() {
    WakeUp();
    float front = m_fLength;
    bool first = true;
    for (CObject* o : m_lstChildren) {
        CGLElement* load = AsElement(o);
        const float length = load->GetLength();
        if (!first) front -= 0.1f * length;
        load->SetX(front - length * 0.5f);
        front -= length;
        first = false;
    }
}

CGLElement* CGLShootConveyer::TakeProducts(CString code, CString ticket, int unit, int wanted, int& total) {
    total = 0;
    if (m_lstChildren.IsEmpty()) return nullptr;
    CGLElement* result = nullptr;
    CObList taken;
    for (CObject* o : m_lstChildren) {
        if (total >= wanted) break;
        int n = 0;
        // Each pallet is asked only for what is still missing: with 5 wanted and 3 from the first,
        // the second is asked for 2.
        CGLElement* object = AsElement(o)->TakeProduct(code, ticket, unit, wanted - total, n);
        if (!object) continue;
        total += n;
        if (!result) result = object;
        else taken.AddTail(object);
    }
    for (CObject* o : taken) {
        if (m_pDocument) m_pDocument->RemoveElement(AsElement(o), 1);
        else delete o;
    }
    // The first object stands for everything taken, since the other objects are discarded above;
    // only a carton has its quantity set here.
    if (auto* carton = dynamic_cast<CGLBoxOfCarton*>(result)) carton->SetQuantity(total);
    CGLSatFCrane* crane = ParentCrane();
    if (crane && crane->GetAutoDeletePallet()) {
        // Emptied pallets are collected first because removing one changes m_lstChildren, which
        // must not happen while it is being walked. A load without a child list does not count as
        // emptied.
        CObList emptied;
        for (CObject* o : m_lstChildren)
            if (AsElement(o)->GetChildList() && AsElement(o)->GetChildList()->IsEmpty()) emptied.AddTail(o);
        for (CObject* o : emptied) {
            CGLElement* pallet = AsElement(o);
            // The document tells the lane, which takes the pallet off and tells the crane.
            if (m_pDocument) m_pDocument->RemoveElement(pallet, 0);
            else RemoveReference(pallet);
        }
    }
    return result;
}

// ---- Step -------------------------------------------------------------------------------------------

BOOL CGLShootConveyer::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    const float length = m_fLength;
    const float step = dt * GetSpeed();
    bool moved = false;
    if (!m_lstChildren.IsEmpty()) {
        CGLElement* head = AsElement(m_lstChildren.GetHead());
        // The position before this step; the turn and the hand-over below both use it, so a head
        // that reaches the end now is handed over in the next step at the earliest.
        const float startX = head->GetX();
        const float half = head->GetLength() * 0.5f;
        float headMove = 0.0f;
        if (!m_pNextDevice) {
            if (startX < length - half) {
                // Stops the front exactly at the lane's end: on a 2.0 long lane a 0.4 long load at
                // 1.75 with a step of 0.08 moves only 0.05, to 1.8.
                headMove = std::min(step, length - half - startX);
                moved = true;
            }
        } else {
            const float room = m_pNextDevice->GetEntrySpace(this, head);
            // The head's front plus a gap of a tenth of its length may run on into the room the
            // next device offers. With no room, a 0.4 long load on a 2.0 long lane stops at 1.76.
            const float lead = startX + half + 0.1f * head->GetLength();
            if (lead < length + room) headMove = lead + step > length + room ? length + room - lead : step;
        }
        if (headMove != 0.0f) head->SetX(startX + headMove);
        TurnOnTheWay(head, startX, headMove);
        if (m_pNextDevice && !m_bHoldAtEnd && startX > length - 0.001f &&
            m_pNextDevice->GetEntrySpace(this, head) > half) {
            head->SetZRotation(0.0f);
            // Taken off before it is offered, so the load is never in two lists; a refusal puts it
            // back at the head to keep the order. RemoveHead bypasses RemoveReference, hence the
            // separate NotifyCrane.
            m_lstChildren.RemoveHead();
            if (m_pNextDevice->AcceptLoad(head)) {
                NotifyCrane();
            } else {
                m_lstChildren.AddHead(head);
            }
        }
        // The first load only serves as the one ahead. After a hand-over that is the new head,
        // which therefore waits until the next step to move.
        CGLElement* ahead = nullptr;
        for (CObject* o : m_lstChildren) {
            CGLElement* load = AsElement(o);
            if (!ahead) {
                ahead = load;
                continue;
            }
            const float x = load->GetX();
            float own = 0.0f;
            if (x < length) {
                const float g = 0.1f * load->GetLength() + load->GetLength() * 0.5f;
                const float back = ahead->GetX() - ahead->GetLength() * 0.5f;
                if (back > x + g) {
                    // The load ahead has already moved, so followers close up in the same step.
                    // With its back at 1.6, a 0.4 long load at 1.30 needs g = 0.24 and a step of
                    // 0.08 would reach 1.62, so it moves 0.06 to 1.36.
                    own = x + step + g > back ? back - x - g : step;
                    load->SetX(x + own);
                    moved = true;
                }
            }
            TurnOnTheWay(load, x, own);
            ahead = load;
        }
    }
    if (logFlag && GetChildCountLogFlag() && m_pDocument)
        m_pDocument->AppendLogField(GetName() + "_BOX_COUNT," + FormatString("%d", m_lstChildren.GetCount()));
    if (moved) m_fEntrySpace += step;
    ReportConditionChange();
    // Nothing to move and no next device to hand over to: asleep until a load, an edit or a
    // removal wakes the lane. A lane that writes its count into the log line stays awake.
    if (!moved && !m_pNextDevice && !source && !GetChildCountLogFlag()) FallAsleep();
    return 1;
}

void CGLShootConveyer::TurnOnTheWay(CGLElement* load, float startX, float distance) {
    if (!m_bTurnPoint || m_nTurnPointRotation <= 0) return;
    // The start is excluded and the end included, so a load that stops exactly on the point turns
    // now and not again when it moves on. A load that starts on the point does not turn.
    if (startX < m_fTurnPointPosition && startX + distance >= m_fTurnPointPosition)
        load->SetYRotation(load->GetYRotation() + m_fTurnPointRotationAngle);
}

// ---- Drawing ----------------------------------------------------------------------------------------

void CGLShootConveyer::Draw(DrawingView* view, int showAll, int solid) {
    PushElementPlacement(this);
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawLoads, &drawBody);
    if (IsSelected()) m_bModified = 1;
    RefreshEndPoints(view);
    if (drawLoads) {
        glPushMatrix();
        // Load positions count from the lane's start while the lane is drawn about its middle,
        // hence the shift by half the length.
        glTranslatef(-m_fLength / 2.0f, m_fHeight + kLoadRaise, 0.0f);
        float lengths = 0.0f;
        for (CObject* o : m_lstChildren) {
            CGLElement* load = AsElement(o);
            glPushMatrix();
            load->Draw(view, showAll, solid);
            glPopMatrix();
            lengths += load->GetLength();
            // Tested after drawing, so the load that takes the sum past the lane's length is still
            // drawn.
            if (lengths > m_fLength) break;
        }
        glPopMatrix();
    }
    if (drawBody && m_nForm < kFormLoadsOnly) {
        // Set after the loads are drawn, so that picking the body yields the lane's number and not
        // a name left by a load.
        glLoadName(GLuint(m_nNumber));
        DrawBody(showAll, solid);
        if (m_nForm != kFormNoFrame) DrawFrame(solid);
    }
    glPopMatrix();
}

// ---- Sheet ------------------------------------------------------------------------------------------

int CGLShootConveyer::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Conveyer Parameters", "Chute Conveyer");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    enum : int { kLengthUnit = 1, kSpeedUnit = 2 };
    b.SetSpeed1(11447, "IDS_CONV_SPEED", &m_fSpeed, kSpeedUnit);
    b.SetCodeText(0, "", &m_strBarcode);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    AddBeltFormRows(b, &m_nForm);
    AddConveyorLookChecks(b, &m_bLegs, &m_bVisible, &m_bDisplayFlag2);
    b.SetParameter1(504, "IDS_LOAD_LIMIT", &m_nBoxLimit);
    // The choices run none, clockwise, anticlockwise; ApplyProperties turns 1 into -90 and 2 into
    // 90, so the order must stay the same in both.
    b.SetSelect1With3(&m_nInputRotation, 11623, "IDS_ROTATION_AT_INPUT", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
    b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLShootConveyer::ApplyProperties() {
    WakeUp();
    m_bModified = 1;
    // The sheet edits only the choice; the angle that AcceptLoad adds has to be derived from it
    // here.
    m_fInputRotationAngle = m_nInputRotation == 1 ? -90.0f : m_nInputRotation == 2 ? 90.0f : 0.0f;
    return 1;
}
