#include "core/UserMessageSink.h"

#include <cstdio>

static UserMessageSink& CurrentSink() {
    static UserMessageSink sink;
    return sink;
}

void ShowUserMessage(const CString& text) {
    if (CurrentSink()) CurrentSink()(text);
    else std::fprintf(stderr, "%s\n", text.c_str());
}

UserMessageSink SetUserMessageSink(UserMessageSink sink) {
    UserMessageSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}
