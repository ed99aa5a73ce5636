/*
 * Builds the comma-separated log line from two name lookups and one format call.
 */
#include "app/EventLine.h"

namespace {
const char* const kTypeNames[] = {
#include "app/EventTypeNames.inc"
};
// Counted from the included list, so a name added there widens the accepted range by itself.
constexpr int kTypeCount = int(sizeof(kTypeNames) / sizeof(kTypeNames[0]));
} // namespace

const char* EventTypeName(int type) {
    return (type >= 0 && type < kTypeCount) ? kTypeNames[type] : "UNKNOWN_LOG,";
}

const char* EventLevelName(int level) {
    switch (level) {
    case 0: return "I,";
    case 1: return "E,";
    case 2: return "D,";
    case 3: return "S,";
    default: return "U,";
    }
}

CString FormatEventLine(int level, int type, const COleDateTime& wallTime, const COleDateTime& moment,
                        const CString& source, const CString& text) {
    CString line;
    // The level and type names bring their own commas, so none follows them here: level 1 at
    // 09:05:07 starts "E,09:05:07,". The casts hand plain character pointers to the variadic call.
    line.Format("%s%02d:%02d:%02d,%s,%f,%s%s,%s", EventLevelName(level), wallTime.GetHour(), wallTime.GetMinute(),
                wallTime.GetSecond(), (const char*)moment.Format("%m/%d/%Y %H:%M:%S"), moment.m_dt,
                EventTypeName(type), (const char*)source, (const char*)text);
    return line;
}
