#pragma once
// CTimingDialogBar: the time bar of the main window. It shows the wall clock, the execution time,
// the simulated clock and date and the frame time (the application's tick writes them), holds the
// fixed step and the run length (0: no limit, shown as "∞"), and sends the commands of its buttons
// (reset, start, time mode, set, start time) to the command table it is given.
#include "app/InitDialogBar.h"

class CCommandTable;

class CTimingDialogBar : public CInitDialogBar {
public:
    enum : UINT {
        IDD = 305,
        IDC_FRAME_TIME = 1053,
        IDC_FIXED_STEP = 1059,
        IDC_RUN_LENGTH = 1060,
        IDC_WALL_CLOCK = 1064,
        IDC_SIM_CLOCK = 1067,
        IDC_EXECUTION_TIME = 1068,
        IDC_SIM_DATE = 1069,
        IDC_SET_FIXED_STEP = 1071,
        IDC_SET_RUN_LENGTH = 1072,
        ID_START = 32772,
        ID_RESET = 32875,
        ID_REAL_TIME = 33632,
        ID_FIXED_INTERVAL = 33633,
        ID_SET_START_TIME = 33663,
        IDS_NO_LIMIT = 12249,
    };

    explicit CTimingDialogBar(CDialog* parent = nullptr);

    // Where the buttons' commands go (the frame's table, which asks the document's first).
    void SetCommandTarget(const CCommandTable* commands) { m_pCommands = commands; }

    // The bar's data exchange, guarded against re-entry: a request made while one runs is
    // remembered (the latest wins) and carried out when that one ends; it then answers 0.
    // Saving reads "∞" in the run length as 0, and 0 is shown as "∞" afterwards.
    BOOL UpdateDataGuarded(BOOL save);
    // The run length field lost the focus: "0" is shown as "∞" and the run length becomes 0.
    void OnKillFocusRunLength();
    // Shows what the commands' update handlers answer: each button enabled, checked and captioned
    // as its command says, the fixed-step edit enabled as command 1059 says. Without a command
    // target, or for a command nobody handles, the control is disabled.
    void UpdateCommandUI();

    BOOL OnInitBar() override;
    BOOL OnCommand(UINT id) override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dFixedStep = 0.05;
    int m_nRunLength = 3600;

private:
    BOOL ExchangeOnce(BOOL save);
    void ShowZeroRunLengthAsNoLimit();

    const CCommandTable* m_pCommands = nullptr;
    int m_bInUpdate = 0;
    int m_bPendingUpdate = 0;
    int m_bPendingSave = 0;
};
