#pragma once
// Application-wide log output settings: where the logs of a model go, whether the simulation log
// is written and which events reach the event log. Start-up sets the values below every time;
// nothing stores them.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"

class LogFolderPrompts;

class CLogOutputSettings {
public:
    // Folder choices.
    enum { LOG_FOLDER_EXECUTABLE = 0, LOG_FOLDER_MODEL = 1, LOG_FOLDER_SPECIFIED = 2 };
    // Pattern modes.
    enum { PATTERN_OUTPUT_ON_MATCH = 0, PATTERN_OUTPUT_ON_MISMATCH = 1 };

    CLogOutputSettings() = default;

    // Start-up: with folder choice 0 and no application log folder yet, sets it to the per-user
    // "Log" folder ($XDG_DATA_HOME/korvex/Log/) and creates it.
    void InitExecutableLogFolder();
    // The application's log folder (folder choice 0): the per-user "Log" folder, created.
    static CString MakeExecutableLogFolder();
    // The per-user log folder, created; used when the settings give no writable folder.
    static CString GetFallbackLogFolder();

    // The folder of the logs of a model: modelPath is the model file, empty for a new model.
    // A folder that cannot be written is reported (message 12250) and the log options are
    // offered again; Cancel, or confirming settings that still give the same unusable folder,
    // ends in the per-user log folder with a message saying so.
    CString ResolveLogFolder(const CString& modelPath, LogFolderPrompts& prompts);
    // The folder the settings name for a model, before it is tested (empty when none).
    CString ChooseLogFolder(const CString& modelPath);
    static bool IsUsableLogFolder(const CString& folder);

    // The event filter: the switch of the event's kind, then the pattern filter.
    BOOL IsEventLogged(int kind, const CString& source, const CString& text) const;
    BOOL IsKindSwitchedOn(int kind) const;
    // With the pattern filter on: the kind name, source and text joined by commas are tested
    // against the patterns in list order; an empty list lets nothing through.
    BOOL PassesPatternFilter(int kind, const CString& source, const CString& text) const;

    CString m_strExecutableLogFolder;
    int m_nLogFolderChoice = LOG_FOLDER_EXECUTABLE;
    CString m_strSpecifiedLogFolder;
    CString m_strNewOrProtectedLogFolder;
    BYTE m_bySimulationLog = 1;
    BYTE m_byLogManCmd = 1;
    BYTE m_byLogDeviceData = 1;
    BYTE m_byLogAddElement = 1;
    BYTE m_byLogDeleteElement = 1;
    BYTE m_byLogOtherEvents = 1;
    BYTE m_byPatternFilter = 0;
    BYTE m_byPatternMode = PATTERN_OUTPUT_ON_MATCH;
    CStringList m_listPatterns;
};
