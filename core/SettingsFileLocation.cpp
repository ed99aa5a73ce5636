#include "core/SettingsFileLocation.h"

#include <vector>

#include "fw/Path.h"
#include "fw/UserFolders.h"

CString LocateSettingsFile(const CString& modelPath) {
    std::vector<CString> beside;
    if (!modelPath.IsEmpty()) {
        // A model named without a folder stands in the current one.
        const CString folder = fw::GetPathFolder(fw::ResolvePath(modelPath));
        beside.push_back(folder.IsEmpty() ? CString("./") : folder);
    }
    beside.push_back(fw::GetPathFolder(fw::GetExecutablePath()));
    return fw::FindSettingsFile("Vemo.ini", beside);
}
