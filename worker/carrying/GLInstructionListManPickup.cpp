// The worker's pick-up instructions: the start halves that resolve the device, copy the arguments,
// arm the time log and send the worker to the device's take-out side, and the arrival halves of the
// content, loose-piece and product pick-ups. The start sequence and its time log are shared with the
// deliveries.
#include <cstdlib>
#include <iterator>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/lifting/GLLifter.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "text/LogText.h"
#include "worker/GLInstructionListMan.h"
#include "worker/carrying/InstructionArguments.h"
#include "worker/script/WorkerLogLine.h"

namespace {

// Carries out pick-ups in two halves linked by members of the worker. HandlePickup resolves the
// device, stores the arguments, starts the time log if the keyword asks for it and sends the
// worker off; on arrival the completion registered for the keyword reads those members and moves
// the load. A member filled by the first half therefore has to keep its value until the second has
// run. Completions return 3 for failure and 5 to be tried again, and those that take a load
// themselves set the flag to 1 on success. The 5 they write into the worker's state is a separate
// use of the same number.
enum : int { kFailed = 3, kDone = 5, kWait = 5, kGoOn = 6 };

bool IsFamily(const CString& keyword, std::initializer_list<const char*> plain) {
    return CGLInstructionListMan::IsKeywordFamily(keyword, plain);
}

// The first child of the parent whose barcode is the text (the first child for an empty text),
// taken out of the parent. A pallet of loose goods answers with its next content whatever the text.
CGLElement* TakeChildByBarcode(CGLElement* parent, const CString& barcode) {
    if (!parent) return nullptr;
    // A loose-goods pallet is asked by name first. A content found that way is still linked and
    // has to be removed from whichever list holds it, while TakeLoadByBarcode hands over one
    // already taken off.
    if (auto* pallet = DynamicDownCast<CGLPalletOfBara>(parent)) {
        CGLElement* content = pallet->FindChildByName(barcode);
        if (content) {
            // A placed load found by name is still on the pallet.
            if (!pallet->GetChildList()->RemoveValue(content)) pallet->GetChildList2()->RemoveValue(content);
        } else if (!pallet->TakeLoadByBarcode(&content, CString())) {
            return nullptr;
        }
        content->SetParent(nullptr);
        return content;
    }
    for (CObList* list : {parent->GetChildList(), parent->GetChildList2()})
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            // GetNext moves pos on, so the position of the child being tested is kept for
            // RemoveAt.
            const POSITION at = pos;
            auto* child = static_cast<CGLElement*>(list->GetNext(pos));
            if (!barcode.IsEmpty() && child->GetBarcode() != barcode) continue;
            list->RemoveAt(at);
            child->SetParent(nullptr);
            return child;
        }
    return nullptr;
}

// "PICKUP_CONTENTS_BY_BARCODE", "PICKUP_CONTENTS_BY_BARCODE2", "LOAD_CONTENTS_BY_BARCODE": the
// content of the load on the device goes into the hand ("LOAD") or to the worker's acceptance.
int CompleteContentPickup(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    // The two lookups fail differently: a load not yet on the device may still arrive, so the
    // worker waits, but a load without the wanted content ends the instruction as failed.
    CGLElement* parent = w.FindLoadOnTarget(w.m_strBarcode2);
    if (!parent) return kWait;
    CGLElement* child = TakeChildByBarcode(parent, w.m_strBarcode);
    if (!child) return kFailed;
    // Among the keywords registered for this function only the LOAD_CONTENTS_BY_BARCODE forms
    // contain "LOAD", so a plain text search tells the hand from the stack.
    if (w.m_strCommand.Find("LOAD") >= 0) w.TakeIntoHand(child, 1);
    else w.AcceptLoad(child);
    w.m_nState = kDone;
    *flag = 1;
    return 0;
}

// "PICKUP_BARA_BY_BARCODE": the last load of the load on the device, to the worker's acceptance.
int CompleteLoosePiecePickup(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    CGLElement* parent = w.FindLoadOnTarget(w.m_strBarcode2);
    if (!parent) return kWait;
    CGLElement* child = parent->TakeLastLoad();
    if (!child) return kFailed;
    w.AcceptLoad(child);
    w.m_nState = kDone;
    *flag = 1;
    return 0;
}

// "PICKUP_CONTENTS_BY_SYOUHIN_CODE": pieces of the product from a pallet of loose goods on the
// device (or a load of the device itself) onto the worker or one of its loads.
int CompleteProductPickup(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    CGLElement* device = w.m_pTargetDevice;
    if (!device) return kFailed;
    // The barcode has two meanings. With a FromChildLevel it names the pallet on the device from
    // which m_nCount pieces are taken; with level 0 it names the load that is taken off the device
    // itself, and the count is not used.
    CGLElement* source = w.m_nFromChildLevel ? device->FindLoadAt(w.m_nFromChildLevel, w.m_strBarcode, FALSE, 0)
                                             : device;
    CGLElement* destination = w.m_nToChildLevel ? w.FindLoadAt(w.m_nToChildLevel, CString(), FALSE, 0)
                                                : static_cast<CGLElement*>(&w);
    // Both ends are checked before anything is taken, so a missing destination cannot leave goods
    // lifted off the device with nowhere to go.
    if (!source || !destination) return kFailed;
    CGLElement* taken = nullptr;
    if (w.m_nFromChildLevel) {
        auto* pallet = DynamicDownCast<CGLPalletOfBara>(source);
        if (!pallet) return kFailed;
        int count = 0;
        taken = pallet->GetProductQuantity(w.m_strProductCode, CString(), w.m_nCount, count);
    } else {
        taken = TakeChildByBarcode(device, w.m_strBarcode);
    }
    if (!taken) return kFailed;
    destination->AcceptLoad(taken);
    w.m_nState = kDone;
    *flag = 1;
    return 0;
}

// "PICKUP", "LOAD" (+ time-log forms): the worker becomes the next device of the device it stands
// at, which then hands it its load through AcceptLoad; until the device is free of another next
// device the worker waits.
int CompleteDevicePickup(CGLInstructionListMan& w, float* /*remaining*/, int* /*flag*/) {
    CGLElement* device = w.FindDeviceByName(w.m_strTargetName);
    if (!device) return kFailed;
    // The link is made in both directions, and only when the device has no next device. On a later
    // call next is already the worker, so nothing is linked again and the step goes on. A device
    // still linked to another one is left alone, which keeps that handover intact.
    CGLElement* next = device->GetNextDevice();
    if (next && next != &w) return kWait;
    if (next != &w) {
        device->SetNextDevice(&w);
        w.SetPreviousDevice(device);
    }
    return kGoOn;
}

// RegisterCompletions enters keywords exactly as written, unlike RegisterKeywordFamilies, so the
// time-log form needs a row of its own beside each plain keyword.
const CGLInstructionListMan::CompletionEntry kPickupCompletions[] = {
    {"PICKUP", &CompleteDevicePickup},
    {"PICKUP_WITH_TIME_LOG", &CompleteDevicePickup},
    {"LOAD", &CompleteDevicePickup},
    {"LOAD_WITH_TIME_LOG", &CompleteDevicePickup},
    {"PICKUP_CONTENTS_BY_BARCODE", &CompleteContentPickup},
    {"PICKUP_CONTENTS_BY_BARCODE_WITH_TIME_LOG", &CompleteContentPickup},
    {"PICKUP_CONTENTS_BY_BARCODE2", &CompleteContentPickup},
    {"PICKUP_CONTENTS_BY_BARCODE2_WITH_TIME_LOG", &CompleteContentPickup},
    {"LOAD_CONTENTS_BY_BARCODE", &CompleteContentPickup},
    {"LOAD_CONTENTS_BY_BARCODE_WITH_TIME_LOG", &CompleteContentPickup},
    {"PICKUP_BARA_BY_BARCODE", &CompleteLoosePiecePickup},
    {"PICKUP_BARA_BY_BARCODE_WITH_TIME_LOG", &CompleteLoosePiecePickup},
    {"PICKUP_CONTENTS_BY_SYOUHIN_CODE", &CompleteProductPickup},
    {"PICKUP_CONTENTS_BY_SYOUHIN_CODE_WITH_TIME_LOG", &CompleteProductPickup},
};


}  // namespace

// Compares whole keywords: "PICKUP_WITH_TIME_LOG" belongs to "PICKUP", but "PICKUP_BY_BARCODE"
// does not. This lets HandlePickup list keywords that begin alike without one branch catching
// another's.
bool CGLInstructionListMan::IsKeywordFamily(const CString& keyword, std::initializer_list<const char*> plain) {
    for (const char* k : plain)
        if (keyword == k || keyword == CString(k) + "_WITH_TIME_LOG") return true;
    return false;
}

// Both forms get the same handler, which has to find out from m_strCommand whether a time log is
// wanted.
void CGLInstructionListMan::RegisterKeywordFamilies(std::initializer_list<const char*> keywords,
                                                    const InstructionHandler& handler) {
    for (const char* k : keywords) {
        RegisterInstruction(k, handler);
        RegisterInstruction(CString(k) + "_WITH_TIME_LOG", handler);
    }
}

void CGLInstructionListMan::RegisterCompletions(const CompletionEntry* entries, int count) {
    for (int i = 0; i < count; ++i) RegisterCompletion(entries[i].keyword, entries[i].run);
}

void CGLInstructionListMan::RegisterPickupInstructions() {
    // A keyword added here also needs its branch in HandlePickup. Without one the worker still
    // walks to the device, but no arguments are stored and no time log is started.
    RegisterKeywordFamilies({"PICKUP", "PICKUP_LABELING", "LOAD_LABELING", "LOAD", "LOAD_BY_BARCODE",
                             "PICKUP_BY_BARCODE", "PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE",
                             "PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE2", "PICKUP_ONE_CONTENTS_TO_CHILD_BY_BARCODE",
                             "PICKUP_CONTENTS_BY_BARCODE", "PICKUP_BARA_BY_BARCODE", "PICKUP_CONTENTS_BY_BARCODE2",
                             "LOAD_CONTENTS_BY_BARCODE", "PICKUP_CONTENTS_BY_SYOUHIN_CODE", "PICKUP_BY_SYOUHIN_CODE",
                             "PICKUP_BY_SYOUHIN_CODE2", "PICKUP_MISSING_BY_DESTINATION_BARCODE", "KOWAKE",
                             "PICKUP_FROM_LIFTER", "PICKUP_FROM_PALLET_ON_LIFTER"},
                            &CGLInstructionListMan::HandlePickup);
    // Taken from a pallet at the device: no walk, the step machine waits for the device's pallet.
    RegisterInstruction("PICKUP_FROM_PALLET", &CGLInstructionListMan::HandlePickup);
    RegisterStockPickupInstructions();
    RegisterNamedLoadInstructions();
    RegisterProductCodeInstructions();
}

void CGLInstructionListMan::RegisterPickupCompletions() {
    RegisterCompletions(kPickupCompletions, int(std::size(kPickupCompletions)));
    RegisterStockPickupCompletions();
    RegisterNamedLoadCompletions();
    RegisterProductCodeCompletions();
}

// Only looks and does not unlink. An empty barcode accepts the first load, and null stands both
// for no target device and for no match.
CGLElement* CGLInstructionListMan::FindLoadOnTarget(const CString& barcode) {
    if (!m_pTargetDevice) return nullptr;
    for (CObList* list : {m_pTargetDevice->GetChildList(), m_pTargetDevice->GetChildList2()})
        for (CObject* o : *list) {
            auto* load = static_cast<CGLElement*>(o);
            if (barcode.IsEmpty() || load->GetBarcode() == barcode) return load;
        }
    return nullptr;
}

// Only a lifter has positions that depend on the floor; for other devices the floor is ignored and
// the usual walk is used.
void CGLInstructionListMan::GoToDevicePositionAtFloor(CMessage* instruction, CGLElement* device, const CString& side,
                                                      const CString& floor) {
    auto* lifter = DynamicDownCast<CGLLifter>(device);
    if (!lifter) {
        GoToDevicePosition(instruction, device, side);
        return;
    }
    // REVERSE swaps the sides, so "OUTPOS" with REVERSE goes to the entry. The flag is settled
    // before use because it selects both the position and the arm motion.
    bool output = side == "OUTPOS";
    if (GetArgumentString(instruction, "Reverse", -1) == "REVERSE") output = !output;
    float x = 0, y = 0, z = 0, cx = 0, cy = 0, cz = 0;
    if (output) lifter->GetExitPositionAt(floor, &x, &y, &z);
    else lifter->GetEntryPositionAt(floor, &x, &y, &z);
    lifter->GetPosition(&cx, &cy, &cz);
    ComputeApproachPoint(lifter, x, z, cx, cz);
    if (output) SetArmMotion(m_fArmAngle[2], m_fArmAngle[3], m_fArmRate[0], m_fArmRate[1]);
    else SetArmMotion(m_fArmAngle[4], m_fArmAngle[5], m_fArmRate[2], m_fArmRate[3]);
    // The second point is the lifter's centre at the height of the chosen floor position: y is
    // passed twice and cy is not used.
    WalkToPoint(x, y, z, cx, y, cz);
}

// The target name always takes the first field, which leaves room for four values; further ones
// are dropped. Two barcodes therefore make n = 3 and use the three-field calls. Each case extends
// the two shared time-log lines and builds the worker's own line, which is the pick-up line for
// mode 1 and the delivery line for other modes.
void CGLInstructionListMan::AppendInstructionLog(CMessage* instruction, int mode, std::initializer_list<CString> values) {
    CString v[5];
    int n = 0;
    v[n++] = m_strTargetName;
    for (const CString& value : values)
        if (n < 5) v[n++] = value;
    CString& line = mode == 1 ? m_strPickupLogLine : m_strDeliverLogLine;
    switch (n) {
    case 1:
        AppendLogFields1(m_strTimeLogLine, m_strTimeLogLine2, v[0]);
        BuildWorkerLogLine1(*this, instruction, line, v[0]);
        break;
    case 2:
        AppendLogFields2(m_strTimeLogLine, m_strTimeLogLine2, v[0], v[1]);
        BuildWorkerLogLine2(*this, instruction, line, v[0], v[1]);
        break;
    case 3:
        AppendLogFields3(m_strTimeLogLine, m_strTimeLogLine2, v[0], v[1], v[2]);
        BuildWorkerLogLine3(*this, instruction, line, v[0], v[1], v[2]);
        break;
    case 4:
        AppendLogFields4(m_strTimeLogLine, m_strTimeLogLine2, v[0], v[1], v[2], v[3]);
        BuildWorkerLogLine4(*this, instruction, line, v[0], v[1], v[2], v[3]);
        break;
    default:
        AppendLogFields5(m_strTimeLogLine, m_strTimeLogLine2, v[0], v[1], v[2], v[3], v[4]);
        BuildWorkerLogLine5(*this, instruction, line, v[0], v[1], v[2], v[3], v[4]);
        break;
    }
}

// The values are copied when the call is made, so a branch has to store its arguments in the
// members first if the log is to show them. The status flags are cleared before the timed wait
// starts.
void CGLInstructionListMan::StartInstructionTimeLog(CMessage* instruction, int mode,
                                                    std::initializer_list<CString> values) {
    ClearStatusFlags(3);
    StartTimedWait(mode, GetArgumentFloat(instruction, "Time", -1));
    AppendInstructionLog(instruction, mode, values);
}

// Returns 1 to refuse the instruction, leaving *started as it was, and 0 with *started set to 1
// once it is under way. Each branch fills only the members its completion needs; the walk at the
// end is common to all but PICKUP_FROM_PALLET.
int CGLInstructionListMan::HandlePickup(CMessage* instruction, int* started) {
    const CString k = m_strCommand;
    if (!ResolveTargetDevice(instruction)) return 1;
    CGLElement* target = m_pTargetDevice;
    const bool timeLog = HasTimeLogSuffix(k) != 0;
    const InstructionArguments arg(*this, instruction);
    auto* section = DynamicDownCast<CGLIOSection2>(target);
    CString side = "OUTPOS";
    bool atTargetFloor = false;

    // Needs a load on the worker beforehand and returns before any walk is started.
    if (k == "PICKUP_FROM_PALLET") {
        if (!GetLoad()) return 1;
        m_nCount = instruction->GetInt("Count");
        *started = 1;
        return 0;
    }
    // These forms need a free hand. The test comes before the branches, so a refused instruction
    // starts no time log and does not overwrite the stored barcodes.
    if (IsFamily(k, {"LOAD", "LOAD_BY_BARCODE"}) && GetLoad()) return 1;

    if (IsFamily(k, {"PICKUP", "PICKUP_LABELING", "LOAD_LABELING", "LOAD_BY_BARCODE", "PICKUP_BY_BARCODE",
                     "PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE"})) {
        m_strBarcode = arg("Barcode");
        if (timeLog) StartInstructionTimeLog(instruction, 1, {m_strBarcode});
    } else if (IsFamily(k, {"LOAD"})) {
        if (timeLog) StartInstructionTimeLog(instruction, 1, {});
    } else if (IsFamily(k, {"PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE2"})) {
        m_strBarcode = arg("Barcode");
        m_strBarcode2 = arg("ParentBarcode");
        if (timeLog) StartInstructionTimeLog(instruction, 1, {m_strBarcode, m_strBarcode2});
    } else if (IsFamily(k, {"PICKUP_ONE_CONTENTS_TO_CHILD_BY_BARCODE"})) {
        m_strBarcode = arg("Barcode");
        m_strBarcode2 = arg("FromBarcode");
        m_strToBarcode = arg("ToBarcode");
        CString variable;
        // The member is assigned only when the call reports a variable for this argument.
        if (GetVariableArgument(instruction, "TakeBarcode", variable, 0)) m_strTakeBarcodeVar = variable;
        if (timeLog) StartInstructionTimeLog(instruction, 1, {m_strBarcode, m_strBarcode2});
    } else if (IsFamily(k, {"PICKUP_CONTENTS_BY_BARCODE", "PICKUP_BARA_BY_BARCODE"})) {
        // One barcode names the load on the device; its first content is taken.
        m_strBarcode2 = arg("Barcode");
        m_strBarcode.Empty();
        if (timeLog) StartInstructionTimeLog(instruction, 1, {m_strBarcode2});
    } else if (IsFamily(k, {"PICKUP_CONTENTS_BY_BARCODE2", "LOAD_CONTENTS_BY_BARCODE"})) {
        // The load standing on the device goes into m_strBarcode2 and the content wanted from it
        // into m_strBarcode; CompleteContentPickup reads them in these roles.
        m_strBarcode2 = arg("ParentBarcode");
        m_strBarcode = arg("Barcode");
        if (timeLog) StartInstructionTimeLog(instruction, 1, {m_strBarcode, m_strBarcode2});
    } else if (IsFamily(k, {"PICKUP_CONTENTS_BY_SYOUHIN_CODE"})) {
        m_strBarcode = arg("Barcode");
        m_strProductCode = arg("SyouhinCode");
        m_nCount = arg.Int("BaraCount");
        m_nFromChildLevel = arg.Int("FromChildLevel");
        m_nToChildLevel = arg.Int("ToChildLevel");
        if (timeLog) StartInstructionTimeLog(instruction, 1, {m_strBarcode, m_strBarcode2});
    } else if (IsFamily(k, {"PICKUP_BY_SYOUHIN_CODE", "PICKUP_BY_SYOUHIN_CODE2"})) {
        m_strPickingType = arg("PickingType");
        m_strCommandArg2 = arg("FromPalletID");
        m_strDestCode = arg("DestDevice");
        m_strBarcode = arg("DestPalletBarCode");
        m_strProductCode = arg("SyouhinCode");
        m_nOuterCount = arg.Int("OuterCount");
        m_nCount = arg.Int("BaraCount");
        m_nFromChildLevel = arg.Int("FromChildLevel");
        m_nToChildLevel = arg.Int("ToChildLevel");
        // These three come straight from the message and not through arg, unlike the fields above
        // them.
        m_strPickedOuterCountVar = instruction->GetString("PickedOuterCount");
        m_strPickedBaraCountVar = instruction->GetString("PickedBaraCount");
        m_strReturnInfoVar = instruction->GetString("ReturnInfo");
        if (IsFamily(k, {"PICKUP_BY_SYOUHIN_CODE2"})) m_strToBarcode = arg("CaseBarCode");
        if (timeLog) StartInstructionTimeLog(instruction, 1, {m_strBarcode, m_strBarcode2});
        // A section of form 5 is always taken from at its take-out side.
        if (section && section->GetDirectionMode() == 0 && target->GetForm() != 5) side = "INPOS";
    } else if (IsFamily(k, {"PICKUP_MISSING_BY_DESTINATION_BARCODE"})) {
        m_nFromChildLevel = arg.Int("FromChildLevel");
        m_strBarcode = arg("FromBarCode");
        m_nToChildLevel = arg.Int("ToChildLevel");
        m_strDestCode = arg("DestinationBarCode");
        m_strCaseType = arg("CaseType");
        if (timeLog) StartInstructionTimeLog(instruction, 1, {m_strBarcode, m_strBarcode2});
        // A section with direction mode 0 is approached at its entry side; here form 5 makes no
        // exception, unlike in the product-code branch.
        if (section && section->GetDirectionMode() == 0) side = "INPOS";
    } else if (IsFamily(k, {"KOWAKE"})) {
        m_strPickingType = arg("KowakeType");
        m_strDestCode = arg("DestDevice");
        m_strAmariDest = arg("AmariDest");
        m_strBarcode = arg("DestBarcode");
        m_nFromChildLevel = arg.Int("ChildLevel");
        m_strPickingInfoListVar = instruction->GetString("PickingInfoList");
        m_strReturnInfoListVar = instruction->GetString("ReturnInfoList");
        m_fCaseLength = GetArgumentFloat(instruction, "CaseLength", -1);
        m_fCaseWidth = GetArgumentFloat(instruction, "CaseWidth", -1);
        m_fCaseHeight = GetArgumentFloat(instruction, "CaseHeight", -1);
        m_bReturnFlag = GetArgumentBool(instruction, "ReturnFlag", -1);
        m_strAmariFlag = instruction->GetString("AmariFlag");
        if (timeLog) StartInstructionTimeLog(instruction, 1, {m_strBarcode, m_strBarcode2});
    } else if (IsFamily(k, {"PICKUP_FROM_LIFTER", "PICKUP_FROM_PALLET_ON_LIFTER"})) {
        // The type is tested before the time log starts, so a device that is not a lifter is
        // refused without a log being opened.
        if (!DynamicDownCast<CGLLifter>(target)) return 1;
        if (timeLog) StartInstructionTimeLog(instruction, 1, {m_strBarcode, m_strBarcode2});
        atTargetFloor = true;
    }
    if (atTargetFloor) GoToDevicePositionAtFloor(instruction, target, side, m_strTargetFloor);
    else GoToDevicePosition(instruction, target, side);
    *started = 1;
    return 0;
}
