// Instructions with which the worker asks a stock for a service and waits for its report (state
// 9), walks to a sorter chute terminal to raise its stopper or reset its full chute, sends a
// lifter to a floor, tells a palletizing or depalletizing station that its pallet is done, and
// reports a finished packing to the sorter line. They answer 0 with started 1 while the worker
// waits or walks, 4 when done at once (the next instruction follows in the same sub-step) and 1
// on failure, which stops the run. An instruction done at once leaves the worker in state 0.
#include <cstdio>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/lifting/GLLifter.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "devices/stations/GLPalletizingStation.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/stocks/GLStock.h"
#include "worker/GLInstructionListMan.h"

namespace {

using Worker = CGLInstructionListMan;
constexpr int kWaits = 0, kDone = 4, kFailed = 1;
constexpr int kReportWaitState = 9;

CString Text(Worker& w, CMessage* instruction, const char* argument) {
    return w.GetArgumentString(instruction, argument, -1);
}

void LogWorkerEvent(Worker& w, const CString& text) {
    if (CKorvexDoc* doc = w.GetDocument()) doc->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, &w, text);
}

// An instruction finished at once: nothing of it is left for the step machine to serve.
int DoneAtOnce(Worker& w, int* started) {
    w.m_nState = 0;
    *started = 1;
    return kDone;
}

// After a request that may leave the worker waiting for the stock's report: 0 while it waits,
// else 4. A worker that asked for a report the stock will never send goes on, with an event.
int AfterStockRequest(Worker& w, int* started, int report, int sent, const CString& what) {
    *started = 1;
    if (w.m_nState != kReportWaitState) return kDone;
    if (report && !sent) {
        LogWorkerEvent(w, what + ": the stock sends no report; the worker goes on.");
        return DoneAtOnce(w, started);
    }
    return kWaits;
}

// The cell "bank-bay-level" of the "Location" argument; false when it does not read as three numbers.
bool ReadCell(Worker& w, CMessage* instruction, int& bank, int& bay, int& level) {
    return std::sscanf(Text(w, instruction, "Location").c_str(), "%d-%d-%d", &bank, &bay, &level) == 3;
}

CString CellText(const CString& stock, int bank, int bay, int level) {
    char cell[64];
    std::snprintf(cell, sizeof cell, " %d-%d-%d", bank, bay, level);
    return stock + cell;
}

int RequestReplenishSupply(Worker& w, CMessage* instruction, int* started) {
    auto* stock = DynamicDownCast<CGLDandumiStock>(w.FindDeviceByName(Text(w, instruction, "Device")));
    int bank = 0, bay = 0, level = 0;
    if (!stock || !ReadCell(w, instruction, bank, bay, level)) return kFailed;
    const int report = w.GetArgumentBool(instruction, "ReportFlag", -1);
    if (report) w.m_nState = kReportWaitState;
    const bool sent = stock->RequestReplenishment(bank, bay, level, report, w.GetName());
    return AfterStockRequest(w, started, report, sent ? 1 : 0,
                             "REQUEST_REPLENISH_SUPPLY " + CellText(stock->GetName(), bank, bay, level));
}

int RemoveEmptyPallet(Worker& w, CMessage* instruction, int* started) {
    CGLElement* target = w.ResolveTargetDevice(instruction);
    auto* stock = DynamicDownCast<CGLStock>(target);
    if (!stock) return kFailed;
    int bank = 0, bay = 0, level = 0;
    ParseBankBayLevel(w.m_strCommandArg4, bank, bay, level);
    const int report = w.GetArgumentBool(instruction, "ReportFlag", -1);
    if (!report) w.m_nState = 0;
    else w.m_nState = kReportWaitState;
    const int sent = stock->RemoveEmptyPallet(bank, bay, level, report, w.GetName());
    return AfterStockRequest(w, started, report, sent,
                             "REMOVE_EMPTY_PALLET " + CellText(stock->GetName(), bank, bay, level));
}

int RequestReportStock(Worker& w, CMessage* instruction, int* started) {
    auto* stock = DynamicDownCast<CGLDandumiStock>(w.FindDeviceByName(Text(w, instruction, "Device")));
    int bank = 0, bay = 0, level = 0;
    if (!stock || !ReadCell(w, instruction, bank, bay, level)) return kFailed;
    w.m_nState = kReportWaitState;
    // A state the stock does not keep reports of lets the worker go on inside the call.
    stock->ReportStock(bank, bay, level, Text(w, instruction, "ReportState"), w.GetName());
    *started = 1;
    return w.m_nState == kReportWaitState ? kWaits : kDone;
}

// The walk to the terminal's input with the timed wait of mode 2 for the completion on arrival;
// the time-log keyword logs into the pick-up (mode 1) or delivery (mode 2) line.
int WalkToTerminal(Worker& w, CMessage* instruction, int* started, CGLKVTTerminal* terminal, const char* timeLogKeyword,
                   int logMode) {
    w.StartTimedWait(2, w.GetArgumentFloat(instruction, "Time", -1));
    w.ClearStatusFlags(3);
    if (w.m_strCommand == timeLogKeyword) w.AppendInstructionLog(instruction, logMode, {});
    w.GoToDevicePosition(instruction, terminal, "INPOS");
    *started = 1;
    return kWaits;
}

int RaiseStopper(Worker& w, CMessage* instruction, int* started) {
    auto* terminal = DynamicDownCast<CGLKVTTerminal>(w.ResolveTargetDevice(instruction));
    if (!terminal) return kFailed;
    w.m_bWorkCheck = Text(w, instruction, "WorkCheck") == "TRUE" ? 1 : 0;
    if (Text(w, instruction, "CanCel") == "TRUE") {
        terminal->CancelRaiseStopper();
        return DoneAtOnce(w, started);
    }
    return WalkToTerminal(w, instruction, started, terminal, "RAISE_STOPPER_WITH_TIME_LOG", 1);
}

int ResetChuteFull(Worker& w, CMessage* instruction, int* started) {
    auto* terminal = DynamicDownCast<CGLKVTTerminal>(w.ResolveTargetDevice(instruction));
    if (!terminal) return kFailed;
    return WalkToTerminal(w, instruction, started, terminal, "RESET_CHUTE_FULL_WITH_TIME_LOG", 2);
}

int MoveLifter(Worker& w, CMessage* instruction, int* started) {
    auto* lifter = DynamicDownCast<CGLLifter>(w.FindDeviceByName(Text(w, instruction, "Device")));
    if (!lifter) return kFailed;
    CString floor = Text(w, instruction, "Floor");
    if (floor.IsEmpty() || floor[floor.GetLength() - 1] != 'F') return kFailed;
    floor.Remove('F');
    int number = 0;
    std::sscanf(floor.c_str(), "%d", &number);
    // A floor the lifter refuses does not fail the instruction; it is logged.
    if (!lifter->CallToFloor(number)) {
        char text[160];
        std::snprintf(text, sizeof text, "MOVE_LIFTER: %s refuses floor %d.", lifter->GetName().c_str(), number);
        LogWorkerEvent(w, text);
    }
    *started = 1;
    return kWaits;
}

// The first stopped load of the station that carries the named section; null when the device is
// no such section or nothing there is stopped.
template <class Section, class Station>
CGLElement* StoppedLoadOfStation(Worker& w, CMessage* instruction) {
    auto* section = DynamicDownCast<Section>(w.FindDeviceByName(Text(w, instruction, "Device")));
    auto* station = section ? DynamicDownCast<Station>(section->GetParent()) : nullptr;
    return station ? station->FindStoppedChild() : nullptr;
}

int FinishDepalletize(Worker& w, CMessage* instruction, int* started) {
    if (CGLElement* pallet = StoppedLoadOfStation<CGLOutputSection, CGLDePalletizingStation>(w, instruction))
        pallet->SetPurpose(1);
    *started = 1;
    return kDone;
}

int FinishPalletize(Worker& w, CMessage* instruction, int* started) {
    if (CGLElement* pallet = StoppedLoadOfStation<CGLInputSection, CGLPalletizingStation>(w, instruction)) {
        pallet->SetSequenceId(w.m_strOrderId);
        pallet->SetPurpose(1);
        pallet->SetSectionName(Text(w, instruction, "Group"));
    }
    *started = 1;
    return kDone;
}

int ReportPackingComplete(Worker& w, CMessage* instruction, int* started) {
    CGLElement* device = w.FindDeviceByName(Text(w, instruction, "Device"));
    if (!device) return kFailed;
    if (auto* controller = DynamicDownCast<CGLKVTSorterController>(device)) {
        auto* terminal = DynamicDownCast<CGLKVTTerminal>(w.FindDeviceByName(Text(w, instruction, "ShootTerm")));
        if (!terminal) return kFailed;
        controller->OnProductDropped(terminal->GetChuteNo(), w.m_strCommand == "REPORT_BATCH_LAST_PACKING_COMPLETE");
        *started = 1;
        return kDone;
    }
    auto* station = DynamicDownCast<CGLKVTPackStation>(device);
    if (!station || w.m_strCommand != "REPORT_PACKING_COMPLETE") return kFailed;
    station->SendJobRequest(0);
    *started = 1;
    return kDone;
}

struct DeviceRequestKeyword {
    const char* keyword;
    int (*run)(Worker&, CMessage*, int*);
};

const DeviceRequestKeyword kDeviceRequestKeywords[] = {
    {"REQUEST_REPLENISH_SUPPLY", &RequestReplenishSupply},
    {"REMOVE_EMPTY_PALLET", &RemoveEmptyPallet},
    {"REQUEST_REPORT_STOCK", &RequestReportStock},
    {"RAISE_STOPPER", &RaiseStopper},
    {"RAISE_STOPPER_WITH_TIME_LOG", &RaiseStopper},
    {"RESET_CHUTE_FULL", &ResetChuteFull},
    {"RESET_CHUTE_FULL_WITH_TIME_LOG", &ResetChuteFull},
    {"MOVE_LIFTER", &MoveLifter},
    {"FINISH_DEPALLETIZE", &FinishDepalletize},
    {"FINISH_PALLETIZE", &FinishPalletize},
    {"REPORT_PACKING_COMPLETE", &ReportPackingComplete},
    {"REPORT_BATCH_LAST_PACKING_COMPLETE", &ReportPackingComplete},
};

}  // namespace

void CGLInstructionListMan::RegisterDeviceRequestInstructions() {
    for (const DeviceRequestKeyword& k : kDeviceRequestKeywords) RegisterInstruction(k.keyword, k.run);
}
