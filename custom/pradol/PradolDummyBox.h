#pragma once
// CPradolDummyBox: a light record of one box of one product with its order data, which pallets,
// cage carts and stock places hold in place of a box element. Its owner stores and draws it.
#include "core/GLDummyElement.h"
#include "custom/pradol/PradolCartonData.h"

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
    virtual CString GetBatchNo() { return m_carton.batchNo; }
    virtual void SetBatchNo(CString text) { m_carton.batchNo = text; }

protected:
    // Translates and rotates into the record's frame (after a push of the matrix).
    void EnterFrame();

private:
    int m_nVersion = 1;
    PradolCartonData m_carton;
};
