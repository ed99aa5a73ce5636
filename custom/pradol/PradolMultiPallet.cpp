/*
 * Keeps a map from product code to a record of pieces and case figures beside the pallet's box
 * list, so that one pallet can carry several products. AddBox and TakeOff change the list, the
 * record and m_nCount together. The transfer methods take boxes off with TakeLargestBox or
 * TakePartialBox and put back through AddBox what the target refuses. TakeOff leaves the other
 * boxes where they stand, so AddBox, TransferProduct and TakeBoxByCode finish with LayoutBoxes and
 * RecountPieces from the base class.
 */
#include "custom/pradol/PradolMultiPallet.h"

#include <algorithm>

#include "core/CollectionRoutines.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CPradolMultiPallet, CPradolPallet, VERSIONABLE_SCHEMA | 1)

namespace {
// The stock forms that keep empty product records: floor storage, plain and mixed.
constexpr int kFloorStorageForm = 1;
constexpr int kMixedFloorStorageForm = 3;
}  // namespace

CPradolMultiPallet::CPradolMultiPallet() { CPradolMultiPallet::Init(); }

CPradolMultiPallet::CPradolMultiPallet(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                                       CGLElement* parent)
    : CPradolPallet(x, y, z, name, number, document, parent) {
    // The pallet is initialised already; initialising again would lose its name and place.
    m_strPalletCode = "";
    m_nMultiVersion = 1;
}

CPradolMultiPallet::~CPradolMultiPallet() {
    DeleteListObjects(m_MessageList);
    // Needed here as well as in the base: inside the base destructor the virtual call resolves to
    // the base version, which leaves the product records alone.
    DeleteBoxes(m_BoxList);
}

int CPradolMultiPallet::Init() {
    CPradolPallet::Init();
    DeleteBoxes(m_BoxList);
    m_strPalletCode = "";
    m_nMultiVersion = 1;
    return 0;
}

void CPradolMultiPallet::Serialize(CArchive& ar) {
    CPradolPallet::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nMultiVersion) << m_strPalletCode;
    } else {
        int32_t version;
        ar >> version >> m_strPalletCode;
        // The map owns its messages, so those held before loading are deleted first. The records
        // are stored and not rebuilt from the boxes, since one with zero pieces has no box to
        // rebuild it from.
        ClearProductRecords();
    }
    SerializeStringToObMap(ar, m_ProductMap, RUNTIME_CLASS(CMessage));
}

BOOL CPradolMultiPallet::Reset() {
    DeleteListObjects(m_MessageList);
    DeleteBoxes(m_BoxList);
    // The base pallet's Reset is skipped because its list clearing is already done above.
    CGLElement::Reset();
    return 1;
}

void CPradolMultiPallet::ClearProductRecords() {
    CString key;
    CObject* value = nullptr;
    for (POSITION pos = m_ProductMap.GetStartPosition(); pos;) {
        m_ProductMap.GetNextAssoc(pos, key, value);
        delete value;
    }
    m_ProductMap.RemoveAll();
}

void CPradolMultiPallet::DeleteBoxes(CObList& list) {
    DeleteListObjects(list);
    // Count and records belong to the whole pallet whichever list is passed, so this must be
    // called for m_BoxList only.
    m_nCount = 0;
    ClearProductRecords();
}

CMessage* CPradolMultiPallet::FindProductRecord(const CString& code) {
    CObject* value = nullptr;
    return m_ProductMap.Lookup(code.c_str(), value) ? static_cast<CMessage*>(value) : nullptr;
}

int CPradolMultiPallet::GetNumberOfObject(const CString& code) {
    CMessage* record = FindProductRecord(code);
    // -1 means no record; 0 means a record kept for a product whose pieces are all gone.
    return record ? record->GetInt("Number_Of_Object") : -1;
}

int CPradolMultiPallet::GetGoodsPerCase(const CString& code) {
    CMessage* record = FindProductRecord(code);
    return record ? record->GetInt("Goods_PerCase") : 0;
}

int CPradolMultiPallet::GetGoodsPerPallet(const CString& code) {
    CMessage* record = FindProductRecord(code);
    return record ? record->GetInt("Goods_PerPallet") : 0;
}

int CPradolMultiPallet::AddProductRecord(const CString& code, const CString& name, int count, int perCase,
                                         int perPallet) {
    if (FindProductRecord(code)) return 1;
    auto* record = new CMessage;
    record->SetString("Goods_Name", name);
    record->SetInt("Number_Of_Object", count);
    record->SetInt("Goods_PerCase", perCase);
    record->SetInt("Goods_PerPallet", perPallet);
    m_ProductMap.SetAt(code.c_str(), record);
    return 1;
}

namespace {
void AddToRecord(CMessage* record, int n) {
    if (record) record->SetInt("Number_Of_Object", record->GetInt("Number_Of_Object") + n);
}
}  // namespace

// PlaceBox comes first, so a refusal leaves list, count and records unchanged and the caller still
// owns the box. After a 1 the box may already have been merged and deleted, so callers must not
// touch it again.
int CPradolMultiPallet::AddBox(CObject* object) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (!object || !PlaceBox(object, x, y, z)) return 0;
    auto* box = DynamicDownCast<CPradolDummyBox>(object);
    if (!box) return 0;
    const CString code = box->GetCode();
    if (CMessage* record = FindProductRecord(code))
        AddToRecord(record, box->GetCount());
    else
        AddProductRecord(code, box->GetName(), box->GetCount(), box->GetPerCase(), box->GetPerPallet());
    box->SetPositionX(x);
    box->SetPositionZ(z);
    box->SetPositionY(y);
    m_nCount += box->GetCount();
    // A box with zero pieces per case also passes this test, so it is never merged.
    if (box->GetCount() >= box->GetPerCase()) {
        m_BoxList.AddTail(box);
    } else if (CPradolDummyBox* partial = TakePartialBox(code)) {
        // Looked up again because TakeOff, called by TakePartialBox, can delete a record whose
        // count falls below one.
        CMessage* record = FindProductRecord(code);
        const int c = box->GetCount();
        const int room = partial->GetPerCase() - partial->GetCount();
        // With 12 per case, a partial box of 8 and a new box of 3, the 3 go into the partial box.
        // They are first taken out of the counts, because adding the box of 11 counts them again.
        if (room >= c) {
            m_nCount -= c;
            AddToRecord(record, -c);
            partial->SetCount(partial->GetCount() + c);
            AddBox(partial);
            delete box;
            LayoutBoxes();
            RecountPieces();
            return 1;
        }
        // With a new box of 7 only 4 fit: the old box is added again as a full 12, the new one
        // keeps 3, and the record ends at 15. Appending the 3 last lets the search from the tail
        // meet it first.
        m_nCount -= room;
        AddToRecord(record, -room);
        box->SetCount(c - room);
        partial->SetCount(partial->GetPerCase());
        AddBox(partial);
        m_BoxList.AddTail(box);
    } else {
        m_BoxList.AddTail(box);
    }
    LayoutBoxes();
    RecountPieces();
    return 1;
}

bool CPradolMultiPallet::KeepsEmptyRecords() {
    auto* stock = DynamicDownCast<CPradolStock>(m_pParent);
    // A pallet that does not stand on a stock keeps its empty records too.
    if (!stock) return true;
    const int form = stock->GetStockForm();
    return form == kFloorStorageForm || form == kMixedFloorStorageForm;
}

// Hands the box to the caller without deleting it. The packing cursor and the other boxes'
// positions are stale until the next LayoutBoxes.
void CPradolMultiPallet::TakeOff(CPradolDummyBox* box) {
    const CString code = box->GetCode();
    if (CMessage* record = FindProductRecord(code)) {
        AddToRecord(record, -box->GetCount());
        if (record->GetInt("Number_Of_Object") < 1 && !KeepsEmptyRecords()) {
            m_ProductMap.RemoveKey(code.c_str());
            delete record;
        }
    }
    if (POSITION pos = m_BoxList.Find(box)) m_BoxList.RemoveAt(pos);
    m_nCount -= box->GetCount();
}

CPradolDummyBox* CPradolMultiPallet::TakePartialBox(const CString& code) {
    for (POSITION pos = m_BoxList.GetTailPosition(); pos;) {
        auto* box = DynamicDownCast<CPradolDummyBox>(m_BoxList.GetPrev(pos));
        if (!box || box->GetCode() != code) continue;
        // The box of this code nearest the tail decides: if it is full, the search ends without
        // looking further.
        if (box->GetCount() >= box->GetPerCase()) return nullptr;
        TakeOff(box);
        return box;
    }
    return nullptr;
}

CPradolDummyBox* CPradolMultiPallet::TakeLargestBox(const CString& code) {
    CPradolDummyBox* kept = nullptr;
    for (POSITION pos = m_BoxList.GetHeadPosition(); pos;) {
        auto* box = DynamicDownCast<CPradolDummyBox>(m_BoxList.GetNext(pos));
        if (!box || box->GetCode() != code) continue;
        // On equal counts the box nearest the head wins, and the first full case ends the search.
        // With nothing but partial boxes the fullest is returned, so a "case" can hold fewer
        // pieces than the case size.
        if (!kept || box->GetCount() > kept->GetCount()) kept = box;
        if (kept->GetCount() >= kept->GetPerCase()) break;
    }
    if (kept) TakeOff(kept);
    return kept;
}

int CPradolMultiPallet::TakeCases(CPradolPallet* target, int cases, const CString& code) {
    if (!target || cases < 1) return 0;
    int moved = 0;
    for (int i = 0; i < cases; ++i) {
        CPradolDummyBox* box = TakeLargestBox(code);
        if (!box) continue;
        // Read before the hand-over, since the target may merge and delete the box.
        const int count = box->GetCount();
        if (target->AddBox(box)) {
            moved += count;
        } else {
            // The target is full: the case stays here.
            AddBox(box);
            break;
        }
    }
    return moved;
}

int CPradolMultiPallet::TakePieces(CPradolPallet* target, int n, const CString& code) {
    if (!target || n < 1) return 0;
    CPradolDummyBox* source = TakePartialBox(code);
    if (!source) source = TakeLargestBox(code);
    // Asked for 5 with a partial 3 and a full 12, this puts the 3 back and opens the 12; the 7
    // left over then merge with the 3 into a box of 10. If no box holds n pieces, the fullest goes
    // whole and the caller asks again.
    if (source && source->GetCount() < n) {
        AddBox(source);
        source = TakeLargestBox(code);
    }
    if (!source) return 0;
    if (n < source->GetCount()) {
        auto* part = new CPradolDummyBox(0.0f, 0.0f, 0.0f, CPradolDummyBox::kRecordName, source->GetLength(),
                                         source->GetHeight(), source->GetWidth(), source->GetRed(), source->GetGreen(),
                                         source->GetBlue());
        part->SetCode(source->GetCode());
        part->SetProductName(source->GetProductName());
        part->SetCount(n);
        part->SetPerCase(source->GetPerCase());
        part->SetPerPallet(source->GetPerPallet());
        // The source is reduced only after the target has accepted the part, so a refusal puts it
        // back with its full count.
        if (!target->AddBox(part)) {
            delete part;
            AddBox(source);
            return 0;
        }
        source->SetCount(source->GetCount() - n);
        AddBox(source);
        return n;
    }
    const int count = source->GetCount();
    if (!target->AddBox(source)) {
        AddBox(source);
        return 0;
    }
    return count;
}

int CPradolMultiPallet::TransferProduct(CPradolPallet* target, int n, const CString& code) {
    CMessage* record = FindProductRecord(code);
    if (!target || m_BoxList.IsEmpty() || !record) return 0;
    // Everything needed from the record is read before TakeCases, which can delete it.
    const int perCase = record->GetInt("Goods_PerCase");
    int moved = 0;
    int e = n;
    if (perCase > 0) {
        // Whole cases first, then the rest as pieces.
        const int available = record->GetInt("Number_Of_Object") / perCase;
        const int asked = n / perCase;
        const int rest = n % perCase;
        moved = TakeCases(target, std::min(available, asked), code);
        // This equals n - moved. For 30 pieces at 12 per case with 20 on the pallet, one case
        // moves and e is 6 + 12 * (2 - 1) - 0 = 18; the loop then moves the last 8, gets 0 and
        // stops, and 20 is returned.
        e = rest + perCase * (asked - moved / perCase) - moved % perCase;
    }
    while (moved < n && e > 0) {
        const int f = TakePieces(target, e, code);
        if (f == 0) break;
        moved += f;
        e -= f;
    }
    LayoutBoxes();
    RecountPieces();
    return moved;
}

CGLElement* CPradolMultiPallet::TakeBoxByCode(const CString& code) {
    if (m_BoxList.IsEmpty()) return nullptr;
    CPradolDummyBox* box = TakeLargestBox(code);
    if (!box) return nullptr;
    CGLElement* element = thePradolProductMaster.ToBox(box, m_pDocument);
    if (!element) delete box;
    LayoutBoxes();
    RecountPieces();
    return element;
}

CPradolDummyBox* CPradolMultiPallet::MakeDummyBox(CGLElement* element) {
    if (!element) return nullptr;
    auto* box = new CPradolDummyBox(0.0f, 0.0f, 0.0f, CPradolDummyBox::kRecordName, element->GetLength(),
                                    element->GetHeight(), element->GetWidth(), element->GetColor1Red(),
                                    element->GetColor1Green(), element->GetColor1Blue());
    box->SetProductName("UNKNOWN");
    box->SetCode("UNKNOWN");
    // Zero per case makes AddBox treat this single piece as a full box, so unknown boxes stay
    // separate on the list while sharing the one "UNKNOWN" record.
    box->SetPerCase(0);
    box->SetPerPallet(0);
    box->SetCount(1);
    box->SetBarcode(element->GetBarcode());
    box->SetDestination(element->GetDestination());
    if (m_pDocument) m_pDocument->ScheduleDeletion(element);
    return box;
}

BOOL CPradolMultiPallet::AcceptLoad(CGLElement* load) {
    if (DynamicDownCast<CGLBox>(load)) {
        CPradolDummyBox* box = MakeDummyBox(load);
        // Box loads do not occupy m_pLoad, so another can follow at once, whereas the base accepts
        // no load while one is held.
        if (AddBox(box)) return 1;
        delete box;
        return 0;
    }
    return CPradolPallet::AcceptLoad(load);
}

CGLElement* CPradolMultiPallet::CreateInstance() {
    UiMessageBox("CPradolMultiPallet::Create() not implemented!");
    return nullptr;
}

void CPradolMultiPallet::Copy(CGLElement* /*target*/) { UiMessageBox("CPradolMultiPallet::Copy() not implemented!"); }

int CPradolMultiPallet::EditProperties() {
    return OpenSheet("Multi Pallet Parameters", "Multi Pallet", "Pallet Code", &m_strPalletCode);
}
