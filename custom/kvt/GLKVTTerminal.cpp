// The chute terminal: construction, defaults, reset and its model record.
#include "custom/kvt/GLKVTTerminal.h"

#include <cstdint>

#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "fw/Archive.h"
#include "devices/loads/RecordLayout.h"
#include "fw/ui/UiHost.h"

// Gives a chute terminal its three starting states: newly built, reset and read from a record.
// Both constructors go through Init, which writes built-in values first and lets stored defaults
// replace them. Init, Reset and reading a record each end up calling SetupFrameArrange, because
// the arrangement must lie over the box frame and not over the base's own area. OnModelLoaded then
// works out the one request flag that the record leaves out.
KX_IMPLEMENT_SERIAL(CGLKVTTerminal, CGLKarioki, 1)

namespace {

// Nothing refers to this object by name; constructing it at static initialisation hands over the
// command number and the factory function.
const AddDeviceOperation kAddKVTTerminal(33281, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLKVTTerminal(p.x, p.y, p.z, p.name, p.number, p.document);
});

} // namespace

CGLKVTTerminal::CGLKVTTerminal() { CGLKVTTerminal::Init(); }

CGLKVTTerminal::CGLKVTTerminal(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    SetColor1(0.9f, 0.6f, 0.5f);
    SetColor2(0.0f, 0.7f, 0.1f);
    SetColor3(0.5f, 0.6f, 0.6f);
    CGLKVTTerminal::Init();
    SetPosition(x, y, z);
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
    // Has to follow Init, which sets the width read here.
    SetEntrySpace(m_fWidth);
}

int CGLKVTTerminal::Init() {
    SetDimensions(0.8f, 0.8f, 0.1f);
    m_strChuteNo.Empty();
    m_nTerminalVersion = kTerminalVersion;
    m_fFrameHeight = 0.2f;
    m_fTableLength = 1.0f;
    m_fTableWidth = 1.0f;
    m_fStopperHeight = 0.5f;
    m_fFrameThickness = 0.01f;
    m_fStopperThickness = 0.01f;
    m_fFullColor[0] = 0.8f, m_fFullColor[1] = 0.0f, m_fFullColor[2] = 0.0f;
    m_bStopperUp = m_bAccepting = m_bAutoDrop = 0;
    m_bDroppedBoxComplete = m_bDroppedChuteLast = m_nReserved = 0;
    m_bExchangeRequested = m_bPackingRequested = 0;
    m_nFullCheck = kFullNone;
    m_fFullArea = m_fFullVolume = 0.0f;
    m_nItemCount = 0;
    m_fItemArea = m_fItemVolume = 0.0f;
    m_bAutoCancelRunning = m_bAutoCancel = 0;
    m_fAutoCancelTime = m_fAutoCancelRemaining = 0.0f;
    m_nFullCount = 0;
    m_nPackingCondition = 0;
    m_bBranchCompletedPending = 0;
    SetupFrameArrange();
    // Comes last because the assignments above would overwrite whatever it reads.
    if (!GetUiHost().IsCtrlHeld()) ExchangeDefaults(0);
    return 0;
}

void CGLKVTTerminal::SetupFrameArrange() {
    // The sizes are passed as they stand at the call, so the dimensions must be set first. A 0.8
    // frame gives a pitch of about 0.027.
    m_Arrange.Setup(this, &m_lstChildren, m_fLength, m_fWidth, m_fHeight, m_fXGap, m_fYGap, m_fZGap,
                    m_nArrangeDirection, m_fLength * 0.0333333f, m_fWidth * 0.0333333f, m_bLimit);
}

BOOL CGLKVTTerminal::Reset() {
    CGLKarioki::Reset();
    // The area laid its arrangement out over its own size again.
    SetupFrameArrange();
    m_nItemCount = 0;
    m_fItemArea = m_fItemVolume = 0.0f;
    m_bExchangeRequested = 0;
    m_bPackingRequested = 0;
    m_bStopperUp = 0;
    // DropIntoBox logs a refusal only when the item's name differs from this one, so emptying it
    // lets the same item be logged again after a reset.
    m_strRefusedDrop.Empty();
    if (HasChuteWork()) WakeUp();
    return 1;
}

void CGLKVTTerminal::Serialize(CArchive& ar) {
    CGLKarioki::Serialize(ar);
    // The version read stays local: the member keeps the one this program writes.
    int v = m_nTerminalVersion = kTerminalVersion;
    RecordInt(ar, v);
    RecordInt(ar, m_bStopperUp);
    RecordString(ar, m_strChuteNo);
    // When storing, v is 9 and every block is written. When loading, a version 5 record fills the
    // blocks up to v > 4, and later fields keep the values they had before. A new field therefore
    // goes behind a higher version test, with kTerminalVersion raised.
    if (v > 1)
        for (float* f : {&m_fFrameHeight, &m_fTableLength, &m_fTableWidth, &m_fStopperHeight, &m_fFrameThickness,
                         &m_fStopperThickness})
            RecordFloat(ar, *f);
    if (v > 2)
        for (int* i : {&m_bAutoDrop, &m_bDroppedBoxComplete, &m_bDroppedChuteLast, &m_nReserved}) RecordInt(ar, *i);
    if (v > 3) RecordInt(ar, m_bPackingRequested);
    if (v > 4) {
        RecordInt(ar, m_nFullCheck);
        RecordFloat(ar, m_fFullArea);
        RecordFloat(ar, m_fFullVolume);
        RecordInt(ar, m_nItemCount);
        RecordFloat(ar, m_fItemArea);
        RecordFloat(ar, m_fItemVolume);
    }
    if (v > 5) {
        RecordInt(ar, m_bAutoCancelRunning);
        RecordInt(ar, m_bAutoCancel);
        RecordFloat(ar, m_fAutoCancelTime);
        RecordFloat(ar, m_fAutoCancelRemaining);
        RecordInt(ar, m_nPackingCondition);
    }
    if (v > 6) RecordInt(ar, m_nFullCount);
    if (v > 7) RecordInt(ar, m_bBranchCompletedPending);
    if (ar.IsLoading()) m_nMaxReserveCount = 0;
    if (v > 8)
        for (float& c : m_fFullColor) RecordFloat(ar, c);
    if (ar.IsStoring()) return;
    // The area bound its arrangement over its own size: the terminal's lies over the frame, and
    // placing goes on from the running state the record holds.
    const CKariokiArrange::State stored = m_Arrange.GetState();
    SetupFrameArrange();
    // The state is copied before Setup and put back after it, so the order of these calls matters.
    m_Arrange.SetState(stored);
    if (CKorvexDoc* doc = RecordDocument(ar)) doc->AddPostLoadFixup(this);
}

void CGLKVTTerminal::OnModelLoaded() {
    // Cleared first, so that each early return below leaves the exchange open to be asked for.
    m_bExchangeRequested = 0;
    if (!IsFull() || m_bAutoCancel) return;
    CGLKVTSorterController* controller = FindSorterController();
    if (!controller || !FindJobManager("JobRequestConnect3")) return;
    // With handling 1 a raised stopper holds the request back, so none can be assumed to be under
    // way.
    if (controller->m_nChuteFullHandling == 1 && m_bStopperUp) return;
    m_bExchangeRequested = 1;
}
