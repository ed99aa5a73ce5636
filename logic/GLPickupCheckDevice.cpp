/*
 * Names the next linked device that holds a load, going round the links of one port. The cursor
 * m_pickupCursor remembers where the next search begins; FindNextLoadedDevice moves it on, while
 * Init and Serialize clear it so that the search restarts at the first link. The rest places,
 * draws and stores the device and builds its sheet and parameter lists, largely through helpers
 * shared with other chooser devices.
 */
#include "logic/GLPickupCheckDevice.h"

#include <GL/gl.h>

#include <algorithm>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/InstanceCounters.h"
#include "core/LinkInfo.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "logic/ChooserDeviceRecords.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLPickupCheckDevice, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Command 33175 places a pickup check device at the clicked floor point.
const AddDeviceOperation kAddPickupCheck(33175, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLPickupCheckDevice(p.x, p.y, p.z, p.name, p.number, p.document);
});

}  // namespace

CGLPickupCheckDevice::CGLPickupCheckDevice(float x, float y, float z, const CString& name, int number,
                                           CKorvexDoc* document) {
    PlaceChooser(this, x, y, z, name, number, document);
    SetColor1(0.6f, 0.2f, 0.6f);
    SetColor2(0.4f, 0.2f, 0.6f);
    // Init comes last so that defaults read from the settings can replace the size and colours set
    // above. The qualified name makes plain that this class's version runs, as it would in a
    // constructor anyway.
    CGLPickupCheckDevice::Init();
}

CGLPickupCheckDevice::~CGLPickupCheckDevice() { ReleaseChooserFromParent(this); }

// ---- Element operations ------------------------------------------------------------------------

int CGLPickupCheckDevice::Init() {
    m_nVersion = 1;
    m_pickupCursor = nullptr;
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

void CGLPickupCheckDevice::SyncDefaultParameters(int write) {
    SyncChooserDefaults(this, kDefaultsSection, write, true);
}

CGLElement* CGLPickupCheckDevice::CreateInstance() {
    const int count = NextElementInstanceCount();
    // Adding 10000 pads the number with zeros: count 7 gives 10007 and the digits "0007". From
    // 10000 on only the last four digits show, so 12345 gives "2345", while the full count is
    // still passed as the number.
    const CString name = "PICKUP_CHECK_DEVICE_" + FormatString("%d", 10000 + count).Right(4);
    return new CGLPickupCheckDevice(0.0f, 0.0f, 0.0f, name, count, nullptr);
}

BOOL CGLPickupCheckDevice::Reset() {
    CString ignored;
    // A search that finds a load moves the cursor past that device, so a reset can change which
    // device is named next.
    FindNextLoadedDevice(ignored);
    return 1;
}

void CGLPickupCheckDevice::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    SerializeSizeAndColour1(ar, this, m_nVersion);
    // The cursor points to a link record in memory and is not part of the stored data. It is
    // cleared on saving as well as on loading.
    m_pickupCursor = nullptr;
}

void CGLPickupCheckDevice::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    if (BeginChooserDrawing(this, view, showAll, solid)) {
        DrawFloorBox(0.9f * m_fLength, 0.95f * m_fHeight, 0.9f * m_fWidth, solid);
        // Moves up to the top of the lower box; the plate's 0.05 of the height then completes the
        // full height.
        glTranslatef(0.0f, 0.95f * m_fHeight, 0.0f);
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        DrawFloorBox(m_fLength, 0.05f * m_fHeight, m_fWidth, solid);
    }
    // Runs whatever BeginChooserDrawing answered, so that helper has to leave a matrix pushed even
    // when it returns false. The early return above comes before both.
    glPopMatrix();
}

void CGLPickupCheckDevice::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}

int CGLPickupCheckDevice::EditProperties() {
    return OpenElementSheet(this, "GLPickupCheckDevice", "GLPickupCheckDevice", [this](CParameterSheetBuilder& b) {
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11785, "IDS_BOX_COLOR");
        b.SetColor2(303, "IDS_TOP_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetParameter10(11487, "IDS_DESTINATION", &m_strDestination);
    });
}

void CGLPickupCheckDevice::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    FinishChooserParameterList(list);
}

void CGLPickupCheckDevice::BuildGroupedParameterList(CPtrList* list) {
    // Starts from the common parameters instead of the base class's list, then takes out the
    // entries this device does not offer.
    AddCommonParameters(list);
    for (const char* name : {"Power", "Color3", "Speed", "Form"}) RemoveParameter(list, name);
}

// ---- Search ----------------------------------------------------------------------------------------

BOOL CGLPickupCheckDevice::FindNextLoadedDevice(CString& name) {
    const std::vector<CLinkInfo*> links = LinksOnPort(this, kPort);
    if (links.empty()) return FALSE;
    // The cursor is compared by address and not dereferenced, so a link record that has left the
    // port does no harm here.
    auto at = std::find(links.begin(), links.end(), m_pickupCursor);
    // Without a cursor, or with one whose link left the port: from the first link.
    if (at == links.end()) {
        m_pickupCursor = links.front();
        at = links.begin();
    }
    const size_t n = links.size(), start = size_t(at - links.begin());
    for (size_t step = 0; step < n; ++step) {
        const size_t i = (start + step) % n;
        CGLElement* device = links[i]->m_pElement;
        // A link without a device is passed over like an empty device.
        if (!device || !device->HasLoad()) continue;
        // The modulo brings the cursor back to the first link after the last one; with a single
        // link it stays on that link.
        m_pickupCursor = links[(i + 1) % n];
        name = device->GetName();
        return TRUE;
    }
    return FALSE;
}
