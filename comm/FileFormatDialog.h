#pragma once
// CFileFormatDialog: composes the line format of a data file (dialog 190 "File Format Dialog"):
// which of up to eight named items a line holds, in their fixed order, joined by commas behind a
// fixed beginning. The caller fills the members, runs it modally and reads the item flags and the
// format line back after OK; the line can be edited by hand, and a tick builds it anew.
#include "fw/String.h"
#include "fw/ui/Dialog.h"

class CFileFormatDialog : public CDialog {
public:
    enum : UINT { IDD = 190, IDC_PREVIEW = 1287 };
    static const UINT kItemCheckIds[8];
    static const UINT kItemNameIds[8];

    explicit CFileFormatDialog(CDialog* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // preview := the base text, then each chosen item's name in item order, after a "," when the
    // text so far is not empty; shown at once.
    void RefreshPreview();
    void OnItemClicked(int item);

    CString m_strBase;
    int m_bAvailable[8] = {};
    CString m_strPreview;
    int m_bItem[8] = {};
    CString m_strItemName[8];
};
