#pragma once
// CGLBatchOperator: the element that starts picking batches. It keeps a list of batches (batch
// files whose names carry batch number, area, picking kind and terminal); every step it offers
// each waiting batch whose start condition holds to the job managers and routers linked on
// "ControlConnect1", hands it to the load sources on "ControlConnect2" or to the
// automated-warehouse host on "TargetDeviceConnect2", and logs the start. The devices that took
// a batch report back; when all have, the batch is finished, logged, reported to a linked
// schedule manager and announced to the linked devices.
#include <vector>

#include "core/GLElement.h"
#include "fw/List.h"

class CGLBatchOperatorInfo;

class CGLBatchOperator : public CGLElement {
    KX_DECLARE_SERIAL(CGLBatchOperator)
public:
    static constexpr const char* kNamePrefix = "BATCH_OPERATOR_";
    static constexpr const char* kDefaultsSection = "CGLBatchOperator";

    CGLBatchOperator() = default;
    ~CGLBatchOperator() override;

    // ---- Element operations -------------------------------------------------------------------
    int Init() override;
    // Empties the folder and both batch lists and resets the devices on "ControlConnect1".
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    // The common parameter groups without power, speed, barcode, colours 2 and 3 and form.
    void BuildGroupedParameterList(CPtrList* list) override;
    // A flat box of its length, 0.2 x its height and its width in colour 1.
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The sheet "CGLBatchOperator": size, colour 1 and visibility, shown modeless.
    int EditProperties() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Not offered: says so and makes nothing.
    CGLElement* CreateInstance() override;
    // The type's defaults in the "CGLBatchOperator" section of the settings file.
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    // Length, height, width and colour 1.
    void WriteDefaults(const CString& section, const CString& file);
    // Length, height, width and colours 1 and 2 (a missing key receives the current value).
    void ReadDefaults(const CString& section, const CString& file);

    // ---- Reports from the devices -------------------------------------------------------------
    // A device took the batch of that path on its own (a router starting a queued batch).
    void OnBatchTaken(const CString& path, CGLElement* device);
    // A device has done its part of the running batch with this number (and area; empty: any).
    // The batch finishes when no device is left waiting, or when a picking router reports. 1.
    int FinishBatchByTwoKeys(const CString& batchNo, const CString& area, CGLElement* requester);
    // As above for the running batch of all four keys; it finishes at once, and every device on
    // both control connections hears of it. 1.
    int FinishBatchByFourKeys(const CString& batchNo, const CString& area, const CString& picking,
                              const CString& terminal, CGLElement* requester);

    // The reports received, in order (the requester's name with the keys as given).
    struct FourKeyRequest {
        CString batchId, workingArea, workType, batchProcessId;
        CString deviceName;
    };
    const std::vector<FourKeyRequest>& GetFourKeyRequests() const { return m_fourKeyRequests; }

    // ---- Batches ------------------------------------------------------------------------------
    // Starts every waiting batch whose start condition holds (once each).
    void ProcessWaitingBatches();
    // Offers the batch to the devices on "ControlConnect1"; running when one took it.
    void DispatchBatch(CGLBatchOperatorInfo* entry);
    // Hands the batch to the load sources on "ControlConnect2".
    void DispatchBatchToSources(CGLBatchOperatorInfo* entry);
    // Sets the end time and writes the entry's schedule row as finished.
    void ReportBatchFinished(CGLBatchOperatorInfo* entry);
    // Every device on "ControlConnect1", then on "ControlConnect2", hears that the batch is over.
    void NotifyBatchFinished(const CString& path);
    // Whether a start condition holds now: empty; a date-time or time of day that has passed; a
    // reference to a finished batch; a reference and a time joined by "|" or "&".
    bool IsStartConditionMet(const CString& text);
    // A finished batch of this operator matches the reference (up to four keys).
    bool EvaluateBatchReference(const CString& reference);
    // A schedule manager is linked and its rows are here.
    bool IsScheduled();
    // Offers a batch file to one device (its batch start with the title's fields); its answer.
    int OfferBatch(CGLElement* device, const CString& path);
    CString FormatSimulatedTime();

    // The manager's rows, copied.
    void SetScheduleRows(const CObList& rows);
    CObList& GetScheduleRows() { return m_scheduleRows; }
    CObList& GetBatchList() { return m_batchList; }
    CObList& GetFileEntryList() { return m_fileEntryList; }
    // Appends an entry (owned).
    void AddBatch(CGLBatchOperatorInfo* entry);
    const CString& GetBatchFolder() const { return m_strBatchFolder; }
    void SetBatchFolder(const CString& folder) { m_strBatchFolder = folder; }
    int GetStartNow() const { return m_bStartNow; }
    void SetStartNow(int v) { m_bStartNow = v; }

    // ---- Indexed access (0-based; a bad index reads empty or 0 and writes nothing) -------------
    CGLBatchOperatorInfo* GetBatchInfo(int index);
    CString GetBatchNo(int index);
    CString GetAreaNo(int index);
    CString GetPicking(int index);
    CString GetTerminal(int index);
    int GetStartTimeEnabled(int index);
    void SetStartTimeEnabled(int index, int value);
    CString GetStartTime(int index);
    void SetStartTime(int index, CString value);
    int GetBatchStatus(int index);
    // Switches a batch only between unspecified (0) and waiting (1).
    void SetBatchStatus(int index, int value);
    int GetBatchCount();
    void IgnoreText(int /*index*/, CString /*value*/) {}

    // A height of 0 becomes 1.0, a length of 0 0.8, a width of 0 1.0.
    void FixDimensions();
    // The world position the element base keeps ("XworldPosition" ...); the operator does not
    // use it otherwise.
    float GetWorldPositionX() { return m_fRefPointX; }
    void SetWorldPositionX(float v) { m_fRefPointX = v; }
    float GetWorldPositionY() { return m_fRefPointY; }
    void SetWorldPositionY(float v) { m_fRefPointY = v; }
    float GetWorldPositionZ() { return m_fRefPointZ; }
    void SetWorldPositionZ(float v) { m_fRefPointZ = v; }

private:
    std::vector<CGLElement*> LinkedElements(const char* connectionName);
    void LogBatchEvent(int level, int eventType, CGLElement* source, const CGLBatchOperatorInfo& entry,
                       const CString& time);
    // The waiting entry's condition, parsed again only when its text changed.
    bool IsEntryDue(CGLBatchOperatorInfo* entry);
    // After loading: each entry made from a schedule row finds its row again.
    void RelinkScheduleRows();
    void DeleteEntries();

    CObList m_batchList{10};
    CObList m_fileEntryList{10};
    int m_nVersion = 4;
    CString m_strBatchFolder;
    int m_bStartNow = 0;
    CObList m_scheduleRows{10};

    std::vector<FourKeyRequest> m_fourKeyRequests;

    // ---- The batch job command (33186 of the pop-up): the batch lists and their dialogs --------
public:
    // Finds the batch folder (asking for a file when there is none), brings the batch list up to
    // date with the folder or the schedule, shows the batch start dialog and starts at once what
    // is due when it closes with its start button. FALSE when it ended early or was cancelled.
    BOOL OpenBatchList();
    // Appends folder + name of every batch file in the folder whose name matches the pattern
    // ("*.csv", letter case aside), in file name order; a relative folder is one in the document's
    // model folder. FALSE when nothing matches at all.
    static BOOL ListBatchFiles(const CKorvexDoc* document, CString folder, CString pattern, CStringList& paths);
    // Entries whose file is gone leave the list (deleted); the paths the list knows leave the
    // path list, which keeps only new files.
    static void MergeBatchFiles(CStringList& paths, CObList& entries);
    // An unspecified entry for each batch file path (title fields; for the area "nn" the areas
    // read from the file), appended. FALSE only when an entry cannot be made.
    static BOOL AppendBatchList(CKorvexDoc* document, CStringList& paths, CObList& entries);
    // As AppendBatchList after deleting every entry.
    static BOOL BuildBatchList(CKorvexDoc* document, CStringList& paths, CObList& entries);
    // Batch entries whose file is gone lose their file fields (and stay); file entries whose file
    // is gone are deleted. 1.
    static int SyncScheduledBatchList(CKorvexDoc* document, CStringList& paths, CObList& batchList,
                                      CObList& fileEntries);
    // One entry per schedule row of 6 or 9 columns (name, planned start and end; a 9-column row's
    // column 6 names the batch file by title). FALSE at a row of another size.
    static BOOL BuildScheduledBatchList(CKorvexDoc* document, CObList& scheduleRows, CObList& batchList,
                                        CObList& fileEntries);
    // The path of the first file entry whose title is the text.
    static BOOL FindBatchFileByTitle(CString title, CObList& fileEntries, CString& path);
    // Schedule names that occur more than once get "-1", "-2" ... in list order.
    static void NumberDuplicateNames(CObList& entries);

private:
    // Asks for a batch file; its folder becomes the batch folder. FALSE when cancelled.
    BOOL AskBatchFolder();
};
