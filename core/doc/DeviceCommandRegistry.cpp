/*
 * Keeps one list of pointers to the living command objects, which their constructors and
 * destructors maintain, so a visit meets them in construction order.
 */
#include "core/doc/DeviceCommandRegistry.h"

#include <algorithm>
#include <vector>

namespace {

// A function-local static is built on first use, so commands constructed at start-up in other
// source files can register in any initialisation order.
std::vector<const DocumentDeviceCommand*>& Registered() {
    static std::vector<const DocumentDeviceCommand*> commands;
    return commands;
}

}  // namespace

DocumentDeviceCommand::DocumentDeviceCommand(UINT id, const char* text, DocumentDeviceCommandFn command)
    : m_nId(id), m_pszText(text), m_command(std::move(command)) {
    Registered().push_back(this);
}

DocumentDeviceCommand::~DocumentDeviceCommand() {
    auto& commands = Registered();
    commands.erase(std::remove(commands.begin(), commands.end(), this), commands.end());
}

void ForEachDocumentDeviceCommand(const std::function<void(const DocumentDeviceCommand&)>& visit) {
    for (const DocumentDeviceCommand* command : Registered()) visit(*command);
}
