/*
 * Remakes the kept text by the cheapest route the new moment allows, from returning it untouched
 * to formatting it afresh. The digit offsets recorded by a full formatting serve later seconds of
 * that day. Callers get a reference to the one kept text, which the next call may change.
 */
#include "fw/DateTimeText.h"

namespace fw {

const CString& DateTimeText::Of(const COleDateTime& moment) {
    if (m_made && moment.m_dt == m_dt && int(moment.m_status) == m_status) return m_text;
    m_made = true;
    m_dt = moment.m_dt;
    m_status = int(moment.m_status);
    long long second;
    if (!WholeSecondOf(moment, second)) {
        // The recorded offsets do not belong to this text, so the next valid moment must format in
        // full.
        m_haveDay = false;
        m_text = moment.Format(m_format.c_str());
        return m_text;
    }
    // The text shows whole seconds: another moment of the same second reads the same.
    if (m_haveDay && second == m_second) return m_text;
    m_second = second;
    DateTimeParts parts;
    SplitWholeSecond(second, parts);
    std::string& text = m_text.str();
    if (m_haveDay && parts.dayNumber == m_dayNumber) {
        for (const TimeFieldAt& field : m_timeFields) {
            const int value = field.conversion == 'H' ? parts.hour : field.conversion == 'M' ? parts.minute : parts.second;
            text[field.offset] = char('0' + value / 10);
            text[field.offset + 1] = char('0' + value % 10);
        }
        return m_text;
    }
    text.clear();
    m_timeFields.clear();
    AppendDateTimeText(text, m_format.c_str(), parts, &m_timeFields);
    m_haveDay = true;
    m_dayNumber = parts.dayNumber;
    return m_text;
}

} // namespace fw
