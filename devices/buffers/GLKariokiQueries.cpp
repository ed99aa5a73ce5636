// What other devices and workers ask of the temporary-placement area about its loads: stock counts,
// items taken out of cartons, loads taken by destination, and the state of a cage for a delivery.
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"

namespace {
// The cartons of the product in the list, in list order (the list may change while they are used).
std::vector<CGLBoxOfCarton*> CartonsOf(CObList& list, const CString& code, bool trim) {
    std::vector<CGLBoxOfCarton*> cartons;
    for (CObject* o : list) {
        auto* carton = DynamicDownCast<CGLBoxOfCarton>(o);
        if (!carton) continue;
        CString own = carton->GetLoadText();
        if (trim) own.TrimRight();
        if (own == code) cartons.push_back(carton);
    }
    return cartons;
}
} // namespace

// Adds up the item's quantity over the loads whose route text equals the given one. An empty
// destination takes any destination, but an empty route fits only loads whose own route text is
// empty. The list may be null, in which case only the total is worked out.
int CGLKarioki::CountStock(CString item, CString destination, CString route, CStringList* list) {
    int total = 0;
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        if (load->IsPlaceholder() || load->GetRouteText() != route) continue;
        if (!destination.IsEmpty() && load->GetDestination() != destination) continue;
        // A load without the item adds neither quantity nor location, so the list names just the
        // loads that have stock.
        const int quantity = load->SumChildProducts(item, CString());
        if (quantity <= 0) continue;
        total += quantity;
        if (!list) continue;
        CString location;
        // The area's name, a comma, the load's barcode and fixed zeros: area "A1" and barcode "B7"
        // give "A1,B7-00-00-00". Two loads that share a barcode give one entry, though both count
        // in the total.
        location.Format("%s,%s-00-00-00", GetName().c_str(), load->GetBarcode().c_str());
        if (!list->Find(location)) list->AddTail(location);
    }
    return total;
}

// Gathers the quantity in one carton and detaches it from the area. With 10 wanted and cartons of
// 4 and 8, the first is taken out whole and becomes the result, then 6 move over from the second,
// which stays with 2; taken ends at 10. With stopAfterFirst the first matching carton ends the
// search even if it holds too little, and taken tells how much it gave.
CGLElement* CGLKarioki::TakeCartonItems(CString item, CString /*unused*/, int quantity, int stopAfterFirst,
                                        int* taken) {
    int dummy = 0;
    if (!taken) taken = &dummy;
    *taken = 0;
    CString code = item;
    code.TrimRight();
    CGLBoxOfCarton* out = nullptr;
    int wanted = quantity;
    for (CGLBoxOfCarton* carton : CartonsOf(m_lstChildren, code, true)) {
        int n = carton->GetItemCount();
        // This carton holds more than is still wanted, so it stays in the area and is only
        // reduced. The rest then drops to zero and the method returns, so the shortage path below
        // meets only cartons taken whole.
        if (n > wanted) {
            if (out) {
                out->AddQuantity(wanted);
            } else {
                // Without a carton to collect in, a new one is created and given the product data.
                // If that fails, the loop ends before this carton's quantity is touched.
                out = m_pDocument ? DynamicDownCast<CGLBoxOfCarton>(m_pDocument->CreateBoxOfCarton()) : nullptr;
                if (!out) break;
                carton->CopyProductInfo(out);
                out->SetQuantity(wanted);
            }
            carton->AddQuantity(-wanted);
            n = wanted;
        } else {
            m_lstChildren.RemoveValue(carton);
            if (out) {
                out->AddQuantity(n);
                carton->SetParent(nullptr);
                // Its items are already counted in the collecting carton, so the emptied one
                // leaves the document too.
                if (m_pDocument) m_pDocument->RemoveElement(carton, 0);
            } else {
                out = carton;
                carton->SetParent(nullptr);
            }
        }
        *taken += n;
        wanted -= n;
        if (wanted <= 0 || (stopAfterFirst && out)) return out;
    }
    // Not enough: the carton put together so far goes back into the area rather than being lost.
    *taken = 0;
    // If the arrangement finds no place, the carton is appended and adopted by hand. Cartons
    // merged on the way stay merged.
    if (out && !PlaceAndAdopt(out)) {
        m_lstChildren.AddTail(out);
        out->SetParent(this);
    }
    return nullptr;
}

// Works with whole cartons and splits none, so more than the quantity can come back: 10 wanted
// from cartons of 4 and 8 gives one carton of 12. Unlike TakeCartonItems, it compares the code
// without trimming blanks on either side.
CGLElement* CGLKarioki::PickFromCartons(CString item, CString /*unused*/, int quantity, int* taken) {
    int dummy = 0;
    if (!taken) taken = &dummy;
    // Cartons of the second child list come first; those of the main list are used only when these
    // do not suffice.
    std::vector<CGLBoxOfCarton*> cartons = CartonsOf(m_lstChildren2, item, false);
    for (CGLBoxOfCarton* carton : CartonsOf(m_lstChildren, item, false)) cartons.push_back(carton);
    CGLBoxOfCarton* out = nullptr;
    int wanted = quantity;
    for (CGLBoxOfCarton* carton : cartons) {
        const int n = carton->GetItemCount();
        if (!out) {
            out = carton;
        } else {
            out->AddQuantity(n);
            if (m_pDocument) m_pDocument->RemoveElement(carton, 0);
        }
        *taken += n;
        wanted -= n;
        if (wanted < 1) return out;
    }
    *taken = 0;
    return nullptr;
}

// Takes out the loads that fit both filters, where an empty text switches its filter off. The
// matches are collected first, since taking a load out while walking the main list could upset the
// walk.
void CGLKarioki::TakeLoadsByDestination(CString destination, CString sortText, CObList* out) {
    std::vector<CGLElement*> matching;
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        if (load->IsPlaceholder()) continue;
        if (!destination.IsEmpty() && load->GetDestination() != destination) continue;
        if (!sortText.IsEmpty() && load->GetShiwakeText() != sortText) continue;
        matching.push_back(load);
    }
    for (CGLElement* load : matching) {
        // A load that cannot be taken out stays and is not reported. With a null out list the
        // loads are still taken out.
        if (!TakeOutLoad(load)) continue;
        if (out) out->AddTail(load);
    }
    // The layout is renewed once for the whole batch, not per load. Equal counts mean that the
    // list holds nothing but free places, for example 5 entries of which 5 are free, so it is laid
    // out anew even without the rearrange setting.
    if (!matching.empty() && (m_bRearrange || m_lstChildren.GetCount() == m_nFreePlaceCount)) RelayoutLoads(1);
}

// Looks for a load of this name that is one of the two pallet types: a pallet gives 0 when over
// its limit and 6 otherwise, a loose-piece pallet 4 or 3. A load of another type does not end the
// search, and 7 means that no such pallet was found.
int CGLKarioki::GetLoadState(const CString& name) {
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        if (load->IsPlaceholder() || load->GetName() != name) continue;
        if (DynamicDownCast<CGLPallet>(load)) return load->IsOverLimit() ? 0 : 6;
        if (DynamicDownCast<CGLPalletOfBara>(load)) return load->IsOverLimit() ? 4 : 3;
    }
    return 7;
}

// Mode 0 takes the first empty load, mode 1 the first with the name, and mode 2 prefers a load
// with contents that is not over its limit. For an empty load, a filled one over its limit and a
// filled one below it, mode 2 returns the third; without the third it returns the empty one. Other
// modes give null.
CGLElement* CGLKarioki::FindLoadForRequest(int mode, const CString& name) {
    CGLElement* firstEmpty = nullptr;
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        if (load->IsPlaceholder()) continue;
        const bool empty = load->GetLoadCount() == 0;
        if (mode == 0 && empty) return load;
        if (mode == 1 && load->GetName() == name) return load;
        if (mode == 2) {
            if (!empty && !load->IsOverLimit()) return load;
            if (empty && !firstEmpty) firstEmpty = load;
        }
    }
    return mode == 2 ? firstEmpty : nullptr;
}
