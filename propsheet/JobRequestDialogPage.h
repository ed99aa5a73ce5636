#pragma once
// CJobRequestDialogPage: the job request page (dialog 262 "作业要求设定") of a temporary-storage
// area's sheet. For seven request kinds it says whether the area sends a job request, to which of
// the job managers linked to it (chosen in CJobManagerSelectDialog, shown one name a line), and
// whether and how a place is reserved for it. The page works on copies; the area receives them
// when the sheet is applied (ApplyToElement).
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CGLElement;

class CJobRequestDialogPage : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CJobRequestDialogPage)
public:
    enum : UINT { IDD = 262, IDC_PICKING = 1515 };
    static constexpr int kKindCount = 7;
    // The controls of one kind; 0 where the kind has none.
    struct KindControls {
        UINT enabled, selectButton, managerBox, reserveEnabled, reserveTarget, useSize, useBarcode, bulkReserve;
    };
    static const KindControls kKinds[kKindCount];

    CJobRequestDialogPage();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id) override;
    BOOL OnChange(UINT id) override;

    // Copies the settings: seven of each, selected the address of seven consecutive lists, picking
    // kind 0's flag; the names of the linked job managers and reservation targets.
    void SetJobRequestSettings(const int* enabled, CStringList* selected, const int* picking,
                               const int* reserveEnabled, const int* reserveTarget, const int* useSize,
                               const int* useBarcode, const int* bulkReserve, CStringList* managerNames,
                               CStringList* targetNames);
    void OnRequestEnabled(int kind);
    void OnReserveEnabled(int kind);
    void OnReserveTargetChanged(int kind);
    // Lets the user choose the kind's job managers; OK shows the new choice.
    void OnSelectManagers(int kind);
    // The kind's reservation controls follow its request enable, its reservation details the
    // reservation enable.
    void UpdateRequestControls(int kind);
    void UpdateReserveControls(int kind);
    // The names of the kind's selected job managers, one a line.
    void BuildManagerText(int kind);
    // A temporary-storage area receives every setting (its picking flags of kinds 1 to 6 stay);
    // any other element nothing.
    void ApplyToElement(CGLElement* element);

    int m_bRequestEnabled[kKindCount] = {};
    CStringList m_selectedManagers[kKindCount];
    int m_bPicking[kKindCount] = {};
    int m_bReserveEnabled[kKindCount] = {};
    int m_nReserveTarget[kKindCount] = {};
    int m_bUseSize[kKindCount] = {};
    int m_bUseBarcode[kKindCount] = {};
    int m_bBulkReserve[kKindCount] = {};
    CStringList m_jobManagerNames;
    CStringList m_reserveTargetNames;
    CString m_strManagerText[kKindCount];
};
