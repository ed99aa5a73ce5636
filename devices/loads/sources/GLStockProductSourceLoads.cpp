// The stock product source's loads: the cases of an order record (shipping division 1), or one box
// record a piece packed onto pallets of at most m_nBoxesPerPallet boxes (division 2).
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolProduct.h"
#include "custom/pradol/PradolProductMaster.h"
#include "devices/loads/RecordLayout.h"
#include "devices/loads/sources/GLStockProductSource.h"

namespace {

// The row's texts as the source reads them.
enum RowText { kBatch = 0, kArea = 1, kTruck = 2, kStore = 3, kSlip = 4 };

// Division 2's box size.
constexpr float kSmallBoxLength = 0.15f, kSmallBoxHeight = 0.05f, kSmallBoxWidth = 0.1f;

// What both box kinds take from the product and the row besides the batch: the product's code, name
// and counts, the row's area, store, truck and slip texts, and the piece count.
template <class Box>
void StampProductAndOrder(Box* box, const CPradolProduct* product, const CTabDataFile::Row* row, int count) {
    // The two box classes are used here only through setters of the same names. The batch is left
    // to the callers, since CPradolBox takes it through SetShiwakeCode2 and CPradolDummyBox
    // through SetBatchNo.
    box->SetCode(product->m_strCode);
    box->SetProductName(product->m_strName);
    box->SetAreaCode(row->columns[kArea]);
    box->SetStoreCode(row->columns[kStore]);
    box->SetTrackCode(row->columns[kTruck]);
    box->SetDenNo(row->columns[kSlip]);
    box->SetPerPallet(product->m_nPerPallet);
    box->SetPerCage(product->m_nPerCage);
    box->SetPerCase(product->m_nPerCase);
    box->SetCount(count);
}

}  // namespace

// Replaces the fifth character from the right with an underscore: ABCD1234 becomes ABC_1234, and
// the document makes its unique name from BOX2_ABC_1234_. Without a document the number is 0 and
// that bare text is the name, so boxes of one code then share it.
CString CGLStockProductSource::MakeBoxName(const CString& code, int& number) {
    CString text = code;
    // A code shorter than five characters stands as it is.
    if (text.GetLength() >= 5) text = text.Left(text.GetLength() - 5) + "_" + text.Right(4);
    CString name;
    number = m_pDocument ? m_pDocument->MakeUniqueName("BOX2_" + text + "_", name) : 0;
    return m_pDocument ? name : "BOX2_" + text + "_";
}

// Makes a box that is an element of the document, with this source as its parent. It is not yet in
// the child list: GenerateCases adds it there. The answer is null only when the product or the row
// is missing.
CPradolBox* CGLStockProductSource::CreateBox(CPradolProduct* product, CTabDataFile::Row* row, int count) {
    if (!product || !row) return nullptr;
    int number = 0;
    const CString name = MakeBoxName(product->m_strCode, number);
    const bool small = m_nShippingDivision == 2;
    auto* box = new CPradolBox(0.0f, 0.0f, 0.0f, name, m_strBoxBarcode, number,
                               small ? kSmallBoxLength : product->m_fLength,
                               small ? kSmallBoxHeight : product->m_fHeight, small ? kSmallBoxWidth : product->m_fWidth,
                               product->m_fRed, product->m_fGreen, product->m_fBlue, m_pNextDevice);
    box->SetDocument(m_pDocument);
    box->SetDestination(m_strLoadDestination);
    box->SetShiwakeCode2(row->columns[kBatch]);
    StampProductAndOrder(box, product, row, count);
    box->SetStatusValue(0);
    if (m_pDocument) m_pDocument->AddElement(box, 0);
    box->SetParent(this);
    return box;
}

// Unlike CreateBox, this neither adds the box to the document nor gives it a parent or a status.
// The box belongs to the caller until a pallet accepts it.
CPradolDummyBox* CGLStockProductSource::CreateDummyBox(CPradolProduct* product, CTabDataFile::Row* row, int count) {
    if (!product || !row) return nullptr;
    int number = 0;
    const CString name = MakeBoxName(product->m_strCode, number);
    // Division 2 pieces share one fixed size whatever the product's own dimensions are; the colour
    // still comes from the product.
    const bool small = m_nShippingDivision == 2;
    auto* box = new CPradolDummyBox(0.0f, 0.0f, 0.0f, name, small ? kSmallBoxLength : product->m_fLength,
                                    small ? kSmallBoxHeight : product->m_fHeight,
                                    small ? kSmallBoxWidth : product->m_fWidth, product->m_fRed, product->m_fGreen,
                                    product->m_fBlue);
    box->SetBarcode(m_strBoxBarcode);
    box->SetDestination(m_strLoadDestination);
    box->SetBatchNo(row->columns[kBatch]);
    StampProductAndOrder(box, product, row, count);
    return box;
}

// The new pallet is in the document at once but not in the child list; it gets there through
// FlushPendingPallet, when it is full or the store changes.
CPradolPallet* CGLStockProductSource::CreatePallet() {
    CString name;
    const int number = m_pDocument ? m_pDocument->MakeUniqueName(CPradolPallet::kNamePrefix, name) : 0;
    auto* pallet = new CPradolPallet(0.0f, 0.0f, 0.0f, name, number, nullptr, nullptr);
    pallet->SetBankBayLevel(0, 0, 0);
    pallet->SetForm(RecordFloatInt(m_fPalletForm));
    pallet->SetColor1(m_fPalletRed, m_fPalletGreen, m_fPalletBlue);
    pallet->SetDimensions(m_fPalletLength, m_fPalletWidth, m_fPalletHeight);
    pallet->SetCapacity(m_nBoxesPerPallet);
    pallet->SetStatusValue(0);
    pallet->SetDocument(m_pDocument);
    if (m_pDocument) m_pDocument->AddElement(pallet, 0);
    pallet->SetParent(this);
    return pallet;
}

void CGLStockProductSource::FlushPendingPallet() {
    if (!m_pPendingPallet) return;
    GetChildList()->AddTail(m_pPendingPallet);
    // Cleared so that the next piece starts a new pallet and this one is not added to the child
    // list twice.
    m_pPendingPallet = nullptr;
    WakeUp();
}

// Answers -1 when the code is unknown, the row is missing or the order is refused. Otherwise
// division 2 answers the places still free on the pending pallet, and the other division answers 0
// once its cases are made.
int CGLStockProductSource::GenerateForOrderLine(const CString& code, CTabDataFile::Row* row) {
    CPradolProduct* product = thePradolProductMaster.FindProduct(code);
    if (!product || !row) return -1;
    return m_nShippingDivision == 2 ? GeneratePalletBoxes(product, row) : GenerateCases(product, row);
}

int CGLStockProductSource::GeneratePalletBoxes(CPradolProduct* product, CTabDataFile::Row* row) {
    for (;;) {
        // On floor 1 a pallet holds the boxes of one store, so a change of store sends off the
        // pallet begun for the previous one, even part filled. On other floors a pallet goes on
        // filling across stores.
        if (m_nFloorId == 1 && row->columns[kStore] != m_strLastStore) {
            FlushPendingPallet();
            m_strLastStore = row->columns[kStore];
        }
        // A pallet left part filled by an earlier row is taken up again here, so one pallet can
        // hold several rows.
        if (!m_pPendingPallet && !(m_pPendingPallet = CreatePallet())) return -1;
        int n = row->number, carried = 0;
        while (n > 0) {
            CPradolDummyBox* box = CreateDummyBox(product, row, 1);
            if (!box) return -1;
            CPradolPallet* pallet = m_pPendingPallet;
            // The pallet's texts are overwritten with each piece, so a mixed pallet shows those of
            // the latest one.
            pallet->SetDestinationName(box->GetDestination());
            pallet->SetCode(box->GetCode());
            pallet->SetProductName(box->GetProductName());
            pallet->SetShiwakeCode2(box->GetBatchNo());
            pallet->SetAreaCode(box->GetAreaCode());
            pallet->SetStoreCode(box->GetStoreCode());
            pallet->SetTrackCode(box->GetTrackCode());
            pallet->SetDenNo(box->GetDenNo());
            // A refused box has no other owner, so it is deleted here.
            if (!pallet->AddBox(box)) delete box;
            --n;
            // With 10 boxes a pallet, 8 already on it and a row of 5, two pieces fill it and 3 are
            // carried to the next pass, which starts a new pallet and answers 7.
            if (pallet->GetBoxCount() == m_nBoxesPerPallet) {
                FlushPendingPallet();
                carried = n;
                break;
            }
        }
        // No pending pallet means the last piece filled one exactly, so no place is free.
        const int answer = m_pPendingPallet ? m_nBoxesPerPallet - m_pPendingPallet->GetBoxCount() : 0;
        if (carried < 1) return answer;
        // The caller's row is changed: after a carry it holds the pieces of the last pass, not the
        // ordered quantity.
        row->number = carried;
    }
}

int CGLStockProductSource::GenerateCases(CPradolProduct* product, CTabDataFile::Row* row) {
    const int quantity = row->number, perCase = product->m_nPerCase;
    // A product without a quantity per case makes no case: the order is refused.
    if (perCase < 1) return -1;
    // Rounds up: 25 pieces at 10 a case give 2 full cases and one for the remainder, 3 in all. A
    // quantity of zero or less gives no case and is answered unchanged.
    const int cases = quantity / perCase + (quantity % perCase > 0 ? 1 : 0);
    if (cases < 1) return quantity;
    int left = quantity;
    CPradolBox* last = nullptr;
    for (int i = 1; i <= cases; ++i) {
        // The last case takes what is left: for 25 pieces the counts are 10, 10 and 5, and for 20
        // they are 10 and 10.
        last = CreateBox(product, row, i == cases ? left : perCase);
        if (!last) return -1;
        GetChildList()->AddTail(last);
        WakeUp();
        left -= perCase;
    }
    // One event stands for the whole order. Its texts and count are those of the last case, which
    // exists here because at least one was made.
    if (m_pDocument && m_pDocument->WantsEvent(EVENT_DEVICE_DATA))
        m_pDocument->LogEvent(EVENT_LEVEL_INFO, EVENT_DEVICE_DATA, "DOCUMENT_CLASS",
                              GetName() + (m_nShippingDivision == 1 ? " created case" : " created box") +
                                  ", Code=" + last->GetCode() + ", Name=" + last->GetProductName() +
                                  ", Batch=" + last->GetBatchText() + ", Area=" + last->GetAreaCode() +
                                  ", Store=" + last->GetStoreCode() + ", Truck=" + last->GetTrackCode() +
                                  ", SlipNo=" + last->GetDenNo() + FormatString(", Box=%02d", last->GetCount()));
    return 0;
}
