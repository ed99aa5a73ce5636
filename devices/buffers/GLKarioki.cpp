// The temporary-placement area: construction, initialisation, reset, destruction, intake and the
// operations on its load list.
#include "devices/buffers/GLKarioki.h"

#include "core/CollectionRoutines.h"
#include "core/DummyBox.h"
#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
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
    element->SetParent(nullptr);
    if (document) document->ScheduleDeletion(element);
    else delete element;
}
} // namespace

CGLKarioki::CGLKarioki() { CGLKarioki::Init(); }

CGLKarioki::CGLKarioki(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    CGLKarioki::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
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
    if (m_pParent) m_pParent->RemoveReference(this);
}

int CGLKarioki::Init() {
    m_nVersion = kCurrentVersion;
    m_bLimit = 0;
    SetDimensions(3.0f, 6.0f, 1.0f);
    SetColor1(0.1f, 0.6f, 0.5f);
    SetColor2(1.0f, 1.0f, 1.0f);
    SetEntrySpace(10.0f);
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
    SetupArrange();
    m_bAutoIDSet = 0;
    delete m_pSpareDummyBox;
    m_pSpareDummyBox = nullptr;
    // The frame is computed at the first use.
    m_bModified = 1;
    if (!GetUiHost().IsCtrlHeld()) LoadOrSaveDefaults(0);
    return 0;
}

void CGLKarioki::ResetLegacyArrangeState() {
    const float length = m_fLength, width = m_fWidth;
    m_fLegacyCursorX = length / 30.0f, m_fLegacyCursorY = 0.0f, m_fLegacyCursorZ = width / 30.0f;
    m_fLegacyRestX = length - length / 30.0f, m_fLegacyRestY = m_fHeight, m_fLegacyRestZ = width - width / 30.0f;
}

void CGLKarioki::SetupArrange() {
    m_Arrange.Setup(this, &m_lstChildren, m_fLength, m_fWidth, m_fHeight, m_fXGap, m_fYGap, m_fZGap,
                    m_nArrangeDirection, m_fLength / 30.0f, m_fWidth / 30.0f, m_bLimit);
}

BOOL CGLKarioki::Reset() {
    ResolveNamedConnections();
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
    while (!m_lstChildren.IsEmpty()) {
        auto* element = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
        if (element->IsPlaceholder()) holders.AddTail(element);
        else LetGo(element, m_pDocument);
    }
    for (CObject* o : holders) LetGo(static_cast<CGLElement*>(o), m_pDocument);
}

void CGLKarioki::CollectMembers() {
    DeleteDummyObjects(m_lstChildren, m_pDocument);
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
    CGLElement::RemoveReference(element);
}

// ---- Intake ----------------------------------------------------------------------------------------

BOOL CGLKarioki::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    if (!load->IsPlaceholder()) {
        POSITION pos = FindControlLink2(kRecorderLinkName);
        if (CGLElement* recorder = pos ? GetNextControlLinkElement(kRecorderLinkName, pos) : nullptr)
            recorder->AcceptLoad(load);
    }
    return PlaceAndAdopt(load) ? 1 : 0;
}

int CGLKarioki::PlaceAndAdopt(CGLElement* element) {
    if (!element || !PlaceLoad(element)) return 0;
    if (!CKariokiArrange::IsProbe(element)) element->SetParent(this);
    return 1;
}

int CGLKarioki::PlaceLoad(CGLElement* load) {
    if (!load) return 0;
    float height = load->GetHeight();
    // A pallet that carries nothing lies flat: it counts a tenth of its height in the layers.
    if (auto* pallet = DynamicDownCast<CGLPallet>(load))
        if (pallet->IsEmpty()) height *= 0.1f;
    return m_Arrange.Place(load, height);
}

CGLElement* CGLKarioki::FindChildByName(CString name) {
    CObject* taken = nullptr;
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

int CGLKarioki::ReplaceLoad(CString name, CGLElement* load) {
    if (!load) return 0;
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* held = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        if (held->IsPlaceholder() || held->GetName() != name) continue;
        m_lstChildren.SetAt(at, load);
        load->SetPosition(held->GetX(), held->GetY(), held->GetZ());
        load->SetParent(this);
        load->SetStatusValue(0);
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

CGLElement* CGLKarioki::FindLoadByBarcode(const CString& barcode, BOOL skipPending) {
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        if (load->IsPlaceholder() || (skipPending && load->HasPendingList())) continue;
        if (barcode.IsEmpty() || load->GetBarcode() == barcode) return load;
    }
    return nullptr;
}

int CGLKarioki::GetLoadPositionByBarcode(CString barcode, float& x, float& y, float& z) {
    CGLElement* load = FindLoadByBarcode(barcode, FALSE);
    if (!load) return 0;
    x = load->GetX(), y = load->GetY(), z = load->GetZ();
    return 1;
}

CGLElement* CGLKarioki::FindLoadForRequest(int mode, const CString& name) {
    for (CObject* o : m_lstChildren) {
        auto* place = static_cast<CGLElement*>(o);
        if (place->IsPlaceholder()) continue;
        if (mode == 1 && place->GetName() == name) return place;
        if (mode == 2 && !place->IsFull() && !place->IsOverLimit()) return place;
    }
    return nullptr;
}

int CGLKarioki::GetLoadState(const CString& name) {
    CGLElement* place = FindLoadForRequest(1, name);
    if (!place) return 0;
    if (place->IsFull() || place->IsOverLimit()) return 4;
    return place->GetChildList()->IsEmpty() && place->GetChildList2()->IsEmpty() ? 1 : 2;
}

// ---- Reservations ----------------------------------------------------------------------------------

namespace {
// A marked place holder of the size (the area's default place size without bySize), with the load's
// barcode when byBarcode and a load is given.
CDummyBox* MakeReservationHolder(CGLKarioki* area, CGLElement* load, BOOL bySize, BOOL byBarcode, float length,
                                 float width, float height) {
    auto* holder = new CDummyBox;
    if (bySize) holder->SetDimensions(length, width, height);
    else holder->SetDimensions(area->m_fChildLength, area->m_fChildWidth, area->m_fChildHeight);
    holder->SetMarkFlag(1);
    holder->SetColor1(0.8f, 0.0f, 0.0f);
    if (byBarcode && load) holder->SetBarcode(load->GetBarcode());
    return holder;
}

// Reservations stop once real loads plus marked holders reach a positive reservation limit.
bool ReserveLimitReached(CGLKarioki* area) {
    if (area->m_nMinReserveCount <= 0) return false;
    int real = 0, marked = 0;
    area->CountPlaceUse(real, marked);
    return real + marked >= area->m_nMinReserveCount;
}
} // namespace

BOOL CGLKarioki::ReservePlace(CGLElement* load, BOOL bySize, BOOL byBarcode, float length, float width,
                              float height) {
    if (ReserveLimitReached(this)) return FALSE;
    CDummyBox* holder = MakeReservationHolder(this, load, bySize, byBarcode, length, width, height);
    if (GetEntrySpace(this, holder) <= 0.0f || !AcceptLoad(holder)) {
        delete holder;
        return FALSE;
    }
    // The free place it took over is not kept.
    if (CDummyBox* partner = holder->GetLinkedBox()) {
        holder->SetLinkedBox(nullptr);
        delete partner;
    }
    return TRUE;
}

BOOL CGLKarioki::CanReservePlaces(CGLElement* load, BOOL bySize, BOOL byBarcode, float length, float width,
                                  float height, int count) {
    if (ReserveLimitReached(this)) return FALSE;
    CDummyBox* probe = MakeReservationHolder(this, load, bySize, byBarcode, length, width, height);
    probe->SetMarkValue(1);
    BOOL room = FALSE;
    for (int i = 0; i < count; ++i) {
        if (GetEntrySpace(this, probe) <= 0.0f) break;
        room = TRUE;
    }
    delete probe;
    return room;
}

// ---- The data table --------------------------------------------------------------------------------

BOOL CGLKarioki::LookupDataKey(CString key, CString& value) { return m_DataTable.Lookup(key, value) ? TRUE : FALSE; }

BOOL CGLKarioki::FindLoadByDataKey(CString key, CString* barcode, int* exist) {
    *exist = 0;
    CString destination;
    if (!LookupDataKey(key, destination)) return FALSE;
    for (CObject* o : m_lstChildren) {
        auto* cage = static_cast<CGLElement*>(o);
        if (cage->IsPlaceholder() || cage->GetDestination() != destination || cage->IsOverLimit() || cage->IsFull())
            continue;
        *barcode = cage->GetBarcode();
        *exist = 1;
        break;
    }
    return TRUE;
}

BOOL CGLKarioki::FindPalletByDataKey(CString key, BOOL setBarcode, BOOL useSize, CString barcode, float length,
                                     float height, float width, CString* palletBarcode, int* exist) {
    *exist = 0;
    CString destination;
    if (!LookupDataKey(key, destination)) return FALSE;
    for (CObject* o : m_lstChildren) {
        auto* cage = DynamicDownCast<CGLPallet>(static_cast<CGLElement*>(o));
        if (!cage || cage->GetDestination() != destination || cage->IsFull() || cage->IsOverLimit()) continue;
        if (!cage->AddPlaceHolder(setBarcode, useSize, barcode, length, width, height)) continue;
        *palletBarcode = cage->GetBarcode();
        *exist = 1;
        return TRUE;
    }
    return TRUE;
}
