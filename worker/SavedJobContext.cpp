/*
 * Deletes the instructions that a put-aside job owns and forgets a load, which it does not own, on
 * request.
 */
#include "worker/SavedJobContext.h"

#include "core/GLElement.h"
#include "core/Message.h"

CSavedJobContext::~CSavedJobContext() {
    delete m_pInstruction;
    while (!m_listInstructions.IsEmpty()) delete m_listInstructions.RemoveHead();
}

void CSavedJobContext::RemoveReference(CGLElement* element) {
    if (!element) return;
    if (m_pLoad == element) m_pLoad = nullptr;
    m_listCarried1.RemoveValue(element);
    m_listCarried2.RemoveValue(element);
}
