#pragma once
// CPradolProductMaster: the customer's product master, read from one tab-separated Shift-JIS file.
// For every product code it knows the pack sizes, the box size and colour and the pallet form, and
// it turns a quantity of a product into placeholder boxes. There is one master for the whole
// program, thePradolProductMaster, shared by every document and never stored in a model.
#include <memory>

#include "custom/pradol/PradolProduct.h"
#include "fw/List.h"
#include "fw/StringMap.h"

class CKorvexDoc;
class CPradolBox;
class CPradolDummyBox;
class CPradolDummyPallet;
class CPradolPallet;

class CPradolProductMaster {
public:
    CPradolProductMaster() = default;
    virtual ~CPradolProductMaster() = default;
    CPradolProductMaster(const CPradolProductMaster&) = delete;
    CPradolProductMaster& operator=(const CPradolProductMaster&) = delete;

    // Empties the master and reads the file (a name without a folder in the document's model
    // folder): FALSE when it cannot be opened or reading fails (the products read before a failure
    // stay).
    int ReadFile(const CKorvexDoc* document, const CString& path);
    // Removes every product (the pallet defaults stay).
    void Clear();
    // The master as the program starts: empty, no pallet size or colour, default form 3.
    void ResetToStart();
    // The product of exactly that code; null when there is none.
    CPradolProduct* FindProduct(const CString& code);
    int GetProductCount() const { return int(m_mapProducts.GetCount()); }

    // MakeBoxes for the product of the code; 0 and nothing appended for an unknown code.
    int CreateBoxes(CKorvexDoc* document, const CString& code, int quantity, CObList& boxes);
    // New placeholder boxes (CPradolDummyBox, owned by the list) for the quantity of pieces: full
    // boxes of the product's pieces per box and one for the rest; the number appended. A product
    // whose pieces per box is not positive makes none and logs one error naming its code.
    int MakeBoxes(CKorvexDoc* document, CPradolProduct* product, int quantity, CObList& boxes);
    // One new placeholder box of count pieces of the product, of its size, colour and pack sizes
    // (the caller owns it); null without a product.
    CPradolDummyBox* MakeBox(CPradolProduct* product, int count);

    // New pallets of the document holding the quantity of the product of the code, appended to
    // the list (the document owns them); the number made, 0 for an unknown code.
    int CreatePallets(CKorvexDoc* document, const CString& code, int quantity, CObList& made);
    // A new empty pallet of the document for the product of the code; null for an unknown code.
    CPradolPallet* CreatePallet(CKorvexDoc* document, const CString& code);
    // A new empty pallet for the product, entered in the document.
    CPradolPallet* MakePallet(CKorvexDoc* document, CPradolProduct* product);
    // The boxes for the quantity packed onto new pallets of at most the product's boxes per
    // pallet; the pallets are appended and counted.
    int PackBoxesOnPallets(CKorvexDoc* document, CPradolProduct* product, int quantity, CObList& made);

    // A box element as a placeholder record and back; the converted element is deleted after the
    // step, the converted record at once.
    CPradolDummyBox* ToDummyBox(CPradolBox* box, CKorvexDoc* document);
    CPradolBox* ToBox(CPradolDummyBox* record, CKorvexDoc* document);
    // The same for a pallet with its boxes.
    virtual CPradolDummyPallet* ToDummyPallet(CPradolPallet* pallet, CKorvexDoc* document);
    virtual CPradolPallet* ToPallet(CPradolDummyPallet* record, CKorvexDoc* document);

    float GetPalletHeight() const { return m_fPalletHeight; }
    float GetPalletLength() const { return m_fPalletLength; }
    float GetPalletWidth() const { return m_fPalletWidth; }
    float GetPalletRed() const { return m_fPalletRed; }
    float GetPalletGreen() const { return m_fPalletGreen; }
    float GetPalletBlue() const { return m_fPalletBlue; }
    int GetDefaultPalletForm() const { return m_nDefaultPalletForm; }

private:
    // One data line of the file in the layout of the version (1: no per-cage column).
    void ReadDataLine(const CString& line, int version);

    CMapStringT<std::unique_ptr<CPradolProduct>> m_mapProducts{10};
    float m_fPalletHeight = 0.0f;
    float m_fPalletLength = -1.0f;
    float m_fPalletWidth = 0.0f;
    float m_fPalletRed = -1.0f;
    float m_fPalletGreen = 0.0f;
    float m_fPalletBlue = 0.0f;
    int m_nDefaultPalletForm = 3;
};

// The program's one product master.
extern CPradolProductMaster thePradolProductMaster;
