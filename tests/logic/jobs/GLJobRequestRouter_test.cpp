// The job request router: its record after the element's, and the queue that a
// stock's requests reach through the router linked on the stock's port.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/Archive.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "logic/jobs/JobInfo.h"

namespace {
// Low byte first, so 7 becomes 07 00 00 00, the order the archive's own integers must match for
// the comparison to hold. The cast to unsigned keeps the shift well defined for negative values.
void AppendInt(std::vector<uint8_t>& bytes, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
} // namespace

TEST(JobRequestRouter, TheRecordFollowsTheElementsAndOlderVersionsKeepWhatTheyLack) {
    CGLJobRequestRouter router;
    EXPECT_FLOAT_EQ(router.GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(router.GetHeight(), 0.2f);
    router.SetRoutingPattern(2);
    router.SetForceRoutingMode(1);
    router.SetAddPriorityLevel(7);
    router.SetCompareBatchID(1);
    CArchive out;
    router.Serialize(out);
    CArchive base;
    router.CGLElement::Serialize(base);
    std::vector<uint8_t> expected = base.GetBuffer();
    // Version 2, then routing pattern 2, force mode 1 and added priority 7. The batch comparison
    // set above adds no bytes.
    for (int v : {2, 2, 1, 7}) AppendInt(expected, v);
    EXPECT_EQ(out.GetBuffer(), expected);

    CGLJobRequestRouter back;
    // Set beforehand so that the 0 expected below can come only from the loading, not from the
    // constructor.
    back.SetCompareBatchID(1);
    CArchive in(out.GetBuffer());
    back.Serialize(in);
    EXPECT_EQ(back.GetRoutingPattern(), 2);
    EXPECT_EQ(back.GetForceRoutingMode(), 1);
    EXPECT_EQ(back.GetAddPriorityLevel(), 7);
    EXPECT_EQ(back.GetCompareBatchID(), 0);  // not stored: a loaded router starts without it

    // Version 1 has no added priority.
    std::vector<uint8_t> older = base.GetBuffer();
    for (int v : {1, 1, 0}) AppendInt(older, v);
    CGLJobRequestRouter old;
    // A value of its own before loading: if the read stored a 0 for the item version 1 lacks, the
    // 3 would be lost.
    old.SetAddPriorityLevel(3);
    CArchive oldIn(older);
    old.Serialize(oldIn);
    EXPECT_EQ(old.GetRoutingPattern(), 1);
    EXPECT_EQ(old.GetAddPriorityLevel(), 3);
}

TEST(JobRequestRouter, AStocksRequestsQueueAtTheRouterInOrder) {
    CKorvexDoc doc;
    auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    auto* rack = new CGLRack;
    rack->SetDocument(&doc);
    // Two bays on one level give two cells, hence two requests from a single step: 01-01-01 and
    // 01-02-01, with the bay in the middle part.
    rack->SetBayCount(2);
    rack->SetLevelCount(1);
    rack->BuildCells();
    doc.AddElement(rack, TRUE);
    stock->AddMember(rack);
    rack->SetBank(1);
    auto* router = new CGLJobRequestRouter;
    doc.AddElement(router, TRUE);
    stock->AddControlLink1("JobRequestConnect1", router);

    stock->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(router->m_listJobRequests.GetCount(), 2);
    EXPECT_EQ(static_cast<CJobInfo*>(router->m_listJobRequests.GetHead())->m_strRequestLocation, CString("01-01-01"));
    EXPECT_EQ(static_cast<CJobInfo*>(router->m_listJobRequests.GetTail())->m_strRequestLocation, CString("01-02-01"));
    // A request at the head goes first; what is no request is not kept.
    router->ReceiveJobRequest(new CJobInfo, 1);
    // A default request has an empty location, which tells it apart from the two sent by the
    // stock.
    EXPECT_EQ(static_cast<CJobInfo*>(router->m_listJobRequests.GetHead())->m_strRequestLocation, CString());
    router->ReceiveJobRequest(new CMessage, 0);
    EXPECT_EQ(router->m_listJobRequests.GetCount(), 3);
    // An entry to lose: Reset has to empty this map as well as the queue.
    router->m_mapExcludedNames.SetAt("X", "");
    EXPECT_EQ(router->Reset(), 1);
    EXPECT_EQ(router->m_listJobRequests.GetCount(), 0);
    EXPECT_EQ(router->m_mapExcludedNames.GetCount(), 0);
    doc.OnCloseDocument();
}
