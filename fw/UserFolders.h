#pragma once
// The per-user configuration folder and where a settings file is found. Only the place: reading
// and writing the file is the profile file's (fw/ProfileFile.h).
#include <vector>

#include "fw/String.h"

namespace fw {

// The per-user configuration folder, ending with '/': $XDG_CONFIG_HOME/korvex/, else
// ~/.config/korvex/. Created when absent.
CString GetUserConfigFolder();

// Where a settings file of this name is: in the first of the folders that holds a file of that
// name (a settings file kept beside a model or the program is used where it stands), else in the
// per-user configuration folder. The file need not exist yet.
CString FindSettingsFile(const CString& name, const std::vector<CString>& besideFolders);

} // namespace fw
