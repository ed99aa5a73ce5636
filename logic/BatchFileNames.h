#pragma once
// The names of batch files: a path split at its last backslash, the title of a batch file
// ("E", the batch ID, the working area, the work type and the batch process ID) and the file name
// of the generation file that belongs to a batch file.
#include "fw/String.h"

// Splits at the last backslash: the folder keeps the backslash, so folder + file name is the path;
// without a backslash the folder is empty.
void SplitPath(const CString& path, CString& folder, CString& fileName);
// The title (the file name up to its last dot) of 8, 9 or 10 characters starting with a capital
// "E": a batch ID of 1, 2 or 3 characters, then working area, work type and batch process ID of
// 2 characters each. 0 (outputs unchanged) for any other title.
int ParseBatchFileTitle(const CString& fileName, CString& batchId, CString& workingArea, CString& workType,
                        CString& batchProcessId);
// The file name without its leading letter.
CString StripBatchFilePrefix(const CString& fileName);
