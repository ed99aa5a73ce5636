// A job manager merged into a model (paste, device library) keeps only the workers merged with it in
// its idle and returning lists; the others are handed back as dropped, once.
#include <gtest/gtest.h>

#include "fw/StringMap.h"
#include "logic/jobs/GLJobManager.h"
#include "worker/GLInstructionListMan.h"
#include "JobManagerTestBase.h"

namespace {

class MergedSetTest : public JobManagerTestBase {};

TEST_F(MergedSetTest, IdleAndReturningWorkersOutsideTheSetAreDroppedBusyOnesStay) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* kept = AddWorker(jm, "KEPT");
    CGLInstructionListMan* idle = AddWorker(jm, "IDLE");
    CGLInstructionListMan* returning = AddWorker(jm, "BACK");
    CGLInstructionListMan* busy = AddWorker(jm, "BUSY");
    for (CGLElement* w : {static_cast<CGLElement*>(returning), static_cast<CGLElement*>(busy)}) jm->m_listIdleWorkers.RemoveValue(w);
    jm->m_listReturningWorkers.AddTail(returning);
    jm->m_listBusyWorkers.AddTail(busy);
    // A worker listed twice, and one already dropped by another element, are dropped once.
    jm->m_listIdleWorkers.AddTail(idle);

    CObList set{10};
    set.AddTail(jm);
    set.AddTail(kept);
    CMapStringToPtr renames{10};
    CObList dropped{10};
    dropped.AddTail(returning);
    jm->RestrictToSet(&set, &renames, &dropped, 0);

    ASSERT_EQ(jm->m_listIdleWorkers.GetCount(), 1);
    EXPECT_EQ(jm->m_listIdleWorkers.GetHead(), kept);
    EXPECT_TRUE(jm->m_listReturningWorkers.IsEmpty());
    ASSERT_EQ(jm->m_listBusyWorkers.GetCount(), 1);
    EXPECT_EQ(jm->m_listBusyWorkers.GetHead(), busy);
    // The links to workers outside the set went with the element's own connections.
    int idleDropped = 0, returningDropped = 0;
    for (CObject* o : dropped) {
        idleDropped += o == idle;
        returningDropped += o == returning;
    }
    EXPECT_EQ(idleDropped, 1);
    EXPECT_EQ(returningDropped, 1);
    EXPECT_TRUE(dropped.Find(busy));
}

} // namespace
