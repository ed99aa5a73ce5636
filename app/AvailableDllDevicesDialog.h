#pragma once
// AvailableDllDevicesDialog: dialog 150 "Available DLL Based Devices", in which the plug-in device
// chooses its library. On opening, list box 1000 lists the class name of every plug-in library in
// the program's folder; OK gives the selected name, or "NONE" when no line is selected. The result
// reads "UNKNOWN" until the dialog has been confirmed.
#include <functional>
#include <vector>

#include "fw/String.h"
#include "fw/ui/Dialog.h"

class AvailableDllDevicesDialog : public CDialog {
public:
    enum : UINT { IDD = 150, IDC_DLL_LIST = 1000 };

    // The class names come from the plug-in libraries of the folder (the program's folder when
    // none is given).
    explicit AvailableDllDevicesDialog(const CString& folder = CString(), CDialog* parent = nullptr);

    // Where the names come from (tests give their own list in place of the folder's libraries).
    void SetClassNameSource(std::function<std::vector<CString>()> source) { m_source = std::move(source); }
    const CString& GetResult() const { return m_strResult; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_strFolder;
    std::function<std::vector<CString>()> m_source;
    CString m_strResult = "UNKNOWN";
};
