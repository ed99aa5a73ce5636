// Slips: plans and bookings with their messages, the loads a slip books, the 16-bit limit and the
// record; the delivery record's value order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "wms/DeliveryInfo.h"
#include "wms/Denpyou.h"
#include "wms/RecordBytes.h"

namespace {

// Drives a CDenpyou through plans, bookings and its archive form, and compares its answers with
// the flag it sets, the quantities it keeps and the messages it raises. A test adds its items
// first and then books against them. Message boxes land in the fixture's headless UI host and are
// read back through Boxes, except where a document with its own host is set on the slip. The last
// test works without the fixture and follows values into CDeliveryInfo and back out.
class SlipTest : public ::testing::Test {
protected:
    // Answers every box shown since the test began, oldest first; nothing clears the list, so
    // later comparisons include earlier boxes.
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& box : ui.MessageBoxes()) texts.push_back(box.text.str());
        return texts;
    }

    ScratchDir dir;
    CHeadlessUiHost ui;
    // Holds a reference to ui, so ui must be declared before it and is destroyed after it.
    ScopedUiHost scope{ui};
    CDenpyou slip;
};

TEST_F(SlipTest, PlansAddUpAndABookingOverThePlanIsWarnedKeptAndCounted) {
    slip.AddItem("P", 5);
    slip.AddItem("P", 6);
    slip.AddItem("Q", 2);
    EXPECT_EQ(slip.GetItemCount(), 2);
    EXPECT_EQ(slip.HasItems(), 1);
    // Repeated plans for one code are summed in a single item: 5 + 6 = 11, with P and Q giving a
    // count of 2.
    EXPECT_EQ(slip.GetPlanned("P"), 11);
    EXPECT_EQ(slip.GetRemaining("P"), 11);

    BOOL itemComplete = FALSE;
    EXPECT_FALSE(slip.Book("P", 8, itemComplete));
    EXPECT_FALSE(itemComplete);
    EXPECT_EQ(slip.GetRemaining("P"), 3);
    EXPECT_TRUE(Boxes().empty());

    // Past the plan: warned, stored, and the answer is the slip's completeness (Q is still open).
    EXPECT_FALSE(slip.Book("P", 4, itemComplete));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"有可能数据不整合。"});
    EXPECT_FALSE(itemComplete);  // met exactly only
    EXPECT_EQ(slip.GetBooked("P"), 12);
    EXPECT_EQ(slip.GetRemaining("P"), -1);
    // This text came after the single box checked above, so reading the quantities of an
    // overbooked item raises a box too.
    EXPECT_EQ(Boxes().back(), "此商品入库数超过了预定数。");

    // The booking that meets Q's plan sets the flag and completes the slip.
    EXPECT_TRUE(slip.Book("Q", 2, itemComplete));
    EXPECT_TRUE(itemComplete);
    // An overbooked item counts as done here: P stands at 12 of 11 and Q at 2 of 2.
    EXPECT_TRUE(slip.IsComplete(1));
    EXPECT_TRUE(slip.IsComplete(0));
}

TEST_F(SlipTest, AnItemNotOnTheSlipIsShownAndAnswersMinusOneOrFalse) {
    slip.AddItem("P", 1);
    BOOL itemComplete = FALSE;
    EXPECT_FALSE(slip.Book("X", 1, itemComplete));
    EXPECT_EQ(slip.GetPlanned("X"), -1);
    // An item booked one over its plan also has -1 remaining, so the number alone does not tell an
    // unknown code; the text shown does.
    EXPECT_EQ(slip.GetRemaining("X"), -1);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"没有预约商品(X)。", "在货单里不存在此商品。", "在货单里不存在此商品。"}));
    EXPECT_EQ(slip.GetItemCount(), 1);
    EXPECT_FALSE(itemComplete);
}

TEST_F(SlipTest, ASlipWithoutItemsIsCompleteInBothColumns) {
    EXPECT_EQ(slip.HasItems(), 0);
    EXPECT_TRUE(slip.IsComplete(0));
    EXPECT_TRUE(slip.IsComplete(1));
}

TEST_F(SlipTest, PlansAndBookingsStopAtTheSixteenBitLimitWithAWarning) {
    RecordingHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    slip.SetDocument(&doc);
    slip.AddItem("P", 65000);
    slip.AddItem("P", 1000);
    // 65000 + 1000 = 66000 is held at 65535, the largest 16-bit value, and the warning goes to the
    // document's host instead of a message box.
    EXPECT_EQ(slip.GetPlanned("P"), 65535);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("65535"), std::string::npos) << host.messages[0];

    BOOL itemComplete = FALSE;
    EXPECT_FALSE(slip.Book("P", 60000, itemComplete));
    // 60000 + 10000 would wrap to 4464 in 16 bits and never complete.
    EXPECT_TRUE(slip.Book("P", 10000, itemComplete));
    // 60000 + 10000 is held at 65535, which equals the capped plan, so the item counts as met
    // exactly.
    EXPECT_TRUE(itemComplete);
    EXPECT_EQ(slip.GetBooked("P"), 65535);
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_TRUE(Boxes().empty());
    doc.OnCloseDocument();
}

TEST_F(SlipTest, ACartonBooksItsCountUnderItsGroupAndAPalletTheContentsUnderItsSortCode) {
    slip.AddItem("G1", 4);
    slip.AddItem("S1", 5);
    // This open item keeps the slip incomplete, so BookLoad answers FALSE below even where
    // itemComplete turns TRUE; it would also reveal a load booked under an empty code.
    slip.AddItem("", 1);
    BOOL itemComplete = FALSE;

    CGLBoxOfCarton carton;
    carton.SetGroupText("G1");
    carton.SetQuantity(4);
    EXPECT_FALSE(slip.BookLoad(&carton, itemComplete));
    EXPECT_EQ(slip.GetBooked("G1"), 4);
    EXPECT_TRUE(itemComplete);

    // A pallet without cartons books 0 under its sort code; with cartons their counts.
    CGLPallet pallet;
    pallet.SetShiwakeCode("S1");
    EXPECT_FALSE(slip.BookLoad(&pallet, itemComplete));
    EXPECT_EQ(slip.GetBooked("S1"), 0);
    CGLBoxOfCarton a, b;
    a.SetQuantity(2);
    b.SetQuantity(3);
    pallet.GetChildList()->AddTail(&a);
    pallet.GetChildList()->AddTail(&b);
    EXPECT_FALSE(slip.BookLoad(&pallet, itemComplete));
    EXPECT_EQ(slip.GetBooked("S1"), 5);
    // The list holds the addresses of a and b, which are destroyed before pallet, so it is emptied
    // while they still exist.
    pallet.GetChildList()->RemoveAll();

    // Any other load books nothing.
    CGLElement other;
    EXPECT_FALSE(slip.BookLoad(&other, itemComplete));
    EXPECT_EQ(slip.GetBooked(""), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SlipTest, TheRecordHoldsNumberFlagAndItemsAndReadsBackToTheSameBytes) {
    slip.SetId("D-7");
    slip.AddItem("P", 3);
    BOOL itemComplete = FALSE;
    slip.Book("P", 2, itemComplete);
    Bytes expected;
    // After the array's length of 2 come the plan, 3, and the booking, 2; differing numbers make a
    // swap of the two visible.
    expected.Int(1).Text("D-7").Int(1).Word(1).Text("P").NewClass("CWordArray", 0).Word(2).Word(3).Word(2);
    EXPECT_EQ(Store(slip), expected.data);

    CDenpyou back;
    back.AddItem("OLD", 1);  // reading replaces the items
    CArchive in(expected.data);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.GetId(), "D-7");
    EXPECT_EQ(back.GetItemCount(), 1);
    EXPECT_EQ(back.GetPlanned("P"), 3);
    EXPECT_EQ(back.GetBooked("P"), 2);
    EXPECT_EQ(Store(back), expected.data);

    // An item that does not hold its two quantities is a damaged record, not a crash later.
    Bytes damaged;
    damaged.Int(1).Text("D").Int(1).Word(1).Text("P").NewClass("CWordArray", 0).Word(1).Word(3);
    CDenpyou bad;
    CArchive badIn(damaged.data);
    EXPECT_THROW(bad.Serialize(badIn), CArchiveException);
}

TEST(DeliveryRecord, TheValuesGoInAndComeOutInTheirPositionOrder) {
    CDeliveryInfo record;
    // The argument order is not the member order: the third and fourth go to A and B, the first
    // two to G and H.
    record.SetValues("g", "h", "a", "b", 3, 4, 5, "f", "i", "j", "k", "l");
    const std::vector<std::string> stored = {record.m_strTextA.str(), record.m_strTextB.str(), record.m_strTextF.str(),
                                             record.m_strTextG.str(), record.m_strTextH.str(), record.m_strTextI.str(),
                                             record.m_strTextJ.str(), record.m_strTextK.str(), record.m_strTextL.str()};
    EXPECT_EQ(stored, (std::vector<std::string>{"a", "b", "f", "g", "h", "i", "j", "k", "l"}));
    EXPECT_EQ(record.m_nValueC, 3);
    EXPECT_EQ(record.m_nValueD, 4);
    EXPECT_EQ(record.m_nValueE, 5);

    CString t[12];
    int c = 0, d = 0, e = 0;
    // Positions 4 to 6 are the integers, so t[4] to t[6] stay unused and the text indexes match
    // the argument positions.
    record.GetValues(t[0], t[1], t[2], t[3], c, d, e, t[7], t[8], t[9], t[10], t[11]);
    EXPECT_EQ(std::vector<std::string>({t[0].str(), t[1].str(), t[2].str(), t[3].str(), t[7].str(), t[8].str(),
                                        t[9].str(), t[10].str(), t[11].str()}),
              (std::vector<std::string>{"g", "h", "a", "b", "f", "i", "j", "k", "l"}));
    EXPECT_EQ(std::vector<int>({c, d, e}), (std::vector<int>{3, 4, 5}));

    // The second format's forms leave the twelfth value alone.
    record.SetValuesV2("G", "H", "A", "B", 6, 7, 8, "F", "I", "J", "K");
    CString u[11];
    record.GetValuesV2(u[0], u[1], u[2], u[3], c, d, e, u[7], u[8], u[9], u[10]);
    EXPECT_EQ(std::vector<std::string>({u[0].str(), u[1].str(), u[2].str(), u[3].str(), u[7].str(), u[10].str()}),
              (std::vector<std::string>{"G", "H", "A", "B", "F", "K"}));
    EXPECT_EQ(std::vector<int>({c, d, e}), (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(record.m_strTextL, "l");
}

}  // namespace
