#include "custom/pradol/PradolProductMaster.h"

#include <cstdlib>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolTextFile.h"

CPradolProductMaster thePradolProductMaster;

namespace {

// The columns of a data line: single tabs separate them, none is trimmed here.
std::vector<CString> SplitColumns(const CString& line) {
    std::vector<CString> columns;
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

void CPradolProductMaster::Clear() { m_mapProducts.RemoveAll(); }

void CPradolProductMaster::ResetToStart() {
    Clear();
    m_fPalletHeight = 0.0f;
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

int CPradolProductMaster::ReadFile(const CString& path) {
    Clear();
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadPradolTextLines(path, lines, readError)) return 0;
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
    auto column = [&](size_t n) { return Column(columns, n <= 3 ? n : n - 1 + shift); };
    const CString code = TrimRight(Column(columns, 1));
    if (code == "PALLET") {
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
    if (!form.IsEmpty()) {
        const int value = IntOf(form);
        if (value >= 0 && value <= 3) product->m_nPalletForm = value;
    }
    m_mapProducts[code.c_str()] = std::move(product);
}

int CPradolProductMaster::CreateBoxes(CKorvexDoc* document, const CString& code, int quantity, CObList& boxes) {
    CPradolProduct* product = FindProduct(code);
    return product ? MakeBoxes(document, product, quantity, boxes) : 0;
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
    const int full = quantity / perCase;
    const int rest = quantity % perCase;
    const int count = rest != 0 ? full + 1 : full;
    for (int i = 1; i <= count; ++i) {
        auto* box = new CPradolDummyBox(0.0f, 0.0f, 0.0f, CPradolDummyBox::kRecordName, product->m_fLength,
                                        product->m_fHeight, product->m_fWidth, product->m_fRed, product->m_fGreen,
                                        product->m_fBlue);
        box->SetCode(product->m_strCode);
        box->SetProductName(product->m_strName);
        box->SetPerPallet(product->m_nPerPallet);
        box->SetPerCase(perCase);
        box->SetCount(i <= full ? perCase : rest);
        boxes.AddTail(box);
    }
    return count;
}

int CPradolProductMaster::CreatePallets(CKorvexDoc* document, const CString& code, int count, CObList& made) {
    if (!document || count <= 0) return 0;
    CString name;
    const int number = document->MakeUniqueName(CPradolPallet::kNamePrefix, name);
    auto* pallet = new CPradolPallet(0.0f, 0.0f, 0.0f, name, number, document, nullptr);
    pallet->SetDimensions(0.9f, 0.9f, 0.15f);
    pallet->SetCode(code);
    pallet->SetCount(count);
    document->AddElement(pallet, 0);
    made.AddTail(pallet);
    return 1;
}
