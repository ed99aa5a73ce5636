#pragma once
// The names of batch files: a path split at its last backslash or slash, the title of a batch
// file ("E", the batch number, the area, the picking kind and the terminal) and the file name of
// the generation file that belongs to a batch file.
#include "fw/String.h"

// Splits at the last backslash or slash: the folder keeps the separator, so folder + file name is
// the path; without a separator the folder is empty.
void SplitPath(const CString& path, CString& folder, CString& fileName);
// The text between the last separator and the last dot; empty when the last dot does not come
// after the last separator (so also without a dot).
CString GetPathTitle(const CString& path);
// The title of the path (between the last separator and the last dot, the whole rest without a
// dot) of 8, 9 or 10 characters starting with a capital "E": a batch number of 1, 2 or 3
// characters, then area, picking kind and terminal of 2 characters each. 0 (outputs unchanged)
// for any other title.
int ParseBatchFileTitle(const CString& path, CString& batchNo, CString& area, CString& picking, CString& terminal);
// The title has 8 to 10 characters and starts with "E".
bool IsBatchFileName(const CString& path);
// The file name of a batch file with a three-letter extension without its leading "E": the last
// 11, 12 or 13 characters of the path for a title of 8, 9 or other lengths.
CString StripBatchFilePrefix(const CString& path);
