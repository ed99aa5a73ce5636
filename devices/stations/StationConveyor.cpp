// The stations' conveyor body: stop positions, movement and hand-over of the carried loads, the
// room at the entry, the drawing of the body, the reference points and the settings-file keys.
#include "devices/stations/StationConveyor.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/ElementDrawHelpers.h"
#include "core/ElementLoadTracker.h"
#include "core/ElementRoutines.h"
#include "core/GLElement.h"
#include "core/GeometryUtil.h"
#include "core/PlacementMatrix.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kPalletStationSheetStrings[] = {
#include "devices/stations/PalletStationSheetStrings.inc"
};
const StringTableRegistrar kPalletStationSheetStringsRegistrar(
    kPalletStationSheetStrings, sizeof(kPalletStationSheetStrings) / sizeof(kPalletStationSheetStrings[0]));

// The cast is unchecked: the lists passed here must hold elements only.
CGLElement* ElementAt(CObList& list, POSITION pos) { return static_cast<CGLElement*>(list.GetAt(pos)); }

// X is the middle of a load, measured from the entry end of the station. A load of length 1 at X 2
// has its rear end at 1.5, and its front end with the gap at 2.6.
float RearEnd(CGLElement* load) { return load->GetX() - load->GetLength() / 2.0f; }
// The front end of a load plus a gap of a tenth of its length.
float FrontWithGap(CGLElement* load) { return load->GetX() + 0.6f * load->GetLength(); }

}  // namespace

// Step holds a load as soon as its X is greater than this answer, so kRunThrough has to lie beyond
// every position a load can reach.
float CStationConveyor::GetStopPosition(CGLElement* load) const {
    auto found = m_stops.find(load);
    return found == m_stops.end() ? kRunThrough : found->second;
}

// The child list is kept in travel order: the head is the load nearest the exit, the tail the one
// that came last. TakeOn adds at the tail, and Step moves and hands over the head.
CGLElement* CStationConveyor::Front() const {
    CObList* children = m_pStation->GetChildList();
    return children->IsEmpty() ? nullptr : static_cast<CGLElement*>(children->GetHead());
}

// A new load is set down with its middle at X 0, so only its front half needs room. With the last
// load of length 1 at X 1.2, its rear end is at 0.7 and a load of length 1 fits, as 0.5 is less
// than 0.7. An exact fit is refused.
bool CStationConveyor::HasRoomFor(CGLElement* load) const {
    const float half = load->GetLength() / 2.0f;
    CObList* children = m_pStation->GetChildList();
    if (children->IsEmpty()) return half < m_pStation->GetLength();
    return half < RearEnd(static_cast<CGLElement*>(children->GetTail()));
}

// The answer is negative while the last load is still coming in: length 1 at X 0.3 gives -0.2.
float CStationConveyor::FreeEntryLength() const {
    CObList* children = m_pStation->GetChildList();
    if (children->IsEmpty()) return m_pStation->GetLength();
    return RearEnd(static_cast<CGLElement*>(children->GetTail()));
}

float CStationConveyor::LoadSpeed(CGLElement* load) const {
    if (load->IsStopped() || !load->GetPower()) return 0.0f;
    return load->GetSpeed();
}

// The front load is moved and processed first, then offered to the next device, and last the
// others close up. The answer is true only when the front load has left; the others then stay
// where they are until the next call.
bool CStationConveyor::Step(float dt, const std::function<void(CGLElement*)>& processFront) {
    CObList& children = *m_pStation->GetChildList();
    if (children.IsEmpty()) return false;
    CGLElement* front = static_cast<CGLElement*>(children.GetHead());
    const float length = m_pStation->GetLength();
    CGLElement* next = m_pStation->GetNextDevice();
    // Read once, before processFront can change the load. The same speed moves the following
    // loads, so a front load that is stopped or without power at this point halts them all for
    // this step.
    const float frontSpeed = LoadSpeed(front);
    // A load that has run past its stop is put back on it: with a stop at 1.5 and X at 1.53, X
    // becomes 1.5 and the load is stopped. Clearing the flag alone does not free it, because the
    // next move past 1.5 stops it again; its stop must change too.
    auto holdAtStop = [&] {
        const float stop = GetStopPosition(front);
        if (stop < front->GetX()) {
            front->SetX(stop);
            front->SetStopped(1);
        }
    };
    // Without a next device the middle of the front load goes no further than the end of the
    // station, and the load is processed in each step, moving or not.
    if (!next) {
        if (front->GetX() < length) front->SetX(std::min(length, front->GetX() + frontSpeed * dt));
        holdAtStop();
        processFront(front);
    } else {
        const float ahead = FrontWithGap(front);
        // The front load may reach over the end as far as the next device has room. With length 2
        // and an entry space of 0.5 the limit is 2.5; a load of length 1 at X 1.8 reaches 2.4 with
        // its gap, so a move of 0.3 is cut to 0.1.
        const float limit = length + next->GetEntrySpace(m_pStation, front);
        if (limit > ahead) {
            const float move = limit < ahead + frontSpeed * dt ? limit - ahead : frontSpeed * dt;
            front->SetX(front->GetX() + move);
            holdAtStop();
            processFront(front);
        }
    }
    bool left = false;
    // A stopped load is kept for its processing. The 0.001 lets a load go that rounding has left
    // just short of the end, and the entry space is asked again because processFront has run since
    // the last question.
    if (next && !front->IsStopped() && front->GetX() > length - 0.001f &&
        front->GetLength() / 2.0f < next->GetEntrySpace(m_pStation, front)) {
        // The callback comes before the answer of the next device, so it runs again at each new
        // attempt after a refusal.
        if (m_beforeHandOver) m_beforeHandOver(front);
        if (next->AcceptLoad(front)) {
            // The stops are keyed by the load's address; an entry left behind would outlive the
            // load's stay here. Only the pointer value is used, as the load now belongs to the
            // next device.
            m_stops.erase(front);
            // The next device may already have taken it out of the list.
            if (POSITION at = children.Find(front)) children.RemoveAt(at);
            left = true;
        }
    }
    if (left) return true;
    // The following loads close up behind the one ahead at the front load's speed.
    POSITION pos = children.GetHeadPosition();
    // processFront may have changed the list, so it is read anew from the head and may turn out
    // empty.
    if (!pos) return false;
    CGLElement* ahead = ElementAt(children, pos);
    children.GetNext(pos);
    const float frontStop = GetStopPosition(front);
    while (pos) {
        CGLElement* load = ElementAt(children, pos);
        children.GetNext(pos);
        const float gapEnd = RearEnd(ahead);
        // A load moves only while there is more than its gap to the rear end ahead. With that end
        // at 2.5, a load of length 1 at X 1.5 and a move of 0.6 would come to 2.1 but is set to
        // 1.9. The load ahead has already moved in this step, so a whole row advances in one pass.
        if (load->GetX() < length && gapEnd > FrontWithGap(load)) {
            float x = load->GetX() + frontSpeed * dt;
            const float closed = gapEnd - 0.6f * load->GetLength();
            if (x > closed) x = closed;
            load->SetX(x);
            if (frontStop < load->GetX()) {
                load->SetX(frontStop);
                load->SetStopped(1);
            }
        }
        ahead = load;
    }
    return false;
}

// Draws around the middle of the station's length, at floor level; the caller has to shift the
// origin there from the entry end. Each form adds to the one before: form 2 is the surface and
// arrow alone, form 1 adds the end posts and side rails, and form 0 also the middle posts and the
// lower frame. Belt kind 1 has no surface of its own.
void CStationConveyor::DrawBody(int form, int beltKind, int arrow, int solid) {
    CGLElement& s = *m_pStation;
    const float L = s.GetLength(), W = s.GetWidth(), H = s.GetHeight();
    s.SetGLColor(s.GetColor2Red(), s.GetColor2Green(), s.GetColor2Blue());
    if (beltKind == 0) {
        glPushMatrix();
        glTranslatef(0.0f, H, 0.0f);
        ::DrawBox(L, kSurface, W, solid);
        glPopMatrix();
    } else if (beltKind == 2) {
        glPushMatrix();
        glTranslatef(0.0f, H - 0.02f, 0.0f);
        DrawRollers(L, W, 6, solid);
        glPopMatrix();
    }
    if (arrow) {
        s.SetGLColor(1.0f, 0.0f, 0.0f);
        glPushMatrix();
        glTranslatef(0.0f, H + kSurface, 0.0f);
        DrawArrowLine(L * 0.33333334f, 1.0);
        glPopMatrix();
    }
    if (form == 2) return;
    s.SetGLColor(s.GetColor1Red(), s.GetColor1Green(), s.GetColor1Blue());
    const float post = W / 15.0f;
    // The second box of each pair lies -W across from the first, so one call sets the posts on
    // both sides.
    auto posts = [&](float x) {
        glPushMatrix();
        glTranslatef(x, H / 2.0f, W / 2.0f);
        DrawTwinBoxes(post, H, post, 0.0, 0.0, -W, solid);
        glPopMatrix();
    };
    posts(-L / 2.0f);
    posts(L / 2.0f);
    glPushMatrix();
    glTranslatef(0.0f, H, W / 2.0f);
    DrawTwinBoxes(L, 0.08, post, 0.0, 0.0, -W, solid);
    glPopMatrix();
    if (form == 1) return;
    posts(-L / 4.0f);
    posts(0.0f);
    posts(L / 4.0f);
    glPushMatrix();
    glTranslatef(0.0f, H * 0.2f, W / 2.0f);
    DrawTwinBoxes(L, kSurface, post, 0.0, 0.0, -W, solid);
    glPopMatrix();
    // Here the pair is spread by L along the station, giving one cross-piece at each end.
    glPushMatrix();
    glTranslatef(-L / 2.0f, H * 0.2f, 0.0f);
    DrawTwinBoxes(post, kSurface, W, L, 0.0, 0.0, solid);
    glPopMatrix();
}

// The points are the surface at the entry, the surface at the exit and the floor at the entry, in
// this order. Local X runs from 0 to L here, not from the middle as in DrawBody.
void CStationConveyor::RecordScreenPoints(DrawingView* view) {
    CaptureElementMatrix(m_frame, m_pStation, GetViewCameraMatrices(view));
    const float L = m_pStation->GetLength(), H = m_pStation->GetHeight();
    m_frame.LocalToWorldF(0.0, H, 0.0, m_points[0][0], m_points[0][1], m_points[0][2]);
    m_frame.LocalToWorldF(L, H, 0.0, m_points[1][0], m_points[1][1], m_points[1][2]);
    m_frame.LocalToWorldF(0.0, 0.0, 0.0, m_points[2][0], m_points[2][1], m_points[2][2]);
}

void CStationConveyor::SyncBodyKeys(const ProfileTarget& t, int* beltKind) {
    CGLElement* e = m_pStation;
    ProfileSyncFloat(t, "Length", e, &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(t, "Height", e, &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(t, "Width", e, &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncColor1(t, e);
    ProfileSyncColor2(t, e);
    ProfileSyncOneBased(t, "Form_1", e, &CGLElement::GetForm, &CGLElement::SetForm);
    // The belt kind is not a property of the element, so its pointer stands in for the object and
    // two lambdas for the accessors.
    ProfileSyncOneBased(t, "Form_2", beltKind, [](int* k) { return *k; }, [](int* k, int v) { *k = v; });
    ProfileSyncBool(t, "Arrow", e, &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2, FALSE);
}

// The items stand in the order of the values DrawBody tests: normal 0, simple 1, plane 2, and belt
// 0, chain 1, roller 2. Reordering them would change what stored stations look like.
void CStationConveyor::AddFormLists(CParameterSheetBuilder& b, int* form, int* beltKind) {
    b.SetForm1(form);
    b.AddForm1Item1(11478, "IDS_NORMAL");
    b.AddForm1Item2(11455, "IDS_SIMPLE");
    b.AddForm1Item3(11456, "IDS_PLANE");
    b.SetForm2(beltKind);
    b.AddForm2Item1(11454, "IDS_BELT");
    b.AddForm2Item2(11759, "IDS_CHAIN_CONVEYER");
    b.AddForm2Item3(11739, "IDS_ROLLER_CONVEYER");
}

void CStationConveyor::AddBodyRows(CParameterSheetBuilder& b, const BodyFields& body, UINT countId,
                                   const char* countLabel, int* count, int* rotation) {
    b.SetDimension1(11448, "IDS_LENGTH", body.length, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", body.height, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", body.width, 1, 0);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetColor2(11587, "IDS_COLOR2");
    b.SetFormCheck2(11465, "IDS_VISIBLE", body.visible);
    b.SetFormCheck3(11459, "IDS_ARROW", body.arrow);
    // A count known by its key only shows the key's text.
    const CString countText = countId ? CString(countLabel) : LoadUiString(countLabel);
    b.SetParameter1(countId, countText.c_str(), count);
    // TakeOn turns a load for every value but 0, so the choice without rotation has to come first.
    b.SetSelect1With3(rotation, 11623, "IDS_ROTATION_AT_INPUT", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
}

// ---- Answers both stations give alike -------------------------------------------------------------

CGLElement* CStationConveyor::FindSection(const CString& name, CGLElement* input, CGLElement* output) const {
    if (input) return input->GetName() == name ? input : nullptr;
    if (output && output->GetName() == name) return output;
    return nullptr;
}

// The element is only compared by address here, and one that is not on the station changes
// nothing.
void CStationConveyor::DropLoad(CGLElement* element) {
    CObList& children = *m_pStation->GetChildList();
    if (POSITION at = children.Find(element)) {
        children.RemoveAt(at);
        Forget(element);
    }
}

void CStationConveyor::SelectSections(CGLElement* input, CGLElement* output) const {
    CKorvexDoc* doc = m_pStation->GetDocument();
    if (!doc) return;
    if (input) SelectElementAndContents(doc, input);
    if (output) SelectElementAndContents(doc, output);
}

// With several loads there is no single destination to give, so the answer is empty, as it is for
// no load.
CString CStationConveyor::SingleLoadDestination() const {
    CObList& children = *m_pStation->GetChildList();
    if (children.GetCount() != 1) return CString();
    return static_cast<CGLElement*>(children.GetHead())->GetDestination();
}

int CStationConveyor::SingleLoadStopped() const {
    CObList& children = *m_pStation->GetChildList();
    if (children.GetCount() != 1) return 0;
    return static_cast<CGLElement*>(children.GetHead())->IsStopped();
}

// A station with a section takes one load at a time: once a load is on it the answer is 0, and a
// sender comparing half a load's length with it keeps its load. Without a section, a last load
// whose rear end is at 0.7 leaves 0.7.
float CStationConveyor::EntrySpace(bool hasSection) const {
    if (m_pStation->GetChildList()->IsEmpty()) return m_pStation->GetLength();
    if (hasSection) return 0.0f;
    return FreeEntryLength();
}

// Kinds 1 to 3 share the range 0.1 to 10, with which 0 for the lower limit and 1 for the upper.
// For other arguments the limit is left unwritten.
bool CStationConveyor::DimensionLimit(int kind, int which, float* limit) {
    if (kind < 1 || kind > 3 || which < 0 || which > 1) return false;
    *limit = which == 0 ? 0.1f : 10.0f;
    return true;
}

// With the flag set the out point is the far end of the station, else the given point itself.
// Length 2 at 90 degrees from (1, 1) gives (1, -1), since a positive turn leads towards negative
// Z.
int CStationConveyor::PlaceFrom(int flag, float angle, float* outX, float* outZ, float inX, float inZ) {
    const double rad = angle * 3.14159265358979323846 / 180.0;
    const float length = m_pStation->GetLength();
    if (flag) {
        *outX = float(length * std::cos(rad) + inX);
        *outZ = float(-length * std::sin(rad) + inZ);
    } else {
        *outX = inX;
        *outZ = inZ;
    }
    // A station locked by its group stays where it is, yet the out point is still worked out from
    // the given place and angle.
    if (!m_pStation->IsLockedByGroup()) {
        m_pStation->SetXZ(inX, inZ);
        m_pStation->SetYRotation(angle);
    }
    return 1;
}

// ---- Loads and section slots ------------------------------------------------------------------------

namespace {

template <class T>
int AttachSection(CGLElement* station, T*& slot, CGLElement* section) {
    // A slot in use is never replaced: the caller gets 0 for that as well as for a section of the
    // wrong type, and the station is not woken.
    auto* typed = DynamicDownCast<T>(section);
    if (slot || !typed) return 0;
    station->WakeUp();
    slot = typed;
    return 1;
}

}  // namespace

int CStationConveyor::AttachInput(CGLInputSection*& slot, CGLElement* section) {
    return AttachSection(m_pStation, slot, section);
}

int CStationConveyor::AttachOutput(CGLOutputSection*& slot, CGLElement* section) {
    return AttachSection(m_pStation, slot, section);
}

// The slots do not own their sections; clearing them only keeps the station from using an element
// that is going away.
void CStationConveyor::DropReference(CGLElement* element, CGLInputSection*& input, CGLOutputSection*& output) {
    DropLoad(element);
    if (element == input) input = nullptr;
    if (element == output) output = nullptr;
}

void CStationConveyor::DropDestroyed(const CElementLoadTracker& tracker, CGLInputSection*& input,
                                     CGLOutputSection*& output) {
    // The slots are passed as bare addresses and nothing is read through them here, as the
    // sections may already be gone.
    if (tracker.WasDestroyed(input)) input = nullptr;
    if (tracker.WasDestroyed(output)) output = nullptr;
}

void CStationConveyor::RemoveLoadsAndSections(CGLInputSection*& input, CGLOutputSection*& output) {
    CKorvexDoc* doc = m_pStation->GetDocument();
    CObList& children = *m_pStation->GetChildList();
    // The loop works on a copy and the station's list is emptied beforehand, so a removal that
    // calls back into DropLoad finds nothing to take out and cannot disturb the loop.
    CObList loads(children);
    children.RemoveAll();
    ForgetAll();
    for (CObject* o : loads) {
        auto* load = static_cast<CGLElement*>(o);
        // Removing one element may take others with it, so each pointer is looked up in the model
        // before it is used.
        if (load != m_pStation && doc->IsInModel(load)) RemoveElementFromDocument(doc, load);
    }
    for (CGLElement* section : {static_cast<CGLElement*>(input), static_cast<CGLElement*>(output)}) {
        if (!section || section == m_pStation || !doc->IsInModel(section)) continue;
        section->SetLocked(0);
        RemoveElementFromDocument(doc, section);
    }
    input = nullptr;
    output = nullptr;
}

// The points are worked out afresh at each call, so they follow a station moved since the last
// drawing. The index runs from 0 to 2.
void CStationConveyor::GetRecordedPoint(int i, float* x, float* y, float* z) {
    RecordScreenPoints(nullptr);
    const float* p = m_points[i];
    *x = p[0], *y = p[1], *z = p[2];
}

// A refusal leaves the load and wasEmpty untouched. On success wasEmpty tells how the station was
// before this load joined, so it has to be read ahead of AddTail.
bool CStationConveyor::TakeOn(CGLElement* load, int rotation, float angle, bool* wasEmpty) {
    if (!load || !HasRoomFor(load)) return false;
    CGLElement& s = *m_pStation;
    s.WakeUp();
    *wasEmpty = s.GetChildList()->IsEmpty();
    if (CKorvexDoc* doc = s.GetDocument()) doc->LogElementEvent(0, 1, &s, load->GetName() + " arrived at here.");
    load->SetXZ(0.0f, 0.0f);
    load->SetParent(&s);
    // DrawStation draws the carried loads itself, so they must not be drawn a second time on their
    // own.
    load->SetDrawable(0);
    load->SetPurpose(0);
    // Rotation only says whether to turn; the amount and direction are in the angle. A load at 170
    // turned by 90 comes to 260, which is stored as -100.
    if (rotation != 0) load->SetYRotation(NormalizeAngle180(load->GetYRotation() + angle));
    s.GetChildList()->AddTail(load);
    return true;
}

void CStationConveyor::DrawStation(DrawingView* view, int drawFlag, int solid, int form, int beltKind,
                                   CGLElement* input, CGLElement* output,
                                   const std::function<void(DrawingView*)>& record) {
    CGLElement& s = *m_pStation;
    int drawChildren = 1;
    const int drawBody = PushPlacementAndDrawPrologue(&s, view, drawFlag, solid, &drawChildren);
    // The points are recorded only for a selected or changed station, after its placement has been
    // pushed.
    if (s.IsSelected() || s.IsModified()) {
        s.SetModified(0);
        record(view);
    }
    const float length = s.GetLength();
    // Loads and sections are placed from the entry end, so this takes back the shift to the middle
    // made for the body. An empty section slot comes as null and is skipped.
    auto drawEach = [&](float y, const auto& elements) {
        glPushMatrix();
        glTranslatef(-length / 2.0f, y, 0.0f);
        for (auto* e : elements) {
            if (!e) continue;
            glPushMatrix();
            static_cast<CGLElement*>(e)->Draw(view, drawFlag, solid);
            glPopMatrix();
        }
        glPopMatrix();
    };
    // Form 4 shows nothing and form 3 only the carried loads; the other forms show body and
    // sections too. The placement pushed at the start is popped on every path.
    if (form != 4) {
        glTranslatef(length / 2.0f, 0.0f, 0.0f);
        if (drawChildren) drawEach(s.GetHeight() + kLoadRaise, *s.GetChildList());
        if (form != 3) {
            if (drawBody) {
                // The loads drawn just before may have set pick names of their own, so the
                // station's is loaded again for its body.
                glLoadName(GLuint(s.GetElementNumber()));
                DrawBody(form, beltKind, s.GetDisplayFlag2() || drawFlag, solid);
            }
            if (drawChildren) drawEach(0.0f, std::initializer_list<CGLElement*>{input, output});
        }
    }
    glPopMatrix();
}

// One flag serves all texts: after the first message a different one is also kept back for as long
// as the flag stays set.
void CStationConveyor::TellOnce(const char* text) {
    if (m_bTold) return;
    m_bTold = true;
    if (CKorvexDoc* doc = m_pStation->GetDocument())
        doc->LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, m_pStation->GetName(), text);
}
