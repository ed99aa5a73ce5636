/*
 * Shares loads out among the devices linked on one port, taking them in turn. ChooseDeliveryDevice
 * keeps one cursor per key, made on first use, that holds the link where the next search starts.
 * Suits decides which links a key may use, and FirstSuitablePosition and NextSuitablePosition
 * apply it to start and advance a turn. Port links are fetched afresh in each call, so a cursor
 * whose link has gone is noticed and restarted.
 */
#include "logic/GLRoundRobinDeliveryDevice.h"

#include <GL/gl.h>

#include <algorithm>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/InstanceCounters.h"
#include "core/LinkInfo.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "logic/ChooserDeviceRecords.h"
#include "logic/PlateBoxDrawing.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLRoundRobinDeliveryDevice, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Command 33133 places a round-robin delivery device at the clicked floor point.
const AddDeviceOperation kAddRoundRobin(33133, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLRoundRobinDeliveryDevice(p.x, p.y, p.z, p.name, p.number, p.document);
});

}  // namespace

CGLRoundRobinDeliveryDevice::CGLRoundRobinDeliveryDevice(float x, float y, float z, const CString& name, int number,
                                                         CKorvexDoc* document) {
    PlaceChooser(this, x, y, z, name, number, document);
    SetColor1(0.2f, 0.2f, 0.6f);
    // Runs after the placing and the colour, so defaults read from the settings have the last
    // word.
    CGLRoundRobinDeliveryDevice::Init();
}

CGLRoundRobinDeliveryDevice::~CGLRoundRobinDeliveryDevice() { ReleaseChooserFromParent(this); }

// ---- Element operations ------------------------------------------------------------------------

int CGLRoundRobinDeliveryDevice::Init() {
    m_nVersion = 1;
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

void CGLRoundRobinDeliveryDevice::SyncDefaultParameters(int write) {
    SyncChooserDefaults(this, kDefaultsSection, write, false);
}

CGLElement* CGLRoundRobinDeliveryDevice::CreateInstance() {
    const int count = NextElementInstanceCount();
    const CString name = "Round _Robin_" + FormatString("%d", 10000 + count).Right(4);
    return new CGLRoundRobinDeliveryDevice(0.0f, 0.0f, 0.0f, name, count, nullptr);
}

BOOL CGLRoundRobinDeliveryDevice::Reset() { return 1; }

void CGLRoundRobinDeliveryDevice::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    SerializeSizeAndColour1(ar, this, m_nVersion);
}

void CGLRoundRobinDeliveryDevice::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    if (BeginChooserDrawing(this, view, showAll, solid)) {
        if (GetForm() == 1) {
            // A pallet-like plate with the box standing on it.
            DrawBoxOnPlate(this, 0.05f, solid);
        } else {
            DrawFloorBox(m_fLength, m_fHeight, m_fWidth, solid);
        }
    }
    // Pops on either answer of BeginChooserDrawing, which must therefore have pushed a matrix in
    // both cases.
    glPopMatrix();
}

void CGLRoundRobinDeliveryDevice::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}

int CGLRoundRobinDeliveryDevice::EditProperties() {
    return OpenElementSheet(this, "RoundRobin Delivery", "RoundRobin Delivery", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetParameter10(11487, "IDS_DESTINATION", &m_strDestination);
    });
}

void CGLRoundRobinDeliveryDevice::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    FinishChooserParameterList(list);
}

void CGLRoundRobinDeliveryDevice::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    // Colour 2 is left out here, in BuildParameterList and on the sheet alike; offering it means
    // changing all three.
    for (const char* name : {"Color2", "Color3", "Speed", "Form"}) RemoveParameter(list, name);
}

// ---- Turns -----------------------------------------------------------------------------------------

bool CGLRoundRobinDeliveryDevice::Suits(CGLElement* device, int key) {
    if (key == 0) return true;
    auto* conveyor = DynamicDownCast<CGLConveyer>(device);
    return !conveyor || conveyor->GetGroupNo() == key;
}

std::vector<CLinkInfo*> CGLRoundRobinDeliveryDevice::PortLinks() { return LinksOnPort(this, kPort); }

CLinkInfo* CGLRoundRobinDeliveryDevice::FirstSuitablePosition(int key) {
    for (CLinkInfo* link : PortLinks())
        if (Suits(link->m_pElement, key)) return link;
    return nullptr;
}

// Searches from the link after the given one and comes to that link last, so a sole suitable link
// follows itself. With three links and the given one at index 2, the order is 0, 1, 2. Null comes
// back when no link suits.
CLinkInfo* CGLRoundRobinDeliveryDevice::NextSuitablePosition(int key, CLinkInfo* link) {
    if (!link) return nullptr;
    const std::vector<CLinkInfo*> links = PortLinks();
    const auto at = std::find(links.begin(), links.end(), link);
    // A link no longer on the port: the turn starts again at the first suitable link.
    if (at == links.end()) return FirstSuitablePosition(key);
    const size_t n = links.size(), from = size_t(at - links.begin());
    for (size_t step = 1; step <= n; ++step) {
        CLinkInfo* next = links[(from + step) % n];
        if (Suits(next->m_pElement, key)) return next;
    }
    return nullptr;
}

// Key 0 takes the oldest cursor whatever its key, so calls without a key share that cursor's turn.
// The pointer stays valid when m_cursors grows, because the vector holds the cursors through
// unique pointers.
CDeliveryCursor* CGLRoundRobinDeliveryDevice::FindCursor(int key) {
    for (const auto& cursor : m_cursors)
        if (key == 0 || cursor->m_nKey == key) return cursor.get();
    return nullptr;
}

// Names the first suitable device, from the cursor's link onwards, that has room for the load, and
// then advances the turn. A missing load, or no suitable link when the cursor is first needed,
// returns FALSE with name untouched; the later failures empty it.
BOOL CGLRoundRobinDeliveryDevice::ChooseDeliveryDevice(CGLElement* load, CString& name, int key) {
    if (!load) return FALSE;
    CDeliveryCursor* cursor = FindCursor(key);
    if (!cursor) {
        CLinkInfo* first = FirstSuitablePosition(key);
        if (!first) return FALSE;
        m_cursors.push_back(std::make_unique<CDeliveryCursor>(CDeliveryCursor{key, first}));
        cursor = m_cursors.back().get();
    }
    const std::vector<CLinkInfo*> links = PortLinks();
    // The stored link is only compared with the links now on the port, and is used through links[]
    // once found there.
    auto at = std::find(links.begin(), links.end(), cursor->m_pLink);
    if (at == links.end()) {
        // The cursor's link was taken off the port: its turn starts again at the first suitable link.
        cursor->m_pLink = FirstSuitablePosition(cursor->m_nKey);
        at = std::find(links.begin(), links.end(), cursor->m_pLink);
        if (at == links.end()) {
            name = "";
            return FALSE;
        }
    }
    // The port has at least one link from here on, since an empty one has already returned above;
    // the modulo below relies on that.
    const size_t n = links.size(), start = size_t(at - links.begin());
    CLinkInfo* firstOfCursorKey = FirstSuitablePosition(cursor->m_nKey);
    // After the last link the round goes on at the first one suitable for the cursor's key. With
    // four links, that one at index 1 and the start at 2, the order is 2, 3, 1. If none suits, the
    // find gives n and the modulo turns it into 0.
    const size_t wrapTo = size_t(std::find(links.begin(), links.end(), firstOfCursorKey) - links.begin()) % n;
    size_t i = start;
    // Once round the port (the bound also ends a round whose wrap lands past the start).
    for (size_t steps = 0; steps < 2 * n; ++steps) {
        CGLElement* device = links[i]->m_pElement;
        // The device is tested separately because Suits accepts a link without one at key 0. Space
        // exactly equal to the load's length is enough.
        if (Suits(device, key) && device && device->GetEntrySpace(this, load) >= load->GetLength()) {
            name = device->GetName();
            // The turn moves on from the link where this search started, not from the device
            // chosen. With A, B, C, the cursor on A and A full, B is named and the next search
            // starts at B.
            cursor->m_pLink = NextSuitablePosition(key, links[start]);
            return TRUE;
        }
        i = (i + 1 < n) ? i + 1 : wrapTo;
        // Back at the start, every link of the round has been asked once.
        if (i == start) break;
    }
    // Nothing had room: the turn stays where it was.
    name = "";
    return FALSE;
}
