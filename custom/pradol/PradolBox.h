#pragma once
// CPradolBox: the customer's carton, a box load that carries one product (code, name, pieces and
// pack sizes) and the order texts that picking stamps on it. It moves and draws as any box.
#include "custom/pradol/PradolCartonData.h"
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
    void SetShiwakeCode2(CString text) override { m_carton.batchNo = text; }
    CString GetBatchText() override { return m_carton.batchNo; }
    int EditProperties() override;
    // The element copy, then code, name, count, per-pallet and per-case (not per-cage).
    void Copy(CGLElement* target) override;

    // Get and Set of the code, name, counts and order texts (PradolCartonData).
    virtual CString GetCode() { return m_carton.code; }
    virtual CString GetProductName() { return m_carton.name; }
    virtual int GetCount() { return m_carton.count; }
    virtual int GetPerPallet() { return m_carton.perPallet; }
    virtual int GetPerCage() { return m_carton.perCage; }
    virtual int GetPerCase() { return m_carton.perCase; }
    virtual CString GetAreaCode() { return m_carton.areaCode; }
    virtual CString GetTrackCode() { return m_carton.trackCode; }
    virtual CString GetStoreCode() { return m_carton.storeCode; }
    virtual CString GetDenNo() { return m_carton.denNo; }
    virtual void SetCode(CString text) { m_carton.code = text; }
    virtual void SetProductName(CString text) { m_carton.name = text; }
    virtual void SetCount(int n) { m_carton.count = n; }
    virtual void SetPerPallet(int n) { m_carton.perPallet = n; }
    virtual void SetPerCage(int n) { m_carton.perCage = n; }
    virtual void SetPerCase(int n) { m_carton.perCase = n; }
    virtual void SetAreaCode(CString text) { m_carton.areaCode = text; }
    virtual void SetTrackCode(CString text) { m_carton.trackCode = text; }
    virtual void SetStoreCode(CString text) { m_carton.storeCode = text; }
    virtual void SetDenNo(CString text) { m_carton.denNo = text; }
    // The batch number (the order text SetShiwakeCode2 stamps).
    CString GetBatchNo() { return m_carton.batchNo; }

    ~CPradolBox() override;

private:
    // Earlier saves of this program wrote a stamped carton as this version (read only).
    static constexpr int kOrderDataVersion = 2;
    bool HoldsOrderData() const;
    void ExchangeOrderData(CArchive& ar);

    int m_nVersion = 1;
    PradolCartonData m_carton;
};
