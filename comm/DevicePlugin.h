#pragma once
// CDevicePlugin: the element a device plug-in library makes when its "GetExportClass" is called.
// It has the element interface and four operations of its own after it. The plug-in device that
// hosts it grows this file; for now it holds what the library chooser asks of a plug-in.
#include "core/GLElement.h"
#include "fw/String.h"

class CDevicePlugin : public CGLElement {
public:
    // Non-zero when the plug-in has a property page of its own.
    virtual int HasPropertyPage() { return 0; }
    // The plug-in's class name, shown in the library chooser and kept in the model.
    virtual CString GetClassName() { return CString(); }
    virtual void AttachLoad(CGLElement* /*load*/) {}
    virtual void AttachLoad2(CGLElement* /*load*/) {}
};

// The function a plug-in library exports as "GetExportClass": a new plug-in object (the caller
// owns it), or null.
extern "C" {
typedef CDevicePlugin* (*GetExportClassProc)();
}
