#pragma once
// CDevicePluginLibrary: one device plug-in library, loaded from the program's folder. Plug-ins
// are shared libraries ("*.so") that export "GetExportClass"; a library is freed when this object
// goes, so whoever keeps a plug-in object keeps its library with it and deletes the object first.
#include <memory>
#include <vector>

#include "comm/DevicePlugin.h"
#include "fw/String.h"
#include "fw/Types.h"

class CDevicePluginLibrary {
public:
    CDevicePluginLibrary() = default;
    ~CDevicePluginLibrary() { Free(); }
    CDevicePluginLibrary(const CDevicePluginLibrary&) = delete;
    CDevicePluginLibrary& operator=(const CDevicePluginLibrary&) = delete;

    // Loads the library; FALSE when the file is not a library that can be loaded here.
    BOOL Load(const CString& path);
    void Free();
    BOOL IsLoaded() const { return m_hLibrary != nullptr; }
    // The library's "GetExportClass", or null when it exports none.
    GetExportClassProc FindExportClass() const;

    // The folder plug-ins are loaded from: the executable's.
    static CString GetPluginFolder();
    // The plug-in library files of a folder ("*.so", case-insensitive), in name order.
    static std::vector<CString> ListLibraries(const CString& folder);

private:
    void* m_hLibrary = nullptr;
};

// The class names of the plug-ins that the libraries of the folder make, in library order: each
// library is loaded, its "GetExportClass" called, the object asked for its name and deleted, and
// the library freed again. Libraries without the export, or that make no object, add nothing.
std::vector<CString> ListDevicePluginClassNames(const CString& folder);

// A plug-in object with the library that made it. The object goes first, then its library.
struct DevicePluginMatch {
    std::unique_ptr<CDevicePluginLibrary> library;
    std::unique_ptr<CDevicePlugin> plugin;
};

// The plug-in search for a class name: the libraries of the folder, in name order, are asked for
// their plug-in; the first whose class name is the wanted one is answered with its library. Every
// other object is deleted and its library freed. Nothing found: both null.
DevicePluginMatch FindDevicePlugin(const CString& folder, const CString& className);
