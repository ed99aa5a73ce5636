#pragma once
// CLogOptionsDlg: the log options. Shows the application's log output settings (where the logs
// of a model go, the simulation log, which events reach the event log and the pattern filter)
// and writes them back on OK; Cancel leaves them as they were. The folders are chosen only with
// the browse buttons (the host's folder picker); the pattern box keeps the eight most recently
// entered patterns, and every entry of the box becomes the filter's pattern list.
#include "app/LogPatternHistory.h"
#include "fw/String.h"
#include "fw/ui/Dialog.h"

class CLogOutputSettings;

class CLogOptionsDlg : public CDialog {
public:
    enum : UINT {
        IDD = 371,
        IDC_FOLDER_EXECUTABLE = 1847,
        IDC_FOLDER_MODEL = 1848,
        IDC_FOLDER_SPECIFIED = 1849,
        IDC_SPECIFIED_FOLDER = 1850,
        IDC_BROWSE_SPECIFIED = 1851,
        IDC_BROWSE_PROTECTED = 1852,
        IDC_PROTECTED_FOLDER = 1853,
        IDC_SIMULATION_LOG = 2098,
        IDC_LOG_MAN_CMD = 2099,
        IDC_LOG_DEVICE_DATA = 2100,
        IDC_PATTERN_FILTER = 2101,
        IDC_OUTPUT_ON_MATCH = 2102,
        IDC_OUTPUT_ON_MISMATCH = 2103,
        IDC_LOG_ADD_ELEMENT = 2105,
        IDC_LOG_DELETE_ELEMENT = 2106,
        IDC_LOG_OTHER_EVENTS = 2107,
        IDC_PATTERNS = 2108,
        IDS_BROWSE_TITLE = 12252,
        // The main menu's command that opens the dialog on the application's settings.
        ID_LOG_OPTIONS = 32850,
    };

    explicit CLogOptionsDlg(CLogOutputSettings& settings, CDialog* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT id) override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The pattern box lost the focus or drops its list down: its edit text is taken into the
    // history. A host that reports neither leaves it to the next input elsewhere, or OK.
    void OnPatternBoxLeft();

    const CLogPatternHistory& GetPatternHistory() const { return m_history; }

protected:
    void OnUserInput(UINT id) override;

private:
    void OnPatternFilterClicked();
    void Browse(CString& folder, UINT editId);
    void ShowPatterns();
    void EnablePatternControls();

    CLogOutputSettings& m_settings;
    int m_nPatternFilter = 0;
    CString m_strSpecifiedFolder;
    CString m_strProtectedFolder;
    CLogPatternHistory m_history;
    bool m_bPatternBoxTouched = false;  // input went to the pattern box since it was last taken

    // Exchanged with the settings.
    int m_nFolderChoice = 0;
    int m_bSimulationLog = 1;
    int m_bLogManCmd = 1;
    int m_bLogDeviceData = 1;
    int m_bLogAddElement = 1;
    int m_bLogDeleteElement = 1;
    int m_bLogOtherEvents = 1;
    int m_nPatternMode = 0;
};
