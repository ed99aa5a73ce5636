#pragma once
// CGLMasterBatchController: owns the timetable of the numbered shipping batches. It groups the
// batch controllers linked to it by area (each group in ascending route order), gives each its
// first batch and start time, and whenever one reports its batch finished gives it the next batch
// of the timetable or tells it that no batch is left. At initialisation it also loads the
// program's shared shipping-order table.
#include <vector>

#include "custom/pradol/PradolController.h"

class CPradolBatchController;

class CGLMasterBatchController : public CPradolController {
    KX_DECLARE_SERIAL(CGLMasterBatchController)
public:
    static constexpr const char* kNamePrefix = "MASTER_BATCH_CONTROLLER_";
    // Batch numbers of this value or more never count as an area's batch.
    static constexpr int kBatchBound = 999;

    struct ScheduleEntry {
        CString batch;
        int startTime = 0;  // seconds after midnight
    };
    struct AreaGroup {
        int area = 0;
        std::vector<CPradolBatchController*> controllers;  // ascending route numbers
    };

    CGLMasterBatchController();
    ~CGLMasterBatchController() override;
    CGLMasterBatchController(const CGLMasterBatchController&) = delete;
    CGLMasterBatchController& operator=(const CGLMasterBatchController&) = delete;

    // The element record, int version (1; read back and ignored), then the reference links (int
    // count, name and element each). The timetable and the groups are rebuilt by initialisation.
    void Serialize(CArchive& ar) override;
    // The controller's list, then "CycleTime".
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    CGLElement* CreateInstance() override;
    // Colour 1 grey once no batch controller has batches left.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    bool IsSteppable() override { return true; }
    int EditProperties() override;
    // The timetable from the BatchData list's first entry, the shipping-order table, the groups,
    // the first batch of every area and the initialisation of every linked batch controller.
    BOOL InitializeFromFiles(CPradolController* initiator) override;

    // A deleted batch controller or initiator is forgotten.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    void RemoveReference(CGLElement* element) override;

    // The paths of the BatchData list; FALSE (with the file-open event) when it cannot be read.
    virtual BOOL ReadBatchList(std::vector<CString>& paths);
    virtual void ClearSchedule() { m_Schedule.clear(); }
    virtual void ClearAreaGroups() { m_AreaGroups.clear(); }
    // Appends the entries of the schedule file; FALSE for an empty path or an unreadable file.
    virtual BOOL ReadSchedule(const CString& path);
    virtual AreaGroup* FindAreaGroup(int area);
    virtual CString GetText() { return CString(); }
    // Every group starts from the batch: a lone controller gets it, the members of a larger group
    // get it and the entries after it, one each. FALSE without groups or for an empty batch.
    virtual BOOL StartAreas(const CString& batch, int startTime);
    // The first entry for an empty batch, else the entry after the batch's first entry; an empty
    // text (time unchanged) when there is none.
    virtual CString NextScheduleEntry(const CString& batch, int& startTime);
    virtual CString GetAreaMaxBatch(int area);
    virtual CString GetAreaMinBatch(int area);
    virtual CPradolBatchController* FindEarliestBatchController(AreaGroup& group);
    // A batch controller's batch is done: it gets the next batch, or is told to end.
    virtual BOOL OnAreaFinished(CPradolBatchController* controller);
    virtual CPradolController* GetInitiator() { return m_pInitiator; }
    virtual float GetCycleTime() { return m_fSpare7; }
    virtual void SetCycleTime(float time) { m_fSpare7 = time; }

    // "H:MM:SS" or "HH:MM:SS" as seconds after midnight.
    static int ParseStartTime(CString text);

    const std::vector<ScheduleEntry>& GetSchedule() const { return m_Schedule; }
    const std::vector<AreaGroup>& GetAreaGroups() const { return m_AreaGroups; }
    int GetActiveControllers() const { return m_nActiveControllers; }

private:
    void LogFileNotOpen(const CString& path);

    int m_nMBVersion = 1;
    int m_nActiveControllers = 0;
    CPradolController* m_pInitiator = nullptr;
    std::vector<AreaGroup> m_AreaGroups;
    std::vector<ScheduleEntry> m_Schedule;
};
