/*
 * Keeps the current sink in a function-local static, built on first use, so a message raised
 * during start-up already finds it.
 */
#include "core/UserMessageSink.h"

#include "fw/ui/UiHost.h"

static UserMessageSink& CurrentSink() {
    static UserMessageSink sink;
    return sink;
}

void ShowUserMessage(const CString& text) {
    if (CurrentSink()) CurrentSink()(text);
    else UiMessageBox(text.c_str(), MB_OK);
}

UserMessageSink SetUserMessageSink(UserMessageSink sink) {
    UserMessageSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}
