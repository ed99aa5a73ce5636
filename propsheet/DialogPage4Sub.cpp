#include "propsheet/DialogPage4Sub.h"

#include "fw/ui/DataExchange.h"

KX_IMPLEMENT_DYNCREATE(CDialogPage4Sub, CObject)

CDialogPage4Sub::CDialogPage4Sub() : CPropertyPage(IDD, "控制2") {
    AddControl(1261, ControlKind::GroupBox, "优先指示", {7, 7, 120, 60});
    AddControl(IDC_PRIORITY_NORMAL, ControlKind::Radio, "通常", {14, 19, 80, 29}, StyleGroup);
    AddControl(IDC_PRIORITY_STORE, ControlKind::Radio, "入库", {14, 32, 80, 42});
    AddControl(IDC_PRIORITY_RETRIEVE, ControlKind::Radio, "出库", {14, 45, 80, 55});
    AddControl(1262, ControlKind::GroupBox, "限制起重机移动", {127, 7, 240, 47});
    AddControl(IDC_LIMIT_NONE, ControlKind::Radio, "无", {134, 19, 200, 29}, StyleGroup);
    AddControl(IDC_LIMIT_ON, ControlKind::Radio, "有", {134, 32, 200, 42});
    AddControl(IDC_DOUBLE_DEEP, ControlKind::Check, "两排货位", {7, 67, 120, 77}, StyleGroup);
    AddControl(1263, ControlKind::GroupBox, "功能", {127, 55, 240, 90});
    AddControl(IDC_TWO_FORKS, ControlKind::Check, "两只货叉", {134, 67, 230, 77});
    OnCommandId(IDC_PRIORITY_NORMAL, [this] { OnPriorityMode(0); });
    OnCommandId(IDC_PRIORITY_STORE, [this] { OnPriorityMode(1); });
    OnCommandId(IDC_PRIORITY_RETRIEVE, [this] { OnPriorityMode(2); });
    OnCommandId(IDC_LIMIT_NONE, [this] { OnCraneMoveLimit(0); });
    OnCommandId(IDC_LIMIT_ON, [this] { OnCraneMoveLimit(1); });
}

void CDialogPage4Sub::DoDataExchange(CDataExchange* pDX) {
    DDX_Radio(pDX, IDC_PRIORITY_NORMAL, m_nPriorityMode);
    DDX_Radio(pDX, IDC_LIMIT_NONE, m_nCraneMoveLimit);
    DDX_Check(pDX, IDC_DOUBLE_DEEP, m_bDoubleDeep);
    DDX_Check(pDX, IDC_TWO_FORKS, m_bTwoForks);
}
