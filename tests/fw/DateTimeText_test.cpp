#include <gtest/gtest.h>

#include <vector>

#include "fw/DateTime.h"
#include "fw/DateTimeText.h"

namespace {

COleDateTime At(int y, int mo, int d, int h, int mi, int s) { return COleDateTime(y, mo, d, h, mi, s); }

COleDateTime WithStatus(COleDateTime t, COleDateTime::DateTimeStatus status) {
    t.SetStatus(status);
    return t;
}

// Consecutive moments as a log meets them: the same moment again, later seconds of one day, a
// moment rounding over midnight, days before 1899 (whole days back, time forward), the calendar's
// ends, invalid and null moments in between and a valid day again after them.
std::vector<COleDateTime> MomentsInLogOrder() {
    const double oneSecond = 1.0 / 86400.0;
    const COleDateTime newYear = At(1998, 1, 1, 0, 0, 10);
    return {
        newYear,
        newYear,
        COleDateTime(newYear.m_dt + 0.4 * oneSecond),   // rounds to the same second
        COleDateTime(newYear.m_dt + 0.6 * oneSecond),   // the next second
        At(1998, 1, 1, 13, 59, 59),
        At(1998, 1, 1, 23, 59, 59),
        COleDateTime(At(1998, 1, 1, 23, 59, 59).m_dt + 0.6 * oneSecond),  // 2 Jan 00:00:00
        At(1998, 1, 2, 9, 8, 7),
        At(1998, 1, 1, 9, 8, 7),                          // back a day
        COleDateTime(-1.25),                              // 29 Dec 1899 06:00
        COleDateTime(-1.25 - 0.4 * oneSecond),            // the same second, counted back
        COleDateTime(-1.25 - 0.6 * oneSecond),            // 06:00:01
        COleDateTime(-1.75),                              // 29 Dec 1899 18:00
        COleDateTime(-0.5),                               // 30 Dec 1899 12:00
        At(100, 1, 1, 0, 0, 1),
        At(100, 1, 1, 0, 0, 2),
        WithStatus(At(100, 1, 1, 0, 0, 2), COleDateTime::invalid),
        WithStatus(At(100, 1, 1, 0, 0, 2), COleDateTime::null),
        COleDateTime(At(100, 1, 1, 0, 0, 2).m_dt + 0.3 * oneSecond),  // the second before them again
        At(100, 1, 1, 0, 0, 3),
        COleDateTime(3e6),                                // beyond 9999
        At(9999, 12, 31, 23, 59, 59),
        At(2004, 2, 29, 1, 2, 3),
        At(2004, 2, 29, 1, 2, 4),
    };
}

TEST(DateTimeText, ReadsAsFormatForEveryMomentInTurn) {
    for (const char* format : {"%m/%d/%Y %H:%M:%S", "%H:%M:%S", "%S%H %j %a %d %M%M %B %y %q %%", "%Y", "", "%"}) {
        fw::DateTimeText text(format);
        for (const COleDateTime& moment : MomentsInLogOrder())
            EXPECT_EQ(text.Of(moment), moment.Format(format)) << format << " at " << moment.m_dt;
    }
}

TEST(DateTimeText, YearsBelowOneThousandArePaddedAsPrintfPadsThem) {
    EXPECT_EQ(At(100, 3, 4, 5, 6, 7).Format("%Y %y %m %d %H %M %S %j"), "0100 00 03 04 05 06 07 063");
    EXPECT_EQ(At(999, 12, 31, 0, 0, 0).Format("%Y|%y|%j"), "0999|99|365");
    EXPECT_EQ(At(9999, 12, 31, 23, 59, 59).Format("%m/%d/%Y %H:%M:%S"), "12/31/9999 23:59:59");
}

} // namespace
