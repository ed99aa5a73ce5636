#pragma once
// CGLPickingHojyuuJM: the picking and replenishment job manager. This is its least form: the three
// work-time tables that worker scripts look their step durations up in, and the branch-complete
// and picking-complete reports of its workers, which it keeps. Its job making, time files, record
// and sheet come with the manager itself.
#include <vector>

#include "fw/List.h"
#include "fw/String.h"
#include "logic/jobs/GLJobManager.h"

class CGLPickingHojyuuJM : public CGLJobManager {
    KX_DECLARE_SERIAL(CGLPickingHojyuuJM)
public:
    static constexpr int kTimeTableCount = 3;

    CGLPickingHojyuuJM() = default;
    CGLElement* CreateInstance() override { return new CGLPickingHojyuuJM; }

    // A line of a time file joins table 1, 2 or 3 (pickingtime, kenpinkonpoutime, hojyuutime): its
    // comma-separated fields, field 0 the key it is filed under. Other tables take nothing.
    void AddTimeRow(int table, const CString& line);
    void ClearTimeTables();
    // The work time of the first row of the table filed under the key: with n = timeType, field
    // 2n-1 is the time in seconds and field 2n the flag; flag 0 (or no number) multiplies the time
    // by the count, any other flag takes it once. No row, a table outside 1..3, a time type whose
    // two fields the row does not both reach, or a time that is no number: 0.
    virtual float LookupWorkTime(int table, int timeType, const CString& key, int count);
    // A worker's branch of the continuous job is complete; kept in the order reported and passed
    // to the picking router first linked on "JobRequestConnect1".
    virtual int ReportBranchComplete(const CString& renzokuKubunId);
    int ReportPickingComplete(const CString& jobRequestDevice, const CString& barcode,
                              const CString& renzokuKubunId) override;

    // The reports received, as "device|barcode|id" for picking and the id for branches.
    const std::vector<CString>& GetBranchReports() const { return m_branchReports; }
    const std::vector<CString>& GetPickingReports() const { return m_pickingReports; }

private:
    std::vector<std::vector<CString>> m_timeTables[kTimeTableCount];
    std::vector<CString> m_branchReports, m_pickingReports;

public:
    // The areas the manager serves, for the picking router: its JobArea alone when it has one.
    virtual void ListServedAreas(CStringList& out);
};
