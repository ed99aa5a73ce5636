/*
 * Cuts a line at its commas in one forward walk: "a,,b" gives "a", "" and "b".
 */
#include "logic/jobs/TimeTableRows.h"

std::vector<CString> SplitTimeTableLine(const CString& line) {
    std::vector<CString> fields;
    int from = 0;
    for (int comma = line.Find(',', from); comma >= 0; comma = line.Find(',', from)) {
        fields.push_back(line.Mid(from, comma - from));
        from = comma + 1;
    }
    fields.push_back(line.Mid(from));
    return fields;
}
