#pragma once
// Message boxes that the element model and the document raise (an OK box with a text) go through
// one replaceable sink. The host installs its own; tests install a recorder. Without a sink the
// text is written to the standard error stream.
#include <functional>

#include "fw/String.h"

using UserMessageSink = std::function<void(const CString& text)>;

// Shows the text in an OK message box through the current sink.
void ShowUserMessage(const CString& text);
// Installs a sink (an empty one restores the default); answers the previous sink.
UserMessageSink SetUserMessageSink(UserMessageSink sink);
