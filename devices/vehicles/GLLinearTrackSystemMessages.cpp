// The shuttle warehouse's device messages: the command table, the value protocol, report and
// update subscriptions.
#include <memory>

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/ReturnControlMessage.h"
#include "devices/loads/DeviceMessageRoutines.h"
#include "devices/vehicles/GLLinearTrackSystem.h"

namespace {

// The event names a SetReportEvent message may subscribe to. HandleMessage checks a name against
// this list before storing the message; any other name gets an error reply and leaves no
// subscription.
const char* const kReportEvents[] = {"FinishStoring", "FinishShippingToExit1", "FinishShippingToExit2"};

}  // namespace

void CGLLinearTrackSystem::SendToGateway(std::unique_ptr<CMessage> message) {
    DeliverToGateway(std::move(message), GetNamedLinks1());
}

void CGLLinearTrackSystem::SendError(std::unique_ptr<CMessage> message, const CString& text) {
    // The command is copied out first because the next call moves the message away, and C++ fixes
    // no order in which that call's arguments are evaluated.
    const CString failed = message->GetCommand();
    SendErrorReply(std::move(message), failed, text, GetName(), GetNamedLinks1());
}

void CGLLinearTrackSystem::ReceiveMessage(std::unique_ptr<CMessage> message) {
    WakeUp();
    // Depth 0 marks a message that came in from outside. HandleMessage passes a higher depth only
    // to itself, for the items of a command list.
    HandleMessage(std::move(message), 0);
}

// The load gets the message's data before it is offered, so the storing code can already see it.
// AddPalletToRack1 and AddPalletToRack2 each offer the pallet to their own rack; AddBox and
// AddPallet both go through AcceptLoad.
void CGLLinearTrackSystem::MakeLoadFromMessage(const CMessage& message) {
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    const CString command = message.GetCommand();
    CGLElement* load = command == "AddBox" ? doc->CreateBox() : doc->CreatePallet();
    if (!load) return;
    ApplyMessageToElement(doc, load, message);
    const int taken = command == "AddPalletToRack1"   ? AddPalletToRack(load)
                      : command == "AddPalletToRack2" ? AddPalletToRack2(load)
                                                      : AcceptLoad(load);
    if (taken) return;
    // A load nobody took would stay in the model held by nobody.
    if (command != "AddBox") doc->LogElementEvent(1, 12, this, " " + load->GetName() + " Not Stored. ");
    doc->ScheduleDeletion(load);
}

// Owns the message: a branch that answers, queues or stores it moves it on, and in the others it
// is destroyed on return. The command is a copy, so the later comparisons don't depend on the
// message.
void CGLLinearTrackSystem::HandleMessage(std::unique_ptr<CMessage> message, int depth) {
    if (!message) return;
    const CString command = message->GetCommand();
    if (command == "AddBox" || command == "AddPallet" || command == "AddPalletToRack1" ||
        command == "AddPalletToRack2") {
        MakeLoadFromMessage(*message);
    } else if (command == "AddToWorkList") {
        AddJob(std::move(message));
    } else if (command == "ClearPalletFromRack") {
        ClearPallets(0);
    } else if (command == "GetValue") {
        AnswerGetValue(std::move(message));
    } else if (command == "CommandList") {
        // Lists may hold lists, and the depth check ends that recursion: a list arriving at depth
        // kCommandListDepth is refused whole, with none of its items run.
        if (depth >= kCommandListDepth) {
            SendError(std::move(message), "Unknown Command");
            return;
        }
        ForEachListedCommand(*message,
                             [&](std::unique_ptr<CMessage> item) { HandleMessage(std::move(item), depth + 1); });
    } else if (command == "SetValue") {
        ApplySetValue(std::move(message));
    } else if (command == "SetReportEvent") {
        // The accepted message itself becomes the subscription. The list keeps a raw pointer, so
        // release() hands ownership over, and it ends with the delete under ResetMessage.
        if (IsNameAmong(message->GetReportEventName(), kReportEvents))
            GetReportSubscriptions().AddTail(message.release());
        else
            SendError(std::move(message), "Unknown Report Event");
    } else if (command == "SetUpdateEvent") {
        if (message->GetUpdateEventName() == "AddToWorkList") GetUpdateSubscriptions().AddTail(message.release());
        else SendError(std::move(message), "Unknown Update Event");
    } else if (command == "ExecUpdateEvent") {
        RecordExecutedUpdate(std::move(message), m_PendingUpdates, m_ExecutedUpdates);
    } else if (command == "ResetMessage") {
        // CObList only unlinks its entries, so each message has to be deleted as it is taken off.
        for (CObList* list : {&GetUpdateSubscriptions(), &GetReportSubscriptions()})
            while (!list->IsEmpty()) delete static_cast<CMessage*>(list->RemoveHead());
    } else if (command == "SHIPPING_FROM_RACK") {
        if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(1, 12, this, "Shipping Error. ");
        std::unique_ptr<CMessage> control = message->GetSubMessage("ControlMessage");
        ReturnControlMessage(GetDocument(), control);
    } else {
        SendError(std::move(message), "Unknown Command");
    }
}

CMessage* CGLLinearTrackSystem::GetExecutedUpdate(const CString& workId) {
    return FindExecutedUpdate(m_ExecutedUpdates, workId);
}

// Values are written into the request itself, which then travels back as the reply. A name not
// handled here stays as it came in.
void CGLLinearTrackSystem::AnswerGetValue(std::unique_ptr<CMessage> message) {
    ForEachMessageValue(*message, [&](const CString& name, CMessageValue* value) {
        if (name == "EntrySpace") value->SetFloat(GetEntrySpace(this, nullptr));
        else if (name == "BankCount") value->SetInt(m_nBankCount);
        else if (name == "BayCount") value->SetInt(m_nBayCount);
        else if (name == "LevelCount") value->SetInt(m_nLevelCount);
        else if (name == "Power") value->SetBool(GetPower());
        else if (name == "PalletRack1List" || name == "PalletRack2List") {
            // The cast relies on the rack lists holding nothing but elements.
            value->SetTypeName("LIST");
            for (CObject* o : GetRackList(name == "PalletRack1List" ? 1 : 2))
                value->AddListItem("Pallet", MakePalletLocationValue(static_cast<CGLElement*>(o)));
        }
    });
    SendReply(std::move(message), "Return(GetValue)", GetName(), GetNamedLinks1());
}

// Success is silent; a reply goes out only if some name was unknown. With Power and Foo in one
// message, the power is switched, and the error reply carries Foo alone, set to
// "UnknownParameter".
void CGLLinearTrackSystem::ApplySetValue(std::unique_ptr<CMessage> message) {
    bool failed = false;
    bool power = false;
    ForEachMessageValue(*message, [&](const CString& name, CMessageValue* value) {
        if (name == "Power") {
            SetPower(value->GetBool());
            power = true;
            return;
        }
        value->SetString("UnknownParameter");
        failed = true;
    });
    // Power is removed after the walk, so the values aren't changed while they are being iterated.
    if (power) message->RemoveParameter("Power");
    if (failed) SendReply(std::move(message), "ERROR(SetValue)", GetName(), GetNamedLinks1());
}

// Each matching subscription is answered with its own copy, so it can fire again. Without a source
// the copy goes out with its requested values unfilled.
int CGLLinearTrackSystem::FireReportEvent(const CString& event, CGLElement* source) {
    // The receiver owns what it gets: the subscription stays here.
    return ForEachSubscription(GetReportSubscriptions(), event, [&](const CMessage& subscription) {
        SendToGateway(MakeReportCopy(*this, subscription, [source](CMessage& report) {
            if (source) FillRequestedValues(source, report);
        }));
    });
}
