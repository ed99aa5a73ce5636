/*
 * Moves folding containers on and off the cart by pointer, through three separate stores: two
 * lists and a single slot. Each store has its own put, which checks the type first and answers 0
 * on refusal, and its own take, which gives back null when nothing is there. The sheet and the
 * parameter list start from the part store's rows or add to them.
 */
#include "devices/loads/sinks/GLCart.h"

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/loads/pallets/GLOricon.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

KX_IMPLEMENT_SERIAL(CGLCart, CGLPartStore, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kCartPopup = 66;
constexpr float kCartEntrySpace = 10.0f;

const AddDeviceOperation kAddCart(33191, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLCart(p.x, p.y, p.z, p.name, p.number, p.document);
});

CGLOricon* AsOricon(CGLElement* load) { return load ? DynamicDownCast<CGLOricon>(load) : nullptr; }

CGLElement* TakeTail(CObList& list) {
    // RemoveTail needs a non-empty list, so the empty case is answered here for both lists.
    if (list.IsEmpty()) return nullptr;
    return static_cast<CGLElement*>(list.RemoveTail());
}

} // namespace

// The store's defaults once more (the cart has no defaults of its own), then the placement.
CGLCart::CGLCart(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    // Runs before the assignments below so that the cart's own values win over the defaults.
    CGLPartStore::Init();
    SetPosition(x, y, z);
    m_nNumber = number;
    m_strName = name;
    m_pDocument = document;
    m_fEntrySpace = kCartEntrySpace;
    m_pLoad = nullptr;
}

BOOL CGLCart::AcceptLoad(CGLElement* load) {
    CGLOricon* oricon = AsOricon(load);
    // Only this way in demands an empty container; the held list and the single slot also take
    // filled ones.
    if (!oricon || !oricon->IsEmpty()) return 0;
    m_lstChildren.AddTail(oricon);
    return 1;
}

int CGLCart::AddHeldOricon(CGLElement* load) {
    CGLOricon* oricon = AsOricon(load);
    if (!oricon) return 0;
    m_lstChildren2.AddTail(oricon);
    return 1;
}

int CGLCart::SetSingleOricon(CGLElement* load) {
    CGLOricon* oricon = AsOricon(load);
    // An occupied slot refuses the newcomer, so the load already held is not lost.
    if (!oricon || m_pLoad) return 0;
    m_pLoad = oricon;
    return 1;
}

// Last in, first out: after adding A then B, the calls return B, A, then null.
CGLElement* CGLCart::TakeLastHeldOricon() { return TakeTail(m_lstChildren2); }

CGLElement* CGLCart::TakeSingleOricon() {
    CGLElement* load = m_pLoad;
    // Clearing the slot lets the next SetSingleOricon succeed.
    m_pLoad = nullptr;
    return load;
}

CGLElement* CGLCart::TakeLastChildOricon() { return TakeTail(m_lstChildren); }

// ---- Sheet, parameters and menu ------------------------------------------------------------------

int CGLCart::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Cart", "Cart");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
    AddStoreRows(b);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

void CGLCart::BuildParameterList(CPtrList* list) {
    CGLPartStore::BuildParameterList(list);
    // The removals work on rows the store has just added, so they must follow its call.
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
}

void CGLCart::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kCartPopup); }
