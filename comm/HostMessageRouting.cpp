#include "comm/HostMessageRouting.h"

#include <mutex>
#include <optional>
#include <string>

#include "comm/NamedProcessLock.h"
#include "comm/ThreadSocketCom.h"
#include "core/GLElement.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"

namespace {
// The lock every gateway takes to empty its link's receive queue.
constexpr const char* kReceiveLockName = "RecieveMsg from Message Device";
// The header every block of the host link begins with.
constexpr size_t kBlockHeaderLength = 11;
} // namespace

std::vector<std::unique_ptr<CMessage>> TakeReceivedMessages(CThreadSocketCom& link) {
    std::vector<CString> texts;
    {
        std::lock_guard<std::mutex> lock(NamedProcessLock(kReceiveLockName));
        while (std::optional<CString> text = link.RemoveRecieveQue()) texts.push_back(std::move(*text));
    }
    std::vector<std::unique_ptr<CMessage>> messages;
    for (const CString& text : texts) {
        const std::string& s = text.str();
        auto message = std::make_unique<CMessage>();
        message->FromBytes(s.size() > kBlockHeaderLength ? std::string_view(s).substr(kBlockHeaderLength)
                                                         : std::string_view());
        messages.push_back(std::move(message));
    }
    return messages;
}

bool DeliverToNamedElement(CGLElement& gateway, std::unique_ptr<CMessage>& message) {
    const CString destination = message->GetDestination();
    void* linked = nullptr;
    if (gateway.GetNamedLinks1().Lookup(destination, linked) && linked) {
        static_cast<CGLElement*>(linked)->ReceiveMessage(std::move(message));
        return true;
    }
    CKorvexDoc* doc = gateway.GetDocument();
    CGLElement* element = doc ? doc->FindElementByName(destination) : nullptr;
    if (!element || element == &gateway) return false;
    gateway.AddNamedLink1(element);
    element->AddNamedLink1(&gateway);
    element->ReceiveMessage(std::move(message));
    return true;
}

void ReturnUnknownDevice(CGLElement& gateway, std::unique_ptr<CMessage> message) {
    message->SetCommand("Error(" + message->GetCommand() + ")");
    message->SetString("ErrorInfo", "UnknownDevice");
    gateway.ReceiveMessage(std::move(message));
}

CGLElement* CreateHostLoad(CKorvexDoc* document, const CString& command) {
    if (!document) return nullptr;
    if (command == "AddBox") return document->CreateBox();
    if (command == "AddPallet") return document->CreatePallet();
    if (command == "AddCar") return document->CreateCar();
    return nullptr;
}

void AnswerNextDeviceEntrySpace(CGLElement& gateway, std::unique_ptr<CMessage> message) {
    CGLElement* next = gateway.GetNextDevice();
    if (next && message->GetValueObject("EntrySpace"))
        message->SetFloat("EntrySpace", next->GetEntrySpace(&gateway, nullptr));
    message->SetCommand("Return(GetValue)");
    message->SetSender("NEXT_DEVICE");
    gateway.ReceiveMessage(std::move(message));
}
