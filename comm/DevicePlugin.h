#pragma once
// CDevicePlugin: the element a device plug-in library makes when its "GetExportClass" is called.
// It has the element interface and four operations of its own after it. This header, with the
// element headers it includes, is the interface plug-ins are built against: a plug-in is a shared
// library built with the same compiler and these headers, and it takes the system's code from the
// program that loads it.
//
// The plug-in device (comm/DLLLoadDevice.h) owns the object and deletes it before it frees the
// library. The device stays the element the document holds: the plug-in is given the device's
// placement, name, number, colours and size and the device as its parent, never the document.
// It draws, steps, takes loads, answers positions and the entry space in place of the device. In
// the model file it writes and reads only its own data, after the device's record.
#include "core/GLElement.h"
#include "fw/String.h"

class CDevicePlugin : public CGLElement {
public:
    // Non-zero when the plug-in has a property page of its own (its EditProperties).
    virtual int HasPropertyPage() { return 0; }
    // The plug-in's class name, shown in the library chooser and kept in the model.
    virtual CString GetClassName() { return CString(); }
    // The loads of the device's first and second load lists, given again after a model was read.
    virtual void AttachLoad(CGLElement* /*load*/) {}
    virtual void AttachLoad2(CGLElement* /*load*/) {}
};

// The function a plug-in library exports as "GetExportClass": a new plug-in object (the caller
// owns it), or null.
extern "C" {
typedef CDevicePlugin* (*GetExportClassProc)();
}
