#pragma once
// CBatchDeviceParameterDlg: the variables page of the batch device's sheet. Least form: the page
// stands in the sheet under its caption; its rows come with the variable editing.
#include "fw/ui/PropertyPage.h"

class CBatchDeviceParameterDlg : public CPropertyPage {
public:
    static constexpr UINT IDD = 257;
    CBatchDeviceParameterDlg() : CPropertyPage(IDD, "参数对话框 ") {}
};
