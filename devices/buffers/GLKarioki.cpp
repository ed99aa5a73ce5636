// The temporary-placement area: construction, initialisation, reset, destruction, intake and the
// operations on its load list.
#include "devices/buffers/GLKarioki.h"

#include "core/CollectionRoutines.h"
#include "core/DummyBox.h"
#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLKarioki, CGLElement, 1)

namespace {
constexpr const char* kRecorderLinkName = "RecorderTargetDeviceConnect";

const AddDeviceOperation kAddKarioki(33262, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLKarioki(p.x, p.y, p.z, p.name, p.number, p.document);
});

// Lets an element of the load list go: a real load is reset first; the element is queued for
// deletion (deleted at once without a document).
void LetGo(CGLElement* element, CKorvexDoc* document) {
    if (!element->IsPlaceholder()) element->Reset();
    // The free place a reservation had taken over has no other owner.
    if (CDummyBox* holder = CKariokiArrange::AsPlaceHolder(element); holder && holder->GetLinkedBox()) {
        CDummyBox* partner = holder->GetLinkedBox();
        // The link is cut before the partner is deleted, so the holder, which may live on until a
        // delayed deletion, does not point to freed memory.
        holder->SetLinkedBox(nullptr);
        if (document) document->UnregisterElement(partner);
        delete partner;
    }
    // The deletion may come later; without a parent the element no longer refers to this area,
    // which may be gone by then.
    element->SetParent(nullptr);
    if (document) document->ScheduleDeletion(element);
    else delete element;
}
} // namespace

// Init deletes m_pSpareDummyBox before clearing it, so the pointer has to be null or valid when
// the constructor body starts.
CGLKarioki::CGLKarioki() { CGLKarioki::Init(); }

CGLKarioki::CGLKarioki(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    CGLKarioki::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    // The document is set last, so Init and the setters above run without one.
    SetDocument(document);
}

CGLKarioki::~CGLKarioki() {
    delete m_pSpareDummyBox;
    m_pSpareDummyBox = nullptr;
    // The command messages kept for the next step belong to the area.
    while (!m_MessageList.IsEmpty()) delete static_cast<CMessage*>(m_MessageList.RemoveHead());
    // While the document deletes all of its elements the loads go with it (its place holders were
    // collected before): the list is not walked.
    if (m_pDocument && m_pDocument->IsClosing()) return;
    ReleaseLoadList();
    // The parent drops its pointer to the area before the area is gone.
    if (m_pParent) m_pParent->RemoveReference(this);
}

int CGLKarioki::Init() {
    m_nVersion = kCurrentVersion;
    m_bLimit = 0;
    SetDimensions(3.0f, 6.0f, 1.0f);
    SetColor1(0.1f, 0.6f, 0.5f);
    SetColor2(1.0f, 1.0f, 1.0f);
    SetEntrySpace(10.0f);
    // Needs the dimensions set above, since the cursor and the rest are worked out from them.
    ResetLegacyArrangeState();
    m_fLegacyRowWidth = m_fLegacyLayerHeight = m_fLegacyRowLength = 0.0f;
    m_bLegacyFull = 0;
    m_fChildLength = 0.4f, m_fChildWidth = 0.4f, m_fChildHeight = 0.2f;
    m_strWorkArea.Empty();
    m_strWorkType.Empty();
    m_nMaxReserveCount = 0;
    for (int k = 0; k < kKindCount; ++k) {
        m_bJobRequestEnabled[k] = 0;
        m_JobManagerIndexList[k].RemoveAll();
        m_bReserveEnabled[k] = 0;
        m_bPickingRequest[k] = 0;
        m_nReserveTargetIndex[k] = 0;
        m_bReserveBySize[k] = 1;
        m_bReserveByBarcode[k] = 1;
        m_bBulkReserve[k] = 0;
    }
    m_bRearrange = 1;
    m_bTakeFromHead = 0;
    m_nOutputDirection = m_nInputDirection = m_nOutputDirection2 = m_nInputDirection2 = 0;
    m_nFreePlaceCount = 0;
    m_strJobRequestGroup.Empty();
    m_bEnableBatchID = 0;
    m_nMinReserveCount = 0;
    m_CommandQueue.RemoveAll();
    m_strCurrentCommand.Empty();
    m_strBatchProcessId.Empty();
    m_fInputPositionAdjust = m_fOutputPositionAdjust = 0.0f;
    m_bSkipPendingLoads = 0;
    m_RecorderLoadNames.RemoveAll();
    m_fXGap = 0.02f, m_fYGap = 0.0f, m_fZGap = 0.02f;
    m_strDestination.Empty();
    m_bHoseiOfDestination = 1;
    m_nStandingRequestCount = 0;
    m_strDataFileName = ".\\shiwake_karioki1.csv";
    m_bShowArrangeDirection = 0;
    m_nArrangeDirection = 0;
    // Comes after the dimensions, the gaps, the limit and the direction, because all of them are
    // passed to the arrangement.
    SetupArrange();
    m_bAutoIDSet = 0;
    delete m_pSpareDummyBox;
    m_pSpareDummyBox = nullptr;
    // The frame is computed at the first use.
    m_bModified = 1;
    // Holding Ctrl skips this call, which leaves the values set above as they are.
    if (!GetUiHost().IsCtrlHeld()) LoadOrSaveDefaults(0);
    return 0;
}

// A margin of one thirtieth is kept at each end: a length of 3.0 starts the cursor at 0.1 and
// leaves a rest of 2.9. It has to be called again whenever the loads are cleared.
void CGLKarioki::ResetLegacyArrangeState() {
    const float length = m_fLength, width = m_fWidth;
    m_fLegacyCursorX = length / 30.0f, m_fLegacyCursorY = 0.0f, m_fLegacyCursorZ = width / 30.0f;
    m_fLegacyRestX = length - length / 30.0f, m_fLegacyRestY = m_fHeight, m_fLegacyRestZ = width - width / 30.0f;
}

// The arrangement gets the address of the load list, not a copy, so changes to the list show in
// both. After a change of dimensions, gaps, limit or direction this has to run again.
void CGLKarioki::SetupArrange() {
    m_Arrange.Setup(this, &m_lstChildren, m_fLength, m_fWidth, m_fHeight, m_fXGap, m_fYGap, m_fZGap,
                    m_nArrangeDirection, m_fLength / 30.0f, m_fWidth / 30.0f, m_bLimit);
}

BOOL CGLKarioki::Reset() {
    ResolveNamedConnections();
    // The loads go first, so that the arrangement is set up below on an empty list.
    ReleaseLoadList();
    m_CommandSenderList.RemoveAll();
    ResetLegacyArrangeState();
    m_JobRequestTable.Clear();
    m_OriconReturnTable.Clear();
    m_OriconReturnTable2.Clear();
    m_CommandQueue.RemoveAll();
    m_strCurrentCommand.Empty();
    m_RecorderLoadNames.RemoveAll();
    m_nFreePlaceCount = 0;
    m_strDestination.Empty();
    m_nStandingRequestCount = 0;
    m_fLegacyRowWidth = m_fLegacyLayerHeight = m_fLegacyRowLength = 0.0f;
    SetupArrange();
    ClearDisplayText();
    return 1;
}

void CGLKarioki::ReleaseLoadList() {
    // Real loads first: a reset load may still look at the holders beside it.
    CObList holders;
    // Each element leaves the list before it is let go, and the head is read afresh each time. A
    // load's reset can therefore change the list without upsetting an iterator.
    while (!m_lstChildren.IsEmpty()) {
        auto* element = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
        if (element->IsPlaceholder()) holders.AddTail(element);
        else LetGo(element, m_pDocument);
    }
    for (CObject* o : holders) LetGo(static_cast<CGLElement*>(o), m_pDocument);
}

void CGLKarioki::CollectMembers() {
    DeleteDummyObjects(m_lstChildren, m_pDocument);
    // The free places are place holders and go with them, so their count starts again at 0.
    m_nFreePlaceCount = 0;
}

void CGLKarioki::RemoveReference(CGLElement* element) {
    if (!element) return;
    // A reservation that had taken over the element as its free place keeps no pointer to it.
    for (CObject* o : m_lstChildren) {
        CDummyBox* holder = CKariokiArrange::AsPlaceHolder(static_cast<CGLElement*>(o));
        if (holder && holder->GetLinkedBox() == element) holder->SetLinkedBox(nullptr);
    }
    if (m_pSpareDummyBox == element) m_pSpareDummyBox = nullptr;
    // Only a load of the main list leaves with the take-out's side effects (free place, re-layout,
    // in-track notice, standing request); while the document closes nothing is laid out again.
    if (!(m_pDocument && m_pDocument->IsClosing())) TakeOutLoad(element);
    CGLElement::RemoveReference(element);
}

// ---- Intake ----------------------------------------------------------------------------------------

BOOL CGLKarioki::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    const bool holder = load->IsPlaceholder();
    if (!holder) {
        if (CGLElement* recorder = LinkedRecorder()) recorder->AcceptLoad(load);
    }
    if (!PlaceAndAdopt(load)) return 0;
    WakeUp();
    // Place holders keep the barcode they reserve for.
    if (m_bAutoIDSet && !holder) SetBarcodesFromNames(load);
    if (m_bRearrange) {
        if (holder) {
            // A probe is taken out again straight away by GetEntrySpace, so the other loads must
            // not move for it.
            if (!CKariokiArrange::IsProbe(load)) RelayoutLoads(1);
            return 1;
        }
        RelayoutLoads(1);
    }
    RecordReturnContents(load);
    // A step of zero time lets the area react to the new load at once instead of at the next
    // regular step.
    UpdateStep(0.0f, FALSE, nullptr);
    load->SetFloor(GetFloor());
    return 1;
}

int CGLKarioki::PlaceAndAdopt(CGLElement* element) {
    if (!element || !PlaceLoad(element)) return 0;
    // A probe gets no parent, because it stays only for the length of the test.
    if (!CKariokiArrange::IsProbe(element)) element->SetParent(this);
    return 1;
}

// Returns 0 without touching the list when the reservation limit is reached. Otherwise the
// arrangement places the load with the height worked out here; the load's own height does not
// change.
int CGLKarioki::PlaceLoad(CGLElement* load) {
    if (!load || IsReservationFull(load)) return 0;
    float height = load->GetHeight();
    // A carrier that carries nothing lies flat: it counts a tenth of its height in the layers.
    if (auto* pallet = DynamicDownCast<CGLPallet>(load)) {
        // An empty pallet 0.15 high counts as 0.015, so empty pallets stack far closer than loaded
        // ones.
        if (pallet->IsEmpty()) height *= 0.1f;
    } else if (auto* bara = DynamicDownCast<CGLPalletOfBara>(load)) {
        // A CGLOricon is left out of this rule and counts with its full height even when empty.
        if (!DynamicDownCast<CGLOricon>(load) && bara->IsEmpty()) height *= 0.1f;
    }
    return m_Arrange.Place(load, height);
}

namespace {
// An empty barcode and the text "UNKNOWN" mean the same: the place is kept for anyone.
bool IsUnknownBarcode(const CString& barcode) { return barcode.IsEmpty() || barcode == "UNKNOWN"; }
} // namespace

// Counts the places the element could not take over and compares them with the limit; 0 or less
// means no limit. With a limit of 3, two real loads and a reservation for "A1", a load "A1" counts
// 2 and may enter, while a load "B2" counts 3 and is refused.
bool CGLKarioki::IsReservationFull(CGLElement* element) {
    if (m_nMaxReserveCount <= 0) return false;
    const bool elementIsHolder = element && element->IsPlaceholder();
    const bool elementIsReservation = elementIsHolder && CKariokiArrange::IsReservation(element) &&
                                      !CKariokiArrange::IsProbe(element);
    const CString barcode = element ? element->GetBarcode() : CString();
    int count = 0;
    for (CObject* o : m_lstChildren) {
        auto* e = static_cast<CGLElement*>(o);
        if (!e->IsPlaceholder()) {
            ++count;
            continue;
        }
        // Free places are open to everyone and do not use up the limit.
        if (CKariokiArrange::IsFreePlace(e)) continue;
        const bool reservation = CKariokiArrange::IsReservation(e);
        // Without an element to ask for, reservations are not counted, as any of them might fit.
        if (!element) {
            if (!reservation) ++count;
        } else if (!elementIsHolder) {
            // A real load would take over a reservation kept for anyone or for it.
            const CString held = e->GetBarcode();
            if (!(reservation && (IsUnknownBarcode(held) || held == barcode))) ++count;
        } else if (elementIsReservation) {
            // A new reservation cannot take over an existing one, so each of them counts.
            ++count;
        } else if (reservation) {
            // Reached by probes and by holders that reserve nothing. An unknown barcode on either
            // side is enough for a match here, which is wider than the rule for real loads.
            const CString held = e->GetBarcode();
            if (!(IsUnknownBarcode(held) || IsUnknownBarcode(barcode) || held == barcode)) ++count;
        } else {
            ++count;
        }
    }
    return count >= m_nMaxReserveCount;
}

// The answer is all or nothing: 10 for room, 0 for none. Without the limit no place is tried. With
// it, a probe of the load's size, or of the default child size, is really put into the list and
// taken out again.
float CGLKarioki::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    if (IsReservationFull(load)) return 0.0f;
    if (!m_bLimit) return 10.0f;
    CDummyBox* probe = load ? GetPlaceHolder(load->GetLength(), load->GetWidth(), load->GetHeight(), 0, 0, 0)
                            : GetPlaceHolder(m_fChildLength, m_fChildWidth, m_fChildHeight, 0, 0, 0);
    SetupPlaceHolder(probe, probe->GetLength(), probe->GetWidth(), probe->GetHeight(), 0, 0, 0, 0, 0, 1);
    // The height test comes first, so a probe that is too high is not put into the list at all.
    const bool room = !m_Arrange.IsTooHigh(probe) && AcceptLoad(probe);
    // Has to run whether there was room or not, or the probe would stay in the list and take up a
    // place.
    ReleasePlaceHolder(probe);
    return room ? 10.0f : 0.0f;
}

// Puts an item into a load that already stands here. With a barcode only loads carrying it are
// asked; with an empty one the real loads are asked in list order until one accepts.
BOOL CGLKarioki::AddLoadByName(CGLElement* item, CString barcode) {
    if (!item) return 0;
    // With request kind 5 on, the return table names the load the item belongs to. If it gives
    // nothing, the barcode stays empty and the item may go into another load.
    if (barcode.IsEmpty() && IsJobRequestEnabled(5)) barcode = m_OriconReturnTable.FindLoadOfItem(item->GetBarcode());
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        if (load->IsPlaceholder()) continue;
        const CString key = load->GetBarcode();
        if (!barcode.IsEmpty() && key != barcode) continue;
        if (IsJobRequestEnabled(5)) m_OriconReturnTable.SubtractCount(key, item->GetBarcode(), item->GetItemCount());
        m_JobRequestTable.ClearLoadRequest(key, 8);
        if (const BOOL taken = load->AcceptLoad(item)) {
            WakeUp();
            // The step runs at once, so that work waiting for this item does not wait for the next
            // regular one.
            UpdateStep(0.0f, FALSE, nullptr);
            return taken;
        }
    }
    return 0;
}

// Only the first link counts; further recorders on the same link name are not used.
CGLElement* CGLKarioki::LinkedRecorder() {
    POSITION pos = FindControlLink2(kRecorderLinkName);
    return pos ? GetNextControlLinkElement(kRecorderLinkName, pos) : nullptr;
}

CGLElement* CGLKarioki::FindChildByName(CString name) {
    CObject* taken = nullptr;
    // The text is handed on as a barcode. FindRealLoadByName is the one that compares element
    // names.
    return TakeLoadByBarcode(taken, name, TRUE) ? static_cast<CGLElement*>(taken) : nullptr;
}

// ---- The load list ---------------------------------------------------------------------------------

int CGLKarioki::ClearLoads() {
    ReleaseLoadList();
    m_nFreePlaceCount = 0;
    ResetLegacyArrangeState();
    m_Arrange.ClearCursor();
    return 1;
}

// Swaps a load in place: the new one takes over the list position and the coordinates, so nothing
// is laid out again and no free place appears. The first real load with the name is replaced; 0
// means there was none.
int CGLKarioki::ReplaceLoad(CString name, CGLElement* load) {
    if (!load) return 0;
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        // GetNext moves the position on, so the current one is kept for SetAt.
        POSITION at = pos;
        auto* held = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        if (held->IsPlaceholder() || held->GetName() != name) continue;
        m_lstChildren.SetAt(at, load);
        load->SetPosition(held->GetX(), held->GetY(), held->GetZ());
        load->SetParent(this);
        load->SetStatusValue(0);
        // The old load is cut off from the area first, since its deletion may come only later.
        held->SetParent(nullptr);
        if (m_pDocument) m_pDocument->ScheduleDeletion(held);
        else delete held;
        return 1;
    }
    return 0;
}

int CGLKarioki::GetRealLoadCount() {
    int count = 0;
    for (CObject* o : m_lstChildren)
        if (!static_cast<CGLElement*>(o)->IsPlaceholder()) ++count;
    return count;
}

// A holder that is not a reservation, such as a free place, counts in neither number, so the two
// need not add up to the length of the list.
void CGLKarioki::CountPlaceUse(int& realLoads, int& markedHolders) {
    realLoads = markedHolders = 0;
    for (CObject* o : m_lstChildren) {
        auto* e = static_cast<CGLElement*>(o);
        if (!e->IsPlaceholder()) ++realLoads;
        else if (CKariokiArrange::IsReservation(e)) ++markedHolders;
    }
}

int CGLKarioki::CountReservedMarks() {
    int real = 0, marked = 0;
    CountPlaceUse(real, marked);
    return marked;
}

BOOL CGLKarioki::HasCommandSender(CString name) { return m_CommandSenderList.Find(name) ? TRUE : FALSE; }

CGLElement* CGLKarioki::FindRealLoadByName(const CString& name) {
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        if (!load->IsPlaceholder() && load->GetName() == name) return load;
    }
    return nullptr;
}

// The loads directly on this one get their names as barcodes too; anything deeper keeps its own.
void CGLKarioki::SetBarcodesFromNames(CGLElement* load) {
    if (!load) return;
    load->SetBarcode(load->GetName());
    for (CObject* o : *load->GetChildList()) {
        auto* carried = static_cast<CGLElement*>(o);
        carried->SetBarcode(carried->GetName());
    }
}

// An empty barcode matches the first real load that is not skipped. skipPending passes over loads
// that still have a pending list.
CGLElement* CGLKarioki::FindLoadByBarcode(const CString& barcode, BOOL skipPending) {
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        if (load->IsPlaceholder() || (skipPending && load->HasPendingList())) continue;
        if (barcode.IsEmpty() || load->GetBarcode() == barcode) return load;
    }
    return nullptr;
}

// Loads with a pending list are found as well, and an empty barcode gives the position of the
// first real load. On 0 the three outputs are left as they were, so the caller has to check the
// result first.
int CGLKarioki::GetLoadPositionByBarcode(CString barcode, float& x, float& y, float& z) {
    CGLElement* load = FindLoadByBarcode(barcode, FALSE);
    if (!load) return 0;
    x = load->GetX(), y = load->GetY(), z = load->GetZ();
    return 1;
}
