#pragma once
// Message boxes that the element model and the document raise (an OK box with a text) go through
// one replaceable sink; tests may install a recorder. Without a sink the text is shown in an OK
// message box through the UI host (the desktop's box; the headless host logs it as its other
// boxes).
#include <functional>

#include "fw/String.h"

using UserMessageSink = std::function<void(const CString& text)>;

// Shows the text in an OK message box through the current sink.
void ShowUserMessage(const CString& text);
// Installs a sink (an empty one restores the default); answers the previous sink.
UserMessageSink SetUserMessageSink(UserMessageSink sink);
