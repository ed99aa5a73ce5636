#pragma once
// The record an element prepares before a subset of the model is written: the control links and
// link-list entries that stay inside the subset, and the parent when it lies outside.
#include "fw/List.h"
#include "fw/Object.h"

class CGLElement;

class CConnectionInfo : public CObject {
public:
    CConnectionInfo() = default;
    ~CConnectionInfo() override;  // deletes the CLinkInfo copies
    CConnectionInfo(const CConnectionInfo&) = delete;
    CConnectionInfo& operator=(const CConnectionInfo&) = delete;

    CObList m_lstControlLinks1{10};  // owned CLinkInfo copies
    CObList m_lstControlLinks2{10};  // owned CLinkInfo copies
    CObList m_lstLinks1{10};
    CObList m_lstLinks2{10};
    CGLElement* m_pParent = nullptr;  // the parent outside the subset, or null
};
