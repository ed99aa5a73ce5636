#include "core/NamedElementMapRecord.h"

#include <cstdint>

#include "core/GLElement.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"

void ReadNamedElementMap(CArchive& ar, CGLElement* owner) {
    const int32_t count = ReadRecordInt(ar);
    if (count < 0) CArchive::Throw(CArchiveException::badIndex, "negative link count");
    ar.CheckCount(uint64_t(count), 5);
    for (int32_t i = 0; i < count; ++i) {
        const CString name = ReadRecordText(ar);
        CGLElement* linked = ar.ReadObjectOf<CGLElement>();
        owner->GetNamedLinks2().SetAt(name, linked);
        if (linked) linked->AddNamedLink2(owner);
    }
}
