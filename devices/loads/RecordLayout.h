// Which layout a device record takes in the archive at hand: the current one (model files with the
// version header, and every file written) or the legacy one of older files.
#pragma once

#include <cstdint>

#include "core/TextHelpers.h"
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

// One field of a source's record, written or read by the archive's direction: a 32-bit integer, a
// raw float, a text.
inline void RecordInt(CArchive& ar, int& value) {
    if (ar.IsStoring()) {
        ar << int32_t(value);
    } else {
        int32_t v = 0;
        ar >> v;
        value = v;
    }
}
inline void RecordFloat(CArchive& ar, float& value) {
    if (ar.IsStoring()) ar << value;
    else ar >> value;
}
inline void RecordString(CArchive& ar, CString& value) {
    if (ar.IsStoring()) ar << value;
    else ar >> value;
}
// A file path: written relative to the folder of the model file when the document has one; read
// as stored, and resolved against that folder when resolve is set.
inline void RecordPath(CArchive& ar, CString& path, bool resolve) {
    CKorvexDoc* doc = RecordDocument(ar);
    const CString base = doc ? doc->GetPathName() : CString();
    if (ar.IsStoring()) {
        CString stored = path;
        if (!stored.IsEmpty() && !base.IsEmpty()) MakePathRelativeTo(stored, base);
        ar << stored;
        return;
    }
    ar >> path;
    if (resolve && !path.IsEmpty() && !base.IsEmpty()) ResolvePathRelativeTo(path, base);
}
