#pragma once
// What a document shows through outside the model: the main frame's message bar and timing bar,
// and its 3D views. The document holds one; the default shows nothing (a document without a
// window, or one the application has not connected yet).
#include "core/doc/LightSettings.h"
#include "fw/String.h"
#include "fw/Types.h"

class CArchive;
class CLogOutputSettings;

class CDocumentHost {
public:
    virtual ~CDocumentHost() = default;
    // Appends a text to the main frame's message bar.
    virtual void AppendMessageText(const CString& /*text*/) {}
    // Whether AppendMessageText shows the texts anywhere; the document builds none for a host
    // that does not.
    virtual bool ShowsMessages() const { return false; }
    // Renders every 3D view of the document (force 1: at once).
    virtual void RenderViews(int /*force*/) {}
    // Makes the OpenGL context of the document's first 3D view current, or makes none current;
    // nothing without a view.
    virtual void MakeFirstViewContextCurrent() {}
    virtual void ReleaseFirstViewContext() {}
    // Tells the views that the run started or stopped, or that the model was reset.
    virtual void OnRunStateChanged(BOOL /*running*/) {}
    virtual void OnModelReset() {}
    // Gives the keyboard focus back to the active view.
    virtual void FocusActiveView() {}
    // The timing bar's fixed step and run length (seconds); false when there is no bar, and the
    // document keeps its own values.
    virtual bool ReadTimingBar(double& /*fixedStep*/, int& /*runLength*/) { return false; }
    // The log folder the settings name cannot be written: offers the log options again; false
    // when nobody can be asked or the planner cancels.
    virtual bool EditLogOptions(CLogOutputSettings& /*settings*/) { return false; }
    // Shows the document's fixed step and run length in the timing bar.
    virtual void ShowTiming(double /*fixedStep*/, int /*runLength*/) {}
    // Writes the number of the document's views, then each view's state, into the model file;
    // false (nothing written) when the host has no views.
    virtual bool WriteViewStates(CArchive& /*ar*/) { return false; }

    // ---- Paste and placement points of the active view
    // The active view's look-at point and whether a paste there moves x and z only (a projection
    // that looks along y); false when there is no active view.
    virtual bool GetPasteTarget(float& /*x*/, float& /*y*/, float& /*z*/, BOOL& /*xzOnly*/) { return false; }
    // The floor point under the mouse in the active view; false when there is none.
    virtual bool GetFloorPointUnderMouse(float& /*x*/, float& /*z*/) { return false; }
    // The target point (x, z) of the document's first view when it is a 3D view; false otherwise.
    virtual bool GetFirstViewTarget(float& /*x*/, float& /*z*/) { return false; }
    // A placement ended: the document's views show the arrow cursor again.
    virtual void ShowArrowCursor() {}

    // ---- The main frame's location bar and the active view's light
    // The location bar's values as typed: absolute or relative mode, the reference device's name
    // and x, y (height) and z in the display unit; false when there is no bar.
    struct LocationBarValues {
        int absolute = 1;
        CString referenceName;
        float x = 0, y = 0, z = 0;
    };
    virtual bool ReadLocationBar(LocationBarValues& /*values*/) { return false; }
    // The document's units changed: the location bar relabels its fields and shows them anew.
    virtual void OnUnitsChanged() {}
    // The main frame's active view takes the light (alpha untouched); false without one.
    virtual bool ApplyLightToActiveView(const CLightValues& /*light*/) { return false; }

    // Document services: the active view loads a device-library file into the model (false when
    // there is no active view); the main frame's external control server sends a message with
    // its word and the model's name, identifier and code (false when there is no main window).
    virtual bool LoadDeviceLibraryFile(const CString& /*path*/) { return false; }
    virtual bool SendControlMessage(const CString& /*message*/, const CString& /*word*/,
                                    const CString& /*modelName*/, const CString& /*modelId*/,
                                    const CString& /*modelCode*/) {
        return false;
    }
};
