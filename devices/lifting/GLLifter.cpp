/*
 * Runs the lift as a two-state machine: a call sets a target floor, the steps move the platform at
 * constant speed to that floor's level, and the arrival is reported to a linked job manager.
 * Motion and the published side positions take floor heights from the I/O point children, or from
 * the stored table for a floor without a point. Worker calls count floors from 1 while the tables
 * and the points count from 0, hence the shifts by one. The points need a document and are made on
 * placement, after loading, on reset or in a step when they are missing.
 */
#include "devices/lifting/GLLifter.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>

#include "core/ElementDrawHelpers.h"
#include "core/Vect3f.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLLifterIOPoint.h"
#include "devices/loads/RecordLayout.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobInfo.h"

KX_IMPLEMENT_SERIAL(CGLLifter, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLLifter::CGLLifter() { CGLLifter::Init(); }

CGLLifter::~CGLLifter() {
    // A closing document deletes every element itself; a lift outside a document has no points.
    if (!m_pDocument || m_pDocument->IsClosing()) return;
    DropIOPoints(false);
}

void CGLLifter::ForgetFailedRead() {
    CGLElement::ForgetFailedRead();
    // Only the pointers are dropped, nothing is deleted or detached here. A destructor that runs
    // later then finds no points to remove.
    GetLinkList1().RemoveAll();
    m_pLoad = nullptr;
}

int CGLLifter::Init() {
    CGLElement::Init();
    m_nLifterVersion = kRecordVersion;
    m_nCurrentFloor = 1;
    m_nTargetFloor = 1;
    m_fVerticalSpeed = 0.7f;
    m_nFloorCount = kMaxFloors;
    for (int i = 0; i < kMaxFloors; ++i) {
        m_fFloorLevel[i] = 0.0f;
        // By default a floor reports through the port of its own number, so floor 3 uses port 3.
        m_nFloorJobPort[i] = i + 1;
        m_nInputDirection[i] = 0;
        m_nOutputDirection[i] = 0;
        m_EntryPoint[i] = Point{};
        m_ExitPoint[i] = Point{};
    }
    m_fPlatformLevel = m_fFloorLevel[0];
    m_fPlatformWidth = 1.1f;
    m_fPlatformHeight = 0.05f;
    m_fPlatformLength = 1.2f;
    m_fColumnDiameter = 0.15f;
    m_fLifterHeight = 5.0f;
    m_nState = kIdle;
    m_bReserved = 0;
    m_bColumnVisible = 1;
    m_bIOMarkVisible = 1;
    SetDimensions(0.8f, 1.0f, 5.0f);
    SetColor1(0.7f, 0.7f, 0.2f);
    SetColor3(0.5f, 0.5f, 0.1f);
    // This comes after the literals so that stored defaults can replace them. Holding Ctrl while a
    // lift is constructed keeps the literals.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 1;
}

// ---- Floors --------------------------------------------------------------------------------------

float CGLLifter::GetStoredFloorLevel(int index) const {
    return index >= 0 && index < kMaxFloors ? m_fFloorLevel[index] : 0.0f;
}

void CGLLifter::SetStoredFloorLevel(int index, float level) {
    if (index >= 0 && index < kMaxFloors) m_fFloorLevel[index] = level;
}

int CGLLifter::GetFloorJobPort(int index) const {
    return index >= 0 && index < kMaxFloors ? m_nFloorJobPort[index] : 0;
}

int CGLLifter::GetInputDirection(int floor) const {
    // The result for a bad floor is -1 because 0 is a valid side. The argument is a floor number
    // from 1, unlike the index that GetFloorJobPort takes.
    return floor >= 1 && floor <= kMaxFloors ? m_nInputDirection[floor - 1] : -1;
}

int CGLLifter::GetOutputDirection(int floor) const {
    return floor >= 1 && floor <= kMaxFloors ? m_nOutputDirection[floor - 1] : -1;
}

// Clamps the element's floor to the table: with four floors, -1 gives 0, 2 gives 2 and 6 gives 3.
// At least one floor is therefore always served.
int CGLLifter::GetBaseFloorIndex() const {
    const int top = m_nFloorCount - 1;
    if (m_nFloor < 0) return 0;
    return m_nFloor > top ? top : m_nFloor;
}

float CGLLifter::GetFloorLevel(int index) {
    // The point wins over the table, so moving an I/O point up or down also moves the height at
    // which the platform stops. Floors below the lift's own have no point and use the stored
    // level.
    if (CGLLifterIOPoint* point = FindIOPointOfFloor(index)) return point->GetY();
    return GetStoredFloorLevel(index);
}

// ---- I/O points ----------------------------------------------------------------------------------

CGLLifterIOPoint* CGLLifter::GetIOPoint(int i) {
    POSITION pos = GetLinkList1().FindIndex(i);
    return pos ? DynamicDownCast<CGLLifterIOPoint>(GetLinkList1().GetAt(pos)) : nullptr;
}

CGLLifterIOPoint* CGLLifter::FindIOPointOfFloor(int index) {
    for (CObject* o : GetLinkList1()) {
        auto* point = DynamicDownCast<CGLLifterIOPoint>(o);
        if (point && point->GetFloor() == index) return point;
    }
    return nullptr;
}

// Appends without looking for existing points, so a call on a filled list would give floors a
// second point. With own floor index 1 and four floors it makes points for indices 1, 2 and 3.
void CGLLifter::CreateIOPoints() {
    if (!m_pDocument) return;
    for (int i = GetBaseFloorIndex(); i < m_nFloorCount; ++i) {
        CGLLifterIOPoint* point = CGLLifterIOPoint::Create(*m_pDocument);
        point->SetStatusValue(0);
        point->SetParent(this);
        point->SetPosition(0.0f, m_fFloorLevel[i], 0.0f);
        point->SetColor1(GetColor3Red(), GetColor3Green(), GetColor3Blue());
        point->SetFloor(i);
        GetLinkList1().AddTail(point);
    }
    // This has to follow the loop, because the side positions take their heights from the points
    // just made.
    RefreshSidePositions();
}

void CGLLifter::DropIOPoints(bool deferred) {
    // The loop runs over a copy and the member list is emptied first, so changes to the link list
    // during the removals cannot disturb the iteration.
    CObList points = GetLinkList1();
    GetLinkList1().RemoveAll();
    for (CObject* o : points) {
        auto* point = static_cast<CGLElement*>(o);
        point->Reset();
        point->SetParent(nullptr);
        if (!m_pDocument) continue;
        // A reset hands the points to the document's deferred removal; a deleted lift removes them
        // at once, so that none is left in the model (and saved) without its lift.
        if (deferred) m_pDocument->ScheduleDeletion(point);
        // A point outside the model is another's (the undo history keeps it).
        else if (m_pDocument->IsInModel(point)) m_pDocument->RemoveElement(point, 1);
    }
}

void CGLLifter::SelectHeldObjects() {
    CGLElement::SelectHeldObjects();
    if (!m_pDocument) return;
    for (CObject* o : GetLinkList1()) m_pDocument->SelectElement(static_cast<CGLElement*>(o));
}

void CGLLifter::OnModelLoaded() {
    // The count test keeps a lift whose record already brought its points from getting a second
    // set.
    if (GetIOPointCount() == 0) CreateIOPoints();
}

void CGLLifter::AfterCreate() {
    CKorvexDoc* doc = m_pDocument;
    if (doc) {
        // A document of fewer floors gives the floors above its top the top floor's height.
        const int floors = doc->GetFloorCount();
        for (int i = 0; i < kMaxFloors; ++i)
            m_fFloorLevel[i] = float(doc->GetFloorElevation(i < floors ? i : floors - 1));
        // The floor must be set before the points are created, since it decides the index they
        // start from.
        SetFloor(doc->GetCurrentFloor());
    }
    // The points are children of the lift, so their heights are relative to it: an elevation of 7
    // with the lift at 3 becomes level 4. CreateIOPoints copies these levels, so the subtraction
    // comes first.
    for (int i = 0; i < m_nFloorCount; ++i) m_fFloorLevel[i] -= GetY();
    CreateIOPoints();
}

// ---- Worker operations ---------------------------------------------------------------------------

int CGLLifter::CallToFloor(int floor) {
    if (floor < 1 || floor > m_nFloorCount) return 0;
    m_nTargetFloor = floor;
    m_nState = kMoving;
    // An idle lift puts itself to sleep in UpdateStep, so without this the new target might never
    // be acted on.
    WakeUp();
    return 1;
}

int CGLLifter::Reserve() {
    // The flag is not consulted by CallToFloor, PutLoad or TakeLoad; it only works between workers
    // that ask for it.
    if (m_bReserved) return 0;
    m_bReserved = 1;
    return 1;
}

int CGLLifter::Release() {
    if (!m_bReserved) return 0;
    m_bReserved = 0;
    return 1;
}

int CGLLifter::PutLoad(CGLElement* load, int floor, int testOnly) {
    if (floor != m_nCurrentFloor || m_pLoad) return 0;
    // A test, or a null load, gets the same answer as a real put but changes nothing.
    if (!testOnly && load) {
        m_pLoad = load;
        load->SetParent(this);
        // The origin is right at any height, because Draw shifts the load by the platform's level
        // and thickness. The load thus rides along without its own position being updated.
        load->SetX(0.0f);
        load->SetY(0.0f);
        load->SetZ(0.0f);
        load->SetStatusValue(0);
    }
    return 1;
}

// The load comes back without a parent and with its platform coordinates, so placing it elsewhere
// is up to the caller.
CGLElement* CGLLifter::TakeLoad(int floor) {
    if (floor != m_nCurrentFloor || !m_pLoad) return nullptr;
    CGLElement* load = m_pLoad;
    load->SetParent(nullptr);
    m_pLoad = nullptr;
    return load;
}

int CGLLifter::IsLoadReady(int floor) {
    if (floor != m_nCurrentFloor || !m_pLoad) return 0;
    const bool pallet = m_pLoad->IsKindOf(RUNTIME_CLASS(CGLPallet)) || m_pLoad->IsKindOf(RUNTIME_CLASS(CGLPalletOfBara));
    // A pallet counts as empty only when both of its child lists are; something in either one
    // makes it ready.
    if (pallet && m_pLoad->GetChildList()->IsEmpty() && m_pLoad->GetChildList2()->IsEmpty()) return 0;
    return floor;
}

// ---- Sides ---------------------------------------------------------------------------------------

void CGLLifter::SideVector(int side, float* x, float* z) {
    static const float kVectors[4][2] = {{-1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    // A side out of range falls back to side 0, which keeps the table index valid.
    const int s = side >= 0 && side < 4 ? side : 0;
    *x = kVectors[s][0];
    *z = kVectors[s][1];
}

void CGLLifter::RotateInputDirection(int floor) { TurnSide(m_nInputDirection, floor); }

void CGLLifter::RotateOutputDirection(int floor) { TurnSide(m_nOutputDirection, floor); }

void CGLLifter::TurnSide(int* sides, int floor) {
    if (floor < 1 || floor > m_nFloorCount) return;
    // The sides go round in a circle: 0, 1, 2, 3 and then (3 + 1) % 4 = 0 again.
    sides[floor - 1] = (sides[floor - 1] + 1) % 4;
    // This flag makes the next Draw refresh the side positions once more.
    m_bFlag2 = 1;
    m_bAppearanceChanged = 1;
    RefreshSidePositions();
}

void CGLLifter::SidePoint(int index, int side, Point& out) {
    float u = 0.0f, v = 0.0f;
    SideVector(side, &u, &v);
    // The point is the middle of the platform's edge in the lift's frame. With width 1.1 and
    // length 1.2, side 2 gives x = 0.55, z = 0 and side 3 gives x = 0, z = 0.6, before the change
    // to world coordinates.
    CVect3f p(double(u * m_fPlatformWidth / 2.0f), double(GetFloorLevel(index)), double(v * m_fPlatformLength / 2.0f));
    PointToWorld(p);
    out.x = float(p.x);
    out.y = float(p.y);
    out.z = float(p.z);
}

void CGLLifter::RefreshSidePositions() {
    for (int i = 0; i < m_nFloorCount; ++i) {
        SidePoint(i, m_nInputDirection[i], m_EntryPoint[i]);
        SidePoint(i, m_nOutputDirection[i], m_ExitPoint[i]);
    }
}

// With four floors, "3F" gives 3, while "7F" (out of range), "F" (no number) and "3" (no final F)
// all give 1. The result can therefore index the floor tables after subtracting 1 without a
// further check.
int CGLLifter::FloorOfText(const CString& text) const {
    if (text.IsEmpty() || text[text.GetLength() - 1] != 'F') return 1;
    CString digits = text;
    digits.Remove('F');
    int n = 0;
    if (std::sscanf(digits.c_str(), "%d", &n) != 1) return 1;
    return n >= 1 && n <= m_nFloorCount ? n : 1;
}

void CGLLifter::GetExitPositionAt(CString floor, float* x, float* y, float* z) {
    // The positions follow the lift wherever it has been moved, drawn or not.
    RefreshSidePositions();
    const Point& p = m_ExitPoint[FloorOfText(floor) - 1];
    *x = p.x, *y = p.y, *z = p.z;
}

void CGLLifter::GetEntryPositionAt(CString floor, float* x, float* y, float* z) {
    RefreshSidePositions();
    const Point& p = m_EntryPoint[FloorOfText(floor) - 1];
    *x = p.x, *y = p.y, *z = p.z;
}

// ---- Step and lifecycle --------------------------------------------------------------------------

BOOL CGLLifter::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (GetIOPointCount() == 0) CreateIOPoints();
    if (m_nState == kMoving) {
        // The range test comes before the target is used as an index. CallToFloor lets no such
        // target in, but one read from a record is not checked there.
        if (m_nTargetFloor == m_nCurrentFloor || m_nTargetFloor < 1 || m_nTargetFloor > kMaxFloors) {
            m_nState = kIdle;
        } else {
            // The level is looked up anew in each step, so the platform follows an I/O point that
            // is moved during the travel.
            const float level = GetFloorLevel(m_nTargetFloor - 1);
            bool arrived;
            // The current floor stays the departure floor until arrival, and comparing it with the
            // target gives the direction.
            if (m_nCurrentFloor < m_nTargetFloor) {
                m_fPlatformLevel += dt * m_fVerticalSpeed;
                arrived = level <= m_fPlatformLevel;
            } else {
                m_fPlatformLevel -= dt * m_fVerticalSpeed;
                arrived = level >= m_fPlatformLevel;
            }
            // A step can overshoot: at speed 0.7 and dt 0.1 the platform moves 0.07, from 2.95 to
            // 3.02 for a level of 3. Arrival is therefore tested by crossing, and the platform is
            // then set exactly on the level.
            if (arrived) {
                m_nCurrentFloor = m_nTargetFloor;
                m_nState = kIdle;
                m_fPlatformLevel = level;
                const int port = m_nFloorJobPort[m_nTargetFloor - 1];
                // A floor whose port lies outside 1 to 4 is reached without any report.
                if (port >= 1 && port <= 4) {
                    CString name;
                    name.Format("JobRequestConnect%d", port);
                    ReportArrival(name, m_pLoad);
                }
            }
        }
    }
    // Standing still with its points made, the lift has nothing to do until it is called.
    if (m_nState != kMoving && GetIOPointCount() > 0 && !source) FallAsleep();
    return 1;
}

void CGLLifter::ReportArrival(const CString& port, CGLElement* load) {
    CGLElement* manager = FindJobManagerLink(port);
    // Tested before the job is allocated, so none is created when no manager is linked to the
    // port.
    if (!manager) return;
    CString floor;
    // The same "nF" form that FloorOfText reads, so "2F" here leads back to floor 2 in a position
    // query.
    floor.Format("%dF", m_nCurrentFloor);
    // The job is handed over to the manager and no pointer to it is kept. An empty platform is
    // reported too, with a null load and an empty load name.
    auto* job = new CJobInfo(this, load, GetName().c_str(), floor, 1, load ? load->GetName() : CString(), 0, CString());
    manager->ReceiveJobRequest(job, 0);
}

BOOL CGLLifter::Reset() {
    CGLElement::Reset();
    // Points the lift lost (or never had) are made again, all of them.
    if (GetIOPointCount() < m_nFloorCount - GetBaseFloorIndex()) {
        DropIOPoints(true);
        CreateIOPoints();
    }
    // The base floor is an index and these members are floor numbers, so a lift on index 1 returns
    // to floor 2.
    m_nCurrentFloor = m_nTargetFloor = GetBaseFloorIndex() + 1;
    m_fPlatformLevel = m_fFloorLevel[GetBaseFloorIndex()];
    m_bReserved = 0;
    m_nState = kIdle;
    return 1;
}

void CGLLifter::RemoveReference(CGLElement* element) {
    if (!element) return;
    if (m_pLoad == element) m_pLoad = nullptr;
    // Repeats until no entry is left, so a point listed twice leaves no stale pointer behind.
    while (GetLinkList1().RemoveValue(element)) {}
    // The base also drops the control links (a job manager linked for a floor).
    CGLElement::RemoveReference(element);
}

CGLElement* CGLLifter::CreateInstance() {
    UiMessageBox("CGLLifter::Create() not implemented!");
    return nullptr;
}

void CGLLifter::Copy(CGLElement* /*target*/) { UiMessageBox("CGLLifter::Copy() not implemented!"); }

// ---- Record --------------------------------------------------------------------------------------

void CGLLifter::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // A lift read from an older record takes the current version here, since it is written in
        // the current layout.
        m_nLifterVersion = kRecordVersion;
        ar << int32_t(m_nLifterVersion);
        ar << m_fVerticalSpeed << m_fPlatformLength << m_fPlatformHeight << m_fPlatformWidth << m_fColumnDiameter
           << m_fLifterHeight;
        // The count goes ahead of the tables because only that many entries of each are written;
        // the reader needs it to know where each table ends.
        ar << int32_t(m_nFloorCount);
        for (int i = 0; i < m_nFloorCount; ++i) ar << m_fFloorLevel[i];
        for (int i = 0; i < m_nFloorCount; ++i) ar << int32_t(m_nFloorJobPort[i]);
        ar << int32_t(m_nCurrentFloor) << int32_t(m_nTargetFloor) << m_fPlatformLevel;
        ar << int32_t(m_nState) << int32_t(m_bReserved);
        for (int i = 0; i < m_nFloorCount; ++i) ar << int32_t(m_nInputDirection[i]);
        for (int i = 0; i < m_nFloorCount; ++i) ar << int32_t(m_nOutputDirection[i]);
        ar << int32_t(m_bColumnVisible) << int32_t(m_bIOMarkVisible);
        return;
    }
    int version = 0;
    RecordInt(ar, version);
    m_nLifterVersion = version;
    for (float* f : {&m_fVerticalSpeed, &m_fPlatformLength, &m_fPlatformHeight, &m_fPlatformWidth, &m_fColumnDiameter,
                     &m_fLifterHeight})
        RecordFloat(ar, *f);
    int count = 0;
    RecordInt(ar, count);
    // The per-floor tables hold four floors: any other count is damage.
    if (count < 1 || count > kMaxFloors) CArchive::Throw(CArchiveException::badCount, "a lifter with more than four floors");
    // Stored only after the range test, so the loops here and elsewhere can use it as a bound for
    // the four-entry tables.
    m_nFloorCount = count;
    for (int i = 0; i < count; ++i) RecordFloat(ar, m_fFloorLevel[i]);
    for (int i = 0; i < count; ++i) RecordInt(ar, m_nFloorJobPort[i]);
    RecordInt(ar, m_nCurrentFloor);
    RecordInt(ar, m_nTargetFloor);
    RecordFloat(ar, m_fPlatformLevel);
    RecordInt(ar, m_nState);
    RecordInt(ar, m_bReserved);
    // A version 1 record ends before this group, so its lift keeps the sides and the column switch
    // it had before the read.
    if (version >= 2) {
        for (int i = 0; i < count; ++i) RecordInt(ar, m_nInputDirection[i]);
        for (int i = 0; i < count; ++i) RecordInt(ar, m_nOutputDirection[i]);
        RecordInt(ar, m_bColumnVisible);
        // A side outside 0 to 3 is taken as side 0.
        for (int i = 0; i < count; ++i) {
            if (m_nInputDirection[i] < 0 || m_nInputDirection[i] > 3) m_nInputDirection[i] = 0;
            if (m_nOutputDirection[i] < 0 || m_nOutputDirection[i] > 3) m_nOutputDirection[i] = 0;
        }
    }
    if (version >= 3) RecordInt(ar, m_bIOMarkVisible);
    // A lift from version 1 to 3 is put on the document's list for work after loading, if there is
    // a document; from version 4 on it is not.
    if (version < 4)
        if (CKorvexDoc* doc = RecordDocument(ar)) doc->AddPostLoadFixup(this);
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLLifter::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 0;
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    if (!drawBody && !drawChildren) {
        // The prologue leaves a matrix pushed, so this early return has to pop it just as the end
        // of the function does.
        glPopMatrix();
        return;
    }
    // A selected lift refreshes its positions on every draw, any other only once after the flag
    // was set.
    if (IsSelected() || m_bFlag2) {
        m_bFlag2 = 0;
        RefreshSidePositions();
    }
    if ((m_bIOMarkVisible || showAll) && drawChildren) {
        int n = 0;
        for (CObject* o : GetLinkList1()) {
            if (n++ >= m_nFloorCount) break;
            auto* point = static_cast<CGLElement*>(o);
            // Points higher than the columns reach are left out unless everything is to be shown.
            if (point->GetY() <= m_fLifterHeight || showAll) point->Draw(view, showAll, solid);
        }
    }
    // Set after the points are drawn, so that a pick on the platform gives the lift's number and
    // not that of a point.
    glLoadName(GLuint(GetElementNumber()));
    SetGLColor(m_fColor3R, m_fColor3G, m_fColor3B);
    ApplySelectionColor();
    glPushMatrix();
    // Platform and load share this shift to the current level; the matching pop brings the columns
    // back to the lift's base.
    glTranslatef(0.0f, m_fPlatformLevel, 0.0f);
    if (drawBody) DrawFloorBox(m_fPlatformWidth, m_fPlatformHeight, m_fPlatformLength, solid);
    if (drawChildren && m_pLoad) {
        glPushMatrix();
        glTranslatef(0.0f, m_fPlatformHeight, 0.0f);
        m_pLoad->Draw(view, showAll, solid);
        glPopMatrix();
        glLoadName(GLuint(GetElementNumber()));  // the columns are not picked as the load
    }
    glPopMatrix();
    if (drawBody && (m_bColumnVisible || showAll)) {
        // The colour is set again because drawing the load may have changed it.
        SetGLColor(m_fColor3R, m_fColor3G, m_fColor3B);
        ApplySelectionColor();
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f}) {
                glPushMatrix();
                // One column stands at each platform corner: with width 1.1 and length 1.2 they
                // are at x = ±0.55 and z = ±0.6.
                glTranslatef(sx * m_fPlatformWidth, 0.0f, sz * m_fPlatformLength);
                DrawFloorBox(m_fColumnDiameter, m_fLifterHeight, m_fColumnDiameter, solid);
                glPopMatrix();
            }
    }
    glPopMatrix();
}
