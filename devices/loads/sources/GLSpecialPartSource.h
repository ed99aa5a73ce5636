#pragma once
// CGLSpecialPartSource: the source that releases cartons filled from data, one at a time, to its
// next device. Least form: its runtime class and its queue of product codes, which a stock linked
// to it uses for the item codes of its replenishment requests; the cartons, the order files and
// the record come with the source itself (a model that holds one is refused with an archive error
// rather than misread).
#include "core/GLElement.h"
#include "fw/List.h"
#include "fw/String.h"

class CGLSpecialPartSource : public CGLElement {
    KX_DECLARE_SERIAL(CGLSpecialPartSource)
public:
    CGLSpecialPartSource() = default;

    void Serialize(CArchive& ar) override;
    bool IsSteppable() override { return false; }

    // Loads a truck information file and starts unloading it: FALSE when it cannot (the least form
    // cannot load any).
    virtual BOOL LoadTruckFile(const CString& /*path*/) { return FALSE; }

    void AddProductCode(const CString& code) { m_lstProductCodes.AddTail(code); }
    CStringList& GetProductCodes() { return m_lstProductCodes; }

private:
    CStringList m_lstProductCodes{10};
};
