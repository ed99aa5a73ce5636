// The FRW shop-sorting area: placement in rows and layers, the sorting of the cases onto sort
// pallets, the job requests, the release of a destination, the take-out, life cycle and record.
#include "custom/ferrow/GLFRWKarioki.h"

#include <cstdint>
#include <vector>

#include "core/DummyBox.h"
#include "devices/buffers/KariokiArrange.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobInfo.h"
#include "wms/GLNyuuShukkoMgr.h"

KX_IMPLEMENT_SERIAL(CGLFRWKarioki, CGLKarioki, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr UINT kStrSortPalletNotReserved = 473;  // the sort pallet cannot be reserved
constexpr UINT kStrSortPalletNotStandard = 474;  // the sort pallet must be a standard pallet
const StringTableEntry kFRWStrings[] = {
    {kStrSortPalletNotReserved, nullptr, "ERROR:不能预约分类对象托盘。"},
    {kStrSortPalletNotStandard, nullptr, "ERROR:分类对象托盘只是标准托盘。"},
};
// The count comes from the array itself, so an entry added above is registered without another
// change.
const StringTableRegistrar kRegisterFRWStrings(kFRWStrings, sizeof(kFRWStrings) / sizeof(kFRWStrings[0]));

// ShopOf and SetShop share this key, on cases as well as on pallets; FindSortPallet compares the
// two values.
constexpr const char* kShopKey = "Shop";
// Written on a load when its sorting starts; it stands until FindSortPallet claims the load for a
// shop.
constexpr const char* kUnspecifiedShop = "UNSPECIFIED";
// Each of the three ports carries one kind of request: a case to move, a pallet to release, a
// pallet wanted for a shop. When no manager is found on a port, that request is not sent.
constexpr const char* kTransferPort = "JobRequestConnect2";
constexpr const char* kReleasePort = "JobRequestConnect3";
constexpr const char* kShopPalletPort = "JobRequestConnect4";
// The job-request table's bit of a group-2 request.
constexpr int kEmptyRequestBit = 8;

CDummyBox* AsHolder(CGLElement* e) { return CKariokiArrange::AsPlaceHolder(e); }

// A reservation with such a barcode accepts a load of any barcode, provided it fits.
bool IsUnknownBarcode(const CString& barcode) { return barcode.IsEmpty() || barcode == "UNKNOWN"; }

// Compares side with side and never turns the load: 1.2 x 0.8 does not fit a box of 0.8 x 1.2.
// Equal sizes fit.
bool Fits(CGLElement* load, CGLElement* box) {
    return load->GetLength() <= box->GetLength() && load->GetWidth() <= box->GetWidth() &&
           load->GetHeight() <= box->GetHeight();
}

// The first argument of GetAttribute picks the direction: 0 reads into the string, 1 in SetShop
// writes from it.
CString ShopOf(CGLElement* e) {
    CString shop;
    e->GetAttribute(0, kShopKey, &shop);
    return shop;
}

void SetShop(CGLElement* e, CString shop) { e->GetAttribute(1, kShopKey, &shop); }

// Copies the list so that callers may insert, remove or replace entries while they walk. The copy
// holds bare pointers and owns nothing; a null list gives an empty result.
std::vector<CGLElement*> Elements(CObList* list) {
    std::vector<CGLElement*> out;
    if (!list) return out;
    out.reserve(size_t(list->GetCount()));
    for (CObject* o : *list) out.push_back(static_cast<CGLElement*>(o));
    return out;
}
} // namespace

CGLFRWKarioki::CGLFRWKarioki() { CGLFRWKarioki::Init(); }

CGLFRWKarioki::~CGLFRWKarioki() {
    // The waiting cases belong to their pallets.
    m_lstChildren2.RemoveAll();
}

// ---- Life cycle ----------------------------------------------------------------------------------

int CGLFRWKarioki::Init() {
    m_nFRWVersion = kFRWVersion;
    SetDimensions(6.0f, 3.3f, 1.0f);
    SetColor1(0.1f, 0.6f, 0.5f);
    SetColor2(1.0f, 1.0f, 1.0f);
    ResetLegacyArrangeState();
    m_fXGap = 0.02f, m_fYGap = 0.0f, m_fZGap = 0.02f;
    m_bRearrange = 0;
    m_bReleaseRequested = 0;
    SetupArrange();
    // Runs after the values above are set; with Ctrl held it is skipped and those values stand.
    if (!GetUiHost().IsCtrlHeld()) ExchangeDefaults(0);
    return 1;
}

// The map must be emptied too: an entry already marked as asked for would keep RequestShopPallets
// from asking for that shop again.
BOOL CGLFRWKarioki::Reset() {
    CGLKarioki::Reset();
    m_lstChildren2.RemoveAll();
    m_mapShopRequests.RemoveAll();
    return 1;
}

void CGLFRWKarioki::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The area's own placement state (with the row length, which the legacy fields lack)
        // travels in the arrangement's block; the arrangement itself is not used here.
        const CKariokiArrange::State kept = m_Arrange.GetState();
        // The ten values are passed by position, here and in GetState below. Both lists must keep
        // the same order, or a saved area would load with its fields exchanged.
        m_Arrange.SetState(m_fLegacyRestX, m_fLegacyRestY, m_fLegacyRestZ, m_fLegacyCursorX, m_fLegacyCursorY,
                           m_fLegacyCursorZ, m_fLegacyRowLength, m_fLegacyRowWidth, m_fLegacyLayerHeight,
                           m_bLegacyFull);
        CGLKarioki::Serialize(ar);
        m_Arrange.SetState(kept);
        m_nFRWVersion = kFRWVersion;
        // Written after the base record, so loading must consume it at the same place even though
        // the value is not used.
        ar << int32_t(m_nFRWVersion);
        return;
    }
    CGLKarioki::Serialize(ar);
    m_Arrange.GetState(&m_fLegacyRestX, &m_fLegacyRestY, &m_fLegacyRestZ, &m_fLegacyCursorX, &m_fLegacyCursorY,
                       &m_fLegacyCursorZ, &m_fLegacyRowLength, &m_fLegacyRowWidth, &m_fLegacyLayerHeight,
                       &m_bLegacyFull);
    SetupArrange();
    // Read and not used: every version reads as this one.
    ReadRecordInt(ar);
    m_nFRWVersion = kFRWVersion;
}

// Answers without looking at the round: an empty waiting list can hold none of the elements,
// otherwise yes is the cautious answer.
bool CGLFRWKarioki::MayHoldAnyOf(const CRemovalRound& /*round*/) const { return !m_lstChildren2.IsEmpty(); }

void CGLFRWKarioki::ForgetCasesOf(CGLElement* load) {
    // The load's cases leave with it: none of them waits here any more.
    if (!load || m_lstChildren2.IsEmpty()) return;
    for (CObject* o : *load->GetChildList())
        while (m_lstChildren2.RemoveValue(o)) {}
}

// The cases are dropped before the base call, while the element can still be found among the
// loads. Null, or an element that is not a load here, goes straight to the base.
void CGLFRWKarioki::RemoveReference(CGLElement* element) {
    if (element && m_lstChildren.Find(element)) ForgetCasesOf(element);
    CGLKarioki::RemoveReference(element);
}

// Repeats until no entry is left, so duplicates go as well; true when at least one was removed.
bool CGLFRWKarioki::ForgetDevice(CGLElement* element) {
    bool found = false;
    while (m_lstChildren2.RemoveValue(element)) found = true;
    return found;
}

// ---- Placement -----------------------------------------------------------------------------------

int CGLFRWKarioki::PlaceLoad(CGLElement* load) { return PlaceLoad(load, m_bQuietPlacement); }

// PlaceLoad(load) reads the quiet flag, and a quiet placement skips SortCases. Without it, loads
// that are only being laid out again would have their shop reset and their cases sorted a second
// time. The former value is put back, so a caller that was already quiet stays so.
int CGLFRWKarioki::RelayoutLoads(int dropFreePlaces) {
    const int quiet = m_bQuietPlacement;
    m_bQuietPlacement = 1;
    const int result = CGLKarioki::RelayoutLoads(dropFreePlaces);
    m_bQuietPlacement = quiet;
    return result;
}

// Turns a corner measured from the area's corner into a centre measured from the area's centre.
// With an area length of 6, a load length of 1.2 and x = 0.2, the result is 0.2 + 0.6 - 3 = -2.2.
// The height y passes through unchanged.
void CGLFRWKarioki::PlaceAt(CGLElement* load, float x, float y, float z) {
    load->SetPosition(x + load->GetLength() / 2.0f - m_fLength / 2.0f, y,
                      z + load->GetWidth() / 2.0f - m_fWidth / 2.0f);
}

// The longest load decides how far the next row moves along X, the highest how far the next layer
// moves up.
void CGLFRWKarioki::GrowRowMaxima(float l, float w, float h) {
    if (l > m_fLegacyRowLength) m_fLegacyRowLength = l;
    if (w > m_fLegacyRowWidth) m_fLegacyRowWidth = w;
    if (h > m_fLegacyLayerHeight) m_fLegacyLayerHeight = h;
}

// Bit 1 is the row length, 2 the row width, 4 the layer height; 7 clears all three.
void CGLFRWKarioki::ClearRowMaxima(int bits) {
    if (bits & 1) m_fLegacyRowLength = 0.0f;
    if (bits & 2) m_fLegacyRowWidth = 0.0f;
    if (bits & 4) m_fLegacyLayerHeight = 0.0f;
}

int CGLFRWKarioki::PlaceAtCursor(CGLElement* load, float l, float w, float h, int quiet) {
    PlaceAt(load, m_fLegacyCursorX, m_fLegacyCursorY, m_fLegacyCursorZ);
    // A probe only learns its position: it is not added to the loads and the cursor stays where it
    // is.
    if (CKariokiArrange::IsProbe(load)) return 1;
    // Loads of one row follow each other along Z. A width of 1.0 with a gap of 0.02 moves the
    // cursor on by 1.02 and shrinks the rest by the same amount.
    m_fLegacyCursorZ += w + m_fZGap;
    m_fLegacyRestZ -= w + m_fZGap;
    GrowRowMaxima(l, w, h);
    AddPlacedLoad(load, nullptr, quiet);
    return 1;
}

// Tries the places in a fixed order: a matching reserved place, a free gap, the current row, a new
// row, a new layer. Answers 1 when a place was found and 0 when the load is null, refused by the
// reservation check or has no room.
int CGLFRWKarioki::PlaceLoad(CGLElement* load, int quiet) {
    if (!load || IsReservationFull(load)) return 0;
    // A reservation that is not a probe skips this step, so it cannot settle on a place that
    // another reservation already holds.
    if (!AsHolder(load) || CKariokiArrange::IsProbe(load)) {
        if (FillReservedPlaceholder(load, quiet)) return 1;
    }
    if (FillGapPlaceholder(load, quiet)) return 1;
    if (m_lstChildren.IsEmpty()) {
        // An empty area starts its measures afresh. Length and width keep a margin of one
        // thirtieth: a length of 6 leaves 5.8.
        m_fLegacyRestY = m_fHeight;
        m_fLegacyRestX = m_fLength - m_fLength / 30.0f;
        m_fLegacyRestZ = m_fWidth - m_fWidth / 30.0f;
        ClearRowMaxima(7);
    }
    // A full area (a layer refused with the limit on) takes nothing more at the cursor until its
    // loads are laid out again.
    if (m_bLimit && m_fLegacyRestY < 0.0f) return 0;
    float h = load->GetHeight();
    // An empty pallet counts with a tenth of its height, 0.15 instead of 1.5, so a layer of empty
    // pallets raises the next layer only a little. Fits still uses the full height.
    if (auto* pallet = DynamicDownCast<CGLPallet>(load); pallet && pallet->IsEmpty()) h *= 0.1f;
    const float l = load->GetLength(), w = load->GetWidth();

    // The current row.
    if (w + m_fZGap < m_fLegacyRestZ) return PlaceAtCursor(load, l, w, h, quiet);

    // A new row.
    m_fLegacyRestZ = m_fWidth;
    // The step is the longest load of the row just ended plus the gap: 1.2 and 0.02 give 1.22. The
    // maximum is cleared only after both lines have used it, so that the new row measures its own
    // loads.
    m_fLegacyCursorX += m_fLegacyRowLength + m_fXGap;
    m_fLegacyRestX -= m_fLegacyRowLength + m_fXGap;
    m_fLegacyCursorZ = m_fWidth / 30.0f;
    ClearRowMaxima(1);
    if (l + m_fXGap < m_fLegacyRestX) {
        PlaceAtCursor(load, l, w, h, quiet);
        // Asks whether another load of this size would still find room in the row, in a further
        // row or in a further layer. Only when all three fail is the area marked full.
        if (w + m_fZGap >= m_fLegacyRestZ && m_fLegacyRestX - m_fLegacyRowLength <= l + m_fXGap &&
            m_fLegacyRestY - m_fLegacyLayerHeight <= h + m_fYGap)
            m_bLegacyFull = 1;
        return 1;
    }

    // A new layer.
    m_fLegacyRestZ = m_fWidth;
    m_fLegacyRestX = m_fLength;
    m_fLegacyCursorX = m_fLength / 30.0f;
    m_fLegacyCursorZ = m_fWidth / 30.0f;
    // The layer height must be used here before it is cleared below, or the new layer would start
    // at the level of the old one.
    m_fLegacyCursorY += m_fLegacyLayerHeight + m_fYGap;
    m_fLegacyRestY -= m_fLegacyLayerHeight + m_fYGap;
    ClearRowMaxima(4);
    // The height left must exceed the load's by more than 0.001: with 1.0 left, a load 1.0 high is
    // refused. With the limit off the layer is opened anyway. The -1 is what the test before the
    // row search recognises.
    if (m_fLegacyRestY - 0.001f <= h && m_bLimit) {
        m_fLegacyRestY = -1.0f;
        SetEntrySpace(-1.0f);
        return 0;
    }
    return PlaceAtCursor(load, l, w, h, quiet);
}

// Takes the first reserved place in list order that fits and matches. A load "A1" matches a place
// held for "A1" or for an unknown barcode, but not one for "B2". A load whose own barcode is
// unknown matches "B2" only if it is itself a placeholder.
int CGLFRWKarioki::FillReservedPlaceholder(CGLElement* load, int quiet) {
    const CString barcode = load->GetBarcode();
    const bool loadIsHolder = AsHolder(load) != nullptr;
    for (CGLElement* e : Elements(&m_lstChildren)) {
        CDummyBox* box = AsHolder(e);
        if (!box || e == load || !box->GetMarkFlag()) continue;
        const CString held = box->GetBarcode();
        const bool matches = IsUnknownBarcode(held) || held == barcode || (IsUnknownBarcode(barcode) && loadIsHolder);
        if (!matches || !Fits(load, box)) continue;
        load->CopyPositionFrom(box);
        // A placeholder only takes over the position; the reservation stays in the list for the
        // real load.
        if (loadIsHolder) return 1;
        // The load goes in before the box is released, because AddPlacedLoad looks up the box to
        // give the load its slot in the list.
        AddPlacedLoad(load, box, quiet);
        ReleasePlaceHolder(box);
        return 1;
    }
    return 0;
}

int CGLFRWKarioki::FillGapPlaceholder(CGLElement* load, int quiet) {
    for (CGLElement* e : Elements(&m_lstChildren)) {
        CDummyBox* box = AsHolder(e);
        if (!box || e == load || !box->GetGapFlag() || !Fits(load, box)) continue;
        load->CopyPositionFrom(box);
        if (CKariokiArrange::IsProbe(load)) return 1;
        AddPlacedLoad(load, box, quiet);
        // A reservation keeps the free place it took over; any other load lets it go.
        if (CKariokiArrange::IsReservation(load)) AsHolder(load)->SetLinkedBox(box);
        else ReleasePlaceHolder(box);
        return 1;
    }
    return 0;
}

// ---- Sorting -------------------------------------------------------------------------------------

void CGLFRWKarioki::AddPlacedLoad(CGLElement* load, CDummyBox* replaced, int quiet) {
    if (!load) return;
    load->SetParent(this);
    load->SetStatusValue(0);
    // The load takes the list slot of the box it replaces, which keeps the order of the loads;
    // without a box, or with one no longer in the list, it goes to the end.
    POSITION at = replaced ? m_lstChildren.Find(replaced) : nullptr;
    if (at) {
        // Insert first, then remove: once the box's entry is gone, its position can no longer be
        // used to insert after.
        m_lstChildren.InsertAfter(at, load);
        m_lstChildren.RemoveAt(at);
        // Only a gap box counts as a free place, and the count does not go below 0.
        if (replaced->GetGapFlag() && m_nFreePlaceCount > 0) --m_nFreePlaceCount;
    } else {
        m_lstChildren.AddTail(load);
    }
    // Placeholders carry nothing to sort, and a quiet placement must not send requests.
    if (AsHolder(load) || quiet) return;
    SortCases(load);
}

// Sorts the load's own cases, then tries the waiting ones again, since the load may have become a
// sort pallet they lacked. Example, with one destination: P1 brings shops A and B to an empty
// area; A claims P1 and B waits. P2 brings A and B: its A case is sent to P1, its B case claims
// P2, and the B case waiting on P1 is then sent to P2.
void CGLFRWKarioki::SortCases(CGLElement* load) {
    // Must precede the search below, which may claim this load and write the real shop on it.
    SetShop(load, kUnspecifiedShop);
    int sorted = 0;
    for (CGLElement* c : Elements(load->GetChildList())) {
        if (c->IsPlaceholder()) continue;
        c->SetDestination(load->GetDestination());
        // A sorted case is in its place and a reserved one is already due to move, so neither is
        // handled twice.
        if (HasMark(c, kMarkSorted | kMarkReserved)) continue;
        const CString shop = ShopOf(c);
        c->SetShiwakeCode(shop);
        CGLElement* pallet = FindSortPallet(shop, c->GetDestination());
        if (pallet == load) {
            AddMark(c, kMarkSorted);
            sorted += c->CountContents();
        } else if (pallet) {
            RequestCaseTransfer(c, load, pallet);
        } else if (!m_lstChildren2.Find(c)) {
            m_lstChildren2.AddTail(c);
        }
    }
    const bool loadWasEmpty = load->GetLoadCount() == 0;
    bool firstOwn = true;
    for (CGLElement* w : Elements(&m_lstChildren2)) {
        if (w->IsPlaceholder() || HasMark(w, kMarkSorted)) continue;
        const CString shop = ShopOf(w);
        CGLElement* pallet = FindSortPallet(shop, w->GetDestination());
        if (!pallet) continue;
        // Taken off the waiting list whichever branch follows; the walk uses a copy, so the
        // removal does not disturb it.
        while (m_lstChildren2.RemoveValue(w)) {}
        if (pallet == w->GetParent()) {
            AddMark(w, kMarkSorted);
            sorted += w->CountContents();
            // Applies only when the arriving load is empty, and at most once per call. Without its
            // key, the shop can be asked for again by RequestShopPallets.
            if (loadWasEmpty && firstOwn) {
                m_mapShopRequests.RemoveKey(shop);
                firstOwn = false;
            }
        } else {
            RequestCaseTransfer(w, load, pallet);
        }
    }
    if (sorted > 0) {
        BookNyuuShukkoRoute(this, load->GetDestination(), sorted);
        RequestShopPallets();
    }
}

// First looks for a pallet already serving this shop and destination that is neither released nor
// full. Failing that, it claims the first unclaimed load by marking it and writing shop and
// destination on it, so a search can change the area. Null means that the case has to wait.
CGLElement* CGLFRWKarioki::FindSortPallet(const CString& shop, const CString& destination) {
    for (CObject* o : m_lstChildren) {
        auto* e = static_cast<CGLElement*>(o);
        if (e->IsPlaceholder() || e->GetDestination() != destination) continue;
        if (!HasMark(e, kMarkSorted) || HasMark(e, kMarkReleased) || IsSortPalletFull(e)) continue;
        if (ShopOf(e) == shop) return e;
    }
    for (CObject* o : m_lstChildren) {
        auto* e = static_cast<CGLElement*>(o);
        if (e->IsPlaceholder() || HasMark(e, kMarkSorted | kMarkReleased)) continue;
        AddMark(e, kMarkSorted);
        SetShop(e, shop);
        e->SetDestination(destination);
        return e;
    }
    return nullptr;
}

// Counts sorted cases and places reserved for cases on their way; cases not yet sorted are left
// out. With a limit of 4, three sorted cases and one reserved place make the pallet full.
bool CGLFRWKarioki::IsSortPalletFull(CGLElement* pallet) {
    int taken = 0;
    for (CObject* o : *pallet->GetChildList()) {
        auto* c = static_cast<CGLElement*>(o);
        if (c->IsPlaceholder() || HasMark(c, kMarkSorted)) ++taken;
    }
    return taken >= pallet->GetLimit();
}

void CGLFRWKarioki::RequestCaseTransfer(CGLElement* child, CGLElement* load, CGLElement* pallet) {
    if (auto* target = DynamicDownCast<CGLPallet>(pallet)) {
        const int limit = target->GetLimit();
        // The limit is 0 just for the reservation and is put back whether or not it succeeds. Left
        // at 0, it would make IsSortPalletFull answer true for this pallet at once.
        target->SetLimit(0);
        // The placeholder carries the case's barcode and size. The reserved mark tells
        // OnCaseArrived that the case was expected.
        if (target->AddPlaceHolder(1, 1, child->GetBarcode(), child->GetLength(), child->GetWidth(), child->GetHeight()))
            AddMark(child, kMarkReserved);
        else
            UiMessageBox(kStrSortPalletNotReserved);
        target->SetLimit(limit);
    } else {
        UiMessageBox(kStrSortPalletNotStandard);
    }
    if (CGLElement* manager = FindJobManagerLink(kTransferPort)) {
        const CString reserve = pallet->GetBarcode();
        SendAreaRequest(manager, child, CString(), child->GetName(), load->GetSequenceId(), &reserve);
    }
}

void CGLFRWKarioki::RequestShopPallets() {
    // Asks for pallets only when the number of waiting cases equals the remaining count for the
    // area's destination. With 5 waiting and 8 remaining it leaves; SortCases and OnCaseArrived
    // call it again later.
    if (m_lstChildren2.GetCount() != GetNyuuShukkoRemaining(this, GetDestination())) return;
    for (CObject* o : m_lstChildren2) {
        auto* w = static_cast<CGLElement*>(o);
        const CString shop = ShopOf(w);
        // The value has two meanings: the sequence id of the shop's first waiting case until the
        // request goes out, then the area's name as the sign that it was sent. Without a manager
        // the ids stay in the map for a later call.
        if (!m_mapShopRequests.Contains(shop)) m_mapShopRequests.SetAt(shop, w->GetSequenceId());
    }
    CGLElement* manager = FindJobManagerLink(kShopPalletPort);
    if (!manager) return;
    const CString name = GetName();
    // The requests go out after the walk: the map is not changed while it is walked.
    std::vector<CString> pending;
    for (POSITION pos = m_mapShopRequests.GetStartPosition(); pos;) {
        CString shop, value;
        m_mapShopRequests.GetNextAssoc(pos, shop, value);
        if (value != name) pending.push_back(shop);
    }
    for (const CString& shop : pending) {
        CString sequenceId;
        m_mapShopRequests.Lookup(shop, sequenceId);
        // Marked as sent before the request leaves, so that a call coming back here during the
        // request does not ask for the shop twice.
        m_mapShopRequests.SetAt(shop, name);
        SendAreaRequest(manager, this, GetDestination(), name, sequenceId, nullptr);
    }
}

// An expected case changes from reserved to sorted and is booked with its contents. The check for
// shop pallets follows for other arriving cases as well; placeholders and null are ignored.
void CGLFRWKarioki::OnCaseArrived(CGLElement* /*pallet*/, CGLElement* child) {
    if (!child || child->IsPlaceholder()) return;
    if (HasMark(child, kMarkReserved)) {
        ClearMark(child, kMarkReserved);
        AddMark(child, kMarkSorted);
        BookNyuuShukkoRoute(this, child->GetDestination(), child->CountContents());
    }
    RequestShopPallets();
}

void CGLFRWKarioki::ReleaseDestination(CString destination) {
    CGLElement* manager = FindJobManagerLink(kReleasePort);
    for (CGLElement* e : Elements(&m_lstChildren)) {
        if (e->IsPlaceholder() || !e->HasLoad() || HasMark(e, kMarkReleased) || e->GetDestination() != destination)
            continue;
        // The mark keeps a second call from requesting the pallet again, and FindSortPallet from
        // choosing it for further cases.
        AddMark(e, kMarkReleased);
        if (manager) SendAreaRequest(manager, e, CString(), e->GetName(), e->GetSequenceId(), nullptr);
    }
    // Set even when no load matched; TakeLoadByBarcode clears it when the last load of a
    // destination leaves.
    m_bReleaseRequested = 1;
    m_mapShopRequests.RemoveAll();
}

// ---- Requests ------------------------------------------------------------------------------------

void CGLFRWKarioki::SendAreaRequest(CGLElement* manager, CGLElement* load, const CString& firstText,
                                    const CString& target, const CString& sequenceId, const CString* reserveText) {
    if (!manager) return;
    // The request object is handed to the manager and not deleted here. The sequence id travels as
    // the batch id.
    auto* info = new CJobInfo(this, load, GetName(), firstText, 1, target, 0, CString());
    info->m_strBatchID = sequenceId;
    if (reserveText) info->m_strReserveDeviceName = *reserveText;
    manager->ReceiveJobRequest(info, 0);
}

void CGLFRWKarioki::RequestJobOfKind(int kind, CGLElement* load) {
    if (!load) return;
    switch (kind) {
    case 0: RequestCarrierJob(kind, load); break;
    case 3: RequestLoadedCarrierJob(kind, load); break;
    case 4: RequestFullCarrierJob(kind, load); break;
    case 5: RequestReturnJob(kind, load); break;
    case 6: RequestPickingEndJob(kind, load); break;
    // An empty carrier is handled here because it also needs the released mark, which keeps
    // FindSortPallet from claiming it. The request table, keyed by barcode, stops a second request
    // for the same carrier.
    case 2: {
        if (!IsJobRequestEnabled(2) || load->HasLoad()) break;
        CObList managers;
        CollectJobManagers(2, managers);
        if (managers.IsEmpty() || m_JobRequestTable.HasLoadRequest(load->GetBarcode(), kEmptyRequestBit)) break;
        CGLElement* target = nullptr;
        if (m_bReserveEnabled[2]) {
            target = ReserveAtTarget(2, load);
            if (!target) break;
        }
        if (HasMark(load, kMarkSorted | kMarkReleased)) break;
        AddMark(load, kMarkReleased);
        SendJobRequests(&managers, load, target);
        m_JobRequestTable.AddLoadRequest(load->GetBarcode(), kEmptyRequestBit);
        break;
    }
    default: break;
    }
}

// ---- Take-out ------------------------------------------------------------------------------------

int CGLFRWKarioki::TakeLoadByBarcode(CObject*& out, CString barcode, BOOL runStep) {
    const int taken = CGLKarioki::TakeLoadByBarcode(out, barcode, runStep);
    auto* load = static_cast<CGLElement*>(out);
    if (!taken || !load) return taken;
    // Marks belong to the stay in this area, so load and cases leave without them; a mark left on
    // would make a later SortCases skip the case.
    ClearMark(load, 0xFF);
    load->GetAttribute(2, CString(), nullptr);
    for (CObject* o : *load->GetChildList()) ClearMark(static_cast<CGLElement*>(o), 0xFF);
    ForgetCasesOf(load);
    if (m_bReleaseRequested) {
        const CString destination = load->GetDestination();
        int remaining = 0;
        // The taken load must already be out of the list, or it would count itself. Placeholders
        // do not hold the release open. With one other load of the destination left the release
        // goes on; with none, the area's destination and the flag are cleared.
        for (CObject* o : m_lstChildren) {
            auto* e = static_cast<CGLElement*>(o);
            if (!e->IsPlaceholder() && e->GetDestination() == destination) ++remaining;
        }
        if (remaining == 0) {
            SetDestination(CString());
            m_bReleaseRequested = 0;
        }
    }
    return taken;
}
