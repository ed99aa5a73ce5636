#pragma once
// CBatchDeviceDlg: the schedule page of the batch device's sheet. Least form: the page stands in
// the sheet under its caption; its rows come with the schedule editing.
#include "fw/ui/PropertyPage.h"

class CBatchDeviceDlg : public CPropertyPage {
public:
    static constexpr UINT IDD = 256;
    CBatchDeviceDlg() : CPropertyPage(IDD, "开始退出") {}
};
