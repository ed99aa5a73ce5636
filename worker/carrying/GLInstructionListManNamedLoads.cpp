// "PICKUP_BY_NAME" and "LOAD_BY_NAME" (and their time-log forms): the worker walks to the device
// that holds the element named by CaseName and takes that element off its carrier, into the hand,
// onto its stack or onto its load of the child level. The element is found again by its name when
// the worker arrives, so one deleted meanwhile is never used.
#include <iterator>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "devices/storage/stocks/GLStock.h"
#include "worker/GLInstructionListMan.h"

namespace {

using Worker = CGLInstructionListMan;

enum : int { kFailed = 3, kWait = 5 };
constexpr int kReturnMotion = 5;

int CompleteNamedLoad(Worker& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* load = w.m_strNamedLoad.IsEmpty() ? nullptr : w.FindDeviceByName(w.m_strNamedLoad);
    if (!w.m_pTargetDevice || !load || load == &w) {
        *flag = 0;
        return kFailed;
    }
    CGLElement* receiver = &w;
    if (w.m_nToChildLevel != 0) {
        receiver = w.FindLoadAt(w.m_nToChildLevel, CString(), FALSE, 0);
        if (!receiver || receiver == load) {
            *flag = 0;
            return kFailed;
        }
    }
    // The carrier lets the load go; a load the receiver refuses goes back to it and the worker
    // tries again on the next sub-step.
    CGLElement* carrier = load->GetParent();
    if (carrier) carrier->RemoveReference(load);
    BOOL taken = FALSE;
    if (receiver != &w) taken = receiver->AcceptLoad(load);
    else if (Worker::IsKeywordFamily(w.m_strCommand, {"LOAD_BY_NAME"})) taken = w.GetLoad() ? FALSE : w.TakeIntoHand(load, 1);
    else taken = w.AcceptLoad(load);
    if (taken) {
        w.m_nState = kReturnMotion;
        return 0;
    }
    if (carrier) carrier->AcceptLoad(load);
    return kWait;
}

const Worker::CompletionEntry kNamedLoadCompletions[] = {
    {"PICKUP_BY_NAME", &CompleteNamedLoad},
    {"PICKUP_BY_NAME_WITH_TIME_LOG", &CompleteNamedLoad},
    {"LOAD_BY_NAME", &CompleteNamedLoad},
    {"LOAD_BY_NAME_WITH_TIME_LOG", &CompleteNamedLoad},
};

}  // namespace

void CGLInstructionListMan::RegisterNamedLoadInstructions() {
    RegisterKeywordFamilies({"PICKUP_BY_NAME", "LOAD_BY_NAME"}, &CGLInstructionListMan::HandleNamedLoad);
}

void CGLInstructionListMan::RegisterNamedLoadCompletions() {
    RegisterCompletions(kNamedLoadCompletions, int(std::size(kNamedLoadCompletions)));
}

int CGLInstructionListMan::HandleNamedLoad(CMessage* instruction, int* started) {
    if (!ResolveTargetDevice(instruction)) return 1;
    CGLElement* target = m_pTargetDevice;
    m_nToChildLevel = GetArgumentInt(instruction, "ToChildLevel", -1);
    m_strNamedLoad = GetArgumentString(instruction, "CaseName", -1);
    CGLElement* load = m_strNamedLoad.IsEmpty() ? nullptr : FindDeviceByName(m_strNamedLoad);
    if (!load) return 1;
    if (HasTimeLogSuffix(m_strCommand)) StartInstructionTimeLog(instruction, 1, {});
    if (DynamicDownCast<CGLStock>(target)) {
        int bank = 0, bay = 0, level = 0;
        CString stockName;
        const CString location = m_strCommandArg4;
        if (CountLocationDashes(location) == 3) ParseStockLocation(location, stockName, bank, bay, level);
        else ParseBankBayLevel(location, bank, bay, level);
        // No location given: where the load lies, through its carriers.
        if (bank == 0 && bay == 0 && level == 0 && !load->QueryViaParent(&bank, &bay, &level)) return 1;
        if (bank == 0 && bay == 0 && level == 0) return 1;
        GoToStockLocation(1, target, nullptr, instruction, bank, bay, level);
    } else {
        GoToDevicePosition(instruction, target, "OUTPOS");
    }
    *started = 1;
    return 0;
}
