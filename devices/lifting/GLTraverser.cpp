#include "devices/lifting/GLTraverser.h"

#include "core/Message.h"

KX_IMPLEMENT_SERIAL(CGLTraverser, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLTraverser::~CGLTraverser() {
    while (!m_JobList.IsEmpty()) delete static_cast<CMessage*>(m_JobList.RemoveHead());
}

void CGLTraverser::Serialize(CArchive& ar) { CGLElement::Serialize(ar); }

void CGLTraverser::AddJob(std::unique_ptr<CMessage> message) {
    if (message) m_JobList.AddTail(message.release());
}
