#include "comm/MessageDeviceDialog.h"

#include "comm/GLMessageDevice.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/UiHost.h"

CMessageDeviceDialog::CMessageDeviceDialog(CDialog* parent, CGLElement* element)
    : CDialog(IDD, parent), m_pElement(element) {
    SetWindowText("Message  Device");
    AddControl(0, ControlKind::GroupBox, "Device Type", {7, 7, 120, 50});
    AddControl(IDC_CLIENT_SOCKET, ControlKind::Radio, "Client Socket", {14, 18, 110, 28}, StyleGroup);
    AddControl(IDC_SERVER_SOCKET, ControlKind::Radio, "Server Socket", {14, 32, 110, 42});
    AddControl(0, ControlKind::GroupBox, "Socket Parameter", {7, 55, 260, 140});
    AddControl(IDC_AUTO_CONNECT, ControlKind::Check, "Auto Connect", {14, 66, 100, 76}, StyleGroup);
    AddControl(IDC_CONNECT, ControlKind::Button, "Connect", {180, 64, 240, 78});
    AddControl(0, ControlKind::Static, "Send Port  No ", {14, 84, 90, 94});
    AddControl(IDC_SEND_PORT, ControlKind::Edit, "", {95, 82, 160, 94});
    AddControl(0, ControlKind::Static, "Recieve Port  No ", {14, 100, 90, 110});
    AddControl(IDC_RECEIVE_PORT, ControlKind::Edit, "", {95, 98, 160, 110});
    AddControl(0, ControlKind::Static, "Server Name/IP Address", {14, 116, 90, 126});
    AddControl(IDC_SERVER_NAME, ControlKind::Edit, "", {95, 114, 250, 126});
    AddControl(0, ControlKind::Static, "name", {130, 10, 160, 20});
    AddControl(IDC_NAME, ControlKind::Edit, "", {165, 8, 260, 20});
    AddControl(0, ControlKind::Static, "visible", {130, 26, 160, 36});
    AddControl(IDC_VISIBLE, ControlKind::Check, "", {165, 26, 175, 36});
    AddControl(IDC_DATA_WITH_CR, ControlKind::Check, " Data With CR  ", {180, 26, 260, 36});
    AddControl(0, ControlKind::GroupBox, "图层", {7, 145, 260, 175});
    for (int i = 0; i < 8; ++i) {
        const int x = 12 + 31 * i;
        AddControl(IDC_LAYER1 + UINT(i), ControlKind::Check, FormatString("图层%d", i + 1), {x, 156, x + 30, 166});
        OnCommandId(IDC_LAYER1 + UINT(i), [this, i] { OnLayerClicked(i); });
    }
    AddControl(IDOK, ControlKind::Button, "OK", {150, 182, 200, 196}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel", {210, 182, 260, 196});
    OnCommandId(IDC_CONNECT, [this] { OnConnect(); });
    OnCommandId(IDC_CLIENT_SOCKET, [this] { SetDeviceTypeChoice("CLIENTSOCKET", true); });
    OnCommandId(IDC_SERVER_SOCKET, [this] { SetDeviceTypeChoice("SERVERSOCKET", false); });
    OnCommandId(IDC_FILE_TYPE, [this] { SetDeviceTypeChoice("FILE", false); });
}

void CMessageDeviceDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_AUTO_CONNECT, m_nAutoConnectFlag);
    DDX_Text(pDX, IDC_NAME, m_strElementName);
    DDX_Text(pDX, IDC_RECEIVE_PORT, m_nReceivePortNo);
    DDX_Text(pDX, IDC_SEND_PORT, m_nSendPortNo);
    DDX_Text(pDX, IDC_SERVER_NAME, m_strServerName);
    DDX_Check(pDX, IDC_VISIBLE, m_bVisible);
    DDX_Check(pDX, IDC_DATA_WITH_CR, m_bDataWithCR);
    for (int i = 0; i < 8; ++i) DDX_Check(pDX, IDC_LAYER1 + UINT(i), m_nLayerCheck[i]);
}

BOOL CMessageDeviceDialog::OnInitDialog() {
    for (int i = 0; i < 8; ++i) m_nLayerCheck[i] = m_layers.IsLayerOn(i) ? 1 : 0;
    CDialog::OnInitDialog();
    if (m_strDeviceType == "SERVERSOCKET") CheckDlgButton(IDC_SERVER_SOCKET, 1);
    else if (m_strDeviceType == "CLIENTSOCKET") CheckDlgButton(IDC_CLIENT_SOCKET, 1);
    EnableControl(IDC_SERVER_NAME, m_strDeviceType == "CLIENTSOCKET");
    for (int i = 0; i < 8; ++i) EnableControl(IDC_LAYER1 + UINT(i), m_bLayersEnabled != 0);
    return TRUE;
}

void CMessageDeviceDialog::SetDeviceTypeChoice(const char* type, bool serverNameEnabled) {
    m_strDeviceType = type;
    EnableControl(IDC_SERVER_NAME, serverNameEnabled);
}

void CMessageDeviceDialog::OnLayerClicked(int layer) {
    UpdateData(TRUE);
    m_layers.SetLayer(layer, m_nLayerCheck[layer]);
}

void CMessageDeviceDialog::OnOK() {
    UpdateData(TRUE);
    bool any = false;
    for (int v : m_nLayerCheck) any |= v != 0;
    if (!any) {
        UiMessageBox(kNoLayerString);
        return;
    }
    EndDialog(IDOK);
}

void CMessageDeviceDialog::SetLayerMask(int mask) {
    if (mask >= 0 && mask <= 2) mask = 1 << mask;
    m_layers.SetMask(mask);
    m_bLayersEnabled = 1;
}

int CMessageDeviceDialog::GetLayerMask() {
    int32_t mask = 0;
    m_layers.GetMask(mask);
    m_bLayersEnabled = 0;
    return mask + 256;
}

void CMessageDeviceDialog::OnConnect() {
    UpdateData(TRUE);
    if (onConnect) {
        onConnect(*this);
        return;
    }
    if (auto* device = dynamic_cast<CGLMessageDevice*>(m_pElement))
        device->Connect(m_strDeviceType, m_nSendPortNo, m_nReceivePortNo, m_strServerName);
}
