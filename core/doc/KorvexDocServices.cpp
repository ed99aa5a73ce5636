// Services the document offers the views, devices and commands: routing of the dynamic command
// range, selection and highlight lists, camera search, clock setting, progress counters.
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "core/ElementUtil.h"
#include "core/undo/UndoCommand.h"
#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "fw/ui/CommandTable.h"

namespace {
// Both ends belong to the range, so it holds 1000 ids, and OnCmdMsg turns an id into an index from
// 0 to 999.
constexpr UINT kFirstDynamicCommand = 40000;
constexpr UINT kLastDynamicCommand = 40999;
constexpr int kUpdateRequest = -1;
const char* const kProgressWords[3] = {"arrival", "shipment", "inventory"};

// The loops below walk this copy, so their bodies may change the list itself. The cast is
// unchecked: a list passed here must hold nothing but CGLElement objects.
std::vector<CGLElement*> Elements(const CObList& list) {
    std::vector<CGLElement*> out;
    for (CObject* o : list) out.push_back(static_cast<CGLElement*>(o));
    return out;
}

// Null means either that the element is in no group or that its group is not a CGLGroup.
CGLGroup* GroupOf(CGLElement* e) { return e->IsGrouped() ? DynamicDownCast<CGLGroup>(e->GetGroup()) : nullptr; }

// Time of day within one day, on the date of `day`.
COleDateTime AtTimeOfDay(const COleDateTime& day, int seconds) {
    // 3725 seconds give 3725 / 3600 = 1 hour, 125 / 60 = 2 minutes and 3725 % 60 = 5 seconds, so
    // 01:02:05. Seconds must lie in 0 to 86399, or the hour leaves its range.
    return COleDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), seconds / 3600, (seconds % 3600) / 60,
                        seconds % 60);
}
} // namespace

// ---- Command routing -----------------------------------------------------------------------------

BOOL CKorvexDoc::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
    if (id < kFirstDynamicCommand || id > kLastDynamicCommand) return FALSE;
    // Code 0 alone runs the command. Other codes are claimed as handled without running anything,
    // and an update request also enables the item.
    if (code != 0) {
        if (code == kUpdateRequest && ui) ui->Enable(TRUE);
        return TRUE;
    }
    const int n = int(id - kFirstDynamicCommand);
    if (m_nDynamicMenuMode == 1)
        ShipPalletToExit(n);
    else
        OpenLibraryEntry(n);
    return TRUE;
}

void CKorvexDoc::OpenLibraryEntry(int n) {
    // Folder entries (ending in "\") are not counted; an index past the files loads nothing.
    int counter = -1;
    // With the entries "A\", "one", "B\", "two", index 1 loads "two". The function returns
    // straight after the load, so the walk never resumes on a list the load may have changed.
    for (POSITION pos = m_lstLibraryEntries.GetHeadPosition(); pos;) {
        const CString& path = m_lstLibraryEntries.GetNext(pos);
        if (path.Right(1) == "\\") continue;
        if (++counter == n) {
            m_pHost->LoadDeviceLibraryFile(path);
            return;
        }
    }
}

// ---- Undo services -------------------------------------------------------------------------------

int CKorvexDoc::RecordSelectionCreation() {
    // 0 means undo is off and nothing was recorded; an empty selection with undo on still gives 1.
    if (!IsUndoEnabled()) return 0;
    BeginUndo();
    for (CGLElement* e : Elements(m_lstSelection)) RecordUndo(e, CUndoCommand::kCreate);
    EndUndo();
    return 1;
}

void CKorvexDoc::RemoveElementsOfParent(CGLElement* parent) {
    // Without this test a null parent would match every element whose GetParent returns null, and
    // all of those would be removed.
    if (!parent) return;
    for (CGLElement* e : Elements(m_lstModel))
        if (e->GetParent() == parent) RemoveElement(e, 0);
}

// ---- Selection and highlights --------------------------------------------------------------------

BOOL CKorvexDoc::SelectionHasDevice() {
    for (CGLElement* e : Elements(m_lstSelection)) {
        if (!e->IsGrouped()) {
            if (e->IsDrawable()) return TRUE;
        } else if (CGLGroup* group = GroupOf(e)) {
            // A grouped element is judged by the drawable state of its topmost group, not by its
            // own.
            if (group->GetTopGroup()->IsDrawable()) return TRUE;
        }
    }
    return FALSE;
}

// Codes 7, 7 give TRUE and 7, 9 give FALSE. An empty selection, or one in which every item is
// skipped, also gives TRUE.
BOOL CKorvexDoc::SelectionHasCommonTypeCode() {
    bool first = true;
    int common = -1;
    for (CGLElement* e : Elements(m_lstSelection)) {
        CGLElement* item = e;
        // Outside in-group editing a group, or a member of one, is represented by the group's
        // active member; a group without one has no say in the result.
        if (!m_bEditInGroup) {
            CGLGroup* group = e->IsGroup() ? DynamicDownCast<CGLGroup>(e) : GroupOf(e);
            if (group) {
                item = group->GetActiveMember();
                if (!item) continue;
            }
        }
        const int code = item->GetTypeCodeEx();
        if (code == -1) return FALSE;
        if (!first && code != common) return FALSE;
        common = code;
        first = false;
    }
    return TRUE;
}

// The items are appended to what the caller's list already holds, and the result counts only those
// added here.
int CKorvexDoc::GetSelectedItems(CObList& out) {
    int count = 0;
    for (CGLElement* e : Elements(m_lstSelection)) {
        if (!m_bEditInGroup) {
            // Outside in-group editing only the active member of a group passes. With A and B
            // selected in one group and B active, B alone is returned.
            if (auto* group = DynamicDownCast<CGLGroup>(e); group && group->GetActiveMember() != e) continue;
            if (CGLGroup* group = GroupOf(e); group && group->GetActiveMember() != e) continue;
        }
        out.AddTail(e);
        ++count;
    }
    return count;
}

BOOL CKorvexDoc::IsAnySelectedGrouped() {
    for (CGLElement* e : Elements(m_lstSelection))
        if (e->IsGrouped()) return TRUE;
    return FALSE;
}

void CKorvexDoc::MoveSelectionToHighlight() {
    for (CGLElement* e : Elements(m_lstSelection)) {
        e->SetSelected(FALSE);
        e->SetHighlightColor(5);
        m_lstHighlight.AddTail(e);
    }
    // The list and the set describe the same selection and must be emptied together.
    m_lstSelection.RemoveAll();
    m_selectedSet.clear();
}

void CKorvexDoc::SelectAllForRangeSelection() {
    m_lstSelection.RemoveAll();
    m_selectedSet.clear();
    for (CGLElement* e : Elements(m_lstModel)) {
        m_lstSelection.AddTail(e);
        m_selectedSet.insert(e);
    }
    // Colours and connection display stay as they are. ClearHighlights finds its elements through
    // this list, so it has to run before this call if they are to be reset.
    m_lstHighlight.RemoveAll();
}

void CKorvexDoc::ClearHighlights() {
    for (CGLElement* e : Elements(m_lstHighlight)) {
        e->SetHighlightColor(0);
        SetConnectionDisplay(e, 0);
    }
    m_lstHighlight.RemoveAll();
}

void CKorvexDoc::ShowHighlights() {
    for (CGLElement* e : Elements(m_lstHighlight)) {
        e->SetHighlightColor(5);
        SetConnectionDisplay(e, 1);
    }
}

void CKorvexDoc::ClearSecondHighlights() {
    for (CGLElement* e : Elements(m_lstHighlight2)) {
        e->SetHighlightColor(0);
        SetConnectionDisplay(e, 0);
    }
    m_lstHighlight2.RemoveAll();
}

void CKorvexDoc::SetThirdListHighlight(int code) {
    for (CGLElement* e : Elements(m_lstHighlight3)) e->SetHighlightColor(code);
}

void CKorvexDoc::ForgetInServiceLists(CGLElement* element) {
    // Removal is repeated until no entry is left, because MoveSelectionToHighlight appends without
    // looking for an earlier entry.
    for (CObList* list : {&m_lstHighlight, &m_lstHighlight2, &m_lstHighlight3})
        while (list->RemoveValue(element)) {}
    // The slot is emptied rather than removed, so the other cameras keep their indices.
    for (int i = 0; i < m_aCameras.GetSize(); ++i)
        if (m_aCameras.GetAt(i) == element) m_aCameras.SetAt(i, nullptr);
}

// ---- Cameras -------------------------------------------------------------------------------------

CGLElement* CKorvexDoc::FindCamera(int start, int& index) {
    const int size = m_aCameras.GetSize();
    // Here index is left untouched, while an array of empty slots sets it to -1; the returned
    // pointer is what tells whether a camera was found.
    if (size == 0) return nullptr;
    if (start < 0 || start + 1 > size) start = 0;
    for (int k = 0; k < size; ++k) {
        // The search wraps round: with 4 slots and start 3 it tries 3, 0, 1, 2.
        const int slot = (start + k) % size;
        if (CGLElement* camera = m_aCameras.GetAt(slot)) {
            index = slot;
            return camera;
        }
    }
    index = -1;
    return nullptr;
}

void CKorvexDoc::StoreCamera(CGLElement* camera) {
    if (!camera) return;
    for (int i = 0; i < m_aCameras.GetSize(); ++i)
        if (m_aCameras.GetAt(i) == camera) return;
    // Only empty slots at the end are reused. For A, empty, B, empty, empty the new camera goes to
    // slot 3, and the gap at slot 1 stays.
    int slot = m_aCameras.GetSize();
    while (slot > 0 && !m_aCameras.GetAt(slot - 1)) --slot;
    if (slot == m_aCameras.GetSize()) m_aCameras.Add(camera);
    else m_aCameras.SetAt(slot, camera);
}

CGLElement* CKorvexDoc::AddCameraToElement(CGLElement* element) {
    const CRuntimeClass* cls = CRuntimeClass::FromName("CGLCamera");
    if (!element || !cls) return nullptr;
    CString name;
    const int number = MakeUniqueName("CAMERA_", name);
    CGLElement* camera = DynamicDownCast<CGLElement>(cls->CreateObject());
    if (!camera) return nullptr;
    PlaceNewCamera(camera, 0.0f, 0.0f, 0.0f, name, number, this, element);
    double x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
    element->GetMotionValues(&x, &y, &z, &rx, &ry, &rz);
    // The camera joins the camera array and the model only once it is mounted; until then this
    // function owns it and deletes it on failure.
    if (MountCameraOnElement(element, camera, float(x), float(y), float(z), float(rx), float(ry), float(rz))) {
        StoreCamera(camera);
        AddElement(camera, FALSE);
        SetModifiedFlag();
    } else {
        delete camera;
        camera = nullptr;
    }
    if (!IsRunning() || !IsAnimating()) RedrawAllViews();
    return camera;
}

// ---- Imported drawings -----------------------------------------------------------------------------

void CKorvexDoc::RegisterDxfDrawing(CDXFDataEntry* data, CDXFFileEntry* drawing) {
    if (data && !m_lstDxfData.Find(data)) m_lstDxfData.AddTail(data);
    if (drawing && !m_lstDxfDrawings.Find(drawing)) m_lstDxfDrawings.AddTail(drawing);
}

void CKorvexDoc::UnregisterDxfDrawing(CDXFDataEntry* data, CDXFFileEntry* drawing) {
    if (data) m_lstDxfData.RemoveValue(data);
    // A null drawing would otherwise match elements that have no drawing and restore their
    // textures too.
    if (!drawing) return;
    m_lstDxfDrawings.RemoveValue(drawing);
    for (CGLElement* e : Elements(m_lstModel))
        if (e->GetDxfDrawing() == drawing) e->RestoreTexture();
}

void CKorvexDoc::RefreshDxfUsers(CDXFFileEntry* drawing) {
    if (!drawing) return;
    for (CGLElement* e : Elements(m_lstModel))
        if (e->GetDxfDrawing() == drawing) e->SetDisplayList(1);
}

// ---- Clock ---------------------------------------------------------------------------------------

void CKorvexDoc::SetClockTimeOfDay(int seconds, int elapsedSeconds) {
    // Times of day only: a value outside the day (from a controller's telegram) leaves the clocks.
    constexpr int kLastSecondOfDay = 86399;
    // A bad first value also leaves the elapsed clock alone, even when elapsedSeconds is valid.
    if (seconds < 0 || seconds > kLastSecondOfDay) return;
    // The date comes from the start time, whatever date the clock had reached; the elapsed clock
    // below keeps its own date.
    m_dtClock = AtTimeOfDay(m_dtStart, seconds);
    FormatClockTexts();
    if (elapsedSeconds >= 0 && elapsedSeconds <= kLastSecondOfDay) {
        m_dtElapsedWall = AtTimeOfDay(m_dtElapsedWall, elapsedSeconds);
        FormatElapsedText();
    }
}

// ---- Progress counters ---------------------------------------------------------------------------

void CKorvexDoc::ResetProgressCounters() {
    for (ProgressCounter& c : m_progress) c = ProgressCounter{};
}

void CKorvexDoc::SetProgressTarget(int index, int target, int stepPercent) {
    if (index < 0 || index > 2) return;
    ProgressCounter& c = m_progress[index];
    // A new non-zero target reopens the counter, but the count reached so far is kept.
    if (target != 0) c.done = 0;
    c.target = target;
    c.stepPercent = stepPercent < 0 ? 0 : stepPercent;
}

int CKorvexDoc::ReportProgressSteps(int index, int count, int added) {
    if (index < 0 || index > 2) return 0;
    const ProgressCounter& c = m_progress[index];
    // Either zero would make the step 0 and the divisions below meaningless.
    if (c.target == 0 || c.stepPercent == 0) return 0;
    // Target 200 at 10 percent gives a step of 20. Going from 35 by 30 to 65 moves from step 1 to
    // step 3, so two messages are sent.
    const double step = c.target * c.stepPercent * 0.01;
    const int from = int(count / step);
    const int to = int((count + added) / step);
    if (from == to) return to;
    // A failed send ends the loop. AddProgress has already stored the new count, so later calls
    // start beyond the steps left unsent.
    for (int s = from + 1; s <= to; ++s)
        if (!m_pHost->SendControlMessage("MSG01", kProgressWords[index], m_strModelName, m_strModelIdentifier,
                                         m_strModelCode))
            return 0;
    return 0;
}

void CKorvexDoc::AddProgress(int index, int added) {
    if (index < 0 || index > 2) return;
    ProgressCounter& c = m_progress[index];
    const int old = c.count;
    c.count += added;
    ReportProgressSteps(index, old, added);
    if (IsProgressComplete(index, c.count)) SendProgressCompletion();
}

// More than a query: it marks this counter done once a positive target is reached. TRUE needs all
// three marks, and a target below 1 never earns one here.
BOOL CKorvexDoc::IsProgressComplete(int index, int count) {
    if (index < 0 || index > 2) return FALSE;
    ProgressCounter& c = m_progress[index];
    if (c.target < 1 || count < c.target) return FALSE;
    c.done = 1;
    return m_progress[0].done && m_progress[1].done && m_progress[2].done;
}

void CKorvexDoc::SendProgressCompletion() {
    m_pHost->SendControlMessage("MSG02", "0000", m_strModelName, m_strModelIdentifier, m_strModelCode);
    // The text log is complete on disk when the run's work is done, whoever is told of it.
    if (CEventLog* log = m_logFiles.GetTextLog()) log->Flush();
}
