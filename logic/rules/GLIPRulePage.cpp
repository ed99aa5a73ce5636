/*
 * Runs the two device rows shared by the rule pages: choosing a device refills the variable list,
 * and choosing a variable sets the row's type and with it the operators. The derived page supplies
 * ValueSchema and FillOperators, so the same steps serve conditions and actions. m_strRowType
 * links the steps: the list fillers write it and ReadDeviceRow turns it into the stored type code.
 * SetDeviceMaps has to run before InitDeviceRows, which reads the reference map once for the
 * device lists.
 */
#include "logic/rules/GLIPRulePage.h"

#include "core/GLElement.h"
#include "logic/rules/IntellPointRuleTypes.h"

KX_IMPLEMENT_DYNAMIC(CGLIPRulePage, CObject)

CGLIPRulePage::CGLIPRulePage(UINT templateId, const char* caption, const DeviceRowIds (&rows)[2])
    : CPropertyPage(templateId, caption), m_deviceIds{rows[0], rows[1]} {}

void CGLIPRulePage::SetDeviceMaps(COrderedStringMap* next, COrderedStringMap* previous, CMapStringToPtr* reference) {
    m_pNextDeviceMap = next;
    m_pPreviousDeviceMap = previous;
    m_pReferenceDeviceMap = reference;
}

CGLElement* CGLIPRulePage::FindReferenceDevice(const CString& name) const {
    void* found = nullptr;
    if (!m_pReferenceDeviceMap || !m_pReferenceDeviceMap->Lookup(name, found)) return nullptr;
    return static_cast<CGLElement*>(found);
}

void CGLIPRulePage::FillParameterList(const CString& deviceName, int row) {
    const DeviceRowIds& ids = m_deviceIds[row];
    if (CGLElement* device = FindReferenceDevice(deviceName)) {
        int count = 0;
        CString schema = ValueSchema(device, &count);
        ResetContent(ids.variable);
        auto pairs = ReadValueSchema(schema, count);
        for (const auto& [name, type] : pairs) AddItem(ids.variable, name);
        // The type follows the first variable because entry 0 is selected below; a device without
        // variables gives an empty type.
        m_strRowType[row] = pairs.empty() ? CString() : pairs.front().second;
    } else {
        m_strRowType[row].Empty();
    }
    FillOperators(m_strRowType[row], row);
    SetCurSel(ids.variable, 0);
    SetCurSel(ids.op, 0);
}

void CGLIPRulePage::SelectParameterType(const CString& deviceName, const CString& variable, int row) {
    // Emptied first, so an unknown device or variable does not keep the type of the earlier
    // choice.
    m_strRowType[row].Empty();
    if (CGLElement* device = FindReferenceDevice(deviceName)) {
        int count = 0;
        CString schema = ValueSchema(device, &count);
        for (const auto& [name, type] : ReadValueSchema(schema, count)) {
            if (name == variable) {
                m_strRowType[row] = type;
                break;
            }
        }
    }
    FillOperators(m_strRowType[row], row);
    SetCurSel(m_deviceIds[row].op, 0);
}

void CGLIPRulePage::InitDeviceRows() {
    std::vector<CString> names = m_pReferenceDeviceMap ? MapKeys(*m_pReferenceDeviceMap) : std::vector<CString>{};
    for (int row = 0; row < 2; ++row) {
        const DeviceRowIds& ids = m_deviceIds[row];
        ResetContent(ids.device);
        for (const CString& name : names) AddItem(ids.device, name);
        // The handlers take the row by value because the loop variable is gone when they run.
        OnCommandId(ids.check, [this, row] { TickDeviceRow(row, IsDlgButtonChecked(m_deviceIds[row].check) != 0); });
        OnChangeId(ids.device, [this, row] { FillParameterList(SelectedItemText(*this, m_deviceIds[row].device), row); });
        OnChangeId(ids.variable, [this, row] {
            const DeviceRowIds& r = m_deviceIds[row];
            SelectParameterType(SelectedItemText(*this, r.device), SelectedItemText(*this, r.variable), row);
        });
    }
}

void CGLIPRulePage::EnableDeviceRow(int row, bool on) {
    const DeviceRowIds& ids = m_deviceIds[row];
    for (UINT id : {ids.device, ids.variable, ids.op, ids.value}) EnableControl(id, on);
}

void CGLIPRulePage::TickDeviceRow(int row, bool on) {
    const DeviceRowIds& ids = m_deviceIds[row];
    m_bDeviceRow[row] = on ? 1 : 0;
    if (on) {
        SetCurSel(ids.device, 0);
        // Reads the text selected one line above, so the device selection has to come first.
        FillParameterList(SelectedItemText(*this, ids.device), row);
    } else {
        // Unticking drops the selections but keeps the value text and its member; ClearDeviceRow
        // empties those too.
        for (UINT id : {ids.device, ids.variable, ids.op}) SetCurSel(id, -1);
    }
    EnableDeviceRow(row, on);
}

void CGLIPRulePage::ClearDeviceRow(int row) {
    const DeviceRowIds& ids = m_deviceIds[row];
    SetCheck(ids.check, m_bDeviceRow[row], 0);
    for (UINT id : {ids.device, ids.variable, ids.op}) SetCurSel(id, -1);
    SetDlgItemText(ids.value, "");
    m_strDeviceValue[row].Empty();
}

void CGLIPRulePage::ShowDeviceTerm(int row, int valueType, const CString& device, const CString& variable,
                                   const CString& op, const CString& value) {
    const DeviceRowIds& ids = m_deviceIds[row];
    SetCheck(ids.check, m_bDeviceRow[row], 1);
    ValueTypeToName(valueType, m_strRowType[row]);
    // The lists are filled before anything is selected. SelectParameterType replaces the operators
    // by those of the stored variable's type and selects entry 0, so the stored operator can only
    // be selected after it.
    FillParameterList(device, row);
    SelectParameterType(device, variable, row);
    SelectItemNoCase(*this, ids.device, device);
    SelectItemNoCase(*this, ids.variable, variable);
    SelectItemNoCase(*this, ids.op, op);
    SetDlgItemText(ids.value, value);
    m_strDeviceValue[row] = value;
}

CGLIPRulePage::DeviceTermFields CGLIPRulePage::ReadDeviceRow(int row) {
    const DeviceRowIds& ids = m_deviceIds[row];
    DeviceTermFields f;
    f.device = SelectedItemText(*this, ids.device);
    f.variable = SelectedItemText(*this, ids.variable);
    f.op = SelectedItemText(*this, ids.op);
    // A type text without a code, such as that of an unknown variable, is stored as 0.
    if (!ValueTypeFromName(m_strRowType[row], f.valueType)) f.valueType = 0;
    // The value comes from the member, not from the control, so the page must have exchanged its
    // controls before this call.
    f.value = m_strDeviceValue[row];
    CheckValueText(f.valueType, f.op, f.value);
    return f;
}

void CGLIPRulePage::SetCheck(UINT id, int& member, int on) {
    member = on;
    CheckDlgButton(id, on);
}
