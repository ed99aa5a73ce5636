/*
 * Builds a stock with a rack and a pallet, a conveyor into a sink, and a worker whose instruction
 * list moves the pallet from one to the other. One counter numbers the elements in build order:
 * stock 1, rack 2, pallet 3, conveyor 4, sink 5, worker 6. The worker finds its goals by name and
 * cell address, so those texts must agree with the elements built before it.
 */
#include "common/WorkerFirstJobModel.h"

#include <climits>

#include "core/ConnectElements.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "worker/GLInstructionListMan.h"

namespace {

// Appends one instruction at the tail, so the order of the calls is the order of the list. The
// arguments are name and value pairs, all passed as text, numbers too.
CMessage* Queue(CGLInstructionListMan* worker, const char* keyword,
                std::initializer_list<std::pair<const char*, const char*>> args) {
    auto* m = new CMessage;
    m->SetCommand(keyword);
    for (const auto& [name, value] : args) m->SetString(name, value);
    worker->GetInstructions().AddTail(m);
    return m;
}

// A timed wait of 0 s whose log line marks the step.
void QueueMark(CGLInstructionListMan* worker, const char* text) {
    Queue(worker, "WAIT", {{"Seconds", "0"}, {"LogNum", "T"}, {"LogMes", text}});
}

}  // namespace

void BuildWorkerFirstJobModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    // Held from here until the return, so that every element below is created with built-in
    // defaults.
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    doc.SetMaxStep(0.25);
    int number = 0;

    // The stock at the origin with one rack of bank 1 (12 bays, 3 levels, the built-in cells of
    // 1.1 m, bars of 0.05 m, input position 0.65) at the stock's origin.
    auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", ++number, &doc);
    doc.AddElement(stock, TRUE);
    // Raised in a statement of its own because the constructor call below uses number twice, and
    // the order in which arguments are evaluated is not fixed.
    ++number;
    auto* rack = new CGLRack(0.0f, 0.0f, 0.0f, FormatString("RACK_%05d", number), number, &doc, stock);
    rack->SetBayCount(12);
    rack->SetLevelCount(3);
    rack->SetFirstBayNumber(1);
    // The counts come first, as they size the rack: 12 bays x 3 levels = 36 cells.
    rack->BuildCells();
    doc.AddElement(rack, TRUE);
    stock->AddMember(rack);
    rack->SetBank(1);

    // A pallet of 1.0 x 1.0 in cell (1, 2, 1).
    ++number;
    auto* pallet = new CGLPallet;
    pallet->SetDeviceNameEx(FormatString("PALLET_%05d", number), FALSE);
    pallet->SetElementNumberOnly(number);
    pallet->SetDocument(&doc);
    // Only the footprint is set, small enough for the 1.1 m cells; the height stays as it was.
    pallet->SetDimensions(1.0f, 1.0f, pallet->GetHeight());
    doc.AddElement(pallet, TRUE);
    // The pallet's own address and its place in the rack are set separately and must name the same
    // cell. The rack is given only bay 2 and level 1, being itself bank 1.
    pallet->SetBankBayLevel(1, 2, 1);
    rack->PlaceLoadAt(pallet, 2, 1, INT_MAX, INT_MAX);

    // A 2 m straight conveyor centred at (7.21, 0, 1.675) feeding a part sink.
    ++number;
    auto* conveyor = new CGLConveyer(7.21f, 0.0f, 1.675f, FormatString("CONVEYER_%05d", number), number, &doc);
    conveyor->SetLength(2.0f);
    doc.AddElement(conveyor, TRUE);
    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx(FormatString("PART_SINK_%05d", ++number), FALSE);
    sink->SetElementNumberOnly(number);
    sink->SetPosition(9.0f, 0.0f, 1.675f);
    doc.AddElement(sink, TRUE);
    ConnectElements(conveyor, sink, 0, 0, 0);

    // The worker, heading 0, south of the stock.
    ++number;
    auto* worker = new CGLInstructionListMan(1.75f, 0.0f, -9.325f, FormatString("INSTRUCTION_LIST_MAN_%05d", number),
                                             number, &doc);
    worker->SetYRotation(0.0f);
    // Bank, bay, level and stock name of the pallet's cell. Moving the pallet or renaming the
    // stock means changing this text too.
    worker->GetParameters().SetString("Location", "01-02-01-STOCK_00001");
    // A straight walk of 5.5 m along z, from -9.325 to -3.825, with x unchanged.
    Queue(worker, "GOTO_POS", {{"XPos", "1.75"}, {"YPos", "0"}, {"ZPos", "-3.825"}});
    QueueMark(worker, "walked");
    Queue(worker, "PICKUP_RACK_LOCATION", {});
    QueueMark(worker, "picked");
    // The name is read from the conveyor, so it follows the numbering.
    Queue(worker, "DELIVER", {{"Device", conveyor->GetName().c_str()}});
    QueueMark(worker, "delivered");
    doc.AddElement(worker, TRUE);
    doc.SetRunningNumber(number);
}

std::vector<uint8_t> WorkerFirstJobModelBytes() {
    CKorvexDoc doc;
    BuildWorkerFirstJobModel(doc);
    // Set here and not in the build function, so a document built directly keeps its own folder;
    // it must come before the save.
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}
