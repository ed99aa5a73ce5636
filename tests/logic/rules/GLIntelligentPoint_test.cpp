// The intelligent point: the next-device choice of its methods, the hash order of its rules,
// actions on counters and loads, the messages that make loads, the record in both layouts, the
// fix-ups after renames, pastes and disconnection, and what a planner sees of it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cfloat>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "IntelligentPointModel.h"
#include "core/ConnectElements.h"
#include "core/ElementSnapshot.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/CrtRandom.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/rules/GLIntellPointRule.h"
#include "logic/rules/GLIntellPointRuleTerm.h"
#include "logic/rules/GLIntelligentPoint.h"

namespace {

// GoogleTest builds a new fixture object for each test, so a key held down through ui or a path in
// scratch does not carry over through these members.
class IntelligentPointTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Declared after ui because it takes a reference to it: members are built in order and
    // destroyed in reverse, so the scope ends while ui still exists.
    ScopedUiHost scope{ui};
};

// ---- Next-device choice --------------------------------------------------------------------------

TEST_F(IntelligentPointTest, TheNextDeviceIsChosenByTheTermAndTheMethod) {
    // One row of the choice table. The rule under test has a second term naming B, so a row that
    // expects null also shows that a first term which finds nothing does not fall through to B;
    // the row with the empty method is the one that moves on to it.
    struct Case {
        const char* what;
        const char* target;       // the first kind-0 term's device
        const char* method;       // null: the rule carries no method
        const char* last;         // the device last passed to
        std::vector<int> full;    // indexes of full sinks
        std::vector<int> counts;  // loads already held by A, B, C
        int sinkCount;
        const char* expected;     // null: no device, entry space 0
    };
    // Worked rows: with B as the last device and B and C full, the next-free method tries C, then
    // wraps to A and takes it. With A full after C, the strict method yields nothing although B
    // and C are free. With work counts 2, 1, 1 the tie between B and C goes to C.
    const Case cases[] = {
        {"strict, nothing passed yet", "SELECT_DEVICE", "CYCLIC_STRICT", "", {}, {}, 3, "A"},
        {"strict waits for A after C", "SELECT_DEVICE", "CYCLIC_STRICT", "C", {0}, {}, 3, nullptr},
        {"strict after A", "SELECT_DEVICE", "CYCLIC_STRICT", "A", {}, {}, 3, "B"},
        {"first free skips a full A", "SELECT_DEVICE", "CYCLIC_FIRST_FREE", "", {0}, {}, 3, "B"},
        {"next free wraps round to A", "SELECT_DEVICE", "CYCLIC_NEXT_FREE", "B", {1, 2}, {}, 3, "A"},
        {"next free with all full", "SELECT_DEVICE", "CYCLIC_NEXT_FREE", "B", {0, 1, 2}, {}, 3, nullptr},
        {"lesser work count, later wins a tie", "SELECT_DEVICE", "LESSER_WORK_COUNT", "", {}, {2, 1, 1}, 3, "C"},
        {"any: the first free", "ANY", nullptr, "", {0}, {}, 3, "B"},
        {"any: all full", "ANY", nullptr, "", {0, 1, 2}, {}, 3, nullptr},
        {"a named device, no space test", "C", nullptr, "", {2}, {}, 3, "C"},
        {"an unknown name", "Z", nullptr, "", {}, {}, 3, nullptr},
        {"empty method: the next term decides", "SELECT_DEVICE", "", "", {}, {}, 3, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointModel m(c.sinkCount);
        for (int i : c.full) PointModel::Fill(m.sinks[size_t(i)]);
        // The sinks take these loads before the point is asked, so the counts are in place when
        // the method compares them. An empty list leaves the sinks as they were.
        for (size_t i = 0; i < c.counts.size(); ++i)
            for (int k = 0; k < c.counts[i]; ++k) m.sinks[i]->AcceptLoad(m.Box());
        // The cyclic methods start from this name, so it has to be set before the offer. An empty
        // string stands for a point that has passed nothing yet.
        m.point->SetLastNextDevice(c.last);
        m.point->AddRule("Rule1", MakeRule("ANY", c.method, {NextTerm(c.target), NextTerm("B")}));
        CGLElement* box = m.Box();
        // The offer is what makes the decision: the selected device, the space returned and the
        // later AcceptLoad all follow from this call, so it must come before them.
        const float space = m.point->GetEntrySpace(m.sender, box);
        if (!c.expected) {
            EXPECT_EQ(space, 0.0f);
            EXPECT_EQ(m.point->GetSelectedNextDevice(), nullptr);
            // Without a selected device the hand-over is refused with 0, so a sender that ignores
            // the zero space still cannot push the load through.
            EXPECT_EQ(m.point->AcceptLoad(box), 0);
            continue;
        }
        ASSERT_NE(m.point->GetSelectedNextDevice(), nullptr);
        const std::string chosen = m.point->GetSelectedNextDevice()->GetName().str();
        EXPECT_EQ(chosen, c.expected);
        CGLElement* device = m.point->GetSelectedNextDevice();
        // The point has no space of its own; it passes on what the chosen device answers. For the
        // full sink C, named outright, the device is still selected, and the space is whatever C
        // reports.
        EXPECT_EQ(space, device->GetEntrySpace(m.point, box));
        // The hand-over carries the decision out when the device has room.
        if (space > box->GetLength()) {
            EXPECT_EQ(m.point->AcceptLoad(box), 1);
            EXPECT_EQ(box->GetParent(), device);
            // The name is recorded at the hand-over, and it is what the cyclic methods go by at
            // the next offer.
            EXPECT_EQ(m.point->GetLastNextDevice(), c.expected);
        }
    }
}

// With a single next device, ANY selects it even when it is full, and its zero space becomes the
// answer. This differs from the three-device row "any: all full" in the table above, where no
// device is selected at all.
TEST_F(IntelligentPointTest, AnyWithASingleNextDeviceLetsThatDeviceAnswer) {
    PointModel m(1);
    PointModel::Fill(m.sinks[0]);
    m.point->AddRule("Rule1", MakeRule("ANY", nullptr, {NextTerm("ANY")}));
    CGLElement* box = m.Box();
    EXPECT_EQ(m.point->GetEntrySpace(m.sender, box), 0.0f);
    EXPECT_EQ(m.point->GetSelectedNextDevice(), m.sinks[0]);
    // A point without rules refuses every load.
    PointModel bare;
    // The box comes from the other model's document; that does not matter here, because the point
    // has no rule that could look at it.
    EXPECT_EQ(bare.point->GetEntrySpace(bare.sender, box), 0.0f);
    EXPECT_EQ(bare.point->AcceptLoad(box), 0);
    // A refused load is not adopted: its parent stays null after the failed AcceptLoad.
    EXPECT_EQ(box->GetParent(), nullptr);
}

// ---- Rule order ----------------------------------------------------------------------------------

TEST_F(IntelligentPointTest, RulesFireInTheMapsHashOrderAndASavedModelReversesABucket) {
    // Kept outside the blocks so that the first model is gone before the bytes are loaded into a
    // new document.
    std::vector<uint8_t> file;
    {
        // The bucket numbers agree with the string hash h = h * 33 + c taken modulo 17. As 33 is
        // -1 modulo 17, the character codes simply alternate in sign: "Rule8" gives 82 - 117 + 108
        // - 101 + 56 = 28, and "Rule22" gives -82 + 117 - 108 + 101 - 50 + 50 = 28, both 11 modulo
        // 17.
        PointModel m;
        // Both names fall in bucket 11 of 17: the newer one comes first.
        m.point->AddRule("Rule8", MakeRule("ANY", nullptr, {NextTerm("A")}));
        m.point->AddRule("Rule22", MakeRule("ANY", nullptr, {NextTerm("B")}));
        m.point->GetEntrySpace(m.sender, m.Box());
        EXPECT_EQ(m.point->GetSelectedNextDevice(), m.sinks[1]);
        // The rules are written in the order the map yields them, Rule22 and then Rule8. Loading
        // inserts them in that order, and as the newer entry of a bucket comes first, Rule8 leads
        // afterwards and A is chosen in place of B.
        file = m.doc.SaveToBytes();
    }
    {
        CKorvexDoc back;
        ASSERT_TRUE(back.LoadFromBytes(file));
        auto* point = DynamicDownCast<CGLIntelligentPoint>(back.FindElementByName("P"));
        ASSERT_NE(point, nullptr);
        point->GetEntrySpace(back.FindElementByName("S"), back.CreateBox());
        ASSERT_NE(point->GetSelectedNextDevice(), nullptr);
        EXPECT_EQ(point->GetSelectedNextDevice()->GetName(), "A");
    }
    // "Rule19" (bucket 2) comes before "Rule2" (bucket 5) whichever was made first.
    for (bool nineteenFirst : {true, false}) {
        // By the same sum "Rule19" gives 36, which is 2 modulo 17, and "Rule2" gives 22, which is
        // 5. Different buckets make the insertion order irrelevant, so C wins in both passes.
        PointModel m;
        auto r19 = MakeRule("ANY", nullptr, {NextTerm("C")});
        auto r2 = MakeRule("ANY", nullptr, {NextTerm("B")});
        if (nineteenFirst) {
            m.point->AddRule("Rule19", std::move(r19));
            m.point->AddRule("Rule2", std::move(r2));
        } else {
            m.point->AddRule("Rule2", std::move(r2));
            m.point->AddRule("Rule19", std::move(r19));
        }
        m.point->GetEntrySpace(m.sender, m.Box());
        EXPECT_EQ(m.point->GetSelectedNextDevice(), m.sinks[2]);
    }
}

// Rule1 sits in bucket 4 and Rule2 in bucket 5, so Rule1 is met first. If its source OTHER were
// not compared with the sender S, A would be chosen instead of B or C.
TEST_F(IntelligentPointTest, OnlyRulesOfTheSenderOrAnyOnArrivalApplyAndConditionsChooseTheList) {
    PointModel m;
    auto other = MakeRule("OTHER", nullptr, {NextTerm("A")});
    m.point->AddRule("Rule1", std::move(other));
    // The lists follow the method in the order THEN, IF, ELSE: a barcode that fits goes to B, any
    // other to C.
    auto rule = MakeRule("S", nullptr, {NextTerm("B")}, {Condition("BARCODE", "RegularExpression", 2, "B.*")},
                         {NextTerm("C")});
    m.point->AddRule("Rule2", std::move(rule));
    CGLElement* box = m.Box();
    box->SetBarcode("BX1");
    m.point->GetEntrySpace(m.sender, box);
    EXPECT_EQ(m.point->GetSelectedNextDevice(), m.sinks[1]);
    // "AB" contains a B, so a plain search for the pattern would succeed. C is expected because
    // the pattern has to match from the start of the barcode.
    box->SetBarcode("AB");
    m.point->GetEntrySpace(m.sender, box);
    EXPECT_EQ(m.point->GetSelectedNextDevice(), m.sinks[2]);
}

// ---- Actions and values --------------------------------------------------------------------------

TEST_F(IntelligentPointTest, ANoDeviceRuleRunsItsActionsAtEveryOfferAndTheCountersAnswerByName) {
    // Asking for space is not a pure query: it runs the actions of the rule that fires. Code that
    // calls GetEntrySpace once more than needed changes counters and loads.
    PointModel m;
    m.point->AddRule("Rule1", MakeRule("ANY", nullptr,
                                       {NextTerm("NO_DEVICE"), Assign("Counter5", "+=", 1, "3"),
                                        Assign("DEST", "==", 2, "OUT9")}));
    CGLElement* box = m.Box();
    // Four offers of the same box add 3 each, so Counter5 ends at 12 although nothing was ever
    // handed over.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.point->GetEntrySpace(m.sender, box), 0.0f);
    EXPECT_EQ(m.point->GetCounter(5), 12);
    EXPECT_EQ(box->GetDestination(), "OUT9");
    EXPECT_EQ(box->GetParent(), nullptr);

    CMessageValue value;
    // A leading zero is accepted, so "Counter05" and "Counter5" are the same counter. The return
    // value 1 means that the name was known and the value filled in.
    EXPECT_EQ(m.point->GetValueByName("Counter05", value), 1);
    EXPECT_EQ(value.GetTypeName(), "INTEGER");
    EXPECT_EQ(value.GetInt(), 12);
    // The names fail for different reasons: 0 and 33 lie just outside the range 1 to 32, 99 lies
    // far outside, "Counter" has no number, and "Count5" has the wrong prefix.
    for (const char* bad : {"Counter0", "Counter33", "Counter", "Counter99", "Count5"})
        EXPECT_EQ(m.point->GetValueByName(bad, value), 0) << bad;
    value.SetInt(7);
    // 32 is the last valid number, so this write checks the upper end of the range that the
    // failing names probe from outside.
    EXPECT_EQ(m.point->SetValueByName("Counter32", value), 1);
    EXPECT_EQ(m.point->GetCounter(32), 7);
    int readCount = 0, writeCount = 0;
    // The schema is a flat list of name and type pairs, each item followed by a comma, the last
    // one too. It is the same text for reading and writing, since each counter can be both read
    // and set.
    const CString read = m.point->GetReadValueSchema(&readCount);
    EXPECT_EQ(read, m.point->GetWriteValueSchema(&writeCount));
    EXPECT_EQ(readCount, 32);
    EXPECT_EQ(writeCount, 32);
    // One pair such as "Counter1,INTEGER," is 9 + 8 = 17 characters, so two pairs take 34. The
    // last pair has a two-digit number and takes 18.
    EXPECT_EQ(read.Left(34), "Counter1,INTEGER,Counter2,INTEGER,");
    EXPECT_EQ(read.Right(18), "Counter32,INTEGER,");
    // A reset clears the counters and the last device.
    m.point->SetLastNextDevice("A");
    m.point->Reset();
    EXPECT_EQ(m.point->GetCounter(5), 0);
    EXPECT_EQ(m.point->GetLastNextDevice(), "");
}

TEST_F(IntelligentPointTest, CounterConditionsAndRandomRangesUseTheCounters) {
    PointModel m;
    // The counter is set to exactly the limit of the condition, so the test also pins down that >=
    // holds at equality.
    m.point->SetCounter(7, 4);
    // A counter out of range never holds; Counter7 >= 4 does.
    m.point->AddRule("Rule1", MakeRule("ANY", nullptr, {NextTerm("A"), Assign("Counter40", "=", 1, "9")},
                                       {Condition("Counter07", ">=", 1, "4")}, {NextTerm("B")}));
    m.point->AddRule("Rule2", MakeRule("ANY", nullptr, {NextTerm("C")}, {Condition("Counter40", "==", 1, "0")}));
    m.point->GetEntrySpace(m.sender, m.Box());
    EXPECT_EQ(m.point->GetSelectedNextDevice(), m.sinks[0]);

    // Two runs of 50 draws from the same seed must be identical; that is what makes a simulation
    // run repeatable.
    std::vector<int> first, second;
    for (std::vector<int>* draws : {&first, &second}) {
        fw::SeedRunRandom(42);
        for (int i = 0; i < 50; ++i) {
            // The first argument is a zero-based index while GetCounter counts from 1, so index 0
            // is read back as counter 1. The range "2:4" includes both ends.
            m.point->AssignRandomCounter(0, "=", "2:4");
            draws->push_back(m.point->GetCounter(1));
            EXPECT_GE(m.point->GetCounter(1), 2);
            EXPECT_LE(m.point->GetCounter(1), 4);
        }
    }
    EXPECT_EQ(first, second);
    // The seed is set through a free function and outlives the fixture, so it is reset here to
    // keep the fixed sequence from reaching later tests.
    fw::ResetRunRandom();
}

// ---- Messages ------------------------------------------------------------------------------------

std::unique_ptr<CMessage> Message(const char* command) {
    // Returned as a unique_ptr because ReceiveMessage takes the message over; a caller that adds
    // parameters does so before moving it in.
    auto message = std::make_unique<CMessage>();
    message->SetCommand(command);
    return message;
}

TEST_F(IntelligentPointTest, ABoxOfAMessageIsDeletedByThisAndAPalletIsKept) {
    PointModel m;
    // The source is the point's own name. A load made by a message arrives with the point as its
    // sender, so a rule for "P" is the one that applies.
    m.point->AddRule("Rule1", MakeRule("P", nullptr, {NextTerm("THIS", "DeleteBox")}));
    m.point->ReceiveMessage(Message("AddBox"));
    // The deleted box is parked in the deferred list and not freed at once, which is why its name
    // can still be read for the log check below.
    ASSERT_EQ(m.doc.GetDeferredList().GetCount(), 1);
    auto* box = static_cast<CGLElement*>(m.doc.GetDeferredList().GetHead());
    EXPECT_TRUE(m.Logged("P, Deleted by " + box->GetName().str() + ".")) ;
    EXPECT_TRUE(m.point->GetRetryLoadList().IsEmpty());

    // The same rule fires for the pallet, but DeleteBox does not remove it: it stays a child of
    // the point, and the deferred list still holds just the box from before.
    m.point->ReceiveMessage(Message("AddPallet"));
    ASSERT_EQ(m.point->GetChildList()->GetCount(), 1);
    auto* pallet = static_cast<CGLElement*>(m.point->GetChildList()->GetHead());
    EXPECT_EQ(pallet->GetParent(), m.point);
    EXPECT_EQ(m.doc.GetDeferredList().GetCount(), 1);
}

TEST_F(IntelligentPointTest, ARefusedBoxOfAMessageWaitsFirstInLineUntilADeviceTakesIt) {
    // No sinks here: the next device has to be a conveyor, whose space at the start is used up by
    // one box and freed again by taking that box away.
    PointModel m(0);
    auto* conveyor = new CGLConveyer(0.0f, 0.0f, 0.0f, "A", ++m.numbers, &m.doc);
    conveyor->SetLength(2.0f);
    m.doc.AddElement(conveyor, TRUE);
    PointModel::Connect(m.point, conveyor);
    // A box just put on the conveyor's start leaves no room.
    CGLElement* blocker = m.Box();
    ASSERT_EQ(conveyor->AcceptLoad(blocker), 1);
    m.point->AddRule("Rule1", MakeRule("ANY", nullptr, {NextTerm("A"), Assign("Counter1", "+=", 1, "1")}));
    // Both boxes are refused and queue in the order they were made. Each refused attempt has
    // already run the rule's counter action.
    m.point->ReceiveMessage(Message("AddBox"));
    m.point->ReceiveMessage(Message("AddBox"));
    ASSERT_EQ(m.point->GetRetryLoadList().GetCount(), 2);
    auto* first = static_cast<CGLElement*>(m.point->GetRetryLoadList().GetHead());
    EXPECT_EQ(first->GetParent(), m.point);
    EXPECT_TRUE(m.Logged("P," + first->GetName().str() + " arrived at here."));
    // Steps without room keep the order; every attempt runs the actions again.
    const int before = m.point->GetCounter(1);
    m.point->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(m.point->GetRetryLoadList().GetHead(), first);
    // One more, not two, although two boxes are waiting: a step tries the head of the queue and
    // leaves the rest alone, which is how the order is kept.
    EXPECT_EQ(m.point->GetCounter(1), before + 1);
    // A retry under a decision that passes nothing keeps the box at the head.
    m.point->AddRule("Rule1", MakeRule("ANY", nullptr, {NextTerm("NO_DEVICE")}));
    // An offer from the sender runs the new rule and leaves the point without a selected device.
    // The step that follows therefore starts from a decision that has nowhere to send the waiting
    // box.
    m.point->GetEntrySpace(m.sender, m.Box());
    m.point->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(m.point->GetRetryLoadList().GetHead(), first);
    EXPECT_EQ(m.point->GetRetryLoadList().GetCount(), 2);
    // Room on the conveyor: the first box goes at the next step.
    m.point->AddRule("Rule1", MakeRule("ANY", nullptr, {NextTerm("A")}));
    m.point->GetEntrySpace(m.sender, m.Box());
    // The conveyor's reference and the box's parent are two halves of one link. Both are undone by
    // hand, since no hand-over takes the blocker away here.
    conveyor->RemoveReference(blocker);
    blocker->SetParent(nullptr);
    m.point->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(first->GetParent(), conveyor);
    // One box leaves per step: the queue goes from 2 to 1.
    EXPECT_EQ(m.point->GetRetryLoadList().GetCount(), 1);
    // A load its sender still holds never waits at the point.
    CGLElement* held = m.Box();
    m.point->GetEntrySpace(m.sender, held);
    EXPECT_EQ(m.point->AcceptLoad(held), 0);
    EXPECT_FALSE(m.point->GetRetryLoadList().Find(held));
    EXPECT_EQ(held->GetParent(), nullptr);
}

TEST_F(IntelligentPointTest, SetNextDeviceMessageConnectsByName) {
    PointModel m(0);
    auto* sink = m.Add(new CGLPartSink, "K");
    auto message = Message("SetNextDevice");
    // The device is given by name, so it must already be in the model when the message arrives.
    message->SetString("NextDeviceName", "K");
    m.point->ReceiveMessage(std::move(message));
    EXPECT_EQ(m.point->GetNextDeviceMap().GetOrderCount(), 1);
    EXPECT_EQ(m.point->GetSelectedNextDevice(), sink);
    // The link is made at both ends: the sink learns its previous device as well.
    EXPECT_EQ(sink->GetPreviousDevice(), m.point);
}

// ---- Record and fix-ups --------------------------------------------------------------------------

TEST_F(IntelligentPointTest, TheModelRecordRoundTripsByteForByte) {
    std::vector<uint8_t> file;
    {
        PointModel m;
        auto* reference = m.Add(new CGLPartSink, "R");
        m.point->AddNamedLink2(reference);
        m.point->AddNamedLink2(m.sinks[2]);
        // The key is not the name of any element. Such an entry does not survive the save, which
        // is checked after loading.
        m.point->GetNamedLinks2().SetAt("UNKNOWN", m.sinks[1]);
        PointModel::Connect(m.sender, m.point);
        m.point->SetPreviousDevice(m.sender);
        Term device;
        // A condition and an action on another device, R, so that the reference name inside a term
        // takes part in the round trip as well as the simple counter terms.
        device.SetDeviceCondition("R", 0, "Counter1", "==", 1, "0");
        Term target;
        target.SetDeviceAssignment("R", 0, "Counter2", "+=", 1, "1");
        m.point->AddRule("Rule1", MakeRule("ANY", "CYCLIC_STRICT", {NextTerm("SELECT_DEVICE"), target}, {device},
                                           {NextTerm("B")}));
        m.point->AddRule("Rule2", MakeRule("S", nullptr, {NextTerm("C"), Assign("Counter3", "=", 6, "1:5")},
                                           {Condition("DEST", "==", 2, "X")}, {NextTerm("NO_DEVICE")}));
        m.point->SetCounter(3, 17);
        // A negative value in the last counter shows that the sign and the whole array are kept.
        m.point->SetCounter(32, -4);
        m.point->SetNextRuleNumber(3);
        // B is already a next device. Selecting it again moves it to the end of the order, so the
        // expected order after loading is A, C, B and not A, B, C.
        m.point->SetNextDevice(m.sinks[1]);
        file = m.doc.SaveToBytes();
    }
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(file));
    auto* point = DynamicDownCast<CGLIntelligentPoint>(back.FindElementByName("P"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetCounter(3), 17);
    EXPECT_EQ(point->GetCounter(32), -4);
    EXPECT_EQ(point->GetNextRuleNumber(), 3);
    EXPECT_EQ(point->GetSelectedNextDevice(), back.FindElementByName("B"));
    EXPECT_EQ(point->GetSelectedPreviousDevice(), back.FindElementByName("S"));
    EXPECT_FALSE(point->GetNamedLinks2().Contains("UNKNOWN"));
    EXPECT_TRUE(point->GetNamedLinks2().Contains("R"));
    std::vector<std::string> order;
    for (POSITION p = point->GetNextDeviceMap().GetHeadValuePosition(); p;)
        order.push_back(static_cast<CGLElement*>(point->GetNextDeviceMap().GetNextValue(p))->GetName().str());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "C", "B"}));
    CGLIntellPointRule* rule = point->FindRule("Rule1");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetMethod(), "CYCLIC_STRICT");
    EXPECT_EQ(rule->GetUseMethod(), 1);
    ASSERT_EQ(rule->GetIfList()->GetCount(), 1);
    EXPECT_EQ(static_cast<Term*>(rule->GetIfList()->GetHead())->m_strReferenceDevice, "R");
    // Saving the loaded model must give the same bytes, which covers fields not compared above.
    // Rule1 and Rule2 lie in different buckets (4 and 5), so the reversal inside a bucket does not
    // disturb the comparison.
    EXPECT_EQ(back.SaveToBytes(), file);
}

TEST_F(IntelligentPointTest, LegacyRulesOfSchemaOneReadEightFieldTerms) {
    CArchive out;
    // Must be the same on both archives: a version header on one side alone would shift each field
    // that follows.
    out.m_bVersionHeader = false;
    out << CString("ANY") << CString("ArrivedBox") << int32_t(0);  // IF: none
    out << int32_t(1);                                              // THEN: one inline term
    // The eight fields in order: device, command, three integers, three strings. There is no
    // method among the rule's own fields, so the reader has to leave it empty and the use flag at
    // 0.
    out << CString("A") << CString("AddBox") << int32_t(0) << int32_t(0) << int32_t(0) << CString("")
        << CString("") << CString("");
    out << int32_t(0);  // ELSE: none
    // A sentinel behind the rule. If the reader took one field too many or too few, the value read
    // at the end would not be this one.
    out << int32_t(0x5A5A5A5A);
    CArchive in(out.GetBuffer());
    in.m_bVersionHeader = false;
    CGLIntellPointRule rule;
    rule.SerializeLegacy(in, 1);
    EXPECT_EQ(rule.GetUseMethod(), 0);
    EXPECT_EQ(rule.GetMethod(), "");
    EXPECT_EQ(rule.GetSourceDeviceName(), "ANY");
    ASSERT_EQ(rule.GetThenList()->GetCount(), 1);
    auto* term = static_cast<Term*>(rule.GetThenList()->GetHead());
    EXPECT_EQ(term->m_strNextDevice, "A");
    EXPECT_EQ(term->m_strCommand, "AddBox");
    int32_t marker = 0;
    in >> marker;
    EXPECT_EQ(marker, 0x5A5A5A5A);
}

TEST_F(IntelligentPointTest, LegacyPointsReadTheElementRecordFirstFromSchemaFiveAndLastBefore) {
    ui.SetKeyHeld(UiKey::Control, true);
    CGLIntelligentPoint source;
    source.SetDeviceNameEx("P_OLD", FALSE);
    source.SetPosition(1.0f, 2.0f, 3.0f);
    source.SetCounter(4, 44);
    source.SetNextRuleNumber(5);
    source.AddRule("Rule4", MakeRule("ANY", "CYCLIC_STRICT", {NextTerm("A")}));
    // Shared by both layouts. The values come from both the element's record (name, position) and
    // the point's own fields, so reading the two parts in the wrong order would fail here.
    auto expectRead = [](CGLIntelligentPoint& point) {
        EXPECT_EQ(point.GetName(), "P_OLD");
        EXPECT_FLOAT_EQ(point.GetX(), 1.0f);
        EXPECT_EQ(point.GetCounter(4), 44);
        EXPECT_EQ(point.GetNextRuleNumber(), 5);
    };
    {
        // Schema 5: the written (schema 6) form without the message lists.
        CArchive out;
        out.m_bVersionHeader = false;
        source.SerializeLegacy(out);
        CArchive in(out.GetBuffer());
        in.m_bVersionHeader = false;
        // The archive carries no schema number of its own here, so the reader is told which layout
        // to expect.
        in.SetObjectSchema(5);
        CGLIntelligentPoint point;
        point.SerializeLegacy(in);
        expectRead(point);
        ASSERT_NE(point.FindRule("Rule4"), nullptr);
        EXPECT_EQ(point.FindRule("Rule4")->GetMethod(), "CYCLIC_STRICT");
        // Starts at -1 so that a read that does nothing is not taken for an empty list. The four
        // counts are still in the archive because schema 5 stops before them, and their OR is 0
        // only if each one is 0.
        int32_t lists[4] = {-1, -1, -1, -1};
        for (int32_t& n : lists) in >> n;
        EXPECT_EQ(lists[0] | lists[1] | lists[2] | lists[3], 0);
    }
    {
        // Schema 4: the point's fields, then the element's record.
        CArchive out;
        out.m_bVersionHeader = false;
        // Written by hand in the older order: the next rule number, then the 32 counters with 44
        // in the fourth.
        out << int32_t(5);
        for (int i = 1; i <= 32; ++i) out << int32_t(i == 4 ? 44 : 0);
        out << int32_t(0) << int32_t(0);  // rule names, rules
        out << int32_t(0) << int32_t(0);  // next and previous devices
        out << int32_t(0);                // reference devices
        // The qualified name bypasses the override, so just the element's part is written, after
        // the point's fields.
        source.CGLElement::Serialize(out);
        CArchive in(out.GetBuffer());
        in.m_bVersionHeader = false;
        in.SetObjectSchema(4);
        CGLIntelligentPoint point;
        point.SerializeLegacy(in);
        expectRead(point);
    }
}

TEST_F(IntelligentPointTest, RenamesPastesAndDisconnectionKeepTheTablesInStep) {
    PointModel m;
    m.point->AddRule("Rule1", MakeRule("B", nullptr, {NextTerm("B")}));
    m.sinks[1]->SetDeviceNameEx("B2", FALSE);
    // Sent after the element has its new name and given the old one: the point needs the old key
    // to find the entry and the element itself for the new key.
    m.doc.NotifyElementRenamed("B");
    std::vector<std::string> order;
    for (POSITION p = m.point->GetNextDeviceMap().GetHeadValuePosition(); p;)
        order.push_back(static_cast<CGLElement*>(m.point->GetNextDeviceMap().GetNextValue(p))->GetName().str());
    // The entry is re-keyed in place: B2 keeps the middle position. Dropping and adding it again
    // would put it last and change the turn of the cyclic methods.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B2", "C"}));
    EXPECT_TRUE(m.point->GetNextDeviceMap().Contains("B2"));
    EXPECT_FALSE(m.point->GetNextDeviceMap().Contains("B"));
    CGLIntellPointRule* rule = m.point->FindRule("Rule1");
    EXPECT_EQ(rule->GetSourceDeviceName(), "B2");
    EXPECT_EQ(static_cast<Term*>(rule->GetThenList()->GetHead())->m_strNextDevice, "B2");

    // The disconnect command drops the other element from both maps.
    m.point->SetPreviousDevice(m.sinks[2]);
    EXPECT_EQ(DisconnectBothWays(m.point, m.sinks[2]), 1);
    EXPECT_FALSE(m.point->GetNextDeviceMap().Contains("C"));
    EXPECT_FALSE(m.point->GetPreviousDeviceMap().Contains("C"));

    // A paste of the point with A only keeps A.
    m.point->SetPreviousDevice(m.sinks[1]);
    CObList pasted;
    pasted.AddTail(m.point);
    pasted.AddTail(m.sinks[0]);
    // Left empty: no element got a new name in this paste, so whatever goes is removed for not
    // being in the pasted list.
    CMapStringToPtr renames;
    m.point->FixAfterPaste(&pasted, &renames, nullptr);
    EXPECT_EQ(m.point->GetNextDeviceMap().GetCount(), 1);
    // The map keeps a lookup table and a separate order list. Both counts are checked because an
    // entry left in one of them would still be reached through it.
    EXPECT_EQ(m.point->GetNextDeviceMap().GetOrderCount(), 1);
    EXPECT_TRUE(m.point->GetNextDeviceMap().Contains("A"));
    EXPECT_EQ(m.point->GetPreviousDeviceMap().GetCount(), 0);
    // The selected previous device was B2, which was not pasted. It has to be cleared along with
    // the map entry, or the point would keep a pointer to an element outside the paste.
    EXPECT_EQ(m.point->GetSelectedPreviousDevice(), nullptr);

    // Removing a device from the model drops it from the point.
    m.doc.RemoveElement(m.sinks[0], 1);
    EXPECT_EQ(m.point->GetNextDeviceMap().GetCount(), 0);
}

// Copy and paste through the document: a reference device that was not pasted with the point
// leaves its reference map and the model (it was read along with the point and is deleted); one
// pasted with it is kept under its new name, both ways, and the rules follow the rename.
TEST_F(IntelligentPointTest, APastedPointKeepsOnlyTheReferencesPastedWithIt) {
    PointModel m;
    auto* reference = m.Add(new CGLConveyer, "REFERENCE_00010");
    m.point->AddNamedLink2(reference);
    // The link is entered at both ends, as the blocks below check both directions after each
    // paste.
    reference->AddNamedLink2(m.point);
    Term device;
    device.SetDeviceCondition("REFERENCE_00010", 0, "Counter1", "==", 1, "0");
    m.point->AddRule("Rule1", MakeRule("ANY", nullptr, {NextTerm("A")}, {device}));
    // Goes through the document as a user's copy and paste would. After the merge the selection
    // holds the pasted elements, which is how they are found again.
    auto copyAndPaste = [&m](std::initializer_list<CGLElement*> elements) {
        m.doc.ClearSelection();
        for (CGLElement* e : elements) m.doc.SelectElement(e);
        CArchive out;
        m.doc.CopySelection(out);
        CArchive in(out.TakeBuffer());
        m.doc.MergeArchive(in, FALSE);
        std::vector<CGLElement*> pasted;
        for (CObject* o : m.doc.GetSelection()) pasted.push_back(static_cast<CGLElement*>(o));
        return pasted;
    };
    auto pastedPoint = [](const std::vector<CGLElement*>& pasted) {
        for (CGLElement* e : pasted)
            if (auto* point = DynamicDownCast<CGLIntelligentPoint>(e)) return point;
        // The cast gives both returns of the lambda the same type; a bare nullptr would not fit
        // the deduced return type.
        return static_cast<CGLIntelligentPoint*>(nullptr);
    };
    auto conveyorCount = [&m] {
        int n = 0;
        for (CObject* o : m.doc.GetModelList()) n += DynamicDownCast<CGLConveyer>(static_cast<CGLElement*>(o)) ? 1 : 0;
        return n;
    };

    {
        SCOPED_TRACE("the point alone");
        const int models = m.doc.GetModelList().GetCount();
        const std::vector<CGLElement*> pasted = copyAndPaste({m.point});
        ASSERT_EQ(pasted.size(), 1u);
        CGLIntelligentPoint* copy = pastedPoint(pasted);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, m.point);
        // One element more, not two: the reference conveyor that was read along with the point has
        // left the model again.
        EXPECT_EQ(m.doc.GetModelList().GetCount(), models + 1);
        EXPECT_EQ(conveyorCount(), 1);
        EXPECT_EQ(copy->GetNamedLinks2().GetCount(), 0);
        // A, B and C were not pasted either, so the copy starts without next devices and without a
        // selected one.
        EXPECT_EQ(copy->GetNextDeviceMap().GetCount(), 0);
        EXPECT_EQ(copy->GetSelectedNextDevice(), nullptr);
        // The original keeps its reference, and the reference knows only the original.
        EXPECT_EQ(m.point->GetNamedLinks2().GetCount(), 1);
        EXPECT_EQ(reference->GetNamedLinks2().GetCount(), 1);
        EXPECT_TRUE(reference->GetNamedLinks2().Contains("P"));
        // The rule still names the device it tests.
        EXPECT_EQ(static_cast<Term*>(copy->FindRule("Rule1")->GetIfList()->GetHead())->m_strReferenceDevice,
                  "REFERENCE_00010");
    }
    {
        SCOPED_TRACE("the point with its reference");
        const int models = m.doc.GetModelList().GetCount();
        const std::vector<CGLElement*> pasted = copyAndPaste({m.point, reference});
        ASSERT_EQ(pasted.size(), 2u);
        CGLIntelligentPoint* copy = pastedPoint(pasted);
        ASSERT_NE(copy, nullptr);
        // The order of the selection is not relied on: whichever element is not the point is the
        // reference.
        CGLElement* copiedReference = pasted[0] == copy ? pasted[1] : pasted[0];
        ASSERT_NE(copiedReference, reference);
        ASSERT_NE(copiedReference->GetName(), CString("REFERENCE_00010"));
        EXPECT_EQ(m.doc.GetModelList().GetCount(), models + 2);
        EXPECT_EQ(conveyorCount(), 2);
        ASSERT_EQ(copy->GetNamedLinks2().GetCount(), 1);
        void* value = nullptr;
        // The lookup uses the copy's new name, and the value must be the copied element. An entry
        // that still pointed to the first reference would pass a check of the count alone.
        ASSERT_TRUE(copy->GetNamedLinks2().Lookup(copiedReference->GetName(), value));
        EXPECT_EQ(value, copiedReference);
        ASSERT_EQ(copiedReference->GetNamedLinks2().GetCount(), 1);
        ASSERT_TRUE(copiedReference->GetNamedLinks2().Lookup(copy->GetName(), value));
        EXPECT_EQ(value, copy);
        EXPECT_EQ(static_cast<Term*>(copy->FindRule("Rule1")->GetIfList()->GetHead())->m_strReferenceDevice,
                  copiedReference->GetName());
        // The original pair is untouched.
        EXPECT_EQ(reference->GetNamedLinks2().GetCount(), 1);
        EXPECT_TRUE(m.point->GetNamedLinks2().Contains("REFERENCE_00010"));
    }
    {
        SCOPED_TRACE("the reference alone");
        const int models = m.doc.GetModelList().GetCount();
        const std::vector<CGLElement*> pasted = copyAndPaste({reference});
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_EQ(pastedPoint(pasted), nullptr);
        EXPECT_EQ(m.doc.GetModelList().GetCount(), models + 1);
        // The reverse case: the point read along with the conveyor is dropped, and the conveyor's
        // link to it goes too.
        EXPECT_EQ(pasted[0]->GetNamedLinks2().GetCount(), 0);
        int points = 0;
        for (CObject* o : m.doc.GetModelList())
            points += DynamicDownCast<CGLIntelligentPoint>(static_cast<CGLElement*>(o)) ? 1 : 0;
        // The blocks share one model, so this counts the first point and the copies made by the
        // two blocks above. A fourth would be one left over from this paste.
        EXPECT_EQ(points, 3);
    }
}

TEST_F(IntelligentPointTest, OneSnapshotUndoesAndRedoesTheDeviceMaps) {
    PointModel m;
    std::unique_ptr<CElementSnapshot> snapshot(m.point->CreateSnapshot());
    // Filled before the change, so the snapshot holds the order A, B, C.
    m.point->FillSnapshot(snapshot.get());
    m.point->ForgetDevice(m.sinks[0]);
    auto names = [&] {
        std::vector<std::string> out;
        for (POSITION p = m.point->GetNextDeviceMap().GetHeadValuePosition(); p;)
            out.push_back(static_cast<CGLElement*>(m.point->GetNextDeviceMap().GetNextValue(p))->GetName().str());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C"}));
    // Restoring swaps the snapshot with the present state: the point gets A, B, C back, and the
    // snapshot now holds B, C. A second call therefore works as the redo.
    m.point->RestoreSnapshot(snapshot.get());
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    m.point->RestoreSnapshot(snapshot.get());
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C"}));
}

// ---- What a planner sees -------------------------------------------------------------------------

TEST_F(IntelligentPointTest, TheAddDeviceRowIsEnabledAndANewPointWritesItsDefaults) {
    const AddDeviceRow* row = FindAddDeviceRow(32849);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    EXPECT_EQ(GetAddDeviceClass(*row), RUNTIME_CLASS(CGLIntelligentPoint));
    CGLIntelligentPoint point;
    EXPECT_FLOAT_EQ(point.GetLength(), 0.2f);
    EXPECT_FLOAT_EQ(point.GetWidth(), 0.2f);
    EXPECT_FLOAT_EQ(point.GetHeight(), 0.3f);
    EXPECT_FLOAT_EQ(point.GetColor1Red(), 0.7f);
    // Building the point was enough to create the file. Colours are stored as bytes: the red of
    // 0.7 is 0.7 * 255 = 178.5, written as 178.
    EXPECT_EQ(ReadBytes(SettingsFile()), "[IntelligentPoint]\r\nColor_1_Red=178\r\nColor_1_Green=153\r\nColor_1_Blue=127\r\n");
    CPtrList list;
    point.BuildGroupedParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    EXPECT_EQ(names, (std::vector<std::string>{"Position", "Rotate", "Color1", "Lock", "Visible", "Layer"}));
    // A CPtrList holds bare pointers and does not delete them, so the properties built above are
    // freed here.
    DeleteParameterList(&list);
}

TEST_F(IntelligentPointTest, ThePyramidSeenFromAboveShowsColourOne) {
    // Has to come before the context is used below, since the test cannot draw without one.
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    ui.SetKeyHeld(UiKey::Control, true);
    CGLIntelligentPoint point;
    gl->ResetToPlanView(1.0);
    point.Draw(nullptr, 0, 1);
    // Waits until the drawing is complete before pixels are read back.
    glFinish();
    const auto apex = gl->ReadPixel(GlTestContext::kWidth / 2, GlTestContext::kHeight / 2);
    const int want[3] = {178, 153, 127};
    // A tolerance of 2 per channel leaves room for rounding between the float colour and the frame
    // buffer.
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(int(apex[size_t(i)]) - want[i]), 2) << i;
    // Outside its base nothing is drawn.
    const auto outside = gl->ReadPixel(GlTestContext::kWidth / 2 + 40, GlTestContext::kHeight / 2 + 40);
    // The channels cannot be negative, so a sum of 0 means that each one is black, as the cleared
    // background is.
    EXPECT_EQ(outside[0] + outside[1] + outside[2], 0);
}

} // namespace

// A right click on the point shows its own pop-up: each of its seven items once, in its order.
TEST(IntelligentPointMenu, ARightClickShowsEachItemOnce) {
    CHeadlessContextMenuHost menus;
    // The host is a global pointer, so the previous one is kept to be put back.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CGLIntelligentPoint point;
    point.GetContextMenu(nullptr, 0, 0);
    // Restored before the assertions: a failing ASSERT leaves the function at once, and the global
    // pointer would then refer to the local host after its end.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].title, "Intelligent point");
    const std::vector<UINT> items = {32782u, 32783u, 32906u, 33000u, 32778u, 32837u, 32777u};
    // Comparing the whole vector checks the order and the number of items together, so a repeated
    // or missing one fails too.
    EXPECT_EQ(menus.PopupMenus()[0].ids, items);
}
