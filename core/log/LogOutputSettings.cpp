/*
 * Chooses a writable folder for the logs and decides which events are logged. ResolveLogFolder
 * drives the first part: it takes the candidate for the current choice, tests it, and lets the
 * user change the settings until a folder passes or the user's data folder takes over.
 * IsEventLogged drives the second: a switch by event kind comes first, then the optional patterns,
 * so a pattern cannot bring back a kind that is switched off.
 */
#include "core/log/LogOutputSettings.h"

#include <filesystem>
#include <system_error>

#include "core/log/EventLog.h"
#include "core/log/LogFolderPrompts.h"
#include "text/LogStrings.h"
#include "core/ElementUtil.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"

namespace {

// A failed creation lands in the error code instead of throwing and is not reported. The folder
// comes back as it was passed in, not resolved, so callers must resolve it again before touching
// the disk.
CString MakeFolder(const CString& folder) {
    std::error_code ec;
    std::filesystem::create_directories(fw::ResolvePath(folder).str(), ec);   // an existing one is kept
    return folder;
}

} // namespace

CString CLogOutputSettings::MakeExecutableLogFolder() {
    // The application's log folder is the user's, not the program's own folder.
    return GetFallbackLogFolder();
}

CString CLogOutputSettings::GetFallbackLogFolder() {
    return MakeFolder(fw::JoinPath(fw::GetUserDataFolder(), "Log"));
}

void CLogOutputSettings::InitExecutableLogFolder() {
    if (m_nLogFolderChoice == LOG_FOLDER_EXECUTABLE && m_strExecutableLogFolder.IsEmpty())
        m_strExecutableLogFolder = MakeExecutableLogFolder();
}

bool CLogOutputSettings::IsUsableLogFolder(const CString& folder) {
    return !folder.IsEmpty() && fw::IsWritableFolder(fw::ResolvePath(folder));
}

// An empty model path means no model is being opened. The result is only a candidate and may be
// empty, which IsUsableLogFolder rejects.
CString CLogOutputSettings::ChooseLogFolder(const CString& modelPath) {
    const bool opening = !modelPath.IsEmpty();
    switch (m_nLogFolderChoice) {
    case LOG_FOLDER_EXECUTABLE:
        if (opening && m_strExecutableLogFolder.IsEmpty()) m_strExecutableLogFolder = MakeExecutableLogFolder();
        // The application's own folder is made again when it went missing since.
        else if (!m_strExecutableLogFolder.IsEmpty()) MakeFolder(m_strExecutableLogFolder);
        return m_strExecutableLogFolder;
    case LOG_FOLDER_MODEL:
        if (opening) {
            CString folder = fw::GetPathFolder(modelPath);
            if (folder.IsEmpty()) folder = "./";
            if (IsUsableLogFolder(folder)) return folder;
        }
        // Reached without a model path, and also when the model's own folder cannot be written to.
        return m_strNewOrProtectedLogFolder;
    case LOG_FOLDER_SPECIFIED:
        return m_strSpecifiedLogFolder;
    default:
        return "./";
    }
}

CString CLogOutputSettings::ResolveLogFolder(const CString& modelPath, LogFolderPrompts& prompts) {
    bool unchangedByDialog = false;
    for (;;) {
        CString folder = ChooseLogFolder(modelPath);
        if (IsUsableLogFolder(folder)) return folder;
        // Settings confirmed without a change give the same folder again: asking once more could
        // go on for ever (a batch run answers every dialog with OK).
        if (unchangedByDialog) break;
        prompts.ShowMessage(FormatString(LoadUiString(IDS_LOG_FOLDER_NOT_WRITABLE), folder.c_str()));
        // The dialog edits this object in place, so the values that decide the folder are copied
        // first.
        const int choice = m_nLogFolderChoice;
        const CString executable = m_strExecutableLogFolder;
        const CString specified = m_strSpecifiedLogFolder;
        const CString protectedFolder = m_strNewOrProtectedLogFolder;
        if (!prompts.EditLogOptions(*this)) break;
        // Only the folder values count: confirming with just an event switch changed is still
        // unchanged, and the folder gets one last test before the fallback.
        unchangedByDialog = choice == m_nLogFolderChoice && executable == m_strExecutableLogFolder &&
                            specified == m_strSpecifiedLogFolder &&
                            protectedFolder == m_strNewOrProtectedLogFolder;
    }
    CString fallback = GetFallbackLogFolder();
    prompts.ShowMessage(FormatString(kLogFolderFallbackText, fallback.c_str()));
    return fallback;
}

BOOL CLogOutputSettings::IsKindSwitchedOn(int kind) const {
    switch (kind) {
    case EVENT_MAN_CMD: return m_byLogManCmd != 0;
    case EVENT_DEVICE_DATA: return m_byLogDeviceData != 0;
    case EVENT_ADD_ELEMENT: return m_byLogAddElement != 0;
    case EVENT_DELETE_ELEMENT: return m_byLogDeleteElement != 0;
    default: return m_byLogOtherEvents != 0;
    }
}

BOOL CLogOutputSettings::PassesPatternFilter(int kind, const CString& source, const CString& text) const {
    // The kind prefix brings its own comma, so a pattern sees "ARRIVE,source,text" for
    // EVENT_ARRIVE.
    const CString filterText = CEventLog::GetKindPrefix(kind) + source + "," + text;
    const bool passOnMatch = m_byPatternMode == PATTERN_OUTPUT_ON_MATCH;
    for (const CString& pattern : m_listPatterns) {
        if ((MatchNamePattern(filterText, pattern) != 0) == passOnMatch) return TRUE;
    }
    // An empty pattern list ends here in either mode, so nothing is logged while the filter is on.
    return FALSE;
}

BOOL CLogOutputSettings::IsEventLogged(int kind, const CString& source, const CString& text) const {
    if (!IsKindSwitchedOn(kind)) return FALSE;
    if (m_byPatternFilter && !PassesPatternFilter(kind, source, text)) return FALSE;
    return TRUE;
}
