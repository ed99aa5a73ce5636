#include "core/InstructionKeywordTable.h"

#include "text/TextTokens.h"
#include "core/Message.h"

namespace {

// "KEYWORD,Name1,Name2,..." per keyword; an empty text ends the table.
const char* const kKeywordTable[] = {
#include "core/InstructionKeywords.inc"
};

// Owner of the program-wide map: frees its entries when the program ends.
struct KeywordMapHolder {
    CKeywordMap map{10};
    KeywordMapHolder() { BuildKeywordMap(map); }
    ~KeywordMapHolder() { FreeKeywordMap(map); }
};

} // namespace

void BuildKeywordMap(CKeywordMap& map) {
    for (const char* const* row = kKeywordTable; **row != '\0'; ++row) {
        CString text = *row;
        CString keyword = CutToken(text, ",");
        if (IsCommentOrEmpty(keyword)) continue;
        auto* entry = new CKeywordDefinition;
        entry->m_strKeyword = keyword;
        for (CString name = CutToken(text, ","); !name.IsEmpty(); name = CutToken(text, ","))
            entry->m_listParameterNames.AddTail(name);
        CKeywordDefinition* replaced = nullptr;
        if (map.Lookup(keyword, replaced)) delete replaced;
        map.SetAt(keyword, entry);
    }
}

void FreeKeywordMap(CKeywordMap& map) {
    CString keyword;
    CKeywordDefinition* entry = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, keyword, entry);
        entry->m_listParameterNames.RemoveAll();
        delete entry;
    }
    map.RemoveAll();
}

CKeywordMap& CommandDefinitionTable() {
    static KeywordMapHolder holder;
    return holder.map;
}

CKeywordDefinition* LookupStringMap(CKeywordMap& map, const CString& keyword) {
    CKeywordDefinition* entry = nullptr;
    return map.Lookup(keyword, entry) ? entry : nullptr;
}

BOOL FillMessageParameters(const CStringList& names, CMessage* message, const CStringArray& arguments) {
    POSITION pos = names.GetHeadPosition();
    for (int i = 0; i < arguments.GetSize() && pos; ++i) message->SetString(names.GetNext(pos), arguments.GetAt(i));
    return TRUE;
}

CString FormatCommandLine(const CKeywordDefinition* definition, CMessage* message) {
    CString line = message->GetCommand();
    for (POSITION pos = definition->m_listParameterNames.GetHeadPosition(); pos;)
        line += "," + message->GetString(definition->m_listParameterNames.GetNext(pos));
    return line;
}

void LookupByObjectKey(CKeywordMap& map, CString& text, CMessage* message) {
    const CKeywordDefinition* entry = LookupStringMap(map, message->GetCommand());
    text = entry ? FormatCommandLine(entry, message) : CString();
}
