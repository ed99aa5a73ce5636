#include "logic/jobs/GLPickingHojyuuJM.h"

#include <cstdlib>

#include "core/doc/AddDeviceTable.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "logic/picking/GLPickingJobRequestRouter.h"
#include "logic/jobs/TimeTableRows.h"

KX_IMPLEMENT_SERIAL(CGLPickingHojyuuJM, CGLJobManager, VERSIONABLE_SCHEMA | 1)

static const AddDeviceLeastForm kLeastForm("CGLPickingHojyuuJM");

void CGLPickingHojyuuJM::AddTimeRow(int table, const CString& line) {
    if (table < 1 || table > kTimeTableCount) return;
    m_timeTables[table - 1].push_back(SplitTimeTableLine(line));
}

void CGLPickingHojyuuJM::ClearTimeTables() {
    for (auto& table : m_timeTables) table.clear();
}

float CGLPickingHojyuuJM::LookupWorkTime(int table, int timeType, const CString& key, int count) {
    if (table < 1 || table > kTimeTableCount || timeType < 1) return 0.0f;
    for (const std::vector<CString>& row : m_timeTables[table - 1]) {
        if (row.empty() || row[0] != key) continue;
        const size_t timeField = 2 * static_cast<size_t>(timeType) - 1;
        if (timeField + 1 >= row.size()) return 0.0f;
        const float time = static_cast<float>(std::atof(row[timeField].c_str()));
        const int flag = std::atoi(row[timeField + 1].c_str());
        return flag == 0 ? time * static_cast<float>(count) : time;
    }
    return 0.0f;
}

int CGLPickingHojyuuJM::ReportBranchComplete(const CString& renzokuKubunId) {
    m_branchReports.push_back(renzokuKubunId);
    POSITION pos = FindControlLink1(CGLJobRequestRouter::kRequestLinkName);
    while (pos) {
        CGLElement* e = GetNextControlLinkElement(CGLJobRequestRouter::kRequestLinkName, pos);
        if (!DynamicDownCast<CGLJobRequestRouter>(e)) continue;
        if (auto* router = DynamicDownCast<CGLPickingJobRequestRouter>(e)) router->ReportDestinationComplete(renzokuKubunId);
        break;
    }
    return 1;
}

void CGLPickingHojyuuJM::ListServedAreas(CStringList& out) {
    if (!m_strJobArea.IsEmpty()) out.AddTail(m_strJobArea);
}

int CGLPickingHojyuuJM::ReportPickingComplete(const CString& jobRequestDevice, const CString& barcode,
                                              const CString& renzokuKubunId) {
    m_pickingReports.push_back(jobRequestDevice + "|" + barcode + "|" + renzokuKubunId);
    return 1;
}
