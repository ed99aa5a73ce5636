// The lift store: construction, cells, the hand-over of loads, the six-state step and destruction.
#include "core/ElementLoadTracker.h"
#include "devices/storage/stores/GLReserver.h"

#include <cmath>

#include "core/ElementRoutines.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLReserver, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {

// Command 33755: a lift store for every port of the current linear track system that has none,
// each placed, sized and linked by the system; undone together.
const AddDeviceImmediateCommand kPlaceReservers(33755, [](CKorvexDoc& doc) {
    // Any other current element ends the command before an undo step is opened.
    auto* system = DynamicDownCast<CGLLinearTrackSystem>(doc.GetCurrentElement());
    if (!system) return;
    doc.BeginUndo();
    for (int port = 0; port < CGLLinearTrackSystem::kPortCount; ++port) {
        // Ports that have a store are passed over, so repeating the command only fills the gaps.
        if (system->HasReserver(port)) continue;
        CString name;
        const int number = doc.MakeUniqueName(CGLReserver::kNamePrefix, name);
        auto* lift = DynamicDownCast<CGLReserver>(
            CreateElementOfClass(RUNTIME_CLASS(CGLReserver), 0.0f, 0.0f, 0.0f, name, number, &doc));
        if (!lift) continue;
        doc.AddNewElement(lift);
        // The creation is recorded before the system places, sizes and links the store.
        doc.RecordUndo(lift, CUndoCommand::kCreate);
        system->PlaceReserver(port, lift);
    }
    doc.EndUndo();
});

}  // namespace

CGLReserver::CGLReserver() { CGLReserver::Init(); }

CGLLinearTrackSystem* CGLReserver::TrackSystemOf(CGLElement* element) {
    if (!element) return nullptr;
    // Accepts the system itself or an element whose parent is one, so a cell may lead to a part of
    // the system.
    if (auto* system = DynamicDownCast<CGLLinearTrackSystem>(element)) return system;
    return DynamicDownCast<CGLLinearTrackSystem>(element->GetParent());
}

CGLReserver::~CGLReserver() {
    // The queue holds plain pointers that it owns, so the messages are freed here whatever the
    // state of the document.
    DeleteJobs();
    CKorvexDoc* doc = GetDocument();
    // The held elements are removed one by one only while the document lives on; when it is
    // closing they are left alone.
    if (doc && !doc->IsClosing()) RemoveHeldElements();
}

void CGLReserver::DeleteJobs() {
    while (!m_lstJobs.IsEmpty()) delete static_cast<CMessage*>(m_lstJobs.RemoveHead());
}

void CGLReserver::RemoveHeldElements() {
    // Used below without a test; the caller has to make sure there is a document.
    CKorvexDoc* doc = GetDocument();
    for (auto* side : {&m_InputCells, &m_OutputCells})
        for (CGLElement*& cell : *side) {
            CGLElement* held = cell;
            // The slot is emptied before the element is removed, so nothing that runs during the
            // removal finds it still held here.
            cell = nullptr;
            if (held && held != this && doc->IsInModel(held)) doc->RemoveElement(held, FALSE);
        }
    CGLElement* load = m_pLoad2;
    m_pLoad2 = nullptr;
    if (load && load != this && doc->IsInModel(load)) doc->RemoveElement(load, FALSE);
}

int CGLReserver::Init() {
    CGLElement::Init();
    m_fLength = 0.8f;
    m_fWidth = 1.0f;
    m_fHeight = 5.0f;
    SetColor1(0.5f, 0.5f, 0.1f);
    m_bStopped = 1;
    m_nLiftState = kIdle;
    // No output cell has been used yet; 0 would already name the first one.
    m_nLastOutputCell = -1;
    m_nReserved1 = m_nReserved2 = 0;
    m_nRelocationMode = kRelocate;
    m_pSpareObject = nullptr;
    m_InputCells.fill(nullptr);
    m_OutputCells.fill(nullptr);
    m_fSavedLiftHeight = m_fTargetHeight = 0.0f;
    m_nDestinationCell = 0;
    for (float& v : m_fLegacy) v = 0.0f;
    m_fVerticalSpeed = 3.0f;
    m_fTakeTime = m_fPutTime = 1.0f;
    m_fVerticalAcceleration = 1.2f;
    m_fSlowLength = 0.05f;
    m_fSlowTime = 1.0f;
    m_fLoadOffset = 0.0f;
    m_fCraneHeight = 5.0f;
    m_fPlatformLength = 1.2f;
    m_fPlatformHeight = 0.05f;
    m_fPlatformWidth = 1.1f;
    m_fMastWidth = 0.15f;
    m_fRack1stLevelHeight = 0.25f;
    m_fCellHeight = m_fCellLength = m_fCellWidth = 1.0f;
    m_fMastSide = 1.0f;
    // A newly made store counts as current, so the correction in OnModelLoaded passes it by.
    m_nRecordVersion = m_nLoadedVersion = kRecordVersion;
    SetUpMotion();
    // Holding Ctrl while creating the store keeps the values set above instead of those from the
    // settings file.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 1;
}

void CGLReserver::SetUpMotion() {
    // Values of zero or less are replaced before the profile is set, so that it gets a positive
    // acceleration, slow length and slow time.
    if (m_fSlowTime <= 0.0f) m_fSlowTime = 0.8f;
    if (m_fSlowLength <= 0.0f) m_fSlowLength = 0.2f;
    if (m_fVerticalAcceleration <= 0.0f) m_fVerticalAcceleration = 1.0f;
    if (m_fTakeTime <= 0.0f) m_fTakeTime = 0.0f;
    if (m_fPutTime <= 0.0f) m_fPutTime = 0.0f;
    m_Motion.SetProfile(m_fVerticalSpeed, m_fVerticalAcceleration, m_fSlowLength, m_fSlowTime);
    // A time of zero would divide by zero, so a high fixed speed stands in for an immediate
    // transfer. Otherwise the speed carries the platform's width in the given time: 1.1 in 1.0 s
    // gives 1.1.
    m_fTakeSpeed = m_fTakeTime == 0.0f ? 100.0f : m_fPlatformWidth / m_fTakeTime;
    m_fPutSpeed = m_fPutTime == 0.0f ? 100.0f : m_fPlatformWidth / m_fPutTime;
}

CGLElement* CGLReserver::CreateInstance() {
    UiMessageBox("CGLReserver::Create() not implemented!");
    return nullptr;
}

void CGLReserver::OnModelLoaded() {
    // Records from version 7 on keep their cell positions; in older ones the cells are brought to
    // z = 0, where PlaceCell also puts them.
    if (m_nLoadedVersion >= 7) return;
    for (auto* side : {&m_InputCells, &m_OutputCells})
        for (CGLElement* cell : *side)
            if (cell) cell->SetZ(0.0f);
}

// ---- Cells ------------------------------------------------------------------------------------------

int CGLReserver::AddIOSection(CGLElement* section) { return AttachCell(section); }

int CGLReserver::AttachCell(CGLElement* section) {
    auto* io = section ? DynamicDownCast<CGLIOSection2>(section) : nullptr;
    if (!io) return 0;
    // Mode 1 marks an output cell, anything else an input. The half turn here and the quarter turn
    // back in PlaceCell leave outputs at +90 degrees and inputs at -90 degrees from their former
    // rotation.
    if (io->GetMode() == 1) {
        io->SetYRotation(io->GetYRotation() + 180.0f);
        return AttachOutputCell(io);
    }
    return AttachInputCell(io);
}

BOOL CGLReserver::HasFreeIOSlot(int side, int* index) {
    const auto& cells = side == 1 ? m_InputCells : m_OutputCells;
    if (side != 1 && side != 2) return 0;
    // The lowest free slot is taken, and since the slot number also sets the height in PlaceCell,
    // cells fill up from the bottom. With no free slot index keeps its old value.
    for (int i = 0; i < kCellSlots; ++i)
        if (!cells[size_t(i)]) {
            if (index) *index = i;
            return 1;
        }
    return 0;
}

void CGLReserver::PlaceCell(CGLElement* section, int index, bool inputSide) {
    section->SetParent(this);
    section->SetLength(m_fCellLength);
    section->SetWidth(m_fCellWidth);
    section->SetHeight(0.0f);
    // Inputs stand on the +x side and outputs on the -x side, each 0.1 away from the platform.
    // With a platform 1.1 wide and cells 1.0 long the distance is 1.05 + 0.1 = 1.15.
    const float x = inputSide ? (m_fPlatformWidth + m_fCellLength) / 2.0f + 0.1f
                              : -(m_fCellLength / 2.0f + m_fPlatformWidth / 2.0f + 0.1f);
    section->SetX(x);
    // Slot 2 with cells 1.0 high and a first level at 0.25 comes to 2.25. OnStatusChanged reads
    // this y back as the height the lift must reach.
    section->SetY(float(index) * m_fCellHeight + m_fRack1stLevelHeight - section->GetHeight());
    section->SetZ(0.0f);
    section->SetYRotation(section->GetYRotation() - 90.0f);
    section->SetStatusValue(0);
}

int CGLReserver::AttachInputCell(CGLIOSection2* section) {
    int index = -1;
    if (!section || !HasFreeIOSlot(1, &index)) return 0;
    m_InputCells[size_t(index)] = section;
    PlaceCell(section, index, true);
    return 1;
}

int CGLReserver::AttachOutputCell(CGLIOSection2* section) {
    int index = -1;
    if (!section || !HasFreeIOSlot(2, &index)) return 0;
    m_OutputCells[size_t(index)] = section;
    PlaceCell(section, index, false);
    return 1;
}

BOOL CGLReserver::HasLinkNamed(const CString& name) {
    for (CObject* o : GetLinkList1())
        if (o && static_cast<CGLElement*>(o)->GetName() == name) return 1;
    return 0;
}

// ---- Undo connections, selection, references ------------------------------------------------------

BOOL CGLReserver::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                    double* value, CElementSnapshot* snapshot) {
    // Kind 1 is the input side and 0 the output side; NotifyConnection reads the same numbers to
    // put a cell back.
    for (int side = 1; side >= 0; --side) {
        const auto& cells = side == 1 ? m_InputCells : m_OutputCells;
        for (int i = 0; i < kCellSlots; ++i)
            if (child && cells[size_t(i)] == child) {
                *owner = kCellConnection;
                *kind = side;
                *index = i;
                return 1;
            }
    }
    // The base class is asked only after no slot matched, since a cell is also a child of the
    // store.
    if (CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return 1;
    *owner = -1;
    return 0;
}

BOOL CGLReserver::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                                   CElementSnapshot* snapshot) {
    // Owner 0 belongs to the base class, so the store's own connections need another number.
    if (owner == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    // The numbers index the arrays directly, so those out of range are refused. A null child
    // passes and empties the slot.
    if (owner != kCellConnection || index < 0 || index >= kCellSlots || (kind != 0 && kind != 1)) return 0;
    (kind == 1 ? m_InputCells : m_OutputCells)[size_t(index)] = child;
    return 1;
}

void CGLReserver::SelectHeldObjects() {
    if (!m_pDocument) return;
    for (auto* side : {&m_InputCells, &m_OutputCells})
        for (CGLElement* cell : *side)
            if (cell) m_pDocument->SelectElement(cell);
    if (m_pLoad2) m_pDocument->SelectElement(m_pLoad2);
}

void CGLReserver::RemoveReference(CGLElement* element) {
    if (element && m_pLoad2 == element) {
        m_pLoad2 = nullptr;
        // Without its load the lift has nothing to deliver, so it returns to idle, where it can
        // take the next job or call.
        m_nLiftState = kIdle;
    } else {
        for (auto* side : {&m_InputCells, &m_OutputCells})
            for (CGLElement*& cell : *side)
                if (cell == element) cell = nullptr;
    }
    CGLElement::RemoveReference(element);
}

// ---- Work ------------------------------------------------------------------------------------------

void CGLReserver::AddJob(std::unique_ptr<CMessage> message) {
    // Ownership passes to the list; the message is freed by UpdateStep when taken up, or when the
    // queue is cleared.
    if (message) m_lstJobs.AddTail(message.release());
}

float CGLReserver::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    // Asking for space is also what calls the lift: the first sender to ask while it is idle sends
    // it to that sender's exit height. The answer is 0 in every case, so the load comes over
    // through AcceptLoad or OnStatusChanged and not on the strength of this result.
    if (m_nLiftState == kIdle && sender) {
        m_nLiftState = kToPickUp;
        m_bStopped = 0;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        sender->GetExitPosition(&x, &y, &z);
        m_fTargetHeight = y;
        m_Motion.PlanMove(m_fTargetHeight);
    }
    return 0.0f;
}

bool CGLReserver::CellHasRoom(CGLElement* cell, CGLElement* load) {
    const float length = load->GetLength();
    // The load must fit into the cell and into the device behind it over its full length, so it is
    // not set down where it could not move on.
    return cell->GetEntrySpace(this, load) >= length && cell->GetEntrySpaceOfNext(this, load) >= length;
}

int CGLReserver::ChooseOutputCell(CGLElement* load) {
    if (!load) return -1;
    CGLLinearTrackSystem* system = nullptr;
    // The first output cell that leads to a track system decides; from then on the system chooses
    // the slot, not the search further down.
    for (CGLElement* cell : m_OutputCells)
        if (cell && (system = TrackSystemOf(cell->GetNextDevice()))) break;
    if (system) {
        // Read before the location is cleared below. A level above zero means the load already
        // carries a location.
        const int level = load->GetLevel();
        int index = system->RequestLocationForReserver(this, load);
        // If the assigned location cannot be had, the relocation mode decides: wait and report -1,
        // or clear the location and let the system look for a new one.
        if (index < 0 && level > 0) {
            if (m_nRelocationMode == kWaitUntilEmpty) return -1;
            load->SetBankBayLevel(0, 0, 0);
            index = system->RequestLocationForReserver(this, load);
        }
        return index >= 0 && index < kCellSlots ? index : -1;
    }
    // Without a track system the lowest cell with room wins, and the search begins at slot 0 each
    // time.
    for (int i = 0; i < kCellSlots; ++i) {
        CGLElement* cell = m_OutputCells[size_t(i)];
        if (cell && CellHasRoom(cell, load)) {
            m_nLastOutputCell = i;
            return i;
        }
    }
    return -1;
}

void CGLReserver::TakeOntoPlatform(CGLElement* load, bool statusPath) {
    if (m_pDocument) m_pDocument->LogElementEvent(0, 1, this, load->GetName() + " arrived at here.");
    m_pLoad2 = load;
    load->SetParent(this);
    if (statusPath) {
        load->SetX(0.0f);
        load->SetY(0.0f);
        load->SetZ(0.0f);
    } else {
        load->SetPosition(0.0f, 0.0f, 0.0f);
    }
    load->SetStatusValue(0);
    // Both ways of receiving a load go on to kTaking, in which UpdateStep draws the load in before
    // the lift moves.
    m_nLiftState = kTaking;
    m_bStopped = 0;
}

int CGLReserver::OnStatusChanged(CGLElement* load, CGLElement* /*source*/) {
    if (!load || m_pLoad2 || m_nLiftState != kWaitingForLoad) return 0;
    // The cell is chosen before the load is touched, so a refusal leaves it with its sender, who
    // may offer it again.
    const int cell = ChooseOutputCell(load);
    if (cell < 0) return 0;
    TakeOntoPlatform(load, true);
    m_nDestinationCell = cell;
    m_fTargetHeight = m_OutputCells[size_t(cell)]->GetY();
    m_Motion.PlanMove(m_fTargetHeight);
    // Distance between the centres when load and platform just touch. A load 1.0 wide and a
    // platform of 1.1 start at 1.05, and UpdateStep brings this down to 0.
    m_fLoadOffset = (load->GetWidth() + m_fPlatformWidth) / 2.0f;
    return 1;
}

BOOL CGLReserver::AcceptLoad(CGLElement* load) {
    if (!load || m_pLoad2 || m_nLiftState != kWaitingForLoad) return 0;
    // Must be read before TakeOntoPlatform, which makes this store the load's parent.
    CGLElement* sender = load->GetParent();
    TakeOntoPlatform(load, false);
    // The load leaves on the level it came in on: the slot of the input cell is also the number of
    // the output cell. A sender that is not an input cell leaves the previous number standing.
    for (int i = 0; i < kCellSlots; ++i)
        if (sender && m_InputCells[size_t(i)] == sender) {
            m_nDestinationCell = i;
            break;
        }
    m_fTargetHeight = sender ? sender->GetDestinationY() : 0.0f;
    m_Motion.PlanMove(m_fTargetHeight);
    m_fLoadOffset = (load->GetWidth() + m_fPlatformWidth) / 2.0f;
    return 1;
}

void CGLReserver::PlaceLoadOnPlatform(CGLElement* load, int destinationCell) {
    m_pLoad2 = load;
    if (load) {
        load->SetParent(this);
        load->SetPosition(0.0f, 0.0f, 0.0f);
    }
    m_nDestinationCell = destinationCell;
    // The load is already centred, so the lift starts with the drive to the destination and skips
    // waiting and taking.
    m_fLoadOffset = 0.0f;
    m_nLiftState = kToDestination;
    m_bStopped = 0;
    // With no cell in that slot the former target height is kept.
    if (CGLElement* cell = GetOutputCell(destinationCell)) m_fTargetHeight = cell->GetY();
    m_Motion.PlanMove(m_fTargetHeight);
}

int CGLReserver::Transfer(float* remaining, double speed, float target) {
    return MoveAtSpeedF(remaining, speed, target, &m_fLoadOffset);
}

bool CGLReserver::DestinationHasRoom() {
    CGLElement* cell = GetOutputCell(m_nDestinationCell);
    return cell && m_pLoad2 && CellHasRoom(cell, m_pLoad2);
}

BOOL CGLReserver::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // The states are tested in the order of the cycle and share the remaining time, so one long
    // step can run through several of them. Putting the tests in another order would cost a step
    // at each change of state.
    float remaining = dt;
    if (m_nLiftState == kIdle && !m_lstJobs.IsEmpty()) {
        m_nLiftState = kToPickUp;
        // The message is owned here once it leaves the queue and is freed at the end of the block.
        std::unique_ptr<CMessage> job(static_cast<CMessage*>(m_lstJobs.RemoveHead()));
        m_fTargetHeight = float(job->GetFloat("m_fYDestination"));
        m_Motion.PlanMove(m_fTargetHeight);
        SetDestination(job->GetString("m_strDestinationElementName"));
    }
    // At the pick-up height the lift stops and stays until OnStatusChanged or AcceptLoad hands it
    // a load; time alone does not move it on.
    if (m_nLiftState == kToPickUp && m_Motion.Advance(&remaining)) {
        m_nLiftState = kWaitingForLoad;
        m_bStopped = 1;
    }
    if (m_nLiftState == kTaking && m_pLoad2 && Transfer(&remaining, m_fTakeSpeed, 0.0f))
        m_nLiftState = kToDestination;
    // Room is asked for only after the lift has arrived. If there is none the state stays, and the
    // question is put again in the next step.
    if (m_nLiftState == kToDestination && m_Motion.Advance(&remaining) && DestinationHasRoom())
        m_nLiftState = kPutting;
    // The load goes out to the negative side, where the output cells stand: from 0 to -1.05 for a
    // load 1.0 wide on a platform of 1.1.
    if (m_nLiftState == kPutting && m_pLoad2 &&
        Transfer(&remaining, m_fPutSpeed, -(m_pLoad2->GetWidth() + m_fPlatformWidth) / 2.0f)) {
        CGLElement* cell = GetOutputCell(m_nDestinationCell);
        // The load is let go only once the cell has accepted it; until then it stays on the
        // platform and is offered again in each step.
        if (cell && cell->AcceptLoad(m_pLoad2)) {
            m_nLiftState = kIdle;
            m_bStopped = 1;
            m_pLoad2 = nullptr;
        }
    }
    return 1;
}

BOOL CGLReserver::Reset() {
    m_nLiftState = kIdle;
    DeleteCommandMessages(this, m_lstJobs, TRUE);  // each job logged as a device reset
    if (m_pLoad2) {
        CGLElement* load = m_pLoad2;
        // Cleared before the load is removed, so the store does not refer to it during the
        // removal.
        m_pLoad2 = nullptr;
        if (m_pDocument) RemoveElementFromDocument(m_pDocument, load);
    }
    m_fSavedLiftHeight = 0.0f;
    // Puts the lift back to height zero at once, without a drive.
    m_Motion.m_dPosition = 0.0;
    m_fLoadOffset = 0.0f;
    for (auto* side : {&m_InputCells, &m_OutputCells})
        for (CGLElement* cell : *side)
            if (cell) cell->Reset();
    CGLElement::Reset();
    return 1;
}

void CGLReserver::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    if (tracker.WasDestroyed(m_pSpareObject)) m_pSpareObject = nullptr;
    // The slots are passed by reference, so the tracker can empty those whose element has been
    // deleted.
    for (auto* side : {&m_InputCells, &m_OutputCells})
        for (CGLElement*& cell : *side) tracker.DropDeletedFrom(cell);
}
