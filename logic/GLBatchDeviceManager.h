#pragma once
// CGLBatchDeviceManager: the element that hands a batch schedule to the batch devices linked to it
// under "BatchScheduleControl" and keeps the result of every batch a device reports finished.
// Least form: the schedule rows (owned CStringArray objects, 9 columns), their distribution to
// linked batch devices, and the finished batches reported, kept in order; reading the schedule
// file and writing the result files come with the rest of the manager.
#include <vector>

#include "core/GLElement.h"
#include "fw/List.h"

class CGLBatchDeviceManager : public CGLElement {
    KX_DECLARE_SERIAL(CGLBatchDeviceManager)
public:
    static constexpr const char* kLinkName = "BatchScheduleControl";

    CGLBatchDeviceManager() = default;
    ~CGLBatchDeviceManager() override;

    // After the base: the version (ignored on loading), then the rows.
    void Serialize(CArchive& ar) override;

    // A batch device reports a finished batch: kept when a row has that ID in column 0.
    virtual void LogFinishedRow(const CString& id, const CString& actualStart, const CString& actualEnd);
    // Every batch device linked under the name takes the rows meant for it.
    virtual void DistributeSchedule(const CString& name);

    // The rows; the manager owns them (a row is appended as a copy).
    CObList& GetRows() { return m_Rows; }
    void AddRow(const CStringArray& row);

    struct FinishedRow {
        CString id, actualStart, actualEnd;
    };
    const std::vector<FinishedRow>& GetFinishedRows() const { return m_finished; }

protected:
    CObList m_Rows{10};
    int m_nVersion = 1;
    std::vector<FinishedRow> m_finished;
};

// The first schedule manager linked to the element under "BatchScheduleControl", or null.
CGLBatchDeviceManager* FindScheduleManager(CGLElement* element);
