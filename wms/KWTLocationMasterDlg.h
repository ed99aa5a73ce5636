#pragma once
// CKWTLocationMasterDlg: the location-kind page a stock's property sheet may carry ("按位置类型").
// This is its least form: a page holding the two values a stock pushes to its racks, the area kind
// (0 conventional) and the usage flags (1 picking, 2 replenishment, 4 sorting, 8 temporary
// storage, 16 receiving; 17 by default). Its combo box and check boxes come with the page itself.
#include "fw/ui/PropertyPage.h"

class CKWTLocationMasterDlg : public CPropertyPage {
public:
    CKWTLocationMasterDlg() : CPropertyPage(351, "按位置类型") {}

    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    int GetFlags() const { return m_nFlags; }
    void SetFlags(int flags) { m_nFlags = flags; }

private:
    int m_nKind = 0;
    int m_nFlags = 17;
};
