#pragma once
// CGLTraverser: a transfer car that runs along a rail and carries loads sideways between the
// sections placed along it (its children). This is its least form: the queue of transport jobs
// that its sections send it; the carriage, its work cycle, record, drawing and sheet come with the
// traversers.
#include <memory>

#include "core/GLElement.h"

class CGLTraverser : public CGLElement {
    KX_DECLARE_SERIAL(CGLTraverser)
public:
    static constexpr const char* kNamePrefix = "TRAVERSER_";

    CGLTraverser() = default;
    ~CGLTraverser() override;
    CGLTraverser(const CGLTraverser&) = delete;
    CGLTraverser& operator=(const CGLTraverser&) = delete;
    CGLElement* CreateInstance() override { return new CGLTraverser; }
    void Serialize(CArchive& ar) override;
    // The job joins the queue, first in first out.
    void AddJob(std::unique_ptr<CMessage> message) override;
    CObList& GetJobList() { return m_JobList; }

private:
    CObList m_JobList;  // CMessage, owned
};
