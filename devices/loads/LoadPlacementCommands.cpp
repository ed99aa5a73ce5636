// The commands of a device's context menu that put a new load on the device at once: a box, an
// oricon or a pallet handed to the current element, and pallets stored into a crane's racks.
// Every command acts on the current element and does nothing without one; a load the device
// does not take is taken out of the model again and leaves nothing to undo.
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/ElementRoutines.h"
#include "devices/cranes/GLCrane.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"

namespace {

// The room a carrier must offer beyond which a new box or oricon is put on it.
constexpr float kLoadRoom = 0.3f;

// The load registered in the document; kept and recorded for undo when the carrier takes it,
// otherwise removed again (the log shows its addition and its removal).
void HandOver(CKorvexDoc& doc, CGLElement* carrier, CGLElement* load) {
    doc.AddNewElement(load);
    if (carrier->AcceptLoad(load)) doc.RecordCreation(load);
    else doc.RemoveElement(load, FALSE);
}

// Command 32782: a box on the current conveyor or other carrier with room for it. Without room
// the box is discarded unregistered; its running number stays used.
const AddDeviceImmediateCommand kAddBox(32782, [](CKorvexDoc& doc) {
    CGLElement* carrier = doc.GetCurrentElement();
    if (!carrier) return;
    CString name;
    const int number = doc.MakeUniqueName("BOX_", name);
    auto* box = new CGLBox(0.0f, 0.0f, 0.0f, name, "barcode001", number, 0.3f, 0.2f, 0.3f, 0.7f, 0.8f, 0.0f,
                           carrier);
    box->SetDrawable(0);
    box->SetDocument(&doc);
    if (carrier->GetEntrySpace(nullptr, box) > kLoadRoom) {
        HandOver(doc, carrier, box);
        return;
    }
    box->SetParent(nullptr);
    delete box;
});

// Command 33192: an oricon on the current temporary-placement area or other carrier; without room
// nothing is created and no number is taken.
const AddDeviceImmediateCommand kAddOricon(33192, [](CKorvexDoc& doc) {
    CGLElement* carrier = doc.GetCurrentElement();
    if (!carrier || !(carrier->GetEntrySpace(nullptr, nullptr) > kLoadRoom)) return;
    CString name;
    const int number = doc.MakeUniqueName("ORICON_BOX_", name);
    auto* oricon = new CGLOricon(0.0f, 0.0f, 0.0f, name, number, &doc, carrier);
    oricon->SetBarcode("barcode001");
    oricon->SetDrawable(0);
    oricon->SetDocument(&doc);
    HandOver(doc, carrier, oricon);
});

// A new pallet for the current element, not drawn, in bank, bay and level of its rack place.
CGLPallet* NewPalletFor(CKorvexDoc& doc, CGLElement* carrier, int bank) {
    CString name;
    const int number = doc.MakeUniqueName("PALLET_", name);
    auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, name, number, &doc, carrier);
    pallet->SetDrawable(0);
    pallet->SetBay(0);
    pallet->SetLevel(0);
    pallet->SetBank(bank);
    return pallet;
}

// Command 32852: a pallet on the current palletizing station, cart or part store.
const AddDeviceImmediateCommand kAddPallet(32852, [](CKorvexDoc& doc) {
    CGLElement* carrier = doc.GetCurrentElement();
    if (!carrier) return;
    HandOver(doc, carrier, NewPalletFor(doc, carrier, 0));
});

// Whether the element stores pallets in the rack: a crane (racks 1 to 4), or a linear track system
// (racks 1 and 2).
bool HoldsRack(CObject* element, int rack) {
    return DynamicDownCast<CGLCrane>(element) || (rack <= 2 && DynamicDownCast<CGLLinearTrackSystem>(element));
}

// Commands 32838, 32839, 33757, 33758: a pallet stored into rack 1 to 4 of the current crane or
// linear track system, with the bank of that rack. The holder answers 1 when it put the pallet into
// a free place of that rack. On any other element, or none, nothing is made: no pallet, no running
// number, no event line.
void StorePalletInRack(CKorvexDoc& doc, int rack) {
    CGLElement* crane = doc.GetCurrentElement();
    if (!HoldsRack(crane, rack)) return;
    CGLPallet* pallet = NewPalletFor(doc, crane, rack);
    doc.AddNewElement(pallet);
    int stored = 0;
    switch (rack) {
    case 1: stored = crane->AddPalletToRack(pallet); break;
    case 2: stored = crane->AddPalletToRack2(pallet); break;
    case 3: stored = crane->AddPalletToRack3(pallet); break;
    default: stored = crane->AddPalletToRack4(pallet); break;
    }
    if (stored == 1) doc.RecordCreation(pallet);
    else doc.RemoveElement(pallet, FALSE);
}

// The rack rows are enabled while a selected element stores pallets in that rack.
bool SelectionHoldsRack(CKorvexDoc& doc, int rack) {
    for (CObject* o : doc.GetSelection())
        if (HoldsRack(o, rack)) return true;
    return false;
}

const AddDeviceImmediateCommand kAddPalletRack1(32838, [](CKorvexDoc& doc) { StorePalletInRack(doc, 1); },
                                                [](CKorvexDoc& doc) { return SelectionHoldsRack(doc, 1); });
const AddDeviceImmediateCommand kAddPalletRack2(32839, [](CKorvexDoc& doc) { StorePalletInRack(doc, 2); },
                                                [](CKorvexDoc& doc) { return SelectionHoldsRack(doc, 2); });
const AddDeviceImmediateCommand kAddPalletRack3(33757, [](CKorvexDoc& doc) { StorePalletInRack(doc, 3); },
                                                [](CKorvexDoc& doc) { return SelectionHoldsRack(doc, 3); });
const AddDeviceImmediateCommand kAddPalletRack4(33758, [](CKorvexDoc& doc) { StorePalletInRack(doc, 4); },
                                                [](CKorvexDoc& doc) { return SelectionHoldsRack(doc, 4); });

}  // namespace
