#pragma once
// CPradolBox: the customer's carton, a box that carries one product. This is its least form: a
// plain box with its size, colour and barcode and its product texts; its product master look-up,
// drawing and record come with the customer's stock.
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

private:
    CString m_strGoodsName;
    int m_nQuantity = 1;
};
