#include "comm/DLLLoadDevice.h"

#include <GL/gl.h>

#include "comm/ActiveViewMatrices.h"
#include "comm/DevicePlugin.h"
#include "comm/DevicePluginChooser.h"
#include "comm/DevicePluginLibrary.h"
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CDLLLoadDevice, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The element context menu's pop-up of the device.
constexpr int kDllDevicePopup = 29;

// Command 32991 places a plug-in device, without a plug-in yet, at the clicked floor point.
const AddDeviceOperation kAddDllDevice(32991, [](const AddDevicePlacement& p) -> CGLElement* {
    return PlaceNewDevice(new CDLLLoadDevice, p);
});

}  // namespace

CDLLLoadDevice::CDLLLoadDevice() { CDLLLoadDevice::Init(); }

CDLLLoadDevice::~CDLLLoadDevice() {
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // The loads of both lists leave the model with the device; the plug-in forgets them first.
        CObList loads{10};
        loads.AddTail(m_lstChildren);
        loads.AddTail(m_lstChildren2);
        m_lstChildren.RemoveAll();
        m_lstChildren2.RemoveAll();
        if (m_pPlugin)
            for (CObject* o : loads) m_pPlugin->RemoveReference(static_cast<CGLElement*>(o));
        RemoveListedElements(m_pDocument, loads, TRUE);
        if (m_pParent) m_pParent->RemoveReference(this);
        if (CGLElement* held = m_pLoad) {
            m_pLoad = nullptr;
            if (m_pPlugin) m_pPlugin->SetLoad(nullptr);
            m_pDocument->RemoveElement(held, 0);
        }
    }
    DestroyPlugin();
}

void CDLLLoadDevice::DestroyPlugin() {
    // The object goes before the library whose code it runs.
    if (m_pPlugin) m_pPlugin->SetParent(nullptr);
    m_pPlugin.reset();
    m_hLibrary.reset();
}

int CDLLLoadDevice::Init() {
    SetColor1(0.5f, 0.9f, 1.0f);
    SetColor2(0.7f, 0.5f, 0.5f);
    SetColor3(0.2f, 0.3f, 0.3f);
    SetDimensions(0.5f, 0.5f, 0.2f);
    SetRotation(0.0f, 0.0f, 0.0f);
    return 0;
}

// ---- The plug-in ---------------------------------------------------------------------------------

BOOL CDLLLoadDevice::LoadPlugin(const CString& className) {
    if (m_pPlugin) return FALSE;
    DevicePluginMatch match = FindDevicePlugin(CDevicePluginLibrary::GetPluginFolder(), className);
    if (!match.plugin) return FALSE;
    m_hLibrary = std::move(match.library);
    m_pPlugin = std::move(match.plugin);
    m_strPluginClass = className;
    WakeUp();
    return TRUE;
}

int CDLLLoadDevice::LoadDeviceDll() {
    if (m_pPlugin) {
        UiMessageBox(kAlreadyLoadedText);
        return 0;
    }
    CString className;
    if (ChooseDevicePluginClass(className) != IDOK || className == "NONE") return 0;
    // A class no library makes leaves the device as it was.
    if (!LoadPlugin(className)) return 1;
    CString digits;
    digits.Format("%d", m_nNumber + 100000);
    const CString oldName = m_strName;
    CGLElement::SetDeviceNameEx("DLL_" + className + "_" + digits.Right(5), FALSE);
    if (m_pDocument && oldName != m_strName) m_pDocument->NotifyElementRenamed(oldName);
    PushStateToPlugin();
    m_pPlugin->Init();
    m_bModified = 1;
    return 1;
}

void CDLLLoadDevice::PushStateToPlugin() {
    CDevicePlugin* p = m_pPlugin.get();
    if (!p) return;
    p->SetX(m_fPositionX);
    p->SetY(m_fPositionY);
    p->SetZ(m_fPositionZ);
    p->SetXRotation(m_fRotationX);
    p->SetYRotation(m_fRotationY);
    p->SetZRotation(m_fRotationZ);
    p->SetDeviceNameEx(m_strName, TRUE);
    p->SetDeviceName(m_nNumber);
    p->SetColor1Red(m_fColor1R);
    p->SetColor2Red(m_fColor2R);
    p->SetColor3Red(m_fColor3R);
    p->SetColor1Green(m_fColor1G);
    p->SetColor2Green(m_fColor2G);
    p->SetColor3Green(m_fColor3G);
    p->SetColor1Blue(m_fColor1B);
    p->SetColor2Blue(m_fColor2B);
    p->SetColor3Blue(m_fColor3B);
    p->SetLength(m_fLength);
    p->SetWidth(m_fWidth);
    p->SetHeight(m_fHeight);
    p->SetHoldTime(GetHoldTime());
    p->SetFloatMember(m_fFloatMember);
    p->SetParent(this);
}

void CDLLLoadDevice::PullStateFromPlugin() {
    CDevicePlugin* p = m_pPlugin.get();
    if (!p) return;
    m_fLength = p->GetLength();
    m_fHeight = p->GetHeight();
    m_fWidth = p->GetWidth();
    m_fPositionX = p->GetX();
    m_fPositionY = p->GetY();
    m_fPositionZ = p->GetZ();
    m_fRotationX = p->GetXRotation();
    m_fRotationY = p->GetYRotation();
    m_fRotationZ = p->GetZRotation();
    SetColor1(p->GetColor1Red(), p->GetColor1Green(), p->GetColor1Blue());
    SetColor2(p->GetColor2Red(), p->GetColor2Green(), p->GetColor2Blue());
    SetColor3(p->GetColor3Red(), p->GetColor3Green(), p->GetColor3Blue());
}

const double* CDLLLoadDevice::GetViewModelViewMatrix() const { return GetActiveViewMatrices().modelview; }

const double* CDLLLoadDevice::GetViewInverseRotation() const { return GetActiveViewMatrices().inverseRotation; }

void CDLLLoadDevice::EditPluginProperties() {
    if (m_pPlugin) m_pPlugin->EditProperties();
}

// ---- Record ----------------------------------------------------------------------------------------

void CDLLLoadDevice::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        PullStateFromPlugin();
        CGLElement::Serialize(ar);
        ar << m_strPluginClass;
        if (m_pPlugin) m_pPlugin->Serialize(ar);
        return;
    }
    CGLElement::Serialize(ar);
    CString className;
    ar >> className;
    m_strPluginClass = className;
    if (className.IsEmpty() || m_pPlugin) return;
    if (!LoadPlugin(className)) {
        UiMessageBox(("The dll file " + className + " could not be found.").c_str());
        // The plug-in's data follows without a length: nothing after it can be found, so the load
        // stops here rather than read the rest of the model from the wrong place.
        throw CArchiveException(CArchiveException::generic,
                                "the device plug-in " + className.str() + " of " + m_strName.str() +
                                    " could not be found; the rest of the model cannot be read");
    }
    PushStateToPlugin();
    for (CObject* o : m_lstChildren) m_pPlugin->AttachLoad(static_cast<CGLElement*>(o));
    for (CObject* o : m_lstChildren2) m_pPlugin->AttachLoad2(static_cast<CGLElement*>(o));
    m_pPlugin->SetLoad(m_pLoad);
    m_pPlugin->Serialize(ar);
}

void CDLLLoadDevice::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveFormParameter(list);
    AddBoolParameter(list, "PalletsVisible", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
}

// ---- Forwarded operations ------------------------------------------------------------------------

BOOL CDLLLoadDevice::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // Without a plug-in nothing can happen here: loading one wakes the device.
    if (!m_pPlugin) {
        FallAsleep(-1);
        return 1;
    }
    m_pPlugin->UpdateStep(dt, logFlag, source);
    return 1;
}

BOOL CDLLLoadDevice::AcceptLoad(CGLElement* load) {
    if (!m_pPlugin || !load || !m_pPlugin->AcceptLoad(load)) return 0;
    load->SetParent(this);
    load->SetStatusValue(0);
    m_lstChildren.AddTail(load);
    return 1;
}

float CDLLLoadDevice::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    return m_pPlugin ? m_pPlugin->GetEntrySpace(sender, load) : 0.0f;
}

void CDLLLoadDevice::RemoveReference(CGLElement* element) {
    if (m_pPlugin) m_pPlugin->RemoveReference(element);
    CGLElement::RemoveReference(element);
}

int CDLLLoadDevice::SetSelected(int state) {
    if (m_pPlugin) m_pPlugin->SetSelected(state);
    return CGLElement::SetSelected(state);
}

void CDLLLoadDevice::SelectHeldObjects() {
    if (m_pPlugin) m_pPlugin->SelectHeldObjects();
    CGLElement::SelectHeldObjects();
}

void CDLLLoadDevice::SetX(float x) {
    if (m_pPlugin) m_pPlugin->SetX(x);
    CGLElement::SetX(x);
}

void CDLLLoadDevice::SetY(float y) {
    if (m_pPlugin) m_pPlugin->SetY(y);
    CGLElement::SetY(y);
}

void CDLLLoadDevice::SetZ(float z) {
    if (m_pPlugin) m_pPlugin->SetZ(z);
    CGLElement::SetZ(z);
}

int CDLLLoadDevice::MoveBy(float dx, float dy, float dz) {
    // A grouped device stays where it is, and so does its plug-in.
    if (m_pPlugin && !m_bGrouped) m_pPlugin->MoveBy(dx, dy, dz);
    return CGLElement::MoveBy(dx, dy, dz);
}

void CDLLLoadDevice::RotateBy(float dx, float dy, float dz) {
    if (m_pPlugin && !m_bGrouped) m_pPlugin->RotateBy(dx, dy, dz);
    CGLElement::RotateBy(dx, dy, dz);
}

int CDLLLoadDevice::SetDeviceNameEx(CString name, BOOL check) {
    const int taken = CGLElement::SetDeviceNameEx(name, check);
    // The plug-in carries the name the device ends up with.
    if (m_pPlugin) m_pPlugin->SetDeviceNameEx(m_strName, FALSE);
    return taken;
}

void CDLLLoadDevice::SetDeviceName(int number) {
    CGLElement::SetDeviceName(number);
    if (!m_pPlugin) return;
    m_pPlugin->SetDeviceName(number);
    m_pPlugin->SetDeviceNameEx(m_strName, FALSE);
}

void CDLLLoadDevice::GetPosition(float* x, float* y, float* z) {
    if (m_pPlugin) m_pPlugin->GetPosition(x, y, z);
    else CGLElement::GetPosition(x, y, z);
}

void CDLLLoadDevice::GetExitPosition(float* x, float* y, float* z) {
    if (m_pPlugin) m_pPlugin->GetExitPosition(x, y, z);
    else CGLElement::GetExitPosition(x, y, z);
}

void CDLLLoadDevice::GetCenterPosition(float* x, float* y, float* z) {
    if (m_pPlugin) m_pPlugin->GetCenterPosition(x, y, z);
    else CGLElement::GetCenterPosition(x, y, z);
}

float CDLLLoadDevice::GetWorldX() { return m_pPlugin ? m_pPlugin->GetWorldX() : CGLElement::GetWorldX(); }

float CDLLLoadDevice::GetWorldY() { return m_pPlugin ? m_pPlugin->GetWorldY() : CGLElement::GetWorldY(); }

float CDLLLoadDevice::GetWorldZ() { return m_pPlugin ? m_pPlugin->GetWorldZ() : CGLElement::GetWorldZ(); }

// ---- Drawing and editing -------------------------------------------------------------------------

void CDLLLoadDevice::Draw(DrawingView* view, int showAll, int solid) {
    if (m_pPlugin) {
        m_pPlugin->Draw(view, showAll, solid);
        return;
    }
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawFloorBox(m_fLength, m_fHeight, m_fWidth, solid);
        if (m_pLoad) {
            glPushMatrix();
            glTranslatef(0.0f, m_fHeight, 0.0f);
            m_pLoad->Draw(view, showAll, solid);
            glPopMatrix();
        }
    }
    glPopMatrix();
}

void CDLLLoadDevice::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kDllDevicePopup);
}

int CDLLLoadDevice::EditProperties() {
    return OpenElementSheet(this, "DLL Device", "DLL Device", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11586, "IDS_COLOR1");
        b.SetColor2(11587, "IDS_COLOR2");
        b.SetColor3(11588, "IDS_COLOR3");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetFormCheck3(11514, "IDS_PALLETS_VISIBLE", &m_bDisplayFlag2);
        // The general page offers the plug-in's own page when the plug-in has one.
        CGeneralDialogPage1& page = b.GetSheet()->m_generalPage;
        page.m_pDllDevice = this;
        page.m_bDllEditShown = m_pPlugin && m_pPlugin->HasPropertyPage() ? 1 : 0;
        page.OnCommandId(CGeneralDialogPage1::IDC_DLL_EDIT, [this] { EditPluginProperties(); });
    });
}

int CDLLLoadDevice::ApplyProperties() {
    const int applied = CGLElement::ApplyProperties();
    PushStateToPlugin();
    return applied;
}
