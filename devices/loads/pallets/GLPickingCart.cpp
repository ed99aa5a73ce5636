/*
 * Stacks loads on two shelves with a running cursor and finds or removes them again by barcode.
 * AcceptLoad sorts what arrives: containers and boxes go through PutOnShelf, lower shelf before
 * upper, while cartons go to AddCarton or, once a container has been placed, to the load whose
 * barcode is their destination. Both shelves share one fitting routine, PutOnShelfList, which
 * works on a ShelfState copied from the shelf's members and written back after success. Lists and
 * members must change together: PlaceOnShelf appends and advances, TakeFromShelf removes and
 * restarts an emptied shelf.
 */
#include "devices/loads/pallets/GLPickingCart.h"

#include <algorithm>

#include "core/InstanceCounters.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "core/doc/KorvexDoc.h"

KX_IMPLEMENT_SERIAL(CGLPickingCart, CGLOricon, 1)

namespace {

// Command 33250 places an empty picking cart, carried by nothing, at the clicked point.
const AddDeviceOperation kAddPickingCart(33250, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLPickingCart(p.x, p.y, p.z, p.name, p.number, p.document, nullptr);
});

// What a shelf left empty by a take starts again from, whatever the cart's size.
constexpr CGLPickingCart::ShelfState kEmptiedShelf = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f};

} // namespace

CGLPickingCart::CGLPickingCart() { CGLPickingCart::Init(); }

CGLPickingCart::CGLPickingCart(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                               CGLElement* parent)
    : CGLOricon(x, y, z, name, number, document, parent) {
    CGLPickingCart::Init();
    SetDimensions(1.0f, 1.0f, 1.0f);
    SetColor1(0.4f, 0.8f, 0.3f);
    SetColor2(0.25f, 0.5f, 0.5f);
    m_nBank = 1;
    m_nBay = 3;
    m_nLevel = 3;
    m_fEntrySpace = 10.0f;
    m_bGrouped = 0;
    SetSelected(0);
    SetDrawable(1);
    // Read after SetDimensions, since the lower shelf's state is computed from the size. With 1.0
    // by 1.0 both cursors start at 0.0333333 and about 0.9666667 stays free each way.
    const float L = m_fLength, W = m_fWidth;
    m_fRowCursor = L * kMarginFactor;
    m_fDepthCursor = W * kMarginFactor;
    m_fLayerBase = 0.0f;
    m_fHeightSpace = m_fHeight;
    m_fRowSpace = L - L * kMarginFactor;
    m_fDepthSpace = W - W * kMarginFactor;
    m_fLayerHeight = m_fRowDepth = 0.0f;
}

// The pallet's destruction tells the carrier to forget the cart and removes the loads of the lower
// shelf, then of the upper shelf, from the document (unless it is closing).
CGLPickingCart::~CGLPickingCart() = default;

// Sets the upper shelf's state and the version only; the lower shelf's members are left to the
// constructor that calls it.
int CGLPickingCart::Init() {
    m_fUpperRowFreeLength = 1.0f;
    m_fUpperFreeHeight = 1.0f;
    m_fUpperFreeWidth = 1.0f;
    m_fUpperRowCursor = 0.0f;
    m_fUpperLayerFloor = 0.0f;
    m_fUpperRowPosition = 0.0f;
    m_fUpperLayerTallest = 0.0f;
    m_fUpperRowWidest = 0.0f;
    m_nVersion = kRecordVersion;
    return 0;
}

CGLElement* CGLPickingCart::CreateInstance() {
    // Taken once, so that the name and the number carry the same count.
    const int count = NextElementInstanceCount();
    return new CGLPickingCart(0.0f, 0.0f, 0.0f, FormatInstanceName(kNamePrefix, count), count, nullptr, nullptr);
}

BOOL CGLPickingCart::Reset() {
    // A failed pallet reset returns before the upper shelf's members are touched.
    if (!CGLPalletOfBara::Reset()) return 0;
    const float L = m_fLength, W = m_fWidth;
    m_fUpperLayerFloor = 0.0f;
    m_fUpperFreeHeight = m_fHeight;
    m_fUpperRowCursor = L * kMarginFactor;
    m_fUpperRowPosition = W * kMarginFactor;
    m_fUpperRowFreeLength = L - L * kMarginFactor;
    m_fUpperFreeWidth = W - W * kMarginFactor;
    return 1;
}

// ---- Record --------------------------------------------------------------------------------------

// The pallet's record (the folding container's own fields are not part of it), then the upper
// shelf's state.
void CGLPickingCart::Serialize(CArchive& ar) {
    CGLPalletOfBara::Serialize(ar);
    // When this test fails, nothing of the cart's own is written or read: the upper shelf's
    // members keep their values and the container scan below does not run.
    if (!UsesCurrentRecordLayout(ar)) return;
    if (ar.IsStoring()) {
        m_nVersion = kRecordVersion;
        ar << int32_t(m_nVersion) << m_fUpperRowCursor << m_fUpperLayerFloor << m_fUpperRowPosition
           << m_fUpperRowFreeLength << m_fUpperFreeHeight << m_fUpperFreeWidth << m_fUpperRowWidest
           << m_fUpperLayerTallest;
        return;
    }
    int32_t version = 0;  // read, the member keeps the current version
    // The order must match the storing branch field by field; all but the version are floats, so a
    // swap would load without any error.
    ar >> version >> m_fUpperRowCursor >> m_fUpperLayerFloor >> m_fUpperRowPosition >> m_fUpperRowFreeLength >>
        m_fUpperFreeHeight >> m_fUpperFreeWidth >> m_fUpperRowWidest >> m_fUpperLayerTallest;
    // The record does not keep whether containers were put on the cart: a cart that comes back with
    // a container on a shelf routes cartons to containers again.
    for (CObList* shelf : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *shelf)
            if (IsContainer(static_cast<CGLElement*>(o))) m_bHoldsContainers = 1;
}

// ---- Loads ---------------------------------------------------------------------------------------

BOOL CGLPickingCart::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(load)) {
        // Cartons are handled before the other types and always return here, so they never reach
        // PutOnShelf. The flag stays set when containers are taken off again, and a carton whose
        // destination is not found is then refused.
        if (!m_bHoldsContainers) return AddCarton(carton);
        CGLElement* container = FindByBarcode(carton->GetDestination());
        return container ? container->AcceptLoad(carton) : 0;
    }
    if (DynamicDownCast<CGLBox>(load)) return PutOnShelf(load);
    if (IsContainer(load)) return PutContainer(load);
    return 0;
}

bool CGLPickingCart::IsContainer(CGLElement* load) {
    return DynamicDownCast<CGLOricon>(load) || DynamicDownCast<CGLPallet>(load);
}

// A refusal by the lower shelf leaves its state unchanged, so trying the upper shelf next needs no
// undoing.
int CGLPickingCart::PutOnShelf(CGLElement* load) { return PutOnLowerShelf(load) ? 1 : PutOnUpperShelf(load); }

int CGLPickingCart::PutContainer(CGLElement* load) {
    if (!PutOnShelf(load)) return 0;
    // Set only after the container has found a place; a refused one must not stop cartons from
    // being kept as loose goods.
    m_bHoldsContainers = 1;
    return 1;
}

void CGLPickingCart::ShelfSizeOf(CGLElement* load, float& l, float& w, float& h) {
    l = load->GetLength();
    w = load->GetWidth();
    h = load->GetHeight();
    // A folding container 0.5 high counts as 0.05, so the next layer's floor rises by 0.05 only.
    // Fitting and placing both measure through this function and so agree.
    if (DynamicDownCast<CGLPalletOfBara>(load)) h = h * 0.1f;
}

int CGLPickingCart::PutOnLowerShelf(CGLElement* load) { return load ? PutOnShelfList(load, false) : 0; }

int CGLPickingCart::PutOnUpperShelf(CGLElement* load) { return load ? PutOnShelfList(load, true) : 0; }

// The fit is tested on a copy of the shelf's state: a refused load leaves the shelf as it was.
int CGLPickingCart::PutOnShelfList(CGLElement* load, bool upper) {
    CObList& shelf = upper ? m_lstChildren2 : m_lstChildren;
    const float L = m_fLength, W = m_fWidth;
    float l = 0, w = 0, h = 0;
    ShelfSizeOf(load, l, w, h);
    ShelfState s = upper ? GetUpperShelfState() : GetLowerShelfState();
    // The first load starts at the very corner, without the margin that later rows get. Free
    // height, widest and tallest are not set here and come from the stored state.
    if (shelf.IsEmpty()) {
        s.rowFreeLength = L;
        s.freeWidth = W;
        s.rowCursor = s.layerFloor = s.rowPosition = 0.0f;
    }
    // Example on a 1.0 by 1.0 shelf with loads 0.4 long and 0.3 wide: two loads use 0.42 each and
    // leave 0.16, so the third opens a row at 0.32 with 0.7 of width free. The fourth row would
    // find only 0.1 free, less than the 0.32 needed, and the shelf's layer is full.
    if (!(l + kGap < s.rowFreeLength)) {
        // A new row beside the last one.
        s.rowPosition += s.rowWidest + kGap;
        s.freeWidth -= s.rowWidest;
        if (w + kGap < s.freeWidth) {
            s.rowWidest = 0.0f;
            s.rowFreeLength = L;
            s.rowCursor = L * kMarginFactor;
        } else if (!upper) {
            return 0;  // the lower shelf has one layer only
        } else {
            // A new layer on the tallest load of this one; the widest value of its last row stays.
            s.layerFloor += s.layerTallest;
            s.freeHeight -= s.layerTallest;
            // Height is checked only when a new layer begins, and only with m_bLimit set;
            // otherwise layers go on stacking. The refusal drops the copied state but does leave
            // its mark in m_fEntrySpace.
            if (!(h < s.freeHeight) && m_bLimit) {
                m_fEntrySpace = -1.0f;
                return 0;
            }
            s.rowFreeLength = L;
            s.freeWidth = W;
            s.layerTallest = 0.0f;
            s.rowCursor = L * kMarginFactor;
            s.rowPosition = W * kMarginFactor;
        }
    }
    PlaceOnShelf(load, s, shelf);
    // Written back only now, so each earlier return leaves the members as they were.
    if (upper) SetUpperShelfState(s);
    else SetLowerShelfState(s);
    return 1;
}

void CGLPickingCart::PlaceOnShelf(CGLElement* load, ShelfState& s, CObList& shelf) {
    float l = 0, w = 0, h = 0;
    ShelfSizeOf(load, l, w, h);
    const float need = l + kGap;
    // The cursor counts from the shelf's corner while loads are positioned by their centre
    // relative to the cart's centre, hence half the load added and half the cart taken off. A 0.4
    // long load at cursor 0.42 on a 1.0 long cart gets x 0.12.
    load->SetX((l / 2.0f + s.rowCursor) - m_fLength / 2.0f);
    load->SetZ((w / 2.0f + s.rowPosition) - m_fWidth / 2.0f);
    load->SetY(s.layerFloor);
    s.rowCursor += need;
    s.rowFreeLength -= need;
    load->SetParent(this);
    load->SetStatusValue(0);
    // Appending keeps the list in placing order, so searches and takes meet the earliest placed
    // load first.
    shelf.AddTail(load);
    s.rowWidest = std::max(s.rowWidest, w);
    s.layerTallest = std::max(s.layerTallest, h);
}

// The values are matched to ShelfState by position, and all are floats: reordering the struct's
// fields without changing both getters would mix them up silently.
CGLPickingCart::ShelfState CGLPickingCart::GetLowerShelfState() const {
    return {m_fRowCursor, m_fLayerBase, m_fDepthCursor, m_fRowSpace,
            m_fHeightSpace, m_fDepthSpace, m_fRowDepth, m_fLayerHeight};
}

CGLPickingCart::ShelfState CGLPickingCart::GetUpperShelfState() const {
    return {m_fUpperRowCursor,     m_fUpperLayerFloor, m_fUpperRowPosition, m_fUpperRowFreeLength,
            m_fUpperFreeHeight,    m_fUpperFreeWidth,  m_fUpperRowWidest,   m_fUpperLayerTallest};
}

void CGLPickingCart::SetLowerShelfState(const ShelfState& s) {
    m_fRowCursor = s.rowCursor;
    m_fLayerBase = s.layerFloor;
    m_fDepthCursor = s.rowPosition;
    m_fRowSpace = s.rowFreeLength;
    m_fHeightSpace = s.freeHeight;
    m_fDepthSpace = s.freeWidth;
    m_fRowDepth = s.rowWidest;
    m_fLayerHeight = s.layerTallest;
}

void CGLPickingCart::SetUpperShelfState(const ShelfState& s) {
    m_fUpperRowCursor = s.rowCursor;
    m_fUpperLayerFloor = s.layerFloor;
    m_fUpperRowPosition = s.rowPosition;
    m_fUpperRowFreeLength = s.rowFreeLength;
    m_fUpperFreeHeight = s.freeHeight;
    m_fUpperFreeWidth = s.freeWidth;
    m_fUpperRowWidest = s.rowWidest;
    m_fUpperLayerTallest = s.layerTallest;
}

// ---- Finding and taking by barcode ---------------------------------------------------------------

CGLElement* CGLPickingCart::FindOnShelf(CObList& shelf, const CString& barcode) {
    for (CObject* o : shelf) {
        auto* load = static_cast<CGLElement*>(o);
        if (barcode.IsEmpty() || load->GetBarcode() == barcode) return load;
    }
    return nullptr;
}

CGLElement* CGLPickingCart::FindOnLowerShelf(CString barcode) { return FindOnShelf(m_lstChildren, barcode); }

CGLElement* CGLPickingCart::FindOnUpperShelf(CString barcode) { return FindOnShelf(m_lstChildren2, barcode); }

CGLElement* CGLPickingCart::FindByBarcode(CString barcode) {
    if (CGLElement* load = FindOnLowerShelf(barcode)) return load;
    return FindOnUpperShelf(barcode);
}

CGLElement* CGLPickingCart::FindLoadByBarcode(CString barcode) {
    if (CGLElement* load = FindOnLowerShelf(barcode)) return load;
    return FindOnUpperShelf(barcode);
}

int CGLPickingCart::TakeFromShelf(CObList& shelf, CGLElement** out, const CString& barcode, bool upper) {
    for (POSITION pos = shelf.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the node to remove has to be remembered beforehand.
        const POSITION at = pos;
        auto* load = static_cast<CGLElement*>(shelf.GetNext(pos));
        if (!barcode.IsEmpty() && load->GetBarcode() != barcode) continue;
        shelf.RemoveAt(at);
        if (out) *out = load;
        // A take that leaves other loads behind does not give its room back: after two 0.4 long
        // loads the cursor stays at 0.84 when the first is removed. Only an emptied shelf
        // restarts, and its widest and tallest must become zero here because PutOnShelfList does
        // not clear them.
        if (shelf.IsEmpty()) {
            if (upper) SetUpperShelfState(kEmptiedShelf);
            else SetLowerShelfState(kEmptiedShelf);
        }
        return 1;
    }
    return 0;
}

int CGLPickingCart::TakeFromLowerShelf(CGLElement** out, CString barcode) {
    return TakeFromShelf(m_lstChildren, out, barcode, false);
}

int CGLPickingCart::TakeFromUpperShelf(CGLElement** out, CString barcode) {
    return TakeFromShelf(m_lstChildren2, out, barcode, true);
}

int CGLPickingCart::TakeLoadByBarcode(CGLElement** out, CString barcode) {
    if (TakeFromLowerShelf(out, barcode)) return 1;
    return TakeFromUpperShelf(out, barcode);
}

bool CGLPickingCart::TakeChildByBarcode(CGLElement** out, CString barcode) {
    return TakeLoadByBarcode(out, barcode) != 0;
}

// Calls the element's general search directly, passing over the versions of the classes between;
// GetLoadCount does the same.
CGLElement* CGLPickingCart::FindLoadAt(int depth, CString key, BOOL remove, int kind) {
    return CGLElement::FindLoadAt(depth, key, remove, kind);
}

int CGLPickingCart::GetLoadCount() { return CGLElement::GetLoadCount(); }

// ---- Product operations, switched off ------------------------------------------------------------

CGLElement* CGLPickingCart::GetProductQuantity(CString, CString, int, int&) { return nullptr; }

// The total is assigned, not added to, so a sum already held in it is replaced by 0.
void CGLPickingCart::CountProduct(CString, int& total) { total = 0; }

bool CGLPickingCart::BreakToPacks(CString, int, int&, int&, int&, int&, int&) { return false; }

int CGLPickingCart::GetAvailableQuantity(CString, int, int& n) {
    n = 0;
    return 0;
}
