/*
 * Consumes a load through the base sink and then sends one message to each element found in the
 * second named links.
 */
#include "custom/pradol/PradolPartSink.h"

#include <memory>
#include <vector>

#include "core/Message.h"

KX_IMPLEMENT_SERIAL(CPradolPartSink, CGLPartSink, VERSIONABLE_SCHEMA | 1)

BOOL CPradolPartSink::AcceptLoad(CGLElement* load) {
    CGLPartSink::AcceptLoad(load);
    CMapStringToPtr& listeners = GetNamedLinks2();
    CString key;
    void* value = nullptr;
    // The listeners are collected first: a listener may change the links while it reads.
    std::vector<CGLElement*> targets;
    for (POSITION pos = listeners.GetStartPosition(); pos;) {
        listeners.GetNextAssoc(pos, key, value);
        // Entries without an element are skipped. An element linked under two names is collected
        // twice and so gets two messages.
        if (value) targets.push_back(static_cast<CGLElement*>(value));
    }
    for (CGLElement* target : targets) {
        auto message = std::make_unique<CMessage>();
        message->SetCommand("PALLET_DELETED");
        message->SetSender(GetName());
        target->ReceiveMessage(std::move(message));
    }
    return 1;
}
