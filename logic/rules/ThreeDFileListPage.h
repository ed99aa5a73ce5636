#pragma once
// CThreeDFileListPage: the page "3D文件" of a rule device's sheet, on which the planner builds the
// device's list of 3DS files (shapes of forms 100 to 199) and its list of DXF files (forms 200 to
// 299): reading a file adds an entry, removing takes the selected one out, and the details set an
// entry's size, placement and scales (CThreeDDetailDlg). The page works on the device's own entry
// objects; the device fills it with SetData when it builds its sheet and takes the lists back with
// GetData when it applies. Removed entries wait in lists of their own until then.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CGLElement;
class CThreeDDetailInfo;

class CThreeDFileListPage : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CThreeDFileListPage)
public:
    enum : UINT {
        IDD = 354,
        IDC_3DS_LIST = 1000,
        IDC_DXF_LIST = 2064,
        IDC_READ_3DS = 2061,
        IDC_REMOVE_3DS = 2074,
        IDC_READ_DXF = 2075,
        IDC_REMOVE_DXF = 1154,
        IDC_DETAILS_3DS = 2062,
        IDC_DETAILS_DXF = 2063,
    };
    // The size of a new entry when the device has no work size of its own.
    static constexpr float kDefaultModelSize = 0.3f;

    CThreeDFileListPage();

    // Keeps the device and takes the entries of the two lists (the same objects) and the selected
    // index of each.
    void SetData(CGLElement* device, const CObList& entries3DS, const CObList& entriesDXF, int selected3DS,
                 int selectedDXF);
    // Fills the out lists with the page's entries in order, hands the removed entries to the
    // device to delete, and gives back the selection of each list box (-1 for none).
    void GetData(CObList& entries3DS, CObList& entriesDXF, int& selected3DS, int& selectedDXF);

    BOOL OnInitDialog() override;

    // ---- the page's operations ----
    void OnRead3DS();
    void OnReadDXF();
    // A new entry for the file, appended to its list and list box; false when the file could not
    // be made into one (a 3DS file that cannot be read).
    bool Add3DSFile(const CString& path);
    bool AddDXFFile(const CString& path);
    void OnRemove3DS();
    void OnRemoveDXF();
    void OnDetails3DS();
    void OnDetailsDXF();
    // The list box's horizontal scroll extent: the widest item text plus 5 pixels.
    void UpdateHorizontalExtent(UINT listId);
    int GetHorizontalExtent(UINT listId) const;

    CObList& Get3DSEntries() { return m_lst3DS; }
    CObList& GetDXFEntries() { return m_lstDXF; }
    CObList& GetRemoved3DSEntries() { return m_lstRemoved3DS; }
    CObList& GetRemovedDXFEntries() { return m_lstRemovedDXF; }

private:
    // Asks for a file with the extension, starting in the open model's folder (the data folder for
    // a model not yet saved); empty when cancelled.
    CString ChooseFile(const char* extension);
    // The same, refusing a file of another extension with "Invalid file name.".
    CString ChooseModelFile(const char* extension);
    // The size the model of a new entry stands for: the device's work size, else 0.3 each.
    void SetNewEntrySize(CThreeDDetailInfo* entry);
    void AppendEntry(CObList& list, UINT listId, CThreeDDetailInfo* entry);
    void RemoveSelected(CObList& list, CObList& removed, UINT listId);
    void ShowDetails(CObList& list, UINT listId, bool dxf);

    CGLElement* m_pDevice = nullptr;
    CObList m_lst3DS{10};
    CObList m_lstDXF{10};
    CObList m_lstRemoved3DS{10};
    CObList m_lstRemovedDXF{10};
    int m_nSelected3DS = -1;
    int m_nSelectedDXF = -1;
    int m_nExtent3DS = 0;
    int m_nExtentDXF = 0;
};
