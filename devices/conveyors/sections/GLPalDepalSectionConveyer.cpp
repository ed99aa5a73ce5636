/*
 * Adds a station to a section conveyor that loads pallets, unloads them or lets them pass, with a
 * coloured arrow showing the mode. The mode lives in m_nStationFlags, and SwitchMode and Reset
 * rewrite those flags first and then bring the arrow into line. The arrow is held in m_pLoad, so
 * that member is not a transported load here, and a null there means there is no arrow. Items of
 * an unload in progress wait in m_lstChildren2 and are discarded when the element being unloaded
 * is removed.
 */
#include "devices/conveyors/sections/GLPalDepalSectionConveyer.h"

#include <GL/gl.h>

#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "devices/stations/MidStopStation.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "core/ProfileDefaults.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLPalDepalSectionConveyer, CGLSectionConveyer, VERSIONABLE_SCHEMA | 1)

namespace {

// Command 33727: the current station goes to its next mode.
const DocumentDeviceCommand kSwitchStationMode(CGLPalDepalSectionConveyer::kModeCommand, "切换装货/卸货模式",
                                               [](CKorvexDoc& doc) {
                                                   // With no station of this class as the current
                                                   // element, the command does nothing.
                                                   if (auto* station = DynamicDownCast<CGLPalDepalSectionConveyer>(
                                                           doc.GetCurrentElement()))
                                                       station->SwitchMode();
                                               });

} // namespace

CGLPalDepalSectionConveyer::CGLPalDepalSectionConveyer() { CGLPalDepalSectionConveyer::Init(); }

CGLPalDepalSectionConveyer::~CGLPalDepalSectionConveyer() {
    DeleteRules(m_RuleList1);
    DeleteRules(m_RuleList2);
    m_lstChildren2.RemoveAll();
    m_pLoad2 = nullptr;
    // While the document closes, the station only forgets its arrow; at other times it has to
    // remove the arrow itself.
    if (m_pDocument && m_pDocument->IsClosing()) {
        m_pLoad = nullptr;
        return;
    }
    midstop::DropArrow(this, m_pLoad);
}

void CGLPalDepalSectionConveyer::SetStationDefaults() {
    m_nDataVersion = kDataVersion;
    m_nStationFlags = kPalletize | kBusy;
    m_fProcessTime = 2.0f;
    m_ProcessTimer.SetLimit(m_fProcessTime);
    m_ProcessTimer.Start();
    m_nDoneCount = 0;
    m_nDePalletCount = 5;
    m_nBatchLastMode = 1;
    m_nLastMarkMode = 0;
    m_bCountFromPallet = 0;
    m_nInheritFlags = 0;
    m_nRuleLogic = kRules1Or | kRules2Or;
    m_nConnectionPoint = 0;
}

// The order decides which value wins: built-in values first, then the station's, then the stored
// settings of the conveyor and last those of the station. Holding Ctrl leaves the stored settings
// out.
int CGLPalDepalSectionConveyer::Init() {
    WakeUp();
    SetBuiltInDefaults();
    m_bModified = 1;
    SetStationDefaults();
    if (!GetUiHost().IsCtrlHeld()) {
        // The section conveyor's own settings first, then the station's.
        SyncDefaultSection(
            0, [](const CString&) {}, [this](const CString& path) { CGLSectionConveyer::ReadDefaults(CGLSectionConveyer::kDefaultsSection, path); });
        SyncDefaultParameters(0);
    }
    return 0;
}

void CGLPalDepalSectionConveyer::SetProcessTime(float seconds) {
    // The member and the timer limit have to change together, since Reset sets the limit from the
    // member again.
    m_fProcessTime = seconds;
    m_ProcessTimer.SetLimit(seconds);
}

// ---- The arrow ------------------------------------------------------------------------------------

CGLEditLocationArrow* CGLPalDepalSectionConveyer::GetArrow() const { return DynamicDownCast<CGLEditLocationArrow>(m_pLoad); }

void CGLPalDepalSectionConveyer::CreateArrow() {
    const midstop::ArrowStyle style{kArrowPrefix, 0.5f, 0.0f, 140, false, false, false};
    CGLEditLocationArrow* arrow = midstop::CreateArrow(this, style);
    if (m_nStationFlags & kModeBits) arrow->SetArrowFlag3(1);
    m_pLoad = arrow;
    // Needs m_pLoad to be set already, because it finds the arrow through that member.
    UpdateArrowLook();
}

void CGLPalDepalSectionConveyer::UpdateArrowLook() {
    CGLEditLocationArrow* arrow = GetArrow();
    if (!arrow) return;
    const bool palletize = (m_nStationFlags & kPalletize) != 0;
    if (palletize) arrow->SetColor1(0.0f, 0.2f, 0.8f);
    else arrow->SetColor1(1.0f, 0.0f, 0.0f);
    // First setting: connect when opened; second: highlighted.
    arrow->SetConnectOnOpen(palletize ? 0 : 1);
    arrow->SetContextMenuIndex(palletize ? 140 : 133);
    arrow->SetHighlightFlag(palletize ? 1 : 0);
    // Sits 0.03 above the conveyor surface: at a height of 0.8 the arrow is drawn at 0.83. It lies
    // nearer to the origin for palletizing (0.5) than for the other modes (1.0).
    arrow->SetPosition(0.0f, m_fHeight + 0.03f, palletize ? 0.5f : 1.0f);
}

// With remove 0 an existing arrow stays and only a missing one is made. Pass-through gets none, so
// there remove 1 just takes the arrow away.
void CGLPalDepalSectionConveyer::RebuildArrow(int remove) {
    if (remove) midstop::DropArrow(this, m_pLoad);
    if (!(m_nStationFlags & kPassThrough) && !m_pLoad) CreateArrow();
}

CGLElement* CGLPalDepalSectionConveyer::ReleaseHeld(CGLElement* element) {
    if (element && element == m_pLoad) midstop::AimArrow(this, element, (m_nStationFlags & kPalletize) != 0);
    return element;
}

// Cycles from palletizing to depalletizing to pass-through and back. The flags are assigned, not
// combined, so state bits such as kUnloadPrepared are lost with the former mode.
void CGLPalDepalSectionConveyer::SwitchMode() {
    WakeUp();
    if (m_nStationFlags & kPalletize) m_nStationFlags = kDepalletize;
    else if (m_nStationFlags & kDepalletize) m_nStationFlags = kPassThrough;
    else if (m_nStationFlags & kPassThrough) m_nStationFlags = kPalletize | kBusy;
    // Reads the new flags, so it has to come after they change.
    RebuildArrow(1);
    m_bModified = 1;
}

void CGLPalDepalSectionConveyer::AfterCreate() {
    CGLSectionConveyer::AfterCreate();
    if (!m_pLoad) CreateArrow();
}

void CGLPalDepalSectionConveyer::DrawExtras(DrawingView* view, int drawFlag, int solid) {
    if (!m_pLoad) return;
    // The matrix is saved and restored so that the arrow's transformations do not shift what is
    // drawn afterwards.
    glPushMatrix();
    m_pLoad->Draw(view, drawFlag, solid);
    glPopMatrix();
}

void CGLPalDepalSectionConveyer::ShowBranchContextMenu() { ShowElementContextMenu(kCrossPopup); }
void CGLPalDepalSectionConveyer::ShowMergeContextMenu() { ShowElementContextMenu(kMergePopup); }

BOOL CGLPalDepalSectionConveyer::GetPositionFor(int kind, float* x, float* y, float* z) {
    m_nConnectionPoint = kind;
    return CGLSectionConveyer::GetPositionFor(kind, x, y, z);
}

// ---- Reset and references -------------------------------------------------------------------------

void CGLPalDepalSectionConveyer::DiscardUnloadQueue() { midstop::RemoveMarkedItems(this, m_lstChildren2, kLooseItem); }

BOOL CGLPalDepalSectionConveyer::Reset() {
    CGLSectionConveyer::Reset();
    m_nDoneCount = 0;
    if (m_nStationFlags & (kPalletize | kDepalletize)) {
        // Keeps the mode and rebuilds the rest, so an unload that was prepared before the reset is
        // no longer marked as such.
        m_nStationFlags = (m_nStationFlags & kPalletize) ? (kPalletize | kBusy) : kDepalletize;
        if (!m_pLoad) CreateArrow();
    } else {
        m_nStationFlags = kPassThrough;
        RebuildArrow(1);
    }
    m_ProcessTimer.SetLimit(m_fProcessTime);
    m_ProcessTimer.Start();
    m_pLoad2 = nullptr;
    return 1;
}

void CGLPalDepalSectionConveyer::RemoveHeldObject(CGLElement* element) { m_lstChildren2.RemoveValue(element); }

void CGLPalDepalSectionConveyer::RemoveReference(CGLElement* element) {
    if (element && element == m_pLoad) m_pLoad = nullptr;
    if (element && element == m_pLoad2) m_pLoad2 = nullptr;
    // Looked up before the base class handles the removal, as the element might no longer be in
    // the list afterwards. Losing any child starts the count again from 0.
    if (element && m_lstChildren.Find(element)) m_nDoneCount = 0;
    m_lstChildren2.RemoveValue(element);
    // Applies only to an element that is being unloaded and still has this station as its parent.
    // Its waiting items have no further use, so the prepared mark goes and the queue is emptied.
    if (element && (m_nStationFlags & kModeBits) && (element->GetFlags() & kBeingUnloaded) &&
        element->GetParent() == this) {
        m_nStationFlags &= ~kUnloadPrepared;
        DiscardUnloadQueue();
    }
    CGLSectionConveyer::RemoveReference(element);
}
