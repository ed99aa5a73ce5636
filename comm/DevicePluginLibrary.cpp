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

std::vector<CString> ListDevicePluginClassNames(const CString& folder) {
    std::vector<CString> names;
    for (const CString& path : CDevicePluginLibrary::ListLibraries(folder)) {
        CDevicePluginLibrary library;
        if (!library.Load(path)) continue;
        GetExportClassProc make = library.FindExportClass();
        if (!make) continue;
        // The object goes before its library is freed.
        std::unique_ptr<CDevicePlugin> plugin(make());
        if (plugin) names.push_back(plugin->GetClassName());
    }
    return names;
}
