#pragma once
// The module's data files: Shift-JIS text read line by line (CR LF or LF), and the BatchData list
// that names the batch files.
#include <vector>

#include "fw/String.h"

class CGLElement;
class CKorvexDoc;

// The lines of a Shift-JIS text file as UTF-8 (a byte that is not Shift-JIS is kept as it was
// read); false when the file cannot be opened. A name without a folder lies in the document's
// model folder (ModelFilePath). readError tells whether reading failed on the way
// (the lines read before stay). With maxBytes above 0 a longer line keeps its first maxBytes bytes
// (less when the cut would split a character).
bool ReadPradolTextLines(const CKorvexDoc* document, const CString& path, std::vector<CString>& lines, bool& readError, int maxBytes = 0);

// The entries of a BatchData list: every line but the "//" comments, an empty one included, is
// one entry, its text before the first ";" prefixed with the folder of the list file. False when
// the list cannot be read (with the error event " Error : <path> Not File Open. " of the source
// element); the entries read before a read error stay.
bool ReadPradolBatchDataList(const CString& path, std::vector<CString>& entries, CKorvexDoc* document,
                             CGLElement* source);

// The columns of a tab-separated line: each is the text up to the next tab (an empty line gives
// one empty column).
std::vector<CString> SplitPradolColumns(const CString& line);
