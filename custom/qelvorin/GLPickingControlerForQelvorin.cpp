/*
 * Plans pallet retrievals for two conveyor sides and follows each pallet from request to
 * departure. Work taken from the shipping controller becomes a consignment record; the steps and
 * the load callbacks compare its counts with the side's limit and ask the crane controller for
 * what fits. Arrivals set the load's pick state, and departures free places and finally delete the
 * record. All of this shares m_ConsignmentRecords, which owns its records, and m_bChanged, which
 * decides whether the controller may sleep after a step.
 */
#include "custom/qelvorin/GLPickingControlerForQelvorin.h"

#include <cstdlib>
#include <memory>

#include "core/ElementContextMenus.h"
#include "core/ElementUtil.h"
#include "core/Message.h"
#include "custom/qelvorin/GLShippingControlerForQelvorin.h"
#include "custom/qelvorin/QelvorinControllerBox.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLPickingControlerForQelvorin, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kStrUnplannedPallet = 488;
constexpr const char* kDestinationAttribute = "行き先";
constexpr const char* kDeliveredCode = "配送終了";

int Number(const CStringArrayObject* record, int field) { return std::atoi(record->m_texts[field].c_str()); }
void SetNumber(CStringArrayObject* record, int field, int value) { record->m_texts[field] = FormatString("%d", value); }

// The texts follow the order of the Field enum. Requested starts at -1 rather than 0 to mark a
// record for which nothing was asked yet; the caller takes ownership.
CStringArrayObject* NewRecord(const CString& consignment, const char* side, int planned) {
    auto* record = new CStringArrayObject;
    for (const CString& text : {consignment, CString(side), FormatString("%d", planned), CString("0"), CString("-1"), CString("0")})
        record->m_texts.Add(text);
    return record;
}

} // namespace

CGLPickingControlerForQelvorin::CGLPickingControlerForQelvorin() { CGLPickingControlerForQelvorin::Init(); }

CGLPickingControlerForQelvorin::CGLPickingControlerForQelvorin(float x, float y, float z, CString name, int number,
                                                               CKorvexDoc* document)
    : CGLPickingControlerForQelvorin() {
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
}

CGLPickingControlerForQelvorin::~CGLPickingControlerForQelvorin() { ClearRecords(); }

int CGLPickingControlerForQelvorin::Init() {
    m_nVersion = kFormatVersion;
    m_fLength = 0.3f;
    m_fWidth = 0.3f;
    m_fHeight = 0.75f;
    m_fColor1R = 0.2f, m_fColor1G = 0.2f, m_fColor1B = 0.9f;
    m_fColor2R = 0.2f, m_fColor2G = 0.2f, m_fColor2B = 0.5f;
    m_fColor3R = 0.5f, m_fColor3G = 0.5f, m_fColor3B = 0.2f;
    m_nMode = 0;
    // Index 0 is left and 1 is right in both arrays. The identifiers serve as the destination sent
    // with a request and as the text a leaving load is matched against.
    m_ConveyorLimits[0] = 5;
    m_ConveyorLimits[1] = 4;
    m_ConveyorIds[0] = "Left";
    m_ConveyorIds[1] = "Right";
    CGLPickingControlerForQelvorin::Reset();
    return 0;
}

BOOL CGLPickingControlerForQelvorin::Reset() {
    ClearRecords();
    WakeUp();
    return 1;
}

void CGLPickingControlerForQelvorin::ClearRecords() {
    for (CStringArrayObject* record : m_ConsignmentRecords) delete record;
    m_ConsignmentRecords.RemoveAll();
}

// The top centre of the box.
float CGLPickingControlerForQelvorin::GetWorldX() { return CGLElement::GetWorldX(); }
float CGLPickingControlerForQelvorin::GetWorldY() { return CGLElement::GetWorldY() + m_fHeight; }
float CGLPickingControlerForQelvorin::GetWorldZ() { return CGLElement::GetWorldZ(); }

// ---- The step ------------------------------------------------------------------------------------

BOOL CGLPickingControlerForQelvorin::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // Cleared before the mode's step, because AddPreparationRecord, AddFreeWork and
    // SendInventoryRequest set it and the test after the step reads it.
    m_bChanged = false;
    if (m_nMode == 0) PreparationStep();
    else FreeStep();
    // Until a pallet arrives or leaves, work is read or a setting changes (each wakes it), the
    // next step would do the same nothing.
    if (!m_bChanged && !source) FallAsleep();
    return 1;
}

// Gives each side one consignment to begin with; a side whose limit is 0 gets none. With a record
// on both sides and more work waiting, the step asks for nothing, and further requests come from
// OnLoadArrived and CountDeparture.
void CGLPickingControlerForQelvorin::PreparationStep() {
    if (ShippingHasWork(0)) {
        const int a = CountRecords(0, 0), b = CountRecords(1, 0);
        if (a > 0 && b > 0) return;
        if (m_ConveyorLimits[0] > 0 && a == 0) AddPreparationRecord(0);
        // Asked a second time because the left side may just have taken the last work; the request
        // after this block is then made instead.
        if (ShippingHasWork(0)) {
            if (m_ConveyorLimits[1] > 0 && b == 0) AddPreparationRecord(1);
            RequestBothSides();
            return;
        }
    }
    if (!m_ConsignmentRecords.IsEmpty()) RequestBothSides();
}

// Fills each side by planned pallets, not by records: with a limit of 5 and records planned at 2
// and 1, need is 2. A departure makes room here only when it finishes a record and deletes it.
void CGLPickingControlerForQelvorin::FreeStep() {
    for (int side = 0; side < 2; ++side) {
        if (!ShippingHasWork(m_nMode)) continue;
        const int need = m_ConveyorLimits[side] - CountRecords(side, 1);
        if (need > 0) AddFreeWork(side, need);
    }
    if (!m_ConsignmentRecords.IsEmpty()) RequestBothSides();
}

void CGLPickingControlerForQelvorin::RequestBothSides() {
    for (int side = 0; side < 2; ++side) {
        const int n = GetFreeCapacity(side);
        if (n > 0) RequestRetrievals(side, n);
    }
}

// Spreads n free places over the side's records in list order. With n = 5 and two new records
// planned at 3 and 4, the first is asked for 3 and the second for the remaining 2; its other 2
// wait until departures free places.
bool CGLPickingControlerForQelvorin::RequestRetrievals(int side, int n) {
    for (CStringArrayObject* record : m_ConsignmentRecords) {
        if (!IsOfSide(record, side)) continue;
        const int planned = Number(record, kPlanned);
        if (planned == Number(record, kArrived)) continue;
        const int requested = Number(record, kRequested);
        int share = 0;
        if (requested == -1) {
            // A first request replaces the -1 instead of adding to it; adding 3 to -1 would record
            // only 2 pallets as requested.
            share = planned < n ? planned : n;
            SetNumber(record, kRequested, share);
        } else {
            const int rest = planned - requested;
            if (rest <= 0) continue;
            share = rest < n ? rest : n;
            SetNumber(record, kRequested, requested + share);
        }
        n -= share;
        SendInventoryRequest(record->m_texts[kConsignment], share, side);
    }
    return true;
}

// Asks for the whole side, so the pallets requested may belong to an earlier record of that side
// than the one passed in.
void CGLPickingControlerForQelvorin::RequestForSideOf(CStringArrayObject* record) {
    int side = -1;
    if (record->m_texts[kSide] == "L") side = 0;
    else if (record->m_texts[kSide] == "R") side = 1;
    if (side < 0) return;
    const int n = GetFreeCapacity(side);
    if (n > 0) RequestRetrievals(side, n);
}

// ---- Arrivals and departures ---------------------------------------------------------------------

void CGLPickingControlerForQelvorin::OnLoadArrived(CGLElement* load, int kind) {
    if (!load) return;
    CString destination;
    // Saved before kind 1 overwrites the destination with the area name below, since OnLoadLeft
    // needs the original to tell the side. A load that already carries a non-empty attribute keeps
    // it.
    if (!load->LookupAttribute(kDestinationAttribute, destination) || destination.IsEmpty())
        load->SetAttribute(kDestinationAttribute, load->GetDestination());
    if (kind == 1) {
        load->SetDestination(load->GetAreaName());
        return;
    }
    if (kind != 0) return;
    WakeUp();
    const CString consignment = load->GetShiwakeCode();
    // Outside mode 0 a pallet gets pick state 1 at once and its arrival is not counted.
    if (m_nMode != 0) {
        load->SetPickState(1);
        return;
    }
    int side = -1;
    // Only the pallet that completes its consignment gets pick state 1: with 3 planned, the first
    // two arrivals get 0 and the third gets 1.
    if (!CountArrival(consignment, side)) {
        load->SetPickState(0);
        return;
    }
    load->SetPickState(1);
    // A completed consignment lets the controller take the next work early, for a side that still
    // has free places. With four or more records held, nothing new is taken here.
    if (m_ConsignmentRecords.GetCount() >= 4) return;
    for (int s = 0; s < 2; ++s) {
        // Returning here skips the request below; the controller is already awake, and
        // PreparationStep asks for both sides once no work is left.
        if (!ShippingHasWork(0)) return;
        if (GetFreeCapacity(s) > 0) AddPreparationRecord(s);
    }
    RequestBothSides();
}

// Counts on the first record with this consignment, whichever side it has. The result is true just
// when arrived reaches planned; an unknown consignment shows the message and leaves side as it
// was.
bool CGLPickingControlerForQelvorin::CountArrival(const CString& consignment, int& side) {
    for (CStringArrayObject* record : m_ConsignmentRecords) {
        if (record->m_texts[kConsignment] != consignment) continue;
        side = record->m_texts[kSide] == "L" ? 0 : 1;
        const int arrived = Number(record, kArrived) + 1;
        SetNumber(record, kArrived, arrived);
        return arrived == Number(record, kPlanned);
    }
    UiMessageBox(kStrUnplannedPallet);
    return false;
}

void CGLPickingControlerForQelvorin::OnLoadLeft(CGLElement* load) {
    if (!load) return;
    // Read before kDeliveredCode overwrites it, since CountDeparture finds the record by this
    // code.
    const CString consignment = load->GetShiwakeCode();
    CString destination;
    load->LookupAttribute(kDestinationAttribute, destination);
    int side = -1;
    if (destination == m_ConveyorIds[0]) side = 0;
    else if (destination == m_ConveyorIds[1]) side = 1;
    // A load whose attribute matches neither conveyor identifier is not counted and keeps its code
    // and attribute.
    if (side < 0) return;
    load->SetShiwakeCode(kDeliveredCode);
    load->RemoveAttribute(kDestinationAttribute);
    WakeUp();
    CountDeparture(consignment, side);
}

// Books one departure on the first record of this consignment and side, then passes the freed
// place on. With a limit of 5, 5 requested and 1 departed leave 4 busy, so one more pallet can be
// asked for.
void CGLPickingControlerForQelvorin::CountDeparture(const CString& consignment, int side) {
    for (POSITION pos = m_ConsignmentRecords.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CStringArrayObject* record = m_ConsignmentRecords.GetNext(pos);
        if (record->m_texts[kConsignment] != consignment || !IsOfSide(record, side)) continue;
        const int departed = Number(record, kDeparted) + 1;
        SetNumber(record, kDeparted, departed);
        const int planned = Number(record, kPlanned), requested = Number(record, kRequested);
        if (planned - requested > 0) {
            RequestForSideOf(record);
        } else if (requested == planned && planned == departed) {
            // Requested minus departed is 0 by now, so deleting the record does not change
            // GetFreeCapacity. The break below keeps the loop off the removed place.
            m_ConsignmentRecords.RemoveAt(at);
            delete record;
        }
        break;
    }
    // Other records of the side get their turn at the freed place, as the one just booked may be
    // finished or have nothing left to request.
    for (CStringArrayObject* record : m_ConsignmentRecords)
        if (IsOfSide(record, side) && Number(record, kPlanned) - Number(record, kRequested) > 0) RequestForSideOf(record);
}

// ---- The shipping controller ---------------------------------------------------------------------

CGLElement* CGLPickingControlerForQelvorin::FirstShippingController() {
    POSITION pos = FindControlLink2("WorkerLink");
    while (pos)
        if (CGLElement* element = GetNextControlLinkElement("WorkerLink", pos)) return element;
    return nullptr;
}

bool CGLPickingControlerForQelvorin::ShippingHasWork(int mode) {
    auto* shipping = DynamicDownCast<CGLShippingControlerForQelvorin>(FirstShippingController());
    return shipping && shipping->HasWork(mode);
}

bool CGLPickingControlerForQelvorin::TakeShippingWork(CString& consignment, CString& quantity) {
    consignment.Empty();
    quantity.Empty();
    auto* shipping = DynamicDownCast<CGLShippingControlerForQelvorin>(FirstShippingController());
    return shipping && shipping->TakeWork(consignment, quantity);
}

// need goes in as the most pallets wanted and comes out less by the number taken. Unlike the
// lookups that use FirstShippingController, this tries the linked controllers in turn and stops at
// the first that gives work.
bool CGLPickingControlerForQelvorin::TakePartialShippingWork(int& need, CString& consignment, CString& count) {
    if (need < 1) return false;
    int taken = 0;
    bool any = false;
    for (POSITION pos = FindControlLink2("WorkerLink"); pos && !any;)
        if (auto* shipping = DynamicDownCast<CGLShippingControlerForQelvorin>(GetNextControlLinkElement("WorkerLink", pos)))
            any = shipping->TakePartialWork(need, consignment, taken, m_nMode);
    if (!any) return false;
    need -= taken;
    count = FormatString("%d", taken);
    return true;
}

CGLElement* CGLPickingControlerForQelvorin::FindCraneController() {
    auto* shipping = DynamicDownCast<CGLShippingControlerForQelvorin>(FirstShippingController());
    return shipping ? shipping->GetCraneController() : nullptr;
}

// ---- Records -------------------------------------------------------------------------------------

bool CGLPickingControlerForQelvorin::IsOfSide(const CStringArrayObject* record, int side) const {
    return record->m_texts.GetSize() > kDeparted && record->m_texts[kSide] == SideLetter(side);
}

// Takes a whole consignment even when it exceeds the side's limit; RequestRetrievals splits it
// into requests that fit.
void CGLPickingControlerForQelvorin::AddPreparationRecord(int side) {
    CString consignment, quantity;
    if (!TakeShippingWork(consignment, quantity)) return;
    m_ConsignmentRecords.AddTail(NewRecord(consignment, SideLetter(side), std::atoi(quantity.c_str())));
    m_bChanged = true;
}

int CGLPickingControlerForQelvorin::AddFreeWork(int side, int need) {
    CString consignment, count;
    if (!TakePartialShippingWork(need, consignment, count)) return 0;
    m_bChanged = true;
    const int taken = std::atoi(count.c_str());
    // Work for a consignment already on this side raises its planned count: planned 3 and
    // requested 3 become planned 5 after taking 2, leaving 2 to request. CountDeparture relies on
    // this, because it books on the first match only.
    for (CStringArrayObject* record : m_ConsignmentRecords)
        if (IsOfSide(record, side) && record->m_texts[kConsignment] == consignment) {
            SetNumber(record, kPlanned, Number(record, kPlanned) + taken);
            return taken;
        }
    m_ConsignmentRecords.AddTail(NewRecord(consignment, SideLetter(side), taken));
    return taken;
}

// With what = 0 this is the number of records, otherwise the sum of their planned pallets.
int CGLPickingControlerForQelvorin::CountRecords(int side, int what) {
    int n = 0;
    for (CStringArrayObject* record : m_ConsignmentRecords)
        if (IsOfSide(record, side)) n += what == 0 ? 1 : Number(record, kPlanned);
    return n;
}

// A pallet occupies a place from its request until it departs, so pallets still in the racks count
// as busy. Records at -1 are left out, or each would add a place that does not exist. The result
// can be negative after the limit was lowered, so callers test for more than 0.
int CGLPickingControlerForQelvorin::GetFreeCapacity(int side) {
    int busy = 0;
    for (CStringArrayObject* record : m_ConsignmentRecords) {
        if (!IsOfSide(record, side) || Number(record, kRequested) == -1) continue;
        busy += Number(record, kRequested) - Number(record, kDeparted);
    }
    return m_ConveyorLimits[side] - busy;
}

void CGLPickingControlerForQelvorin::SendInventoryRequest(const CString& consignment, int count, int side) {
    m_bChanged = true;
    CGLElement* crane = FindCraneController();
    if (!crane) return;
    auto request = std::make_unique<CMessage>();
    request->SetString("SeiriID", consignment);
    request->SetString("Destination", m_ConveyorIds[side]);
    request->SetInt("Count", count);
    crane->AddJob(std::move(request));
}

// ---- Record --------------------------------------------------------------------------------------

void CGLPickingControlerForQelvorin::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    CStringArray ids;
    if (ar.IsStoring()) {
        ar << int32_t(kFormatVersion) << int32_t(m_nMode);
        ids.Add(m_ConveyorIds[0]);
        ids.Add(m_ConveyorIds[1]);
        SerializeStringArray(ar, ids);
        SerializeObList(ar, m_ConsignmentRecords);
        CIntArray limits;
        limits.Add(m_ConveyorLimits[0]);
        limits.Add(m_ConveyorLimits[1]);
        SerializeValueArray(ar, limits);
        return;
    }
    ClearRecords();
    int32_t version = 0, mode = 0;
    ar >> version >> mode;
    m_nMode = mode;
    SerializeStringArray(ar, ids);
    // A stored array with fewer than two entries leaves the identifier empty and, further down,
    // the limit 0, which keeps that side from getting preparation records.
    for (int side = 0; side < 2; ++side) m_ConveyorIds[side] = side < ids.GetSize() ? ids[side] : CString();
    SerializeOwnedObList(ar, m_ConsignmentRecords);
    // A record of fewer than six texts is filled up, so that every field can be read.
    for (CStringArrayObject* record : m_ConsignmentRecords)
        while (record->m_texts.GetSize() <= kDeparted) record->m_texts.Add(CString("0"));
    CIntArray limits;
    SerializeValueArray(ar, limits);
    for (int side = 0; side < 2; ++side) m_ConveyorLimits[side] = side < limits.GetSize() ? limits[side] : 0;
    m_nVersion = kFormatVersion;
    if (auto* document = RecordDocument(ar)) SetDocument(document);
}

// ---- Drawing, menu and sheet ---------------------------------------------------------------------

const float* CGLPickingControlerForQelvorin::GetModeColor() const {
    // One buffer per thread serves all controllers of this class, so the colour has to be used or
    // copied before the next call on the same thread.
    static thread_local float color[3];
    if (m_nMode == 0) color[0] = m_fColor1R, color[1] = m_fColor1G, color[2] = m_fColor1B;
    else if (m_nMode == 1) color[0] = m_fColor2R, color[1] = m_fColor2G, color[2] = m_fColor2B;
    else color[0] = m_fColor3R, color[1] = m_fColor3G, color[2] = m_fColor3B;
    return color;
}

void CGLPickingControlerForQelvorin::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    DrawQelvorinControllerBox(this, view, showAll, solid, GetModeColor());
}

void CGLPickingControlerForQelvorin::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPopup);
}

int CGLPickingControlerForQelvorin::EditProperties() {
    return OpenElementSheet(this, "Picking Station Controler", "Picking Stn Ctrl", [this](CParameterSheetBuilder& b) {
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetParameter1(351, "IDS_LEFT_CONVEYER_LIMIT", &m_ConveyorLimits[0]);
        b.SetParameter2(12035, "IDS_RIGHT_CONVEYER_LIMIT", &m_ConveyorLimits[1]);
        b.SetParameter9(12036, "IDS_LEFT_CONVEYER_ID", &m_ConveyorIds[0]);
        b.SetParameter10(12037, "IDS_RIGHT_CONVEYER_ID", &m_ConveyorIds[1]);
        // m_nMode also selects the shipping controller's work list, so the choices here have to
        // agree with the mode numbers in its GetWorkList.
        b.SetSelect3With5(&m_nMode, 226, "IDS_MODE", 12038, "IDS_SOROE_MODE", 12039, "IDS_FREE_MODE", 12040, "IDS_SORT_MODE",
                          12041, "IDS_DIRECT_OUT", 12042, "IDS_DIRECT_OUT2");
        b.SetColor1(12043, "IDS_SOROE_MODE_COLOR");
        b.SetColor2(12044, "IDS_FREE_MODE_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    });
}
