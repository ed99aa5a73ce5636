// The temporary-placement area's place holders and the reservations made in it: one place, a trial
// for several, one place per carton of a load or of one product, with their withdrawal.
//
// The free-place count always equals the number of free-place holders in the main list: it falls
// when one leaves the list (taken over by a load or a reservation) and rises when one comes back.
#include "core/DummyBox.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"

// Hands out the spare holder if there is one, else a new one. Flags, link and barcode are reset
// because a spare still carries those of its last use. The spare pointer is cleared at once so the
// same holder cannot be given out twice. The caller must place the holder or release it.
CDummyBox* CGLKarioki::GetPlaceHolder(float length, float width, float height, float x, float y, float z) {
    CDummyBox* holder = m_pSpareDummyBox;
    m_pSpareDummyBox = nullptr;
    if (!holder) holder = new CDummyBox;
    holder->SetMarkFlag(0);
    holder->SetGapFlag(0);
    holder->SetMarkValue(0);
    holder->SetLinkedBox(nullptr);
    holder->SetDimensions(length, width, height);
    holder->SetPosition(x, y, z);
    holder->SetBarcode("UNKNOWN");
    return holder;
}

void CGLKarioki::SetupPlaceHolder(CDummyBox* holder, float length, float width, float height, float x, float y,
                                  float z, int mark, int freePlace, int probe) {
    if (!holder) return;
    const bool wasFree = holder->GetGapFlag() != 0, isFree = freePlace != 0;
    // Must run before the flag is overwritten, since it compares old and new. Only a change on a
    // holder in the main list counts: with 4 free places, turning one into an occupied place gives
    // 3, while a holder not yet in the list leaves the 4.
    if (wasFree != isFree && m_lstChildren.Find(holder)) m_nFreePlaceCount += isFree ? 1 : -1;
    holder->SetDimensions(length, width, height);
    holder->SetPosition(x, y, z);
    holder->SetMarkFlag(mark);
    holder->SetGapFlag(freePlace);
    holder->SetMarkValue(probe);
}

// Gives a holder back together with the one it is linked to. It does not take the holder out of
// the main list or change the free-place count, so callers must have done both. A holder that is
// already the spare is ignored, as it would otherwise be deleted while still kept.
void CGLKarioki::ReleasePlaceHolder(CDummyBox* holder) {
    if (!holder || holder == m_pSpareDummyBox) return;
    holder->SetParent(nullptr);
    if (CDummyBox* partner = holder->GetLinkedBox()) {
        holder->SetLinkedBox(nullptr);
        // The partner goes first, so with no spare kept yet the partner becomes the spare and the
        // holder itself is deleted. At most one spare is kept.
        ReleasePlaceHolder(partner);
    }
    if (m_pDocument) m_pDocument->UnregisterElement(holder);
    if (!m_pSpareDummyBox) m_pSpareDummyBox = holder;
    else delete holder;
}

// Loads and reservations count together against the limit: with a limit of 5, 3 loads and 2
// reservations reach it. Zero or less means no limit.
bool CGLKarioki::IsReserveLimitReached() {
    return m_nMinReserveCount > 0 && GetRealLoadCount() + CountReservedMarks() >= m_nMinReserveCount;
}

namespace {
// A marked reservation holder (red) of the size, or of the area's default place size.
CDummyBox* ReservationHolder(CGLKarioki* area, BOOL bySize, float length, float width, float height) {
    // Without bySize the passed measures are ignored and the area's default place size is used.
    CDummyBox* holder = bySize ? area->GetPlaceHolder(length, width, height, 0, 0, 0)
                               : area->GetPlaceHolder(area->m_fChildLength, area->m_fChildWidth,
                                                      area->m_fChildHeight, 0, 0, 0);
    holder->SetMarkFlag(1);
    holder->SetColor1(0.8f, 0.0f, 0.0f);
    return holder;
}

// Each holder stands for one piece, and with bySize each gets the measures of the carton object. A
// count of zero adds none.
void AddCartonHolders(CGLKarioki* area, CGLElement* carton, BOOL bySize, int count, CObList& holders) {
    for (int i = 0; i < count; ++i)
        holders.AddTail(ReservationHolder(area, bySize, carton->GetLength(), carton->GetWidth(), carton->GetHeight()));
}
} // namespace

BOOL CGLKarioki::ReservePlace(CGLElement* load, BOOL bySize, BOOL byBarcode, float length, float width,
                              float height) {
    if (IsReserveLimitReached()) return FALSE;
    CDummyBox* holder = ReservationHolder(this, bySize, length, width, height);
    // With the load's barcode the reservation can be found again through GetPlaceHolderPosition;
    // otherwise it keeps "UNKNOWN".
    if (byBarcode && load) holder->SetBarcode(load->GetBarcode());
    // Space is tested before the holder is offered to the area. If either step refuses, the holder
    // is released and no reservation remains.
    if (GetEntrySpace(this, holder) <= 0.0f || !AcceptLoad(holder)) {
        ReleasePlaceHolder(holder);
        return FALSE;
    }
    // The free place it took over was counted off when it left the list.
    if (CDummyBox* partner = holder->GetLinkedBox()) {
        holder->SetLinkedBox(nullptr);
        ReleasePlaceHolder(partner);
    }
    return TRUE;
}

BOOL CGLKarioki::CanReservePlaces(CGLElement* load, BOOL bySize, BOOL byBarcode, float length, float width,
                                  float height, int count) {
    if (IsReserveLimitReached()) return FALSE;
    CDummyBox* probe = ReservationHolder(this, bySize, length, width, height);
    if (byBarcode && load) probe->SetBarcode(load->GetBarcode());
    // The mark value 1 sets this probe apart from a real reservation, which keeps the 0 from
    // GetPlaceHolder. The probe is not handed to AcceptLoad and is released at the end.
    probe->SetMarkValue(1);
    BOOL room = FALSE;
    for (int i = 0; i < count; ++i) {
        if (GetEntrySpace(this, probe) <= 0.0f) break;
        room = TRUE;
    }
    ReleasePlaceHolder(probe);
    return room;
}

// A loose-piece pallet gives as many holders as its cartons have items: cartons of 3 and 2 make 5.
// A single carton gives its item count, and any other load none. The holders are only collected
// here, not placed.
void CGLKarioki::MakePlaceHoldersForContents(CGLElement* load, BOOL bySize, CObList& holders) {
    if (auto* pallet = DynamicDownCast<CGLPalletOfBara>(load)) {
        for (CObject* o : *pallet->GetChildList2())
            if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(o))
                AddCartonHolders(this, carton, bySize, carton->GetItemCount(), holders);
    } else if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(load)) {
        AddCartonHolders(this, carton, bySize, carton->GetItemCount(), holders);
    }
}

void CGLKarioki::MakePlaceHoldersForProduct(CGLElement* load, BOOL bySize, const CString& code, int quantity,
                                            CObList& holders) {
    if (auto* pallet = DynamicDownCast<CGLPalletOfBara>(load)) {
        for (CObject* o : *pallet->GetChildList2()) {
            auto* carton = DynamicDownCast<CGLBoxOfCarton>(o);
            if (!carton || carton->GetLoadText() != code) continue;
            AddCartonHolders(this, carton, bySize, quantity, holders);
            // Only the first carton of the product serves as the model for the size. Going on
            // would multiply the quantity: 4 pieces with two such cartons would make 8 holders.
            return;
        }
    } else if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(load)) {
        AddCartonHolders(this, carton, bySize, carton->GetItemCount(), holders);
    }
}

// Stops at the first holder that finds no place and leaves the earlier ones in the area, so the
// caller must follow a failure with DropPlaceHolders. An empty list counts as placed.
bool CGLKarioki::PlaceAll(CObList& holders) {
    for (CObject* o : holders)
        if (!PlaceAndAdopt(static_cast<CGLElement*>(o))) return false;
    return true;
}

void CGLKarioki::DropPlaceHolders(CObList& holders) {
    // The main list is put right for all holders before any is released, because a release can
    // delete the holder. One that never got into the list is skipped here and just released below.
    for (CObject* o : holders) {
        auto* holder = static_cast<CDummyBox*>(o);
        POSITION at = m_lstChildren.Find(holder);
        if (!at) continue;
        if (CDummyBox* partner = holder->GetLinkedBox()) {
            // The free place comes back where it was.
            holder->SetLinkedBox(nullptr);
            // The link had to be cut first, or the release below would also give away the free
            // place that is returning to the list. If two holders had taken over free places and
            // the count fell from 6 to 4, it is 6 again afterwards.
            m_lstChildren.SetAt(at, partner);
            partner->SetParent(this);
            ++m_nFreePlaceCount;
        } else {
            m_lstChildren.RemoveAt(at);
        }
    }
    while (!holders.IsEmpty()) ReleasePlaceHolder(static_cast<CDummyBox*>(holders.RemoveHead()));
}

// Makes a trial final: the holders stay in the main list, and the free places they took over are
// released. The count is not touched, as it fell when those places left the list. Emptying the
// passed list does not delete the holders.
void CGLKarioki::CommitPlaceHolders(CObList& holders) {
    for (CObject* o : holders) {
        auto* holder = static_cast<CDummyBox*>(o);
        if (CDummyBox* partner = holder->GetLinkedBox()) {
            holder->SetLinkedBox(nullptr);
            ReleasePlaceHolder(partner);
        }
    }
    holders.RemoveAll();
}

namespace {
// Places the holders on trial: all of them stay, or none and the arrangement runs on as before.
BOOL PlaceHoldersOrNone(CGLKarioki* area, CObList& holders) {
    // DropPlaceHolders restores the list but not the arrangement's running state, so that is
    // copied before the trial and set back after a failure. Otherwise the next load would be
    // placed as if the dropped holders were still there.
    const CKariokiArrange::State before = area->GetArrange().GetState();
    if (area->PlaceAll(holders)) {
        area->CommitPlaceHolders(holders);
        return TRUE;
    }
    area->DropPlaceHolders(holders);
    area->GetArrange().SetState(before);
    return FALSE;
}
} // namespace

BOOL CGLKarioki::ReservePlacesForContents(CGLElement* load, BOOL bySize, BOOL /*byBarcode*/) {
    // The limit is tested once for the whole set and not again for each holder.
    if (IsReserveLimitReached()) return FALSE;
    CObList holders;
    MakePlaceHoldersForContents(load, bySize, holders);
    return PlaceHoldersOrNone(this, holders);
}

BOOL CGLKarioki::ReservePlacesForProduct(CGLElement* load, BOOL bySize, BOOL /*byBarcode*/, CString productCode,
                                         int quantity) {
    if (IsReserveLimitReached()) return FALSE;
    CObList holders;
    MakePlaceHoldersForProduct(load, bySize, productCode, quantity, holders);
    return PlaceHoldersOrNone(this, holders);
}

// Share of the area's volume taken by the entries of the main list, place holders included. An
// area of 10 by 10 by 5 with entries of 125 in volume gives 0.25. An area without volume gives 0
// instead of a division by zero.
double CGLKarioki::GetFillRatio() {
    const double own = double(m_fLength) * m_fWidth * m_fHeight;
    if (own <= 0.0) return 0.0;
    double sum = 0.0;
    for (CObject* o : m_lstChildren) {
        auto* e = static_cast<CGLElement*>(o);
        sum += double(e->GetLength()) * e->GetWidth() * e->GetHeight();
    }
    return sum / own;
}

bool CGLKarioki::GetPlaceHolderPosition(const CString& name, float& x, float& y, float& z) {
    for (CObject* o : m_lstChildren) {
        auto* e = static_cast<CGLElement*>(o);
        // The name is compared with the holder's barcode, so only reservations made with a barcode
        // can be told apart. The first match wins, and without one x, y and z keep the caller's
        // values.
        if (!CKariokiArrange::IsReservation(e) || e->GetBarcode() != name) continue;
        x = e->GetX(), y = e->GetY(), z = e->GetZ();
        return true;
    }
    return false;
}
