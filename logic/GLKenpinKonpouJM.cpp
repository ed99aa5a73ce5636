/*
 * Files split time table lines in arrival order and answers time queries from the first row of the
 * asked type.
 */
#include "logic/GLKenpinKonpouJM.h"

#include <cstdlib>

#include "core/doc/AddDeviceTable.h"
#include "logic/TimeTableRows.h"

KX_IMPLEMENT_SERIAL(CGLKenpinKonpouJM, CGLJobManager, 1)

static const AddDeviceLeastForm kLeastForm("CGLKenpinKonpouJM");

void CGLKenpinKonpouJM::AddUnpackRow(const CString& line) { m_unpackRows.push_back(SplitTimeTableLine(line)); }

float CGLKenpinKonpouJM::QueryJobTime(const CString& type, int count) {
    for (const std::vector<CString>& row : m_unpackRows) {
        if (row.empty() || row[0] != type) continue;
        // The first matching row decides, even when too short. With time 12.5 and count 4, a fifth
        // field "0" gives 50, any other text 12.5.
        if (row.size() < 5) return 0.0f;
        const float time = static_cast<float>(std::atof(row[3].c_str()));
        return row[4] == "0" ? time * static_cast<float>(count) : time;
    }
    return 0.0f;
}
