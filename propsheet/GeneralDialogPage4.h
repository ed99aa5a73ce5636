#pragma once
// CGeneralDialogPage4: the parameter tab of the element property sheet (dialog 158, "要素/控制"):
// eighteen parameter rows (four integers, four numbers with a unit, ten texts), six check rows
// (three with a number, three with a data-file name) and three radio groups. A ticked check row
// can switch other rows off (its linked flags), subject to two guards.
#include <vector>

#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CGeneralDialogPage4 : public CPropertyPage {
public:
    enum : UINT { IDD = 158 };
    static const UINT kParamLabelIds[19];   // [1..18]
    static const UINT kParamEditIds[19];
    static const UINT kUnitIds[12];         // [1..11]
    static const UINT kCheckLabelIds[7];    // [1..6]
    static const UINT kCheckBoxIds[7];
    static const UINT kCheckEditIds[7];
    static const UINT kRefButtonIds[7];     // [4..6]
    static const UINT kFormatButtonIds[7];  // [4..6]
    static const UINT kGroupBoxIds[4];      // [1..3]
    static const UINT kRadioIds[12];        // [1..11], groups 1: 1-3, 2: 4-6, 3: 7-11
    static const UINT kChoiceLabelIds[12];

    CGeneralDialogPage4();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void UpdateControls();
    // Places the rows: with onlyFilled, only those a device filled (a label or an in-use flag),
    // packed in order, the others hidden; without it every row of the page.
    void LayOutRows(bool onlyFilled);
    bool IsRowFilled(int row) const;
    bool IsCheckRowFilled(int row) const;
    bool IsUnitFilled(int unit) const;
    bool IsGroupFilled(int group) const;
    bool IsChoiceFilled(int choice) const;
    void OnCheckRow(int row);
    void OnRefFile(int row);
    // The row's Format dialog; after OK the chosen items are taken back and the linked rows follow.
    void OnFileFormat(int row);

    // In use exactly when the row's value is in use, the row is in use and ticked.
    bool IsValueInUse(int row) const { return m_bCheckValueShown[row] && m_bCheckShown[row] && m_bCheck[row]; }
    // Switches the linked flags of a row: 0 while ticked and both guards pass, else 1.
    void ApplyLinkedRows(int row);

    CString m_strParamLabel[19];
    int m_nParam[5] = {};
    float m_fParam[9] = {};
    CString m_strParam[19];
    int m_bParamShown[19] = {};
    CString m_strUnit[12];
    int m_bUnitShown[12] = {};
    int m_bCheck[7] = {};
    CString m_strCheckLabel[7];
    float m_fCheckValue[3] = {};
    int m_nCheckValue3 = 0;
    CString m_strCheckText[7];
    int m_bCheckShown[7] = {};
    int m_bCheckValueShown[7] = {};
    int m_bCheckValueHidden[4] = {};
    CString m_strRefCaption[7];
    std::vector<int*> m_linkedFlags[7];
    const int* m_pLinkGuardA[7];
    const int* m_pLinkGuardB[7];
    int m_nSelect[4] = {0, -1, -1, -1};
    CString m_strSelectTitle[4];
    CString m_strChoiceLabel[12];
    int m_bChoiceShown[12] = {};
    int m_bSelectShown[4] = {};
    // Line formats of the file rows 4 to 6.
    int m_bFormatItemAvailable[7][8] = {};
    int m_bFormatItemChosen[7][8] = {};
    CString m_strFormatItemName[7][8];
    CString m_strFormatBase[7];  // [4..6]: the fixed part of each row's line format
    CString m_strFileExtension;
    CString m_strFileFolder;  // where the file pickers open: the model's folder
};
