// The document's element lists: entering and leaving the model, deferred deletion, selection.
#include "core/doc/KorvexDoc.h"
#include "core/doc/FloorPlannerData.h"
#include "core/doc/PlacementOperations.h"

#include <optional>
#include <stdexcept>
#include "core/undo/UndoManager.h"

#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "core/ElementUtil.h"
#include "core/ModelCheck.h"
#include "core/GLElement.h"
#include "core/ElementRoutines.h"
#include "core/RemovalRound.h"
#include "core/ChildRemovalIndex.h"

#include "core/doc/ViewStateRecord.h"
#include "text/LogText.h"

KX_IMPLEMENT_DYNAMIC(CKorvexDoc, CObject)

namespace {
CDocumentHost g_noHost;
CLogOutputSettings g_defaultLogSettings;

// The anchor points' runtime class: the class is registered by the layer that builds it, so it is
// looked up (once it is there) and elements are then tested against the class itself.
bool IsAnchorPoint(const CGLElement* element) {
    static const CRuntimeClass* anchor = nullptr;
    if (!anchor) anchor = CRuntimeClass::FromName("CGLAnchorPoint");
    return anchor && element->IsKindOf(anchor);
}
} // namespace

CKorvexDoc::CKorvexDoc() : m_pHost(&g_noHost), m_pLogSettings(&g_defaultLogSettings) {
    m_dtPrevWall = fw::GetClock().Now();
    m_dPrevTickStamp = fw::GetClock().MonotonicSeconds();
    InitFileDefaults();
    m_pUndoManager = std::make_unique<CUndoManager>(this);
    m_pUndoManager->SetLimit(m_nUndoLimit);
}

CKorvexDoc::~CKorvexDoc() {
    // The model's elements are deleted with the document; while closing they do not call back.
    m_bClosing = TRUE;
    m_aRoutePlanners.clear();
    // The history goes first: the elements only it still holds are deleted with it.
    m_pUndoManager->ClearHistory();
    // Carriers give up what they alone hold (fillers, place-holders) while every load still lives.
    for (CObject* o : m_lstModel) static_cast<CGLElement*>(o)->CollectMembers();
    std::unordered_set<CObject*> deleted;
    CObList model = m_lstModel;
    CObList deferred = m_lstDeferred;
    m_lstStep.RemoveAll();
    m_stepSlots.clear();
    ++m_nSlotRound;
    m_awakeSlots.clear();
    m_lstOutline.RemoveAll();
    m_lstAnchor.RemoveAll();
    m_lstDeviceTables.RemoveAll();
    CloseRemovalRound();
    m_lstSelection.RemoveAll();
    m_lstDeferred.RemoveAll();
    m_lstPostLoadFixups.RemoveAll();
    m_lstModel.RemoveAll();
    m_index.Clear();
    m_deferredSet.clear();
    m_selectedSet.clear();
    for (CObject* o : model)
        if (deleted.insert(o).second) delete o;
    for (CObject* o : deferred)
        if (deleted.insert(o).second) delete o;
    DeleteFileObjects();
}

void CKorvexDoc::SetHost(CDocumentHost* host) { m_pHost = host ? host : &g_noHost; }
void CKorvexDoc::SetLogSettings(CLogOutputSettings* settings) {
    m_pLogSettings = settings ? settings : &g_defaultLogSettings;
}

// ---- Entering and leaving ------------------------------------------------------------------------

namespace {
// An element entering or leaving the element list, logged by the document. One text per thread
// serves every line: it keeps its room from one element to the next.
void LogElementListEvent(CKorvexDoc& doc, int eventType, void (*makeText)(CString& out, const CString& name),
                         CGLElement* element) {
    thread_local CString text;
    makeText(text, element->GetName());
    doc.LogEvent(3, eventType, CKorvexDoc::kDocumentSource, text);
}

// An element's line "... added to element list.", when that event is wanted.
void LogAddedElement(CKorvexDoc& doc, CGLElement* element) {
    if (doc.WantsEvent(EVENT_ADD_ELEMENT)) LogElementListEvent(doc, 2, LogTextAddedToElementList, element);
}
} // namespace

namespace {
// What an element takes on from the document as it joins the model: the current floor, the
// document, and the step marker of an element as yet unmoved in the current sub-step (marked as
// moved in the sub-step before, of the other parity), whatever marker it was made with: the parity
// is not part of the model file, so a load made after a model was reopened moves as it would have
// in the run that was never interrupted.
void ReadyForModel(CKorvexDoc* doc, CGLElement* element, int floor, int stepParity) {
    element->SetFloor(floor);
    element->SetDocument(doc);
    element->RefreshStepMarkerIn(doc, 1 - stepParity);
}
} // namespace

void CKorvexDoc::AddElement(CGLElement* element, BOOL quiet) {
    ReadyForModel(this, element, m_nCurrentFloor, m_nStepParity);
    EnterElement(element, FALSE);
    if (!quiet) LogAddedElement(*this, element);
}

void CKorvexDoc::EnterElement(CGLElement* element, BOOL notInModel) {
    if (!notInModel && !m_keptForUndo.empty()) m_keptForUndo.erase(element);
    CModelIndex::Entry& entry = m_index.Get(element);
    if (element->IsSteppable() && !entry.step) {
        entry.step = m_lstStep.AddTail(element);
        entry.stepSlot = int(m_stepSlots.size());
        m_stepSlots.push_back(element);
        if (m_awakeSlots.size() * 64 < m_stepSlots.size()) m_awakeSlots.push_back(0);
        SetSlotAwake(m_stepSlots.size() - 1, !element->IsAsleep());
    }
    if (element->HasOutline() && !entry.outline) entry.outline = m_lstOutline.AddTail(element);
    if (IsAnchorPoint(element) && !entry.anchor) entry.anchor = m_lstAnchor.AddTail(element);
    if (!notInModel && !entry.model) {
        entry.model = m_lstModel.AddTail(element);
        // A mark from a round before it left the model (undo) means nothing now.
        element->SetRemovalRound(0);
        if (element->HoldsDeviceTables()) {
            entry.tables = m_lstDeviceTables.AddTail(element);
            NoteDeviceTableEntry();
        }
        m_index.FileKeys(element, entry);
    }
}

void CKorvexDoc::ApplyNewElementLayer(CGLElement* element) const {
    if (m_nNewElementLayers != 0) element->SetLayerMask(m_nNewElementLayers & -m_nNewElementLayers);
}

void CKorvexDoc::AddNewElement(CGLElement* element) {
    ApplyNewElementLayer(element);
    AddElement(element, 0);
    m_bModified = TRUE;
    if (element->IsDrawable() && (!m_bRunning || !m_bAnimation)) RedrawAllViews();
}

void CKorvexDoc::UnlinkFrom(CObList& list, POSITION& pos) {
    if (!pos) return;
    list.RemoveAt(pos);
    pos = nullptr;
}

void CKorvexDoc::CloseStepGaps() {
    size_t to = 0;
    for (CGLElement* element : m_stepSlots) {
        if (!element) continue;
        m_index.Find(element)->stepSlot = int(to);
        m_stepSlots[to++] = element;
    }
    m_stepSlots.resize(to);
    m_nStepGaps = 0;
    ++m_nSlotRound;
    RebuildAwakeSlots();
}

void CKorvexDoc::RebuildAwakeSlots() {
    m_awakeSlots.assign((m_stepSlots.size() + 63) / 64, 0);
    for (size_t k = 0; k < m_stepSlots.size(); ++k)
        if (m_stepSlots[k] && !m_stepSlots[k]->IsAsleep()) SetSlotAwake(k, true);
}

void CKorvexDoc::CloseStepGapsIfMany() {
    // Not while a pass walks the array (removals are held then).
    if (!m_bHoldRemovals && m_nStepGaps * 4 > m_stepSlots.size()) CloseStepGaps();
}

void CKorvexDoc::TakeOffLists(CGLElement* element) {
    CModelIndex::Entry* entry = m_index.Find(element);
    if (!entry) return;
    // A sleeper leaves awake and caught up (its timer goes with it), as if it had been stepped.
    element->WakeUp();
    m_index.UnfileKeys(element, *entry);
    if (entry->stepSlot >= 0) {
        m_stepSlots[size_t(entry->stepSlot)] = nullptr;
        SetSlotAwake(size_t(entry->stepSlot), false);
        entry->stepSlot = -1;
        ++m_nStepGaps;
    }
    UnlinkFrom(m_lstStep, entry->step);
    UnlinkFrom(m_lstOutline, entry->outline);
    UnlinkFrom(m_lstAnchor, entry->anchor);
    UnlinkFrom(m_lstModel, entry->model);
    if (entry->tables && m_nOpenRemovalRound != 0) std::erase(m_roundHolders, element);
    UnlinkFrom(m_lstDeviceTables, entry->tables);
    m_index.Erase(element);
    CloseStepGapsIfMany();
}

void CKorvexDoc::UnregisterElement(CGLElement* element) {
    if (IsInModel(element)) TakeOffLists(element);
}

BOOL CKorvexDoc::IsInModel(CGLElement* element) {
    CModelIndex::Entry* entry = m_index.Find(element);
    return entry && entry->model;
}

void CKorvexDoc::RefileElementKeys(CGLElement* element) { m_index.RefileKeys(element); }

// The deletion queue holds a pallet or two a step: it is searched in turn until it grows past this
// many, and from then on (until it is empty again) the set says what it holds.
static constexpr int kDeferredSearchedInTurn = 16;

static void RemoveEvery(CObList& list, CObject* object) {
    while (list.RemoveValue(object)) {}
}

void CKorvexDoc::ScheduleDeletion(CGLElement* element) {
    if (!element) return;
    if (element->IsPlaceholder()) UnregisterElement(element);
    if (m_deferredSet.empty()) {
        if (m_lstDeferred.Find(element)) return;
        if (m_lstDeferred.GetCount() >= kDeferredSearchedInTurn)
            for (CObject* o : m_lstDeferred) m_deferredSet.insert(static_cast<CGLElement*>(o));
    }
    if (!m_deferredSet.empty() && !m_deferredSet.insert(element).second) return;
    element->SetLocked(0);
    m_lstDeferred.AddTail(element);
}

void CKorvexDoc::DropFromSelection(CGLElement* element) {
    if (!m_selectedSet.empty() && m_selectedSet.erase(element)) RemoveEvery(m_lstSelection, element);
}

void CKorvexDoc::DropFromDeferred(CGLElement* element) {
    if (m_deferredSet.empty() || m_deferredSet.erase(element)) RemoveEvery(m_lstDeferred, element);
}

void CKorvexDoc::DeleteElement(CGLElement* element) {
    // No list of the document keeps a pointer to a deleted element.
    TakeOffLists(element);
    DropFromSelection(element);
    DropFromDeferred(element);
    ForgetInServiceLists(element);
    // An open sheet is closed while the element is whole, so that its own pages go with it.
    element->CloseOpenPropertySheet();
    delete element;
}

void CKorvexDoc::NotifyElementRenamed(const CString& oldName) {
    for (CObject* o : m_lstModel) static_cast<CGLElement*>(o)->OnElementRenamed(oldName);
}

void CKorvexDoc::RemoveElement(CGLElement* element, int quiet) {
    if (!element) return;
    if (m_bHoldRemovals) {
        // Nothing leaves the lists while they are being stepped: the removal waits for the end
        // of the sub-steps.
        if (m_pendingSet.insert(element).second) m_pendingRemovals.emplace_back(element, quiet);
        return;
    }
    RemoveNow(element, quiet);
}

void CKorvexDoc::RunPendingRemovals() {
    while (!m_pendingRemovals.empty()) {
        std::vector<std::pair<CGLElement*, int>> pending;
        pending.swap(m_pendingRemovals);
        m_pendingSet.clear();
        std::vector<CGLElement*> elements;
        const bool many = pending.size() >= size_t(CChildRemovalIndex::kIndexedFrom);
        if (!m_lstDeviceTables.IsEmpty() || many) {
            elements.reserve(pending.size());
            for (auto& [element, quiet] : pending) elements.push_back(element);
        }
        const bool round = !m_lstDeviceTables.IsEmpty() && OpenRemovalRound(elements);
        std::optional<CChildRemovalIndex> places;
        if (many) places.emplace(elements);
        for (auto& [element, quiet] : pending) RemoveNow(element, quiet);
        if (round) CloseRemovalRound();
    }
}

void CKorvexDoc::RemoveNow(CGLElement* element, int quiet) {
    if (element->IsPlaceholder()) {
        DeleteElement(element);
        return;
    }
    if (!IsInModel(element)) {
        DropFromSelection(element);
        // A part that another element holds as its own (a movable stock's rack) goes with its
        // holder, never on its own.
        if (PartHolder(element)) return;
        ForgetInServiceLists(element);
        if (!element->HasListedObjects()) DeleteElement(element);
        else m_keptForUndo.insert(element);
        return;
    }
    element->HighlightLinkedElements(0);
    element->DisconnectNextDevices(nullptr);
    element->DisconnectPreviousDevices(nullptr);
    ForgetInDeviceTables(element);
    if (!element->IsLocked()) UnregisterElement(element);
    if (CGLElement* parent = element->GetParent()) {
        parent->RemoveReference(element);
        element->SetParent(nullptr);
    }
    if (element->IsLocked()) element->SetSelected(FALSE);
    DropFromSelection(element);
    DropFromDeferred(element);
    if (element->IsLocked()) return;
    ForgetInServiceLists(element);
    element->DetachNamedLinks1();
    element->DetachNamedLinks2();
    element->DetachLinkList1();
    element->DetachLinkList2();
    element->DetachControlLinks1(CString());
    element->DetachControlLinks2(CString());
    element->DetachFromControlLinks();
    if (quiet != 1 && WantsEvent(EVENT_DELETE_ELEMENT)) LogElementListEvent(*this, 3, LogTextDeletedFromElementList, element);
    m_bModified = TRUE;
    if (m_nUndoLimit != 0 && element->HasListedObjects() && !m_bClosing) {
        // Kept for undo: deleted by the history once no command holds it.
        m_keptForUndo.insert(element);
        return;
    }
    DeleteElement(element);
}

// ---- Removal rounds ------------------------------------------------------------------------------

// Marks the element and what it carries, at any depth, and lists them.
static void MarkForRemovalRound(CGLElement* element, unsigned round, std::vector<const CGLElement*>& marked) {
    if (!element || element->GetRemovalRound() == round) return;
    element->SetRemovalRound(round);
    marked.push_back(element);
    for (CObList* list : {element->GetChildList(), element->GetChildList2()})
        if (list)
            for (CObject* o : *list) MarkForRemovalRound(static_cast<CGLElement*>(o), round, marked);
}

bool CKorvexDoc::OpenRemovalRound(const std::vector<CGLElement*>& elements) {
    if (m_nOpenRemovalRound != 0 || m_lstDeviceTables.IsEmpty() || elements.empty()) return false;
    if (++m_nLastRemovalRound == 0) {
        // The numbers wrapped: no element of the model may keep a mark that a new round could
        // repeat (an element entering the model loses its mark).
        for (CObject* o : m_lstModel) static_cast<CGLElement*>(o)->SetRemovalRound(0);
        m_nLastRemovalRound = 1;
    }
    std::vector<const CGLElement*> marked;
    for (CGLElement* element : elements) MarkForRemovalRound(element, m_nLastRemovalRound, marked);
    const CRemovalRound round(std::move(marked));
    m_roundHolders.clear();
    for (CObject* o : m_lstDeviceTables) {
        auto* holder = static_cast<CGLElement*>(o);
        if (holder->MayHoldAnyOf(round)) m_roundHolders.push_back(holder);
    }
    m_nOpenRemovalRound = m_nLastRemovalRound;
    m_bRoundHoldersStale = false;
    return true;
}

void CKorvexDoc::CloseRemovalRound() {
    m_nOpenRemovalRound = 0;
    m_bRoundHoldersStale = false;
    m_roundHolders.clear();
}

void CKorvexDoc::ForgetInDeviceTables(CGLElement* element) {
    // Only the elements that keep device tables can hold it; forgetting removes no holder.
    if (m_nOpenRemovalRound != 0 && !m_bRoundHoldersStale && element->GetRemovalRound() == m_nOpenRemovalRound) {
        for (size_t i = 0; i < m_roundHolders.size(); ++i) m_roundHolders[i]->ForgetDevice(element);
        return;
    }
    for (CObject* o : m_lstDeviceTables) static_cast<CGLElement*>(o)->ForgetDevice(element);
}

BOOL CKorvexDoc::IsDuplicateElement(CGLElement* element) {
    return m_index.FindByName(element->CGLElement::GetName().str(), element) ||
           m_index.FindByNumber(element->GetElementNumber(), element);
}

void CKorvexDoc::AddPostLoadFixup(CGLElement* element) { m_lstPostLoadFixups.AddTail(element); }

void CKorvexDoc::RunPostLoadFixups() {
    while (!m_lstPostLoadFixups.IsEmpty())
        static_cast<CGLElement*>(m_lstPostLoadFixups.RemoveHead())->OnModelLoaded();
}

void CKorvexDoc::GetElementsOfClass(const CRuntimeClass* cls, CObList& out) const {
    for (CObject* o : m_lstModel)
        if (o->IsKindOf(cls)) out.AddTail(o);
}

// ---- Selection -----------------------------------------------------------------------------------

void CKorvexDoc::SetConnectionDisplay(CGLElement* element, int mode) {
    element->ShowConnectionHighlights(mode);
    element->HighlightLinkedElements(mode);
}

BOOL CKorvexDoc::SelectElement(CGLElement* element) {
    if (!element || !m_selectedSet.insert(element).second) return FALSE;
    // Appended before it is marked: a group marks its members by selecting them in turn, after
    // itself.
    m_lstSelection.AddTail(element);
    element->SetSelected(TRUE);
    if (element->IsGrouped() && !m_bEditInGroup) return TRUE;
    if (m_lstSelection.GetCount() == 1) {
        SetConnectionDisplay(element, 1);
    } else if (m_lstSelection.GetCount() == 2) {
        for (CObject* o : m_lstSelection) SetConnectionDisplay(static_cast<CGLElement*>(o), 0);
    }
    return TRUE;
}

void CKorvexDoc::ClearSelection() {
    CObList selection = m_lstSelection;
    m_lstSelection.RemoveAll();
    m_selectedSet.clear();
    for (CObject* o : selection) {
        auto* element = static_cast<CGLElement*>(o);
        element->SetSelected(FALSE);
        SetConnectionDisplay(element, 0);
    }
}

BOOL CKorvexDoc::DeselectElement(CGLElement* element) {
    if (!element || !m_selectedSet.count(element)) return FALSE;
    DropFromSelection(element);
    return TRUE;
}

int CKorvexDoc::CountSelectedItems() {
    int count = 0;
    for (CObject* o : m_lstSelection) {
        auto* element = static_cast<CGLElement*>(o);
        if (m_bEditInGroup) ++count;
        else if (element->IsGroup()) count += element->IsGrouped() ? 0 : 1;
        else if (!element->IsGrouped()) ++count;
    }
    return count;
}

static CGLElement* OutermostGroupOf(CGLElement* e) {
    while (e->IsGrouped() && e->GetGroup()) e = e->GetGroup();
    return e;
}

CGLElement* CKorvexDoc::GetCurrentElement() {
    if (m_lstSelection.IsEmpty()) return nullptr;
    auto* last = static_cast<CGLElement*>(m_lstSelection.GetTail());
    if (!m_bEditInGroup) {
        CGLElement* top = OutermostGroupOf(last);
        if (top != last) return top;
    }
    for (POSITION pos = m_lstSelection.GetTailPosition(); pos;) {
        auto* element = static_cast<CGLElement*>(m_lstSelection.GetPrev(pos));
        if (!element->IsGroup() && element->IsDrawable()) return element;
    }
    return last;
}

void CKorvexDoc::RedrawAllViews() { m_pHost->RenderViews(1); }

void CKorvexDoc::MakeCurrentGLContext() { m_pHost->MakeFirstViewContextCurrent(); }

void CKorvexDoc::ReleaseGLContext() { m_pHost->ReleaseFirstViewContext(); }

namespace {

// A new load of a load class, found by its runtime class so the document needs no device header.
CGLElement* NewLoadOfClass(const char* className) {
    CObject* object = CRuntimeClass::CreateObject(className);
    if (!object) throw std::logic_error(std::string("load class ") + className + " is not registered");
    return static_cast<CGLElement*>(object);
}

// A new load of the class at the origin, named from the prefix and the running number, bound to
// the document and not drawn until a device places it; in no list of the document yet.
CGLElement* NewUnplacedLoad(CKorvexDoc& document, const char* className, const char* prefix) {
    CString name;
    const int number = document.MakeUniqueName(prefix, name);
    CGLElement* load = NewLoadOfClass(className);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetDeviceNameEx(name, FALSE);
    load->SetElementNumberOnly(number);
    load->SetDrawable(0);
    load->SetDocument(&document);
    return load;
}

} // namespace

namespace {
CGLElement* MakeBoxOfCarton(CKorvexDoc& doc) {
    CString name;
    const int number = doc.MakeUniqueName("BOX_OF_CARTON_", name);
    CGLElement* carton = NewLoadOfClass("CGLBoxOfCarton");
    PlaceNewLoad(carton, 0.0f, 0.0f, 0.0f, name, "", number, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    carton->Init();
    carton->SetColor1(0.7f, 0.8f, 0.1f);
    carton->SetDimensions(0.2f, 0.2f, 0.2f);
    carton->SetDocument(&doc);
    carton->SetDrawable(0);
    return carton;
}
} // namespace

CGLElement* CKorvexDoc::CreateBoxOfCarton() {
    CGLElement* carton = MakeBoxOfCarton(*this);
    AddNewElement(carton);
    return carton;
}

CGLElement* CKorvexDoc::CreateBoxOfCartonForLoad() {
    // What AddNewElement does for a carton (never drawn here), but entering it.
    CGLElement* carton = MakeBoxOfCarton(*this);
    ApplyNewElementLayer(carton);
    ReadyForModel(this, carton, m_nCurrentFloor, m_nStepParity);
    LogAddedElement(*this, carton);
    m_bModified = TRUE;
    return carton;
}

CGLElement* CKorvexDoc::CreateOricon() {
    CGLElement* oricon = NewUnplacedLoad(*this, "CGLOricon", "ORICON_BOX_");
    oricon->SetBarcode("barcode001");
    oricon->SetColor1(0.7f, 0.4f, 0.0f);
    AddNewElement(oricon);
    return oricon;
}

CGLElement* CKorvexDoc::CreateBox() {
    CString name;
    const int number = MakeUniqueName("BOX_", name);
    CGLElement* box = NewLoadOfClass("CGLBox");
    PlaceNewLoad(box, 0.0f, 0.0f, 0.0f, name, "barcode001", number, 0.3f, 0.2f, 0.3f, 0.7f, 0.8f, 0.0f, nullptr);
    box->SetDrawable(0);
    box->SetDocument(this);
    AddElement(box, 0);
    m_bModified = TRUE;
    return box;
}

CGLElement* CKorvexDoc::CreatePallet() {
    CGLElement* pallet = NewUnplacedLoad(*this, "CGLPallet", "PALLET_");
    AddElement(pallet, 0);
    m_bModified = TRUE;
    return pallet;
}

CGLElement* CKorvexDoc::CreateCar() {
    CGLElement* car = NewUnplacedLoad(*this, "CGLCar", "CAR_");
    car->SetEntrySpace(car->GetWidth());
    AddElement(car, 0);
    m_bModified = TRUE;
    return car;
}

// ---- floors ----

double CKorvexDoc::GetFloorElevation(int index) const {
    return (index >= 0 && index < m_aFloorElevation.GetSize()) ? m_aFloorElevation[index] : 0.0;
}

void CKorvexDoc::SetFloorElevation(int index, double metres) {
    if (index >= 0 && index < m_aFloorElevation.GetSize()) m_aFloorElevation[index] = metres;
}

void CKorvexDoc::SetFloorCount(int count) {
    if (count >= 1 && count <= kMaxFloors) ResizeFloors(count);
}
