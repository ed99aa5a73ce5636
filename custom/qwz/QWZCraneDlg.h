#pragma once
// CQWZCraneDlg: the parameter page "参数设定" of the single-picker crane: travel and lift speeds and
// accelerations, six handling times, the picker's processing count, the sides of the input and
// output ports and the display choices of the racks, the overview and the 30 mm file. The page
// keeps the values in its own members; it is created by class name.
#include "fw/Object.h"
#include "fw/ui/PropertyPage.h"

class CQWZCraneDlg : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CQWZCraneDlg)
public:
    enum : UINT {
        IDD = 244,
        IDC_TRAVEL_SPEED = 1558,
        IDC_TRAVEL_ACCEL = 1559,
        IDC_LIFT_SPEED = 1560,
        IDC_LIFT_ACCEL = 1561,
        IDC_TAKE_OUT_TIME1 = 1562,
        IDC_DISCHARGE_TIME1 = 1563,
        IDC_DISCHARGE_TIME2_UPPER = 1383,
        IDC_DISCHARGE_TIME2_LOWER = 1384,
        IDC_SEND_TIME = 1385,
        IDC_ROTATION_TIME = 1386,
        IDC_PICKER_COUNT = 1564,
        IDC_INPUT_RIGHT = 1011,
        IDC_INPUT_LEFT = 1012,
        IDC_OUTPUT_RIGHT = 1013,
        IDC_OUTPUT_LEFT = 1014,
        IDC_LEFT_RACK_ALL = 1565,
        IDC_LEFT_RACK_FRAME = 1566,
        IDC_LEFT_RACK_NONE = 1567,
        IDC_RIGHT_RACK_ALL = 1568,
        IDC_RIGHT_RACK_FRAME = 1008,
        IDC_RIGHT_RACK_NONE = 1009,
        IDC_OVERVIEW_ALL = 1569,
        IDC_OVERVIEW_FRONT_PANEL = 1570,
        IDC_OVERVIEW_NONE = 1571,
        IDC_FILE30_PERMITTED = 1734,
        IDC_FILE30_NOT_PERMITTED = 1735,
    };

    CQWZCraneDlg();
    void DoDataExchange(CDataExchange* pDX) override;

    float m_fTravelSpeed = 10.0f;   // m/min
    float m_fTravelAccel = 0.0f;    // m/s^2
    float m_fLiftSpeed = 10.0f;     // m/min
    float m_fLiftAccel = 0.0f;      // m/s^2
    float m_fTakeOutTime1 = 5.0f;   // s
    float m_fDischargeTime1 = 5.0f;
    float m_fDischargeTime2Upper = 5.0f;
    float m_fDischargeTime2Lower = 5.0f;
    float m_fSendTime = 5.0f;
    float m_fRotationTime = 5.0f;
    int m_nPickerCount = 2;  // 1 to 30
    int m_nInputSide = 0;    // 0 left, 1 right
    int m_nOutputSide = 1;
    int m_nLeftRackDisplay = 0;  // 0 all, 1 frame only, 2 nothing
    int m_nRightRackDisplay = 0;
    int m_nOverviewDisplay = 1;  // 0 all, 1 front control panel only, 2 nothing
    int m_nFile30 = 0;           // 0 permitted, 1 not permitted

private:
    // The edit's text goes straight into its member, unchecked.
    void TakeFloat(UINT id, float& member);
    // The two ports are on opposite sides: the input's side given.
    void SetPorts(int inputSide);
    void SetChoice(int& member, int value);
};
