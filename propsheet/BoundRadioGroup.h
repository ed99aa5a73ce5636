#pragma once
// CBoundRadioGroup: a labelled group of radio buttons bound to an int variable of the program, the
// index of the selected button. The group's label is the bound control; each button has its own
// label and is enabled only once it has been given one.
#include <vector>

#include "propsheet/BoundControl.h"

class CDataExchange;

class CBoundRadioGroup : public CBoundControl {
public:
    struct Item {
        UINT m_nControlId;
        int m_bEnabled = 0;
        CString m_strLabel;
    };

    // The dialog, the group's label control and its buttons (a third id of 0: two buttons).
    CBoundRadioGroup(CDialog* dialog, UINT labelId, UINT item1Id, UINT item2Id, UINT item3Id = 0);

    // Appends a button, disabled and without a label.
    void AddItem(UINT controlId);
    // Takes the variable's value as the selection, remembers the variable and loads the label.
    void Bind(int* variable, UINT labelId, const char* labelKey);
    // Loads the label of button index and enables it (an index past the buttons: nothing).
    void SetItemLabel(int index, UINT stringId, const char* key);
    // Bind, then the labels of the first two or three buttons (a third key of null: two).
    void Setup(int* variable, UINT labelId, const char* labelKey, UINT item1Id, const char* item1Key,
               UINT item2Id, const char* item2Key, UINT item3Id = 0, const char* item3Key = nullptr);
    // Sets the flag of every button and of the group.
    void EnableAll(int flag);
    void Show() override;
    // The selection as the index of the checked button, the first button starting the group.
    void DoDataExchange(CDataExchange* pDX);
    // Writes the selection into the bound variable; 1 when written (0: not bound).
    int Apply();

    std::vector<Item> m_items;
    int m_nSelected = 0;
    int m_bBound = 0;
    int* m_pVariable = nullptr;
};
