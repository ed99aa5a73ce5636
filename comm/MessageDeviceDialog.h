#pragma once
// CMessageDeviceDialog: the properties dialog of socket devices (dialog 164 "Message  Device"):
// device type, socket parameters, name, visibility and layers. The caller fills the members,
// calls SetLayerMask, runs it modally and reads the members and GetLayerMask back after OK; only
// the Connect button acts on the element at once: a message device connects itself; another socket
// device sets onConnect, which gets the dialog with the values shown.
#include <functional>

#include "core/LayerSet.h"
#include "fw/String.h"
#include "fw/ui/Dialog.h"

class CGLElement;

class CMessageDeviceDialog : public CDialog {
public:
    enum : UINT {
        IDD = 164,
        IDC_SERVER_SOCKET = 1140, IDC_CLIENT_SOCKET = 1141, IDC_AUTO_CONNECT = 1142, IDC_CONNECT = 1136,
        IDC_SEND_PORT = 1137, IDC_RECEIVE_PORT = 1054, IDC_NAME = 1138, IDC_SERVER_NAME = 1139,
        IDC_VISIBLE = 1185, IDC_DATA_WITH_CR = 1143, IDC_FILE_TYPE = 1006, IDC_LAYER1 = 1483,
    };
    static constexpr UINT kNoLayerString = 439;

    CMessageDeviceDialog(CDialog* parent, CGLElement* element);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void SetLayerMask(int mask);
    int GetLayerMask();
    void OnConnect();
    void OnLayerClicked(int layer);
    void SetDeviceTypeChoice(const char* type, bool serverNameEnabled);

    int m_nAutoConnectFlag = 0;
    CString m_strElementName;
    int m_nReceivePortNo = 0;
    int m_nSendPortNo = 0;
    CString m_strServerName;
    CString m_strDeviceType;
    CGLElement* m_pElement = nullptr;
    int m_bVisible = 0;
    int m_bDataWithCR = 0;
    int m_nLayerCheck[8] = {};
    CLayerSet m_layers{0};
    int m_bLayersEnabled = 0;
    std::function<void(CMessageDeviceDialog&)> onConnect;
};
