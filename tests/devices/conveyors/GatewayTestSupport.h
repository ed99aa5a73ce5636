#pragma once
// A gateway as the conveyors see one, and messages that name it: what the message tests of the
// merge conveyors share.
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "core/Message.h"

// Registered under its name "GATEWAY_1", it keeps what it is sent.
class TestGateway : public CGLElement {
public:
    TestGateway() { SetDeviceNameEx("GATEWAY_1", FALSE); }
    bool IsSteppable() override { return false; }
    void ReceiveMessage(std::unique_ptr<CMessage> message) override { received.push_back(std::move(message)); }
    std::vector<std::unique_ptr<CMessage>> received;
};

// A message of the command from "HOST" through "GATEWAY_1".
inline std::unique_ptr<CMessage> Message(const char* command) {
    auto m = std::make_unique<CMessage>();
    m->SetCommand(command);
    m->SetSender("HOST");
    m->SetGateway("GATEWAY_1");
    return m;
}
