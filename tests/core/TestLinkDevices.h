#pragma once
// Test doubles for connections and snapshots: a placeholder box and a recorder of the message
// boxes the system shows.
#include <vector>

#include "core/GLElement.h"
#include "core/UserMessageSink.h"

class CTestPlaceholder : public CGLElement {
public:
    bool IsPlaceholder() override { return true; }
};

// Records every message box shown while it lives.
class MessageRecorder {
public:
    MessageRecorder() { m_previous = SetUserMessageSink([this](const CString& t) { m_texts.push_back(t); }); }
    ~MessageRecorder() { SetUserMessageSink(m_previous); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
    const std::vector<CString>& Texts() const { return m_texts; }

private:
    std::vector<CString> m_texts;
    UserMessageSink m_previous;
};
