// Elevator 2: construction, floor sections, choosing the section a load goes to and the hand-over
// to a floor section.
#include "devices/lifting/GLElevator2.h"

#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLElevator2, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {
const AddDeviceOperation kAddElevator2(33174,
                                       [](const AddDevicePlacement& p) { return PlaceNewDevice(new CGLElevator2, p); });

// The floor a destination text names: "nF" or "nFloor" with n from 1 to 4 gives n - 1, else -1.
int FloorOf(const CString& destination) {
    for (const char* suffix : {"F", "Floor"}) {
        const int n = CString(suffix).GetLength();
        if (destination.GetLength() < n || destination.Right(n) != suffix) continue;
        const CString digit = destination.Left(destination.GetLength() - n);
        if (digit.GetLength() == 1 && digit[0] >= '1' && digit[0] <= '4') return digit[0] - '1';
        return -1;
    }
    return -1;
}
}  // namespace

CGLElevator2::CGLElevator2() : CPlatformElevator(1) { CGLElevator2::Init(); }

int CGLElevator2::Init() {
    CGLElement::Init();
    InitPlatform();
    m_fVerticalSpeed = 0.7f;
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 1;
}

int CGLElevator2::AddIOSection(CGLElement* section) { return AttachSection(0, section, 1.3f); }

// ---- Loads ---------------------------------------------------------------------------------------

CGLElement* CGLElevator2::ReceiverNamed(const CString& name) {
    CKorvexDoc* doc = GetDocument();
    CGLElement* named = doc && !name.IsEmpty() ? doc->FindElementByName(name) : nullptr;
    return SlotOf(0, named) >= 0 ? named : nullptr;
}

CGLElement* CGLElevator2::ChooseTarget(const CString& destination) {
    const int floor = FloorOf(destination);
    CGLElement* target = floor >= 0 ? Section(0, floor) : ReceiverNamed(destination);
    // Only the elevator's own sections take a load from it: anything else goes to the first.
    return target ? target : FirstSection(0);
}

float CGLElevator2::LevelOf(CGLElement* target) {
    // Only the elevator's own sections are targets: they are placed in its frame.
    return target->GetY() + target->GetHeight() - m_fPlatformHeight;
}

bool CGLElevator2::HandTo(CGLElement* receiver, CGLElement* load) {
    auto* section = DynamicDownCast<CGLIOSection>(receiver);
    return section && load->GetLength() < section->GetOutputEntrySpace(this, load) && section->AcceptOutgoingLoad(load);
}
