#pragma once
// CGLIPRulePage: what the condition page and the two action pages of the intelligent point's rule
// editor have in common: the point's device maps they list, the rule they show or write, and the
// two device rows (device, variable, operator, value) whose variable lists come from what the
// chosen reference device offers.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/ui/PropertyPage.h"

class CGLElement;
class CGLIntellPointRule;
class COrderedStringMap;

class CGLIPRulePage : public CPropertyPage, public CObject {
    KX_DECLARE_DYNAMIC(CGLIPRulePage)
public:
    // The controls of one device row.
    struct DeviceRowIds {
        UINT check, device, variable, op, value;
    };

    CGLIPRulePage(UINT templateId, const char* caption, const DeviceRowIds (&rows)[2]);

    // Links into the point, set before the sheet opens (never owned).
    void SetDeviceMaps(COrderedStringMap* next, COrderedStringMap* previous, CMapStringToPtr* reference);

    // Appends the page's terms (and, on the condition page, the rule's source, event and method)
    // to the rule after exchanging the controls into the members.
    virtual void SaveToRule(CGLIntellPointRule& rule) = 0;
    // Shows the rule's part of the page; null shows the empty page.
    virtual void LoadFromRule(CGLIntellPointRule* rule) = 0;

    // The device's variables into the row's variable list (the device not found: the list keeps
    // its entries), the first one's type as the row's type, its operators; entry 0 of both lists
    // selected.
    void FillParameterList(const CString& deviceName, int row);
    // The variable's type (empty when the device or the variable is unknown) as the row's type and
    // its operators, entry 0 selected.
    void SelectParameterType(const CString& deviceName, const CString& variable, int row);

    // The type text of the variable chosen in each device row.
    CString m_strRowType[2];
    int m_bDeviceRow[2] = {0, 0};
    CString m_strDeviceValue[2];

protected:
    // The variables the device reports (condition page) or takes (action pages).
    virtual CString ValueSchema(CGLElement* device, int* count) = 0;
    // Fills the row's operator list for the type and sets its value field.
    virtual void FillOperators(const CString& type, int row) = 0;

    // Fills both device lists with the reference devices' names and wires the rows' handlers.
    void InitDeviceRows();
    // Ticks or unticks a row as the user does; Enable...: the row's controls with the tick.
    void TickDeviceRow(int row, bool on);
    void EnableDeviceRow(int row, bool on);
    // Clears the row for a load: unticked, no selections, empty value.
    void ClearDeviceRow(int row);
    // Shows a stored device term in the row: ticked, lists as the device offers them now, the
    // stored device, variable and operator selected, the value shown.
    void ShowDeviceTerm(int row, int valueType, const CString& device, const CString& variable, const CString& op,
                        const CString& value);
    // The row's term fields: device, variable, operator, type code (0 for no type), value (a BOOL
    // value trimmed).
    struct DeviceTermFields {
        CString device, variable, op, value;
        int valueType = 0;
    };
    DeviceTermFields ReadDeviceRow(int row);
    CGLElement* FindReferenceDevice(const CString& name) const;
    // Sets the check box and the member of a row check alike.
    void SetCheck(UINT id, int& member, int on);

    DeviceRowIds m_deviceIds[2];
    COrderedStringMap* m_pNextDeviceMap = nullptr;
    COrderedStringMap* m_pPreviousDeviceMap = nullptr;
    CMapStringToPtr* m_pReferenceDeviceMap = nullptr;
};
