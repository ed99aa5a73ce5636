#pragma once
// CSorterTrayDlg: the modal dialog 224 that fills a compact sorter with trays. The planner picks a
// tray size (A4 or A3), a pitch from the list or typed in millimetres, both sorter speeds and the
// side the trays ride on; Generate lays the trays at the pitch spread evenly over the track. The
// caller sets m_pSorter before showing the dialog; the dialog acts on the sorter itself.
#include "fw/ui/Dialog.h"

class CGLCompactSorter;
class CDataExchange;
class CKorvexDoc;

class CSorterTrayDlg : public CDialog {
public:
    enum : UINT {
        IDD = 224,
        IDC_TRAY_SIZES = 1000,
        IDC_TRAY_WIDTH = 1054,
        IDC_TRAY_LENGTH = 1055,
        IDC_GENERATE = 1151,
        IDC_PITCHES = 1454,
        IDC_UNIT1 = 1456,
        IDC_UNIT2 = 1457,
        IDC_PITCH = 1459,
        IDC_SECOND_SPEED = 1462,
        IDC_SPEED = 1463,
        IDC_MODE = 1464,  // first of four radio buttons
    };
    // Message texts: the input is incomplete.
    enum : UINT { IDS_INPUT_INCOMPLETE = 432 };

    explicit CSorterTrayDlg(CDialog* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    float m_fTrayWidth = 0.0f;
    CString m_strUnit1;
    float m_fTrayLength = 0.0f;
    float m_fPitch = 0.0f;
    CString m_strUnit2;
    double m_dSecondSpeed = 0.0;
    double m_dSpeed = 0.0;
    int m_nMode = 0;  // 0, 1, 2: trays on side -1, 0, 1; 3: the sorter keeps its side
    CGLCompactSorter* m_pSorter = nullptr;

private:
    CKorvexDoc* Document() const;
    void SetTraySize(float widthMetres, float lengthMetres);
    void RefreshUnits();
    void OnTraySizeChosen();
    void OnPitchChosen();
    void OnGenerate();
    // Refreshes the unit names and shows them.
    void ShowUnits(CDataExchange& dx);
    // A pitch in millimetres in the display length unit.
    float PitchFromMillimetres(double millimetres) const;
};
