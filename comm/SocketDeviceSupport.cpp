#include "comm/SocketDeviceSupport.h"

#include <GL/gl.h>

#include "comm/MessageDeviceDialog.h"
#include "core/GLElement.h"
#include "core/InstanceCounters.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"

namespace {

constexpr const char* kInstancePrefix = "MESSAGE_DEVICE_";

void DrawPyramid(float l, float lift, int solid) {
    const float c1[3] = {-0.8660254f * l, lift, 0.5f * l}, c2[3] = {0.8660254f * l, lift, 0.5f * l},
                c3[3] = {0.0f, lift, -l}, apex[3] = {0.0f, lift + 1.4142135f * l, 0.0f};
    if (solid) {
        // Each of the four faces takes its own normal with the vertex that completes it.
        static const float normals[4][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.5f, 0.8660254f, 0.0f}};
        const float* strip[6] = {c1, apex, c2, c3, c1, apex};
        glBegin(GL_TRIANGLE_STRIP);
        glNormal3fv(normals[0]);
        for (int i = 0; i < 6; ++i) {
            if (i >= 2) glNormal3fv(normals[i - 2]);
            glVertex3fv(strip[i]);
        }
        glEnd();
        return;
    }
    glBegin(GL_LINE_STRIP);
    for (const float* p : {c1, apex, c2, c3, c1, apex}) glVertex3fv(p);
    glEnd();
    glBegin(GL_LINES);
    for (const float* p : {c1, c2, c3, apex}) glVertex3fv(p);
    glEnd();
}

void SetChannelColour(CGLElement& device, bool up) {
    if (up) device.SetGLColor(device.GetColor2Red(), device.GetColor2Green(), device.GetColor2Blue());
    else device.SetGLColor(device.GetColor1Red(), device.GetColor1Green(), device.GetColor1Blue());
    device.ApplySelectionColor();
}

} // namespace

void InitSocketDeviceLooks(CGLElement& device) {
    device.SetDimensions(0.2f, 0.2f, 0.2f);
    device.SetColor1(0.2f, 0.6f, 0.7f);
    device.SetColor2(0.8f, 0.8f, 0.2f);
}

void DrawSocketDevicePyramids(CGLElement& device, bool lowerUp, bool upperUp, int solid) {
    const float l = device.GetLength();
    SetChannelColour(device, lowerUp);
    DrawPyramid(l, 0.0f, solid);
    SetChannelColour(device, upperUp);
    DrawPyramid(l, l, solid);
}

void NameSocketDeviceInstance(CGLElement* source, CGLElement* device, const char* className) {
    NameNewInstance(device, className, kInstancePrefix);
    CKorvexDoc* doc = source ? source->GetDocument() : nullptr;
    if (!doc || !doc->IsNameOrNumberTaken(device->GetElementNumber(), device->GetName())) return;
    CString name;
    const int number = doc->MakeUniqueName(kInstancePrefix, name);
    device->SetDeviceNameEx(name, FALSE);
    device->SetElementNumberOnly(number);
}

bool TakeSocketDialogNameAndLayers(CGLElement& device, CMessageDeviceDialog& dialog) {
    // The undo record of a property change.
    constexpr int kPropertyUndo = 8;
    CKorvexDoc* doc = device.GetDocument();
    if (doc) doc->BeginUndo();
    device.SetVisible(dialog.m_bVisible);
    device.SetLayerMask(dialog.GetLayerMask());
    const CString oldName = device.GetName();
    bool conflict = false;
    if (dialog.m_strElementName != oldName) {
        device.SetDeviceNameEx(dialog.m_strElementName, FALSE);
        conflict = doc && doc->IsDuplicateElement(&device);
        device.SetDeviceNameEx(oldName, FALSE);
        if (conflict) {
            UiMessageBox("Name conflict. New name will not be accepted.");
        } else {
            if (doc) doc->RecordUndo(&device, kPropertyUndo);
            device.SetDeviceNameEx(dialog.m_strElementName, FALSE);
            if (doc) {
                doc->RemoveNameFromCache(oldName);
                doc->NotifyElementRenamed(oldName);
            }
        }
    }
    if (doc) doc->EndUndo();
    return !conflict;
}

void FillSocketDialog(CMessageDeviceDialog& dialog, CGLElement& device, const SocketDialogValues& values) {
    dialog.m_strElementName = device.GetName();
    dialog.m_strDeviceType = values.deviceType;
    dialog.m_strServerName = values.serverName;
    dialog.m_nSendPortNo = values.sendPort;
    dialog.m_nReceivePortNo = values.receivePort;
    dialog.m_nAutoConnectFlag = values.autoConnect;
    dialog.m_bDataWithCR = values.withCR;
    dialog.m_bVisible = device.IsVisible();
    dialog.SetLayerMask(device.GetLayerMask());
}

SocketDialogValues ReadSocketDialog(const CMessageDeviceDialog& dialog) {
    SocketDialogValues values;
    values.deviceType = dialog.m_strDeviceType;
    values.serverName = dialog.m_strServerName;
    values.sendPort = dialog.m_nSendPortNo;
    values.receivePort = dialog.m_nReceivePortNo;
    values.autoConnect = dialog.m_nAutoConnectFlag;
    values.withCR = dialog.m_bDataWithCR;
    return values;
}
