// The crane's device messages: commands, value requests and settings, report and update
// registrations.
#include <memory>

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/DeviceMessageRoutines.h"

namespace {

// Dispatches device messages by command name and answers through the gateway. ReceiveMessage wakes
// the crane and passes the message to HandleMessage, which adds loads, queues jobs, reads or sets
// values, or registers interest in events; a CommandList is unpacked and its items go through the
// same dispatcher. Each message is owned by one unique_ptr that moves along this path, so a branch
// that passes it on must not use it afterwards. Registered report events come back into play when
// FireReportEvent sends a copy for each matching subscription. Unknown commands and event names
// are answered with an error.
const char* const kReportEvents[] = {"FinishStoring", "FinishShippingToExit1", "FinishShippingToExit2",
                                     "FinishShippingToIOSection"};

}  // namespace

void CGLCrane::SendToGateway(std::unique_ptr<CMessage> message) { SendToDeviceGateway(*this, std::move(message)); }

// Sends the failed message itself back as the reply: "SetReportEvent" returns as
// "Error(SetReportEvent)" with the reason in ErrorInfo.
void CGLCrane::SendError(std::unique_ptr<CMessage> message, const CString& text) {
    message->SetString("ErrorInfo", text);
    // Copied out before the call below, because the message is moved away in the same argument
    // list that needs its command.
    const CString failed = message->GetCommand();
    ReplyToDeviceGateway(*this, std::move(message), "Error(" + failed + ")");
}

// The entry point for outside messages. It wakes the crane first, so that work queued by the
// message is noticed, and starts at nesting depth 0.
void CGLCrane::ReceiveMessage(std::unique_ptr<CMessage> message) {
    WakeUp();
    HandleMessage(std::move(message), 0);
}

void CGLCrane::HandleMessage(std::unique_ptr<CMessage> message, int depth) {
    if (!message) return;
    // A copy, as the message may be moved away inside the branches.
    const CString command = message->GetCommand();
    CKorvexDoc* doc = GetDocument();
    if (command == "AddBox" || command == "AddPallet" || command == "AddPalletToRack1" ||
        command == "AddPalletToRack2") {
        if (!doc) return;
        CGLElement* load = command == "AddBox" ? doc->CreateBox() : doc->CreatePallet();
        if (!load) return;
        // The message's values are put on the load before it is offered, so the rack or the crane
        // judges it with its final properties.
        ApplyMessageToElement(doc, load, *message);
        const int taken = command == "AddPalletToRack1"   ? AddPalletToRack(load)
                          : command == "AddPalletToRack2" ? AddPalletToRack2(load)
                                                          : AcceptLoad(load);
        // A refused load has been created in the document but has no holder, so it is scheduled
        // for deletion.
        if (!taken) doc->ScheduleDeletion(load);
    } else if (command == "AddToWorkList") {
        AddJob(std::move(message));
    } else if (command == "ClearPalletFromRack") {
        DeleteStoredLoads();
    } else if (command == "GetValue") {
        AnswerGetValue(std::move(message));
    } else if (command == "CommandList") {
        // Command lists may contain command lists. The depth grows by one per level, and a list
        // found at kCommandListDepth is dropped without a reply, which keeps a deeply nested
        // message from exhausting the stack.
        if (depth >= kCommandListDepth) return;
        ForEachListedCommand(*message,
                             [&](std::unique_ptr<CMessage> item) { HandleMessage(std::move(item), depth + 1); });
    } else if (command == "SetValue") {
        ApplySetValue(std::move(message));
    } else if (command == "SetReportEvent") {
        // Accepts only the names in kReportEvents. Others are refused here, so the sender learns
        // of it at once instead of waiting for a report.
        if (IsNameAmong(message->GetReportEventName(), kReportEvents))
            AddUnique1(message);
        else
            SendError(std::move(message), "Unknown Report Event");
    } else if (command == "SetUpdateEvent") {
        if (message->GetUpdateEventName() == "AddToWorkList")
            AddUnique2(message);
        else
            SendError(std::move(message), "Unknown Update Event");
    } else if (command == "ExecUpdateEvent") {
        RecordExecutedUpdate(std::move(message), m_PendingUpdates, m_ExecutedUpdates);
    } else if (command == "ResetMessage") {
        DeleteUniqueLists();
    } else {
        SendError(std::move(message), "Unknown Command");
    }
}

CMessage* CGLCrane::GetExecutedUpdate(const CString& workId) { return FindExecutedUpdate(m_ExecutedUpdates, workId); }

// Fills the requested values in place and sends the same message back. A name that matches nothing
// keeps its value untouched and raises no error.
void CGLCrane::AnswerGetValue(std::unique_ptr<CMessage> message) {
    ForEachMessageValue(*message, [&](const CString& name, CMessageValue* value) {
        // A section that is not connected leaves the value as it came.
        auto section = [&](CGLElement* s) { if (s) value->SetString(s->GetName()); };
        if (AnswerScalarValue(name, value)) return;
        if (name == "OututSection1Name") section(m_pOutputSection1);
        else if (name == "OutputSection2Name") section(m_pOutputSection2);
        else if (name == "InputSection1Name") section(m_pInputSection1);
        else if (name == "InputSection2Name") section(m_pInputSection2);
        else if (name == "PalletRack1List" || name == "PalletRack2List") {
            // The type is set before the items are added, so an empty rack side still answers as a
            // list, with no entries.
            value->SetTypeName("LIST");
            for (CObject* o : GetRackSide(name == "PalletRack1List" ? 1 : 2))
                value->AddListItem("Pallet", MakePalletLocationValue(static_cast<CGLElement*>(o)));
        }
    });
    ReturnGetValue(std::move(message));
}

// Returns false for a name it does not know, which tells AnswerGetValue to go on to the section
// names and rack lists.
bool CGLCrane::AnswerScalarValue(const CString& name, CMessageValue* value) {
    if (name == "CraneHorizontalSpeed") value->SetFloat(m_fCraneHorizontalSpeed);
    else if (name == "CraneVerticalSpeed") value->SetFloat(m_fCraneVerticalSpeed);
    else if (name == "EntrySpace") value->SetFloat(GetEntrySpace(this, nullptr));
    else if (name == "CraneMode") value->SetInt(m_nJobState);
    else if (name == "BankCount") value->SetInt(m_nBankCount);
    else if (name == "BayCount") value->SetInt(m_nBayCount);
    else if (name == "LevelCount") value->SetInt(m_nLevelCount);
    else if (name == "Power") value->SetBool(GetPower());
    else return false;
    return true;
}

// Reuses the request as the answer: only command and sender are overwritten, so the other fields
// go back with it.
void CGLCrane::ReturnGetValue(std::unique_ptr<CMessage> message) {
    message->SetCommand("Return(GetValue)");
    message->SetSender(GetName());
    SendToGateway(std::move(message));
}

// The callback returns false for an unknown name and true once a setter was called. Speeds are
// read with atof, so text that does not start with a number gives 0. Power is on for exactly
// "TRUE" and off for other text.
void CGLCrane::ApplySetValue(std::unique_ptr<CMessage> message) {
    ApplyValueSettings(*this, std::move(message), "ERROR(SetValue)", [this](const CString& name, CMessageValue* value) {
        if (name == "CraneHorizontalSpeed") SetHorizontalSpeed(float(atof(value->GetText().c_str())));
        else if (name == "CraneVerticalSpeed") SetVerticalSpeed(float(atof(value->GetText().c_str())));
        else if (name == "Power") SetPower(value->GetText() == "TRUE" ? 1 : 0);
        else return false;
        return true;
    });
}

// Visits the registrations in m_lstUnique1 for this event and passes on the result of
// ForEachSubscription. load may be null for an event without one.
int CGLCrane::FireReportEvent(const CString& event, CGLElement* load) {
    return ForEachSubscription(m_lstUnique1, event,
                               [&](const CMessage& registration) { SendReportEvent(registration, event, load); });
}

void CGLCrane::SendReportEvent(const CMessage& registration, const CString& /*event*/, CGLElement* load) {
    // The registration itself stays unchanged for later events; the load's values are filled into
    // a copy, and without a load the copy goes out unfilled.
    SendReportCopy(*this, registration, [load](CMessage& report) {
        if (load) FillRequestedValues(load, report);
    });
}

CString CGLCrane::GetReadValueSchema(int* count) {
    *count = 2;
    // Name and type alternate, so the count is that of the pairs: four words, two values. Text and
    // count have to be changed together.
    return "Speed,FLOAT,Power,BOOL";
}

CString CGLCrane::GetWriteValueSchema(int* count) {
    *count = 4;
    // Eight words make four name and type pairs, which must agree with the count.
    return "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER";
}

namespace {

// Shared search behind the two lookups below it; key is the getter whose result is compared. Side
// 1 is searched before side 2 and the first match is returned, null if there is none.
CGLElement* FindStored(CGLCrane& crane, const CString& text, CString (CGLElement::*key)()) {
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : crane.GetRackSide(side))
            if ((static_cast<CGLElement*>(o)->*key)() == text) return static_cast<CGLElement*>(o);
    return nullptr;
}

}  // namespace

CGLElement* CGLCrane::FindStoredLoadByName(const CString& name) { return FindStored(*this, name, &CGLElement::GetName); }

CGLElement* CGLCrane::FindStoredLoadByBarcode(const CString& barcode) {
    return FindStored(*this, barcode, &CGLElement::GetBarcode);
}
