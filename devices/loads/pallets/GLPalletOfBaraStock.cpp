// The product stock of the pallet of loose goods: taking pieces and packs out, counting, merging
// cartons in, and the folding containers standing on the deck searched and emptied in the same
// terms. Products are counted in pieces; a quantity of -1 is unlimited.
#include <algorithm>
#include <climits>

#include "core/ElementUtil.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/storage/racks/GLRack.h"
#include "fw/ui/UiHost.h"
#include "wms/ProductMasterDB.h"

namespace {

constexpr int kUnlimited = -1;
// Long product codes carry a record after the product part: the first 32 characters name it.
constexpr int kProductPartLength = 32;
// The rack cell flag of a cell whose pallet of loose goods is complete.
constexpr int kCellFlagComplete = 4;

// Two codes match when they are equal, or when both have at least 32 characters and agree in the
// first 32. So a 40-character code matches a 32-character one with the same product part, while a
// 20-character code matches only itself.
bool MatchesCode(const CString& cartonCode, const CString& code) {
    if (cartonCode == code) return true;
    return cartonCode.GetLength() >= kProductPartLength && code.GetLength() >= kProductPartLength &&
           cartonCode.Left(kProductPartLength) == code.Left(kProductPartLength);
}

CGLBoxOfCarton* AsCarton(CObject* o) { return DynamicDownCast<CGLBoxOfCarton>(o); }

// The first carton of the list matching the code (exactly when exact is set).
CGLBoxOfCarton* FirstCarton(CObList& list, const CString& code, bool exact) {
    // Loads that are not cartons are passed over. List order decides between several matches, so a
    // caller sees one carton's quantity and not the sum over all of them.
    for (CObject* o : list)
        if (CGLBoxOfCarton* carton = AsCarton(o)) {
            const CString cartonCode = carton->GetLoadText();
            if (exact ? cartonCode == code : MatchesCode(cartonCode, code)) return carton;
        }
    return nullptr;
}

// The cast relies on the child lists holding nothing but CGLElement objects. Loads that are not
// folding containers come back as null, which the callers test for.
CGLPalletOfBara* AsContainer(CObject* o) { return CGLPalletOfBara::AsFoldingContainer(static_cast<CGLElement*>(o)); }

// CountProduct resets n itself and matches on the 32-character product part, so long codes that
// differ only in their record are counted together.
int ContainerCount(CGLPalletOfBara* container, const CString& code) {
    int n = 0;
    container->CountProduct(code, n);
    return n;
}

} // namespace

// ---- Cartons in and out ------------------------------------------------------------------------------

CGLBoxOfCarton* CGLPalletOfBara::NewCartonFrom(CGLBoxOfCarton* source, const CString& barcode, int quantity,
                                               const CString& unit) {
    // The new carton has no parent and is not yet registered with the document, although it
    // already points to it; the caller has to add it with AddElement. Without a document it gets
    // no unique name or number.
    auto* carton = new CGLBoxOfCarton;
    if (m_pDocument) {
        CString name;
        const int number = m_pDocument->MakeUniqueName("BOX_OF_CARTON_", name);
        carton->SetDeviceNameEx(name, FALSE);
        carton->SetElementNumberOnly(number);
    }
    source->CopyProductInfo(carton);
    carton->SetParent(nullptr);
    carton->SetDocument(m_pDocument);
    // Barcode, quantity and unit are set after the product data is copied, so that the arguments
    // have the last word. An empty unit is skipped here and leaves the pack unit as it stands
    // after the copy.
    carton->SetBarcode(barcode);
    carton->SetQuantity(quantity);
    if (!unit.IsEmpty()) carton->SetPackUnitText(unit);
    return carton;
}

// Takes the carton out of the stock before it is given up, so the list keeps no pointer to it; the
// loop also clears repeated entries. Without a document the carton is deleted on the spot, so
// callers must not touch it afterwards.
void CGLPalletOfBara::DropStockCarton(CGLBoxOfCarton* carton) {
    while (m_lstChildren2.RemoveValue(carton)) {}
    carton->SetParent(nullptr);
    if (m_pDocument) m_pDocument->RemoveElement(carton, 0);
    else delete carton;
}

// Both the code and the ticket must be equal in full; the 32-character rule does not apply here.
// This pair is what decides whether two cartons are merged or kept apart.
CGLBoxOfCarton* CGLPalletOfBara::FindStockCarton(const CString& code, const CString& ticket) {
    for (CObject* o : m_lstChildren2)
        if (CGLBoxOfCarton* carton = AsCarton(o))
            if (carton->GetLoadText() == code && carton->GetCartonText() == ticket) return carton;
    return nullptr;
}

// Takes pieces from one stock carton, the first that matches, and answers them as a new carton
// registered with the document. Other cartons of the same product are not drawn on when that one
// falls short. When null is returned, taken is left as the caller set it.
CGLElement* CGLPalletOfBara::GetProductQuantity(CString code, CString unit, int count, int& taken) {
    m_bModified = 1;
    CGLBoxOfCarton* stock = nullptr;
    if (code.IsEmpty()) {
        for (CObject* o : m_lstChildren2)
            if ((stock = AsCarton(o))) break;
    } else {
        stock = FirstCarton(m_lstChildren2, code, false);
    }
    if (!stock) {
        // A named product that is missing raises a message and stops the document, whereas an
        // empty code on an empty stock just gives null. Callers can therefore use the empty code
        // to try for whatever is there.
        if (!code.IsEmpty()) {
            UiMessageBox(FormatString("DEBUG:指定された商品(%s)はこのパレット(%s)には乗っていません", code.c_str(),
                                      m_strName.c_str()));
            if (m_pDocument) m_pDocument->StopWithError(0);
        }
        return nullptr;
    }
    unit.MakeLower();
    const int b = stock->GetInnersPerOuter(), d = stock->GetInnerPieces();
    const int held = stock->GetItemCount();
    // A count of -1 asks for all that is held. If the stock is unlimited too, g stays -1 and the
    // carton taken is itself unlimited.
    if (count == -1) count = held;
    int g = count;
    // One call gives at most one pack of the unit named. With b = 4 and d = 6, a request for 30
    // gives 24 as "outer" and 6 as "inner"; other units are not capped here. When b is 0 the outer
    // size is read from GetOuterPieces instead of being multiplied out.
    if (b != 0) {
        if (unit == "outer" && count > b * d) g = b * d;
        else if (unit == "inner" && count > d) g = d;
    } else {
        if (unit == "outer" && stock->GetOuterPieces() < count) g = stock->GetOuterPieces();
        else if (unit == "inner" && d < count) g = d;
    }
    // The pack cap comes first and the stock held second, so a broken pack gives only what is
    // left: an "outer" of 24 from a carton holding 10 gives 10.
    if (held != kUnlimited && g >= held) g = held;
    taken = g;
    CGLBoxOfCarton* carton = NewCartonFrom(stock, stock->GetBarcode(), g, unit);
    // The carton taken is in the unit asked for; none named gives loose pieces.
    if (unit.IsEmpty()) carton->SetPackUnitText(unit);
    // The stock is reduced only after the copy above, because dropping an emptied carton may
    // destroy the source of that copy. Unlimited stock is never reduced.
    if (held != kUnlimited) {
        stock->SetQuantity(held - g);
        if (held - g == 0) DropStockCarton(stock);
    }
    if (m_pDocument) m_pDocument->AddElement(carton, FALSE);
    // Something has left, so the pallet no longer counts as full. The colour follows the first
    // stock carton, which may just have been dropped, and so is worked out again.
    m_nStateFlags &= ~kStateFull;
    if (m_bAutoColorByName) ApplyColorByName();
    return carton;
}

// Codes other than 1 and 2 become "bara", which meets neither pack cap, so such a request is
// limited by the stock held alone.
CGLElement* CGLPalletOfBara::TakeProductByUnitCode(CString code, int unit, int count, int& taken) {
    return GetProductQuantity(code, unit == 1 ? "inner" : unit == 2 ? "outer" : "bara", count, taken);
}

// Unlike GetProductQuantity, this builds the carton from the product master and counts the pieces
// down across all loads with the code and ticket, so the quantity may come from several cartons.
CGLElement* CGLPalletOfBara::TakeProduct(CString code, CString ticket, int unit, int count, int& taken) {
    taken = 0;
    const int rc = SumChildProducts(code, ticket);
    CGLBoxOfCarton* carton = nullptr;
    if (rc > 0 || rc == kUnlimited) {
        CProductMasterDB* master = m_pDocument ? m_pDocument->GetProductMasterDB() : nullptr;
        carton = master ? master->CreateCarton(code, m_pDocument) : nullptr;
        // Leaving here happens before anything is counted down, so a product the master cannot
        // supply leaves the stock unchanged and taken at 0. Past this point m_pDocument is known
        // to be set, since the master came from it.
        if (!carton) return nullptr;
        carton->SetTicketNumber(ticket);
        // With 8 pieces held, a request for 12 is cut to 8; unlimited stock gives the full 12. The
        // count-down at the end uses this same figure, so carton and stock agree.
        if (rc != kUnlimited && rc < count) count = rc;
        taken = count;
        carton->SetQuantity(count);
        carton->GetPackUnitInfo(unit);
        m_pDocument->AddElement(carton, TRUE);
        m_nStateFlags &= ~kStateFull;
    }
    CountChildProducts(code, ticket, taken);
    return carton;
}

// Takes one loose piece from the first stock carton; the empty code means any product.
CGLElement* CGLPalletOfBara::TakeLastLoad() {
    m_bModified = 1;
    int taken = 0;
    return GetProductQuantity("", "", 1, taken);
}

// While the stock has a carton, the name is not looked at: the whole first carton is taken off the
// pallet and answered. Only a pallet without stock cartons falls through to the search by name, so
// a call may change the stock.
CGLElement* CGLPalletOfBara::FindChildByName(CString name) {
    int taken = 0;
    if (CGLElement* carton = GetProductQuantity("", "", -1, taken)) return carton;
    return CGLElement::FindChildByName(name);
}

CGLElement* CGLPalletOfBara::TakeFirstCarton() {
    // Loads placed on the deck go before the stock; the stock is used only when the deck is empty.
    CObList& list = m_lstChildren.IsEmpty() ? m_lstChildren2 : m_lstChildren;
    if (list.IsEmpty()) return nullptr;
    CObject* first = list.RemoveHead();
    CGLBoxOfCarton* carton = AsCarton(first);
    if (!carton) {
        // A head that is not a carton is put back in front, so the order is unchanged and the
        // caller gets null, even if cartons follow it.
        list.AddHead(first);
        return nullptr;
    }
    carton->SetParent(nullptr);
    if (m_bAutoColorByName) ApplyColorByName();
    return carton;
}

// The pallet takes over the carton's shipping data first, because AddCartonToStock may merge the
// carton into another one and delete it. Nothing may read the carton after that call.
int CGLPalletOfBara::AddCarton(CGLBoxOfCarton* carton) {
    CString text;
    text = carton->GetLocationDivision();
    SetLocationDivision(text);
    SetLoadingPosition(carton->GetLoadingPosition());
    int group = 0;
    carton->GetGroupNumber(&group);
    SetGroupNumber(group);
    SetPickState(carton->GetPickState());
    SetBatchLast(carton->IsBatchLast());
    auto* rack = DynamicDownCast<CGLRack>(m_pParent);
    if (m_pParent && (rack || m_pParent->IsPalletizingStation() || DynamicDownCast<CGLKarioki>(m_pParent))) {
        // Clearing the pick state on the carton loses nothing, since the pallet copied it above.
        // Both conditions below may hold for one carton; running this twice sets the same values
        // again.
        auto complete = [&] {
            if (rack) rack->SetCellFlag(kCellFlagComplete, carton->GetBay(), carton->GetLevel());
            carton->SetPickState(0);
            m_nStateFlags |= kStateFull;
        };
        if (carton->GetPickState() != 0) complete();
        // The carton is not in the stock yet, so its pieces are added to the contents by hand.
        // With a limit of 100 and 90 pieces on the pallet, a carton of 10 completes it. A limit of
        // 0 or less switches this test off.
        if (m_nMaxCountByPiece > 0 && carton->GetItemCount() + CountContents() >= m_nMaxCountByPiece) complete();
    }
    AddCartonToStock(carton);
    if (m_pParent) m_pParent->WriteRecorderData(1, this);
    if (m_bAutoColorByName) ApplyColorByName();
    return 1;
}

// Takes over the carton: it is either merged into a stock carton with the same code and ticket and
// disposed of, or becomes a child of this pallet. Callers must not rely on the pointer afterwards.
void CGLPalletOfBara::AddCartonToStock(CGLBoxOfCarton* carton) {
    m_strBatchID = carton->GetSequenceId();
    if (CGLBoxOfCarton* same = FindStockCarton(carton->GetLoadText(), carton->GetCartonText())) {
        // Adding pieces to an unlimited carton would turn its -1 into an ordinary number, so it is
        // left alone and the incoming pieces are absorbed.
        if (same->GetItemCount() != kUnlimited) same->AddQuantity(carton->GetItemCount());
        if (m_pDocument) m_pDocument->ScheduleDeletion(carton);
        else delete carton;
        return;
    }
    carton->SetParent(this);
    carton->SetStatusValue(0);
    CMapStringToPtr codes;
    carton->AddProductCode(&codes);
    HasProductCode(&codes);
    const CString code = carton->GetLoadText();
    // The carton goes in before the first one with a greater code, which keeps the stock in
    // ascending order. With A and C in stock, B lands between them; a second A with another ticket
    // lands after the first. Calls with an empty code depend on this order, as they take the head
    // carton.
    for (POSITION pos = m_lstChildren2.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CGLBoxOfCarton* other = AsCarton(m_lstChildren2.GetNext(pos));
        if (other && other->GetLoadText().Compare(code) > 0) {
            m_lstChildren2.InsertBefore(at, carton);
            return;
        }
    }
    m_lstChildren2.AddTail(carton);
}

void CGLPalletOfBara::TransferToCarton(CGLBoxOfCarton* carton, int quantity) {
    if (!carton) return;
    // A quantity of 0 stands for the carton's own count, and a negative one takes pieces away. The
    // carton passed in serves only as a pattern and is not changed or taken over.
    const int amount = quantity == 0 ? carton->GetItemCount() : quantity;
    if (CGLBoxOfCarton* same = FindStockCarton(carton->GetLoadText(), carton->GetCartonText())) {
        const int held = same->GetItemCount();
        if (held == kUnlimited) return;
        // Taking away more than is held leaves the carton empty, never below (-1 is unlimited).
        same->SetQuantity(held + amount < 0 ? 0 : held + amount);
        return;
    }
    // There is nothing to take away from when no stock carton matches, so a negative quantity is
    // ignored and no new carton is made.
    if (quantity < 0) return;
    CGLBoxOfCarton* added = NewCartonFrom(carton, CString(), amount, CString());
    if (m_pDocument) m_pDocument->AddElement(added, TRUE);
    AddCartonToStock(added);
}

// ---- Counting ----------------------------------------------------------------------------------------

int CGLPalletOfBara::SumChildProducts(CString code, CString ticket) {
    // One unlimited load makes the whole answer unlimited. It has to end the sum at once, because
    // adding its -1 would merely take a piece off the total.
    int sum = 0;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) {
            const int n = static_cast<CGLElement*>(o)->SumChildProducts(code, ticket);
            if (n == kUnlimited) return kUnlimited;
            sum += n;
        }
    return sum;
}

// Reserves pieces in a ledger without moving any stock; the unit plays no part. With 10 held and 7
// already assigned, a request for 5 reserves 3 and brings the ledger to 10. Negative requests
// reserve nothing, and count may be null.
int CGLPalletOfBara::AssignProduct(CString code, CString /*unit*/, int requested, int* count) {
    int& assigned = m_assignedProducts[code.str()];
    const int held = SumChildProducts(code, CString());
    int reserved = requested > 0 ? requested : 0;
    if (held != kUnlimited) reserved = std::min(reserved, std::max(held - assigned, 0));
    assigned += reserved;
    if (count) *count = reserved;
    return reserved;
}

// Drops the reservations of every product at once, not of a single one.
void CGLPalletOfBara::CancelAssignProduct() {
    m_assignedProducts.clear();
    Repack();
}

int CGLPalletOfBara::GetAssignedProduct(const CString& code) const {
    // Looked up with find, because indexing the map would add an entry for each code asked about.
    const auto found = m_assignedProducts.find(code.str());
    return found == m_assignedProducts.end() ? 0 : found->second;
}

// Counts pieces off the deck first and then off the stock, and returns the part of count that
// could not be met, 0 when it was met in full.
int CGLPalletOfBara::CountChildProducts(CString code, CString ticket, int count) {
    int r = count;
    for (CObject* o : m_lstChildren) {
        r -= static_cast<CGLElement*>(o)->CountChildProducts(code, ticket, r);
        if (r == 0) return 0;
    }
    for (POSITION pos = m_lstChildren2.GetHeadPosition(); pos;) {
        auto* load = static_cast<CGLElement*>(m_lstChildren2.GetNext(pos));
        r -= load->CountChildProducts(code, ticket, r);
        // An emptied carton is dropped before the early return below, so the last one used does
        // not linger at 0. The position has already moved on to the next entry, so removing this
        // one does not disturb the walk.
        if (CGLBoxOfCarton* carton = AsCarton(load); carton && carton->GetItemCount() == 0) DropStockCarton(carton);
        if (r == 0) return 0;
    }
    return r;
}

double CGLPalletOfBara::GetChildProductTotal() {
    // Each load's own total already counts its pieces.
    double total = 0.0;
    for (CObList* list : {&m_lstChildren2, &m_lstChildren})
        for (CObject* o : *list) total += static_cast<CGLElement*>(o)->GetChildProductTotal();
    return total;
}

int CGLPalletOfBara::CountChildren(int flag) {
    int n = 0;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) n += static_cast<CGLElement*>(o)->CountChildren(flag);
    return n;
}

int CGLPalletOfBara::CountContents() {
    int n = 0;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) n += static_cast<CGLElement*>(o)->CountContents();
    return n;
}

int CGLPalletOfBara::CheckChildren() {
    int n = 0;
    // Only loads on the deck are asked; the stock cartons take no part, unlike in the counts
    // above.
    for (CObject* o : m_lstChildren) n += static_cast<CGLElement*>(o)->CheckChildren();
    return n;
}

// Reaching the limit already counts as full: 100 of 100 is full. A limit of 0 or less is never
// full by this test.
bool CGLPalletOfBara::IsFull() { return m_nMaxCountByPiece > 0 && CountChildren(0) >= m_nMaxCountByPiece; }

// The limit has three meanings: from 1 up the count decides, at 0 the full flag decides, and a
// negative value never reports over. The flag is set by AddCarton and cleared again when goods are
// taken.
bool CGLPalletOfBara::IsOverLimit() {
    if (m_nMaxCountByPiece >= 1) return IsFull();
    if (m_nMaxCountByPiece == 0) return (m_nStateFlags & kStateFull) != 0;
    return false;
}

CGLElement* CGLPalletOfBara::FindLoadAt(int depth, CString key, BOOL remove, int kind) {
    // Searches the deck only; cartons in the stock are not found this way.
    return FindLoadInList(&m_lstChildren, depth, key, remove, kind);
}

void CGLPalletOfBara::ForEachChildList(CMapStringToPtr* map1, CMapStringToPtr* map2, int mode) {
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) static_cast<CGLElement*>(o)->ForEachChildList(map1, map2, mode);
}

void CGLPalletOfBara::SetLoadRoute(CStringList* route) {
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) static_cast<CGLElement*>(o)->SetLoadRoute(route);
}

// A load on the deck counts as one whatever it holds, while stock cartons count by their pieces: 3
// containers and a carton of 20 give 23. Unlimited stock answers INT_MAX so that comparisons with
// a wanted number still work.
int CGLPalletOfBara::GetLoadCount() {
    int n = m_lstChildren.GetCount();
    for (CObject* o : m_lstChildren2)
        if (CGLBoxOfCarton* carton = AsCarton(o)) {
            if (carton->GetItemCount() == kUnlimited) return INT_MAX;
            n += carton->GetItemCount();
        }
    return n;
}

// The deck is searched before the stock. A return of 0 means no carton matched and the three sizes
// were not written.
int CGLPalletOfBara::GetProductBaraSize(CString code, float* length, float* width, float* height) {
    CGLBoxOfCarton* carton = FirstCarton(m_lstChildren, code, false);
    if (!carton) carton = FirstCarton(m_lstChildren2, code, false);
    if (!carton) return 0;
    carton->GetBaraSize(length, width, height);
    return 1;
}

// Looks without taking, and only at the first matching carton: 12 wanted and 5 held gives 5, even
// if another carton has more. A return of 1 says the product is there, and n may still be 0.
int CGLPalletOfBara::GetAvailableQuantity(CString code, int wanted, int& n) {
    CGLBoxOfCarton* carton = FirstCarton(m_lstChildren2, code, false);
    if (!carton) {
        n = 0;
        return 0;
    }
    const int held = carton->GetItemCount();
    n = held == kUnlimited ? wanted : std::min(wanted, held);
    return 1;
}

// Counts cartons lying directly in the two lists; containers on the deck are not opened, in
// contrast to SumChildProducts, which asks every load. A single unlimited match makes the total
// -1.
void CGLPalletOfBara::CountProduct(CString code, int& total) {
    total = 0;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list)
            if (CGLBoxOfCarton* carton = AsCarton(o); carton && MatchesCode(carton->GetLoadText(), code)) {
                if (carton->GetItemCount() == kUnlimited) {
                    total = kUnlimited;
                    return;
                }
                total += carton->GetItemCount();
            }
}

// Pieces in one outer pack, so 4 inners of 6 give 24. The result is 0 when no carton matches or
// either pack size is 0.
void CGLPalletOfBara::GetOuterPieceCount(CString code, int& n) {
    CGLBoxOfCarton* carton = FirstCarton(m_lstChildren, code, false);
    if (!carton) carton = FirstCarton(m_lstChildren2, code, false);
    n = carton ? carton->GetInnersPerOuter() * carton->GetInnerPieces() : 0;
}

// Needs the full code, because the text is read from one particular carton; no match gives an
// empty text.
void CGLPalletOfBara::GetProductKubunText(CString& text, int k, CString code) {
    CGLBoxOfCarton* carton = FirstCarton(m_lstChildren, code, true);
    if (!carton) carton = FirstCarton(m_lstChildren2, code, true);
    text = carton ? carton->GetKubunText(k) : CString();
}

void CGLPalletOfBara::AddQuantityToPlacedCarton(CString code, int n) {
    if (CGLBoxOfCarton* carton = FirstCarton(m_lstChildren, code, true)) carton->AddQuantity(n);
}

// Gives the count of the first carton with exactly this code, or of the first carton at all for an
// empty code. It is no sum over tickets, and -1 is passed on for unlimited stock.
int CGLPalletOfBara::GetProductCount(CString code) {
    for (CObject* o : m_lstChildren2)
        if (CGLBoxOfCarton* carton = AsCarton(o))
            if (code.IsEmpty() || carton->GetLoadText() == code) return carton->GetItemCount();
    return 0;
}

// Each code appears once, in stock order, even when several tickets share it. What the caller's
// list held before is discarded.
void CGLPalletOfBara::CollectProducts(CStringList& codes) {
    codes.RemoveAll();
    for (CObject* o : m_lstChildren2)
        if (CGLBoxOfCarton* carton = AsCarton(o))
            if (!codes.Find(carton->GetLoadText())) codes.AddTail(carton->GetLoadText());
}

// A carton without a ticket serves any ticket. One carton must reach the minimum alone: two
// cartons of 6 do not satisfy a minimum of 10.
bool CGLPalletOfBara::HasProductWithTicket(CString code, CString ticket, int minimum) {
    for (CObject* o : m_lstChildren2) {
        CGLBoxOfCarton* carton = AsCarton(o);
        if (!carton || carton->GetLoadText() != code) continue;
        if (!carton->GetCartonText().IsEmpty() && carton->GetCartonText() != ticket) continue;
        if (carton->GetItemCount() == kUnlimited || carton->GetItemCount() >= minimum) return true;
    }
    return false;
}

// ---- Packs -----------------------------------------------------------------------------------------

bool CGLPalletOfBara::BreakToPacks(CString code, int count, int& cartons, int& outers, int& inners, int& bara,
                                   int& taken) {
    // Breaks up the first stock carton with exactly this code and puts the packs on the deck. When
    // false is returned nothing has moved and the output numbers are not written.
    CGLBoxOfCarton* stock = FirstCarton(m_lstChildren2, code, true);
    if (!stock) return false;
    const int b = stock->GetInnersPerOuter(), d = stock->GetInnerPieces();
    // Without both pack sizes there are no packs to break into.
    if (b < 1 || d < 1) return false;
    const int held = stock->GetItemCount();
    const int take = held == kUnlimited ? count : std::min(count, held);
    taken = take;
    // With b = 4 and d = 6, 63 pieces give 2 outers of 24, 2 inners of 6 and 3 loose pieces, so
    // cartons is 5. The 1 added is the loose carton, which is made even when bara is 0.
    outers = take / (b * d);
    inners = (take % (b * d)) / d;
    bara = take % d;
    cartons = outers + inners + 1;
    // Every pack is copied from the stock carton, which must therefore live until the last one is
    // made. Each goes in at the head, so the loose carton ends up first on the deck and the outers
    // last.
    auto addPack = [&](int quantity, const char* unit) {
        CGLBoxOfCarton* carton = NewCartonFrom(stock, "dummy", quantity, unit);
        if (m_pDocument) m_pDocument->AddElement(carton, TRUE);
        carton->SetParent(this);
        m_lstChildren.AddHead(carton);
    };
    for (int i = 0; i < outers; ++i) addPack(b * d, "OUTER");
    for (int i = 0; i < inners; ++i) addPack(d, "INNER");
    addPack(bara, "BARA");
    // Reduced or dropped only now that all copies are done. An unlimited carton stays as it is.
    if (held != kUnlimited) {
        if (count < held) stock->SetQuantity(held - take);
        else DropStockCarton(stock);
    }
    return true;
}

// ---- Folding containers on the deck ----------------------------------------------------------------

int CGLPalletOfBara::SumProductInOricons(CString code) {
    int sum = 0;
    for (CObject* o : m_lstChildren)
        if (CGLPalletOfBara* container = AsContainer(o)) sum += ContainerCount(container, code);
    return sum;
}

int CGLPalletOfBara::CountOriconsWithProduct(CString code) {
    int n = 0;
    for (CObject* o : m_lstChildren)
        if (CGLPalletOfBara* container = AsContainer(o); container && ContainerCount(container, code) > 0) ++n;
    return n;
}

// Stricter than the count above: the container must also report its outer pack complete. The
// answer is a number of containers, not of pieces.
int CGLPalletOfBara::CountChildLoads(CString code) {
    int n = 0;
    for (CObject* o : m_lstChildren)
        if (CGLPalletOfBara* container = AsContainer(o);
            container && ContainerCount(container, code) > 0 && container->IsOuterPackComplete())
            ++n;
    return n;
}

// Containers without the product are left out, and the first wins a tie: counts of 5, 2 and 2
// answer the second container. The position is good only until that entry leaves the deck.
POSITION CGLPalletOfBara::FindOriconWithLeastProduct(CString code, int& n) {
    n = 0;
    POSITION best = nullptr;
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CGLPalletOfBara* container = AsContainer(m_lstChildren.GetNext(pos));
        if (!container) continue;
        const int count = ContainerCount(container, code);
        if (count > 0 && (!best || count < n)) best = at, n = count;
    }
    return best;
}

// Walks from the tail, and completeness alone picks the container. The code only fills n, so a
// container without the product can be answered, with n at 0.
POSITION CGLPalletOfBara::FindLastReadyOricon(CString code, int& n) {
    n = 0;
    for (POSITION pos = m_lstChildren.GetTailPosition(); pos;) {
        const POSITION at = pos;
        CGLPalletOfBara* container = AsContainer(m_lstChildren.GetPrev(pos));
        if (container && container->IsOuterPackComplete()) {
            n = ContainerCount(container, code);
            return at;
        }
    }
    return nullptr;
}

void CGLPalletOfBara::TakeOriconsWithProduct(CObList* out, CString code, int max, int& number, int& pieces) {
    number = pieces = 0;
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos && max > 0;) {
        // The position is kept because GetNext moves pos on; the entry can then be removed without
        // losing the way. Containers passed over do not use up max.
        const POSITION at = pos;
        CGLPalletOfBara* container = AsContainer(m_lstChildren.GetNext(pos));
        if (!container) continue;
        const int count = ContainerCount(container, code);
        if (count <= 0 || !container->IsOuterPackComplete()) continue;
        m_lstChildren.RemoveAt(at);
        if (out) out->AddTail(container);
        ++number;
        pieces += count;
        --max;
    }
}

// Takes goods out of the container, which itself stays on the deck. The position must come from
// this deck's list and still be in it.
CGLElement* CGLPalletOfBara::TakeFromOriconAt(POSITION position, CString code, int count, int& taken) {
    taken = 0;
    if (!position) return nullptr;
    CGLPalletOfBara* container = AsContainer(m_lstChildren.GetAt(position));
    return container ? container->GetProductQuantity(code, "", count, taken) : nullptr;
}

CGLElement* CGLPalletOfBara::TakeFromLeastOricon(CString code, int wanted, int& c, int& leftover, int& remainder) {
    POSITION best = nullptr;
    int least = 0;
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CGLPalletOfBara* container = AsContainer(m_lstChildren.GetNext(pos));
        // Containers in use are left out here, which FindOriconWithLeastProduct does not do, hence
        // the separate search.
        if (!container || container->IsInUse()) continue;
        const int count = ContainerCount(container, code);
        if (count > 0 && (!best || count < least)) best = at, least = count;
    }
    // Set before the early return, so that finding nothing reads as nothing given and the whole
    // request still open.
    c = 0, leftover = 0, remainder = wanted;
    if (!best) return nullptr;
    auto* container = static_cast<CGLElement*>(m_lstChildren.GetAt(best));
    // The whole container leaves the deck, not just the pieces wanted; c starts as its full count
    // of the product.
    m_lstChildren.RemoveAt(best);
    c = least;
    SplitQuantity(wanted, c, leftover, remainder);
    return container;
}

// Uses up the containers with the fewest pieces first. Those without a leftover go to out; one
// holding more than is still needed is handed back as last, with lastCount telling how many pieces
// to take from it. If the deck runs short, remainder keeps the open part.
void CGLPalletOfBara::PickFromOricons(CObList* out, CGLElement*& last, CString code, int count, int& sum,
                                      int& leftover, int& remainder, int& lastCount) {
    remainder = count;
    last = nullptr;
    sum = leftover = lastCount = 0;
    // This ends even when the request cannot be met, because each pass takes a container off the
    // deck until none qualifies.
    while (remainder > 0) {
        int c = 0, newRemainder = 0;
        CGLElement* container = TakeFromLeastOricon(code, remainder, c, leftover, newRemainder);
        if (!container) break;
        if (leftover == 0 && out) out->AddTail(container);
        sum += c;
        if (newRemainder == 0) {
            if (leftover >= 1) {
                last = container;
                // Read before remainder is cleared: if 4 of 10 pieces have been met so far,
                // lastCount becomes 6.
                lastCount = remainder;
            }
            remainder = 0;
            break;
        }
        remainder -= c;
    }
}

CGLElement* CGLPalletOfBara::TakeProductFromSubPallets(CString code, CString unit, int count, int& total) {
    total = 0;
    CGLBoxOfCarton* result = nullptr;
    int remaining = count;
    for (CObList* list : {&m_lstChildren2, &m_lstChildren})
        for (CObject* o : *list) {
            CGLPalletOfBara* container = AsContainer(o);
            if (!container) continue;
            int taken = 0;
            // Each container is asked only for what is still open. For 10 pieces from containers
            // of 4, 4 and 7 with no pack cap, they give 4, 4 and 2.
            CGLBoxOfCarton* carton = AsCarton(container->GetProductQuantity(code, unit, remaining, taken));
            if (!carton) continue;
            if (!result) {
                result = carton;
            } else {
                result->AddQuantity(taken);
                // GetProductQuantity registered this carton with the document, so it has to be
                // removed there once its pieces are in the first carton.
                if (m_pDocument) m_pDocument->RemoveElement(carton, 0);
                else delete carton;
            }
            remaining -= taken;
            total += taken;
            if (remaining <= 0) return result;
        }
    // Short of the count: the carton gathered so far and its true total.
    return result;
}

// An empty destination accepts any, but the sort text must always be equal, so an empty one picks
// only loads whose own text is empty. The deck is gone through before the stock.
void CGLPalletOfBara::TakeLoadsByDestination(CString destination, CString sortText, CObList* out) {
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const POSITION at = pos;
            auto* load = static_cast<CGLElement*>(list->GetNext(pos));
            if (!destination.IsEmpty() && load->GetDestination() != destination) continue;
            if (load->GetShiwakeText() != sortText) continue;
            list->RemoveAt(at);
            if (out) out->AddTail(load);
        }
}

// ---- Colour by product -----------------------------------------------------------------------------

void CGLPalletOfBara::ApplyColorByName() {
    // The colour comes from the first stock carton's code alone, so the same product looks the
    // same on every pallet. An empty stock keeps the colour and display count it had.
    CGLBoxOfCarton* first = nullptr;
    for (CObject* o : m_lstChildren2)
        if ((first = AsCarton(o))) break;
    if (!first) return;
    const CString code = first->GetLoadText();
    int digits[3] = {0, 0, 0};
    // Characters are dealt in turn to three sums, each kept modulo 10. "ABC" (65, 66, 67) gives 5,
    // 6 and 7, hence 0.55, 0.62 and 0.69. The signed cast gives bytes above 127 the same value on
    // every compiler.
    for (int i = 0; i < code.GetLength(); ++i) {
        int& digit = digits[i % 3];
        digit = (digit + int(static_cast<signed char>(code[i]))) % 10;
    }
    SetColor3(0.2f + 0.07f * float(digits[0]), 0.2f + 0.07f * float(digits[1]), 0.2f + 0.07f * float(digits[2]));
    UpdateStockDisplayCount();
}

void CGLPalletOfBara::UpdateStockDisplayCount() {
    CGLBoxOfCarton* first = nullptr;
    for (CObject* o : m_lstChildren2)
        if ((first = AsCarton(o))) break;
    if (!first) return;
    int count = first->GetItemCount();
    // Unlimited stock has no number to show, so a steady one is derived from the code: "AB" sums
    // to 131, leaves 6 modulo 125 and shows 131. For plain ASCII codes the result lies between 125
    // and 249.
    if (count == kUnlimited) {
        const CString code = first->GetLoadText();
        int s = 0;
        for (int i = 0; i < code.GetLength(); ++i) s = (s + int(static_cast<signed char>(code[i]))) % 125;
        count = s + 125;
    }
    m_nStockDisplayCount = count;
}
