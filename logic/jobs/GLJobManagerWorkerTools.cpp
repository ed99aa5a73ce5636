// CGLJobManager: the tools its workers carry (pallets, bara pallets, carts, picking carts and
// oricons by the manager's cart form), and whether a worker's form and tool fit the manager.
#include "logic/jobs/GLJobManager.h"

#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "worker/GLInstructionListMan.h"

namespace {

// The pallet forms of cart forms 0 .. 4, and the carrier kinds of bara pallets of forms 5 .. 7.
constexpr int kPalletFormOfCart[5] = {0, 1, 3, 5, 6};
constexpr int kCartFormCount = 10;

enum class ToolClass { Pallet, BaraPallet, PickingCart, Oricon };

ToolClass ToolClassOfCartForm(int cartForm) {
    if (cartForm >= 5 && cartForm <= 7) return ToolClass::BaraPallet;
    if (cartForm == 8) return ToolClass::PickingCart;
    if (cartForm == 9) return ToolClass::Oricon;
    return ToolClass::Pallet;
}

// The load the worker carries: in its hand, else at the head of its carried lists.
CGLElement* CarriedLoadOf(CGLElement* worker) {
    if (auto* man = DynamicDownCast<CGLInstructionListMan>(worker)) return man->GetCarriedObject();
    return worker ? worker->GetLoad() : nullptr;
}

// Whether the load is a tool, and its cart form (-1 when none fits it).
bool CartFormOfTool(CGLElement* load, int& cartForm) {
    cartForm = -1;
    if (DynamicDownCast<CGLPickingCart>(load)) {
        cartForm = 8;
        return true;
    }
    if (DynamicDownCast<CGLOricon>(load)) {
        cartForm = 9;
        return true;
    }
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(load)) {
        const int kind = bara->GetCarrierForm();
        cartForm = kind == CGLPalletOfBara::CARRIER_THREE_SIDED_CART  ? 6
                   : kind == CGLPalletOfBara::CARRIER_TWO_SIDED_CART ? 7
                                                                     : 5;
        return true;
    }
    if (auto* pallet = DynamicDownCast<CGLPallet>(load)) {
        for (int code = 0; code < 5; ++code)
            if (pallet->GetForm() == kPalletFormOfCart[code]) cartForm = code;
        return true;
    }
    return false;
}

// A new tool of the cart form for the worker: sized and coloured by the manager, the worker its
// parent, in the document; the caller hands it over. An initial tool (the one a worker gets when
// it joins) carries the manager's destination and the kept-in-hand mark.
CGLElement* MakeWorkerTool(CGLJobManager& manager, CGLElement* worker, int cartForm, bool initial) {
    CKorvexDoc* doc = manager.GetDocument();
    const bool known = cartForm >= 0 && cartForm < kCartFormCount;
    const ToolClass kind = known ? ToolClassOfCartForm(cartForm) : ToolClass::Pallet;
    const char* prefix = initial                          ? "PALLET_OF_BARA_"
                         : kind == ToolClass::Pallet      ? "PALLET_"
                         : kind == ToolClass::BaraPallet  ? "PALLET_OF_BARA_"
                         : kind == ToolClass::PickingCart ? CGLPickingCart::kNamePrefix
                                                          : "ORICON_";
    CString name;
    const int number = doc ? doc->MakeUniqueName(prefix, name) : 0;
    CGLElement* tool = nullptr;
    switch (kind) {
    case ToolClass::Pallet: {
        auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, name, number, doc, worker);
        if (known) pallet->SetForm(kPalletFormOfCart[cartForm]);
        tool = pallet;
        break;
    }
    case ToolClass::BaraPallet: {
        auto* bara = new CGLPalletOfBara(0.0f, 0.0f, 0.0f, name, number, doc, worker);
        bara->SetCarrierForm(cartForm - 5);
        if (cartForm == 5) bara->SetForm(0);
        else if (initial) bara->SetForm(manager.GetForm());
        tool = bara;
        break;
    }
    case ToolClass::PickingCart:
        tool = new CGLPickingCart(0.0f, 0.0f, 0.0f, name, number, doc, worker);
        break;
    case ToolClass::Oricon:
        tool = new CGLOricon(0.0f, 0.0f, 0.0f, name, number, doc, worker);
        break;
    }
    tool->SetBarcode(CString());
    tool->SetDocument(doc);
    tool->SetDimensions(manager.GetToolLength(), manager.GetToolWidth(), manager.GetToolHeight());
    tool->SetColor1(manager.GetColor2Red(), manager.GetColor2Green(), manager.GetColor2Blue());
    tool->SetColor2(manager.GetColor3Red(), manager.GetColor3Green(), manager.GetColor3Blue());
    tool->SetStatusValue(0);
    tool->SetBankBayLevel(0, 0, 0);
    tool->SetParent(worker);
    if (initial) {
        tool->SetDestination(manager.GetDestination());
        tool->SetFlags(tool->GetFlags() | 0x100);
    }
    if (doc) doc->AddElement(tool, FALSE);
    return tool;
}

} // namespace

void CGLJobManager::GiveWorkerInitialTool(CGLElement* worker) {
    auto* man = DynamicDownCast<CGLInstructionListMan>(worker);
    if (!man) return;
    CGLElement* tool = MakeWorkerTool(*this, man, m_nCartForm, true);
    if (m_nCartForm == 9) man->AcceptLoad(tool);
    else man->TakeIntoHand(tool, 0);
    tool->SetX(0.1f);
}

void CGLJobManager::CreateCarriedLoad(CGLElement* worker, int inHand, int cartForm) {
    auto* man = DynamicDownCast<CGLInstructionListMan>(worker);
    if (!man || cartForm < 0 || cartForm >= kCartFormCount) return;
    CGLElement* tool = MakeWorkerTool(*this, man, cartForm, false);
    if (inHand) man->TakeIntoHand(tool, 0);
    else man->AcceptLoad(tool);
    tool->SetX(0.1f);
}

void CGLJobManager::CheckWorkerForm(CGLElement* worker, int& formMatches, int& toolMatches) {
    formMatches = worker && worker->GetForm() == m_nManForm ? 1 : 0;
    int cartForm = -1;
    const bool hasTool = CartFormOfTool(CarriedLoadOf(worker), cartForm);
    if (!m_bWithCartMan) toolMatches = hasTool ? 0 : 1;
    else toolMatches = hasTool && cartForm >= 0 && cartForm == m_nCartForm ? 1 : 0;
}

void CGLJobManager::GetFormSettings(int& form, int& withCart, int& cartForm) {
    form = m_nManForm;
    withCart = m_bWithCartMan;
    cartForm = m_nCartForm <= 4 ? m_nCartForm : 5 + m_nCartFormExtra;
}

void CGLJobManager::ClassifyWorkerTool(CGLElement* worker, int& form, int& hasTool, int& cartForm) {
    form = worker ? worker->GetForm() : 0;
    hasTool = CartFormOfTool(CarriedLoadOf(worker), cartForm) ? 1 : 0;
}
