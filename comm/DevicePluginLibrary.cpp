#include "comm/DevicePluginLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "fw/Path.h"

BOOL CDevicePluginLibrary::Load(const CString& path) {
    Free();
    // Local binding: two plug-ins may carry classes of the same name.
    m_hLibrary = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return m_hLibrary != nullptr;
}

void CDevicePluginLibrary::Free() {
    if (m_hLibrary) dlclose(m_hLibrary);
    m_hLibrary = nullptr;
}

GetExportClassProc CDevicePluginLibrary::FindExportClass() const {
    if (!m_hLibrary) return nullptr;
    return reinterpret_cast<GetExportClassProc>(dlsym(m_hLibrary, "GetExportClass"));
}

CString CDevicePluginLibrary::GetPluginFolder() { return fw::GetPathFolder(fw::GetExecutablePath()); }

std::vector<CString> CDevicePluginLibrary::ListLibraries(const CString& folder) {
    std::vector<CString> found;
    // The current folder is named: a bare file name would make the loader search its own paths.
    const CString dir = folder.IsEmpty() ? CString(".") : folder;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir.c_str(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        CString name(it->path().filename().string().c_str());
        if (fw::GetPathExtension(name).CompareNoCase(".so") != 0) continue;
        found.push_back(fw::JoinPath(dir, name));
    }
    std::sort(found.begin(), found.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    return found;
}

namespace {

// Loads each plug-in library of the folder in name order and hands its plug-in object to visit;
// libraries without the export, or that make no object, are passed over. visit takes what it keeps
// out of the pointers it is given; whatever is left is deleted, the object before its library.
template <typename Visit>
void ForEachDevicePlugin(const CString& folder, Visit visit) {
    for (const CString& path : CDevicePluginLibrary::ListLibraries(folder)) {
        auto library = std::make_unique<CDevicePluginLibrary>();
        if (!library->Load(path)) continue;
        GetExportClassProc make = library->FindExportClass();
        if (!make) continue;
        std::unique_ptr<CDevicePlugin> plugin(make());
        if (!plugin) continue;
        visit(library, plugin);
        plugin.reset();
    }
}

}  // namespace

std::vector<CString> ListDevicePluginClassNames(const CString& folder) {
    std::vector<CString> names;
    ForEachDevicePlugin(folder, [&](std::unique_ptr<CDevicePluginLibrary>&, std::unique_ptr<CDevicePlugin>& plugin) {
        names.push_back(plugin->GetClassName());
    });
    return names;
}

DevicePluginMatch FindDevicePlugin(const CString& folder, const CString& className) {
    DevicePluginMatch match;
    ForEachDevicePlugin(folder, [&](std::unique_ptr<CDevicePluginLibrary>& library,
                                    std::unique_ptr<CDevicePlugin>& plugin) {
        if (match.plugin || plugin->GetClassName() != className) return;
        match.plugin = std::move(plugin);
        match.library = std::move(library);
    });
    return match;
}
