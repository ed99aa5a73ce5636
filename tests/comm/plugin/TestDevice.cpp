// "TestDevice": the device plug-in the tests load, built against the plug-in interface alone. A box
// that takes at most two loads, counts its steps, keeps the count as its own data in the model
// file and has a property page of its own. GetValueByName answers "Steps" and "Inits"; the library
// also answers how many of its objects are alive ("TestDeviceLiveObjects").
#include <GL/gl.h>

#include <cstdint>

#include "comm/DevicePlugin.h"
#include "core/MessageValue.h"
#include "fw/Archive.h"
#include "fw/ui/Dialog.h"
#include "gfx/BoxPrimitives.h"

namespace {

int g_nLiveObjects = 0;

class CTestDevicePlugin : public CDevicePlugin {
public:
    static constexpr int kCapacity = 2;

    CTestDevicePlugin() { ++g_nLiveObjects; }
    ~CTestDevicePlugin() override { --g_nLiveObjects; }

    CString GetClassName() override { return "TestDevice"; }
    int HasPropertyPage() override { return 1; }
    void AttachLoad(CGLElement* load) override { m_lstChildren.AddTail(load); }
    void AttachLoad2(CGLElement* load) override { m_lstChildren2.AddTail(load); }

    int Init() override {
        ++m_nInits;
        return 0;
    }
    BOOL UpdateStep(float /*dt*/, BOOL /*logFlag*/, CGLElement* /*source*/) override {
        ++m_nSteps;
        return 1;
    }
    BOOL AcceptLoad(CGLElement* load) override {
        if (m_lstChildren.GetCount() >= kCapacity) return 0;
        m_lstChildren.AddTail(load);
        return 1;
    }
    float GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) override {
        return m_lstChildren.GetCount() < kCapacity ? m_fLength : 0.0f;
    }
    // Its own data only: the step count.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << int32_t(m_nSteps);
        } else {
            int32_t steps = 0;
            ar >> steps;
            m_nSteps = steps;
        }
    }
    // Loads leave at the far end; the box's top is its world point.
    void GetExitPosition(float* x, float* y, float* z) override {
        *x = m_fPositionX + m_fLength / 2;
        *y = m_fPositionY;
        *z = m_fPositionZ;
    }
    void GetCenterPosition(float* x, float* y, float* z) override {
        *x = m_fPositionX;
        *y = m_fPositionY + m_fHeight / 2;
        *z = m_fPositionZ;
    }
    float GetWorldY() override { return m_fPositionY + m_fHeight; }
    int GetValueByName(CString name, CMessageValue& value) override {
        if (name == "Steps") value.SetInt(m_nSteps);
        else if (name == "Inits") value.SetInt(m_nInits);
        else return 0;
        return 1;
    }
    void Draw(DrawingView* view, int showAll, int solid) override {
        glPushMatrix();
        glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
        glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
        glLoadName(GLuint(m_nNumber));
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        DrawFloorBox(m_fLength, m_fHeight, m_fWidth, solid);
        glTranslatef(0.0f, m_fHeight, 0.0f);
        for (CObject* o : m_lstChildren) static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
        glPopMatrix();
    }
    // The plug-in's own page: its step count.
    int EditProperties() override {
        CDialog page;
        page.SetWindowText("TestDevice");
        CString steps;
        steps.Format("%d", m_nSteps);
        page.AddControl(1000, ControlKind::Static, steps.c_str());
        page.AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
        return page.DoModal() == IDOK ? 1 : 0;
    }

private:
    int m_nSteps = 0;
    int m_nInits = 0;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) CDevicePlugin* GetExportClass() { return new CTestDevicePlugin; }

extern "C" __attribute__((visibility("default"))) int TestDeviceLiveObjects() { return g_nLiveObjects; }
