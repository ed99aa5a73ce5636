/*
 * Carries loads in two lists: m_lstChildren for loads laid out on the deck and m_lstChildren2 for
 * stock, which takes no place there. AcceptLoad sorts an arrival by type: a carton may go on into
 * the load it is addressed to, while other boxes and pallets go to PlaceLoad. PlaceLoad works with
 * row, depth and layer cursors that persist between calls, and Repack starts them afresh and
 * places the same loads again. Serialize stores these cursors and reads older records according to
 * their version. Labels and pending entries belong to the pallet and are deleted with it.
 */
#include "devices/loads/pallets/GLPalletOfBara.h"

#include <algorithm>
#include <memory>

#include "core/CollectionRoutines.h"
#include "core/DummyBox.h"
#include "core/ElementGeometry.h"
#include "core/ElementUtil.h"
#include "core/InstanceCounters.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/boxes/GeneralDialogPage7.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "wms/LabelInfoOfOneHome.h"

KX_IMPLEMENT_SERIAL(CGLPalletOfBara, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr float kDeckMargin = 1.0f / 30.0f;
// Added after each load in a row and between rows. Layers are stacked without a gap.
constexpr float kGap = 0.02f;

} // namespace

CGLPalletOfBara::CGLPalletOfBara() { CGLPalletOfBara::Init(); }

CGLPalletOfBara::CGLPalletOfBara(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                                 CGLElement* parent) {
    CGLPalletOfBara::Init();
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
    m_pParent = parent;
}

// While the document is closing, the parent and the loads are left alone. Otherwise the loads move
// to a local list and both members are emptied first, so that nothing RemoveElement sets off can
// find them on a pallet that is being destroyed. Labels and pending entries are deleted in either
// case.
CGLPalletOfBara::~CGLPalletOfBara() {
    CGLPalletOfBara::DestroyProperties();
    DeleteObListAndItems(m_pPendingList);
    m_pPendingList = nullptr;
    if (m_pDocument && !m_pDocument->IsClosing()) {
        if (m_pParent) {
            m_pParent->RemoveReference(this);
            m_pParent = nullptr;
        }
        CObList loads;
        loads.AddTail(m_lstChildren);
        loads.AddTail(m_lstChildren2);
        m_lstChildren.RemoveAll();
        m_lstChildren2.RemoveAll();
        for (CObject* o : loads) {
            auto* load = static_cast<CGLElement*>(o);
            load->SetParent(nullptr);
            m_pDocument->RemoveElement(load, 1);
        }
    }
    for (CObject* o : m_listLabelInfos) delete o;
    m_listLabelInfos.RemoveAll();
}

void CGLPalletOfBara::ResetGrid() {
    m_fLayerBase = 0.0f;
    m_fHeightSpace = m_fHeight;
    m_fRowCursor = m_fLength * kDeckMargin;
    m_fDepthCursor = m_fWidth * kDeckMargin;
    m_fRowSpace = m_fLength - m_fLength * kDeckMargin;
    m_fDepthSpace = m_fWidth - m_fWidth * kDeckMargin;
}

int CGLPalletOfBara::Init() {
    m_nPalletVersion = kCurrentVersion;
    // The size has to be set before ResetGrid, which works out the cursors and spaces from it.
    SetDimensions(1.0f, 1.0f, 1.0f);
    m_fEntrySpace = 10.0f;
    m_fLayerHeight = m_fRowDepth = 0.0f;
    ResetGrid();
    SetSelected(0);
    m_bGrouped = 0;
    SetColor1(0.4f, 0.8f, 0.3f);
    SetColor2(0.8f, 0.8f, 0.8f);
    SetColor3(0.5f, 0.5f, 0.5f);
    m_nLoadInfo = m_bDrawChildOricon = m_nMaxCountByPiece = m_nStockDisplayCount = 0;
    m_nSpareValue = m_bBatchLast = m_nPickState = m_nArchiveValue = m_bLimit = m_bHoldsContainers = 0;
    m_nGroupNumber = m_nForm2 = m_nMarkValue = m_nPurpose = m_nStateFlags = m_nMaxOfAccess = 0;
    m_fMaxVolume = 0.0f;
    m_strBunkiCode = m_strRouteInfo = m_strShiwakeCode = m_strGroupText = m_strSubCode = "";
    m_strBatchID = m_strNote = m_strLoadingPosition = m_strLocationDivision = "";
    m_strKenpinKubun = m_strKubun1 = m_strKubun3 = m_strDestBarcode = "";
    for (CString& text : m_astrCategoryText) text = "";
    m_mapAttributes.RemoveAll();
    m_mapTraceCodes.RemoveAll();
    m_listMarks.RemoveAll();
    m_bAutoColorByName = 1;
    return 0;
}

BOOL CGLPalletOfBara::Reset() {
    CObList placed;
    placed.AddTail(m_lstChildren);
    for (CObject* o : placed) {
        auto* load = static_cast<CGLElement*>(o);
        // The loop runs over a copy because the carrier is normally this pallet, and its
        // RemoveReference may change m_lstChildren on the way.
        if (CGLElement* carrier = load->GetParent()) carrier->RemoveReference(load);
    }
    m_lstChildren.RemoveAll();
    CObList stock;
    stock.AddTail(m_lstChildren2);
    m_lstChildren2.RemoveAll();
    for (CObList* list : {&placed, &stock})
        for (CObject* o : *list) {
            auto* load = static_cast<CGLElement*>(o);
            load->SetParent(nullptr);
            if (m_pDocument) m_pDocument->RemoveElement(load, 0);
            else delete load;
        }
    ResetGrid();
    m_nPurpose = 0;
    m_assignedProducts.clear();
    m_mapAttributes.RemoveAll();
    m_nStateFlags = 0;
    return 1;
}

// Adds just the limit flag to what the base class copies, and only for a target of this type.
// Loads and grid cursors are not handed over here.
void CGLPalletOfBara::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    if (auto* pallet = DynamicDownCast<CGLPalletOfBara>(target)) pallet->m_bLimit = m_bLimit;
}

CGLElement* CGLPalletOfBara::CreateInstance() {
    auto* pallet = new CGLPalletOfBara;
    NameNewElementInstance(pallet, kNamePrefix);
    return pallet;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLPalletOfBara::Serialize(CArchive& ar) {
    // The order of the fields is the record format. A new field goes at the end, with a higher
    // kCurrentVersion and a read that is guarded by the version; otherwise the fields after it are
    // read from the wrong place in existing records. A version 10 record, for example, is read up
    // to m_strDestBarcode, and m_nArchiveValue keeps its value.
    CGLElement::Serialize(ar);
    if (!UsesCurrentRecordLayout(ar)) return;  // older files hold the element's record alone
    if (ar.IsStoring()) {
        m_nPalletVersion = kCurrentVersion;
        ar << int32_t(m_nPalletVersion) << int32_t(m_bLimit);
        ar << m_fRowCursor << m_fLayerBase << m_fDepthCursor << m_fRowSpace << m_fHeightSpace << m_fDepthSpace;
        ar << m_fRowDepth << m_fLayerHeight;
        ar << int32_t(m_nGroupNumber) << m_strLoadingPosition << m_strLocationDivision;
        SerializeObList(ar, m_listLabelInfos);
        ar << m_strBatchID << m_strKenpinKubun << m_strDestBarcode << int32_t(m_nArchiveValue);
        ar << m_strKubun1 << m_strKubun3;
        // A missing list is written as an empty one, and reading turns an empty list back into
        // null, so the record needs no extra flag.
        CObList empty;
        SerializeObList(ar, m_pPendingList ? *m_pPendingList : empty);
        ar << int32_t(m_nMarkValue) << m_strSubCode << int32_t(m_bBatchLast) << int32_t(m_nPickState);
        for (const CString& text : m_astrCategoryText) ar << text;
        ar << int32_t(m_nForm2) << m_strGroupText << m_fMaxVolume << int32_t(m_nMaxCountByPiece);
        ar << int32_t(m_bDrawChildOricon);
        SerializeStringList(ar, m_listMarks);
        ar << int32_t(m_nPurpose) << int32_t(m_nLoadInfo) << m_strRouteInfo << m_strBunkiCode;
        ar << int32_t(m_bAutoColorByName) << int32_t(m_nStateFlags) << m_strShiwakeCode << m_strNote;
        return;
    }
    const int v = ReadRecordInt(ar);  // the member keeps the current version
    m_bLimit = ReadRecordInt(ar);
    ar >> m_fRowCursor >> m_fLayerBase >> m_fDepthCursor >> m_fRowSpace >> m_fHeightSpace >> m_fDepthSpace;
    ar >> m_fRowDepth >> m_fLayerHeight;
    if (v > 2) m_nGroupNumber = ReadRecordInt(ar);
    // Older records: the cart flag, a dropped value with the old form codes, and colour 2.
    if (v > 3 && v < 17 && ReadRecordInt(ar) != 0) m_nForm2 = CARRIER_THREE_SIDED_CART;
    if (v > 4 && v < 17) {
        // The value is read and dropped only to move on to the next field. The old form code 3
        // becomes 1 and other codes become 0.
        ReadRecordInt(ar);
        m_nForm = m_nForm == 3 ? 1 : 0;
    }
    if (v > 5 && v < 17) {
        float r = 0, g = 0, b = 0;
        ar >> r >> g >> b;
        SetColor2(r, g, b);
    }
    if (v > 6) {
        ar >> m_strLoadingPosition >> m_strLocationDivision;
        CObList labels;
        SerializeOwnedObList(ar, labels, RUNTIME_CLASS(CLabelInfoOfOneHome));
        // The old labels are deleted only after the new ones have been read, so an exception
        // during the read leaves the pallet's labels as they were.
        for (CObject* o : m_listLabelInfos) delete o;
        m_listLabelInfos.RemoveAll();
        m_listLabelInfos.AddTail(labels);
    }
    if (v > 7) ar >> m_strBatchID;
    if (v > 8) ar >> m_strKenpinKubun;
    if (v > 9) ar >> m_strDestBarcode;
    if (v > 10) m_nArchiveValue = ReadRecordInt(ar);
    if (v > 11) ar >> m_strKubun1 >> m_strKubun3;
    if (v > 12) {
        // The pallet owns the entries; a failed read deletes those it took.
        auto list = std::make_unique<CObList>();
        SerializeOwnedObList(ar, *list);
        DeleteObListAndItems(m_pPendingList);
        // An empty list stays with the unique_ptr and is deleted by it. Only a filled one is
        // released to the pallet.
        m_pPendingList = list->IsEmpty() ? nullptr : list.release();
    }
    if (v > 13) m_nMarkValue = ReadRecordInt(ar);
    if (v > 14) {
        ar >> m_strSubCode;
        m_bBatchLast = ReadRecordInt(ar);
        m_nPickState = ReadRecordInt(ar);
    }
    if (v > 15)
        for (CString& text : m_astrCategoryText) ar >> text;
    if (v > 16) m_nForm2 = ReadRecordInt(ar);
    if (v > 17) ar >> m_strGroupText;
    if (v > 18) {
        ar >> m_fMaxVolume;
        m_nMaxCountByPiece = ReadRecordInt(ar);
    }
    if (v > 19) m_bDrawChildOricon = ReadRecordInt(ar);
    if (v > 20) SerializeStringList(ar, m_listMarks);
    if (v > 21) m_nPurpose = ReadRecordInt(ar);
    if (v > 22) {
        m_nLoadInfo = ReadRecordInt(ar);
        ar >> m_strRouteInfo >> m_strBunkiCode;
    }
    if (v > 23) m_bAutoColorByName = ReadRecordInt(ar);
    if (v > 24) {
        m_nStateFlags = ReadRecordInt(ar);
        ar >> m_strShiwakeCode >> m_strNote;
    }
    if (auto* document = RecordDocument(ar)) m_pDocument = document;
    // Runs after the flag and the stored colours have been read. Records up to version 23 have no
    // flag, so the value set before the read decides.
    if (m_bAutoColorByName) ApplyColorByName();
    UpdateStockDisplayCount();
}

// ---- Acceptance and the deck grid ------------------------------------------------------------------

CGLPalletOfBara* CGLPalletOfBara::AsFoldingContainer(CGLElement* element) {
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(element);
    return pallet && pallet->IsFoldingContainer() ? pallet : nullptr;
}

// The empty destination is tested separately because FindLoadByBarcode would match it with a load
// that has no barcode. A carton whose destination is not among the placed loads goes to AddCarton.
// m_bModified is set even when the load is refused in the end.
BOOL CGLPalletOfBara::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    m_bModified = 1;
    int result = 0;
    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(load)) {
        const CString destination = carton->GetDestination();
        CGLElement* target = destination.IsEmpty() ? nullptr : FindLoadByBarcode(destination);
        // The carton goes on into the load it is addressed to (which tells the carriers itself).
        if (target) return target->AcceptLoad(carton);
        result = AddCarton(carton);
    } else if (DynamicDownCast<CGLBox>(load) || DynamicDownCast<CGLPalletOfBara>(load)) {
        // A folding container refused by the grid stays the offerer's: the refusal is answered.
        result = PlaceLoad(load);
    } else {
        return 0;
    }
    return result;
}

// Without a match for the barcode, or at depth 0, the load is accepted whole. Otherwise its
// children are offered to the match, one level deeper for each step of depth. They are collected
// in a local list first, so the loop does not depend on what happens to the load's own lists.
// After this the answer is 1 even if a child was refused.
BOOL CGLPalletOfBara::AcceptLoadList(CGLElement* load, int depth) {
    if (!load) return 0;
    const CString barcode = load->GetBarcode();
    CGLElement* target = nullptr;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2}) {
        for (CObject* o : *list) {
            auto* candidate = static_cast<CGLElement*>(o);
            if (DynamicDownCast<CDummyBox>(candidate)) continue;
            if (candidate->GetBarcode() == barcode) {
                target = candidate;
                break;
            }
        }
        if (target) break;
    }
    if (!target || depth <= 0) return AcceptLoad(load);
    CObList offered;
    offered.AddTail(*load->GetChildList());
    offered.AddTail(*load->GetChildList2());
    for (CObject* o : offered) {
        auto* child = static_cast<CGLElement*>(o);
        if (DynamicDownCast<CDummyBox>(child)) continue;
        if (depth - 1 > 0) target->AcceptLoadList(child, depth - 1);
        else target->AcceptLoad(child);
    }
    return 1;
}

// Fills a row along the length, then the next row across the width, then the next layer. On an
// empty 1.2 deck with loads 0.4 long, the first stands at x -0.36 and leaves a row space of 0.78,
// the second stands at 0.06 and leaves 0.36, and the third needs 0.42 and starts a new row with
// the full 1.2. The load's position and parent are changed only once room has been found.
int CGLPalletOfBara::PlaceLoad(CGLElement* load) {
    const float L = m_fLength, W = m_fWidth;
    if (m_lstChildren.IsEmpty()) {
        m_fRowSpace = L;
        m_fDepthSpace = W;
    }
    float h = load->GetHeight();
    // A pallet of this class 1.5 high counts as 0.15, but a folding container counts with its full
    // height.
    if (DynamicDownCast<CGLPalletOfBara>(load) && !AsFoldingContainer(load)) h = h * 0.1f;
    const float l = load->GetLength(), w = load->GetWidth();
    if (!(l + kGap < m_fRowSpace)) {
        const float t = m_fRowDepth + kGap;
        m_fRowDepth = 0.0f;
        m_fRowSpace = L;
        m_fDepthCursor += t;
        m_fDepthSpace -= t;
        m_fRowCursor = L / 30.0f;
        // With a width of 1.0 and loads 0.4 wide, the first change of row leaves a depth space of
        // 0.58, which is enough for 0.42. The second change leaves 0.16, so the next load opens a
        // layer on top of the highest load of this one.
        if (!(w + kGap < m_fDepthSpace)) {
            m_fRowCursor = L / 30.0f;
            m_fDepthCursor = W / 30.0f;
            m_fRowSpace = L;
            m_fDepthSpace = W;
            m_fLayerBase += m_fLayerHeight;
            m_fHeightSpace -= m_fLayerHeight;
            m_fLayerHeight = 0.0f;
            // The height is compared only when a layer begins. On refusal the cursors already
            // stand on the new layer. Without m_bLimit the layers go on upwards and m_fHeightSpace
            // may fall below zero.
            if (!(h < m_fHeightSpace) && m_bLimit) {
                m_fEntrySpace = -1.0f;
                return 0;
            }
        }
    }
    // X and Z are the load's middle measured from the deck's centre, hence the two halves. Y is
    // the base of the layer with no half height added.
    load->SetX(m_fRowCursor + l / 2 - L / 2);
    load->SetZ(m_fDepthCursor + w / 2 - W / 2);
    load->SetY(m_fLayerBase);
    m_fRowCursor += l + kGap;
    m_fRowSpace -= l + kGap;
    m_fRowDepth = std::max(m_fRowDepth, w);
    m_fLayerHeight = std::max(m_fLayerHeight, h);
    load->SetParent(this);
    load->SetStatusValue(0);
    m_lstChildren.AddTail(load);
    if (m_pParent) m_pParent->WriteRecorderData(1, this);
    return 1;
}

void CGLPalletOfBara::Repack() {
    // Only the placed loads are laid out again: the stock is no load on the deck.
    CObList placed;
    placed.AddTail(m_lstChildren);
    // The list must be empty before the loop: PlaceLoad appends to it, so the loads would be
    // listed twice, and it takes an empty list as the sign to open the full row and depth.
    m_lstChildren.RemoveAll();
    m_fLayerHeight = m_fRowDepth = 0.0f;
    ResetGrid();
    // PlaceLoad sets m_fEntrySpace to -1 when it refuses a load. A refusal during repacking is no
    // answer to an arrival, so the old value is put back at the end.
    const float entrySpace = m_fEntrySpace;
    for (CObject* o : placed) {
        auto* load = static_cast<CGLElement*>(o);
        if (!PlaceLoad(load)) {
            // A load that no longer fits keeps its place in the list where it stood.
            load->SetParent(this);
            m_lstChildren.AddTail(load);
        }
    }
    m_fEntrySpace = entrySpace;
}

// With the limit on, this is the height left above the base of the current layer, whatever the
// size of the offered load.
float CGLPalletOfBara::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    return m_bLimit ? m_fHeightSpace : 10.0f;
}

float CGLPalletOfBara::GetSpeed() { return (m_bPower && !m_bStopped) ? m_fSpeed : 0.0f; }

float CGLPalletOfBara::GetLength() { return GetFootprintLengthOf(this, m_fLength, m_fWidth); }

float CGLPalletOfBara::GetWidth() { return GetFootprintWidthOf(this, m_fLength, m_fWidth); }

float CGLPalletOfBara::GetLengthFor(int kind) { return GetFootprintLengthAtOf(this, m_fLength, m_fWidth, float(kind)); }

void CGLPalletOfBara::GetPosition(float* x, float* y, float* z) {
    GetCarriedLoadPoint(this, 1, m_fViewX, m_fViewY, m_fViewZ, x, y, z);
}

void CGLPalletOfBara::GetExitPosition(float* x, float* y, float* z) {
    GetCarriedLoadPoint(this, 2, m_fViewX, m_fViewY, m_fViewZ, x, y, z);
}

void CGLPalletOfBara::GetCenterPosition(float* x, float* y, float* z) {
    GetCarriedLoadPoint(this, 3, m_fViewX, m_fViewY, m_fViewZ, x, y, z);
}

// The three position getters work from the point captured here, so they are only as recent as the
// last call.
void CGLPalletOfBara::UpdateWorldPosition(DrawingView* view) {
    CaptureLoadWorldPosition(m_localMatrix, view, m_fViewX, m_fViewY, m_fViewZ);
}

// ---- Texts, marks and lists ----------------------------------------------------------------------

void CGLPalletOfBara::GetAttribute(int operation, CString key, CString* value) {
    CString scratch;
    AccessStringMap(m_mapAttributes, operation, key, value ? *value : scratch);
}

int CGLPalletOfBara::IsBoxValue(int position) { return IsFlagCharSet(m_strBunkiCode, position); }

int CGLPalletOfBara::SetBoxValue(int position) { return ClearFlagChar(m_strBunkiCode, position); }

int CGLPalletOfBara::SetBoxText(int from, int to) { return FlagTextRangeIsClear(m_strBunkiCode, from, to); }

// Kind 2 is m_strKenpinKubun, not a numbered field. SetKubunText uses the same numbers and ignores
// other kinds, for which this returns an empty text.
CString CGLPalletOfBara::GetKubunText(int kind) {
    switch (kind) {
    case 1: return m_strKubun1;
    case 2: return m_strKenpinKubun;
    case 3: return m_strKubun3;
    default: return CString();
    }
}

void CGLPalletOfBara::SetKubunText(int kind, CString text) {
    switch (kind) {
    case 1: m_strKubun1 = text; break;
    case 2: m_strKenpinKubun = text; break;
    case 3: m_strKubun3 = text; break;
    default: break;
    }
}

CString CGLPalletOfBara::GetTraceCode() { return JoinMapKeys(m_mapTraceCodes); }

void CGLPalletOfBara::SetTraceCode(CString code) { AddTraceCode(m_mapTraceCodes, code); }

// Returns nothing in spite of its name. CGLPallet::AttachChild shows how the pair is used: the
// load's AddProductCode gets an empty map, and the same map then goes to the carrier's
// HasProductCode.
void CGLPalletOfBara::HasProductCode(CMapStringToPtr* map) { AddTraceCodes(m_mapTraceCodes, map); }

void CGLPalletOfBara::AddProductCode(CMapStringToPtr* map) { AddMissingTraceCodes(m_mapTraceCodes, map); }

int CGLPalletOfBara::HasPendingList() { return m_pPendingList && !m_pPendingList->IsEmpty(); }

// Takes ownership of the list object, which is either adopted or deleted once its entries have
// been moved. It must therefore come from new, must not be the pallet's own pending list, and must
// not be used by the caller afterwards.
void CGLPalletOfBara::AppendPendingList(CObList* list) {
    if (!list) return;
    if (!m_pPendingList) {
        m_pPendingList = list;
        return;
    }
    m_pPendingList->AddTail(*list);
    delete list;
}

// Each carrier on the way up adds one to the depth and names itself as the load. PlaceLoad starts
// with 1 at the parent, so a parent of this class passes 2 on to its own.
void CGLPalletOfBara::WriteRecorderData(int depth, CGLElement* /*load*/) {
    if (m_pParent) m_pParent->WriteRecorderData(depth + 1, this);
}

void CGLPalletOfBara::SetCategoryText(int index, CString text) {
    if (index >= 0 && index < 3) m_astrCategoryText[index] = text;
}

CString CGLPalletOfBara::GetCategoryText(int index) {
    return index >= 0 && index < 3 ? m_astrCategoryText[index] : CString();
}

CGLElement* CGLPalletOfBara::RemoveLoadAt(POSITION position) { return RemoveFromList(position, LIST_PLACED); }

// The position must belong to the list named by listKind; a kind other than LIST_STOCK means the
// placed loads. The load keeps its parent pointer and the cursors do not move, so the gap stays
// until the deck is laid out again.
CGLElement* CGLPalletOfBara::RemoveFromList(POSITION position, int listKind) {
    if (!position) return nullptr;
    CObList& list = listKind == LIST_STOCK ? m_lstChildren2 : m_lstChildren;
    auto* load = static_cast<CGLElement*>(list.GetAt(position));
    list.RemoveAt(position);
    return load;
}

// Looks at the placed loads only. Dummies are not skipped, and an empty barcode finds a load
// without one.
CGLElement* CGLPalletOfBara::FindLoadByBarcode(CString barcode) {
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        if (load->GetBarcode() == barcode) return load;
    }
    return nullptr;
}

// Starts at the head, so an empty barcode takes the first load in the list. If nothing matches,
// *out is left as it was.
int CGLPalletOfBara::TakeLoadByBarcode(CGLElement** out, CString barcode) {
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* load = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        if (!barcode.IsEmpty() && load->GetBarcode() != barcode) continue;
        m_lstChildren.RemoveAt(at);
        *out = load;
        return 1;
    }
    return 0;
}

// The two arrays share their index, so the kind returned names the list that the position belongs
// to, as RemoveFromList needs it. An empty barcode is compared like any other here and does not
// match every load.
CGLElement* CGLPalletOfBara::FindLoadByBarcodeInLists(CString barcode, POSITION* position, int* listKind) {
    const int kinds[2] = {LIST_PLACED, LIST_STOCK};
    CObList* lists[2] = {&m_lstChildren, &m_lstChildren2};
    for (int i = 0; i < 2; ++i)
        for (POSITION pos = lists[i]->GetHeadPosition(); pos;) {
            const POSITION at = pos;
            auto* load = static_cast<CGLElement*>(lists[i]->GetNext(pos));
            if (DynamicDownCast<CDummyBox>(load) || load->GetBarcode() != barcode) continue;
            if (position) *position = at;
            if (listKind) *listKind = kinds[i];
            return load;
        }
    return nullptr;
}

CGLElement* CGLPalletOfBara::FindChildByNameMarked(CString name) {
    m_bModified = 1;
    return CGLElement::FindChildByName(name);
}

int CGLPalletOfBara::CountNonCartonLoads() {
    int n = 0;
    for (CObject* o : m_lstChildren)
        if (!DynamicDownCast<CGLBoxOfCarton>(o)) ++n;
    return n;
}

// Only cartons in the stock list are asked. A position shared by several cartons appears several
// times.
void CGLPalletOfBara::CollectLoadingPositions(CStringList& positions) {
    positions.RemoveAll();
    for (CObject* o : m_lstChildren2)
        if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(o)) positions.AddTail(carton->GetLoadingPosition());
}

// The pallet keeps its own copies, so the caller still owns the list and its entries. Passing null
// just clears the labels. The argument must not be m_listLabelInfos itself, as its entries are
// deleted before the copying.
void CGLPalletOfBara::SetLabelInfos(CObList* list) {
    for (CObject* o : m_listLabelInfos) delete o;
    m_listLabelInfos.RemoveAll();
    if (!list) return;
    for (CObject* o : *list)
        if (auto* label = DynamicDownCast<CLabelInfoOfOneHome>(o)) m_listLabelInfos.AddTail(new CLabelInfoOfOneHome(*label));
}

// Whatever the list holds is deleted first, so it must own its entries and must not share them
// with another list. The caller then owns the new copies.
void CGLPalletOfBara::GetLabelInfos(CObList* list) {
    if (!list) return;
    for (CObject* o : *list) delete o;
    list->RemoveAll();
    for (CObject* o : m_listLabelInfos)
        list->AddTail(new CLabelInfoOfOneHome(*static_cast<CLabelInfoOfOneHome*>(o)));
}
