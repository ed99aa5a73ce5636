// The picking manager's sub-command file: a job file whose lines are grouped into up to 31
// sections by header lines ("[...]"), each section remembering whether a line names one of the
// lists the job script hands over.
#include <vector>

#include "core/GLElementCommands.h"
#include "core/InstructionKeywordTable.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"
#include "text/TextTokens.h"

namespace {

constexpr UINT kStrClearSubcommandFile = 489;

// The count of 1 passed to the registrar below has to follow the number of rows here.
const StringTableEntry kSubcommandStrings[] = {
    {kStrClearSubcommandFile, nullptr, "清除有section的命令清单、命令清单1。"},
};
const StringTableRegistrar kRegisterSubcommandStrings(kSubcommandStrings, 1);

constexpr const char* kSubcommandFileKey = "SubCommandFile1";

// Command 33662, the manager's own beside the job manager's clearing of job files 1 to 4: empties
// the sub-command file of the manager under the mouse once the planner agrees.
const DocumentDeviceCommand kClearSubcommandFile(33662, "清除有section的命令清单、命令清单1", [](CKorvexDoc& doc) {
    if (auto* manager = DynamicDownCast<CGLPickingHojyuuJM>(doc.GetCurrentElement())) manager->ClearSubcommandFile();
});

} // namespace

// Appends the usable lines, trimmed, and leaves their grouping to SplitSections. Neither list is
// emptied here, so the caller has to pass empty ones, as SetSubcommandFile does.
void CGLPickingHojyuuJM::ReadSubcommandFile(const CString& path, CStringList& lines, CStringList& comments,
                                            int fileNumber) {
    std::vector<CString> text;
    bool readError = false;
    const CString resolved = ModelFilePath(m_pDocument, path);
    if (path.IsEmpty() || !fw::FileExists(resolved) || !ReadTextLines(resolved, text, readError)) {
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, LogTextIsNotSpecified(path));
        return;
    }
    m_nJobFileLineNo = 0;
    CString comment;
    for (CString& line : text) {
        // The first handler that accepts a line consumes it, so comments, blank lines, defines and
        // connection names reach neither the keyword check nor the sections.
        if (HandleCommentLine(line, lines, comments, comment)) continue;
        if (line.IsEmpty()) continue;
        if (ParseDefineLine(line, comments, fileNumber)) continue;
        if (DefineConnectionName(line, comments)) continue;
        // IsSectionHeader trims its argument, hence the copy: the list gets the trimmed text while
        // the error message quotes the line as it stood.
        CString trimmed = line;
        if (!IsSectionHeader(trimmed)) {
            CString keyword;
            CStringArray arguments;
            SplitCommandAndArguments(trimmed, ",", keyword, arguments);
            // The first unknown keyword ends the reading, but what was added stays: with three
            // good commands before a bad one, SetSubcommandFile still splits and shows those
            // three.
            if (!LookupStringMap(CommandDefinitionTable(), keyword)) {
                const CString error = LogTextCommandError(line);
                if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_CMD_UNDEFINED, this, error);
                UiMessageBox(error.c_str());
                return;
            }
        }
        lines.AddTail(trimmed);
        if (!comment.IsEmpty()) AddJobFileNote(comment, comments, lines);
    }
}

// Trims the caller's string even when the answer is false. "[]" counts as a header, and the length
// test keeps an empty line from being indexed at -1.
bool CGLPickingHojyuuJM::IsSectionHeader(CString& line) {
    line.Trim();
    const int n = line.GetLength();
    return n >= 2 && line[0] == '[' && line[n - 1] == ']';
}

// Lines before the first header belong to no section and are dropped. From "A", "[X]", "B", "[Y]",
// "C", section 0 gets "[X]" with "B", section 1 gets "[Y]" with "C", and the remaining sections
// are emptied.
void CGLPickingHojyuuJM::SplitSections(CStringList& lines) {
    POSITION pos = lines.GetHeadPosition();
    CString pending;
    bool havePending = false;
    while (pos && !havePending) {
        CString line = lines.GetNext(pos);
        if (IsSectionHeader(line)) {
            pending = line;
            havePending = true;
        }
    }
    for (int s = 0; s < kSectionCount; ++s) {
        m_listSectionLines[s].RemoveAll();
        m_strSectionHeader[s] = havePending ? pending : CString();
        if (!havePending) continue;
        havePending = false;
        while (pos) {
            CString line = lines.GetNext(pos);
            if (IsSectionHeader(line)) {
                // GetNext has already moved past this header, so it is kept for the next round.
                // Two headers in a row give a section without lines; a header left after the last
                // round is dropped with all that follows.
                pending = line;
                havePending = true;
                break;
            }
            m_listSectionLines[s].AddTail(line);
            // Flags are only set here, never reset, so ClearSectionFlags must run before the
            // split. Find gives 0 for a match at the very start, hence >= 0.
            if (line.Find("@@PickingInfoList") >= 0) m_bSectionUsesPickingInfo[s] = 1;
            if (line.Find("@@DeliverInfoList") >= 0) m_bSectionUsesDeliverInfo[s] = 1;
            if (line.Find("@@RecordList") >= 0) m_bSectionUsesRecordList[s] = 1;
        }
    }
}

bool CGLPickingHojyuuJM::AreSectionsEmpty() {
    for (const CStringList& lines : m_listSectionLines)
        if (!lines.IsEmpty()) return false;
    return true;
}

void CGLPickingHojyuuJM::ClearSectionFlags() {
    for (int s = 0; s < kSectionCount; ++s)
        m_bSectionUsesPickingInfo[s] = m_bSectionUsesDeliverInfo[s] = m_bSectionUsesRecordList[s] = 0;
}

// Any other name is ignored. Everything derived from the previous file goes before the read, so a
// file that cannot be opened leaves all sections empty.
void CGLPickingHojyuuJM::SetSubcommandFile(const CString& name, const CString& value) {
    if (name != kSubcommandFileKey) return;
    m_strSubcommandFile = value;
    ClearParam1RowsOfFile(1);
    ClearParam2RowsOfFile(1);
    DeleteAttributes();
    ClearSectionFlags();
    CStringList lines(10);
    // The comments are those of the file read now, not of every file read before.
    m_listSubcommandComments.RemoveAll();
    ReadSubcommandFile(value, lines, m_listSubcommandComments, 1);
    SplitSections(lines);
    RefreshSubcommandPage();
}

void CGLPickingHojyuuJM::RefreshSubcommandPage() {
    CParameterSheetBuilder* builder = GetSheetBuilder();
    if (!GetPropertySheet() || !builder) return;
    builder->AddJobManagerPage2(m_strSubcommandFile, m_strSectionHeader, m_listSectionLines,
                                &m_listSubcommandComments);
    UpdateCommandPages(*builder);
}

void CGLPickingHojyuuJM::ListCommandFiles() { ReloadSubcommandFile(); }

void CGLPickingHojyuuJM::ReloadSubcommandFile() {
    // The qualification matters: a plain call would land in this class's ListCommandFiles, which
    // leads back here without end.
    CGLJobManager::ListCommandFiles();
    // Here value refers to the member itself, so SetSubcommandFile must not alter
    // m_strSubcommandFile before it has used value.
    SetSubcommandFile(kSubcommandFileKey, m_strSubcommandFile);
}

// Works on the members directly, not through SetSubcommandFile, so the default file is named but
// not read here.
void CGLPickingHojyuuJM::ClearSubcommandFile() {
    if (UiMessageBox(kStrClearSubcommandFile, MB_OKCANCEL) != IDOK) return;
    m_strSubcommandFile = kDefaultSubcommandFile;
    ClearParam1RowsOfFile(1);
    ClearParam2RowsOfFile(1);
    DeleteAttributes();
    for (int s = 0; s < kSectionCount; ++s) {
        m_listSectionLines[s].RemoveAll();
        m_strSectionHeader[s].Empty();
    }
    RefreshSubcommandPage();
}
