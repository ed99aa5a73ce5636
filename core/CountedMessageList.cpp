/*
 * One function serves both directions: storing writes the count and then the references, while
 * reading checks the count before the loop relies on it.
 */
#include "core/CountedMessageList.h"

#include <cstdint>
#include <memory>

#include "core/Message.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"

void SerializeCountedMessages(CArchive& ar, CObList& list, NullMessage null) {
    if (ar.IsStoring()) {
        ar << int32_t(list.GetCount());
        for (CObject* message : list) ar.WriteObject(message);
        return;
    }
    const int32_t n = ReadRecordInt(ar);
    if (n < 0) CArchive::Throw(CArchiveException::badCount, "negative message count");
    ar.CheckCount(uint32_t(n), 2);
    for (int32_t i = 0; i < n; ++i) {
        // Messages appended before a later throw stay in the list, so a failed read leaves it
        // partly filled.
        std::unique_ptr<CMessage> message;
        ReadMessagePointer(ar, message);
        if (!message && null == NullMessage::Refused)
            CArchive::Throw(CArchiveException::badIndex, "null reference in a list");
        if (message) list.AddTail(message.release());
    }
}
