/*
 * Keeps one record of the save folder, base name and running number for the whole process, and
 * each function here reads or changes it through Names(). The folder comes from the model, a
 * stored setting, a browsed file or a direct call, and the last one set counts. The getters return
 * references into the record, so a later call changes what they show.
 */
#include "view/ScreenSaveNames.h"

#include <string>

#include "core/doc/ModelFolder.h"
#include "fw/Path.h"

namespace {

struct ScreenSaveNames {
    CString folder = ".";
    CString baseName;
    int number = 0;
};

ScreenSaveNames& Names() {
    static ScreenSaveNames names;
    return names;
}

}  // namespace

const CString& GetScreenSaveFolder() { return Names().folder; }

void SetScreenSaveFolder(const CString& folder) { Names().folder = folder; }

const CString& ResolveScreenSaveFolder(const CKorvexDoc* document) {
    CString& folder = Names().folder;
    if (folder == "." || folder.IsEmpty()) {
        // Trailing separators go, but a lone "/" stays, because the root would otherwise turn into
        // an empty folder.
        std::string start = ModelFolder(document).str();
        while (start.size() > 1 && (start.back() == '/' || start.back() == '\\')) start.pop_back();
        folder = CString(start);
    }
    return folder;
}

void UseStoredScreenSaveFolder(const CString& folder) {
    if (!folder.IsEmpty() && fw::FolderExists(folder)) Names().folder = folder;
}

void KeepBrowsedScreenSaveFolder(const CString& path) {
    const std::string& text = path.str();
    const size_t cut = text.find_last_of("\\/");
    Names().folder = cut == std::string::npos ? CString(".") : CString(text.substr(0, cut));
}

CString ProposeScreenSaveName(const CString& baseName) {
    ScreenSaveNames& names = Names();
    if (baseName != names.baseName) {
        names.baseName = baseName;
        names.number = 0;
    }
    // Counting before formatting makes the first proposal 001; after 999 the name simply grows to
    // four digits.
    ++names.number;
    return FormatString("%s%03d", baseName.c_str(), names.number);
}

const CString& GetScreenSaveBaseName() { return Names().baseName; }

void ResetScreenSaveNames() { Names() = ScreenSaveNames(); }
