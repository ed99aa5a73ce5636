// Which layout a device record takes in the archive at hand: the current one (model files with the
// version header, and every file written) or the legacy one of older files.
#pragma once

#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"

// TRUE for the current record layout: the reading or writing document decides; an archive without a
// document follows its own flag.
inline bool UsesCurrentRecordLayout(const CArchive& ar) {
    if (auto* doc = DynamicDownCast<CKorvexDoc>(ar.m_pDocument)) return doc->UsesCurrentMessageLayout() != 0;
    return ar.m_bVersionHeader;
}

// The document the archive reads into or writes from, or null.
inline CKorvexDoc* RecordDocument(const CArchive& ar) { return DynamicDownCast<CKorvexDoc>(ar.m_pDocument); }
