/*
 * Packs boxes on a customer pallet in rows along its length, rows across its width and layers
 * upwards, and moves, stamps and draws them. PlaceBox works out one position and advances the
 * cursor in m_stack; AddBox uses it for a new box, while LayoutBoxes replays it over the whole
 * list after a removal or a change of size or gap. RecountPieces then rebuilds m_nCount from the
 * list. The message at the head of m_MessageList supplies the order data that TransferPieces and
 * StampOrder write onto boxes. Both lists own their objects, so what is taken off passes to the
 * taker.
 */
#include "custom/pradol/PradolPallet.h"

#include <GL/gl.h>

#include <algorithm>

#include "core/CollectionRoutines.h"
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyPallet.h"
#include "custom/pradol/PradolProductMaster.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/ElementDrawPrologue.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolPallet, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
// The pallet's popups among the element context menus: loose, and as a station's or stock's load.
constexpr int kLoosePalletPopup = 35;
constexpr int kCarriedPalletPopup = 36;

// Command 33064 places an empty customer pallet at the clicked floor point.
const AddDeviceOperation kAddPradolPallet(33064, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CPradolPallet(p.x, p.y, p.z, p.name, p.number, p.document, nullptr);
});

// Command 33065: a customer pallet onto the current element (a stock); a carrier that refuses it
// leaves it standing in the model.
const AddDeviceImmediateCommand kPutPradolPallet(33065, [](CKorvexDoc& doc) {
    CGLElement* carrier = doc.GetCurrentElement();
    if (!carrier) return;
    CString name;
    const int number = doc.MakeUniqueName(CPradolPallet::kNamePrefix, name);
    auto* pallet = new CPradolPallet(0.0f, 0.0f, 0.0f, name, number, &doc, carrier);
    // No cell of its own: the stock chooses one (a starting cell would be held fixed).
    pallet->SetBankBayLevel(0, 0, 0);
    pallet->SetDrawable(0);
    if (!carrier->AcceptLoad(pallet)) pallet->SetParent(nullptr);
    doc.AddNewElement(pallet);
    doc.RecordCreation(pallet);
});

// Command 33066: a grey placeholder box onto the current customer pallet while it has height
// left; the model is modified, no undo is recorded.
const AddDeviceImmediateCommand kAddPlaceholderBox(33066, [](CKorvexDoc& doc) {
    auto* pallet = DynamicDownCast<CPradolPallet>(doc.GetCurrentElement());
    if (!pallet) return;
    if (pallet->GetFreeHeight() > 0.3f) {
        auto* box = new CPradolDummyBox(0.0f, 0.0f, 0.0f, CPradolDummyBox::kRecordName, 0.3f, 0.2f, 0.3f, 0.5f, 0.5f,
                                        0.5f);
        // The pallet owns the box only once AddBox has accepted it, so a refused one is deleted
        // here.
        if (pallet->AddBox(box)) doc.SetModifiedFlag();
        else delete box;
    }
    if (!doc.IsRunning() || !doc.IsAnimating()) doc.RedrawAllViews();
});
}  // namespace

// Virtual calls in a constructor do not reach a derived class, so a derived pallet has to run its
// own Init from its own constructor.
CPradolPallet::CPradolPallet() { CPradolPallet::Init(); }

CPradolPallet::CPradolPallet(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                             CGLElement* parent) {
    // Init comes first because it resets fields that the setters below may fill.
    CPradolPallet::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
    SetParent(parent);
}

CPradolPallet::~CPradolPallet() {
    DeleteListObjects(m_MessageList);
    DeleteBoxes(m_BoxList);
    // A consumed load still waiting for its deletion must not name a pallet that is gone.
    if (m_pLoad && m_pLoad->GetParent() == this) m_pLoad->SetParent(nullptr);
    if (m_pParent && !(m_pDocument && m_pDocument->IsClosing())) m_pParent->RemoveReference(this);
}

// Sets the fields only: boxes, messages and a held load are left as they are.
int CPradolPallet::Init() {
    CGLElement::Init();
    m_nBank = 1;
    m_nBay = 3;
    m_nLevel = 3;
    m_fLength = m_fWidth = m_fHeight = 1.0f;
    m_fColor1R = 0.8f;
    m_fColor1G = 0.2f;
    m_fColor1B = 0.4f;
    SetDrawable(1);
    m_nSelected = 0;
    m_fEntrySpace = 10.0f;
    m_stack = kEmptyStack;
    m_bHeightCutOff = 1;
    m_bLimit = 0;
    // Written at the front of the record; on loading, Serialize uses the stored number to decide
    // which later fields follow.
    m_nVersion = 5;
    m_strCode = m_strName = "UNKNOWN";
    m_nCount = 0;
    // One piece per case makes a placeholder box, which takes its count from the pallet in AddBox,
    // count as one piece.
    m_nPerPallet = m_nPerCase = 1;
    m_strBatchNo = m_strAreaCode = m_strTrackCode = m_strStoreCode = m_strDenNo = "";
    m_fXGap = m_fZGap = 0.01f;
    m_fXEdgeGap = m_fZEdgeGap = 0.03f;
    m_bShowLabel = 0;
    m_strWarehouseName = "UNKNOWN";
    return 0;
}

// ---- Record ----------------------------------------------------------------------------------------

void CPradolPallet::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    // When storing, this is the current version, so every block below is written. When loading, it
    // becomes the stored one: a version 3 record brings gaps and messages, while the order codes
    // and the height cut-off keep the values they had. m_nVersion itself is not overwritten, so
    // the next save uses the current layout.
    int version = m_nVersion;
    if (ar.IsStoring()) {
        const PradolStackState& st = m_stack;
        ar << int32_t(m_nVersion) << int32_t(m_bLimit) << st.cursorX << st.layerBaseY << st.cursorZ << st.remainX
           << st.remainY << st.remainZ << st.rowDepth << st.layerHeight << m_strCode << m_strName << int32_t(m_nCount)
           << int32_t(m_nPerPallet) << int32_t(m_nPerCase);
    } else {
        int32_t v, limit, count, perPallet, perCase;
        PradolStackState& st = m_stack;
        ar >> v >> limit >> st.cursorX >> st.layerBaseY >> st.cursorZ >> st.remainX >> st.remainY >> st.remainZ >>
            st.rowDepth >> st.layerHeight >> m_strCode >> m_strName >> count >> perPallet >> perCase;
        version = v;
        m_bLimit = limit;
        m_nCount = count;
        m_nPerPallet = perPallet;
        m_nPerCase = perCase;
    }
    if (version >= 2) {
        if (ar.IsStoring())
            ar << m_fXGap << m_fZGap << m_fXEdgeGap << m_fZEdgeGap;
        else
            ar >> m_fXGap >> m_fZGap >> m_fXEdgeGap >> m_fZEdgeGap;
    }
    // These strings lie in the stream ahead of the message list although that came with a lower
    // version number. The order of the blocks is the record format and must not be sorted by
    // version.
    if (version >= 4) {
        if (ar.IsStoring())
            ar << m_strBatchNo << m_strAreaCode << m_strTrackCode << m_strStoreCode << m_strDenNo;
        else
            ar >> m_strBatchNo >> m_strAreaCode >> m_strTrackCode >> m_strStoreCode >> m_strDenNo;
    }
    if (version >= 3) {
        if (ar.IsLoading()) DeleteListObjects(m_MessageList);
        SerializeOwnedObList(ar, m_MessageList, RUNTIME_CLASS(CMessage));
    }
    if (version >= 5) {
        if (ar.IsStoring()) {
            ar << int32_t(m_bHeightCutOff);
        } else {
            int32_t cut;
            ar >> cut;
            m_bHeightCutOff = cut;
        }
    }
    // The boxes only: the count just read stays.
    if (ar.IsLoading()) DeleteListObjects(m_BoxList);
    // CObject is the common class here because the list can hold pallet records and other objects
    // as well as box records.
    SerializeOwnedObList(ar, m_BoxList, RUNTIME_CLASS(CObject));
}

void CPradolPallet::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemovePowerParameter(list);
    AddBoolParameter(list, "Limit", &CPradolPallet::GetLimit, &CPradolPallet::SetLimit);
    // The parameter labelled "Select" is the height cut-off that DrawBoxes applies.
    AddBoolParameter(list, "Select", &CPradolPallet::GetHeightCutOff, &CPradolPallet::SetHeightCutOff);
    AddIntParameter(list, "Bank", &CGLElement::GetBank, &CGLElement::SetBank);
    AddIntParameter(list, "Bay", &CGLElement::GetBay, &CGLElement::SetBay);
    AddIntParameter(list, "Level", &CGLElement::GetLevel, &CGLElement::SetLevel);
    AddStringParameter(list, "DestinationElementName", &CGLElement::GetDestination,
                       &CPradolPallet::SetDestinationName);
}

// ---- Layout ----------------------------------------------------------------------------------------

void CPradolPallet::DeleteBoxes(CObList& list) { DeleteListObjects(list); }

namespace {
// The size of an object on the box list: a record's own, a piece of nothing for anything else.
void SizeOf(CObject* box, float& length, float& width, float& height) {
    if (auto* record = DynamicDownCast<CGLDummyElement>(box)) {
        length = record->GetLength();
        width = record->GetWidth();
        height = record->GetHeight();
    } else if (auto* element = DynamicDownCast<CGLElement>(box)) {
        length = element->GetLength();
        width = element->GetWidth();
        height = element->GetHeight();
    } else {
        length = width = height = 0.0f;
    }
}

// An object that is neither a record nor an element has no position and is left alone.
void MoveTo(CObject* box, float x, float y, float z) {
    if (auto* record = DynamicDownCast<CGLDummyElement>(box)) {
        record->SetPositionX(x);
        record->SetPositionZ(z);
        record->SetPositionY(y);
    } else if (auto* element = DynamicDownCast<CGLElement>(box)) {
        element->SetPosition(x, y, z);
    }
}
}  // namespace

// Returns x and z as the box's centre measured from the middle of the pallet, and y as the base of
// its layer. The cursor moves on with each call, so calls must follow list order. With length 1,
// edge gap 0.03 and gap 0.01, boxes 0.3 long get x = -0.32, -0.01 and 0.30, and the fourth starts
// a new row.
int CPradolPallet::PlaceBox(CObject* box, float& x, float& y, float& z) {
    float length, width, height;
    SizeOf(box, length, width, height);
    // A box that would fill the rest exactly also wraps. One longer than the whole row is still
    // placed at the row's start and sticks out over the edge.
    if (length + m_fXGap >= m_stack.remainX) {
        // The next row starts behind the deepest box of this one, so boxes of different width
        // cannot overlap.
        m_stack.cursorZ += m_fZGap + m_stack.rowDepth;
        m_stack.remainZ -= m_fZGap + m_stack.rowDepth;
        m_stack.rowDepth = 0.0f;
        m_stack.cursorX = m_fXEdgeGap;
        m_stack.remainX = m_fLength - 2.0f * m_fXEdgeGap;
        // No further row fits, so a new layer starts at the front corner, raised by the tallest
        // box of the layer just closed.
        if (width + m_fZGap >= m_stack.remainZ) {
            m_stack.cursorX = m_fXEdgeGap;
            m_stack.cursorZ = m_fZEdgeGap;
            m_stack.remainZ = m_fWidth - 2.0f * m_fZEdgeGap;
            m_stack.layerBaseY += m_stack.layerHeight;
            m_stack.remainY -= m_stack.layerHeight;
            m_stack.layerHeight = 0.0f;
            // Height is tested only when a new layer starts and only with the limit set; without
            // it the layers go on above the pallet height and remainY turns negative. A box
            // exactly as high as the space left is refused.
            if (height >= m_stack.remainY && m_bLimit) {
                m_fEntrySpace = -1.0f;
                return 0;
            }
        }
    }
    // Half the box gives its centre, and half the pallet moves the origin from the corner to the
    // middle.
    x = length / 2.0f + m_stack.cursorX - m_fLength / 2.0f;
    z = width / 2.0f + m_stack.cursorZ - m_fWidth / 2.0f;
    y = m_stack.layerBaseY;
    m_stack.cursorX += length + m_fXGap;
    m_stack.remainX -= length + m_fXGap;
    m_stack.rowDepth = std::max(m_stack.rowDepth, width);
    m_stack.layerHeight = std::max(m_stack.layerHeight, height);
    return 1;
}

// Starts from an empty pallet whatever m_stack held, so it also discards the cursor changes of a
// refused PlaceBox. List order is packing order: removing a box moves the later ones up into its
// place.
void CPradolPallet::LayoutBoxes() {
    m_stack.cursorX = m_fXEdgeGap;
    m_stack.layerBaseY = 0.0f;
    m_stack.cursorZ = m_fZEdgeGap;
    m_stack.remainY = m_fHeight;
    m_stack.remainX = m_fLength - 2.0f * m_fXEdgeGap;
    m_stack.remainZ = m_fWidth - 2.0f * m_fZEdgeGap;
    m_stack.rowDepth = m_stack.layerHeight = 0.0f;
    for (POSITION pos = m_BoxList.GetHeadPosition(); pos;) {
        CObject* box = m_BoxList.GetNext(pos);
        float x = 0.0f, y = 0.0f, z = 0.0f;
        // A box without room (limit set) stays where it was.
        if (PlaceBox(box, x, y, z)) MoveTo(box, x, y, z);
    }
}

// The list is the authority for m_nCount. An object that is no box record counts as one piece, the
// same rule TransferPieces applies.
void CPradolPallet::RecountPieces() {
    int count = 0;
    for (POSITION pos = m_BoxList.GetHeadPosition(); pos;) {
        CObject* box = m_BoxList.GetNext(pos);
        auto* record = DynamicDownCast<CPradolDummyBox>(box);
        count += record ? record->GetCount() : 1;
    }
    m_nCount = count;
}

// Leaves count - n pieces in the box and returns a new box of n that the caller owns: 12 split by
// 5 gives 7 and 5. n must lie between 1 and count - 1, which TransferPieces ensures. If no copy
// can be made, the box is unchanged and null is returned.
CPradolDummyBox* CPradolPallet::SplitBox(CPradolDummyBox* box, int n) {
    if (!box) return nullptr;
    const int count = box->GetCount();
    auto* copy = DynamicDownCast<CPradolDummyBox>(box->Clone());
    if (!copy) return nullptr;
    box->CopyTo(copy);
    box->SetCount(count - n);
    copy->SetCount(n);
    return copy;
}

int CPradolPallet::AddBox(CObject* box) {
    if (!box) return 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // Placing comes first, so a refusal changes neither list nor count and leaves the box with the
    // caller.
    if (!PlaceBox(box, x, y, z)) return 0;
    if (auto* record = DynamicDownCast<CPradolDummyBox>(box)) {
        // "UNKNOWN" marks a box without a product of its own. It takes over the pallet's code and
        // becomes one full case, replacing any count it had.
        if (record->GetCode() == "UNKNOWN") {
            record->SetCode(m_strCode);
            record->SetCount(m_nPerCase);
            record->SetPerPallet(m_nPerPallet);
            record->SetPerCase(m_nPerCase);
        }
        m_nCount += record->GetCount();
    }
    MoveTo(box, x, y, z);
    m_BoxList.AddTail(box);
    return 1;
}

// PlaceBox reads the gaps and sizes for both the space left and the position, so each of these
// setters has to lay out the boxes again.
void CPradolPallet::SetXGap(float v) {
    m_fXGap = v;
    LayoutBoxes();
}
void CPradolPallet::SetZGap(float v) {
    m_fZGap = v;
    LayoutBoxes();
}
void CPradolPallet::SetXEdgeGap(float v) {
    m_fXEdgeGap = v;
    LayoutBoxes();
}
void CPradolPallet::SetZEdgeGap(float v) {
    m_fZEdgeGap = v;
    LayoutBoxes();
}
void CPradolPallet::SetLength(float v) {
    m_fLength = v;
    LayoutBoxes();
}
void CPradolPallet::SetHeight(float v) {
    m_fHeight = v;
    LayoutBoxes();
}
void CPradolPallet::SetWidth(float v) {
    m_fWidth = v;
    LayoutBoxes();
}
void CPradolPallet::SetDimensions(float length, float width, float height) {
    CGLElement::SetDimensions(length, width, height);
    LayoutBoxes();
}

// ---- Moving pieces --------------------------------------------------------------------------------

BOOL CPradolPallet::ReadOrderStamp(OrderStamp& stamp) {
    // Cleared before any test, so on FALSE the caller holds an empty stamp. StampOrder relies on
    // this, as it ignores the result.
    stamp = OrderStamp();
    if (m_MessageList.IsEmpty()) return FALSE;
    auto* message = DynamicDownCast<CMessage>(m_MessageList.GetHead());
    // Only the head message counts; an order further back has no effect until it reaches the
    // front.
    if (!message || message->GetCommand() != "SET_BARDEST") return FALSE;
    // The text is split at semicolons: "123;ST5;9" gives barcode "123" and destination "ST5" and
    // drops the rest, while "123" alone leaves the destination empty.
    const CString code = message->GetString("Code");
    const int first = code.Find(';');
    if (first < 0) {
        stamp.barcode = code;
    } else {
        stamp.barcode = code.Left(first);
        const int second = code.Find(';', first + 1);
        stamp.destination = second < 0 ? code.Mid(first + 1) : code.Mid(first + 1, second - first - 1);
    }
    stamp.batchNo = message->GetString("BatchNo");
    stamp.areaCode = message->GetString("AreaCode");
    stamp.trackCode = message->GetString("TrackCode");
    stamp.storeCode = message->GetString("StoreCode");
    stamp.denNo = message->GetString("DenNo");
    return TRUE;
}

namespace {
void Stamp(CObject* box, const CString& barcode, const CString& destination, const CString& batch,
           const CString& area, const CString& track, const CString& store, const CString& den) {
    if (auto* record = DynamicDownCast<CGLDummyElement>(box)) {
        record->SetBarcode(barcode);
        record->SetDestination(destination);
    } else if (auto* element = DynamicDownCast<CGLElement>(box)) {
        element->SetBarcode(barcode);
        element->SetDestination(destination);
    }
    // A test of its own and not a further else, so that a box record gets the order fields in
    // addition to barcode and destination.
    if (auto* record = DynamicDownCast<CPradolDummyBox>(box)) {
        record->SetBatchNo(batch);
        record->SetAreaCode(area);
        record->SetTrackCode(track);
        record->SetStoreCode(store);
        record->SetDenNo(den);
    }
}
}  // namespace

// Takes pieces from the tail, so the boxes loaded last leave first, and returns how many moved.
// For 15 pieces from two boxes of 12, the last box goes whole, then 3 are split off the other,
// which keeps 9. It stops early when the list is empty or the target refuses.
int CPradolPallet::TransferPieces(CPradolPallet* target, int n) {
    OrderStamp stamp;
    const BOOL stamped = ReadOrderStamp(stamp);
    auto give = [&](CObject* box) {
        if (stamped)
            Stamp(box, stamp.barcode, stamp.destination, stamp.batchNo, stamp.areaCode, stamp.trackCode,
                  stamp.storeCode, stamp.denNo);
        return target->AddBox(box);
    };
    int remaining = n;
    while (remaining > 0) {
        if (!target) {
            if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, LogTextPalletPickupError());
            break;
        }
        if (m_BoxList.IsEmpty()) break;
        CObject* tail = m_BoxList.GetTail();
        if (auto* record = DynamicDownCast<CPradolDummyBox>(tail)) {
            // Read before the hand-over, because a target that merges partial cases may delete the
            // record.
            const int count = record->GetCount();
            // An exact match goes to the other branch and moves the whole box, so a split never
            // leaves an empty one behind.
            if (remaining < count) {
                CPradolDummyBox* part = SplitBox(record, remaining);
                if (!part) {
                    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, LogTextPalletPickupError());
                    break;
                }
                if (!give(part)) {
                    // The target has no room: the pieces stay on this pallet.
                    record->SetCount(count);
                    delete part;
                    break;
                }
                remaining = 0;
            } else {
                if (!give(tail)) break;
                // Unlinked only after the target has accepted the box; a refused one is still on
                // this list and still owned here.
                m_BoxList.RemoveTail();
                remaining -= count;
            }
        } else {
            if (!give(tail)) break;
            m_BoxList.RemoveTail();
            remaining -= 1;
        }
    }
    LayoutBoxes();
    RecountPieces();
    // The target's AddBox adds the pieces of box records only, so the recount brings in other
    // objects, at one each.
    if (target) target->RecountPieces();
    m_bShowLabel = 0;
    return n - remaining;
}

// Writes this pallet's product and order onto the last n boxes of the other pallet, then onto that
// pallet itself. n counts boxes and not pieces, and objects that are no box records are skipped
// without counting. Without an order at the head, the order fields are overwritten with empty
// strings.
int CPradolPallet::StampOrder(CPradolPallet* pallet, int n) {
    if (!pallet || pallet->m_BoxList.IsEmpty()) return 0;
    OrderStamp stamp;
    ReadOrderStamp(stamp);
    int stampedBoxes = 0;
    for (POSITION pos = pallet->m_BoxList.GetTailPosition(); pos && stampedBoxes < n;) {
        auto* record = DynamicDownCast<CPradolDummyBox>(pallet->m_BoxList.GetPrev(pos));
        if (!record) continue;
        record->SetCode(m_strCode);
        record->SetProductName(m_strName);
        Stamp(record, stamp.barcode, stamp.destination, stamp.batchNo, stamp.areaCode, stamp.trackCode,
              stamp.storeCode, stamp.denNo);
        ++stampedBoxes;
    }
    pallet->SetCode(m_strCode);
    pallet->SetProductName(m_strName);
    pallet->SetBarcode(stamp.barcode);
    pallet->SetDestinationName(stamp.destination);
    // The batch number goes in through SetShiwakeCode2.
    pallet->SetShiwakeCode2(stamp.batchNo);
    pallet->SetAreaCode(stamp.areaCode);
    pallet->SetTrackCode(stamp.trackCode);
    pallet->SetStoreCode(stamp.storeCode);
    pallet->SetDenNo(stamp.denNo);
    LayoutBoxes();
    RecountPieces();
    m_bShowLabel = 0;
    return 1;
}

CGLElement* CPradolPallet::TakeLastLoad() {
    if (m_BoxList.IsEmpty()) return nullptr;
    // Taken off the list before conversion, so the layout and recount below no longer see it.
    CObject* tail = m_BoxList.RemoveTail();
    CGLElement* made = nullptr;
    if (auto* record = DynamicDownCast<CPradolDummyPallet>(tail)) {
        CPradolPallet* pallet = thePradolProductMaster.ToPallet(record, m_pDocument);
        // Form 3 gives the new pallet walls on all four sides in DrawBody and the simplified load
        // in DrawBoxes.
        if (pallet) pallet->SetForm(3);
        else delete record;
        made = pallet;
    } else if (auto* box = DynamicDownCast<CPradolDummyBox>(tail)) {
        made = thePradolProductMaster.ToBox(box, m_pDocument);
    } else {
        delete tail;
    }
    LayoutBoxes();
    RecountPieces();
    return made;
}

// ---- Instructions and loads ------------------------------------------------------------------------

void CPradolPallet::AddJob(std::unique_ptr<CMessage> message) {
    // The list takes over the message from the unique_ptr and later deletes it in ClearPickList,
    // Reset or the destructor.
    if (message) m_MessageList.AddTail(message.release());
}

void CPradolPallet::PutOrderInFront(CMessage* order) {
    // At the head the order is the one ReadOrderStamp finds. While it is on the list the pallet
    // will delete it, so a caller that wants to keep it must call TakeOrderFromFront first.
    if (order) m_MessageList.AddHead(order);
}

void CPradolPallet::TakeOrderFromFront(CMessage* order) {
    if (!order) return;
    // Finds the order anywhere on the list and unlinks it without deleting it, so the caller owns
    // it again. An order that is not on the list is ignored.
    if (POSITION pos = m_MessageList.Find(order)) m_MessageList.RemoveAt(pos);
}

CMessage* CPradolPallet::GetPickJob(int index) {
    // The index counts from 0 at the head; past the end the result is null. The message still
    // belongs to the pallet.
    POSITION pos = m_MessageList.FindIndex(index);
    return pos ? DynamicDownCast<CMessage>(m_MessageList.GetAt(pos)) : nullptr;
}

void CPradolPallet::ClearPickList() { DeleteListObjects(m_MessageList); }

BOOL CPradolPallet::Reset() {
    DeleteListObjects(m_MessageList);
    DeleteBoxes(m_BoxList);
    // The pallet stays with its carrier: a cage station keeps its cage over a reset and removes it
    // with itself.
    CGLElement::Reset();
    return 1;
}

BOOL CPradolPallet::AcceptLoad(CGLElement* load) {
    // One load at a time: a second is refused while m_pLoad is set, and so is any load without
    // power.
    if (!load || m_pLoad || !m_bPower) return 0;
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    m_pLoad = load;
    load->SetParent(this);
    load->SetStatusValue(0);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    // The load is consumed: it never joins the box list or the piece count, and the document
    // deletes it later. Until then it names this pallet as its parent, which the destructor
    // undoes.
    if (m_pDocument) m_pDocument->ScheduleDeletion(load);
    return 1;
}

float CPradolPallet::GetSpeed() { return (!m_bPower || m_bStopped) ? 0.0f : m_fSpeed; }

CGLElement* CPradolPallet::CreateInstance() {
    UiMessageBox("CPradolPallet::Create() not implemented!");
    return nullptr;
}

void CPradolPallet::Copy(CGLElement* /*target*/) { UiMessageBox("CPradolPallet::Copy() not implemented!"); }

void CPradolPallet::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(m_pParent ? kCarriedPalletPopup : kLoosePalletPopup);
}

// ---- Sheet -------------------------------------------------------------------------------------------

int CPradolPallet::EditProperties() { return OpenSheet("Pallet2 Parameters", "Pallet2", "Code", &m_strCode); }

// Shared with derived pallets, which pass their own titles and the string behind the code field.
// The sheet works on the members through pointers, so code must stay valid as long as the sheet
// uses it.
int CPradolPallet::OpenSheet(const char* title, const char* page, const char* codeLabel, CString* code) {
    return OpenElementSheet(this, title, page, [this, codeLabel, code](CParameterSheetBuilder& b) {
        b.SetLimitCheck(&m_bLimit, 0, "Limit");
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetDimension4(0, "XGap", &m_fXGap, 1, 0);
        b.SetDimension5(0, "ZGap", &m_fZGap, 1, 0);
        b.SetDimension6(0, "XEdgeGap", &m_fXEdgeGap, 1, 0);
        b.SetDimension7(0, "ZEdgeGap", &m_fZEdgeGap, 1, 0);
        b.SetColor1(11477, "IDS_PALLET_COLOR");
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(11478, "IDS_NORMAL");
        b.AddForm1Item2(11455, "IDS_SIMPLE");
        b.AddForm1Item3(0, "DAISHA");
        b.AddForm1Item4(0, "CONTAINER");
        b.SetFormCheck2(0, "IDS_DISABLE_HEIGHT_UP", &m_bHeightCutOff);
        b.SetParameter1(11521, "IDS_BANK", &m_nBank);
        b.SetParameter2(11522, "IDS_BAY", &m_nBay);
        b.SetParameter3(11523, "IDS_LEVEL", &m_nLevel);
        b.SetParameter4(0, "Count", &m_nCount);
        b.SetParameterInt(5, 0, "PerPallet", &m_nPerPallet);
        b.SetParameterInt(6, 0, "PerCase", &m_nPerCase);
        b.SetParameter9(0, codeLabel, code);
        b.SetParameter10(0, "Name", &m_strName);
        b.SetParameter11(11487, "IDS_DESTINATION", &m_strDestination);
    });
}

int CPradolPallet::ApplyProperties() {
    // The sheet's size and gap fields point straight at the members and so bypass the setters that
    // lay out the boxes; it is done here instead.
    LayoutBoxes();
    return 1;
}

// ---- Drawing -----------------------------------------------------------------------------------------

void CPradolPallet::DrawBoxes(int solid, int ownColours) {
    // A box is hidden when its middle lies above the pallet height. At height 1 and base 0.85, a
    // box 0.2 high (middle 0.95) is drawn, and one 0.4 high (middle 1.05) is not.
    auto aboveCut = [this](CPradolDummyBox* box) {
        return m_bHeightCutOff && box->GetPositionY() + box->GetHeight() / 2.0f > m_fHeight;
    };
    if (m_nForm != 1 && m_nForm != 3) {
        for (POSITION pos = m_BoxList.GetHeadPosition(); pos;) {
            auto* box = DynamicDownCast<CPradolDummyBox>(m_BoxList.GetNext(pos));
            if (box && !aboveCut(box)) box->Draw(0, solid, ownColours);
        }
        return;
    }
    if (m_BoxList.IsEmpty()) return;
    // Forms 1 and 3 draw the full layers as one block and only the boxes above it singly, with the
    // last box standing for the size and colour of the whole load.
    auto* top = DynamicDownCast<CPradolDummyBox>(m_BoxList.GetTail());
    const float level = top ? PradolFullLayersHeight(m_stack, top->GetLength(), top->GetWidth(), m_fXGap, m_fZGap)
                            : m_stack.layerBaseY;
    for (POSITION pos = m_BoxList.GetTailPosition(); pos;) {
        auto* box = DynamicDownCast<CPradolDummyBox>(m_BoxList.GetPrev(pos));
        if (!box) continue;
        // Boxes are packed in list order, so y does not rise from tail to head, and the first box
        // below the block's top ends the search.
        if (box->GetPositionY() < level) break;
        if (!aboveCut(box)) box->Draw(0, solid, ownColours);
    }
    if (level > 0.0f) {
        if (top) SetGLColor(top->GetRed(), top->GetGreen(), top->GetBlue());
        // Comes after the box colour so that a selected pallet's colour replaces it.
        ApplySelectionColor();
        const float h = (m_bHeightCutOff && m_fHeight < level) ? m_fHeight : level;
        DrawFloorBox(m_fLength - 2.0f * m_fXEdgeGap, h, m_fWidth - 2.0f * m_fZEdgeGap, solid);
    }
}

namespace {
// The matrix is restored after each piece, so each position is given from the pallet's own origin.
void PieceAt(float x, float y, float z, float length, float height, float width, int solid) {
    glPushMatrix();
    glTranslatef(x, y, z);
    DrawFloorBox(length, height, width, solid);
    glPopMatrix();
}
}  // namespace

void CPradolPallet::DrawBody(int solid) {
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    switch (m_nForm) {
    case 2: {
        // Only form 2 draws the held load, turned a quarter and shrunk to 95 percent to stand
        // inside the cage.
        if (m_pLoad) {
            glPushMatrix();
            glTranslatef(0.0f, 0.05f, 0.0f);
            glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
            glScalef(0.95f, 0.95f, 0.95f);
            m_pLoad->Draw(nullptr, 0, solid);
            glPopMatrix();
        }
        PieceAt(0.0f, 0.05f * H, 0.0f, L, 0.025f * H, W, solid);
        SetGLColor(0.3f, 0.4f, 0.5f);
        // Back, left and right mesh: four posts a third of the side apart and four rails.
        for (int side = 0; side < 3; ++side) {
            const bool back = side == 0;
            const float span = back ? L : W;
            for (int i = 0; i < 4; ++i) {
                // One pass sets a post and a rail together. For a back 1.2 long the posts stand at
                // -0.6, -0.2, 0.2 and 0.6, with rails at 0, a third, two thirds and the full
                // height. The side at +W/2 stays open.
                const float along = -span / 2.0f + span * float(i) / 3.0f;
                const float y = H * float(i) / 3.0f;
                if (back) {
                    PieceAt(along, 0.0f, -W / 2.0f, 0.02f * L, H + 0.01f, 0.02f * W, solid);
                    PieceAt(0.0f, y, -W / 2.0f, L, 0.02f * H, 0.02f * W, solid);
                } else {
                    const float x = side == 1 ? -L / 2.0f : L / 2.0f;
                    PieceAt(x, 0.0f, along, 0.02f * L, H + 0.01f, 0.02f * W, solid);
                    PieceAt(x, y, 0.0f, 0.02f * L, 0.02f * H, W, solid);
                }
            }
        }
        // Leaves early, so the cage gets neither the common deck nor the label below.
        return;
    }
    // The remaining forms differ only in what stands around the common deck drawn after the
    // switch; form 1 and unlisted values get the deck alone.
    case 0:
        PieceAt(0.0f, 0.0f, -W / 3.0f, L, 0.05f * H, 0.05f * W, solid);
        PieceAt(0.0f, 0.0f, W / 3.0f, L, 0.05f * H, 0.05f * W, solid);
        break;
    case 3:
    case 4:
        PieceAt(0.0f, 0.0f, -W / 2.0f, L, H, 0.02f * W, solid);
        PieceAt(0.0f, 0.0f, W / 2.0f, L, H, 0.02f * W, solid);
        PieceAt(-L / 2.0f, 0.0f, 0.0f, 0.02f * L, H, W, solid);
        PieceAt(L / 2.0f, 0.0f, 0.0f, 0.02f * L, H, W, solid);
        break;
    case 5:
        PieceAt(0.0f, 0.0f, -W / 2.0f, L, H / 3.0f, 0.02f * W, solid);
        PieceAt(0.0f, 0.0f, W / 2.0f, L, H / 3.0f, 0.02f * W, solid);
        break;
    case 6:
        PieceAt(0.0f, 0.0f, -W / 2.0f, L, H / 7.0f, 0.02f * W, solid);
        PieceAt(-L / 2.0f, 0.0f, 0.0f, 0.02f * L, H / 7.0f, W, solid);
        PieceAt(L / 2.0f, 0.0f, 0.0f, 0.02f * L, H / 7.0f, W, solid);
        break;
    default:
        break;
    }
    PieceAt(0.0f, 0.05f * H, 0.0f, L, 0.02f * H, W, solid);
    if (m_bShowLabel) {
        SetGLColor(0.7f, 0.7f, 0.7f);
        // The label plate sits at 0.8 of the height, slightly left of the middle, set in from the
        // edge at +W/2 by the edge gap.
        PieceAt(-0.1f * L, 0.05f * H + 0.75f * H, W / 2.0f - m_fZEdgeGap, 0.2f * L, 0.125f * H, 0.01f, solid);
    }
}

void CPradolPallet::Draw(DrawingView* /*view*/, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    glPushMatrix();
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    // OpenGL applies the last call first: the pallet turns about z, then y, then x, and is moved
    // into place last.
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
    int drawChildren = 1, drawBody = 1;
    RunElementDrawPrologue(
        DWORD(m_nFlags), 0, false, [this] { SaveModelMatrix(); }, [this] { return int(LoadModelMatrix()); },
        &drawChildren, &drawBody);
    if (!drawChildren && !drawBody) {
        // Balances the push above; leaving without it would shift everything drawn afterwards.
        glPopMatrix();
        return;
    }
    // In selection mode a hit is reported under this number, which leads back to the pallet.
    glLoadName(GLuint(m_nNumber));
    const int selected = ApplySelectionColor();
    // Box positions count from zero at the lowest layer, so the load is lifted onto the deck, by
    // 0.1 at height 1.5, and lowered again because the body is drawn from the pallet's foot.
    const float raise = m_fHeight / 15.0f;
    glTranslatef(0.0f, raise, 0.0f);
    // A selected pallet draws its boxes without their own colours, so the selection colour set
    // above stays visible.
    if (drawChildren) DrawBoxes(solid, selected ? 0 : 1);
    glTranslatef(0.0f, -raise, 0.0f);
    if (drawBody) {
        // Set afresh because drawing the boxes may have changed the current colour; the selection
        // colour then overrides it where it applies.
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawBody(solid);
    }
    glPopMatrix();
}
