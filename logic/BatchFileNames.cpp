/*
 * Cuts batch file names apart by position alone: SplitPath separates folder and name, and the name
 * can then go to ParseBatchFileTitle or StripBatchFilePrefix.
 */
#include "logic/BatchFileNames.h"

void SplitPath(const CString& path, CString& folder, CString& fileName) {
    // Without a backslash the index is -1, so Left(0) is empty and Mid(0) is the whole path.
    const int slash = path.ReverseFind('\\');
    folder = path.Left(slash + 1);
    fileName = path.Mid(slash + 1);
}

int ParseBatchFileTitle(const CString& fileName, CString& batchId, CString& workingArea, CString& workType,
                        CString& batchProcessId) {
    const int dot = fileName.ReverseFind('.');
    const CString title = dot < 0 ? fileName : fileName.Left(dot);
    const int length = title.GetLength();
    if (length < 8 || length > 10 || title[0] != 'E') return 0;
    // "E12AABBCC" has 9 characters, so the ID is "12", followed by "AA", "BB" and "CC".
    const int idLength = length - 7;
    batchId = title.Mid(1, idLength);
    workingArea = title.Mid(1 + idLength, 2);
    workType = title.Mid(3 + idLength, 2);
    batchProcessId = title.Mid(5 + idLength, 2);
    return 1;
}

CString StripBatchFilePrefix(const CString& fileName) { return fileName.Mid(1); }
