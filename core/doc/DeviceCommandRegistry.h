#pragma once
// Commands of the document that act on the device under the mouse and belong to a device class
// above the document: the class registers the command in its own source file, and the document
// puts it into its command table with the rest of its device commands.
//
//   static const DocumentDeviceCommand kSetHome(33152, "设置初始位置(&H)", [](CKorvexDoc& doc) { ... });
//
// A command without a registration is not in the table, so its menu item stays disabled. The
// object undoes its registration when it is destroyed.
#include <functional>

#include "fw/Types.h"

class CKorvexDoc;

using DocumentDeviceCommandFn = std::function<void(CKorvexDoc&)>;

class DocumentDeviceCommand {
public:
    DocumentDeviceCommand(UINT id, const char* text, DocumentDeviceCommandFn command);
    ~DocumentDeviceCommand();
    DocumentDeviceCommand(const DocumentDeviceCommand&) = delete;
    DocumentDeviceCommand& operator=(const DocumentDeviceCommand&) = delete;

    UINT GetId() const { return m_nId; }
    const char* GetText() const { return m_pszText; }
    void Run(CKorvexDoc& doc) const { m_command(doc); }

private:
    UINT m_nId;
    const char* m_pszText;
    DocumentDeviceCommandFn m_command;
};

// Every registered command, in the order of registration.
void ForEachDocumentDeviceCommand(const std::function<void(const DocumentDeviceCommand&)>& visit);
