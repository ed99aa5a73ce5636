/*
 * Settles for the device records which layout an archive follows and how file paths and counts
 * pass through it. An attached document takes precedence over the archive's own flag, and its path
 * name is the base for relative paths. Counts checked against a limit raise an archive exception,
 * while the Bound functions quietly bring theirs into range.
 */
#include "devices/loads/RecordLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"

bool UsesCurrentRecordLayout(const CArchive& ar) {
    if (auto* doc = DynamicDownCast<CKorvexDoc>(ar.m_pDocument)) return doc->UsesCurrentMessageLayout() != 0;
    return ar.m_bVersionHeader;
}

CKorvexDoc* RecordDocument(const CArchive& ar) { return DynamicDownCast<CKorvexDoc>(ar.m_pDocument); }

CString RecordModelFile(const CArchive& ar) {
    CKorvexDoc* doc = RecordDocument(ar);
    return doc ? doc->GetPathName() : CString();
}

void RecordPath(CArchive& ar, CString& path, bool resolve) {
    const CString base = RecordModelFile(ar);
    if (ar.IsStoring()) {
        // A copy is made relative, so storing leaves the path in memory as it was.
        CString stored = path;
        if (!stored.IsEmpty() && !base.IsEmpty()) MakePathRelativeTo(stored, base);
        ar << stored;
        return;
    }
    ar >> path;
    if (resolve && !path.IsEmpty() && !base.IsEmpty()) ResolvePathRelativeTo(path, base);
}

void CheckRecordCount(int64_t count, int64_t limit, const char* what) {
    if (count > limit)
        CArchive::Throw(CArchiveException::badCount,
                        FormatString("%s %lld exceeds %lld", what, (long long)count, (long long)limit).str());
}

int RecordFloatInt(float value) { return value > -2147483648.0f && value < 2147483648.0f ? int(value) : 0; }

void BoundStorageCounts(std::initializer_list<int*> counts, int64_t factor, int64_t cells) {
    for (int* count : counts) *count = int(std::clamp<int64_t>(*count, 1, kMaxStorageCount));
    factor = std::max<int64_t>(factor, 1);
    const std::vector<int*> list(counts);
    // Lowering starts at the last count. With factor 1 and 4194304 cells, 30000, 30000, 10 first
    // gets its last count cut to 1, then the middle one to 4194304 / 30000 = 139; the first then
    // fits and stays.
    for (size_t i = list.size(); i-- > 0;) {
        int64_t others = factor;
        for (size_t j = 0; j < list.size(); ++j)
            if (j != i) others *= *list[j];
        if (others * *list[i] <= cells) return;
        *list[i] = int(std::max<int64_t>(cells / others, 1));
    }
}

void BoundRackCount(float& count) {
    // Negated so that a NaN, which fails every comparison, also becomes 1.
    if (!(count >= 1.0f)) count = 1.0f;
    count = std::min(count, float(kMaxStorageCount));
}

int64_t RecordFloatCount(float count, int64_t limit) {
    if (!std::isfinite(count)) return limit + 1;
    if (count < 0.0f) return 0;
    // Past 2^62 the count is only damage: it is named as the limit after the one it exceeds.
    return count < 4.6e18f ? int64_t(count) : std::max<int64_t>(limit + 1, int64_t(1) << 62);
}
