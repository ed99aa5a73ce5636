/*
 * Keeps a planned and a booked quantity for each item key, stored as two 16-bit words in a record
 * that the map owns. AddItem creates a record or raises its plan; Book raises the booked word and,
 * once that item has reached its plan, has IsComplete scan the whole slip. Both add through
 * AddSaturating, so a stored quantity never wraps around. An item must be planned or loaded from
 * an archive before it can be booked, because Book refuses an unknown key.
 */
#include "wms/Denpyou.h"

#include <cstdint>
#include <cstdio>

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/OwnedStringMap.h"
#include "fw/StringMapObject.h"
#include "fw/WordArrayObject.h"
#include "fw/ui/UiHost.h"
#include "wms/OwnedRecords.h"

KX_IMPLEMENT_SERIAL(CDenpyou, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

const char* const kNotOnSlipText = "在货单里不存在此商品。";
const char* const kBookedOverPlanText = "此商品入库数超过了预定数。";
const char* const kNotReservedText = "没有预约商品(%s)。";
const char* const kMaybeInconsistentText = "有可能数据不整合。";

// Positions of the two words in every record. The word order is also the stored order, so changing
// it would swap the quantities of saved slips.
enum { kPlanned = 0, kBooked = 1 };

// The cast is unchecked, so the map may hold nothing but CWordArrayObject records. The pointer
// leads into the record itself, which lets Book change it in place, and it is valid only until
// DeleteItems runs.
CWordArray* ItemOf(const CMapStringToOb& items, const CString& key) {
    CObject* o = nullptr;
    if (!items.Lookup(key, o) || !o) return nullptr;
    return &static_cast<CWordArrayObject*>(o)->m_values;
}

}  // namespace

CDenpyou::~CDenpyou() { DeleteItems(); }

void CDenpyou::DeleteItems() { DeleteValuesAndRemoveAll(m_mapItems); }

// The sum is formed in 64 bits so that the addition cannot overflow. 65000 plus 1000 gives 66000,
// which is logged and returned as 65535; 5 plus -8 gives -3, which is returned as 0, since a cast
// to uint16_t would turn it into 65533.
int CDenpyou::AddSaturating(int value, int quantity, const CString& key, const char* what) {
    const long long total = static_cast<long long>(value) + quantity;
    if (total > kMaxQuantity) {
        const CString text = FormatString("The %s quantity of item \"%s\" on slip \"%s\" would pass %d; it stays at %d.",
                                          what, key.c_str(), m_strId.c_str(), kMaxQuantity, kMaxQuantity);
        if (m_pDocument)
            m_pDocument->LogInfo(text);
        else
            std::fprintf(stderr, "%s\n", text.c_str());
        return kMaxQuantity;
    }
    return total < 0 ? 0 : int(total);
}

void CDenpyou::AddItem(const CString& key, int quantity) {
    if (CWordArray* item = ItemOf(m_mapItems, key)) {
        (*item)[kPlanned] = uint16_t(AddSaturating((*item)[kPlanned], quantity, key, "planned"));
    } else {
        // Both words are added, plan first, because the other methods index word 1 without
        // checking the size.
        auto* record = new CWordArrayObject;
        record->m_values.Add(uint16_t(AddSaturating(0, quantity, key, "planned")));
        record->m_values.Add(0);
        m_mapItems.SetAt(key, record);
    }
    m_bHasItems = 1;
}

int CDenpyou::GetPlanned(const CString& key) {
    const CWordArray* item = ItemOf(m_mapItems, key);
    if (!item) {
        UiMessageBox(kNotOnSlipText);
        return -1;
    }
    return (*item)[kPlanned];
}

// Unlike GetPlanned, this stays silent for an unknown key.
int CDenpyou::GetBooked(const CString& key) const {
    const CWordArray* item = ItemOf(m_mapItems, key);
    return item ? int((*item)[kBooked]) : -1;
}

int CDenpyou::GetRemaining(const CString& key) {
    const CWordArray* item = ItemOf(m_mapItems, key);
    if (!item) {
        UiMessageBox(kNotOnSlipText);
        return -1;
    }
    // Tested before subtracting: 12 booked of 10 planned gives the message and -1, not -2.
    if ((*item)[kBooked] > (*item)[kPlanned]) {
        UiMessageBox(kBookedOverPlanText);
        return -1;
    }
    return int((*item)[kPlanned]) - int((*item)[kBooked]);
}

// itemComplete is only ever set to TRUE, never cleared, so the caller has to initialise it.
BOOL CDenpyou::Book(const CString& key, int quantity, BOOL& itemComplete) {
    CWordArray* item = ItemOf(m_mapItems, key);
    if (!item) {
        UiMessageBox(FormatString(kNotReservedText, key.c_str()));
        return FALSE;
    }
    const int planned = (*item)[kPlanned];
    const int total = AddSaturating((*item)[kBooked], quantity, key, "booked");
    if (total > planned)
        UiMessageBox(kMaybeInconsistentText);
    else if (total == planned)
        itemComplete = TRUE;
    (*item)[kBooked] = uint16_t(total);
    // The scan reads the stored words, so the new total has to be written first. With 7 of 10
    // booked, booking 3 more gives 10: the item is complete, and the answer is TRUE only if the
    // other items are complete too.
    return total >= planned ? IsComplete(kBooked) : FALSE;
}

BOOL CDenpyou::BookLoad(CGLElement* load, BOOL& itemComplete) {
    if (DynamicDownCast<CGLBoxOfCarton>(load)) return Book(load->GetGroupText(), load->GetItemCount(), itemComplete);
    if (DynamicDownCast<CGLPallet>(load)) return Book(load->GetShiwakeCode(), load->CountContents(), itemComplete);
    return FALSE;
}

// Any column other than kPlanned is treated as kBooked. The scan ends at the first item that falls
// short.
BOOL CDenpyou::IsComplete(int column) {
    const int compared = column == kPlanned ? kPlanned : kBooked;
    CString key;
    CObject* value = nullptr;
    for (POSITION pos = m_mapItems.GetStartPosition(); pos;) {
        m_mapItems.GetNextAssoc(pos, key, value);
        const CWordArray& item = static_cast<CWordArrayObject*>(value)->m_values;
        if (item[compared] < item[kPlanned]) return FALSE;
    }
    return TRUE;
}

void CDenpyou::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_strId << int32_t(m_bHasItems);
        SerializeStringToObMap(ar, m_mapItems);
        return;
    }
    int32_t version = 0, hasItems = 0;
    ar >> version >> m_strId >> hasItems;
    m_bHasItems = hasItems;
    // The old records are deleted first, so items from before the load cannot mix with those read.
    DeleteItems();
    ReadOwnedRecordMap(ar, m_mapItems, RUNTIME_CLASS(CWordArrayObject));
    // Every item holds its two quantities; anything else is a damaged record.
    CString key;
    CObject* value = nullptr;
    // The accessors index words 0 and 1 unchecked, so a record of another size has to stop the
    // load here.
    for (POSITION pos = m_mapItems.GetStartPosition(); pos;) {
        m_mapItems.GetNextAssoc(pos, key, value);
        if (static_cast<CWordArrayObject*>(value)->m_values.GetSize() != 2)
            CArchive::Throw(CArchiveException::badCount, "slip item without its two quantities");
    }
}
