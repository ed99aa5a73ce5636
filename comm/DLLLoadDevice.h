#pragma once
// CDLLLoadDevice: a device whose behaviour comes from a device plug-in (comm/DevicePlugin.h). The
// document holds, selects, connects and saves the device; once a plug-in is loaded, the plug-in
// element draws, steps, takes loads and keeps its own data in the model file in place of the
// device, which passes its placement, name, colours and size on to it. Without a plug-in the
// device is a plain box that takes nothing. A plug-in, once loaded, is never replaced.
#include <memory>

#include "core/GLElement.h"

class CDevicePlugin;
class CDevicePluginLibrary;

class CDLLLoadDevice : public CGLElement {
    KX_DECLARE_SERIAL(CDLLLoadDevice)
public:
    static constexpr const char* kNamePrefix = "DLL_DEVICE_";
    static constexpr const char* kAlreadyLoadedText = "A device dll has already been loaded. ";

    CDLLLoadDevice();
    ~CDLLLoadDevice() override;

    // ---- Element operations -------------------------------------------------------------------
    // The record: the element's, the plug-in's class name, then the plug-in's own data when one is
    // loaded (size, placement and colours are taken back from the plug-in first).
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    // Asks for a plug-in class and loads it: 1 after OK (also when no library makes the class), 0
    // when one is loaded already, on Cancel and on "NONE".
    int LoadDeviceDll() override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    int SetSelected(int state) override;
    void SelectHeldObjects() override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int MoveBy(float dx, float dy, float dz) override;
    void SetDeviceName(int number) override;
    void SetX(float x) override;
    void SetY(float y) override;
    void SetZ(float z) override;
    int SetDeviceNameEx(CString name, BOOL check) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    void RotateBy(float dx, float dy, float dz) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    // The sheet's values written into the device go on to the plug-in, so that saving, which takes
    // the plug-in's values back first, keeps them.
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;

    // ---- The device's own operations -----------------------------------------------------------
    // Gives the plug-in the device's placement, name, number, colours, size and hold values, and
    // makes the device its parent.
    virtual void PushStateToPlugin();
    // Takes the plug-in's size, placement and colours back into the device.
    void PullStateFromPlugin();
    // The plug-in's own property page.
    void EditPluginProperties();
    // The plug-in search for the class in the program's folder; on a match the plug-in and its
    // library are kept and the class name stored. FALSE when no library makes the class.
    BOOL LoadPlugin(const CString& className);

    // For plug-ins, which reach the device as their parent: the active view's modelview matrix (16
    // doubles) and the inverse of its rotation (9 doubles, by rows) as its last render left them;
    // null without an active view. The element interface answers them as GetDllValue2 and
    // GetDllValue1.
    const double* GetViewModelViewMatrix() const;
    const double* GetViewInverseRotation() const;
    const double* GetDllValue1() override { return GetViewInverseRotation(); }
    const double* GetDllValue2() override { return GetViewModelViewMatrix(); }

    CDevicePlugin* GetPlugin() const { return m_pPlugin.get(); }
    const CString& GetPluginClass() const { return m_strPluginClass; }

private:
    void DestroyPlugin();

    std::unique_ptr<CDevicePluginLibrary> m_hLibrary;
    CString m_strPluginClass;
    std::unique_ptr<CDevicePlugin> m_pPlugin;
};
