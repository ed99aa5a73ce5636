/*
 * Reads a link's port, folders and listen address from the QTX section of a settings file in the
 * model's folder, then creates the event log that the returned settings own. The overload taking
 * an owner only finds the folder and passes it on.
 */
#include "comm/CommLinkSettings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/GLElement.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "fw/IniFile.h"
#include "fw/Path.h"

// Defined here, where CEventLog is a complete type, as destroying the owned log requires.
CommLinkSettings::CommLinkSettings() = default;
CommLinkSettings::~CommLinkSettings() = default;
CommLinkSettings::CommLinkSettings(CommLinkSettings&&) noexcept = default;
CommLinkSettings& CommLinkSettings::operator=(CommLinkSettings&&) noexcept = default;

CString GetCommLinkFolder(CGLElement* owner) { return ModelFolder(owner ? owner->GetDocument() : nullptr); }

CommLinkSettings ReadCommLinkSettings(CGLElement* owner, const char* settingsFile) {
    return ReadCommLinkSettings(settingsFile, GetCommLinkFolder(owner));
}

CommLinkSettings ReadCommLinkSettings(const char* settingsFile, const CString& folder) {
    static constexpr const char* kSection = "QTX";
    CommLinkSettings settings;
    const CString settingsPath = fw::ResolvePath(fw::JoinPath(folder, settingsFile));
    const CIniFile ini(settingsPath.c_str());
    CString text, logDir, expire;
    ini.ReadString(kSection, "ServerPortRecvFrom", text, "0");
    // Text that does not begin with a number gives 0, the same as the default.
    settings.receivePort = std::atoi(text.c_str());
    ini.ReadString(kSection, "LogDir", logDir, ".\\");
    ini.ReadString(kSection, "LogExpire", expire, "7");
    ini.ReadString(kSection, "WorkDir", settings.workDir, "");
    ini.ReadString(kSection, "ListenAddress", settings.listenAddress, "127.0.0.1");
    // Covers an entry that is present but empty: it too means loopback, so listening on another
    // interface takes an explicit address.
    if (settings.listenAddress.IsEmpty()) settings.listenAddress = "127.0.0.1";
    // An empty log folder is the per-user one (never the folder the program was started from); a
    // relative one lies beside the settings file, as every name a model's files hold.
    CString logFolder = logDir;
    // Comes before the tests below, which know only the forward slash: the default becomes "./"
    // and so counts as relative, while "\logs" becomes "/logs" and is taken as absolute.
    logFolder.Replace('\\', '/');
    if (logFolder.IsEmpty()) {
        logFolder = CLogOutputSettings::GetFallbackLogFolder();
    } else {
        if (logFolder.GetAt(0) != '/')
            logFolder = fw::JoinPath(std::filesystem::path(settingsPath.str()).parent_path().string().c_str(), logFolder);
        // With an error code the call does not throw on a file system error, so a folder that
        // cannot be created does not stop the settings from being returned.
        std::error_code ec;
        std::filesystem::create_directories(fw::ResolvePath(logFolder).str(), ec);  // an existing one is kept
    }
    settings.log = std::make_unique<CEventLog>(fw::ResolvePath(logFolder), std::atoi(expire.c_str()));
    return settings;
}
