#include "app/DeviceCommDlg.h"

#include "fw/List.h"

CDeviceCommDlg::CDeviceCommDlg() : CInitDialogBar(IDD) { SetWindowText("属性栏"); }

int CDeviceCommDlg::SetElementList(const CObList* list, CKorvexDoc* doc) {
    if (!list || !doc) return 0;
    if (list->IsEmpty()) {
        m_pList = nullptr;
        m_pDoc = nullptr;
        return 1;
    }
    m_pList = list;
    m_pDoc = doc;
    return 1;
}
