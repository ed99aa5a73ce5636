/*
 * Supplies the building blocks of the crane models and assembles the stacker crane example from
 * them. Each Add function creates one device, names and numbers it from the caller's counter, and
 * puts it into the document, so the order of calls fixes the numbers and the generated names.
 * Links are made once both ends exist. Pallets are placed in the racks before the jobs that name
 * them are queued, and the final counter value goes to the document last.
 */
#include "common/CraneFlowModel.h"

#include <memory>

#include "core/ConnectElements.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

// The caller creates the crane and makes its settings, such as the bay count, before this call,
// because the racks are laid out at the end of it.
void AddCraneFlowCrane(CKorvexDoc& doc, CGLCrane* crane, int& number, const char* name) {
    crane->SetDeviceNameEx(name, FALSE);
    crane->SetElementNumberOnly(++number);
    crane->SetDocument(&doc);
    doc.AddElement(crane, TRUE);
    crane->UpdateRackLayout();
}

// The counter is raised in its own statement because the constructor call reads it twice, for the
// name and for the number. With 3 on entry, the conveyor is CONVEYER_00004 with number 4.
CGLConveyer* AddCraneFlowConveyor(CKorvexDoc& doc, int& number, float x, float z, float height) {
    ++number;
    auto* conveyor = new CGLConveyer(x, 0.0f, z, FormatString("CONVEYER_%05d", number), number, &doc);
    conveyor->SetLength(2.0f);
    conveyor->SetSpeed(0.5f);
    conveyor->SetHeight(height);
    doc.AddElement(conveyor, TRUE);
    return conveyor;
}

// The direction is passed on as the section's mode: 0 for input, 1 for output. The section is
// entered in the document as well as attached to the crane.
CGLIOSection2* AddCraneFlowSection(CKorvexDoc& doc, CGLCrane* crane, int& number, int direction) {
    ++number;
    auto* section = new CGLIOSection2;
    section->SetDeviceNameEx(FormatString("IOSECTION_%05d", number), FALSE);
    section->SetElementNumberOnly(number);
    section->SetDocument(&doc);
    // The example's sections are a metre square (the sizes it was first saved with).
    section->SetLength(1.0f);
    section->SetWidth(1.0f);
    section->SetHeight(0.3f);
    section->SetMode(direction);
    doc.AddElement(section, TRUE);
    crane->AddIOSection(section);
    return section;
}

CGLPalletSource* AddCraneFlowSource(CKorvexDoc& doc, int& number) {
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx(FormatString("PALLET_SOURCE_%05d", ++number), FALSE);
    source->SetElementNumberOnly(number);
    source->SetInterval(60.0f);
    // The position is fixed, so a second source in the same model would stand on the same spot.
    source->SetPosition(4.3f, 0.0f, 0.3f);
    doc.AddElement(source, TRUE);
    return source;
}

CGLPartSink* AddCraneFlowSink(CKorvexDoc& doc, int& number, float x, float z) {
    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx(FormatString("PART_SINK_%05d", ++number), FALSE);
    sink->SetElementNumberOnly(number);
    sink->SetPosition(x, 0.0f, z);
    doc.AddElement(sink, TRUE);
    return sink;
}

// Only puts the pallet into the document; it is in no rack until StorePallet gives it a cell.
CGLPallet* AddCraneFlowPallet(CKorvexDoc& doc, int& number, const char* name) {
    auto* pallet = new CGLPallet;
    pallet->SetDeviceNameEx(name, FALSE);
    pallet->SetElementNumberOnly(++number);
    pallet->SetDocument(&doc);
    doc.AddElement(pallet, TRUE);
    return pallet;
}

namespace {

// The cell is set before the pallet joins a rack. Bank 1 goes to rack 1 and every other bank
// number to rack 2, so this suits only cranes with banks 1 and 2.
void StorePallet(CKorvexDoc& doc, CGLCrane* crane, int& number, const char* name, int bank, int bay, int level) {
    CGLPallet* pallet = AddCraneFlowPallet(doc, number, name);
    pallet->SetBankBayLevel(bank, bay, level);
    if (bank == 1) crane->AddPalletToRack1(pallet);
    else crane->AddPalletToRack2(pallet);
}

}  // namespace

// Fields are stored under text keys, so a mistyped key still compiles. The caller owns the message
// until it is moved into the crane's job queue.
std::unique_ptr<CMessage> CraneWorkMessage(int type, const char* pallet, int bank, int bay, int level) {
    auto m = std::make_unique<CMessage>();
    m->SetInt("m_nMessageType", type);
    m->SetString("m_strPalletName", pallet);
    m->SetInt("m_nCraneBankDestination", bank);
    m->SetInt("m_nCraneBayDestination", bay);
    m->SetInt("m_nCraneLevelDestination", level);
    return m;
}

// Section, source and conveyor take the next three numbers in that order; after the crane's 1 they
// are 2, 3 and 4. Reordering the calls changes the saved model.
CGLIOSection2* AddCraneFlowInputLine(CKorvexDoc& doc, CGLCrane* crane, int& number) {
    CGLIOSection2* input = AddCraneFlowSection(doc, crane, number, 0);
    CGLPalletSource* source = AddCraneFlowSource(doc, number);
    CGLConveyer* feed = AddCraneFlowConveyor(doc, number, 3.3f, 0.8f, 0.3f);
    ConnectElements(source, feed, 0, 0, 0);
    ConnectElements(feed, input, 0, 0, 0);
    return input;
}

void BuildCraneFlowModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    // 0.0625 is 1/16, which binary floating point holds exactly, so adding up such steps brings in
    // no rounding drift.
    doc.SetMaxStep(0.0625);
    int number = 0;

    // The crane first: it is stepped before its sections.
    auto* crane = new CGLCrane;
    AddCraneFlowCrane(doc, crane, number, "CRANE_00001");

    // The input line: source -> 2 m conveyor at 0.5 m/s -> input section at the crane's (1.3, 0, 0.8).
    AddCraneFlowInputLine(doc, crane, number);

    // Exit 1: a conveyor at z = -1.0, 0.7 m high, into the sink.
    CGLConveyer* exit1 = AddCraneFlowConveyor(doc, number, -1.0f, -1.0f, 0.7f);
    // Exit 1 has no in/out section, hence the null; the conveyor is handed to the crane directly
    // instead of through ConnectElements.
    crane->SetIOSection(1, nullptr, exit1);
    CGLPartSink* sink = AddCraneFlowSink(doc, number, -4.0f, -1.5f);
    ConnectElements(exit1, sink, 0, 0, 0);

    // The output line: output section at the crane's (-1.3, 0, 0.8) -> conveyor -> the sink.
    CGLIOSection2* output = AddCraneFlowSection(doc, crane, number, 1);
    CGLConveyer* away = AddCraneFlowConveyor(doc, number, -3.0f, 0.8f, 0.3f);
    ConnectElements(output, away, 0, 0, 0);
    ConnectElements(away, sink, 0, 0, 0);

    // Each job below repeats the cell its pallet is stored in here, so the two must be changed
    // together.
    StorePallet(doc, crane, number, "PALLET_A", 1, 3, 2);
    StorePallet(doc, crane, number, "PALLET_B", 2, 5, 1);
    crane->AddJob(CraneWorkMessage(0, "PALLET_A", 1, 3, 2));
    auto toSection = CraneWorkMessage(6, "PALLET_B", 2, 5, 1);
    // The target section is given by name, so it must already have one: as the seventh device
    // made, it is IOSECTION_00007.
    toSection->SetString("m_strIOSecitionName", output->GetName());
    crane->AddJob(std::move(toSection));
    doc.SetRunningNumber(number);
}

std::vector<uint8_t> CraneFlowModelBytes() {
    CKorvexDoc doc;
    BuildCraneFlowModel(doc);
    // Replaced before saving, since the default names the program's own folder and the bytes would
    // then depend on it.
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}
