// CPradolStock answering a worker's request with the commands the worker runs next, and the
// notifications it sends its linked elements.
#include <memory>
#include <vector>

#include "core/Message.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolMovableStock.h"
#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"

namespace {
// Turns one worker request into an ordered list of command messages. BuildWorkCommands looks for a
// free location or a pallet, and the Append methods then add the way into the aisle, the work at
// the cell and the way out. Where the stock cannot serve a request in full, the linked elements
// are asked for help and the list ends with a wait and a copy of the request, so the worker asks
// again. The Append methods return 1 when they added their command and 0 when a worker, server or
// request they need is null, except AppendPickupFromPallet, which returns the count still missing.
constexpr float kDefaultWaitSeconds = 5.0f;
}  // namespace

// ---- Notifications -------------------------------------------------------------------------------

void CPradolStock::SendToLinkedElements(const std::function<std::unique_ptr<CMessage>()>& make) {
    // The map may change while the elements hear the message: collect them first.
    std::vector<CGLElement*> listeners;
    CString key;
    void* value = nullptr;
    for (POSITION pos = GetNamedLinks2().GetStartPosition(); pos;) {
        GetNamedLinks2().GetNextAssoc(pos, key, value);
        // A name can stand in the map without an element, so null values are dropped here and the
        // loop below needs no check.
        if (value) listeners.push_back(static_cast<CGLElement*>(value));
    }
    for (CGLElement* element : listeners) {
        // ReceiveMessage takes ownership of its message, so a new one is built for each listener.
        // A null from make ends the round, and the remaining elements hear nothing.
        std::unique_ptr<CMessage> message = make();
        if (!message) return;
        element->ReceiveMessage(std::move(message));
    }
}

// Count is the quantity still missing; deliveries and unloads pass 0 because they lack a place,
// not goods. The lambda may capture by reference since it is used up before this call returns.
void CPradolStock::SendHelpAsk(const CString& command, const CString& code, int count) {
    SendToLinkedElements([&] {
        std::unique_ptr<CMessage> message = NewCommand("HELP_ASK");
        message->SetString("Cmd", command);
        message->SetString("Code", code);
        message->SetInt("Count", count);
        return message;
    });
}

// ---- Command builders ------------------------------------------------------------------------------

std::unique_ptr<CMessage> CPradolStock::NewCommand(const CString& command) {
    auto message = std::make_unique<CMessage>();
    message->SetCommand(command);
    message->SetSender(GetName());
    return message;
}

namespace {
// Gives up ownership: the caller gets a raw pointer, which the list then carries. The same
// handover happens wherever release() is passed to AddTail.
CMessage* Position(std::unique_ptr<CMessage> message, float x, float y, float z) {
    message->SetFloat("XPos", x);
    message->SetFloat("YPos", y);
    message->SetFloat("ZPos", z);
    return message.release();
}
}  // namespace

// The point is given in the stock's local frame and sent in world coordinates. The frame has to be
// refreshed before m_localMatrix is used, or a stock that was moved or turned could yield an
// outdated point.
int CPradolStock::AppendPositionCommand(CObList& list, const CString& command, float x, float y, float z) {
    float wx = 0.0f, wy = 0.0f, wz = 0.0f;
    RefreshLocalFrame();
    m_localMatrix.LocalToWorldF(x, y, z, wx, wy, wz);
    list.AddTail(Position(NewCommand(command), wx, wy, wz));
    return 1;
}

// The outputs start at the worker's own position, so they hold a usable point even if the waypoint
// search leaves them unwritten.
void CPradolStock::GetAislePointFor(CGLElement* worker, int bank, int bay, int reverse, float* x, float* z) {
    *x = worker->GetX(), *z = worker->GetZ();
    GetNextWaypoint(worker->GetX(), worker->GetZ(), bank, bay, x, z, reverse);
}

// The worker's current height is kept, so this command moves it in X and Z only. The level is not
// needed for driving.
int CPradolStock::AppendGotoAisle(CObList& list, CGLElement* worker, int bank, int bay, int /*level*/,
                                  int reverse) {
    if (!worker) return 0;
    float x = 0.0f, z = 0.0f;
    GetAislePointFor(worker, bank, bay, reverse, &x, &z);
    list.AddTail(Position(NewCommand("GOTO_POS"), x, worker->GetY(), z));
    return 1;
}

// The aisle point is worked out from where the worker stands while the list is being built, not
// from where it will be after the work. It is therefore found just as in AppendGotoAisle and then
// carried on to the rack end.
int CPradolStock::AppendGotoExit(CObList& list, CGLElement* worker, int bank, int bay, int /*level*/,
                                 int reverse) {
    if (!worker) return 0;
    float x = 0.0f, z = 0.0f;
    GetAislePointFor(worker, bank, bay, reverse, &x, &z);
    // From the aisle point to where the aisle ends beyond the racks.
    const float aisleX = x, aisleZ = z;
    GetRackEndWaypoint(aisleX, aisleZ, &x, &z);
    list.AddTail(Position(NewCommand("GOTO_POS"), x, worker->GetY(), z));
    return 1;
}

// The "Bank" sent here is the side value from BuildWorkCommands, 0 or -1, and not the bank number
// of the cell.
int CPradolStock::AppendAskOpenBank(CObList& list, int side, int bay, int /*reverse*/) {
    if (!m_pServer) return 0;
    std::unique_ptr<CMessage> message = NewCommand("ASK_OPENBANK");
    message->SetString("Server", m_pServer->GetName());
    message->SetInt("Bank", side);
    message->SetInt("Bay", bay);
    list.AddTail(message.release());
    return 1;
}

int CPradolStock::AppendAskEnd(CObList& list) {
    if (!m_pServer) return 0;
    std::unique_ptr<CMessage> message = NewCommand("ASK_END");
    message->SetString("Server", m_pServer->GetName());
    list.AddTail(message.release());
    return 1;
}

namespace {
// Any non-zero reverse becomes TRUE, so receivers see a plain flag.
void SetLocation(CMessage& message, int bank, int bay, int level, int reverse) {
    message.SetInt("Bank", bank);
    message.SetInt("Bay", bay);
    message.SetInt("Level", level);
    message.SetBool("Reverse", reverse ? TRUE : FALSE);
}
}  // namespace

int CPradolStock::AppendDoLoad(CObList& list, const CString& code, int count, int bank, int bay, int level,
                               int reverse) {
    std::unique_ptr<CMessage> message = NewCommand("DO_LOAD");
    message->SetString("Device", GetName());
    message->SetString("Code", code);
    message->SetInt("Count", count);
    SetLocation(*message, bank, bay, level, reverse);
    list.AddTail(message.release());
    return 1;
}

int CPradolStock::AppendDoUnload(CObList& list, int bank, int bay, int level, int reverse) {
    std::unique_ptr<CMessage> message = NewCommand("DO_UNLOAD");
    message->SetString("Device", GetName());
    SetLocation(*message, bank, bay, level, reverse);
    list.AddTail(message.release());
    return 1;
}

// Unlike DO_LOAD, this names the pallet to take from, as the choice has already been made by the
// caller.
int CPradolStock::AppendDoPickup(CObList& list, const CString& pallet, const CString& code, int count, int bank,
                                 int bay, int level, int reverse) {
    std::unique_ptr<CMessage> message = NewCommand("DO_PICKUP");
    message->SetString("Device", GetName());
    message->SetString("Pallet", pallet);
    message->SetString("Code", code);
    message->SetInt("Count", count);
    SetLocation(*message, bank, bay, level, reverse);
    list.AddTail(message.release());
    return 1;
}

// The retry must stay the last entry: the pickup branch of BuildWorkCommands changes its count
// through the list's tail. A wait of 0 seconds means the default of 5.
int CPradolStock::AppendWaitAndRetry(CObList& list, CMessage* request, float seconds) {
    if (!request) return 0;
    std::unique_ptr<CMessage> wait = NewCommand("WAIT");
    wait->SetString("Comment", request->GetString("Comment"));
    wait->SetFloat("Seconds", seconds == 0.0f ? kDefaultWaitSeconds : seconds);
    list.AddTail(wait.release());
    std::unique_ptr<CMessage> retry = request->Copy();
    retry->SetInt("Retry", 1);
    list.AddTail(retry.release());
    return 1;
}

// Takes what one pallet can give and returns the rest. With 10 wanted and 6 available it appends a
// pickup of 6 and returns 4; with 20 available it picks 10 and returns 0. The pallet must not be
// null.
int CPradolStock::AppendPickupFromPallet(CMessage* request, CGLElement* /*worker*/, CGLElement* pallet,
                                         CObList& list, const CString& code, int count) {
    int available = 0;
    // A multi pallet is counted for this code alone, while a plain pallet gives its whole count
    // without a check of the code. Any other element counts as 0, so nothing is picked from it.
    if (auto* multi = DynamicDownCast<CPradolMultiPallet>(pallet)) available = multi->GetNumberOfObject(code);
    else if (auto* customer = DynamicDownCast<CPradolPallet>(pallet)) available = customer->GetCount();
    const int n = count < available ? count : available;
    if (n <= 0) return count;
    AppendDoPickup(list, pallet->GetName(), code, n, pallet->GetBank(), pallet->GetBay(), pallet->GetLevel(),
                   request && request->GetBool("Reverse") ? 1 : 0);
    return count - n;
}

// ---- The request -----------------------------------------------------------------------------------

void CPradolStock::BuildWorkCommands(CMessage* request, CGLElement* worker, CObList& list) {
    // Clearing comes before the null check, so a null request or an unknown command leaves an
    // empty list.
    list.RemoveAll();
    if (!request) return;
    const CString command = request->GetCommand();
    const int reverse = request->GetBool("Reverse") ? 1 : 0;
    // The side depends on where the server stands along X: -1 if its X is greater than the
    // stock's, otherwise 0, also without a server.
    const int side = (m_pServer && m_pServer->GetX() > GetX()) ? -1 : 0;
    const CString code = request->GetString("Code");
    // Into the aisle (the server opening it) and out again, around the work at the cell.
    auto enter = [&](int bank, int bay, int level) {
        // Without a server there is no aisle to open, so both driving and asking are left out and
        // the list holds just the work command.
        if (!m_pServer) return;
        AppendGotoAisle(list, worker, bank, bay, level, reverse);
        AppendAskOpenBank(list, side, bay, reverse);
    };
    // The order matters: the worker drives out first, and ASK_END follows once it has passed the
    // rack end.
    auto leave = [&](int bank, int bay, int level) {
        if (!m_pServer) return;
        AppendGotoExit(list, worker, bank, bay, level, reverse);
        AppendAskEnd(list);
    };

    if (command == "ASK_DELIVER" || command == "ASK_UNLOAD") {
        // The request's "TrackCode" plays no part in the location search.
        int bank = 0, bay = 0, level = 0;
        // The three references are filled by the search and are read only when it succeeds.
        if (FindFreeLocation(code, bank, bay, level)) {
            enter(bank, bay, level);
            AppendDoUnload(list, bank, bay, level, reverse);
            leave(bank, bay, level);
            return;
        }
        if (m_nStockForm == kFormHiraoki) RemoveEmptyPallet(code);
        SendHelpAsk(command, code, 0);
        AppendWaitAndRetry(list, request, m_fWaitSeconds);
        return;
    }
    if (command == "ASK_PICKUP") {
        const int count = request->GetInt("Count");
        // Starts at the full count, so that finding no pallet at all is handled like a pallet that
        // falls short.
        int missing = count;
        CGLElement* pallet = nullptr;
        if (m_nStockForm == kFormHiraokiMix || m_nStockForm == kFormStockMix) {
            pallet = FindBestMultiPallet(1, code);
            // Runs whether or not a multi pallet was found, and before the pickup is planned.
            CheckSupplement(code, count);
        }
        // Covers the other stock forms as well as a mix form whose multi pallet search came back
        // empty.
        if (!pallet) pallet = FindProductPallet(1, code);
        if (pallet) {
            const int bank = pallet->GetBank(), bay = pallet->GetBay(), level = pallet->GetLevel();
            enter(bank, bay, level);
            missing = AppendPickupFromPallet(request, worker, pallet, list, code, count);
            leave(bank, bay, level);
        }
        // At most one pallet is used per request. If 10 are wanted and it has 6, the list holds a
        // pickup of 6, then a wait and a retry for the other 4, and the help call also names 4.
        if (missing == 0) return;
        if (m_nStockForm == kFormHiraoki) RemoveEmptyPallet(code);
        SendHelpAsk(command, code, missing);
        if (AppendWaitAndRetry(list, request, m_fWaitSeconds))
            static_cast<CMessage*>(list.GetTail())->SetFloat("Count", float(missing));
        if (auto* man = DynamicDownCast<CPradolMan>(worker)) man->DuplicateHeadOrder();
        return;
    }
    if (command == "ASK_LOAD") {
        const int count = request->GetInt("Count");
        // A load is all or nothing: the search gets the full count, and on failure the unchanged
        // request is retried.
        if (CGLElement* pallet = FindPallet(code, count)) {
            const int bank = pallet->GetBank(), bay = pallet->GetBay(), level = pallet->GetLevel();
            enter(bank, bay, level);
            AppendDoLoad(list, code, count, bank, bay, level, reverse);
            leave(bank, bay, level);
            return;
        }
        SendHelpAsk(command, code, count);
        AppendWaitAndRetry(list, request, m_fWaitSeconds);
    }
}
