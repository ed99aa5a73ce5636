/*
 * Maps each keyword of the common table to a handler and runs that handler when a worker meets the
 * keyword. Build empties the map, picks a handler for each table entry through CommandOf and then
 * lets RegisterScriptDataCommands replace some of them, since a later registration wins. Until
 * Build or Register has run, Execute finds nothing. Execute hands the table itself to the handler,
 * which reaches its worker through it. A failure travels as a thrown CResult past Execute to its
 * caller, so a false answer means that no handler ran.
 */
#include "worker/script/InstructionKeywordTable.h"

#include <cstring>

#include "core/Message.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "worker/script/InstructionKeywordLists.h"
#include "worker/script/Result.h"

namespace {

constexpr UINT kStrUnsupportedCommand = 388;  // "当前版本Vemo不支持命令 %s 。"

const StringTableEntry kTableStrings[] = {
    {kStrUnsupportedCommand, nullptr, "当前版本Vemo不支持命令 %s 。"},
};
// The 1 is the row count of kTableStrings and has to grow with it.
const StringTableRegistrar kRegisterTableStrings(kTableStrings, 1);

using Command = CInstructionKeywordTable::Command;

// Commands with a handler of their own; every other keyword of a group named below shares the
// group's handler.
struct KeywordCommand {
    const char* keyword;
    Command command;
};
const KeywordCommand kCommands[] = {
    {"FOR", &CInstructionKeywordTable::For},
    {"DO", &CInstructionKeywordTable::Do},
    {"ENDFOR", &CInstructionKeywordTable::BlockMark},
    {"IF", &CInstructionKeywordTable::BlockMark},
    {"THEN", &CInstructionKeywordTable::Then},
    {"ELSE_IF", &CInstructionKeywordTable::BlockMark},
    {"GET_INT_RND", &CInstructionKeywordTable::RandomInteger},
};
// A group is named by its first keyword.
const KeywordCommand kGroupCommands[] = {
    {"SET", &CInstructionKeywordTable::ValueCommand},
    {"STRING_EQUAL", &CInstructionKeywordTable::StringCommand},
    {"QUERY_RACK_LOCATION", &CInstructionKeywordTable::UnsupportedCommand},
    {"SET_START_LOG_KWTZ", &CInstructionKeywordTable::WorkLog},
};

// A keyword's own row wins over its group's. For a group row, only the first list entry of the
// same group is compared: in the group that starts with SET, a keyword without a row in kCommands
// gets ValueCommand.
Command CommandOf(const KeywordList& list, const KeywordListEntry& entry) {
    for (const KeywordCommand& c : kCommands)
        if (std::strcmp(c.keyword, entry.keyword) == 0) return c.command;
    for (const KeywordCommand& c : kGroupCommands)
        for (const KeywordListEntry& first : list)
            if (first.group == entry.group) {
                if (std::strcmp(c.keyword, first.keyword) == 0) return c.command;
                break;
            }
    return &CInstructionKeywordTable::FailCommand;
}

}  // namespace

CInstructionKeywordTable::~CInstructionKeywordTable() { RemoveAll(); }

void CInstructionKeywordTable::Build() {
    RemoveAll();
    const KeywordList list = CommonTableKeywords();
    for (const KeywordListEntry& entry : list) Register(entry.keyword, CommandOf(list, entry));
    RegisterScriptDataCommands();
}

void CInstructionKeywordTable::Register(const CString& keyword, Handler handler) {
    std::unique_ptr<Handler>& slot = m_mapHandlers[keyword.str()];
    // The function is replaced inside its existing slot, so the address of the Handler object
    // stays the same.
    if (slot) *slot = std::move(handler);
    else slot = std::make_unique<Handler>(std::move(handler));
}

bool CInstructionKeywordTable::Execute(const CString& keyword, CMessage* instruction) {
    auto it = m_mapHandlers.find(keyword.str());
    // An entry registered with an empty function counts as unknown here, although Contains answers
    // true for it.
    if (it == m_mapHandlers.end() || !*it->second) return false;
    (*it->second)(*this, keyword, instruction);
    return true;
}

bool CInstructionKeywordTable::Contains(const CString& keyword) const {
    return m_mapHandlers.count(keyword.str()) != 0;
}

void CInstructionKeywordTable::RemoveAll() { m_mapHandlers.clear(); }

void CInstructionKeywordTable::Fail() { throw CResult(3); }

void CInstructionKeywordTable::FailCommand(const CString& /*keyword*/, CMessage* /*instruction*/) { Fail(); }

void CInstructionKeywordTable::UnsupportedCommand(const CString& keyword, CMessage* /*instruction*/) {
    CString text = LoadUiString(kStrUnsupportedCommand);
    text.Replace("%s", keyword);
    UiMessageBox(text.c_str());
    Fail();
}
