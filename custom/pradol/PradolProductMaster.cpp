/*
 * Keeps the packing data of the products, read from a tab-separated text file, and builds boxes
 * and pallets from it. ReadFile fills a map by product code, plus size, colour and form values for
 * pallets; the Create and Make methods take a product from it and cut a piece quantity into boxes
 * and those into pallets. The To methods at the end use only their arguments: they turn box and
 * pallet elements of a document into plain records and back. A conversion replaces its source, so
 * callers go on with the returned pointer.
 */
#include "custom/pradol/PradolProductMaster.h"

#include <cstdlib>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolDummyPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolTextFile.h"

// Shared by the picking code, which looks up the product of an order line here; the file has to be
// read before the first line is handled, or the lines are skipped as unknown.
CPradolProductMaster thePradolProductMaster;

namespace {

// The columns of a data line: single tabs separate them, none is trimmed here.
std::vector<CString> SplitColumns(const CString& line) {
    std::vector<CString> columns;
    // An empty part between two tabs is kept, so later columns stay in place: A, tab, tab, B gives
    // three columns. An empty line gives one empty column.
    for (int start = 0;;) {
        const int tab = line.Find('\t', start);
        columns.push_back(tab < 0 ? line.Mid(start) : line.Mid(start, tab - start));
        if (tab < 0) break;
        start = tab + 1;
    }
    return columns;
}

// Column n (from 1); empty when the line has fewer.
CString Column(const std::vector<CString>& columns, size_t n) {
    return n - 1 < columns.size() ? columns[n - 1] : CString();
}

int IntOf(const CString& text) { return std::atoi(text.c_str()); }
double RealOf(const CString& text) { return std::atof(text.c_str()); }

// Trailing blanks, tabs and line ends off.
CString TrimRight(CString text) {
    text.TrimRight();
    return text;
}

}  // namespace

// The map owns the products, so pointers handed out by FindProduct are dead after this.
void CPradolProductMaster::Clear() { m_mapProducts.RemoveAll(); }

void CPradolProductMaster::ResetToStart() {
    Clear();
    m_fPalletHeight = 0.0f;
    // The -1 values mark the pallet length and colour as not given; MakePallet then leaves the
    // pallet's own size or colour alone.
    m_fPalletLength = -1.0f;
    m_fPalletWidth = 0.0f;
    m_fPalletRed = -1.0f;
    m_fPalletGreen = 0.0f;
    m_fPalletBlue = 0.0f;
    m_nDefaultPalletForm = 3;
}

CPradolProduct* CPradolProductMaster::FindProduct(const CString& code) {
    std::unique_ptr<CPradolProduct>* found = m_mapProducts.Find(code.c_str());
    return found ? found->get() : nullptr;
}

// The old products are gone even when the new file cannot be opened. A read error gives 0 as well,
// but the lines that were delivered are still stored.
int CPradolProductMaster::ReadFile(const CKorvexDoc* document, const CString& path) {
    Clear();
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadPradolTextLines(document, path, lines, readError)) return 0;
    int version = 1;
    m_fPalletLength = -1.0f;
    m_fPalletRed = -1.0f;
    for (const CString& line : lines) {
        if (line.Left(2) == "//") {
            // "//Ver.n": the layout of the lines that follow.
            if (line.Mid(2, 4) == "Ver.") version = IntOf(line.Mid(6, 3));
            continue;
        }
        ReadDataLine(line, version);
    }
    return readError ? 0 : 1;
}

void CPradolProductMaster::ReadDataLine(const CString& line, int version) {
    const std::vector<CString> columns = SplitColumns(line);
    // Version 2 and later carry the per-cage count in column 4; later columns move one place.
    const size_t shift = version >= 2 ? 1 : 0;
    // Takes the column numbers of the version 2 layout and finds the same column in version 1.
    // Column 5, the pieces per box, stays 5 with shift 1 and becomes 5 - 1 + 0 = 4 with shift 0.
    // Version 1 has no per-cage column, so that one is read directly below, and only from version
    // 2 on.
    auto column = [&](size_t n) { return Column(columns, n <= 3 ? n : n - 1 + shift); };
    const CString code = TrimRight(Column(columns, 1));
    if (code == "PALLET") {
        // The length decides for all three sizes, as the red column does for the three colours;
        // without them the earlier values stay.
        if (RealOf(column(6)) > 0.0) {
            m_fPalletLength = float(RealOf(column(6)));
            m_fPalletHeight = float(RealOf(column(7)));
            m_fPalletWidth = float(RealOf(column(8)));
        }
        if (!column(9).IsEmpty()) {
            m_fPalletRed = float(RealOf(column(9)));
            m_fPalletGreen = float(RealOf(column(10)));
            m_fPalletBlue = float(RealOf(column(11)));
        }
        const CString form = column(12);
        m_nDefaultPalletForm = form.IsEmpty() ? 3 : IntOf(form);
        if (m_nDefaultPalletForm < 0 || m_nDefaultPalletForm > 3) m_nDefaultPalletForm = 3;
        return;
    }
    auto product = std::make_unique<CPradolProduct>();
    product->m_strCode = code;
    product->m_strName = Column(columns, 2);
    product->m_nPerPallet = IntOf(Column(columns, 3));
    product->m_nPerCage = version >= 2 ? IntOf(Column(columns, 4)) : 0;
    product->m_nPerCase = IntOf(column(5));
    if (RealOf(column(6)) > 0.0) {
        product->m_fLength = float(RealOf(column(6)));
        product->m_fHeight = float(RealOf(column(7)));
        product->m_fWidth = float(RealOf(column(8)));
    } else {
        // Nine boxes a layer under a load height of 1.2 m.
        const int perPallet = product->m_nPerPallet < 9 ? 9 : product->m_nPerPallet;
        product->m_fLength = 0.3f;
        product->m_fWidth = 0.3f;
        product->m_fHeight = 1.2f / (float(perPallet) * 0.11111111f);
    }
    // The red column decides. Without it the code supplies the colour: 4901234 has 2, 3 and 4 in
    // the places used and gives 0.2, 0.3 and 0.4, while a letter counts as 0. Codes of fewer than
    // 6 characters get a light grey.
    if (!column(9).IsEmpty()) {
        product->m_fRed = float(RealOf(column(9)));
        product->m_fGreen = float(RealOf(column(10)));
        product->m_fBlue = float(RealOf(column(11)));
    } else if (code.GetLength() >= 6) {
        // The 5th, 6th and 7th characters of the code, each a tenth.
        product->m_fRed = float(RealOf(code.Mid(4, 1)) * 0.1);
        product->m_fGreen = float(RealOf(code.Mid(5, 1)) * 0.1);
        product->m_fBlue = float(RealOf(code.Mid(6, 1)) * 0.1);
    } else {
        product->m_fRed = product->m_fGreen = product->m_fBlue = 0.8f;
    }
    const CString form = column(12);
    // An empty or out-of-range form leaves -1, which MakePallet replaces by the default form.
    if (!form.IsEmpty()) {
        const int value = IntOf(form);
        if (value >= 0 && value <= 3) product->m_nPalletForm = value;
    }
    // A later line with the same code replaces the earlier product and frees it.
    m_mapProducts[code.c_str()] = std::move(product);
}

int CPradolProductMaster::CreateBoxes(CKorvexDoc* document, const CString& code, int quantity, CObList& boxes) {
    CPradolProduct* product = FindProduct(code);
    return product ? MakeBoxes(document, product, quantity, boxes) : 0;
}

CPradolDummyBox* CPradolProductMaster::MakeBox(CPradolProduct* product, int count) {
    if (!product) return nullptr;
    auto* box = new CPradolDummyBox(0.0f, 0.0f, 0.0f, CPradolDummyBox::kRecordName, product->m_fLength,
                                    product->m_fHeight, product->m_fWidth, product->m_fRed, product->m_fGreen,
                                    product->m_fBlue);
    box->SetCode(product->m_strCode);
    box->SetProductName(product->m_strName);
    box->SetPerPallet(product->m_nPerPallet);
    box->SetPerCase(product->m_nPerCase);
    box->SetCount(count);
    return box;
}

int CPradolProductMaster::MakeBoxes(CKorvexDoc* document, CPradolProduct* product, int quantity, CObList& boxes) {
    if (!product) return 0;
    const int perCase = product->m_nPerCase;
    if (perCase <= 0) {
        // The file allows it, but no quantity can be cut into such boxes: the product is handled
        // as one the master does not know.
        if (document)
            document->LogElementEvent(1, 6, nullptr,
                                      " Error : Product " + product->m_strCode + " has no pieces per case. ");
        return 0;
    }
    if (quantity <= 0) return 0;
    // Full boxes come first and the part-filled one last: 25 pieces at 10 a box give 10, 10 and 5,
    // while 20 give two boxes and no remainder.
    const int full = quantity / perCase;
    const int rest = quantity % perCase;
    const int count = rest != 0 ? full + 1 : full;
    for (int i = 1; i <= count; ++i) boxes.AddTail(MakeBox(product, i <= full ? perCase : rest));
    return count;
}

int CPradolProductMaster::CreatePallets(CKorvexDoc* document, const CString& code, int quantity, CObList& made) {
    CPradolProduct* product = FindProduct(code);
    return product ? PackBoxesOnPallets(document, product, quantity, made) : 0;
}

CPradolPallet* CPradolProductMaster::CreatePallet(CKorvexDoc* document, const CString& code) {
    CPradolProduct* product = FindProduct(code);
    return product ? MakePallet(document, product) : nullptr;
}

CPradolPallet* CPradolProductMaster::MakePallet(CKorvexDoc* document, CPradolProduct* product) {
    if (!document || !product) return nullptr;
    CString name;
    const int number = document->MakeUniqueName(CPradolPallet::kNamePrefix, name);
    auto* pallet = new CPradolPallet(0.0f, 0.0f, 0.0f, name, number, document, nullptr);
    pallet->SetForm(product->m_nPalletForm == -1 ? m_nDefaultPalletForm : product->m_nPalletForm);
    pallet->SetCode(product->m_strCode);
    pallet->SetProductName(product->m_strName);
    pallet->SetCount(0);
    pallet->SetPerPallet(product->m_nPerPallet);
    pallet->SetPerCase(product->m_nPerCase);
    pallet->SetXGap(0.0f);
    pallet->SetZGap(0.0f);
    pallet->SetStatusValue(0);
    pallet->SetDocument(document);
    document->AddElement(pallet, FALSE);
    // SetDimensions takes length, width, height, unlike the box constructors here, which take the
    // height before the width.
    if (m_fPalletLength > 0.0f) pallet->SetDimensions(m_fPalletLength, m_fPalletWidth, m_fPalletHeight);
    if (m_fPalletRed >= 0.0f) {
        pallet->SetColor1Red(m_fPalletRed);
        pallet->SetColor1Green(m_fPalletGreen);
        pallet->SetColor1Blue(m_fPalletBlue);
    }
    return pallet;
}

// Fills one pallet after another in list order. A new one starts when m_nPerPallet boxes are on
// the current one or when AddBox refuses a box. At 4 a pallet, 10 boxes give 4, 4 and 2, so 3
// pallets. A per-pallet count of 0 or less gives each box its own pallet. The list made receives
// pallets that MakePallet has already added to the document.
int CPradolProductMaster::PackBoxesOnPallets(CKorvexDoc* document, CPradolProduct* product, int quantity,
                                             CObList& made) {
    if (!document || !product) return 0;
    CObList boxes;
    MakeBoxes(document, product, quantity, boxes);
    int pallets = 0;
    int k = 0;
    CPradolPallet* current = nullptr;
    while (!boxes.IsEmpty()) {
        CObject* box = boxes.RemoveHead();
        if (!current || k >= product->m_nPerPallet) {
            current = MakePallet(document, product);
            made.AddTail(current);
            ++pallets;
            k = 0;
        }
        if (!current->AddBox(box)) {
            // A full pallet: the box starts the next one, so no pieces are lost.
            current = MakePallet(document, product);
            made.AddTail(current);
            ++pallets;
            k = 0;
            // A box that even an empty pallet refuses has no holder any more and is deleted; its
            // pallet stays in the list and in the count.
            if (!current->AddBox(box)) delete box;
        }
        ++k;
    }
    return pallets;
}

// The element is handed to the document for deletion; with a null document it stays with the
// caller beside the new record.
CPradolDummyBox* CPradolProductMaster::ToDummyBox(CPradolBox* box, CKorvexDoc* document) {
    if (!box) return nullptr;
    auto* record = new CPradolDummyBox(0.0f, 0.0f, 0.0f, CPradolDummyBox::kRecordName, box->GetLength(),
                                       box->GetHeight(), box->GetWidth(), box->GetColor1Red(), box->GetColor1Green(),
                                       box->GetColor1Blue());
    CopyPradolBoxToRecord(box, record);
    if (document) document->ScheduleDeletion(box);
    return record;
}

// Without a document the result is null and the record still belongs to the caller; on success the
// record is deleted once its values are copied.
CPradolBox* CPradolProductMaster::ToBox(CPradolDummyBox* record, CKorvexDoc* document) {
    if (!record || !document) return nullptr;
    CString name;
    const int number = document->MakeUniqueName(CPradolBox::kNamePrefix, name);
    auto* box = new CPradolBox(0.0f, 0.0f, 0.0f, name, "001", number, record->GetLength(), record->GetHeight(),
                               record->GetWidth(), record->GetRed(), record->GetGreen(), record->GetBlue(), nullptr);
    box->SetDestination(record->GetDestination());
    box->SetCode(record->GetCode());
    box->SetProductName(record->GetProductName());
    box->SetCount(record->GetCount());
    box->SetPerPallet(record->GetPerPallet());
    box->SetPerCase(record->GetPerCase());
    box->SetShiwakeCode2(record->GetBatchNo());
    box->SetAreaCode(record->GetAreaCode());
    box->SetTrackCode(record->GetTrackCode());
    box->SetStoreCode(record->GetStoreCode());
    box->SetDenNo(record->GetDenNo());
    box->SetStatusValue(0);
    box->SetDocument(document);
    document->AddElement(box, FALSE);
    box->SetBarcode(box->GetCode());
    delete record;
    return box;
}

CPradolDummyPallet* CPradolProductMaster::ToDummyPallet(CPradolPallet* pallet, CKorvexDoc* document) {
    if (!pallet) return nullptr;
    auto* record = new CPradolDummyPallet(0.0f, 0.0f, 0.0f, "DUMMY_PALLET_", pallet->GetLength(), pallet->GetHeight(),
                                          pallet->GetWidth(), pallet->GetColor1Red(), pallet->GetColor1Green(),
                                          pallet->GetColor1Blue());
    record->SetBarcode(pallet->GetBarcode());
    record->SetDestination(pallet->GetDestination());
    record->SetCode(pallet->GetCode());
    record->SetProductName(pallet->GetProductName());
    // Must be copied before the boxes leave, because RecountPieces at the end works on the emptied
    // pallet.
    record->SetCount(pallet->GetCount());
    record->SetPerPallet(pallet->GetPerPallet());
    record->SetPerCase(pallet->GetPerCase());
    record->SetBatchNo(pallet->GetBatchText());
    record->SetAreaCode(pallet->GetAreaCode());
    record->SetTrackCode(pallet->GetTrackCode());
    record->SetStoreCode(pallet->GetStoreCode());
    record->SetDenNo(pallet->GetDenNo());
    record->SetStackState(pallet->GetStackState());
    record->SetXGap(pallet->GetXGap());
    record->SetZGap(pallet->GetZGap());
    record->SetXEdgeGap(pallet->GetXEdgeGap());
    record->SetZEdgeGap(pallet->GetZEdgeGap());
    record->SetLimit(pallet->GetLimit());
    record->SetLabelShown(pallet->IsLabelShown());
    record->SetWarehouseName(pallet->GetWarehouseName());
    // The boxes are moved, not copied, and before the deletion is scheduled, so the pallet no
    // longer holds them when it goes.
    CObList& boxes = pallet->GetBoxList();
    while (!boxes.IsEmpty()) record->GetBoxList().AddTail(boxes.RemoveHead());
    pallet->RecountPieces();
    if (document) document->ScheduleDeletion(pallet);
    return record;
}

CPradolPallet* CPradolProductMaster::ToPallet(CPradolDummyPallet* record, CKorvexDoc* document) {
    if (!record || !document) return nullptr;
    CString name;
    const int number = document->MakeUniqueName(CPradolPallet::kNamePrefix, name);
    auto* pallet = new CPradolPallet(0.0f, 0.0f, 0.0f, name, number, document, nullptr);
    pallet->SetColor1Red(record->GetRed());
    pallet->SetColor1Green(record->GetGreen());
    pallet->SetColor1Blue(record->GetBlue());
    pallet->SetDimensions(record->GetLength(), record->GetWidth(), record->GetHeight());
    pallet->SetBarcode(record->GetBarcode());
    pallet->SetDestinationName(record->GetDestination());
    pallet->SetCode(record->GetCode());
    pallet->SetProductName(record->GetProductName());
    pallet->SetCount(record->GetCount());
    pallet->SetPerPallet(record->GetPerPallet());
    pallet->SetPerCase(record->GetPerCase());
    pallet->SetShiwakeCode2(record->GetBatchNo());
    pallet->SetAreaCode(record->GetAreaCode());
    pallet->SetTrackCode(record->GetTrackCode());
    pallet->SetStoreCode(record->GetStoreCode());
    pallet->SetDenNo(record->GetDenNo());
    pallet->SetStatusValue(0);
    pallet->SetDocument(document);
    pallet->SetBarcode(pallet->GetCode());
    pallet->SetXGap(record->GetXGap());
    pallet->SetZGap(record->GetZGap());
    pallet->SetXEdgeGap(record->GetXEdgeGap());
    pallet->SetZEdgeGap(record->GetZEdgeGap());
    pallet->SetLimit(record->GetLimit());
    pallet->SetLabelShown(record->IsLabelShown());
    pallet->SetWarehouseName(record->GetWarehouseName());
    pallet->SetStackState(record->GetStackState());
    // The gaps, limit and stack state are set and the boxes moved over before LayoutBoxes and
    // RecountPieces, which work on the pallet as it then stands.
    CObList& boxes = record->GetBoxList();
    while (!boxes.IsEmpty()) pallet->GetBoxList().AddTail(boxes.RemoveHead());
    pallet->LayoutBoxes();
    pallet->RecountPieces();
    // Added only now, so the document receives the pallet with its boxes in place.
    document->AddElement(pallet, FALSE);
    // The record's box list is empty by now, so the boxes outlive it.
    delete record;
    return pallet;
}
