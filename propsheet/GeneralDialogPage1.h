#pragma once
// CGeneralDialogPage1: the first tab of every element property sheet (dialog 155, "概要"): name,
// class, status, position, rotation and lock, and optional rows that devices switch on through
// the parameter-sheet builder (switch, speeds, code, checks, data, command, 3D and DXF files).
// The page holds every value in public members; its file buttons report a chosen file to the
// owner element at once.
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CGLElement;

class CGeneralDialogPage1 : public CPropertyPage {
public:
    enum : UINT {
        IDD = 155,
        IDC_CLASS = 1079,
        IDC_NAME = 1078,
        IDC_STATUS = 1082,
        IDC_SWITCH = 117,
        IDC_LIMIT = 118,
        IDC_LOCK = 119,
        IDC_RANDOM = 120,
        IDC_DOUBLE_MODE = 121,
        IDC_OPTION = 1263,
        IDC_CHECK5 = 1186,
        IDC_CHECK5_LABEL = 1187,
        IDC_SPEED1_LABEL = 1089,
        IDC_SPEED1 = 1080,
        IDC_UNIT1 = 1301,
        IDC_SPEED2_LABEL = 1090,
        IDC_SPEED2 = 1081,
        IDC_UNIT2 = 1302,
        IDC_CODE_LABEL = 1107,
        IDC_CODE = 1108,
        IDC_POS_X = 1054,
        IDC_POS_X_UNIT = 1296,
        IDC_POS_Z = 1056,  // beside "Y坐标": the model's z
        IDC_POS_Z_UNIT = 1299,
        IDC_POS_Y = 1055,  // beside "Z坐标": the model's y, the height
        IDC_POS_Y_UNIT = 1300,
        IDC_ROT_X = 1058,
        IDC_ROT_Z = 1060,  // beside "Y轴的角度"
        IDC_ROT_Y = 1059,  // beside "Z轴的角度": the vertical axis
        IDC_DATA_FILE = 1151,
        IDC_DATA_FILE1 = 1669,
        IDC_DATA_FILE2 = 1670,
        IDC_DATA_FILE3 = 1161,
        IDC_DATA_FILE4 = 1162,
        IDC_DATA_FILE5 = 1163,
        IDC_COMMAND_FILE1 = 1155,
        IDC_COMMAND_FILE2 = 1156,
        IDC_COMMAND_FILE3 = 1157,
        IDC_COMMAND_FILE4 = 1158,
        IDC_COMMAND_FILE5 = 1159,
        IDC_3D_FILE = 1152,
        IDC_DXF_FILE = 1153,
        IDC_DXF_WRITE = 1160,
        IDC_DLL_EDIT = 1154,
        IDC_GROUP_NO_LABEL = 1480,
        IDC_GROUP_NO = 1481,
    };
    static const UINT kDataFileButtons[6];     // [1..5]
    static const UINT kCommandFileButtons[5];  // [1..4]

    CGeneralDialogPage1();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void SetDXFState(int loaded, CGLElement* owner) {
        m_bDXFLoaded = loaded;
        m_pOwner = owner;
    }
    void Set3DFileState(int loaded) { m_b3DLoaded = loaded; }
    int Is3DFileChosen() const { return m_b3DLoaded; }
    int IsDXFChosen() const { return m_bDXFLoaded; }

    // Button handlers.
    void OnDataFileButton(int index);  // 0: button 1151; 1 to 5: data-file buttons 1 to 5
    void OnCommandFileButton(int index);
    void On3DFileButton();
    void OnDXFButton();

    CString m_strName = "name", m_strClass = "class", m_strStatus = "-";
    float m_fPosX = 0, m_fPosY = 0, m_fPosZ = 0;
    float m_fRotX = 0, m_fRotY = 0, m_fRotZ = 0;
    CString m_strPositionUnit[4];
    int m_bPositionUnitShown[4] = {};
    int m_bLocked = 0;
    int m_bSwitch = 0, m_bSwitchShown = 0;
    int m_bLimit = 0, m_bLimitShown = 0;
    CString m_strLimitLabel;
    int m_bRandom = 0, m_bRandomShown = 0;
    int m_bDoubleMode = 0, m_bDoubleModeShown = 0;
    int m_bDoubleModeCheckShown = 0;
    CString m_strDoubleModeLabel;
    int m_bOption = 0, m_bOptionShown = 0;
    CString m_strOptionLabel;
    int m_bCheck5 = 0, m_bCheck5Shown = 0;
    CString m_strCheck5Label;
    CString m_strSpeed1Label = "speed";
    float m_fSpeed1 = 0;
    int m_bSpeed1Shown = 0;
    CString m_strSpeed2Label = "speed";
    float m_fSpeed2 = 0;
    int m_bSpeed2Shown = 0;
    CString m_strUnit1, m_strUnit2;
    int m_bUnit1Shown = 0, m_bUnit2Shown = 0;
    CString m_strCodeLabel = "code", m_strCode;
    int m_bCodeShown = 0;
    CString m_strDataFileExt;
    CString m_strFileFolder;  // where the file pickers open: the model's folder
    CString m_strDataFile = ".//datafile.dat";
    int m_bDataFileShown = 0;
    CString m_strDataFileN[6];
    CString m_strDataFileLabel[6];
    int m_bDataFileNShown[6] = {};
    CString m_strCommandFile[5];
    CString m_strCommandFileLabel[5];
    int m_bCommandFileShown[5] = {};
    CString m_str3DFile = ".//graphicfile.bmf";
    int m_b3DLoaded = 0, m_b3DFileShown = 0;
    CString m_strDXFFile;
    int m_bDXFLoaded = 0, m_bDXFShown = 0;
    CGLElement* m_pOwner = nullptr;
    CGLElement* m_pDllDevice = nullptr;
    int m_bDllEditShown = 0;
    // Group number of the devices that keep one; the owner fills and enables the row and reads
    // the number back itself.
    CString m_strGroupNoLabel = "group";
    float m_fGroupNo = 0;
    int m_bGroupNoShown = 0;

private:
    void Show3DAndDXFButtons();
};
