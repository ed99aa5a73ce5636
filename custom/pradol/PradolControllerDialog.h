#pragma once
// CPradolControllerDialog: the controller page (dialog 188 "设备控制器") of every customer controller's
// sheet. One row per data file (a browse button named after the file and the edit holding its
// path; a star marks the files each controller reads under its own device name), and the button
// that reads the product master and initialises every controller of the model from the files.
#include "custom/pradol/PradolController.h"
#include "fw/Object.h"
#include "fw/ui/PropertyPage.h"

class CPradolControllerDialog : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CPradolControllerDialog)
public:
    enum : UINT { IDD = 188, IDC_READ_DATA = 1244 };

    CPradolControllerDialog();
    void DoDataExchange(CDataExchange* pDX) override;

    // The browse button and the edit of a file's row.
    static UINT BrowseButtonOf(int file);
    static UINT EditOf(int file);

    // The file-open picker for a text file: TRUE with the chosen path in path; FALSE (path kept)
    // when cancelled.
    BOOL BrowseTextFile(CString& path);
    // The read button: the product master, then every controller of the model.
    void OnReadData();

    CString m_strFiles[kPradolDataFileCount];  // by PradolDataFile
    int m_bReady = 0;
    CPradolController* m_pController = nullptr;

private:
    void OnBrowse(int file);
};
