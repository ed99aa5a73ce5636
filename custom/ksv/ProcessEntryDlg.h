#pragma once
// CProcessEntryDlg: the modal dialog 328 "登录程序" in which the planner defines the processes of a
// KSV processing machine: which parts go in and how many, which come out and how many, and the
// processing time. It works on the machine's process list directly: what "登录" (register) and
// "删除" (delete) do stays, whatever button closes the dialog; rows set but not registered are
// dropped.
#include <memory>
#include <vector>

#include "devices/conveyors/sections/PartSectionPair.h"
#include "fw/List.h"
#include "fw/String.h"
#include "fw/ui/Dialog.h"

class CMachineProcess;

class CProcessEntryDlg : public CDialog {
public:
    enum : UINT {
        IDD = 328,
        IDC_PARTS_LIST = 1000,
        IDC_INPUT_MODE = 1004,
        IDC_OUTPUT_MODE = 1005,
        IDC_REGISTER = 1151,
        IDC_DELETE = 1449,
        IDC_SET = 1450,
        IDC_PART = 1895,
        IDC_PROCESS = 1897,
        IDC_QUANTITY = 1898,
        IDC_PROCESS_TIME = 1899,
        IDC_MODE_GROUP = 1900,
    };
    static constexpr const char* kNewEntry = "新規";
    static constexpr const char* kNameColumn = "パーツ名";
    static constexpr const char* kInputColumn = "入力個数";
    static constexpr const char* kOutputColumn = "出力個数";

    // One row of the list: a part with its input and output counts.
    struct Row {
        CString name;
        int inputCount = 0;
        int outputCount = 0;
    };
    // A column of the list view: its header, alignment (0 left, 2 centred) and width.
    struct Column {
        CString text;
        int format = 0;
        int width = 0;
    };

    explicit CProcessEntryDlg(CDialog* parent = nullptr);
    ~CProcessEntryDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSet();
    void OnRegister();
    void OnDelete();
    // The process combo box closed up on an entry.
    void OnProcessChosen();
    void OnMode(int mode);

    const std::vector<Row>& GetRows() const { return m_rows; }
    const std::vector<Column>& GetColumns() const { return m_columns; }
    // The definition being edited; null for none.
    CMachineProcess* GetEditedProcess() const { return m_pProcess; }

    int m_nProcessNo = 0;
    int* m_pNextProcessNo = nullptr;
    CObList* m_pProcesses = nullptr;  // CMachineProcess, owned by the machine
    PartSectionPairList* m_pInputMap = nullptr;
    PartSectionPairList* m_pOutputMap = nullptr;
    int m_nQuantity = 0;
    float m_fProcessTime = 0.0f;
    int m_nMode = 0;

private:
    void FillParts();
    void RefreshList();
    void AddRow(const Row& row);
    void ShowRow(int index);
    CMachineProcess* FindProcess(int number) const;
    // Lets go of the definition being edited (a new one not registered is deleted).
    void ForgetEdited();

    CMachineProcess* m_pProcess = nullptr;
    // A new definition not yet in the machine's list.
    std::unique_ptr<CMachineProcess> m_pNewProcess;
    std::vector<Row> m_rows;
    std::vector<Column> m_columns;
};
