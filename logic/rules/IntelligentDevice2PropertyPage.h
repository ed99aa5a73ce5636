#pragma once
// CIntelligentDevice2PropertyPage: the IP device's own page "要素/控制" (dialog 353) of its sheet:
// the device type and switch type, the division count, the barcode file with its format and
// choice buttons, the amounts (shown), the settings (applied back by the device), the flags and
// the two maxima. The "format" button, the "Ref" button and the file name are enabled exactly
// while "生成文件" is checked.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CIntelligentDevice2PropertyPage : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CIntelligentDevice2PropertyPage)
public:
    enum : UINT {
        IDD = 353,
        IDC_TYPE_NORMAL = 2048, IDC_TYPE_SWITCH = 2049, IDC_TYPE_DIVIDE = 2050,
        IDC_SWITCH_PRIORITY = 2046, IDC_SWITCH_CONNECTION = 2047,
        IDC_DIVISION = 2060, IDC_BARCODE_FILE = 2052, IDC_FORMAT = 2053, IDC_REF = 2054,
        IDC_OUT = 2051, IDC_CAPACITY = 1405, IDC_HOLD = 1406, IDC_HOLD_H = 1407, IDC_HOLD_L = 1408,
        IDC_NET_HOLD = 1409, IDC_SUM = 1410, IDC_CONVERT_IN = 1411, IDC_CONVERT_OUT = 1412,
        IDC_PRIORITY_IN = 1413, IDC_PRIORITY_OUT = 1414, IDC_UNGEN_SUM = 1418,
        IDC_IN_FLAG = 2055, IDC_OUT_FLAG = 2056, IDC_SUM_FLAG = 2057, IDC_UNGEN_FLAG = 2058, IDC_SINK = 2059,
        IDC_PROP_CAPACITY = 1420, IDC_PROP_CONVERT_IN = 1417, IDC_PROP_CONVERT_OUT = 1419,
        IDC_BARCODE = 1116, IDC_PROP_BARCODE = 1421,
        IDC_USE_BARCODE_FILE = 2061, IDC_HOLD_INCLUDES_INPUT = 2062, IDC_HOLD_INCLUDES_UNGEN = 2063,
        IDC_UNGEN_MAX = 1415, IDC_UNGEN_WORK = 1423, IDC_IN_MAX = 1416, IDC_IN_WORK = 1424,
    };
    static constexpr int kFormatItems = 7;

    CIntelligentDevice2PropertyPage();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Takes the controls and enables the file controls by the check.
    void OnUseBarcodeFile();
    void EnableFileControls();
    // "Ref": a .dat file chosen in the open-file picker; any other extension is refused.
    void OnRef();
    // "format": the file format dialog; OK takes its seven flags.
    void OnFormat();

    int m_nDeviceType = 0, m_nSwitchType = 0, m_nDivision = 0;
    CString m_strBarcodeFile;
    CString m_strFileFolder;  // where the file picker opens: the model's folder
    double m_dOut = 0, m_dCapacity = 0, m_dHold = 0, m_dHoldH = 0, m_dHoldL = 0, m_dNetHold = 0, m_dSum = 0;
    double m_dConvertIn = 0, m_dConvertOut = 0;
    int m_nPriorityIn = 0, m_nPriorityOut = 0, m_nUngenSum = 0;
    int m_bInFlag = 0, m_bOutFlag = 0, m_bSumFlag = 0, m_bUngenFlag = 0, m_bSink = 0;
    double m_dPropCapacity = 0, m_dPropConvertIn = 0, m_dPropConvertOut = 0;
    CString m_strBarCode, m_strPropBarCode;
    int m_bUseBarcodeFile = 0, m_bHoldIncludesInput = 0, m_bHoldIncludesUngen = 0;
    int m_nUngenMax = 1;
    double m_dUngenWork = 0;
    int m_nInMax = 1;
    double m_dInWork = 0;
    int m_FormatFlags[kFormatItems] = {};
    int m_FormatEnabled[kFormatItems] = {1, 1, 1, 1, 1, 1, 1};
    CString m_strFormatBase;
    CString m_strFormatTexts[kFormatItems];
};
