// The job manager's job files: the reader (INCLUDE, comments and the notes kept beside the lines,
// the definition lines of command parameters and connection display names), the compilation of
// stored lines into instruction records with the job variables bound from the request, its load
// and the manager's links, and the base reader of batch data files.
#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "core/ConnectionNames.h"
#include "core/ElementUtil.h"
#include "core/GLElementCommands.h"
#include "core/InstructionKeywordTable.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchFileReader.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "logic/jobs/JobRequests.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/JobManagerEXTPage1.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"
#include "text/TextTokens.h"

namespace {

// Ids for LoadUiString. Several of these texts are format strings, so a changed text must keep the
// placeholders its call passes: kStrParam1Full and kStrParam2Full get the row count as an integer,
// kStrClearJobFile the file number, and kStrBadConnectionVariable the whole line followed by the
// variable name.
constexpr UINT kStrCommandPage1 = 399;  // "命令参数1"
constexpr UINT kStrCommandPage2 = 400;  // "命令参数2"
constexpr UINT kStrFileReadTwice = 111;
constexpr UINT kStrTooFewArguments = 12330;
constexpr UINT kStrSameParameter = 12331;
constexpr UINT kStrParam1Full = 12332;
constexpr UINT kStrChoiceOutOfRange = 12333;
constexpr UINT kStrParam2Full = 12334;
constexpr UINT kStrBadConnectionVariable = 12335;
constexpr UINT kStrClearJobFile = 12340;

const StringTableEntry kJobFileStrings[] = {
#include "logic/jobs/JobFileStrings.inc"
};
// A namespace-scope object that exists for its constructor, which receives the table during static
// initialization. It has to stay below kJobFileStrings in this file.
const StringTableRegistrar kRegisterJobFileStrings(kJobFileStrings, std::size(kJobFileStrings));

// Keywords of the definition lines. They are compared whole and case by case with the text before
// the first comma, and a line that carries one goes to the notes, not to the commands to compile.
const char* const kDefineParameter1 = "DEFINE_PARAMETER_PROPERTY1";
const char* const kDefineParameter2 = "DEFINE_PARAMETER_PROPERTY2";
const char* const kDefineConnectionName = "DEFINE_CONNECTION_NAME";
// Worker variables of batch records carry their column after this prefix.
const char* const kBatchRecordDataPrefix = "@@BFRecordData";

// The batch-record column names, whose values are their indexes.
const char* const kBatchColumnNames[] = {
    "@@BFPOS_ID",           "@@BFPOS_BUNKI_CODE",       "@@BFPOS_SHIWAKE_CODE",    "@@BFPOS_LOCATION_A",
    "@@BFPOS_RENZOKU_SAGYOU_KUBUN", "@@BFPOS_TAKE_TIME", "@@BFPOS_PICKING_TIME",    "@@BFPOS_HARAIDASHI_TIME",
    "@@BFPOS_SYOUHIN_CODE", "@@BFPOS_BARA_COUNT",       "@@BFPOS_OUTER_COUNT",     "@@BFPOS_SAGYOU_KUBUN1",
    "@@BFPOS_SAGYOU_KUBUN2", "@@BFPOS_SAGYOU_KUBUN3",   "@@BFPOS_LOCATION_B",      "@@BFPOS_SYUUKEI_KUBUN",
    "@@BFPOS_LOCATION_A_ORDER", "@@BFPOS_LOCATION_B_ORDER",
};

// The job variables that read a member of the manager.
const struct { const char* name; CString CGLJobManager::*member; } kMemberVariables[] = {
    {"@@CommunicationManager", &CGLJobManager::m_strCommunicationManager},
    {"@@JobRequestDeviceName", &CGLJobManager::m_strJobRequestDeviceName},
    {"@@TargetDeviceName1", &CGLJobManager::m_strTargetDeviceName1},
    {"@@TargetDeviceName2", &CGLJobManager::m_strTargetDeviceName2},
    {"@@TargetDeviceName3", &CGLJobManager::m_strTargetDeviceName3},
    {"@@TargetDeviceName4", &CGLJobManager::m_strTargetDeviceName4},
    {"@@Location", &CGLJobManager::m_strLocation},
    {"@@LabelInfoList", &CGLJobManager::m_strLabelInfoListVar},
    {"@@PickingListNo", &CGLJobManager::m_strPickingListNo},
    {"@@CollectLabelNo", &CGLJobManager::m_strCollectLabelNo},
    {"@@BarCode", &CGLJobManager::m_strBarCode},
    {"@@ParentBarCode", &CGLJobManager::m_strParentBarCode},
    {"@@ShiwakeCode", &CGLJobManager::m_strShiwakeCode},
    {"@@BoxLength", &CGLJobManager::m_strBoxLength},
    {"@@BoxHeight", &CGLJobManager::m_strBoxHeight},
    {"@@BoxWidth", &CGLJobManager::m_strBoxWidth},
    {"@@ReserveDeviceName1", &CGLJobManager::m_strReserveDeviceName1},
    {"@@PickingInfoList", &CGLJobManager::m_strPickingInfoListVar},
    {"@@DeliverInfoList", &CGLJobManager::m_strDeliverInfoListVar},
    {"@@BFRecord", &CGLJobManager::m_strBFRecordVar},
    {"@@BFRecordData", &CGLJobManager::m_strBFRecordDataVar},
    {"@@TargetDeviceName5", &CGLJobManager::m_strTargetDeviceName5},
    {"@@TargetDeviceName6", &CGLJobManager::m_strTargetDeviceName6},
    {"@@TargetDeviceName7", &CGLJobManager::m_strTargetDeviceName7},
    {"@@TargetDeviceName8", &CGLJobManager::m_strTargetDeviceName8},
    {"@@TrueRequestDeviceName", &CGLJobManager::m_strTrueRequestDeviceName},
    {"@@PickingList", &CGLJobManager::m_strPickingList},
    {"@@PickupChildLevel", &CGLJobManager::m_strPickupChildLevel},
    {"@@JobDetailType", &CGLJobManager::m_strJobDetailType},
    {"@@BatchID", &CGLJobManager::m_strJobBatchID},
    {"@@RecordList", &CGLJobManager::m_strRecordListVar},
    {"@@MaxCount", &CGLJobManager::m_strMaxCount},
    {"@@MaxVolume", &CGLJobManager::m_strMaxVolume},
};

// Shows the text as it stands, without formatting, so a percent sign in a job line is harmless
// here.
void ShowText(const CString& text) { UiMessageBox(text.c_str()); }

// A string-table text filled with one text.
CString FillText(UINT id, const CString& text) { return FormatString(LoadUiString(id).c_str(), text.c_str()); }

// Looks at the first two characters alone: "@@Foo" counts as a variable although no such name may
// be in the map. The lookup is left to CheckJobVariables at load and to ResolveJobVariables at
// compile time.
bool IsJobVariableArgument(const CString& argument) { return argument.view().substr(0, 2) == "@@"; }

// The lines of a regular file (a folder or a missing file cannot be read); `path` is resolved.
bool ReadJobText(const CString& path, std::vector<CString>& lines, bool& readError) {
    // Reset first, so that a false return with readError still false means the file could not be
    // opened at all.
    readError = false;
    if (path.IsEmpty() || !fw::FileExists(path)) return false;
    return ReadTextLines(path, lines, readError);
}

// Strips one pair of enclosing quotes: "ab" with its quotes has n = 4 and gives the two characters
// from index 1. A field that is a single quote character has n = 1 and is returned unchanged,
// since one character cannot be both the opening and the closing quote.
CString Unquoted(const CString& field) {
    const int n = field.GetLength();
    if (n >= 2 && field[0] == '"' && field[n - 1] == '"') return field.Mid(1, n - 2);
    return field;
}

// A batch data line's fields: the first always, then up to the first empty one.
void SplitDataLine(const CString& line, CStringArray& fields) {
    fields.RemoveAll();
    CString rest = line;
    // Added even when empty, so fields has at least one entry after this call and index 0 can be
    // read for a blank line too.
    fields.Add(Unquoted(CutToken(rest, ",")));
    while (!rest.IsEmpty()) {
        const CString field = CutToken(rest, ",");
        // The test comes before the quotes are removed. A field written as two quotes is therefore
        // not the end of the record: it is added as an empty text and the fields after it are
        // still read. With 7,"A",,9 the result is 7 and A.
        if (field.IsEmpty()) break;
        fields.Add(Unquoted(field));
    }
}

// A command-parameter table as the definitions see it.
struct ParameterTable {
    // Points into the manager's own arrays, nothing is copied. A table is meant to live for one
    // FindFreeParameterRow call.
    const int* used;
    const CString* names;
    int count;
    // Id of the message for a full table. It is read for the table that takes the new row, so
    // callers pass 0 for the other one.
    UINT fullMessage;
};

// The row a new parameter takes: the first free row of its table (walked from row 0 while the rows
// are used), or -1 after the message when the name is defined in either table or the table is full.
int FindFreeParameterRow(const CString& name, const CString& line, const ParameterTable& other,
                         const ParameterTable& own) {
    // Names are shared by both parameter tables because each row compiles to a SET_VALUE line by
    // its name. This loop looks at all rows of the other table, since used rows may follow a free
    // one once the rows of one file have been cleared.
    for (int i = 0; i < other.count; ++i)
        if (other.used[i] && other.names[i] == name) {
            ShowText(FillText(kStrSameParameter, line));
            return -1;
        }
    int row = 0;
    // Stops at the first free row and returns it: with rows 0 and 1 used and row 2 free, the
    // result is 2. Names are compared on the way, while the rows are used.
    for (; row < own.count && own.used[row]; ++row)
        if (own.names[row] == name) {
            ShowText(FillText(kStrSameParameter, line));
            return -1;
        }
    // The loop ran to the end, so there is no free row. The message shows the capacity of the
    // table.
    if (row == own.count) {
        ShowText(FormatString(LoadUiString(own.fullMessage).c_str(), own.count));
        return -1;
    }
    return row;
}

// What loading a job file changes in its manager: kept so that a file refused part way (a line
// of no command, an INCLUDE that cannot be read) leaves the manager with the job it had.
class JobFileSnapshot {
public:
    // Has to be built before the load clears anything, because it copies the state as it is now.
    // The commands and notes belong to the one file being loaded, while both parameter tables and
    // the attributes are copied whole, as a load can touch rows and attributes beyond that file's
    // own. fileNumber counts from 1 and must already be checked.
    JobFileSnapshot(CGLJobManager& manager, int fileNumber, const CStringList& commands)
        : m_manager(manager), m_commands(commands), m_notes(manager.m_listJobFileNotes[fileNumber - 1]) {
        std::copy(std::begin(manager.m_strParam1Name), std::end(manager.m_strParam1Name), m_param1Name);
        std::copy(std::begin(manager.m_strParam1Value), std::end(manager.m_strParam1Value), m_param1Value);
        std::copy(std::begin(manager.m_strParam1Text), std::end(manager.m_strParam1Text), m_param1Text);
        std::copy(std::begin(manager.m_nParam1Used), std::end(manager.m_nParam1Used), m_param1Used);
        std::copy(std::begin(manager.m_nParam1OwnerFile), std::end(manager.m_nParam1OwnerFile), m_param1Owner);
        std::copy(std::begin(manager.m_listParam2Choices), std::end(manager.m_listParam2Choices), m_param2Choices);
        std::copy(std::begin(manager.m_strParam2Name), std::end(manager.m_strParam2Name), m_param2Name);
        std::copy(std::begin(manager.m_strParam2Text), std::end(manager.m_strParam2Text), m_param2Text);
        std::copy(std::begin(manager.m_nParam2Sel), std::end(manager.m_nParam2Sel), m_param2Sel);
        std::copy(std::begin(manager.m_nParam2Used), std::end(manager.m_nParam2Used), m_param2Used);
        std::copy(std::begin(manager.m_nParam2OwnerFile), std::end(manager.m_nParam2OwnerFile), m_param2Owner);
        // A manager without an attribute map leaves the list empty, and Restore then ends with the
        // attributes deleted and none set.
        if (const CMapStringToString* attributes = manager.GetAttributes()) {
            CString key, value;
            // GetNextAssoc moves p on and sets it to null after the last pair, which ends the
            // loop.
            for (POSITION p = attributes->GetStartPosition(); p;) {
                attributes->GetNextAssoc(p, key, value);
                m_attributes.emplace_back(key, value);
            }
        }
    }

    // Writes everything back by assignment. fileNumber and commands must be the ones given to the
    // constructor, otherwise another file's lists would be overwritten.
    void Restore(int fileNumber, CStringList& commands) const {
        CGLJobManager& m = m_manager;
        commands = m_commands;
        m.m_listJobFileNotes[fileNumber - 1] = m_notes;
        std::copy(std::begin(m_param1Name), std::end(m_param1Name), m.m_strParam1Name);
        std::copy(std::begin(m_param1Value), std::end(m_param1Value), m.m_strParam1Value);
        std::copy(std::begin(m_param1Text), std::end(m_param1Text), m.m_strParam1Text);
        std::copy(std::begin(m_param1Used), std::end(m_param1Used), m.m_nParam1Used);
        std::copy(std::begin(m_param1Owner), std::end(m_param1Owner), m.m_nParam1OwnerFile);
        std::copy(std::begin(m_param2Choices), std::end(m_param2Choices), m.m_listParam2Choices);
        std::copy(std::begin(m_param2Name), std::end(m_param2Name), m.m_strParam2Name);
        std::copy(std::begin(m_param2Text), std::end(m_param2Text), m.m_strParam2Text);
        std::copy(std::begin(m_param2Sel), std::end(m_param2Sel), m.m_nParam2Sel);
        std::copy(std::begin(m_param2Used), std::end(m_param2Used), m.m_nParam2Used);
        std::copy(std::begin(m_param2Owner), std::end(m_param2Owner), m.m_nParam2OwnerFile);
        // Deleting first removes the connection names that the refused file had already set;
        // setting the old pairs alone would leave those in place beside them.
        m.DeleteAttributes();
        for (const auto& [key, value] : m_attributes) m.SetAttribute(key, value);
    }

private:
    // A reference, so the snapshot must not outlive its manager. In LoadJobFile it is a local
    // variable of a member function, which keeps to that.
    CGLJobManager& m_manager;
    CStringList m_commands, m_notes;
    CString m_param1Name[CGLJobManager::kParam1Count], m_param1Value[CGLJobManager::kParam1Count],
        m_param1Text[CGLJobManager::kParam1Count];
    int m_param1Used[CGLJobManager::kParam1Count] = {}, m_param1Owner[CGLJobManager::kParam1Count] = {};
    CStringList m_param2Choices[CGLJobManager::kParam2Count];
    CString m_param2Name[CGLJobManager::kParam2Count], m_param2Text[CGLJobManager::kParam2Count];
    int m_param2Sel[CGLJobManager::kParam2Count] = {}, m_param2Used[CGLJobManager::kParam2Count] = {},
        m_param2Owner[CGLJobManager::kParam2Count] = {};
    // Kept as plain key and value pairs so that Restore can rebuild the attributes through
    // SetAttribute.
    std::vector<std::pair<CString, CString>> m_attributes;
};

} // namespace

// ---- Reading job files ---------------------------------------------------------------------------

void CGLJobManager::LogJobFileEvent(int eventType, const CString& text) {
    // An element without a document has no log to write to, and the event is dropped without a
    // word. Callers that need the user to see the text also call ShowText or ReportDeviceError.
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, eventType, this, text);
}

// Returns a reference to the member, so callers can assign through it. Numbers outside the range
// are clamped rather than refused: 0 gives the first name and, with four files, 9 gives the
// fourth.
CString& CGLJobManager::JobFileName(int number) {
    CString* names[kJobFileCount] = {&m_strJobFileName1, &m_strJobFileName2, &m_strJobFileName3, &m_strJobFileName4};
    return *names[number < 1 ? 0 : number > kJobFileCount ? kJobFileCount - 1 : number - 1];
}

// Maps the keys CommandFile1 to CommandFile4 to a load of that job file into its own command list.
// Other keys do nothing, and the result of the load is not passed on.
void CGLJobManager::GetDataFileName(CString key, CString fileName) {
    for (int n = 1; n <= kJobFileCount; ++n)
        if (key == FormatString("CommandFile%d", n)) {
            LoadJobFile(n, fileName, JobCommands(n));
            return;
        }
}

// Replaces one job file's commands, notes and parameter rows with those read from path. The file
// is checked before anything is cleared, so a missing file leaves the manager untouched. Once
// reading has begun, a failure puts the snapshot back, and an open sheet is refreshed only after
// success.
bool CGLJobManager::LoadJobFile(int fileNumber, CString path, CStringList& commands) {
    if (fileNumber < 1 || fileNumber > kJobFileCount) return false;
    if (path.IsEmpty() || !fw::FileExists(ModelFilePath(m_pDocument, path))) {
        LogJobFileEvent(EVENT_FILE_OPEN, LogTextIsNotSpecified(path));
        return false;
    }
    // Must stay above the clearing calls below, as it copies the state they wipe.
    const JobFileSnapshot before(*this, fileNumber, commands);
    // Frees this file's rows before reading. Otherwise a reload would meet its own parameter names
    // in the tables and refuse them as duplicates.
    ClearParam1RowsOfFile(fileNumber);
    ClearParam2RowsOfFile(fileNumber);
    DeleteAttributes();
    CStringList& notes = m_listJobFileNotes[fileNumber - 1];
    commands.RemoveAll();
    notes.RemoveAll();
    // One map for the whole load, handed down through the INCLUDE calls. It starts empty each
    // time, so two job files of the manager may include the same file.
    CMapStringToString filesRead{10};
    const bool read = ReadJobFile(path, commands, notes, fileNumber, filesRead);
    if (read) RefreshOpenSheet(fileNumber, path);
    else before.Restore(fileNumber, commands);
    return read;
}

// Each page is shown exactly while its table has a used row. The arrays are handed over as they
// are now, so this has to run after the tables have changed, as RefreshOpenSheet does after a
// load.
void CGLJobManager::UpdateCommandPages(CParameterSheetBuilder& builder) {
    if (AnyParam1RowUsed())
        builder.AddCommandPage1(LoadUiString(kStrCommandPage1), m_nParam1Used, m_strParam1Name, m_strParam1Text,
                                m_strParam1Value);
    else
        builder.RemoveCommandPage1();
    if (AnyParam2RowUsed())
        builder.AddCommandPage2(LoadUiString(kStrCommandPage2), m_nParam2Used, m_nParam2Sel, m_listParam2Choices,
                                m_strParam2Text, m_strParam2Name);
    else
        builder.RemoveCommandPage2();
}

void CGLJobManager::RefreshOpenSheet(int fileNumber, const CString& path) {
    CGeneralDialog* sheet = GetPropertySheet();
    CParameterSheetBuilder* builder = GetSheetBuilder();
    // Without an open sheet there is nothing to update; the manager's own members already hold the
    // new state.
    if (!sheet || !builder) return;
    UpdateCommandPages(*builder);
    // The two pages index differently: for file 2 the path goes to entry 2 of the general page and
    // to entry 1 of the job file page below.
    sheet->m_generalPage.m_strCommandFile[fileNumber] = path;
    if (CJobManagerEXTPage1* page = builder->GetJobManagerPage1()) {
        page->m_strFileName[fileNumber - 1] = path;
        // Shows the file the page is currently on, which need not be the one just loaded.
        page->ShowJobFile(page->m_nCurrent);
    }
}

// Reads one file into commands and notes and calls itself through HandleInclude, so an included
// file's lines land at the place of its INCLUDE line. Returning false at any depth stops the whole
// load; commands may then be half filled, and LoadJobFile is the one to undo that.
bool CGLJobManager::ReadJobFile(CString path, CStringList& commands, CStringList& notes, int fileNumber,
                                CMapStringToString& filesRead) {
    // A name without a folder (a job file's, an INCLUDE's) lies in the model's folder.
    const CString resolved = ModelFilePath(m_pDocument, path);
    // The full path is the key of filesRead, so a file named once by its bare name and once with
    // its folder is meant to be recognised as one file.
    const CString full = MakeFullPath(resolved);
    CString seen;
    if (filesRead.Lookup(full, seen)) {
        LogJobFileEvent(EVENT_FILE_OPEN, LogTextError(FillText(kStrFileReadTwice, path)));
        return false;
    }
    // Entered before the lines are read, so that a file including itself, directly or through
    // another file, is refused instead of recursing without end. The entry is never removed, hence
    // a second INCLUDE of a file is refused as well, even when the first is finished.
    filesRead.SetAt(full, full);
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadJobText(resolved, lines, readError)) {
        LogJobFileEvent(EVENT_FILE_OPEN, LogTextIsNotSpecified(path));
        return false;
    }
    m_nJobFileLineNo = 0;
    CString comment;
    for (CString& line : lines) {
        // The tests run in a fixed order. INCLUDE comes first, then comments are cut off, and only
        // what is left is tried as a definition. Whatever none of them takes must be a known
        // command.
        const int included = HandleInclude(line, commands, notes, fileNumber, filesRead);
        if (included == 1) continue;
        if (included == -1) return false;
        if (HandleCommentLine(line, commands, notes, comment)) continue;
        // Blank lines and lines left empty by the comment cut end here; without this test they
        // would reach the keyword lookup as an unknown command.
        if (line.IsEmpty()) continue;
        if (ParseDefineLine(line, notes, fileNumber)) continue;
        if (DefineConnectionName(line, notes)) continue;
        CString keyword;
        CStringArray arguments;
        SplitCommandAndArguments(line, ",", keyword, arguments);
        // An unknown keyword refuses the whole file, not just the line: a job with a step missing
        // would run differently from what was written.
        if (!LookupStringMap(CommandDefinitionTable(), keyword)) {
            const CString text = LogTextCommandError(line);
            LogJobFileEvent(EVENT_CMD_UNDEFINED, text);
            ShowText(text);
            return false;
        }
        // Reports only. Variables are given their values when the job is compiled, so an unknown
        // name here does not stop the load.
        CheckJobVariables(arguments);
        // Stored as text without its comment. Compilation into records happens later in
        // CompileCommands, where the variables have their values.
        commands.AddTail(line);
        // Must follow AddTail, as the note records the number of commands including this one.
        if (!comment.IsEmpty()) AddJobFileNote(comment, notes, commands);
    }
    // A read error after some good lines still makes the load fail, so a truncated file never
    // replaces the job.
    return !readError;
}

// Returns 0 when the line is not an INCLUDE and should be tried further, 1 when the named file was
// read in, and -1 when the load must stop. Only the first argument is used.
int CGLJobManager::HandleInclude(const CString& line, CStringList& commands, CStringList& notes, int fileNumber,
                                 CMapStringToString& filesRead) {
    CString keyword;
    CStringArray arguments;
    if (!SplitCommandAndArguments(line, ",", keyword, arguments) || keyword != "INCLUDE") return 0;
    if (arguments.GetSize() == 0) {
        // No file named: read like a file that cannot be opened.
        LogJobFileEvent(EVENT_FILE_OPEN, LogTextIsNotSpecified(CString()));
        return -1;
    }
    return ReadJobFile(arguments[0], commands, notes, fileNumber, filesRead) ? 1 : -1;
}

// Returns true when the whole line was a comment and has been stored. Otherwise line, a reference,
// comes back without leading blanks and trailing comment, and that shortened text is what the
// caller goes on to parse. comment is emptied on each call, so one line's remark cannot stick to
// the next.
bool CGLJobManager::HandleCommentLine(CString& line, CStringList& commands, CStringList& notes, CString& comment) {
    line.TrimLeft();
    comment.Empty();
    if (line.Left(2) == "//") {
        // Notes are placed by command count. With two commands stored and the last recorded count
        // 0, the entry "2" is written, then the comment itself. A second comment line right after
        // it finds the count already at 2 and is added without another number.
        if (m_nJobFileLineNo < commands.GetCount()) {
            m_nJobFileLineNo = commands.GetCount();
            notes.AddTail(FormatString("%d", m_nJobFileLineNo));
        }
        notes.AddTail(line);
        return true;
    }
    CutTrailingComment(line, comment);
    return false;
}

// Tells the user about every unknown variable of the line, not just the first. Names starting with
// the batch record prefix pass without a lookup, because they carry a column after the prefix and
// the map does not list such names one by one.
void CGLJobManager::CheckJobVariables(const CStringArray& arguments) {
    for (const CString& argument : arguments) {
        if (!IsJobVariableArgument(argument)) continue;
        CString value;
        if (m_mapJobVariables.Lookup(argument, value)) continue;
        if (argument.Left(int(strlen(kBatchRecordDataPrefix))) == kBatchRecordDataPrefix) continue;
        const CString text = LogTextUndefinedParameter(argument);
        LogJobFileEvent(EVENT_SYSTEM_MSG, text);
        ShowText(text);
    }
}

// Stores the comment that stood behind a command. For the third command the entries are "AFTER3"
// followed directly by the text, and then "3". That second entry, with m_nJobFileLineNo set to 3,
// lets whole-line comments that follow be added without a number of their own.
void CGLJobManager::AddJobFileNote(const CString& line, CStringList& notes, const CStringList& commands) {
    m_nJobFileLineNo = commands.GetCount();
    notes.AddTail(FormatString("AFTER%d%s", m_nJobFileLineNo, line.c_str()));
    notes.AddTail(FormatString("%d", m_nJobFileLineNo));
}

// ---- Definition lines ----------------------------------------------------------------------------

bool CGLJobManager::ParseDefineLine(CString line, CStringList& notes, int fileNumber) {
    CString keyword;
    CStringArray arguments;
    if (!SplitCommandAndArguments(line, ",", keyword, arguments)) return false;
    if (keyword == kDefineParameter1) DefineParameterProperty1(keyword, arguments, line, fileNumber);
    else if (keyword == kDefineParameter2) DefineParameterProperty2(keyword, arguments, line, fileNumber);
    else return false;
    notes.AddTail(line);
    return true;
}

// Works like ParseDefineLine for the connection name lines: taken and noted also when
// BindTargetVariable rejected its arguments.
bool CGLJobManager::DefineConnectionName(CString line, CStringList& notes) {
    CString keyword;
    CStringArray arguments;
    if (!SplitCommandAndArguments(line, ",", keyword, arguments) || keyword != kDefineConnectionName) return false;
    BindTargetVariable(keyword, arguments, line);
    notes.AddTail(line);
    return true;
}

// Arguments are name, display text and value, so DEFINE_PARAMETER_PROPERTY1,Speed,Cart speed,10
// fills a row that later compiles to SET_VALUE,Speed,10. Further arguments are ignored.
void CGLJobManager::DefineParameterProperty1(const CString& /*keyword*/, CStringArray& arguments, const CString& line,
                                             int fileNumber) {
    if (arguments.GetSize() < 3) {
        ShowText(FillText(kStrTooFewArguments, line));
        return;
    }
    // The second table is where the row is taken; the first is searched for the name only.
    const int row = FindFreeParameterRow(arguments[0], line, {m_nParam2Used, m_strParam2Name, kParam2Count, 0},
                                         {m_nParam1Used, m_strParam1Name, kParam1Count, kStrParam1Full});
    if (row < 0) return;
    m_nParam1Used[row] = 1;
    m_strParam1Name[row] = arguments[0];
    m_strParam1Text[row] = arguments[1];
    m_strParam1Value[row] = arguments[2];
    // The owner lets a reload or a clearing of this file free its rows without touching those of
    // the other job files.
    m_nParam1OwnerFile[row] = fileNumber;
}

// Arguments are name, display text, the initial choice counted from 1, and then the choices, of
// which the minimum of five arguments requires two.
void CGLJobManager::DefineParameterProperty2(const CString& /*keyword*/, CStringArray& arguments, const CString& line,
                                             int fileNumber) {
    if (arguments.GetSize() < 5) {
        ShowText(FillText(kStrTooFewArguments, line));
        return;
    }
    const int row = FindFreeParameterRow(arguments[0], line, {m_nParam1Used, m_strParam1Name, kParam1Count, 0},
                                         {m_nParam2Used, m_strParam2Name, kParam2Count, kStrParam2Full});
    if (row < 0) return;
    m_nParam2Used[row] = 1;
    m_strParam2Name[row] = arguments[0];
    m_strParam2Text[row] = arguments[1];
    m_nParam2OwnerFile[row] = fileNumber;
    const int initial = atoi(arguments[2].c_str());
    // Shows a message but keeps the row. A text that is no number gives 0 from atoi and so ends up
    // here too.
    if (initial <= 0 || initial > 6) ShowText(FillText(kStrChoiceOutOfRange, line));
    // Stored counting from 0. With DEFINE_PARAMETER_PROPERTY2,Mode,Run mode,2,Slow,Fast the
    // initial 2 becomes 1, and GetListEntry picks Fast. An initial 0 becomes -1, for which
    // GetListEntry returns an empty text.
    m_nParam2Sel[row] = initial - 1;
    m_listParam2Choices[row].RemoveAll();
    for (int i = 3; i < arguments.GetSize(); ++i) m_listParam2Choices[row].AddTail(arguments[i]);
}

// Translates the job variable in the first argument into the name of its connection and stores the
// second argument as the attribute of that name. A variable that has no connection is reported
// with the full line, and no attribute is set.
void CGLJobManager::BindTargetVariable(const CString& /*keyword*/, CStringArray& arguments, const CString& line) {
    if (arguments.GetSize() < 2) {
        ShowText(FillText(kStrTooFewArguments, line));
        return;
    }
    CString connection;
    if (!GetConnectionNameForJobVariable(arguments[0], connection)) {
        ShowText(FormatString(LoadUiString(kStrBadConnectionVariable).c_str(), line.c_str(), arguments[0].c_str()));
        return;
    }
    SetAttribute(connection, arguments[1]);
}

// Counts index down while walking the list: for index 1 the first entry lowers it to 0 and the
// second is returned. A negative index or one past the end gives an empty text, so callers need no
// range check.
CString CGLJobManager::GetListEntry(const CStringList& list, int index) {
    if (index < 0) return CString();
    for (const CString& entry : list)
        if (index-- == 0) return entry;
    return CString();
}

// The bound in the parameter is not enforced by the language, the array arrives as a pointer.
// Callers must supply kParam1Count entries, including those of unused rows.
void CGLJobManager::SetParam1Values(const CString values[kParam1Count]) {
    for (int i = 0; i < kParam1Count; ++i) m_strParam1Value[i] = values[i];
}

// Selections count from 0, as in m_nParam2Sel, and kParam2Count of them are read. They are not
// checked against the choices; GetListEntry copes with an index outside the list.
void CGLJobManager::SetParam2Selections(const int selections[kParam2Count]) {
    for (int i = 0; i < kParam2Count; ++i) m_nParam2Sel[i] = selections[i];
}

// Clears the rows owned by the file and those with owner 0, which belong to no file. Rows of other
// files stay where they are, so a free row may remain between used ones.
void CGLJobManager::ClearParam1RowsOfFile(int fileNumber) {
    for (int i = 0; i < kParam1Count; ++i) {
        if (m_nParam1OwnerFile[i] != fileNumber && m_nParam1OwnerFile[i] != 0) continue;
        m_strParam1Name[i].Empty();
        m_strParam1Text[i].Empty();
        m_strParam1Value[i].Empty();
        m_nParam1Used[i] = 0;
    }
}

// Same ownership rule as for the first table. The choices have to go as well, and the selection
// returns to 0.
void CGLJobManager::ClearParam2RowsOfFile(int fileNumber) {
    for (int i = 0; i < kParam2Count; ++i) {
        if (m_nParam2OwnerFile[i] != fileNumber && m_nParam2OwnerFile[i] != 0) continue;
        m_strParam2Name[i].Empty();
        m_strParam2Text[i].Empty();
        m_listParam2Choices[i].RemoveAll();
        m_nParam2Sel[i] = 0;
        m_nParam2Used[i] = 0;
    }
}

// Asks first and changes nothing unless the answer is OK. Then the file's rows, commands and notes
// are emptied and its name returns to the default, Job2.dat for number 2. No file on disk is
// touched.
void CGLJobManager::ClearJobFile(int number) {
    if (number < 1 || number > kJobFileCount) return;
    if (UiMessageBox(FormatString(LoadUiString(kStrClearJobFile).c_str(), number).c_str(), MB_OKCANCEL) != IDOK) return;
    ClearParam1RowsOfFile(number);
    ClearParam2RowsOfFile(number);
    if (number == 1) DeleteAttributes();
    JobCommands(number).RemoveAll();
    m_listJobFileNotes[number - 1].RemoveAll();
    JobFileName(number) = FormatString("Job%d.dat", number);
}

// ---- Compiling -----------------------------------------------------------------------------------

CMessage* CGLJobManager::ParseCommandLine(const CString& line) {
    return CreateMessageFromCommandLine(this, line, [this](CStringArray& arguments) {
               return ResolveJobVariables(arguments);
           }).release();
}

// Replaces the variables in place and stops at the first that is unknown or has no value, leaving
// earlier arguments already replaced. A value is put in as it is and not looked up again, even if
// it starts with @@ itself.
bool CGLJobManager::ResolveJobVariables(CStringArray& arguments) {
    for (CString& argument : arguments) {
        if (!IsJobVariableArgument(argument)) continue;
        CString value;
        if (!m_mapJobVariables.Lookup(argument, value)) {
            const CString text = LogTextUnknownParameter(argument);
            LogJobFileEvent(EVENT_SYSTEM_MSG, text);
            ReportDeviceError(this, "%s", text.c_str());
            return false;
        }
        if (!value.IsEmpty()) {
            argument = value;
            continue;
        }
        // These two may be empty: the argument keeps the variable's name as its text and the
        // command is still accepted. Any other empty variable is an error.
        if (argument == "@@Null" || argument == "@@BatchID") continue;
        CString text = LogTextUnsetParameter(argument);
        LogJobFileEvent(EVENT_SYSTEM_MSG, text);
        text += "at TM " + GetName();
        ReportDeviceError(this, "%s", text.c_str());
        return false;
    }
    return true;
}

// Turns stored lines into records at the end of m_listJobInstructions. With withParameterCommands
// the SET_VALUE records come first, so that the job's own commands run after the parameters are
// set. On failure the complete list is cleared, including records that were there before a call
// with clearFirst false.
bool CGLJobManager::CompileCommands(const CStringList& lines, bool clearFirst, bool withParameterCommands) {
    if (clearFirst) ClearJobInstructions();
    try {
        if (withParameterCommands) {
            BuildParam1Commands();
            BuildParam2Commands();
        }
        for (const CString& line : lines) {
            CMessage* record = ParseCommandLine(line);
            // One line that cannot be compiled drops the whole job; a partial list must not be
            // run.
            if (!record) {
                ClearJobInstructions();
                return false;
            }
            m_listJobInstructions.AddTail(record);
        }
    } catch (...) {
        // A device error inside a running step ends the step here: no half-built job is left.
        ClearJobInstructions();
        throw;
    }
    return true;
}

// Puts the parameter records in front of a list that is already compiled: the records are set
// aside, the parameter commands built into the empty list, and the old ones added behind them in
// their former order. RemoveAll drops the pointers without deleting the records, which is why they
// can be added again.
void CGLJobManager::PrependParameterCommands() {
    CObList taken{10};
    taken.AddTail(m_listJobInstructions);
    m_listJobInstructions.RemoveAll();
    BuildParam1Commands();
    BuildParam2Commands();
    m_listJobInstructions.AddTail(taken);
}

// Compiles one parameter as a SET_VALUE line. A parameter whose line gives no record is left out,
// and the others are still built.
void CGLJobManager::AppendParameterCommand(const CString& name, CString value) {
    CString bound;
    // Looked up here first so that a variable with an empty value yields an empty argument; left
    // to ResolveJobVariables, it would be reported as unset. A variable not in the map stays in
    // the text and is reported there as unknown.
    if (IsJobVariableArgument(value) && m_mapJobVariables.Lookup(value, bound)) value = bound;
    if (CMessage* record = ParseCommandLine(FormatString("SET_VALUE,%s,%s", name.c_str(), value.c_str())))
        m_listJobInstructions.AddTail(record);
}

void CGLJobManager::BuildParam1Commands() {
    for (int i = 0; i < kParam1Count; ++i)
        if (m_nParam1Used[i]) AppendParameterCommand(m_strParam1Name[i], m_strParam1Value[i]);
}

void CGLJobManager::BuildParam2Commands() {
    // The stored selection is turned into its text here, at compile time, so a changed selection
    // takes effect with the next build.
    for (int i = 0; i < kParam2Count; ++i)
        if (m_nParam2Used[i]) AppendParameterCommand(m_strParam2Name[i], GetListEntry(m_listParam2Choices[i], m_nParam2Sel[i]));
}

// ---- Job variables -------------------------------------------------------------------------------

int CGLJobManager::BuildVariableMap() {
    m_mapJobVariables.SetAt("@@ThisDeviceName", GetName());
    for (const auto& variable : kMemberVariables) m_mapJobVariables.SetAt(variable.name, this->*variable.member);
    m_mapJobVariables.SetAt("@@Null", CString());
    // The position in kBatchColumnNames is the value: @@BFPOS_ID becomes "0" and
    // @@BFPOS_SHIWAKE_CODE "2". Inserting a name in the middle would shift all that follow.
    for (int i = 0; i < int(std::size(kBatchColumnNames)); ++i) {
        char digits[16];
        *std::to_chars(digits, digits + sizeof digits - 1, i).ptr = '\0';
        m_mapJobVariables.SetAt(kBatchColumnNames[i], digits);
    }
    return 1;
}

// Empties the listed members and not the map, which keeps the old texts until BuildVariableMap
// runs. Codes, sizes and the true request device are not in the list; their own Bind functions
// empty them first.
void CGLJobManager::ClearJobVariables() {
    for (CString* text : {&m_strCommunicationManager, &m_strJobRequestDeviceName, &m_strTargetDeviceName1,
                          &m_strTargetDeviceName2, &m_strTargetDeviceName3, &m_strTargetDeviceName4,
                          &m_strTargetDeviceName5, &m_strTargetDeviceName6, &m_strTargetDeviceName7,
                          &m_strTargetDeviceName8, &m_strLocation, &m_strPickingList, &m_strPickupChildLevel,
                          &m_strJobDetailType})
        text->Empty();
}

// Fills the eight target names. A name given by the current request wins; for each target without
// one, the connection numbered k is searched, with group narrowing the choice.
void CGLJobManager::BindRequestVariables(CString group) {
    CString* targets[CJobInfo::kTargetCount] = {&m_strTargetDeviceName1, &m_strTargetDeviceName2,
                                                &m_strTargetDeviceName3, &m_strTargetDeviceName4,
                                                &m_strTargetDeviceName5, &m_strTargetDeviceName6,
                                                &m_strTargetDeviceName7, &m_strTargetDeviceName8};
    for (int k = 1; k <= CJobInfo::kTargetCount; ++k)
        if (!BindTargetFromRequest(m_pCurrentJob, k, *targets[k - 1]))
            BindTargetFromConnection(*targets[k - 1], FormatString("%s%d", kTargetDeviceConnect, k), group);
}

bool CGLJobManager::BindTargetFromRequest(CJobInfo* request, int k, CString& out) {
    // Emptied before any check, so a target found neither in the request nor by connection ends up
    // empty instead of keeping the previous job's device.
    out.Empty();
    if (!request || k < 1 || k > CJobInfo::kTargetCount) return false;
    const CString& name = request->m_strTargetDeviceName[k - 1];
    if (name.IsEmpty()) return false;
    out = name;
    return true;
}

// Takes the first link, in list order, that has the connection name and fits the group, and leaves
// out as it was when none does. An empty group accepts every element, and an element with no job
// text fits every group; otherwise the texts must be equal or match as a pattern.
void CGLJobManager::BindTargetFromConnection(CString& out, const CString& connectionName, const CString& group) {
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        CGLElement* element = link->m_pElement;
        if (!element || link->m_strConnectionName != connectionName) continue;
        const CString elementGroup = element->GetJobText();
        if (group.IsEmpty() || elementGroup == group || elementGroup.IsEmpty() || MatchNamePattern(group, elementGroup)) {
            out = element->GetName();
            return;
        }
    }
}

// Does not stop at a match, so with several such links the last one decides. Without one the
// member keeps its value.
int CGLJobManager::BindCommunicationManager() {
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_pElement && link->m_strConnectionName == "CommunicationManagerConnect")
            m_strCommunicationManager = link->m_pElement->GetName();
    }
    return 0;
}

// Returns null for an empty name or a manager without a document, so the Bind functions can pass
// request names on unchecked and test only the result.
CGLElement* CGLJobManager::FindDocumentElement(const CString& name) {
    return m_pDocument && !name.IsEmpty() ? m_pDocument->FindElementByName(name) : nullptr;
}

// Both barcodes come from the request itself, the shiwake code from the element it names. If that
// element is not in the document, the barcodes are still set and the code stays empty. All three
// are emptied first so that no earlier job's value survives.
void CGLJobManager::BindCodesFromRequest() {
    m_strBarCode.Empty();
    m_strShiwakeCode.Empty();
    m_strParentBarCode.Empty();
    if (!m_pCurrentJob) return;
    m_strBarCode = m_pCurrentJob->m_strLoadBarcode;
    m_strParentBarCode = m_pCurrentJob->m_strParentBarcode;
    if (CGLElement* load = FindDocumentElement(m_pCurrentJob->m_strTrueRequestDeviceName))
        m_strShiwakeCode = load->GetShiwakeCode();
}

// The counterpart for a named element: here all three are read from the document, the parent's
// barcode only if there is a parent.
void CGLJobManager::BindCodesFromElement(const CString& name) {
    m_strBarCode.Empty();
    m_strShiwakeCode.Empty();
    m_strParentBarCode.Empty();
    CGLElement* element = FindDocumentElement(name);
    if (!element) return;
    m_strBarCode = element->GetBarcode();
    m_strShiwakeCode = element->GetShiwakeCode();
    if (CGLElement* parent = element->GetParent()) m_strParentBarCode = parent->GetBarcode();
}

// Shared by the two functions below. A null element just empties the five texts, and a job that
// uses one of them then fails as unset. %f writes six decimals, so a length of 1.5 becomes
// "1.500000".
void CGLJobManager::BindSizesOf(CGLElement* element) {
    for (CString* text : {&m_strBoxLength, &m_strBoxHeight, &m_strBoxWidth, &m_strMaxVolume, &m_strMaxCount}) text->Empty();
    if (!element) return;
    m_strBoxLength = FormatString("%f", double(element->GetLength()));
    m_strBoxHeight = FormatString("%f", double(element->GetHeight()));
    m_strBoxWidth = FormatString("%f", double(element->GetWidth()));
    // "@@MaxVolume" carries the integer limit, "@@MaxCount" the volume.
    m_strMaxVolume = FormatString("%d", element->GetLimit());
    m_strMaxCount = FormatString("%f", double(element->GetVolume()));
}

void CGLJobManager::BindSizesFromRequest() {
    BindSizesOf(m_pCurrentJob ? FindDocumentElement(m_pCurrentJob->m_strTrueRequestDeviceName) : nullptr);
}

void CGLJobManager::BindSizesFromElement(const CString& name) { BindSizesOf(FindDocumentElement(name)); }

// The name is taken over only if such an element exists in the document, so a non-empty value
// named an element at the time of binding.
void CGLJobManager::BindTrueRequestDevice() {
    m_strTrueRequestDeviceName.Empty();
    if (m_pCurrentJob && FindDocumentElement(m_pCurrentJob->m_strTrueRequestDeviceName))
        m_strTrueRequestDeviceName = m_pCurrentJob->m_strTrueRequestDeviceName;
}

// ---- Batch data ----------------------------------------------------------------------------------

int CGLJobManager::ReadDataFile(CString path) {
    std::vector<std::string> lines;
    const CString resolved = ModelFilePath(m_pDocument, path);
    if (!fw::FileExists(resolved) || !ReadBatchTextLines(resolved, lines)) {
        LogJobFileEvent(EVENT_FILE_OPEN, LogTextIsNotSpecified(path));
        return 0;
    }
    // Cleared before the lines are read and again after them, so neither pointer carries over from
    // one file to the next.
    m_pBatchObject1 = m_pBatchObject2 = nullptr;
    CString key;
    CJobInfo* previous = nullptr;
    CStringArray fields;
    for (const std::string& line : lines) {
        SplitDataLine(line.c_str(), fields);
        CJobInfo* request = CreateRequestFromRecord(previous, fields, key);
        // Several lines can belong to one request, in which case the previous request comes back
        // and must not be queued twice. If the lines yield r1, r1, null, r2, then r1 and r2 are
        // queued once each, and the null line leaves previous at r1.
        if (!request || request == previous) continue;
        QueueJobRequest(m_listJobRequests, request, 0);
        previous = request;
    }
    m_pBatchObject1 = m_pBatchObject2 = nullptr;
    return 0;
}
