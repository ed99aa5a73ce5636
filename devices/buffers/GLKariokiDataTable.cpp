// The temporary-placement area's sort-code table: sort codes to destinations, read from a
// comma-separated data file and kept with the area in the model file, and the cages that serve a
// sort code.
#include "core/CodeTableFile.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/pallets/GLPallet.h"

namespace {
constexpr const char* kDefaultDataFile = ".\\shiwake_karioki1.csv";
} // namespace

void CGLKarioki::LoadDataTable() { ReadCodeTableFile(this, m_strDataFileName, m_DataTable); }

void CGLKarioki::GetDataFileName(CString /*key*/, CString fileName) {
    m_strDataFileName = fileName;
    LoadDataTable();
}

void CGLKarioki::GetDataFilePath() {
    m_DataTable.RemoveAll();
    m_strDataFileName = kDefaultDataFile;
}

BOOL CGLKarioki::LookupDataKey(CString key, CString& value) { return m_DataTable.Lookup(key, value) ? TRUE : FALSE; }

namespace {
// The first real load of the destination, from the head, that is neither over its limit nor full
// and that the test lets serve; null when none.
template <class Serves>
CGLElement* FirstServingCage(CObList& loads, const CString& destination, Serves serves) {
    for (CObject* o : loads) {
        auto* cage = static_cast<CGLElement*>(o);
        if (cage->IsPlaceholder() || cage->GetDestination() != destination || cage->IsOverLimit() || cage->IsFull())
            continue;
        if (serves(cage)) return cage;
    }
    return nullptr;
}
} // namespace

BOOL CGLKarioki::FindLoadByDataKey(CString key, CString* barcode, int* exist) {
    *exist = 0;
    CString destination;
    if (!LookupDataKey(key, destination)) return FALSE;
    if (CGLElement* cage = FirstServingCage(m_lstChildren, destination, [](CGLElement*) { return true; })) {
        *barcode = cage->GetBarcode();
        *exist = 1;
    }
    return TRUE;
}

BOOL CGLKarioki::FindPalletByDataKey(CString key, BOOL setBarcode, BOOL useSize, CString barcode, float length,
                                     float height, float width, CString* palletBarcode, int* exist) {
    *exist = 0;
    CString destination;
    if (!LookupDataKey(key, destination)) return FALSE;
    // A pallet serves only when it takes the reservation; another cage serves at once.
    CGLElement* cage = FirstServingCage(m_lstChildren, destination, [&](CGLElement* e) {
        auto* pallet = DynamicDownCast<CGLPallet>(e);
        return !pallet || pallet->AddPlaceHolder(setBarcode, useSize, barcode, length, width, height);
    });
    if (cage) {
        *palletBarcode = cage->GetBarcode();
        *exist = 1;
    }
    return TRUE;
}
