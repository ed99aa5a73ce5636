#pragma once
// Test support: archives of a document's records in memory, with the version header as model files
// have it.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"



inline std::unique_ptr<CArchive> DocRecordWriter(CKorvexDoc* doc) {
    auto ar = std::make_unique<CArchive>();
    ar->m_pDocument = doc;
    ar->m_bVersionHeader = true;
    return ar;
}

inline std::unique_ptr<CArchive> DocRecordReader(CKorvexDoc* doc, std::vector<uint8_t> bytes) {
    auto ar = std::make_unique<CArchive>(std::move(bytes));
    ar->m_pDocument = doc;
    ar->m_bVersionHeader = true;
    return ar;
}
