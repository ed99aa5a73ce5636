// The worker's delivery instructions: the start halves that send the worker with what it carries to
// the device's put-in side (a free stock cell for "DELIVER_CHILD2", the branch conveyors of a picking
// cart for "UNLOAD_SP_WITH_TIME_LOG"), and the content deliveries: one box of the carried load, a
// pallet of loose goods unpacked piece by piece, and the carried object put into a stock cell.
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLStock.h"
#include "worker/GLInstructionListMan.h"
#include "worker/carrying/InstructionArguments.h"
#include "worker/script/WorkerLogLine.h"

namespace {

// Sends the worker off with a delivery and, for three content deliveries, hands the goods over
// once it has arrived. A start handler reads the instruction into worker members, settles the
// receiving device and starts the walk; it returns 1 when it cannot start, else 0 with *started
// set. The completions in the table rely on what the handlers left behind, above all
// m_pTargetDevice and m_strDeliverBoxBarcode. They return kFailed, kWait or kDelivered, or 0 with
// *flag set to 1. kWait and kDone are both 5, but the first is a return code and the second a
// value of m_nState.
enum : int { kFailed = 3, kWait = 5, kDelivered = 6, kDone = 5 };

bool IsFamily(const CString& keyword, std::initializer_list<const char*> plain) {
    return CGLInstructionListMan::IsKeywordFamily(keyword, plain);
}

// The put-in side, or the take-out side of an I/O section that transfers in direction 1.
CString DeliverySide(CGLElement* target) {
    // The cast gives null for a target that is no I/O section, so a stock, for instance, gets
    // "INPOS"; an I/O section gets "OUTPOS" in direction mode 1 and "INPOS" in the others.
    auto* section = DynamicDownCast<CGLIOSection2>(target);
    return section && section->GetDirectionMode() == 1 ? "OUTPOS" : "INPOS";
}

// The first load of the first load list whose barcode is the identifier.
CGLElement* FindListLoadByBarcode(CGLElement* holder, const CString& barcode) {
    // A lookup that leaves the load in its list. The holder's second list is not searched.
    for (CObject* o : *holder->GetChildList())
        if (static_cast<CGLElement*>(o)->GetBarcode() == barcode) return static_cast<CGLElement*>(o);
    return nullptr;
}

// The box "DELIVER_CONTENTS_BY_BARCODE" hands over, as the worker carries it now: in a pallet of
// loose goods in hand, among the first list of another load in hand, or at the head of the
// worker's own first list.
CGLElement* FindDeliverBox(CGLInstructionListMan& w, const CString& barcode) {
    // A load in hand takes precedence: when it does not hold the barcode the result is null, and
    // the worker's own list is not tried.
    if (CGLElement* held = w.GetLoad()) {
        if (auto* pallet = DynamicDownCast<CGLPalletOfBara>(held))
            return pallet->FindLoadByBarcodeInLists(barcode, nullptr, nullptr);
        // The held load itself is not compared with the barcode, just the loads in its first list.
        return FindListLoadByBarcode(held, barcode);
    }
    CObList& carried = *w.GetChildList();
    // With empty hands the barcode plays no part: the head is the box whatever its barcode is. The
    // emptiness test must come first, as an empty list has no head to return.
    return carried.IsEmpty() ? nullptr : static_cast<CGLElement*>(carried.GetHead());
}

// "DELIVER_CONTENTS_BY_BARCODE": the chosen box, or the head of the carried list, to the receiver.
int CompleteDeliverContentsByBarcode(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    CGLElement* device = w.m_pTargetDevice;
    if (!device) return kFailed;
    if (CGLElement* held = w.GetLoad()) {
        // Both branches below check the room before they take the box out, so a wait leaves the
        // carried load as it was and the next attempt finds the box again.
        CGLElement* box = nullptr;
        if (auto* pallet = DynamicDownCast<CGLPalletOfBara>(held)) {
            CGLElement* chosen = pallet->FindLoadByBarcodeInLists(w.m_strDeliverBoxBarcode, nullptr, nullptr);
            if (!chosen) return kFailed;
            // Here the box itself is measured, and an exact fit passes: length 40 with 40 free
            // goes on.
            if (chosen->GetLength() > device->GetEntrySpace(&w, chosen)) return kWait;
            if (!pallet->TakeLoadByBarcode(&box, w.m_strDeliverBoxBarcode)) return kFailed;
        } else {
            // Here the whole load in hand is measured, not the box, and an exact fit waits: length
            // 40 needs more than 40 free.
            if (held->GetLength() >= device->GetEntrySpace(&w, held)) return kWait;
            CObList& list = *held->GetChildList();
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                // GetNext moves pos on to the following entry, so the position of the entry just
                // read is kept for RemoveAt.
                const POSITION at = pos;
                auto* child = static_cast<CGLElement*>(list.GetNext(pos));
                if (child->GetBarcode() != w.m_strDeliverBoxBarcode) continue;
                list.RemoveAt(at);
                box = child;
                break;
            }
            if (!box) return kFailed;
        }
        box->SetParent(nullptr);
        if (!device->AcceptLoad(box)) return kFailed;
    } else {
        CObList& carried = *w.GetChildList();
        // An empty list is no failure: the call returns 0 with *flag set and leaves m_nState and
        // m_fStackHeight untouched.
        if (carried.IsEmpty()) {
            *flag = 1;
            return 0;
        }
        // The head comes off before it is offered. If it does not fit or is refused it returns to
        // the front, so the order is kept and the next attempt offers the same load. The device is
        // asked to accept it only after the length test has passed.
        auto* head = static_cast<CGLElement*>(carried.RemoveHead());
        if (head->GetLength() >= device->GetEntrySpace(&w, head) || !device->AcceptLoad(head)) {
            carried.AddHead(head);
            return kWait;
        }
    }
    w.m_nState = kDone;
    w.m_fStackHeight = 0.0f;
    return kDelivered;
}

// Appends an underscore and the number: base "P7" with 3 gives "P7_3".
CString Numbered(const CString& base, int n) {
    // Sixteen bytes hold the underscore, a 32-bit number with its sign (11 characters) and the
    // terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "_%d", n);
    return base + digits;
}

// "DELIVER_CONTENTS_ALL_OF_CHILD": the carried pallet of loose goods is unpacked onto the device,
// one piece at a time; the pieces carry the pallet's barcode and a number counting down to 1.
int CompleteDeliverContentsAllOfChild(CGLInstructionListMan& w, float* /*remaining*/, int* /*flag*/) {
    // The pallet is looked at without being taken, so it stays with the worker between attempts
    // and can take back what the device has no room for.
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(w.GetCarriedObject());
    CGLElement* device = w.m_pTargetDevice;
    if (!pallet || !device) return kFailed;
    const CString base = pallet->GetBarcode();
    // n is the number for the next piece. A carton in the second list counts with its item count,
    // another load as 1: cartons of 3 and 2 plus one other load give 6. It is counted anew on each
    // call, so after a wait the numbering goes on from what that list still holds.
    int n = 0;
    for (CObject* o : *pallet->GetChildList2()) {
        auto* carton = DynamicDownCast<CGLBoxOfCarton>(o);
        n += carton ? carton->GetItemCount() : 1;
    }
    // An exact fit passes. The test is repeated before each piece because the pieces already
    // accepted can use up the device's space.
    auto roomFor = [&](CGLElement* load) { return load->GetLength() <= device->GetEntrySpace(&w, load); };
    for (;;) {
        CGLElement* content = pallet->FindChildByName(CString());
        if (content) {
            // The content may sit in either list, so the second is tried when the first did not
            // contain it. From here on the pallet no longer lists it, and each wait below has to
            // give it back first.
            if (!pallet->GetChildList()->RemoveValue(content)) pallet->GetChildList2()->RemoveValue(content);
            content->SetParent(nullptr);
        }
        // The one successful way out of the loop; a pallet on which the first lookup finds nothing
        // is delivered at once.
        if (!content) {
            w.m_nState = kDone;
            w.m_fStackHeight = 0.0f;
            return kDelivered;
        }
        if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(content)) {
            // k is the number of pieces still in the carton. The loop makes a new carton for each
            // piece but the last, and the carton itself goes as the last one. With 3 items and n
            // at 3, new pieces leave as _3 and _2 and the carton follows as _1.
            int k = carton->GetItemCount();
            while (k > 1) {
                if (!roomFor(carton)) {
                    // The pieces are copies and take nothing off the carton's quantity, so the
                    // remainder is written back before the carton returns to the pallet. Of 3
                    // items with one delivered, k is 2; without this line the next call would
                    // unpack 3 again.
                    carton->SetQuantity(k);
                    pallet->AcceptLoad(carton);
                    return kWait;
                }
                auto* piece = new CGLBoxOfCarton;
                // A new piece needs a name of its own in the document. MakeUniqueName returns the
                // number and fills in name, which is then set on the piece before it is added.
                if (CKorvexDoc* doc = w.GetDocument()) {
                    CString name;
                    piece->SetElementNumberOnly(doc->MakeUniqueName("BOX_OF_CARTON_", name));
                    piece->SetDeviceNameEx(name, FALSE);
                    doc->AddElement(piece, FALSE);
                }
                piece->SetDocument(w.GetDocument());
                // The carton's data goes to the piece first; product code, quantity and barcode
                // are set afterwards so that the copy cannot replace them.
                carton->Copy(piece);
                piece->SetProductCode(carton->GetLoadText());
                piece->SetQuantity(1);
                piece->SetBarcode(Numbered(base, n));
                piece->SetParent(nullptr);
                if (!device->AcceptLoad(piece)) return kFailed;
                --k;
                --n;
            }
            // One piece is left, so the original carton becomes it. If it has to wait, it returns
            // to the pallet with quantity 1, and the next call skips the splitting loop.
            carton->SetQuantity(1);
            carton->SetBarcode(Numbered(base, n));
            if (!roomFor(carton)) {
                pallet->AcceptLoad(carton);
                return kWait;
            }
            if (!device->AcceptLoad(carton)) return kFailed;
            --n;
            continue;
        }
        // A load that is no carton goes over whole and keeps its own barcode; it still uses up one
        // number, as it did in the count above.
        if (!roomFor(content)) {
            pallet->AcceptLoad(content);
            return kWait;
        }
        if (!device->AcceptLoad(content)) return kFailed;
        --n;
    }
}

// "DELIVER_CONTENTS_LOCATION": the carried object into the stock cell of the current location.
int CompleteDeliverContentsLocation(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    // The stock is looked up by name here; m_pTargetDevice is not used.
    auto* stock = DynamicDownCast<CGLStock>(w.FindDeviceByName(w.m_strTargetName));
    if (!stock) return kFailed;
    // The carried object becomes the load in hand, where it stays while the cell refuses it.
    CGLElement* object = w.TakeCarriedObject();
    if (!object) return kFailed;
    w.SetLoad(object);
    // The || binds before the ?:, so a carton and a pallet of loose goods both give 2 and another
    // object gives 1.
    const int kind = DynamicDownCast<CGLBoxOfCarton>(object) || DynamicDownCast<CGLPalletOfBara>(object) ? 2 : 1;
    const int bank = w.GetBank(), bay = w.GetBay(), level = w.GetLevel();
    // A cell with status 4 is not tried at all. In other cells PlaceLoadInCell decides, and a
    // refusal skips the whole block.
    if (stock->GetLocationStatus(bank, bay, level) != 4 && stock->PlaceLoadInCell(object, bank, bay, level, kind)) {
        w.LogCurrentInstruction();
        w.m_nState = kDone;
        w.SetLoad(nullptr);
        w.m_fStackHeight = 0.0f;
        ++w.m_nPickedTotal;
    }
    *flag = 1;
    // Placed and refused both end here with the same result. What tells them apart is that a
    // placement sets m_nState to 5, empties the hand and raises m_nPickedTotal.
    return 0;
}

// The plain and the time-log keyword share one function, since the time log is dealt with by the
// start handlers. A new keyword needs a row for each form it is registered in.
const CGLInstructionListMan::CompletionEntry kDeliverCompletions[] = {
    {"DELIVER_CONTENTS_BY_BARCODE", &CompleteDeliverContentsByBarcode},
    {"DELIVER_CONTENTS_BY_BARCODE_WITH_TIME_LOG", &CompleteDeliverContentsByBarcode},
    {"DELIVER_CONTENTS_ALL_OF_CHILD", &CompleteDeliverContentsAllOfChild},
    {"DELIVER_CONTENTS_ALL_OF_CHILD_WITH_TIME_LOG", &CompleteDeliverContentsAllOfChild},
    {"DELIVER_CONTENTS_LOCATION", &CompleteDeliverContentsLocation},
    {"DELIVER_CONTENTS_LOCATION_WITH_TIME_LOG", &CompleteDeliverContentsLocation},
};


}  // namespace

// Binds keywords to start handlers. The lists of families and of single keywords both lead to
// HandleDeliver, which tells them apart again by m_strCommand, so a keyword added here also needs
// a branch there if it has arguments to read.
void CGLInstructionListMan::RegisterDeliverInstructions() {
    RegisterKeywordFamilies({"DELIVER", "DELIVER_BY_CASE_DESTINATION", "DELIVER_MISSING_BY_DESTINATION_BARCODE",
                             "DELIVER_CHILD", "DELIVER_CHILDREN", "DELIVER_BY_BARCODE", "DELIVER_SELECTION",
                             "DELIVER_SELECTION2", "DELIVER_CHECK_LAST_ONE", "DELIVER_BARA",
                             "DELIVER_CONTENTS_ALL_OF_CHILD", "UNLOAD_BY_BARCODE",
                             "DELIVER_CONTENTS_BY_CONTENTS_BARCODE", "DELIVER_TO_LIFTER"},
                            &CGLInstructionListMan::HandleDeliver);
    for (const char* k : {"UNLOAD", "UNLOAD_WITH_TIME_LOG", "DELIVER_INTO_CASE_ON_DEVICE", "DELIVER_ON_PALLET"})
        RegisterInstruction(k, &CGLInstructionListMan::HandleDeliver);
    RegisterInstruction("DELIVER_CHILD2", &CGLInstructionListMan::HandleDeliverChild2);
    RegisterInstruction("DELIVER_CHILD2_WITH_TIME_LOG", &CGLInstructionListMan::HandleDeliverChild2);
    RegisterInstruction("UNLOAD_SP_WITH_TIME_LOG", &CGLInstructionListMan::HandleUnloadSp);
    RegisterInstruction("DELIVER_CONTENTS_BY_BARCODE", &CGLInstructionListMan::HandleDeliverContentsByBarcode);
    RegisterInstruction("DELIVER_CONTENTS_BY_BARCODE_WITH_TIME_LOG",
                        &CGLInstructionListMan::HandleDeliverContentsByBarcode);
    RegisterStockDeliverInstructions();
}

void CGLInstructionListMan::RegisterDeliverCompletions() {
    RegisterCompletions(kDeliverCompletions, int(std::size(kDeliverCompletions)));
}

// Start half for most delivery keywords. Each branch stores its arguments in the members its
// completion reads and may choose another side; the walk at the end is common to all but
// "DELIVER_ON_PALLET". A keyword without a branch, such as "DELIVER_INTO_CASE_ON_DEVICE", just
// walks to "INPOS".
int CGLInstructionListMan::HandleDeliver(CMessage* instruction, int* started) {
    const CString k = m_strCommand;
    if (!ResolveTargetDevice(instruction)) return 1;
    CGLElement* target = m_pTargetDevice;
    const bool timeLog = HasTimeLogSuffix(k) != 0;
    const InstructionArguments arg(*this, instruction);
    CString side = "INPOS";
    bool atTargetFloor = false;

    if (k == "DELIVER_ON_PALLET") {
        // The step machine waits at the device and hands the load over.
        *started = 1;
        return 0;
    }
    if (IsFamily(k, {"DELIVER"}) || k == "UNLOAD") {
        if (timeLog) StartInstructionTimeLog(instruction, 2, {});
    } else if (k == "UNLOAD_WITH_TIME_LOG") {
        // The load's name goes into the log line, so an empty hand must fail before that.
        if (!GetLoad()) return 1;
        StartInstructionTimeLog(instruction, 2, {GetLoad()->GetName()});
    } else if (IsFamily(k, {"DELIVER_BY_CASE_DESTINATION"})) {
        m_strCommandArg2 = arg("PalletID");
        m_nFromChildLevel = arg.Int("FromChildLevel");
        m_nToChildLevel = arg.Int("ToChildLevel");
        if (timeLog) StartInstructionTimeLog(instruction, 2, {m_strBarcode, m_strBarcode2});
        side = DeliverySide(target);
    } else if (IsFamily(k, {"DELIVER_MISSING_BY_DESTINATION_BARCODE"})) {
        m_strBarcode = arg("DestinationBarCode");
        m_nFromChildLevel = arg.Int("FromChildLevel");
        m_nToChildLevel = arg.Int("ToChildLevel");
        m_strCaseType = arg("CaseType");
        if (timeLog) StartInstructionTimeLog(instruction, 2, {m_strBarcode, m_strBarcode2});
        side = DeliverySide(target);
    } else if (IsFamily(k, {"DELIVER_CHILD", "DELIVER_CHILDREN"})) {
        // For the completion, m_strBarcode2 with FromChildLevel finds the source on the worker,
        // m_strBarcode is the load to move, and m_strCommandArg2 with ToChildLevel finds the
        // destination on the target. A level of 0 or less means the worker or the target itself.
        m_strBarcode2 = arg("FromBarCode");
        m_strBarcode = arg("BarCode");
        m_strCommandArg2 = arg("ToBarCode");
        m_nFromChildLevel = arg.Int("FromChildLevel");
        m_nToChildLevel = arg.Int("ToChildLevel");
        if (timeLog) StartInstructionTimeLog(instruction, 2, {m_strBarcode, m_strBarcode2});
        side = DeliverySide(target);
    } else if (IsFamily(k, {"DELIVER_BY_BARCODE", "DELIVER_SELECTION", "DELIVER_SELECTION2",
                            "DELIVER_CHECK_LAST_ONE"})) {
        // The selection barcode picks the load on the worker, while m_strBarcode, read below,
        // names the load on the target that receives it.
        if (IsFamily(k, {"DELIVER_SELECTION", "DELIVER_SELECTION2"})) m_strBarcode2 = arg("SelectBarcode");
        if (IsFamily(k, {"DELIVER_BY_BARCODE", "DELIVER_SELECTION2"})) {
            const int level = arg.Int("Level");
            // A level below 1 becomes 2: 0 gives 2, while 1 stays 1.
            m_nFromChildLevel = level < 1 ? 2 : level;
        }
        // The last-one check names its barcode "BarCode"; "Barcode" is read when that is absent.
        const bool lastOne = IsFamily(k, {"DELIVER_CHECK_LAST_ONE"});
        m_strBarcode = lastOne && instruction->GetValueObject("BarCode") ? arg("BarCode") : arg("Barcode");
        if (timeLog) StartInstructionTimeLog(instruction, 2, {m_strBarcode});
    } else if (IsFamily(k, {"DELIVER_BARA"})) {
        m_nBaraUnitCount = arg.Int("BaraUnitCount");
        // The count is the size of the parts the carton is split into, so zero or less cannot
        // start.
        if (m_nBaraUnitCount <= 0) return 1;
        // A counter in spite of its prefix: the completion puts it in the barcode of the split-off
        // parts, "_D1" for the first, and raises it after each accepted part.
        m_bDeliverBara = 1;
        if (timeLog) StartInstructionTimeLog(instruction, 2, {m_strBarcode});
    } else if (IsFamily(k, {"DELIVER_CONTENTS_ALL_OF_CHILD"})) {
        if (timeLog) StartInstructionTimeLog(instruction, 2, {m_strBarcode});
    } else if (IsFamily(k, {"UNLOAD_BY_BARCODE", "DELIVER_CONTENTS_BY_CONTENTS_BARCODE"})) {
        // "UNLOAD_BY_BARCODE" delivers the load in hand and cannot start without one. The other
        // keyword takes the bottom load of the stack, so an empty hand is allowed.
        if (IsFamily(k, {"UNLOAD_BY_BARCODE"}) && !GetLoad()) return 1;
        ClearStatusFlags(3);
        m_strBarcode = arg("Barcode");
        StartTimedWait(2, GetArgumentFloat(instruction, "Time", -1));
        if (timeLog) AppendInstructionLog(instruction, 2, {m_strBarcode});
    } else if (IsFamily(k, {"DELIVER_TO_LIFTER"})) {
        // m_nFromChildLevel serves as a yes/no mark here: 1 for "WITH_CART", 0 for another mode.
        m_nFromChildLevel = arg("Mode") == "WITH_CART" ? 1 : 0;
        m_nToChildLevel = 0;
        if (timeLog) StartInstructionTimeLog(instruction, 2, {});
        atTargetFloor = true;
    }
    if (atTargetFloor) GoToDevicePositionAtFloor(instruction, target, side, m_strTargetFloor);
    else GoToDevicePosition(instruction, target, side);
    *started = 1;
    return 0;
}

// Start half for a target that may be a stock. Other devices are approached at their delivery
// side; for a stock the cell comes from the location text or, when that gives all zeros, from a
// search.
int CGLInstructionListMan::HandleDeliverChild2(CMessage* instruction, int* started) {
    if (!ResolveTargetDevice(instruction)) return 1;
    CGLElement* target = m_pTargetDevice;
    const InstructionArguments arg(*this, instruction);
    const CString location = m_strCommandArg4;
    m_strBarcode2 = arg("FromBarCode");
    m_strBarcode = arg("BarCode");
    m_strCommandArg2 = arg("ToBarCode");
    m_nFromChildLevel = arg.Int("FromChildLevel");
    m_nToChildLevel = arg.Int("ToChildLevel");
    m_nLocHansoukiguMax = arg.Int("LocHansoukiguMax");
    m_nGenHansoukiguMaxCount = arg.Int("GenHansouKiguMaxCount");
    m_strGenHansoukiguRefDevice = arg("GenHansoukiguRefDeviceName");
    m_nCount = 1;
    m_nCounter = 0;
    m_strHansouKiguBarCode = m_strCommandArg2;
    m_nRequestedCount = 1;
    m_nDoneCount = 0;
    m_bProductTransfer = 0;
    // One value goes to both members: 1 needs a ToChildLevel of at least 1 and the flag spelled
    // "TRUE". With level 0 the result is 0 whatever the flag says.
    m_bGenHansoukigu = m_nGenHansoukigu = m_nToChildLevel >= 1 && arg("GenHansoukiguFlag") == "TRUE" ? 1 : 0;
    m_fHansoukiguGenTime = GetArgumentFloat(instruction, "HansouKiguGenTime", -1);
    const CString logNum = arg("HansouKiguGenLogNum");
    const CString logMes = arg("HansoukiguGenLogMes");
    // Six fields separated by commas. The last one is the FromBarCode read above, so this has to
    // stay below that assignment.
    m_strHansoukiguRecord = logNum + "," + logMes + "," + m_strJobManagerName + "," + m_strTargetName + "," +
                            m_strToBarcode + "," + m_strBarcode2;
    if (m_strCommand == "DELIVER_CHILD2_WITH_TIME_LOG")
        StartInstructionTimeLog(instruction, 2, {location, m_strBarcode, m_strBarcode2});
    const CString side = DeliverySide(target);

    auto* stock = DynamicDownCast<CGLStock>(target);
    if (!stock) {
        GoToDevicePosition(instruction, target, side);
        *started = 1;
        return 0;
    }
    int bank = 0, bay = 0, level = 0;
    // "00-00-00" is not parsed and leaves the three zeros, which ask for a search. Three dashes
    // mean that a stock name comes first, as in "S1-01-02-03"; the name is dropped because the
    // stock is already known. Text with another number of dashes is read as bank, bay and level.
    if (location != "00-00-00") {
        int dashes = 0;
        for (int i = 0; i < location.GetLength(); ++i) dashes += location[i] == '-' ? 1 : 0;
        if (dashes == 3) {
            CString stockName;
            ParseStockLocation(location, stockName, bank, bay, level);
        } else {
            ParseBankBayLevel(location, bank, bay, level);
        }
    }
    // The members keep the address as requested. When a cell is searched for below they stay zero,
    // and the cell found is passed to the walk alone.
    m_nChild2Bank = bank;
    m_nChild2Bay = bay;
    m_nChild2Level = level;
    // All three must be zero for a search; an address with one part set is used as it stands.
    if (bank == 0 && bay == 0 && level == 0) {
        int found = 0;
        // With a ToChildLevel the choice also depends on the barcode and that level; with 0 a free
        // cell is enough. Both searches write the address through the pointers.
        if (m_nToChildLevel != 0)
            found = stock->ChoosePutawayLocation(0, 0, 0, "COUNT", CString(), m_strHansouKiguBarCode, 1.0, 0.0,
                                                 m_nLocHansoukiguMax, m_nToChildLevel, 1, &bank, &bay, &level);
        else
            found = stock->FindFreeLocation(m_nLocHansoukiguMax, 0, 0, 0, &bank, &bay, &level);
        // A search that reports success but leaves the address at zero counts as nothing found,
        // and the instruction does not start.
        if (!found || (bank == 0 && bay == 0 && level == 0)) return 1;
        // Copied only when the cell was searched for. The log start and the record above must come
        // first, or the copies would hold earlier text.
        m_strSavedTimeLogLine = m_strTimeLogLine;
        m_strSavedTimeLogLine2 = m_strTimeLogLine2;
        m_strSavedPickupLogLine = m_strPickupLogLine;
        m_strSavedLogText3 = m_strDeliverLogLine;
        m_strSavedLogText4 = m_strHansoukiguRecord;
    }
    GoToStockLocation(1, stock, nullptr, instruction, bank, bay, level);
    *started = 1;
    return 0;
}

int CGLInstructionListMan::HandleUnloadSp(CMessage* instruction, int* started) {
    if (!ResolveTargetDevice(instruction)) return 1;
    StartTimedWait(2, GetArgumentFloat(instruction, "Time", -1));
    ClearStatusFlags(3);
    CGLElement* load = GetLoad();
    if (!load) return 1;
    // The job area numbers the branch from 1; an area outside the branch code marks nothing.
    const int branch = std::atoi(m_strJobArea.c_str()) - 1;
    // Job area "3" gives branch 2. Empty or non-numeric text makes atoi return 0, so branch is -1
    // and the load is not marked.
    if (branch >= 0) load->SetBoxValue(branch);
    // When this call returns true the resolved target stays. Otherwise the load, which must then
    // be a container of the cast class, names the conveyor to go to.
    if (!load->SetBoxText(0, 0)) {
        auto* container = DynamicDownCast<CGLOricon>(load);
        const int next = container ? container->FindConveyorIndex(branch) : -1;
        char name[32];
        // Two digits with a leading zero: index 4 gives "CONVEYER04". The spelling has to match
        // the device names. For -1 the text is built but not looked up.
        std::snprintf(name, sizeof name, "CONVEYER%02d", next);
        CGLElement* conveyor = next >= 0 ? FindDeviceByName(name) : nullptr;
        if (!conveyor) return 1;
        // Replaced before the walk, so that the walk and the later hand-over use the same
        // conveyor.
        m_pTargetDevice = conveyor;
    }
    GoToDevicePosition(instruction, m_pTargetDevice, "INPOS");
    AppendInstructionLog(instruction, 2, {load->GetName()});
    *started = 1;
    return 0;
}

// Chooses between two receivers and notes the box for the completion. It does not call
// ResolveTargetDevice, so it sets the target device and its name itself.
int CGLInstructionListMan::HandleDeliverContentsByBarcode(CMessage* instruction, int* started) {
    StartTimedWait(2, GetArgumentFloat(instruction, "Time", -1));
    ClearStatusFlags(3);
    CGLElement* first = FindDeviceByName(GetArgumentString(instruction, "Device", -1));
    CGLElement* second = FindDeviceByName(GetArgumentString(instruction, "Device2", -1));
    // Both devices must exist, although the worker goes to just one of them.
    if (!first || !second) return 1;
    const CString id = GetArgumentString(instruction, "BoxID", -1);
    CGLElement* box = FindDeliverBox(*this, id);
    if (!box) return 1;
    CGLElement* receiver = box->SetBoxText(0, 0) ? second : first;
    m_nState = 1;
    WalkToDevicePort(receiver, CString());
    m_pTargetDevice = receiver;
    m_strTargetName = receiver->GetName();
    // The barcode is taken from the box found, not from "BoxID": with empty hands the box is the
    // head of the worker's list and its barcode may differ.
    m_strDeliverBoxBarcode = box->GetBarcode();
    AppendInstructionLog(instruction, 2, {});
    *started = 1;
    return 0;
}
