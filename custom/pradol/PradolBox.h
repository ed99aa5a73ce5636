#pragma once
// CPradolBox: the customer's carton, a box that carries one product. This is its least form: a
// plain box with its size, colour and barcode, its product texts and the order texts a chute sorter
// reads (batch, area and store); its product master look-up, drawing and record come with the
// customer's stock.
#include "core/GLElement.h"

class CPradolBox : public CGLElement {
    KX_DECLARE_SERIAL(CPradolBox)
public:
    static constexpr const char* kNamePrefix = "BOX2_";
    CPradolBox() = default;
    CPradolBox(float x, float y, float z, CString name, int number, CKorvexDoc* document, float length, float height,
               float width, const float color[3], CString barcode);

    bool IsSteppable() override { return false; }
    void Draw(DrawingView* view, int showAll, int solid) override;
    CString GetGoodsName() const { return m_strGoodsName; }
    void SetGoodsName(const CString& text) { m_strGoodsName = text; }
    int GetQuantity() const { return m_nQuantity; }
    void SetQuantity(int quantity) { m_nQuantity = quantity; }
    // The order texts: batch number, area code (the chute sorter's shooter) and store code (its
    // cage).
    void SetShiwakeCode2(CString text) override { m_strBatchNo = text; }
    CString GetBatchText() override { return m_strBatchNo; }
    virtual CString GetAreaCode() { return m_strAreaCode; }
    virtual CString GetStoreCode() { return m_strStoreCode; }
    virtual void SetAreaCode(CString text) { m_strAreaCode = text; }
    virtual void SetStoreCode(CString text) { m_strStoreCode = text; }

private:
    CString m_strGoodsName;
    int m_nQuantity = 1;
    CString m_strBatchNo = "UNKNOWN", m_strAreaCode = "UNKNOWN", m_strStoreCode = "UNKNOWN";
};
