#pragma once
// Date-time texts made without the C library's printf, and a text of one fixed form that is
// remade only as far as its moment changed: a log writes the simulated moment on every line, and
// lines of one day differ only in their time of day.
#include <cstddef>
#include <string>
#include <vector>

#include "fw/DateTime.h"
#include "fw/String.h"

namespace fw {

// The calendar parts of a date-time, rounded to the nearest second.
struct DateTimeParts {
    int year, month, day, hour, minute, second;
    long long dayNumber;  // OLE day number of the calendar day (0 = 30 Dec 1899)
};

// Splits a valid date-time within 1 Jan 100 .. 31 Dec 9999 into its parts; false otherwise.
bool SplitDateTime(const COleDateTime& t, DateTimeParts& parts);
// The two halves of SplitDateTime: the moment's nearest whole second since day number 0 (false as
// above), and the parts of such a second. Two moments with one whole second have the same parts.
bool WholeSecondOf(const COleDateTime& t, long long& second);
void SplitWholeSecond(long long second, DateTimeParts& parts);

// Where a time-of-day conversion (%H, %M or %S) was written into a text: its two digits start at
// `offset`.
struct TimeFieldAt {
    size_t offset;
    char conversion;
};

// Appends the parts in the strftime-style form COleDateTime::Format reads. When `timeFields` is
// given, it receives where each time-of-day conversion was written.
void AppendDateTimeText(std::string& out, const char* format, const DateTimeParts& parts,
                        std::vector<TimeFieldAt>* timeFields = nullptr);

// COleDateTime::Format(format) of the last moment asked for, kept: a moment of the same whole second
// answers the kept text, a moment of another second of the same day rewrites only the digits of
// the time of day.
class DateTimeText {
public:
    explicit DateTimeText(const char* format) : m_format(format ? format : "") {}

    const CString& Of(const COleDateTime& moment);

private:
    std::string m_format;
    bool m_made = false;
    double m_dt = 0.0;
    int m_status = 0;
    bool m_haveDay = false;  // the text holds a valid moment: whole second m_second of day m_dayNumber
    long long m_dayNumber = 0;
    long long m_second = 0;
    std::vector<TimeFieldAt> m_timeFields;
    CString m_text;
};

} // namespace fw
