#pragma once
// CDevicePluginLibrary: one device plug-in library, loaded from the program's folder. Plug-ins
// are shared libraries ("*.so") that export "GetExportClass"; a library is freed when this object
// goes, unless it was released to a device that keeps using the plug-in it made.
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
