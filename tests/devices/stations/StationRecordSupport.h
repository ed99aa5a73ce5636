#pragma once
// Records of the station tests: an element's record in a file with the version header, and the
// size of its element part (where the class's own part starts).
#include <cstdint>
#include <vector>

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"

inline std::vector<uint8_t> StationRecordOf(CGLElement& element, CKorvexDoc& doc) {
    CArchive out;
    out.m_pDocument = &doc;
    out.m_bVersionHeader = true;
    element.Serialize(out);
    return out.TakeBuffer();
}

inline size_t ElementRecordSize(CGLElement& element, CKorvexDoc& doc) {
    CArchive base;
    base.m_pDocument = &doc;
    base.m_bVersionHeader = true;
    element.CGLElement::Serialize(base);
    return base.TakeBuffer().size();
}

// Reads the record into the element as a file with the version header would.
inline void ReadStationRecord(CGLElement& element, const std::vector<uint8_t>& bytes, CKorvexDoc& doc,
                              size_t* consumed = nullptr) {
    CArchive in(bytes);
    in.m_pDocument = &doc;
    in.m_bVersionHeader = true;
    element.Serialize(in);
    if (consumed) *consumed = in.GetPosition();
}
