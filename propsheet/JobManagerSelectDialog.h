#pragma once
// CJobManagerSelectDialog: the modal dialog (272 "选择作业管理器") in which the job request page
// chooses the job managers of one request kind. Its check list holds the names of the job managers
// linked to the area; OK writes the ticked items' indexes ("%d", ascending) into the kind's list,
// Cancel leaves the list as it was. A person ticks or unticks an item with its tick box; choosing
// an item changes no tick.
#include "fw/List.h"
#include "fw/ui/Dialog.h"

class CJobManagerSelectDialog : public CDialog {
public:
    enum : UINT { IDD = 272, IDC_MANAGER_LIST = 1742 };

    CJobManagerSelectDialog();

    // The names shown and the kind's selected indexes; neither is owned.
    void SetLists(CStringList* names, CStringList* selected);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CStringList* m_pNames = nullptr;
    CStringList* m_pSelected = nullptr;
};
