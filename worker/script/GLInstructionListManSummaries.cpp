// What the worker carries, in summary texts: the load summary of a selected load, the contents
// text of the work log, the product and destination texts, the walk target texts; the counts the
// worker passes on to its loads; the pre-picking marks; the 3DS figure and the picking pattern.
#include "core/CollectionRoutines.h"
#include "core/GL3DSGraphic.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "logic/picking/PickingColumnMap.h"
#include "logic/picking/PickingPatternInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

// Every load of the first carried list, then the load in hand.
template <class F>
void ForEachCarried(CObList& carried, CGLElement* held, F f) {
    for (CObject* o : carried) f(static_cast<CGLElement*>(o));
    if (held) f(held);
}

template <class F>
int SumCarried(CObList& carried, CGLElement* held, F f) {
    int total = 0;
    ForEachCarried(carried, held, [&](CGLElement* load) { total += f(load); });
    return total;
}

}  // namespace

// ---- Counts and lists passed on to the carried loads -----------------------------------------------

void CGLInstructionListMan::ForEachChildList(CMapStringToPtr* map1, CMapStringToPtr* map2, int mode) {
    ForEachCarried(m_lstChildren, m_pLoad, [&](CGLElement* load) { load->ForEachChildList(map1, map2, mode); });
}

int CGLInstructionListMan::SumInstructionValue() {
    return SumCarried(m_lstChildren, m_pLoad, [](CGLElement* load) { return load->SumInstructionValue(); });
}

int CGLInstructionListMan::CheckChildren() {
    return SumCarried(m_lstChildren, m_pLoad, [](CGLElement* load) { return load->CheckChildren(); });
}

int CGLInstructionListMan::CountChildren(int flag) {
    return SumCarried(m_lstChildren, m_pLoad, [flag](CGLElement* load) { return load->CountChildren(flag); });
}

void CGLInstructionListMan::AddProductCode(CMapStringToPtr* map) {
    ForEachCarried(m_lstChildren, m_pLoad, [&](CGLElement* load) { load->AddProductCode(map); });
}

// ---- Summary texts -------------------------------------------------------------------------------

CString CGLInstructionListMan::BuildLoadSummary(CGLElement* load) {
    CMapStringToPtr products(10), names(10), destinations(10);
    load->ForEachChildList(&products, &names, 0);
    load->AddProductCode(&destinations);
    return FormatString("%d,%d,%d,%s,%s,%s", load->CountChildren(0), load->CheckChildren(),
                        load->SumInstructionValue(), JoinMapKeys(destinations).c_str(), JoinMapKeys(names).c_str(),
                        JoinMapKeysWrapped(products).c_str());
}

void CGLInstructionListMan::UpdateSelectedLoadText(const CString& barcode, int level) {
    // Only looked at: the load stays where it is.
    CGLElement* load = FindLoadAt(level < 1 ? 2 : level, barcode, 0, 0);
    if (!load) return;
    m_strSelectedLoadSummary = BuildLoadSummary(load);
    m_nSelectedLoadPieces = load->CountChildren(1);
}

void CGLInstructionListMan::GetProductsText(CString& text) {
    CMapStringToPtr products(10), names(10);
    ForEachChildList(&products, &names, 0);
    text = JoinMapKeys(names) + "," + JoinMapKeysWrapped(products);
}

void CGLInstructionListMan::GetDestinationsText(CString& text) {
    CMapStringToPtr destinations(10);
    AddProductCode(&destinations);
    text = JoinMapKeys(destinations);
}

CString CGLInstructionListMan::FormatContentsText() {
    CString destinations, products;
    GetDestinationsText(destinations);
    GetProductsText(products);
    return FormatString("%d,%d,%d,%s,%s", CountCarriedPieces(), CheckChildren(), SumInstructionValue(),
                        destinations.c_str(), products.c_str());
}

void CGLInstructionListMan::BuildLocationTargetText(int bank, int bay, int level) {
    CString rackName, group;
    // The stock the walk goes to is the target the walk was started for.
    if (auto* stock = DynamicDownCast<CGLStock>(FindDeviceByName(m_strTargetName)))
        if (auto* rack = DynamicDownCast<CGLRack>(stock->FindRackByBankBay(bank, bay))) {
            rackName = rack->GetName();
            group = rack->GetGroupName();
        }
    m_strWalkTargetText = FormatString("%d-%d-%d|%s|%s", bank, bay, level, rackName.c_str(), group.c_str());
}

void CGLInstructionListMan::BuildPairTargetText(const CString& first, const CString& second) {
    m_strWalkTargetText = first + "|" + second;
}

// ---- Loads ---------------------------------------------------------------------------------------

void CGLInstructionListMan::ApplyPrePickingMarks(CGLElement* load) {
    if (!m_bPrePickingMarks || !load) return;
    if (m_strPrePickBarcode == "::SELF_NAME") m_strPrePickBarcode = load->GetName();
    if (!m_strPrePickBarcode.IsEmpty()) load->SetBarcode(m_strPrePickBarcode);
    if (!m_strPrePickDestination.IsEmpty()) load->SetDestination(m_strPrePickDestination);
    if (!m_strPrePickShiwakeCode.IsEmpty()) load->SetShiwakeCode(m_strPrePickShiwakeCode);
    if (!m_strPrePickTraceCode.IsEmpty()) load->SetTraceCode(m_strPrePickTraceCode);
}

CGLElement* CGLInstructionListMan::FindCarriedLoad(const CString& barcode, int level) {
    return FindLoadAt(level, barcode, 0, 0);
}

// ---- The 3DS figure and the picking pattern -------------------------------------------------------

int CGLInstructionListMan::ReplaceFigureModel(int count, CString* arguments) {
    if (count != 1 || !arguments) return count - 1;
    delete m_p3DSGraphic;
    m_p3DSGraphic = new CGL3DSGraphic(m_f3DSPosX, m_f3DSPosY, m_f3DSPosZ, GetName(), 0, m_pDocument);
    m_p3DSGraphic->SetParent(this);
    const int result = m_p3DSGraphic->LoadFile(arguments[0]);
    m_p3DSGraphic->SetScale(GetScaleX() * 0.001f, GetScaleZ() * 0.001f, GetScaleY() * 0.001f);
    m_p3DSGraphic->SetXRotation(m_f3DSRotX);
    m_p3DSGraphic->SetYRotation(m_f3DSRotY);
    m_p3DSGraphic->SetZRotation(m_f3DSRotZ);
    return result;
}

static_assert(CGLInstructionListMan::kColumnMapSize == kPickingColumnCount);

void CGLInstructionListMan::SetPickingPattern(CPickingPatternInfo* pattern) {
    if (pattern != m_pPickingPatternInfo) delete m_pPickingPatternInfo;
    m_pPickingPatternInfo = pattern;
    // Every field in its own column, then the pattern's columns.
    for (int i = 0; i < kColumnMapSize; ++i) m_nPickingColumnMap[i] = i;
    if (pattern) GetPickingColumnMap(m_nPickingColumnMap, pattern);
}
