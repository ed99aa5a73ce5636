/*
 * Takes apart the paths of batch files by plain text search, without touching the disk. The work
 * starts from the last separator: ReverseFind answers -1 when there is none, so separator + 1 is
 * then 0 and the whole path counts as the file name. The title test, the field cut and the prefix
 * cut share one title helper.
 */
#include "logic/batch/BatchFileNames.h"

#include <algorithm>

namespace {
int LastSeparator(const CString& path) { return std::max(path.ReverseFind('\\'), path.ReverseFind('/')); }

// Between the last separator and the last dot; the whole rest when the dot is missing.
CString FileTitleOf(const CString& path) {
    const int separator = LastSeparator(path);
    const CString name = path.Mid(separator + 1);
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}
} // namespace

void SplitPath(const CString& path, CString& folder, CString& fileName) {
    const int separator = LastSeparator(path);
    folder = path.Left(separator + 1);
    fileName = path.Mid(separator + 1);
}

CString GetPathTitle(const CString& path) {
    const int separator = LastSeparator(path);
    const int dot = path.ReverseFind('.');
    if (dot <= separator) return CString();
    return path.Mid(separator + 1, dot - separator - 1);
}

int ParseBatchFileTitle(const CString& path, CString& batchNo, CString& area, CString& picking, CString& terminal) {
    const CString title = FileTitleOf(path);
    const int length = title.GetLength();
    if (length < 8 || length > 10 || title[0] != 'E') return 0;
    // The "E" and three fields of 2 take 7 characters; the rest is the batch number. "E12010203"
    // has 9: number "12", area "01", picking "02", terminal "03".
    const int numberLength = length - 7;
    batchNo = title.Mid(1, numberLength);
    area = title.Mid(1 + numberLength, 2);
    picking = title.Mid(3 + numberLength, 2);
    terminal = title.Mid(5 + numberLength, 2);
    return 1;
}

bool IsBatchFileName(const CString& path) {
    const CString title = FileTitleOf(path);
    return title.GetLength() >= 8 && title.GetLength() <= 10 && title[0] == 'E';
}

CString StripBatchFilePrefix(const CString& path) {
    const int length = FileTitleOf(path).GetLength();
    // Title less "E" plus a dot and three letters: 8 - 1 + 4 = 11.
    return path.Right(length == 8 ? 11 : length == 9 ? 12 : 13);
}
