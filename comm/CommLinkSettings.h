#pragma once
// The settings of a host link, read from section "QTX" of the link's own settings file (a path
// relative to the model's folder): "ServerPortRecvFrom", "LogDir" (".\", relative to the settings
// file's folder; empty: the per-user log folder), "LogExpire" ("7" days), "WorkDir" and
// "ListenAddress" (127.0.0.1 when absent or empty).
// The file is read directly; the program's own settings file stays as it is.
#include <memory>

#include "fw/String.h"

class CEventLog;
class CGLElement;

struct CommLinkSettings {
    CommLinkSettings();
    ~CommLinkSettings();
    CommLinkSettings(CommLinkSettings&&) noexcept;
    CommLinkSettings& operator=(CommLinkSettings&&) noexcept;

    int receivePort = 0;
    CString workDir;
    CString listenAddress = "127.0.0.1";
    // The link's log, open in the log folder.
    std::unique_ptr<CEventLog> log;
};

// The settings file is taken from the folder of the owner's model (GetCommLinkFolder), or from the
// folder given.
CommLinkSettings ReadCommLinkSettings(CGLElement* owner, const char* settingsFile);
CommLinkSettings ReadCommLinkSettings(const char* settingsFile, const CString& folder);
// The folder a link's settings file is named from: the folder of the owner's model (the data folder
// for a model not yet saved, or no owner).
CString GetCommLinkFolder(CGLElement* owner);
