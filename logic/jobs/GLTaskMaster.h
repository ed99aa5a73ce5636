#pragma once
// CGLTaskMaster: the order-driven task master. An order scheduler linked on its "ControlConnect1"
// port hands it an order; it makes one job request per picking list of the order's sections meant
// for it and runs them with its workers as the picking job manager does, whose job files, workers,
// scripts and parameters it keeps. When its queue runs dry it tells the scheduler, which hands it
// the next order. Its workers write work-log lines naming its job process code (work process
// division) and its work-log code (log analysis code). The sheet and its extension page are in
// GLTaskMasterSheet.cpp.
#include <initializer_list>

#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "logic/jobs/GLBypassPickingJM.h"

class COrderListAttr;
class COrderSection;

// One work-log code and its text.
struct WorkLogCode {
    const char* code;
    const char* text;
};

class CGLTaskMaster : public CGLBypassPickingJM {
    KX_DECLARE_SERIAL(CGLTaskMaster)
public:
    enum { kTaskMasterArchiveVersion = 4, kRecordColumns = 15, kRecordFields = 16, kWorkLogCodeCount = 53 };
    static constexpr const char* kDefaultsSection = "XML TM";
    static constexpr const char* kWorkerDefaultsSection = "XML TM Worker";

    CGLTaskMaster();
    CGLElement* CreateInstance() override { return new CGLTaskMaster; }

    // ---- Element operations ----------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    // The picking manager's reset; the current order maps are forgotten.
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    // Builds the jobs of the order held under the id; 1 when a section of it was meant for this
    // task master, 0 otherwise (also for an unknown order or without an order database).
    int ReadDataFile(CString orderId) override;
    void SyncDefaultParameters(int write) override { LoadSaveDefaults(write); }

    // ---- Job manager operations --------------------------------------------------------------
    // The job of one request: the request's variables, then job file 1 (with @@PickingList the
    // record text of the request's picking list), 2 or 3. Other job types start nothing.
    bool StartNextJob(CGLElement* worker, CJobInfo* request) override;
    // The record text of the picking list (empty when the list is unknown).
    CString GetPickingListText(CString key) override { return BuildRecordText(key); }

    // ---- Own operations ------------------------------------------------------------------------
    // The stored defaults in the profile file: read (0) or written (1), sections "XML TM" and
    // "XML TM Worker".
    virtual void LoadSaveDefaults(int save);
    virtual CString GetLogAnalysisCode() { return m_strWorkLogCode; }
    virtual void SetLogAnalysisCode(const CString& code) { m_strWorkLogCode = code; }
    virtual CString GetWorkProcessDivision() { return m_strJobProcessCode; }
    virtual void SetWorkProcessDivision(const CString& division) { m_strJobProcessCode = division; }
    virtual CString GetJobSequenceNoText() { return FormatString("%d", m_nJobSequenceNo); }
    virtual void SetJobSequenceNoText(const CString& text) { m_nJobSequenceNo = atoi(text.c_str()); }
    CString FormatFloat(float value) override { return FormatString("%-f", double(value)); }
    // The record rows of the picking list (one per order line of the list in the current section,
    // 15 columns each) appended to rows; 0 when the list is not in the current section.
    virtual int BuildRecordRows(CObList& rows, const CString& pickingListNo);
    // "*", then every column followed by ":", then ":" until 16 fields are closed, per row.
    virtual CString RowsToText(const CObList& rows);
    // The rows of the picking list as text (the rows are deleted); empty for an unknown list.
    virtual CString BuildRecordText(const CString& pickingListNo);

    // The work-log codes and their texts, in table order (53 pairs), and the text of one code
    // (null for a code that is none of them).
    static const WorkLogCode* GetWorkLogCodes();
    static const char* FindWorkLogText(const CString& code);

    // ---- Members, in declaration order -------------------------------------------------------
    CString m_strWorkLogCode = "LOGCD000";
    CString m_strJobProcessCode = "00";
    // The maps of the section chosen last; they point into the order database and are not owned.
    const CMapStringT<CObList*>* m_pCurrentOrderLines = nullptr;
    const CMapStringT<COrderListAttr*>* m_pCurrentListAttrs = nullptr;
    int m_nJobSequenceNo = 1;
    int m_nArchiveVersion = kTaskMasterArchiveVersion;

private:
    // The sections of the list that are meant for this task master: the first one sets the current
    // maps; in direct mode the sections with a fitting process code queue one request per list.
    bool ScanSections(CObList& sections, bool emptyTargetMatches, std::initializer_list<const char*> processCodes,
                      bool withDestination, const CString& batchId);
    void QueueListRequest(const CString& pickingListNo, const CString& batchId, const COrderListAttr* attributes,
                          bool withDestination);
    // The first order scheduler linked on "ControlConnect1", or null.
    CGLElement* FindLinkedScheduler();
    // While the picking manager's defaults are set, the profile is left alone.
    int m_bSkipProfile = 0;
};
