#pragma once
// Fields the conveyors' model-file records share: 32-bit values read into members, and a message
// list written as an int32 count followed by the messages as objects.
#include <cstdint>

#include "core/Message.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/List.h"

// Reading appends to the list (which owns the messages).
inline void SerializeRecordMessages(CArchive& ar, CObList& list) {
    if (ar.IsStoring()) {
        ar << int32_t(list.GetCount());
        for (CObject* o : list) ar.WriteObject(o);
        return;
    }
    const int32_t n = ReadRecordInt(ar);
    if (n < 0) throw CArchiveException(CArchiveException::badCount, "negative message count");
    ar.CheckCount(uint32_t(n), 2);
    for (int32_t i = 0; i < n; ++i) list.AddTail(ar.ReadObjectOf<CMessage>());
}
