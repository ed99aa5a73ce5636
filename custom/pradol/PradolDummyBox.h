#pragma once
// CPradolDummyBox: a light record of one box of one product with its order data, which pallets,
// cage carts and stock places hold in place of a box element. Its owner stores and draws it.
#include "core/GLDummyElement.h"

class CPradolDummyBox : public CGLDummyElement {
    KX_DECLARE_SERIAL(CPradolDummyBox)
public:
    // The name every placeholder box carries.
    static constexpr const char* kRecordName = "BOX2_";

    CPradolDummyBox() = default;
    CPradolDummyBox(float x, float y, float z, CString name, float length, float height, float width, float red,
                    float green, float blue);

    // The placeholder record, then int version (1), code, name, count, per-pallet, per-case. The
    // per-cage count and the order texts are not stored.
    void Serialize(CArchive& ar) override;
    // A floor box of the record's size at its position and rotation.
    void Draw(int force, int solid, int useOwnColour) override;
    // The base copy, then code, name, count, per-pallet, per-case, batch, area, store and track
    // code (not the per-cage count or the voucher number).
    void CopyTo(CGLDummyElement* other) override;
    // A new record of the class at the origin with this one's name, size and colour.
    CGLDummyElement* Clone() override;

    virtual int IsPalletRecord() { return 0; }
    virtual CString GetCode() { return m_strCode; }
    virtual CString GetProductName() { return m_strName; }
    virtual int GetCount() { return m_nCount; }
    virtual int GetPerPallet() { return m_nPerPallet; }
    virtual int GetPerCage() { return m_nPerCage; }
    virtual int GetPerCase() { return m_nPerCase; }
    virtual CString GetBatchNo() { return m_strBatchNo; }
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
    virtual void SetBatchNo(CString text) { m_strBatchNo = text; }
    virtual void SetAreaCode(CString text) { m_strAreaCode = text; }
    virtual void SetTrackCode(CString text) { m_strTrackCode = text; }
    virtual void SetStoreCode(CString text) { m_strStoreCode = text; }
    virtual void SetDenNo(CString text) { m_strDenNo = text; }

protected:
    // Translates and rotates into the record's frame (after a push of the matrix).
    void EnterFrame();

private:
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
