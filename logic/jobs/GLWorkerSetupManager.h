#pragma once
// CGLWorkerSetupManager: staffs the job managers linked to it on "ControlConnect1" from a worker
// setup file. Applying its sheet resets every linked job manager, removes its workers and creates
// one instruction-list worker per file line whose job area, job type, job process, floor (1-based)
// and warehousing type are the manager's; lines no manager takes are reported in the event log.
// It does nothing during the run.
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "fw/String.h"

class CGLJobManager;

// One line of a worker setup file: six comma-separated texts, taken as they stand.
struct WorkerSetupEntry {
    CString jobArea;
    CString jobType;
    CString jobProcess;
    CString floor;
    CString warehousingType;
    CString employeeCode;

    // Fields 1 to 6 fill the entry in order; further fields are ignored, missing ones stay empty.
    void AssignFields(const CStringArray& fields);
};

class CGLWorkerSetupManager : public CGLElement {
    KX_DECLARE_SERIAL(CGLWorkerSetupManager)
public:
    static constexpr const char* kNoFile = "*.dat";
    static constexpr const char* kNamePrefix = "WORKER_SETUP_MANAGER_";

    CGLWorkerSetupManager() { CGLWorkerSetupManager::Init(); }
    ~CGLWorkerSetupManager() override;

    // ---- Element operations ----------------------------------------------------------------
    // The element's record, the format version and the setup file's name.
    void Serialize(CArchive& ar) override;
    // The element's list without the third colour.
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Not offered: a message box says so and nothing is created.
    CGLElement* CreateInstance() override;
    // Every opening starts without a chosen file.
    int EditProperties() override;
    // Applies the setup (ApplySetup); answers 1 whatever it gives.
    int ApplyProperties() override;
    // Nothing to do during a run: the document's passes leave it out.
    bool IsSteppable() override { return false; }

    // ---- Own operations ------------------------------------------------------------------------
    // Reads the file, staffs the linked job managers and reports the lines left. 0 when no file is
    // chosen (the managers stay as they are) or the file cannot be opened; else 1.
    int ApplySetup();
    // The entries of the setup file in place of those held; 0 when it cannot be opened.
    int LoadSetupFile();
    void ClearEntries() { m_entries.clear(); }
    void ParseSetupLine(WorkerSetupEntry& entry, const CString& line);
    // The i-th element linked on "ControlConnect1" when it is a job manager, else null.
    CGLJobManager* GetLinkedJobManager(int index);
    // Resets the manager, removes its workers and creates one worker per matching entry (each
    // entry is used once).
    void CreateWorkersForJobManager(CGLJobManager* manager);
    // A new worker beside the manager at the program-wide setup placement offset, taken in with
    // the employee code, at home there, linked both ways under "WorkerLink".
    CGLElement* CreateWorker(CGLJobManager* manager, const CString& employeeCode);
    void ReportUnmatchedEntries();

    CString GetSetupFile() const { return m_strSetupFile; }
    void SetSetupFile(const CString& path) { m_strSetupFile = path; }
    const std::vector<std::unique_ptr<WorkerSetupEntry>>& GetEntries() const { return m_entries; }

private:
    int32_t m_nFormatVersion = 1;
    CString m_strSetupFile = kNoFile;
    std::vector<std::unique_ptr<WorkerSetupEntry>> m_entries;
};
