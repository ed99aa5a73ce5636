// Which layout a device record takes in the archive at hand: the current one (model files with the
// version header, and every file written) or the legacy one of older files.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "fw/Archive.h"

class CKorvexDoc;

// TRUE for the current record layout: the reading or writing document decides; an archive without a
// document follows its own flag.
bool UsesCurrentRecordLayout(const CArchive& ar);

// The document the archive reads into or writes from, or null.
CKorvexDoc* RecordDocument(const CArchive& ar);

// Counts a storage record names (banks, bays, levels, spans, strata, and the cells they make, counted
// in 64 bits): the tables built from them are sized by them, so one above its limit is damage and
// ends the read with an archive error naming `what`.
constexpr int64_t kMaxStorageCount = 30000;
constexpr int64_t kMaxStorageCells = int64_t(1) << 22;
// The most loads a source puts on one pallet (each is laid out beside those before it).
constexpr int64_t kMaxPalletLoadCount = 1000;
void CheckRecordCount(int64_t count, int64_t limit, const char* what);
// A count a record holds as a float, for CheckRecordCount: its whole part (2^62 for one beyond),
// limit + 1 for no number at all, 0 for a negative one (the device takes those as its least count).
int64_t RecordFloatCount(float count, int64_t limit);
// Counts a sheet, a parameter or a settings file sets, brought within what the record reads: each
// of `counts` from 1 to kMaxStorageCount, then the last ones lowered (to 1 at the least) until
// their product times `factor` is at most `cells` (three counts at most). A rack count held as a float goes from 1 to
// kMaxStorageCount (1 for no number at all) with BoundRackCount.
// A record's float that the device uses as an int (a form, a kind): its whole part, 0 for no number
// at all or for one beyond an int.
int RecordFloatInt(float value);
void BoundStorageCounts(std::initializer_list<int*> counts, int64_t factor, int64_t cells);
void BoundRackCount(float& count);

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
void RecordPath(CArchive& ar, CString& path, bool resolve);
// The model file a record's paths stand relative to: the document's path name (empty without one).
CString RecordModelFile(const CArchive& ar);
