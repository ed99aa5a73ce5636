#pragma once
// CGLBatchDeviceManager: the element that reads a schedule of batches from a comma-separated
// file, hands the rows to the batch devices and batch operators linked to it under
// "BatchScheduleControl", sets the run's start to the earliest planned start, and writes one
// result line for every batch reported finished into a numbered result file beside the schedule.
#include <fstream>
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "fw/List.h"

class CGLBatchDeviceManager : public CGLElement {
    KX_DECLARE_SERIAL(CGLBatchDeviceManager)
public:
    static constexpr const char* kLinkName = "BatchScheduleControl";

    CGLBatchDeviceManager() = default;
    ~CGLBatchDeviceManager() override;

    int Init() override;
    BOOL Reset() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    // The sheet "IP Device Manager Parameters": data file (csv), size, colour, visibility.
    int EditProperties() override;
    // A double click starts linking devices to the manager under "BatchScheduleControl" in the
    // active view; no sheet opens.
    BOOL OpenView() override;
    // A box of its length, height and width in colour 1.
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Neither is offered: each says so and does nothing.
    CGLElement* CreateInstance() override;
    void Copy(CGLElement* target) override;
    // After the base: the version (ignored on loading), then the rows.
    void Serialize(CArchive& ar) override;

    // A batch reports finished: the row with that ID is written to the result file with the
    // actual start and end.
    virtual void LogFinishedRow(const CString& id, const CString& actualStart, const CString& actualEnd);
    CString GetDataFileName() { return m_strDataFileName; }
    void SetDataFileName(const CString& name) { m_strDataFileName = name; }
    // "DataFileName" written by a message: only a relative name that stays inside the model's
    // folder is taken; any other is refused and logged.
    void SetDataFileNameParam(CString name);
    // Reads the rows from the data file; with rows, the run starts at the earliest planned start.
    virtual void ReadScheduleFile();
    // The next numbered result file beside the data file; empty without a data file.
    virtual CString MakeResultFileName();
    virtual BOOL OpenResultFile();
    virtual void CloseResultFile();
    // Every batch device and batch operator linked under the name takes the rows.
    virtual void DistributeSchedule(const CString& name);

    // The rows; the manager owns them (a row is appended as a copy).
    CObList& GetRows() { return m_Rows; }
    void AddRow(const CStringArray& row);
    bool IsResultOpen() const { return m_bResultOpen != 0; }


protected:
    // The data file's path: a relative name counts from the model's folder.
    CString DataFilePath();
    bool WriteResultLine(const CStringArray& row);
    void LogFileError(const CString& text);

    CObList m_Rows{10};
    CString m_strDataFileName = "ScheduleData.csv";
    std::unique_ptr<std::ofstream> m_ResultFile;
    int m_bResultOpen = 0;
    int m_nVersion = 1;
};

class CParameterSheetBuilder;
// The type's defaults of such a box in a section of the settings file: length, height, width and
// colour 1 written; the same and colour 2 read (a missing key receives the current value).
void WriteBoxDefaults(CGLElement* element, const CString& section, const CString& file);
void ReadBoxDefaults(CGLElement* element, const CString& section, const CString& file);

// The first schedule manager linked to the element under "BatchScheduleControl", or null.
CGLBatchDeviceManager* FindScheduleManager(CGLElement* element);
// Empties `to` and appends a copy of every string array of `from`.
void CopyStringArrayList(CObList& to, const CObList& from);
// "yy/mm/dd hh:mm" with the century put in front (19 above 83, else 20), as "%m/%d/%Y %H:%M:%S".
CString ExpandScheduleDate(const CString& text);
// A date-time text as "yy/mm/dd hh:mm".
CString ShortScheduleDate(const CString& text);
