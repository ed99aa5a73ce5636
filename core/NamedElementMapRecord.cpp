#include "core/NamedElementMapRecord.h"

#include <cstdint>

#include "core/GLElement.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"

namespace {

void ReadInto(CArchive& ar, CGLElement* owner, CMapStringToPtr& map, void (CGLElement::*linkBack)(CGLElement*)) {
    const int32_t count = ReadRecordInt(ar);
    if (count < 0) CArchive::Throw(CArchiveException::badIndex, "negative link count");
    ar.CheckCount(uint64_t(count), 5);
    for (int32_t i = 0; i < count; ++i) {
        const CString name = ReadRecordText(ar);
        CGLElement* linked = ar.ReadObjectOf<CGLElement>();
        // A name that links no element is not kept: every value of the map is an element.
        if (!linked) continue;
        map.SetAt(name, linked);
        (linked->*linkBack)(owner);
    }
}

} // namespace

void ReadNamedElementMap(CArchive& ar, CGLElement* owner) {
    ReadInto(ar, owner, owner->GetNamedLinks2(), &CGLElement::AddNamedLink2);
}

void ReadNamedElementMap1(CArchive& ar, CGLElement* owner) {
    ReadInto(ar, owner, owner->GetNamedLinks1(), &CGLElement::AddNamedLink1);
}
