/*
 * Lets a plug-in device ask the user which class to load. A namespace-scope object registers
 * ChooseClass during static initialisation; when called, it runs the dialog modally, OnInitDialog
 * fills the list and OnOK turns the selected line into the result.
 */
#include "app/AvailableDllDevicesDialog.h"

#include "comm/DevicePluginChooser.h"
#include "comm/DevicePluginLibrary.h"

namespace {

// How a plug-in device asks which class to load.
int ChooseClass(CString& className) {
    AvailableDllDevicesDialog dialog;
    if (dialog.DoModal() != IDOK) return IDCANCEL;
    // Written only after OK, so a cancelled dialog leaves the caller's text as it was.
    className = dialog.GetResult();
    return IDOK;
}

struct RegisterChooser {
    RegisterChooser() { RegisterDevicePluginChooser(ChooseClass); }
} const kRegisterChooser;

}  // namespace

AvailableDllDevicesDialog::AvailableDllDevicesDialog(const CString& folder, CDialog* parent)
    : CDialog(IDD, parent), m_strFolder(folder) {
    SetWindowText("Available DLL Based Devices");
    AddControl(IDC_DLL_LIST, ControlKind::List, "");
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

BOOL AvailableDllDevicesDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    std::vector<CString> names;
    // A source set before the dialog opens replaces the folder listing, even when it gives no
    // names.
    if (m_source) names = m_source();
    else names = ListDevicePluginClassNames(m_strFolder.IsEmpty() ? CDevicePluginLibrary::GetPluginFolder() : m_strFolder);
    ResetContent(IDC_DLL_LIST);
    for (const CString& name : names) AddItem(IDC_DLL_LIST, name);
    return TRUE;
}

void AvailableDllDevicesDialog::OnOK() {
    int selected = GetCurSel(IDC_DLL_LIST);
    m_strResult = selected >= 0 ? GetItemText(IDC_DLL_LIST, selected) : CString("NONE");
    EndDialog(IDOK);
}
