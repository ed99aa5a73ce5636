#pragma once
// CGeneralDialogPage3List: the colour and form tab of the element property sheet (dialog 340,
// "色/形"): up to eight colour swatches, three form lists sharing one item list, five form checks
// and three translucency rows (0 to 1).
#include "fw/List.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"
#include "propsheet/ColorSwatch.h"

class CGeneralDialogPage3List : public CPropertyPage {
public:
    enum : UINT {
        IDD = 340,
        IDC_FORM1 = 2004,
        IDC_FORM2 = 2005,
        IDC_FORM3 = 2006,
    };
    static const UINT kColorLabelIds[9];   // [1..8]
    static const UINT kSwatchIds[9];       // [1..8]
    static const UINT kFormListIds[4];     // [1..3]
    static const UINT kFormCheckIds[6];    // [1..5]
    static const UINT kFormCheckLabelIds[6];
    static const UINT kAlphaCheckIds[4];   // [1..3]
    static const UINT kAlphaEditIds[4];

    CGeneralDialogPage3List();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnLButtonDown(int x, int y) override { OnLButtonUp(0, x, y); }
    // A shown colour row's swatch is filled with its colour (and so takes clicks in a window).
    BOOL DrawControl(UINT id, int width, int height, ControlPicture& picture) const override;

    void OnAlphaCheck(int row);
    // Offers the click to swatches 1 to 8 in turn; the first that takes it ends the search.
    void OnLButtonUp(UINT flags, int x, int y);
    // Sets the list's horizontal extent from its widest item; the extent of every list.
    void FitListWidth(UINT listId);
    int GetListExtent(UINT listId) const;

    CString m_strColorLabel[9];
    float m_fColor[9][3] = {};
    int m_bColorShown[9] = {};
    CColorSwatch m_swColor[9];
    int m_nForm[4] = {0, -1, -1, -1};
    CStringList m_formItems;
    int m_bFormCheck[6] = {};
    CString m_strFormCheckLabel[6];
    int m_bFormCheckShown[6] = {};
    int m_bAlpha[4] = {};
    float m_fAlpha[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    CString m_strAlphaLabel[4];
    int m_bAlphaShown[4] = {};

private:
    int m_listExtent[4] = {};
};
