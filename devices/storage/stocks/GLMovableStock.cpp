// The movable stock's racks, layouts, aisle protocol, motion, step, events and record.
#include "devices/storage/stocks/GLMovableStock.h"

#include <cmath>
#include <cstdint>

#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/racks/GLMovableRack.h"
#include "devices/storage/locations/MovableStockMapper.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"
#include "worker/GLInstructionListMan.h"

// Moves mobile-shelving racks so that one shared aisle serves workers in turn. Requests wait in a
// pending list, one at a time becomes the current request, and on arrival it joins the granted
// list until its worker releases it. UpdateStep drives this: TakeNextRequest plans a signed travel
// time per rack, MoveRacks uses it up, and the stock then holds its aisle. The state, the current
// request and both lists have to change together. Bank numbers pass through ToBankIndex before
// they reach the location mapper or a request. RebuildRacks is followed by ApplyRackSettings,
// which hands the new racks their sizes and counts.
KX_IMPLEMENT_SERIAL(CGLMovableStock, CGLStock, VERSIONABLE_SCHEMA | 1)

// Command 33248 places a movable stock at the clicked floor point.
static const AddDeviceOperation kAddMovableStock(33248, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLMovableStock(p.x, p.y, p.z, p.name, p.number, p.document);
});

namespace {
// The same text is the command stored in a request, which TakeNextRequest compares, and the answer
// given to the worker on arrival.
constexpr const char* kOpenDoor = "OPEN_DOOR";
constexpr const char* kReleaseStock = "RELEASE_STOCK";
// Key of the busy time in the rate calculator. UpdateOperationRate adds time and reads the rate
// under this one text, so both uses have to stay identical.
constexpr const char* kBusyState = "稼働率";
// The aisle counts as open when no rack has more travel time left than this.
constexpr float kTolerance = 0.0001f;
constexpr int kStateEventType = 14, kRateEventType = 29;
} // namespace

// The mapper gets a pointer back to this stock, so it must not outlive it.
CGLMovableStock::CGLMovableStock() : m_pLocationMapper(std::make_unique<CMovableStockMapper>(this)) {
    InitMovableDefaults();
    ValidateParameters();
    TakeSnapshot();
}

CGLMovableStock::CGLMovableStock(float x, float y, float z, CString name, int number, CKorvexDoc* document)
    : CGLMovableStock() {
    SetPosition(x, y, z);
    CGLStock::SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
    RebuildRacks();
    ApplyRackSettings();
    m_pLocationMapper = std::make_unique<CMovableStockMapper>(this);
    if (!GetUiHost().IsCtrlHeld()) {
        SyncDefaultParameters(0);
        ValidateParameters();
        // The defaults just read may have changed the counts, so the racks built above no longer
        // have to match. The new racks then need the settings handed to them again.
        RebuildRacks();
        ApplyRackSettings();
    }
    TakeSnapshot();
}

CGLMovableStock::~CGLMovableStock() {
    DeleteRequests();
    // The racks are the stock's own: they go with it (a closing document deletes their loads).
    CObList racks = m_lstLinks1;
    // The list is emptied before any rack is deleted, so it never holds a pointer to a deleted
    // rack. Members that are not movable racks are put back rather than deleted here.
    m_lstLinks1.RemoveAll();
    for (CObject* o : racks) {
        auto* rack = DynamicDownCast<CGLMovableRack>(o);
        if (!rack) {
            m_lstLinks1.AddTail(o);
            continue;
        }
        rack->SetParent(nullptr);
        delete rack;
    }
    m_pLocationMapper.reset();
}

// ---- Initialisation ------------------------------------------------------------------------------

void CGLMovableStock::InitMovableDefaults() {
    m_nMovableStockVersion = kMovableStockVersion;
    // The count is held twice: the float is the parameter, the int is the number of racks that
    // PlanRackMoves and MoveRacks handle. Code that changes the float has to renew the int, as
    // RebuildRacks and AfterRecord do.
    m_fRackCount = 2.0f;
    m_nRackCount = 2;
    m_fRackCellLength = m_fRackCellHeight = m_fRackCellWidth = 1.1f;
    m_fRackSeparation = 2.2f;
    m_fRackBarDiameter = 0.05f;
    m_fRackBeamHeight = 0.275f;
    m_nBaseSpanCount = 3;
    m_nBaseSpanCellCount = 4;
    m_nBaseLevelCount = 3;
    m_bPair = 1;
    m_nLoadingReverse = 0;
    m_bWall1 = m_bWall2 = 0;
    m_fBankGap = 0.04f;
    m_nBankStartNumber = 1;
    for (int c = 0; c < 3; ++c) m_afColor4[c] = 0.5f, m_afColor5[c] = 0.3f;
    m_nStockState = kIdle;
    m_fLength = 0.8f;
    m_fWidth = 1.0f;
    m_fHeight = 5.0f;
    SetColor1(0.2f, 0.4f, 0.8f);
    SetColor2(0.5f, 0.2f, 0.5f);
    SetColor3(0.2f, 0.2f, 0.2f);
}

int CGLMovableStock::Init() {
    CGLStock::Init();
    InitMovableDefaults();
    ValidateParameters();
    return 0;
}

void CGLMovableStock::ValidateParameters() {
    // Only negative sizes are replaced by the defaults; a size of zero passes unchanged.
    if (m_fRackCellLength < 0.0f) m_fRackCellLength = 1.1f;
    if (m_fRackCellHeight < 0.0f) m_fRackCellHeight = 1.1f;
    if (m_fRackCellWidth < 0.0f) m_fRackCellWidth = 1.1f;
    if (m_fRackSeparation < 0.0f) m_fRackSeparation = 2.2f;
    if (m_fRackBarDiameter < 0.0f) m_fRackBarDiameter = 0.05f;
    BoundRackCounts();
}

// ---- Racks ---------------------------------------------------------------------------------------

void CGLMovableStock::ForEachMovableRack(const std::function<void(CGLMovableRack*)>& f) {
    for (CObject* o : m_lstLinks1)
        if (auto* rack = DynamicDownCast<CGLMovableRack>(o)) f(rack);
}

// The index counts movable racks alone, so other members of the list do not shift it. A negative
// index or one past the last rack gives null, which callers use to end their loops.
CGLMovableRack* CGLMovableStock::GetMovableRack(int index) {
    int i = 0;
    for (CObject* o : m_lstLinks1)
        if (auto* rack = DynamicDownCast<CGLMovableRack>(o))
            if (i++ == index) return rack;
    return nullptr;
}

void CGLMovableStock::RebuildRacks() {
    // Works from a copy because the list itself is emptied and refilled with the non-rack members
    // during the loop. Every old rack is deleted, so rack pointers taken before this call are
    // invalid afterwards.
    CObList old = m_lstLinks1;
    m_lstLinks1.RemoveAll();
    for (CObject* o : old) {
        auto* rack = DynamicDownCast<CGLMovableRack>(o);
        if (!rack) {
            m_lstLinks1.AddTail(o);
            continue;
        }
        rack->SetDocument(m_pDocument);
        rack->SetParent(nullptr);
        delete rack;
    }
    // Racks start packed from x = 0: with a cell width of 1.1 they stand at 0, 1.1 and 2.2. A
    // fractional count is rounded up here, so 2.5 builds three racks, while m_nRackCount below
    // becomes 2.
    for (int i = 0; float(i) < m_fRackCount; ++i) {
        auto* rack = new CGLMovableRack(0.0f, 0.0f, 0.0f, GetName(), GetElementNumber(), m_pDocument, this);
        rack->SetColor1(GetColor1Red(), GetColor1Green(), GetColor1Blue());
        rack->SetStatusValue(0);
        rack->SetPosition(float(i) * m_fRackCellWidth, 0.0f, 0.0f);
        rack->SetBank(m_nBankStartNumber + i);
        rack->SetParent(this);
        rack->SetDocument(m_pDocument);
        m_lstLinks1.AddTail(rack);
    }
    m_nRackCount = int(m_fRackCount);
}

void CGLMovableStock::ApplyRackSettings() {
    ForEachMovableRack([this](CGLMovableRack* rack) {
        rack->SetCellLength(m_fRackCellLength);
        rack->SetCellHeight(m_fRackCellHeight);
        rack->SetCellWidth(m_fRackCellWidth);
        rack->SetRackBarDiameter(m_fRackBarDiameter);
        rack->SetRackSpanCount(m_nBaseSpanCount);
        rack->SetRackSpanCellCount(m_nBaseSpanCellCount);
        // Bays are spans times cells per span, 3 x 4 = 12 with the defaults. Bay and level counts
        // have to be set before the cell check further down, which compares the cell count with
        // the existing table.
        rack->SetBayCount(m_nBaseSpanCount * m_nBaseSpanCellCount);
        rack->SetRackStockKind(m_nStockKubun);
        rack->SetRack1stLevelHeight(m_fRackBeamHeight);
        rack->SetLevelCount(m_nBaseLevelCount);
        rack->SetRackColor(GetColor3Red(), GetColor3Green(), GetColor3Blue());
        rack->SetFrameDisplayMode(m_nIndicatorMode);
        rack->SetWallVisible(m_bVisibleRackWall);
        rack->SetBandColor1(m_afColor4[0], m_afColor4[1], m_afColor4[2]);
        rack->SetBandColor2(m_afColor5[0], m_afColor5[1], m_afColor5[2]);
        // The cells are made anew only when the counts no longer fit them: loads stay in place.
        if (rack->GetCellCount() != rack->GetCellTableSize()) rack->BuildCells();
        rack->ComputeDrawingSizes();
        rack->SetRackForm(GetForm());
    });
}

void CGLMovableStock::ApplyRackColor() {
    ForEachMovableRack([this](CGLMovableRack* rack) {
        rack->SetColor1(GetColor1Red(), GetColor1Green(), GetColor1Blue());
    });
}

void CGLMovableStock::NumberBanks() {
    int i = 0;
    ForEachMovableRack([this, &i](CGLMovableRack* rack) { rack->SetBank(m_nBankStartNumber + i++); });
}

// Remembers the counts the present racks were built with. RebuildOrRecolour compares against them,
// so a snapshot taken before a pending rebuild would hide the change.
void CGLMovableStock::TakeSnapshot() {
    m_fSnapRackCount = m_fRackCount;
    m_nSnapSpanCount = m_nBaseSpanCount;
    m_nSnapSpanCellCount = m_nBaseSpanCellCount;
    m_nSnapLevelCount = m_nBaseLevelCount;
}

void CGLMovableStock::RebuildOrRecolour() {
    // Rebuilding deletes the racks, so it happens only when a count has changed. A change of
    // colour, size or wall keeps the rack objects and is passed on by the two apply methods.
    if (m_fRackCount != m_fSnapRackCount || m_nBaseSpanCount != m_nSnapSpanCount ||
        m_nBaseSpanCellCount != m_nSnapSpanCellCount || m_nBaseLevelCount != m_nSnapLevelCount)
        RebuildRacks();
    else
        ApplyRackColor();
    ApplyRackSettings();
    m_nRackCount = int(m_fRackCount);
    TakeSnapshot();
}

float CGLMovableStock::GetTotalLength() {
    // Adding 0.99 before cutting off rounds a fractional count up, so 2 stays 2 and 2.5 becomes 3.
    // With the defaults the result is 1 x 0.04 + 2 x 1.1 + 2.2 = 4.44.
    const int n = int(m_fRackCount + 0.99f);
    return float(n - 1) * m_fBankGap + float(n) * m_fRackCellWidth + m_fRackSeparation;
}

void CGLMovableStock::SetWallType(int type) {
    // At most one wall is set, and any type other than 1 or 2 clears both.
    m_bWall1 = type == 1;
    m_bWall2 = type == 2;
}

void CGLMovableStock::SetPair(int pair) {
    m_bPair = pair;
    m_nLoadingReverse = 0;
}

// ---- Layouts -------------------------------------------------------------------------------------

void CGLMovableStock::GetTargetLayout(int bankIndex, CFloatArray& positions) {
    m_pLocationMapper->GetOpenLayout(bankIndex, 0, positions);
}

// ---- The aisle protocol --------------------------------------------------------------------------

CMessage* CGLMovableStock::FindGrantedRequest(const CString& worker) {
    // Looks in the granted list alone, so a worker whose request is pending or whose racks are
    // still rolling is not found. Workers are told apart by name, so two with the same name would
    // share a grant.
    for (CObject* o : m_lstOpenRequests) {
        auto* request = static_cast<CMessage*>(o);
        if (request->GetString("MAN_NAME") == worker) return request;
    }
    return nullptr;
}

void CGLMovableStock::RequestOpenDoor(CGLElement* worker, int bank) {
    const CString name = worker ? worker->GetName() : CString();
    if (CMessage* held = FindGrantedRequest(name)) {
        // The granted request is reused, not copied: it leaves one list before it enters the
        // other, so that exactly one list owns it.
        m_lstOpenRequests.RemoveValue(held);
        held->SetInt("BANK", ToBankIndex(bank));
        m_lstPendingRequests.AddHead(held);
        // Giving up the last grant ends the open state; otherwise UpdateStep would stop at kOpen
        // and never take the request just queued. A current request means the racks are rolling,
        // and that travel is left alone.
        if (!m_pCurrentRequest && m_lstOpenRequests.IsEmpty()) m_nStockState = kIdle;
        return;
    }
    auto* request = new CMessage;
    request->SetCommand(kOpenDoor);
    request->SetString("MAN_NAME", name);
    request->SetInt("BANK", ToBankIndex(bank));
    m_lstPendingRequests.AddTail(request);
}

void CGLMovableStock::ReleaseStock(CGLElement* worker, int /*bank*/, int keep) {
    const CString name = worker ? worker->GetName() : CString();
    if (!keep)
        for (POSITION pos = m_lstOpenRequests.GetHeadPosition(); pos;) {
            // The position is saved before GetNext moves on, so removing the entry does not
            // disturb the walk.
            POSITION at = pos;
            auto* request = static_cast<CMessage*>(m_lstOpenRequests.GetNext(pos));
            if (request->GetString("MAN_NAME") != name) continue;
            m_lstOpenRequests.RemoveAt(at);
            delete request;
        }
    // Once idle, the stock takes the next pending request in its next step. With keep set the
    // grant stays in the list, so the aisle remains held, yet the worker still gets its answer.
    if (!m_pCurrentRequest && m_lstOpenRequests.IsEmpty()) m_nStockState = kIdle;
    SignalWorker(worker, kReleaseStock);
}

bool CGLMovableStock::HasOpenAisle(CGLElement* worker) {
    return worker && FindGrantedRequest(worker->GetName()) != nullptr;
}

bool CGLMovableStock::IsBankOpenFor(CGLElement* worker, int bank) {
    CMessage* request = worker ? FindGrantedRequest(worker->GetName()) : nullptr;
    if (!request) return false;
    const int open = request->GetInt("BANK"), index = ToBankIndex(bank);
    // Integer division pairs the 1-based indexes as 2 with 3 and 4 with 5, while 1 stands alone.
    // An aisle opened for index 2 therefore serves 3 (both give 1) but not 4 (gives 2).
    return open == index || (m_bPair && index / 2 == open / 2);
}

int CGLMovableStock::GetOpenBank(CGLElement* worker) {
    CMessage* request = worker ? FindGrantedRequest(worker->GetName()) : nullptr;
    // Requests store the 1-based index, so it is turned back into a bank number here. With a bank
    // start of 101, bank 103 is stored as index 3 and comes back as 3 + 101 - 1 = 103.
    return request ? request->GetInt("BANK") + m_nBankStartNumber - 1 : 0;
}

void CGLMovableStock::GetAisleEntryNear(float x, float z, int bank, int /*bay*/, float* outX, float* outZ) {
    m_pLocationMapper->GetAisleEntryNear(x, z, ToBankIndex(bank), outX, outZ);
}

void CGLMovableStock::GetNextWaypoint(float x, float z, int bank, int bay, float* outX, float* outZ) {
    m_pLocationMapper->GetNextWaypoint(x, z, ToBankIndex(bank), bay, outX, outZ, 0);
}

void CGLMovableStock::BuildRoute(float x, float z, int bank, int bay, CGotoAction::Route& route, float limit) {
    m_pLocationMapper->BuildRoute(x, z, ToBankIndex(bank), bay, route, limit, 0);
}

int CGLMovableStock::PutToLocation(float x, float z, int bank, int bay, float* outX, float* outZ) {
    GetNextWaypoint(x, z, bank, bay, outX, outZ);
    return 1;
}

int CGLMovableStock::GetLocationState(float /*x*/, float /*z*/, int bank, int bay, float* outX, float* outZ) {
    m_pLocationMapper->GetAccessPointWorld(ToBankIndex(bank), bay, outX, outZ, GetRackCellWidth(), 0);
    return 1;
}

int CGLMovableStock::TakeFromLocation(float x, float z, int bank, int bay, CPtrList* route, float limit) {
    // The points are collected by value and then copied to the heap, because the caller's list
    // holds plain pointers. With a null route nothing is allocated.
    CGotoAction::Route points;
    BuildRoute(x, z, bank, bay, points, limit);
    if (route)
        for (const CGotoAction::RoutePoint& p : points) route->AddTail(new CGotoAction::RoutePoint(p));
    return 1;
}

int CGLMovableStock::SetLocationLoad(int bank, int bay, int level, float* x, float* y, float* z) {
    // Despite the name no load is placed; the call fills in the coordinates of the cell.
    m_pLocationMapper->GetCellCentreWorld(ToBankIndex(bank), bay, level, x, y, z);
    return 1;
}

int CGLMovableStock::GetCellPoint2(int bank, int bay, int level, float* x, float* y, float* z) {
    return SetLocationLoad(bank, bay, level, x, y, z);
}

void CGLMovableStock::GetAisleEntrances(int bank, int* nearFlag, float* nearX, float* nearZ, int* farFlag,
                                        float* farX, float* farZ) {
    m_pLocationMapper->GetAisleEntrances(ToBankIndex(bank), nearFlag, nearX, nearZ, farFlag, farX, farZ);
}

void CGLMovableStock::GetApproachPoint(CGLElement* worker, int bank, float* x, float* z, int* side) {
    int nearFlag = 0, farFlag = 0;
    float nearX = 0, nearZ = 0, farX = 0, farZ = 0;
    GetAisleEntrances(bank, &nearFlag, &nearX, &nearZ, &farFlag, &farX, &farZ);
    const float wx = worker ? worker->GetX() : 0.0f, wz = worker ? worker->GetZ() : 0.0f;
    // Squared distances are enough for a comparison. A worker at (0, 0) with the near end at (3,
    // 0) and the far end at (0, 2) compares 9 with 4 and gets the far end, side 1. A tie goes to
    // the near end, and a null worker is measured from the origin.
    const float dNear = (nearX - wx) * (nearX - wx) + (nearZ - wz) * (nearZ - wz);
    const float dFar = (farX - wx) * (farX - wx) + (farZ - wz) * (farZ - wz);
    const bool far = dFar < dNear;
    *x = far ? farX : nearX;
    *z = far ? farZ : nearZ;
    *side = far ? 1 : 0;
}

void CGLMovableStock::SignalWorker(CGLElement* worker, const CString& answer) {
    if (auto* man = DynamicDownCast<CGLInstructionListMan>(worker)) man->OnAisleReady(answer);
}

void CGLMovableStock::DeleteRequests() {
    // The lists hold plain pointers to requests they own, so each one is deleted before the list
    // is emptied. The state is not touched; Reset sets it separately.
    for (CObList* list : {&m_lstPendingRequests, &m_lstOpenRequests}) {
        for (CObject* o : *list) delete o;
        list->RemoveAll();
    }
    m_pCurrentRequest.reset();
}

// ---- Planning and motion -------------------------------------------------------------------------

std::unique_ptr<CMessage> CGLMovableStock::TakeNextRequest() {
    if (m_lstPendingRequests.IsEmpty()) return nullptr;
    // Ownership passes from the list to the returned pointer, so a request dropped by the caller
    // is freed.
    std::unique_ptr<CMessage> request(static_cast<CMessage*>(m_lstPendingRequests.RemoveHead()));
    if (request->GetCommand() == kOpenDoor) PlanRackMoves(request->GetInt("BANK"));
    return request;
}

void CGLMovableStock::PlanRackMoves(int bankIndex) {
    CFloatArray targets;
    GetTargetLayout(bankIndex, targets);
    const float speed = GetSpeed();
    for (int i = 0; i < m_nRackCount && i < targets.GetSize(); ++i) {
        CGLMovableRack* rack = GetMovableRack(i);
        if (!rack) break;
        // The sign gives the direction: at speed 2, a rack at x = 3.3 with its target at 1.1 gets
        // -1.1. A speed of zero gives no travel time, which also avoids the division, and the
        // request then counts as arrived at once.
        rack->SetMoveRestTime(speed > 0.0f ? (targets[i] - rack->GetX()) / speed : 0.0f);
    }
}

void CGLMovableStock::MoveRacks(float dt, float* remaining, float* largestRest) {
    const float speed = GetSpeed();
    float used = 0.0f, rest = 0.0f;
    for (int i = 0; i < m_nRackCount; ++i) {
        CGLMovableRack* rack = GetMovableRack(i);
        if (!rack) break;
        const float t = rack->GetMoveRestTime();
        // Racks already in place are skipped, which also keeps the sign calculation below from
        // dividing zero by zero.
        if (t == 0.0f) continue;
        const float sign = t / std::fabs(t);
        float spent = dt;
        if (std::fabs(t) < dt) {
            // The rack would arrive within this step, so it moves by exactly its remaining
            // distance and does not overshoot. With t = -0.25, speed 2 and dt = 1 it moves -0.5
            // and uses 0.25 of the step.
            rack->MoveBy(t * speed, 0.0f, 0.0f);
            rack->SetMoveRestTime(0.0f);
            spent = std::fabs(t);
        } else {
            rack->MoveBy(sign * speed * dt, 0.0f, 0.0f);
            rack->DecreaseMoveRestTime(dt);
        }
        // The slowest arrival decides how much of the step was used. If two racks need 0.25 and
        // 0.75 of a step of 1, used is 0.75 and 0.25 is reported as remaining.
        if (spent > used) used = spent;
        if (std::fabs(rack->GetMoveRestTime()) > rest) rest = std::fabs(rack->GetMoveRestTime());
    }
    *remaining = dt - used;
    *largestRest = rest;
}

// ---- Step ----------------------------------------------------------------------------------------

void CGLMovableStock::LogStateEvent(const CString& word, CMessage* request) {
    if (!m_pDocument) return;
    CString text;
    // The number logged is the 1-based bank index kept in the request, not the bank number shown
    // to users, and 0 when there is no request.
    text.Format(":Stock Condition is %s%d", word.c_str(), request ? request->GetInt("BANK") : 0);
    m_pDocument->LogElementEvent(0, kStateEventType, this, text);
}

BOOL CGLMovableStock::UpdateStep(float dt, BOOL logFlag, CGLElement* /*source*/) {
    if (!CGLElement::UpdateStep(dt, logFlag, nullptr)) return 0;
    float remaining = dt;
    while (remaining > 0.0f) {
        // A held aisle blocks the queue: no further request is taken until a release or a new
        // request from the holder makes the stock idle.
        if (m_nStockState == kOpen) break;
        if (m_nStockState != kMoving) {
            m_pCurrentRequest = TakeNextRequest();
            if (!m_pCurrentRequest) break;
            m_nStockState = kMoving;
            LogStateEvent("STOCK_MOVING ", m_pCurrentRequest.get());
            // Goes round again without using any time, so the racks start rolling in the same step
            // in which the request was taken.
            continue;
        }
        float left = 0.0f, largest = 0.0f;
        MoveRacks(dt, &left, &largest);
        if (largest < kTolerance) {
            if (!m_pCurrentRequest) {
                // A motion read back from a model saved while the racks moved serves no request:
                // it ends here and nobody is told.
                m_nStockState = kIdle;
            } else {
                CGLElement* worker =
                    m_pDocument ? m_pDocument->FindElementByName(m_pCurrentRequest->GetString("MAN_NAME")) : nullptr;
                // The worker is told before the state changes and before the request is granted.
                // Code called from OnAisleReady still finds the stock moving and this request
                // missing from the granted list.
                SignalWorker(worker, kOpenDoor);
                m_nStockState = kOpen;
                LogStateEvent("STOCK_OPEN ", m_pCurrentRequest.get());
                // Hands the request over to the granted list and leaves m_pCurrentRequest null.
                // ReleaseStock relies on that null to make the stock idle once the list is empty.
                m_lstOpenRequests.AddTail(m_pCurrentRequest.release());
            }
        }
        remaining = left;
        // A sub-step fully spent on travel ends the loop; time left over serves the next state.
        if (m_nStockState == kMoving) break;
    }
    UpdateOperationRate(dt);
    RequestReplenishment("JobRequestConnect1");
    ShipRequestedPallets("JobRequestConnect7");
    return 1;
}

void CGLMovableStock::UpdateOperationRate(float dt) {
    // The whole step is credited to the state in force after the loop. If the racks arrive partway
    // through a step, none of that step counts as busy.
    if (m_nStockState == kMoving) m_rateCalc.AddStateTime(dt, kBusyState, 1);
    else m_rateCalc.AddStateTime(dt, CString(), 0);
    if (!m_rateCalc.IsIntervalElapsed()) return;
    if (m_pDocument)
        m_pDocument->LogElementEvent(0, kRateEventType, this, LogTextOperationRate(m_rateCalc.GetRate(kBusyState), -1));
    m_rateCalc.Reset();
}

BOOL CGLMovableStock::Reset() {
    ForEachMovableRack([](CGLMovableRack* rack) { rack->Reset(); });
    // Clears pending, current and granted requests together with the state, so no worker keeps a
    // claim on an aisle that the packing below closes.
    DeleteRequests();
    m_nStockState = kIdle;
    int i = 0;
    ForEachMovableRack([this, &i](CGLMovableRack* rack) {
        rack->SetPosition(float(i++) * m_fRackCellWidth, rack->GetY(), rack->GetZ());
        // Without this a rack would keep travel time planned for a layout it no longer stands in.
        rack->SetMoveRestTime(0.0f);
    });
    m_rateCalc.Reset();
    CGLElement::Reset();
    for (CObject* job : m_lstJobs) delete job;
    m_lstJobs.RemoveAll();
    return 1;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLMovableStock::Serialize(CArchive& ar) {
    CGLStock::Serialize(ar);
    // When storing, the version stays at the current one, so every block below is written. When
    // loading, a record of version 4 fills pairing, walls, requests and band colours and leaves
    // the gap, bank start and state as they were. The order of the calls is the record's layout,
    // so a new field belongs at the end under a higher version.
    int version = kMovableStockVersion;
    if (ar.IsStoring()) {
        m_nMovableStockVersion = kMovableStockVersion;
        ar << int32_t(m_nMovableStockVersion);
    } else {
        version = ReadRecordInt(ar);
        m_nMovableStockVersion = version;
    }
    if (version >= 2) {
        // Any loading side other than 1 or 2 becomes 0, on writing as well as on reading.
        int reverse = m_nLoadingReverse == 1 || m_nLoadingReverse == 2 ? m_nLoadingReverse : 0;
        RecordInt(ar, m_bPair);
        RecordInt(ar, reverse);
        RecordInt(ar, m_bWall1);
        RecordInt(ar, m_bWall2);
        m_nLoadingReverse = reverse == 1 || reverse == 2 ? reverse : 0;
    }
    if (version >= 3) {
        // Present requests are deleted before the lists are read. The current request is not part
        // of the record, which is why a stock saved while moving comes back without one, the case
        // UpdateStep ends quietly.
        if (ar.IsLoading()) DeleteRequests();
        SerializeOwnedObList(ar, m_lstPendingRequests, RUNTIME_CLASS(CMessage));
        SerializeOwnedObList(ar, m_lstOpenRequests, RUNTIME_CLASS(CMessage));
    }
    if (version >= 4) {
        for (float& c : m_afColor4) RecordFloat(ar, c);
        for (float& c : m_afColor5) RecordFloat(ar, c);
    }
    if (version >= 5) RecordFloat(ar, m_fBankGap);
    if (version >= 6) RecordInt(ar, m_nBankStartNumber);
    if (version >= 7) RecordInt(ar, m_nStockState);
    AfterRecord(ar.IsLoading());
}

void CGLMovableStock::AfterRecord(bool loading) {
    m_pLocationMapper = std::make_unique<CMovableStockMapper>(this);
    // The whole-number count is not written in this part of the record, so it is derived again
    // from the float count.
    m_nRackCount = int(m_fRackCount);
    ForEachMovableRack([this](CGLMovableRack* rack) {
        if (!rack->GetParent()) rack->SetParent(this);
    });
    if (!loading) return;
    // The racks keep the display settings the stock handed them.
    if (CGLMovableRack* first = GetMovableRack(0)) {
        // These two settings are not written by this class. The first rack can stand for all of
        // them because ApplyRackSettings gives every rack the same values.
        m_nIndicatorMode = first->GetFrameDisplayMode();
        m_bVisibleRackWall = first->GetWallVisible();
    }
    // Makes the loaded counts the reference, so the next RebuildOrRecolour does not take them for
    // a change and delete the racks just read.
    TakeSnapshot();
}
