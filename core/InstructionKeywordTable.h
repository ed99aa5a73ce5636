#pragma once
// The instruction keywords of script lines ("KEYWORD,arg1,arg2,...") and the names under which a
// line's arguments are stored in a message, so that a line becomes a message and back.
#include "fw/Array.h"
#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CMessage;

// One keyword and the names of its parameters, in the order of the line's fields.
struct CKeywordDefinition {
    CString m_strKeyword;
    CStringList m_listParameterNames{10};
};

using CKeywordMap = CMapStringT<CKeywordDefinition*>;

// Fills the map from the built-in keyword table (one entry per keyword; the map owns them).
void BuildKeywordMap(CKeywordMap& map);
// Deletes every entry and empties the map.
void FreeKeywordMap(CKeywordMap& map);
// The program-wide keyword map, built on first use and freed when the program ends.
CKeywordMap& CommandDefinitionTable();

// The entry of the keyword (exact, case counts), or null.
CKeywordDefinition* LookupStringMap(CKeywordMap& map, const CString& keyword);

// Stores argument i as the string parameter named by name i, while both remain. Answers TRUE.
BOOL FillMessageParameters(const CStringList& names, CMessage* message, const CStringArray& arguments);

// The message as a script line: its command, then "," and the value of each of the entry's
// parameter names.
CString FormatCommandLine(const CKeywordDefinition* definition, CMessage* message);

// The script line of the message's command (empty when the command has no entry).
void LookupByObjectKey(CKeywordMap& map, CString& text, CMessage* message);
