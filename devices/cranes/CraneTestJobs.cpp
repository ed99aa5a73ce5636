// The document's commands that test a stacker crane by hand: a pallet stored in the crane's racks
// ordered out to one of its exits, and the crane's stored pallets deleted. Each acts on the current
// element and does nothing when that is not what the command needs.
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "core/Message.h"
#include "devices/cranes/GLCrane.h"

namespace {

// The crane storing the current element, with the element; null when there is no current element
// or it is not held by a crane.
CGLCrane* CurrentPalletCrane(CKorvexDoc& doc, CGLElement** pallet) {
    *pallet = doc.GetCurrentElement();
    if (!*pallet) return nullptr;
    return DynamicDownCast<CGLCrane>((*pallet)->GetParent());
}

// A work message with the pallet's cell, the type and, for exit >= 0, the exit number.
std::unique_ptr<CMessage> ShippingMessage(CGLElement* pallet, int type, int exit) {
    auto message = std::make_unique<CMessage>();
    message->SetInt("m_nCraneBankDestination", pallet->GetBank());
    message->SetInt("m_nCraneBayDestination", pallet->GetBay());
    message->SetInt("m_nCraneLevelDestination", pallet->GetLevel());
    message->SetInt("m_nMessageType", type);
    if (exit >= 0) message->SetInt("m_nCraneExitNO", exit);
    return message;
}

void ShipToExit1(CKorvexDoc& doc) {
    CGLElement* pallet = nullptr;
    CGLCrane* crane = CurrentPalletCrane(doc, &pallet);
    if (!crane) return;
    auto message = ShippingMessage(pallet, 4, 3);
    message->SetString("m_strPalletDestination", "00");
    message->SetString("m_strPalletReturnDestination", "1");
    message->SetInt("m_nPriority", 0);
    crane->AddJob(std::move(message));
}

void ShipToExit2(CKorvexDoc& doc) {
    CGLElement* pallet = nullptr;
    CGLCrane* crane = CurrentPalletCrane(doc, &pallet);
    if (!crane) return;
    auto message = ShippingMessage(pallet, 1, -1);
    message->SetString("m_strPalletName", pallet->GetName());
    message->SetInt("m_nPriority", 0);
    crane->AddJob(std::move(message));
}

// Exit 1 or 2 of floor 1 to 4: exit number 2 x (floor - 1) + exit.
void ShipToFloorExit(CKorvexDoc& doc, int exit) {
    CGLElement* pallet = nullptr;
    CGLCrane* crane = CurrentPalletCrane(doc, &pallet);
    if (!crane) return;
    auto message = ShippingMessage(pallet, 4, exit);
    message->SetInt("m_nPriority", 0);
    crane->AddJob(std::move(message));
}

const DocumentDeviceCommand kShipToExit1(32834, "托盘从出库口1出库", ShipToExit1);
const DocumentDeviceCommand kShipToExit2(32844, "托盘从出库口2出库", ShipToExit2);

// The command of exit `exit` of floors 1 to 4.
DocumentDeviceCommandFn ToExit(int exit) {
    return [exit](CKorvexDoc& doc) { ShipToFloorExit(doc, exit); };
}
const DocumentDeviceCommand kShipFloor1Exit1(33163, "向1层出口出货", ToExit(1));
const DocumentDeviceCommand kShipFloor2Exit1(33164, "", ToExit(3));
const DocumentDeviceCommand kShipFloor3Exit1(33165, "", ToExit(5));
const DocumentDeviceCommand kShipFloor4Exit1(33166, "", ToExit(7));
const DocumentDeviceCommand kShipFloor1Exit2(33167, "", ToExit(2));
const DocumentDeviceCommand kShipFloor2Exit2(33168, "", ToExit(4));
const DocumentDeviceCommand kShipFloor3Exit2(33169, "", ToExit(6));
const DocumentDeviceCommand kShipFloor4Exit2(33170, "向4层出口2出货", ToExit(8));

// "删除托盘(&l)": the current crane's stored pallets leave the model.
void DeleteStoredPallets(CKorvexDoc& doc) {
    if (auto* crane = DynamicDownCast<CGLCrane>(doc.GetCurrentElement())) crane->DeleteStoredLoads();
}
const DocumentDeviceCommand kDeleteStoredPallets(CGLCrane::ID_DELETE_STORED_PALLETS, "删除托盘(&l)", DeleteStoredPallets);

}  // namespace
