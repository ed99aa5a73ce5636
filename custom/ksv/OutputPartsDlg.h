#pragma once
// COutputPartsDlg: the modal dialog 327 "输出部件" in which the planner pairs the parts leaving a
// processing machine with its output sections. It works as the input-parts dialog does, on the
// output sections and the machine's output pairs, changed at once.
#include "devices/conveyors/sections/InputPartsDlg.h"

class COutputPartsDlg : public CInputPartsDlg {
public:
    enum : UINT { IDD = 327 };
    static constexpr const char* kPartColumn = "出力パーツ";
    static constexpr const char* kSectionColumn = "アウトプットセクション";

    explicit COutputPartsDlg(CDialog* parent = nullptr)
        : CInputPartsDlg(IDD, 1, "输出部件", "输出部件：", "输出部件：", kPartColumn, kSectionColumn, parent) {}
};
