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
    // Get and Set of the code, name, counts and order texts (PradolCartonData.h).
    KX_PRADOL_CARTON_ACCESSORS(m_carton)
    virtual CString GetBatchNo() { return m_carton.batchNo; }
    virtual void SetBatchNo(CString text) { m_carton.batchNo = text; }

protected:
    // Translates and rotates into the record's frame (after a push of the matrix).
    void EnterFrame();

private:
    int m_nVersion = 1;
    PradolCartonData m_carton;
};
