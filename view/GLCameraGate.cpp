/*
 * Passes loads on to the next device and, while switched on, hands the gate's camera to a load
 * that can take it. The camera sits in m_pAttachedChild; AcceptLoad mounts it on the load before
 * offering that load onwards, and takes it back if the next device refuses. After a successful
 * handover the pointer is null, so later loads go through without the mounting step. The placement
 * helpers at the top keep the values needed for that way back.
 */
#include "view/GLCameraGate.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementUtil.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "gfx/DXFDataEntry.h"
#include "propsheet/DxfFileRow.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "view/GLCamera.h"

KX_IMPLEMENT_SERIAL(CGLCameraGate, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kGateStrings[] = {
    {11480, "IDS_PART_LENGTH", "长度"},
    {11481, "IDS_PART_HEIGHT", "高度"},
    {11482, "IDS_PART_WIDTH", "宽度"},
    {11540, "IDS_MAIN_COLOR", "基本颜色"},
    {11465, "IDS_VISIBLE", "显示"},
};
const StringTableRegistrar kGateStringsRegistrar(kGateStrings, sizeof(kGateStrings) / sizeof(kGateStrings[0]));

// Command 33816: the click places a gate, which carries a new camera from the start.
const AddDeviceOperation kAddCameraGate(33816, [](const AddDevicePlacement& p) -> CGLElement* {
    CGLElement* gate = PlaceNewDevice(new CGLCameraGate, p);
    // Without a document the gate is placed with no camera, and AcceptLoad then just passes loads
    // on.
    if (p.document) p.document->AddCameraToElement(gate);
    return gate;
});

// Where a camera stood on its carrier.
struct CameraPlacement {
    float position[3];
    float rotation[3];
    float sightLength;
};

CameraPlacement KeepPlacement(CGLCamera* camera) {
    // The braces fill CameraPlacement by position, so the order must follow the struct: position,
    // rotation, sight length.
    return {{camera->GetX(), camera->GetY(), camera->GetZ()},
            {camera->GetXRotation(), camera->GetYRotation(), camera->GetZRotation()},
            camera->GetSightLength()};
}

void RestorePlacement(CGLCamera* camera, const CameraPlacement& kept) {
    camera->SetPosition(kept.position[0], kept.position[1], kept.position[2]);
    camera->SetRotation(kept.rotation[0], kept.rotation[1], kept.rotation[2]);
    camera->SetSightLength(kept.sightLength);
}

}  // namespace

// The qualified call runs this class's Init only; a derived class has to call its own from its
// constructor.
CGLCameraGate::CGLCameraGate() { CGLCameraGate::Init(); }

int CGLCameraGate::Init() {
    m_fLength = 0.4f;
    m_fWidth = 1.4f;
    m_fHeight = 2.0f;
    SetColor1(0.3f, 0.8f, 0.2f);
    m_nGateVersion = 1;
    return 0;
}

void CGLCameraGate::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nGateVersion);
    } else {
        int32_t version = 0;
        // The value is not used, but it must be read so that the archive stands at the start of
        // whatever follows.
        ar >> version;
    }
}

BOOL CGLCameraGate::AcceptLoad(CGLElement* load) {
    // Nothing to hand the load to: refused before the camera is touched.
    if (!m_pNextDevice || !load) return 0;
    auto* camera = DynamicDownCast<CGLCamera>(m_pAttachedChild);
    bool mounted = false;
    CameraPlacement kept{};
    // A switched-off gate keeps its camera and still offers the load to the next device.
    if (camera && GetPower()) {
        // Taken before the mounting attempt, because both ways back, a failed mount and a refused
        // load, restore from these values.
        kept = KeepPlacement(camera);
        double x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
        load->GetMotionValues(&x, &y, &z, &rx, &ry, &rz);
        if (MountCameraOnElement(load, camera, float(x), float(y), float(z), float(rx), float(ry), float(rz))) {
            // Cleared as soon as the load has the camera, so that the gate and the load do not
            // both hold it while the next device is asked.
            m_pAttachedChild = nullptr;
            camera->SetParent(load);
            mounted = true;
        } else {
            // The load carries something already: the camera stays where it stood.
            RestorePlacement(camera, kept);
        }
    }
    if (m_pNextDevice->AcceptLoad(load)) return 1;
    if (mounted) {
        // Undoes the handover completely: the load lets go of the camera first, then placement,
        // child pointer and parent return to the gate's values. Leaving one out would leave the
        // camera half on the load.
        load->RemoveReference(camera);
        RestorePlacement(camera, kept);
        // Back on the gate, so that it is drawn and offered to the next load.
        m_pAttachedChild = camera;
        camera->SetParent(this);
    }
    return 0;
}

float CGLCameraGate::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    // The gate names itself as sender, since it is the neighbour the next device sees. The 0
    // without a next device agrees with AcceptLoad, which refuses the load in that case.
    return m_pNextDevice ? m_pNextDevice->GetEntrySpace(this, load) : 0.0f;
}

void CGLCameraGate::Draw(DrawingView* view, int showAll, int solid) { DrawGateElement(this, view, showAll, solid); }

int CGLCameraGate::EditProperties() {
    return OpenElementSheet(this, "Camera Gate", "Camera Gate", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.ShowDXFFile();
        b.SetDimension1(11480, "IDS_PART_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11481, "IDS_PART_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11482, "IDS_PART_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

int CGLCameraGate::ApplyProperties() {
    CGLElement::ApplyProperties();
    if (m_pPropertySheet) {
        // The drawing entry is made on first use and reused by later calls; without an open sheet
        // this step is skipped.
        if (!m_pDxfData) m_pDxfData = new CDXFDataEntry;
        ApplyDXFFileRow(this, *m_pDxfData, m_pPropertySheet->m_generalPage);
    }
    return 1;
}

// The curve car tracks' menu, without the section items: the gate takes no sections.
void CGLCameraGate::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenuWithout(kCameraGatePopup, {32841, 32842});
}
