#pragma once
// Test support: the versions an element's record writes, as the Windows program reads the record
// (an archive without this program's block): the element part's, and the first field after it.
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"

inline std::pair<int, int> WrittenRecordVersions(CKorvexDoc& doc, CGLElement* e) {
    CArchive whole, elementPart;
    whole.m_pDocument = elementPart.m_pDocument = &doc;
    // References to the element itself are back-references in both.
    whole.MapObject(e);
    elementPart.MapObject(e);
    e->Serialize(whole);
    e->CGLElement::Serialize(elementPart);
    int32_t base = -1, own = -1;
    const auto& bytes = whole.GetBuffer();
    const size_t at = elementPart.GetBuffer().size();
    if (bytes.size() >= sizeof base) std::memcpy(&base, bytes.data(), sizeof base);
    if (bytes.size() >= at + sizeof own) std::memcpy(&own, bytes.data() + at, sizeof own);
    return {base, own};
}
