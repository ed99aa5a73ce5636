#pragma once
// CPradolPallet: the customer's load carrier, a pallet that holds pieces of one product in boxes.
// This is its least form: the product code, the piece count, the box count, and the move of pieces onto
// another pallet; the boxes, their stacking, drawing, instructions and record come with the pallet.
#include "core/GLElement.h"

class CPradolPallet : public CGLElement {
    KX_DECLARE_SERIAL(CPradolPallet)
public:
    static constexpr const char* kNamePrefix = "PALLET2_";
    CPradolPallet() = default;

    bool IsSteppable() override { return false; }
    // Moves up to n pieces onto the target pallet; the number of pieces moved (0 without target).
    virtual int TransferPieces(CPradolPallet* target, int n);
    virtual CString GetCode() { return m_strCode; }
    virtual void SetCode(const CString& code) { m_strCode = code; }
    virtual int GetCount() { return m_nCount; }
    virtual void SetCount(int count) { m_nCount = count; }
    // The pallet's code text, which the stocks and the workers ask about.
    virtual CString GetPalletCode() { return m_strCode; }
    // The checked mark a handy-terminal worker sets on the pallet.
    virtual void SetMarked(int marked) { m_bMarked = marked; }
    int IsMarked() const { return m_bMarked; }
    // The number of boxes on the pallet (0: an empty pallet).
    virtual int GetBoxCount() { return m_nBoxCount; }
    void SetBoxCount(int count) { m_nBoxCount = count; }

private:
    CString m_strCode = "UNKNOWN";
    int m_nCount = 0;
    int m_bMarked = 0;
    int m_nBoxCount = 0;
};
