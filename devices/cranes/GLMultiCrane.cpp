// The two-arm crane's members, defaults, record and clean-up, its reset and its references.
#include "devices/cranes/GLMultiCrane.h"

#include <cstdint>

#include "core/ElementLoadTracker.h"
#include "core/ElementRoutines.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"

// Extends the crane by a second arm with its own job state, pending pallet and I/O section, and by
// rack sides 3 and 4. Init sets the defaults, and Serialize reads records of older versions field
// by field while writing the current layout. The first arm's pallet is m_pLoad2 and the second
// arm's is m_pLoad, a pairing that RemoveReference relies on. The job lists own their messages, so
// the destructor and Reset both empty them through DeleteAllJobLists.
KX_IMPLEMENT_SERIAL(CGLMultiCrane, CGLCrane, VERSIONABLE_SCHEMA | 1)

CGLMultiCrane::CGLMultiCrane() { CGLMultiCrane::Init(); }

// The constructor calls this with its class name, so exactly this version runs there.
int CGLMultiCrane::Init() {
    m_nMultiCraneVersion = kMultiCraneVersion;
    m_nPlatformKind = 2;  // a platform of two platform lengths
    m_nTransferBank = m_nRelocationState = m_bActionDone = m_nCurrentAction = m_bMoveStarted = 0;
    m_nTransferBank2 = 0;
    m_pIOSection2 = nullptr;
    m_nJobState2 = 0;
    m_bRelocateJob1 = m_bRelocateJob2 = 0;
    m_bDoubleRackMode = 0;
    ClearFirstArm();
    ClearSecondArm();
    m_pJobPallet2 = nullptr;
    m_bCycleMode = 0;
    SetSecondForkMotion(0.0f);
    SetArmState2(0);
    SetSecondArmPosition(0.0f);
    m_bTravelArrived2 = m_bLiftArrived2 = 0;
    // The first stroke of the second arm goes outward; the flag names the next stroke, as
    // m_bArmOut does for the first arm.
    m_bArmOut2 = 1;
    m_fAuxTimerLimit = 10.0f;
    m_AuxTimer.SetLimit(m_fAuxTimerLimit);
    m_fCycleWaitTime = 30.0f;
    m_CycleTimer.SetLimit(m_fCycleWaitTime);
    m_bCycleReady = m_bCycleStoringTaken = m_bCycleRetrievalTaken = m_bPriorityOut = 0;
    return 1;
}

CGLMultiCrane::~CGLMultiCrane() {
    m_CellLoads.clear();
    DeleteAllJobLists();
    CKorvexDoc* doc = GetDocument();
    // When the document itself is closing, no elements are removed from here.
    if (doc && !doc->IsClosing()) {
        // The crane's own clean-up takes sides 1 and 2, its sections, the held loads and the first
        // arm's pending pallet; sides 3 and 4 and the second arm's pending pallet go here.
        for (CObList* side : {&m_PalletRack3List, &m_PalletRack4List}) {
            // Works on a copy with the member list already empty, so removing an element cannot
            // change the list being walked. The model is asked about each element first, because
            // it may have left it already.
            CObList held(*side);
            side->RemoveAll();
            for (CObject* o : held) {
                auto* element = static_cast<CGLElement*>(o);
                if (element != this && doc->IsInModel(element)) RemoveElementFromDocument(doc, element);
            }
        }
        CGLElement* pending = m_pJobPallet2;
        // Cleared before the removal, so the crane no longer points at the pallet while it is
        // being taken out.
        m_pJobPallet2 = nullptr;
        if (pending && pending != this && doc->IsInModel(pending)) RemoveElementFromDocument(doc, pending);
    }
    // The base destructor runs after this body and finds both section pointers already null.
    m_pIOSection2 = nullptr;
    m_pIOSection = nullptr;
    m_SpareList.RemoveAll();
}

// Each message leaves its list before it is deleted, so no list holds a dangling pointer.
void CGLMultiCrane::DeleteAllJobLists() {
    for (CObList* list :
         {&m_ActionList, &m_JobList, &m_SubJobList, &m_CycleJobList, &m_CycleSubJobList, &m_CycleStagingList})
        while (!list->IsEmpty()) delete static_cast<CMessage*>(list->RemoveHead());
}

// Does nothing when CellStatusAt has no entry for the address. Only the relocation bit changes.
void CGLMultiCrane::SetCellFlag8(int bank, int bay, int level, bool on) {
    if (unsigned char* cell = CellStatusAt(bank, bay, level))
        *cell = static_cast<unsigned char>(on ? (*cell | kCellRelocation) : (*cell & ~kCellRelocation));
}

// The order of the reads must match the order in which each version was written; a field read too
// early or left out shifts everything after it. The version tests decide which fields a record
// holds.
void CGLMultiCrane::Serialize(CArchive& ar) {
    CGLCrane::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(kMultiCraneVersion);
        SerializeArmMembers(ar);
        ar << int32_t(m_nArmSide2) << int32_t(m_bArmOut2);
        ResizeCellTables();
        // Writes an unused timer to keep its place in the record; loading reads it into a timer
        // that is thrown away.
        CTimer fresh;
        fresh.Serialize(ar);
        SerializeOwnedMessages(ar, m_ActionList);
        return;
    }
    auto readInt = [&ar] { return int(ReadRecordInt(ar)); };
    auto readFloat = [&ar] { return ReadRecordFloat(ar); };
    const int v = readInt();
    // The member takes the current version, not the one read, because the next save writes the
    // current layout.
    m_nMultiCraneVersion = kMultiCraneVersion;
    m_nTransferBank = readInt(), m_nRelocationState = readInt(), m_bActionDone = readInt();
    m_nCurrentAction = readInt(), m_bMoveStarted = readInt();
    // Retired fields are still consumed from old records. A version 8 record skips this read but
    // makes the next one.
    if (v < 8) readInt();   // retired
    if (v < 10) readInt();  // retired
    if (v > 1) {
        m_nTransferBank2 = readInt();
        m_pIOSection2 = ar.ReadObjectOf<CGLElement>();
        m_nJobState2 = readInt();
    }
    if (v > 2) m_bDoubleRackMode = readInt();
    if (v > 3) {
        SerializeObList(ar, m_PalletRack3List);
        SerializeObList(ar, m_PalletRack4List);
        m_pJobPallet2 = ar.ReadObjectOf<CGLElement>();
    }
    if (v == 5) readInt();  // retired
    if (v > 4) {
        m_bCycleMode = readInt();
        m_nPlatformKind = readInt();
        SetSecondArmPosition(readFloat());
        m_bTravelArrived2 = readInt(), m_bLiftArrived2 = readInt();
        m_fForkMotion2 = readFloat();
    }
    if (v > 5) {
        m_fAuxTimerLimit = readFloat();
        SetArmState2(readInt());
    }
    if (v > 6) m_fCycleWaitTime = readFloat();
    if (v > 7) {
        m_CycleTimer.Serialize(ar);
        for (CObList* list : {&m_JobList, &m_SubJobList, &m_CycleJobList, &m_CycleSubJobList, &m_CycleStagingList})
            SerializeOwnedMessages(ar, *list);
    }
    if (v > 10) m_bPriorityOut = readInt();
    // Records up to version 11 lack these two, so the outward stroke set by Init remains for them.
    if (v > 11) m_nArmSide2 = readInt(), m_bArmOut2 = readInt();
    ResizeCellTables();
    CTimer discarded;
    discarded.Serialize(ar);
    SerializeOwnedMessages(ar, m_ActionList);
    // Marks bays 1 and 2 at level 1 on sides 1 and 3 for relocation. This has to follow
    // ResizeCellTables, as the marks live in the cell table.
    if (m_bDoubleRackMode)
        for (const auto& cell : {std::array<int, 3>{1, 1, 1}, {1, 2, 1}, {3, 1, 1}, {3, 2, 1}})
            SetCellFlag8(cell[0], cell[1], cell[2], true);
}

// The loading half expects the current layout and makes no version tests. Serialize uses only the
// storing half and reads the same fields itself, so a change of order here has to be made in both
// halves and in Serialize.
void CGLMultiCrane::SerializeArmMembers(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nTransferBank) << int32_t(m_nRelocationState) << int32_t(m_bActionDone)
           << int32_t(m_nCurrentAction) << int32_t(m_bMoveStarted) << int32_t(m_nTransferBank2);
        ar.WriteObject(m_pIOSection2);
        ar << int32_t(m_nJobState2) << int32_t(m_bDoubleRackMode);
        SerializeObList(ar, m_PalletRack3List);
        SerializeObList(ar, m_PalletRack4List);
        ar.WriteObject(m_pJobPallet2);
        ar << int32_t(m_bCycleMode) << int32_t(m_nPlatformKind) << GetSecondArmPosition() << int32_t(m_bTravelArrived2)
           << int32_t(m_bLiftArrived2) << m_fForkMotion2 << m_fAuxTimerLimit << int32_t(GetArmState2())
           << m_fCycleWaitTime;
        m_CycleTimer.Serialize(ar);
        for (CObList* list : {&m_JobList, &m_SubJobList, &m_CycleJobList, &m_CycleSubJobList, &m_CycleStagingList})
            SerializeOwnedMessages(ar, *list);
        ar << int32_t(m_bPriorityOut);
        return;
    }
    auto readInt = [&ar] { return int(ReadRecordInt(ar)); };
    auto readFloat = [&ar] { return ReadRecordFloat(ar); };
    m_nTransferBank = readInt(), m_nRelocationState = readInt(), m_bActionDone = readInt();
    m_nCurrentAction = readInt(), m_bMoveStarted = readInt(), m_nTransferBank2 = readInt();
    m_pIOSection2 = ar.ReadObjectOf<CGLElement>();
    m_nJobState2 = readInt();
    m_bDoubleRackMode = readInt();
    SerializeObList(ar, m_PalletRack3List);
    SerializeObList(ar, m_PalletRack4List);
    m_pJobPallet2 = ar.ReadObjectOf<CGLElement>();
    m_bCycleMode = readInt();
    m_nPlatformKind = readInt();
    SetSecondArmPosition(readFloat());
    m_bTravelArrived2 = readInt(), m_bLiftArrived2 = readInt();
    m_fForkMotion2 = readFloat();
    m_fAuxTimerLimit = readFloat();
    SetArmState2(readInt());
    m_fCycleWaitTime = readFloat();
    m_CycleTimer.Serialize(ar);
    for (CObList* list : {&m_JobList, &m_SubJobList, &m_CycleJobList, &m_CycleSubJobList, &m_CycleStagingList})
        SerializeOwnedMessages(ar, *list);
    m_bPriorityOut = readInt();
}

void CGLMultiCrane::RemoveReference(CGLElement* element) {
    if (!element) return;
    if (element == m_pLoad) {  // second arm's pallet
        m_pLoad = nullptr;
        if (!m_pLoad2) ClearSecondArm();
        return;
    }
    if (element == m_pLoad2) {  // first arm's pallet
        m_pLoad2 = nullptr;
        if (!m_pLoad) ClearFirstArm();
        return;
    }
    // An arm that loses its pending pallet is cleared only when it carries nothing, so a trip with
    // a load on board goes on. Unlike a held pallet, a pending one may also stand in a rack list,
    // so the method continues.
    if (element == m_pJobPallet) {
        m_pJobPallet = nullptr;
        if (!m_pLoad2) ClearFirstArm();
    }
    if (element == m_pJobPallet2) {
        m_pJobPallet2 = nullptr;
        if (!m_pLoad) ClearSecondArm();
    }
    // RemoveValue is repeated until it finds nothing, which also removes duplicates.
    while (m_PalletRack3List.RemoveValue(element)) {}
    while (m_PalletRack4List.RemoveValue(element)) {}
    if (element == m_pIOSection2) m_pIOSection2 = nullptr;
    CGLCrane::RemoveReference(element);
}

// Drops pointers to elements the tracker knows as deleted. In contrast to RemoveReference, the arm
// states are not touched here.
void CGLMultiCrane::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLCrane::DropDeletedReferences(tracker);
    tracker.DropDeletedFrom(m_pJobPallet2);
    tracker.DropDeletedFrom(m_pIOSection2);
    tracker.DropDeletedFrom(m_PalletRack3List);
    tracker.DropDeletedFrom(m_PalletRack4List);
}

// Does not call the base crane's Reset but carries out its own list of steps, so a step added
// there does not take effect here by itself.
BOOL CGLMultiCrane::Reset() {
    // Kept for the log line, which is written after the targets have been set to zero.
    const int bank = m_nTargetBank, bay = m_nTargetBay, level = m_nTargetLevel;
    ClearFirstArm();
    SetArmPosition(0.0f);
    SetForkMotion(0.0f);
    ClearSecondArm();
    SetSecondArmPosition(0.0f);
    SetSecondForkMotion(0.0f);
    m_nCurrentAction = m_nCurrentAction2 = 0;
    m_bActionDone = m_bMoveStarted = 0;
    SetStopped(0);
    m_nTargetBank = m_nTargetBay = m_nTargetLevel = 0;
    m_pJobPallet = m_pJobPallet2 = nullptr;
    m_nTargetBank2 = m_nTargetBay2 = m_nTargetLevel2 = 0;
    // The relocation marks survive, because only the bits for storing and retrieving are masked
    // out.
    for (int i = 0; i < m_CellStatus.GetSize(); ++i)
        m_CellStatus[i] = static_cast<unsigned char>(m_CellStatus[i] & ~(kCellStoring | kCellRetrieving));
    DeleteAllJobLists();
    CString text;
    text.Format(" CraneBankDestination %d CraneBayDestination %d CraneLevekDestination %d Reset ", bank, bay, level);
    if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(0, 14, this, text);
    m_bLiftUp = m_bTravelForward = 0;
    m_nExitCounter = 0;
    m_bMarkersShown = 0;
    RemoveLocationMarkers();
    m_OperationRate.Reset();
    m_fLiftPosition = m_fTravelPosition = 1.0f;
    SetMotionProfiles();
    // The cycle starts afresh: nothing is ready or taken and its wait timer is stopped, so no
    // waiting time from the last run carries over.
    m_bCycleReady = m_bCycleStoringTaken = m_bCycleRetrievalTaken = 0;
    m_CycleTimer.Stop();
    m_nCurrentMessageType = m_nJobType2 = 0;
    m_nRelocationState = 0;
    m_bRelocateJob1 = m_bRelocateJob2 = 0;
    m_PowerOffTimer.Stop();
    return 1;
}
