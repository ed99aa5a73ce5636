#pragma once
// CPradolBox: the customer's carton, a box load that carries one product (code, name, pieces and
// pack sizes) and the order texts that picking stamps on it. It moves and draws as any box.
#include "devices/loads/boxes/GLBox.h"

class CPradolBox : public CGLBox {
    KX_DECLARE_SERIAL(CPradolBox)
public:
    static constexpr const char* kNamePrefix = "BOX2_";
    CPradolBox();
    CPradolBox(float x, float y, float z, CString name, CString barcode, int number, float length, float height,
               float width, float red, float green, float blue, CGLElement* parent);

    // The element record, then int version, code, name, count, per-pallet, per-cage. Version 1 ends
    // there (the per-case count and the order texts read as their defaults); version 2, written only
    // for a carton holding any of them, adds per-case and the batch, area, track, store and voucher
    // texts.
    void Serialize(CArchive& ar) override;
    int Init() override;
    // A new box of the document ("BOX2_" and five digits) with this box's barcode, size and colour;
    // null without a document.
    CGLElement* CreateInstance() override;
    void SetShiwakeCode2(CString text) override { m_strBatchNo = text; }
    CString GetBatchText() override { return m_strBatchNo; }
    int EditProperties() override;
    // The element copy, then code, name, count, per-pallet and per-case (not per-cage).
    void Copy(CGLElement* target) override;

    virtual CString GetCode() { return m_strCode; }
    virtual CString GetProductName() { return m_strName; }
    virtual int GetCount() { return m_nCount; }
    virtual int GetPerPallet() { return m_nPerPallet; }
    virtual int GetPerCage() { return m_nPerCage; }
    virtual int GetPerCase() { return m_nPerCase; }
    virtual CString GetAreaCode() { return m_strAreaCode; }
    virtual CString GetTrackCode() { return m_strTrackCode; }
    virtual CString GetStoreCode() { return m_strStoreCode; }
    virtual CString GetDenNo() { return m_strDenNo; }
    virtual void SetCode(CString text) { m_strCode = text; }
    virtual void SetProductName(CString text) { m_strName = text; }
    virtual void SetCount(int n) { m_nCount = n; }
    virtual void SetPerPallet(int n) { m_nPerPallet = n; }
    virtual void SetPerCage(int n) { m_nPerCage = n; }
    virtual void SetPerCase(int n) { m_nPerCase = n; }
    virtual void SetAreaCode(CString text) { m_strAreaCode = text; }
    virtual void SetTrackCode(CString text) { m_strTrackCode = text; }
    virtual void SetStoreCode(CString text) { m_strStoreCode = text; }
    virtual void SetDenNo(CString text) { m_strDenNo = text; }
    // The batch number (the order text SetShiwakeCode2 stamps).
    CString GetBatchNo() { return m_strBatchNo; }

    ~CPradolBox() override;

private:
    // Earlier saves of this program wrote a stamped carton as this version (read only).
    static constexpr int kOrderDataVersion = 2;
    bool HoldsOrderData() const;
    void ExchangeOrderData(CArchive& ar);

    int m_nVersion = 1;
    CString m_strCode = "UNKNOWN";
    CString m_strName = "UNKNOWN";
    int m_nCount = 0;
    int m_nPerPallet = 1;
    int m_nPerCage = 1;
    int m_nPerCase = 1;
    CString m_strBatchNo = "UNKNOWN";
    CString m_strAreaCode = "UNKNOWN";
    CString m_strTrackCode = "UNKNOWN";
    CString m_strStoreCode = "UNKNOWN";
    CString m_strDenNo = "UNKNOWN";
};
