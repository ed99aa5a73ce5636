#pragma once
// Two-column code tables in text files, one "key,value" a line (further fields ignored, no quoting,
// no trimming): a line without a comma, an empty one included, ends the reading.
#include "fw/String.h"
#include "fw/StringMap.h"

class CGLElement;

// Adds the file's entries to the table (a key already there takes the new value). A file that
// cannot be opened shows message 440 and changes nothing; a line without a comma is logged for the
// owner with its line number (the entries before it stay), and so is a read error.
void ReadCodeTableFile(CGLElement* owner, const CString& path, CMapStringToString& table);
