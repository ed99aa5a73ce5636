#pragma once
// Whether two messages hold the same thing: the same headers, the same parameters by name with the
// same values, as many conditions. (Entries of a message's maps come out in hash order, newest
// first within a bucket, so a text or record written from a message read back from one may list
// them in another order.)
#include <algorithm>
#include <string>
#include <vector>

#include "core/Message.h"
#include "core/MessageValue.h"

namespace fuzz {

inline std::vector<std::string> SortedParameters(const CMessage& m) {
    std::vector<std::string> entries;
    for (POSITION pos = m.GetStartParameterPosition(); pos;) {
        CString name;
        CMessageValue* value = nullptr;
        m.GetNextParameter(pos, name, value);
        entries.push_back(name.str() + '\0' + (value ? value->ToText().str() : std::string("<null>")));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

inline bool SameMessage(const CMessage& a, const CMessage& b) {
    return a.GetGateway() == b.GetGateway() && a.GetSender() == b.GetSender() &&
           a.GetDestination() == b.GetDestination() && a.GetCommand() == b.GetCommand() &&
           a.GetReportEventName() == b.GetReportEventName() && a.GetUpdateEventName() == b.GetUpdateEventName() &&
           a.GetConditionCount() == b.GetConditionCount() && SortedParameters(a) == SortedParameters(b);
}

} // namespace fuzz
