#pragma once
// CCounterDialog: watches and sets the 32 counters of an intelligent point while the model runs.
// Four rows each choose a counter and show its current value, refreshed every second, and take a
// value to set. The dialog reads and writes the counters through links the point gives it; Return
// and Escape only hide the window (its timer goes on), and the rule editor shows it again.
#include "fw/ui/Dialog.h"

class CCounterDialog : public CDialog {
public:
    enum : UINT {
        IDD = 178,
        IDC_SET_VALUE = 1141,
        IDC_RESET_ALL = 1142,
        kRefreshTimer = 1,
        kRefreshMs = 1000,
    };
    static constexpr int kCounterCount = 32;
    static constexpr int kRowCount = 4;
    // The controls of one row: counter list, current value (read-only), set value.
    struct RowIds {
        UINT counter, current, set;
    };
    static const RowIds kRows[kRowCount];

    explicit CCounterDialog(CDialog* parent = nullptr);

    // Links to the point's counters (not owned).
    void SetCounterLinks(int* counters);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT id) override;
    // Return and Escape hide the window.
    void OnOK() override { Hide(); }
    void OnCancel() override { Hide(); }

    void OnSetValue();
    void OnResetAll();
    void RefreshCurrentValues();

    // Shows the window: creates it the first time, shows it again after Return or Escape.
    void ShowCounters(CDialog* parent);
    bool IsShown() const { return IsOpen() && m_bShown; }

    int m_nCurrent[kRowCount] = {};
    int m_nSet[kRowCount] = {};

private:
    void Hide();
    // The counter a row's list selects; null without a selection.
    int* SelectedCounter(int row) const;

    int* m_pCounters = nullptr;
    bool m_bShown = false;
};
