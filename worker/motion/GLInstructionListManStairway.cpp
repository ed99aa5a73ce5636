// The inline keywords of the worker's walks that the dispatcher compares itself: the stairway leg of
// a floor change, the three walks to a stock location where the worker picks, and the cart that the
// worker takes ("LOAD_CART") and puts down ("UNLOAD_CART"); also taking a finished folding
// container from a cart. A walk ends in the step machine, which climbs the stairway or runs the
// keyword's work at the location when the worker arrives.
//
// Each answers 1 (started or done) or 0 (failed: the dispatcher logs a command error and the script
// goes on; quietly when a floor change was queued in front of the instruction).
#include "core/Message.h"
#include "core/TextHelpers.h"
#include "devices/loads/sinks/GLCart.h"
#include "fw/ObListObject.h"
#include "worker/GLInstructionListMan.h"
#include "worker/motion/ManFloorMoveManager.h"

namespace {

using Worker = CGLInstructionListMan;
constexpr int kDone = 1, kFailed = 0;

bool CarriesAnything(Worker& w) { return w.GetCarriedObject() != nullptr; }

int GotoFloorThroughStairway(Worker& w, CMessage* instruction) {
    float x = 0, y = 0, z = 0;
    if (PrepareStairwayMove(&w, instruction, w.m_strTargetName, w.m_nClimbFloor, x, y, z, w.m_climbAction) < 0)
        return kFailed;
    w.WalkToPoint(x, y, z, x, y, z);
    w.m_nState = 2;
    return kDone;
}

// The three walks to a stock location where the worker picks.
int WalkToPickingLocation(Worker& w, CMessage* instruction) {
    const CString& keyword = w.m_strCommand;
    const CString location = w.GetArgumentString(instruction, "Location", -1);
    const CString name = w.GetArgumentString(instruction, "Device", -1);
    if (name.IsEmpty()) return kFailed;
    CGLElement* device = w.FindDeviceByName(name);
    if (!device) return kFailed;
    if (w.StartFloorChangeIfNeeded(device, instruction)) return kFailed;
    if (keyword == "PICKUP_LOCATION_WITH_PICKING_INFO" && CarriesAnything(w)) return kFailed;
    w.m_strTargetName = name;
    instruction->SetString("Device", name);
    int bank = 0, bay = 0, level = 0;
    ParseBankBayLevel(location, bank, bay, level);
    if (keyword == "PICKUP_LOCATION_WITH_PICKING_INFO") {
        w.m_strPickingInfoVar = instruction->GetString("PickingInfo");
    } else {
        w.m_strPickingInfoListVar = instruction->GetString("PickingInfoList");
        w.m_strPickingResultListVar = instruction->GetString("ResultList");
        if (keyword == "PICKUP_PRODUCTS_FROM_LOCATION_TO_PALLET")
            w.GetParameters().SetObject(w.m_strPickingResultListVar, new CObListObject);
    }
    w.GoToStockLocation(1, device, nullptr, instruction, bank, bay, level);
    return kDone;
}

int PickupPickingCompleteOriconFromCart(Worker& w, CMessage* instruction) {
    if (CarriesAnything(w)) return kFailed;
    const CString name = w.GetArgumentString(instruction, "Device", -1);
    if (name.IsEmpty()) return kFailed;
    auto* cart = DynamicDownCast<CGLCart>(w.FindDeviceByName(name));
    if (!cart) return kFailed;
    CGLElement* oricon = cart->TakeLastHeldOricon();
    CString status;
    if (w.GetVariableArgument(instruction, "Status", status, 0)) w.GetParameters().SetBool(status, oricon ? 1 : 0);
    if (oricon) {
        oricon->SetStatusValue(0);
        oricon->SetRotation(0.0f, 0.0f, 0.0f);
        w.TakeIntoHand(oricon, 1);
    }
    return kDone;
}

int LoadCart(Worker& w, CMessage* instruction) {
    const CString name = w.GetArgumentString(instruction, "CartDevice", -1);
    CGLElement* device = w.FindDeviceByName(name);
    if (!device) return kFailed;
    if (w.StartFloorChangeIfNeeded(device, instruction)) return kFailed;
    auto* cart = DynamicDownCast<CGLCart>(device);
    if (!cart) return kFailed;
    w.m_strTargetName = name;
    float x = 0, y = 0, z = 0, faceX = 0, faceY = 0, faceZ = 0;
    cart->GetSidePoint(&x, &y, &z);
    cart->GetPosition(&faceX, &faceY, &faceZ);
    w.WalkToPoint(x, y, z, faceX, faceY, faceZ);
    return kDone;
}

// Only a cart is put down: any other carried object stays where it is and the instruction fails.
int UnloadCart(Worker& w, CMessage* instruction) {
    auto* cart = DynamicDownCast<CGLCart>(w.GetCarriedObject());
    if (!cart) return kFailed;
    // The cart stands where it stood under the worker, on the worker's floor: its world origin
    // becomes its position. A cart's own position point is its part store's, half a cart from the
    // origin, so putting it down there would move it by half its length and width every time.
    float x = 0, y = 0, z = 0;
    cart->GetWorldPosition(&x, &y, &z);
    w.TakeCarriedObject();
    cart->SetParent(nullptr);
    w.GetParameters().SetString(instruction->GetString("CartDevice"), cart->GetName());
    cart->SetStatusValue(1);
    cart->SetX(x);
    cart->SetY(y);
    cart->SetZ(z);
    cart->SetFloor(w.GetFloor());
    cart->SetRotation(w.GetXRotation(), w.GetYRotation() - 90.0f, w.GetZRotation());
    return kDone;
}

struct InlineKeyword {
    const char* keyword;
    int (*run)(Worker&, CMessage*);
};
const InlineKeyword kKeywords[] = {
    {"GOTO_FLOOR_THROUGH_STAIRWAY", &GotoFloorThroughStairway},
    {"PICKUP_LOCATION_WITH_PICKING_INFO", &WalkToPickingLocation},
    {"PICKUP_PRODUCTS_FROM_LOCATION_TO_ORICON", &WalkToPickingLocation},
    {"PICKUP_PRODUCTS_FROM_LOCATION_TO_PALLET", &WalkToPickingLocation},
    {"PICKUP_PICKING_COMPLETE_ORICON_FROM_CART", &PickupPickingCompleteOriconFromCart},
    {"LOAD_CART", &LoadCart},
    {"UNLOAD_CART", &UnloadCart},
};

}  // namespace

int CGLInstructionListMan::RunStairwayAndCartKeyword(CMessage* instruction, int& known) {
    for (const InlineKeyword& k : kKeywords) {
        if (m_strCommand != k.keyword) continue;
        known = 1;
        return k.run(*this, instruction);
    }
    return 0;
}
