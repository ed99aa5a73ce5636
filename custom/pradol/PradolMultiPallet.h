#pragma once
// CPradolMultiPallet: a customer pallet that carries boxes of several products. It keeps one
// product record per code (a message with "Goods_Name", "Number_Of_Object", "Goods_PerCase" and
// "Goods_PerPallet"), merges partial cases so that each product has at most one, and hands out
// pieces, cases or single boxes of a product.
#include "custom/pradol/PradolPallet.h"
#include "fw/StringMap.h"

class CPradolMultiPallet : public CPradolPallet {
    KX_DECLARE_SERIAL(CPradolMultiPallet)
public:
    static constexpr const char* kNamePrefix = "MULTI_PALLET_";
    CPradolMultiPallet();
    CPradolMultiPallet(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CPradolMultiPallet() override;

    // The pallet's record, then int version (1), the pallet code and the product records.
    void Serialize(CArchive& ar) override;
    int Init() override;
    // Messages and boxes (with the product records) go; the pallet stays with its parent.
    BOOL Reset() override;
    // A box load becomes a record on the pallet; any other load is consumed as by the pallet.
    BOOL AcceptLoad(CGLElement* load) override;
    CGLElement* CreateInstance() override;
    int EditProperties() override;
    void Copy(CGLElement* target) override;
    void DeleteBoxes(CObList& list) override;
    // Places a box record and merges it with the product's partial case; 0 = refused.
    int AddBox(CObject* box) override;

    virtual void ClearProductRecords();
    virtual void SetPalletCode(const CString& code) { m_strPalletCode = code; }
    // -1 when the code has no record.
    virtual int GetNumberOfObject(const CString& code);
    // 0 when the code has no record.
    virtual int GetGoodsPerCase(const CString& code);
    virtual int GetGoodsPerPallet(const CString& code);
    // Pieces, whole cases and a quantity of one product onto the target; the pieces moved.
    virtual int TakePieces(CPradolPallet* target, int n, const CString& code);
    virtual int TakeCases(CPradolPallet* target, int cases, const CString& code);
    virtual int TransferProduct(CPradolPallet* target, int n, const CString& code);
    virtual CString GetMultiPalletCode() { return m_strPalletCode; }
    // One box of the product as a box element of the document; null when there is none.
    virtual CGLElement* TakeBoxByCode(const CString& code);
    // A box element as a record of one piece of unknown product; the element leaves the model.
    virtual CPradolDummyBox* MakeDummyBox(CGLElement* box);
    // A box record of the product taken off the pallet (the caller owns it): the fullest, or the
    // partial case; null when there is none.
    virtual CPradolDummyBox* TakeLargestBox(const CString& code);
    virtual CPradolDummyBox* TakePartialBox(const CString& code);
    // A record for a code without one (an existing one stays); 1.
    virtual int AddProductRecord(const CString& code, const CString& name, int count, int perCase, int perPallet);

    CMessage* FindProductRecord(const CString& code);

private:
    // Takes the box off the list and out of its product's count.
    void TakeOff(CPradolDummyBox* box);
    // Whether empty product records stay: on a floor-storage stock.
    bool KeepsEmptyRecords();

    int m_nMultiVersion = 1;
    CString m_strPalletCode;
    CMapStringToOb m_ProductMap{10};
};
