// The shuttle warehouse's device messages through a recording gateway (value protocol, report and
// update subscriptions, command lists, loads made by message), its stock file, its stock and
// location queries and its location-master export.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LinearTrackSystemFixture.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolProductMaster.h"
#include "devices/conveyors/GatewayTestSupport.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/stores/GLReserver.h"
#include "devices/storage/locations/RackSpanArray.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/DateTime.h"
#include "fw/StringListObject.h"
#include "logic/jobs/GLJobManager.h"

namespace {

// A load whose product sum for any code is fixed: what the stock counts add up.
class CountedLoad : public CGLElement {
public:
    // The sum and the route text are fixed at construction. The destination and length go through
    // the element's own setters, so they are read back like those of other loads.
    CountedLoad(const char* name, int sum, const char* route, const char* destination) : m_nSum(sum), m_strRoute(route) {
        SetDeviceNameEx(name, FALSE);
        SetDestination(destination);
        SetLength(0.8f);
    }
    bool IsSteppable() override { return false; }
    // Both filter arguments are ignored. A total from CountStock therefore shows which loads
    // passed the destination and route filters, not how products are matched inside a load.
    int SumChildProducts(CString, CString) override { return m_nSum; }
    // This is the text that CountStock compares with its product filter, so the tests choose what
    // a load matches by choosing its route.
    CString GetRouteText() override { return m_strRoute; }

private:
    int m_nSum;
    CString m_strRoute;
};

// The program's product master read from a file for the test's duration.
struct MasterOf {
    // The master is a global that LoadStockFile depends on, so an instance has to exist before the
    // stock file is loaded and stay in scope while the products are needed.
    MasterOf(const std::string& path, const std::string& text) {
        WriteBytes(path, text);
        thePradolProductMaster.ReadFile(nullptr, path.c_str());
    }
    // Resetting the global keeps this test's products out of the tests that run after it in the
    // same process, even when an ASSERT leaves the test body early.
    ~MasterOf() { thePradolProductMaster.ResetToStart(); }
};

// Adds a recording gateway to the warehouse. A test sends the system a message and reads what came
// back from gateway.received, in the order of arrival. Pallets are put into the racks directly
// with Store, so a test can set up stock without going through the messages it checks.
class LinearTrackSystemMessageTest : public LinearTrackSystemFixture {
protected:
    void SetUp() override {
        // The base SetUp creates the system and adds it to the document, so it has to run before
        // the gateway can be linked.
        LinearTrackSystemFixture::SetUp();
        system->AddNamedLink1(&gateway);
    }
    // Makes a pallet that stands in the model but in no rack. The bank, bay and level are only
    // noted on it; Store, or the call under test, does the placing. The number grows with the
    // model list, so pallets made one after another get different ones.
    CGLPallet* Pallet(const char* name, int bank, int bay, int level) {
        auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, name, 100 + int(doc.GetModelList().GetCount()), &doc, nullptr);
        pallet->SetBankBayLevel(bank, bay, level);
        pallet->SetLength(0.8f);
        doc.AddElement(pallet, TRUE);
        return pallet;
    }
    CGLPallet* Store(const char* name, int bank, int bay, int level) {
        CGLPallet* pallet = Pallet(name, bank, bay, level);
        // Bank 1 goes to rack 1 and any other value to rack 2. The rack methods take no position,
        // so the pallet must carry its bank, bay and level by now. A refusal fails the test here
        // but still returns the pallet.
        EXPECT_EQ(bank == 1 ? system->AddPalletToRack1(pallet) : system->AddPalletToRack2(pallet), 1) << name;
        return pallet;
    }
    // The event lines that hold the text.
    std::vector<std::string> Logged(const std::string& text) {
        std::vector<std::string> found;
        // The digits in the log name agree with the fixture's fixed clock, day 7 at 14:02. Another
        // start time in the fixture would need another name here and in LoggedAs.
        for (const std::string& line : ReadLogLines("model_071402.LOG"))
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }
    // at() throws when fewer answers have arrived, so a missing answer ends the test with an error
    // instead of reading past the end.
    const CMessage& Answer(size_t i = 0) { return *gateway.received.at(i); }

    // As a member of the derived class it is destroyed before the document in the base, but only
    // after TearDown has closed that document.
    TestGateway gateway;
};

}  // namespace

TEST_F(LinearTrackSystemMessageTest, GetValueListsTheRackPalletsAndSetValueTakesOnlyPower) {
    Store("P1", 1, 2, 1);
    Store("P2", 1, 5, 3);
    // SetVariable names a value to be filled in by the system. SetString adds an ordinary entry,
    // which has to come back unchanged in the same answer.
    auto m = Message("GetValue");
    m->SetVariable("PalletRack1List");
    m->SetVariable("EntrySpace");
    m->SetVariable("LevelCount");
    m->SetString("Other", "kept");
    system->ReceiveMessage(std::move(m));
    ASSERT_EQ(gateway.received.size(), 1u);
    EXPECT_EQ(Answer().GetCommand(), "Return(GetValue)");
    EXPECT_EQ(Answer().GetSender(), "SYSTEM_STREAMER_00001");
    EXPECT_EQ(Answer().GetDestination(), "HOST");
    EXPECT_EQ(Answer().GetValueObject("EntrySpace")->GetTypeName(), "FLOAT");
    EXPECT_DOUBLE_EQ(Answer().GetFloat("EntrySpace"), 0.0);
    EXPECT_EQ(Answer().GetInt("LevelCount"), 6);
    EXPECT_EQ(Answer().GetString("Other"), "kept");
    const CMessageValue* list = Answer().GetValueObject("PalletRack1List");
    ASSERT_EQ(list->GetListItemCount(), 2);
    // GetNextListItem moves pos on, so the loop below also checks the order: P1, stored first, is
    // listed first.
    POSITION pos = list->GetListHeadPosition();
    for (const char* expected : {"P1", "P2"}) {
        const CMessageValue* item = list->GetNextListItem(pos);
        EXPECT_EQ(item->GetItemName(), "Pallet");
        const std::string text = item->ToText().str();
        for (const char* part : {"PalletName", expected, "Bank", "Bay", "Level"})
            EXPECT_NE(text.find(part), std::string::npos) << text;
    }

    // One message mixes a value that can't be set with one that can. Power is switched all the
    // same, and the error answer names only Speed, so a refused entry doesn't cancel the rest of
    // the message.
    m = Message("SetValue");
    m->SetFloat("Speed", 2.0f);
    m->SetBool("Power", FALSE);
    system->ReceiveMessage(std::move(m));
    EXPECT_EQ(system->GetPower(), 0);
    ASSERT_EQ(gateway.received.size(), 2u);
    EXPECT_EQ(Answer(1).GetCommand(), "ERROR(SetValue)");
    EXPECT_EQ(Answer(1).GetString("Speed"), "UnknownParameter");
    EXPECT_EQ(Answer(1).GetValueObject("Power"), nullptr);
    // The speed still has its earlier value, not the 2.0 that was sent.
    EXPECT_FLOAT_EQ(system->GetSpeed(), 4.3333335f);

    // Power alone switches and answers nothing.
    m = Message("SetValue");
    m->SetBool("Power", TRUE);
    system->ReceiveMessage(std::move(m));
    EXPECT_EQ(system->GetPower(), 1);
    EXPECT_EQ(gateway.received.size(), 2u);
}

// Runs three refusals through one table. FinishStoring is a valid report event in the subscription
// test below but is refused here as an update event, so the two commands keep separate sets of
// names.
TEST_F(LinearTrackSystemMessageTest, RefusedCommandsAndEventNamesAnswerWithTheirErrorText) {
    const struct {
        const char* command;
        const char* report;
        const char* update;
        const char* answer;
        const char* info;
    } cases[] = {
        {"SetReportEvent", "FinishX", "", "Error(SetReportEvent)", "Unknown Report Event"},
        {"SetUpdateEvent", "", "FinishStoring", "Error(SetUpdateEvent)", "Unknown Update Event"},
        {"ShipEverything", "", "", "Error(ShipEverything)", "Unknown Command"},
    };
    for (const auto& c : cases) {
        // Answers pile up in the gateway, so they are cleared to let the count of one and Answer()
        // refer to the current case.
        gateway.received.clear();
        auto m = Message(c.command);
        m->SetReportEventName(c.report);
        m->SetUpdateEventName(c.update);
        system->ReceiveMessage(std::move(m));
        ASSERT_EQ(gateway.received.size(), 1u) << c.command;
        EXPECT_EQ(Answer().GetCommand(), c.answer);
        EXPECT_EQ(Answer().GetString("ErrorInfo"), c.info);
        EXPECT_EQ(Answer().GetDestination(), "HOST");
    }
    // A refused name must not leave a subscription behind, as it could otherwise be reported
    // later.
    EXPECT_TRUE(system->GetReportSubscriptions().IsEmpty());
    EXPECT_TRUE(system->GetUpdateSubscriptions().IsEmpty());
}

// Follows subscriptions from setting to reset. Report and update events go into separate lists,
// and accepting one sends no answer.
TEST_F(LinearTrackSystemMessageTest, SubscriptionsAreKeptReportedAsCopiesAndDroppedOnReset) {
    for (const char* name : {"FinishStoring", "FinishShippingToExit1", "FinishShippingToExit2"}) {
        auto m = Message("SetReportEvent");
        m->SetReportEventName(name);
        m->SetVariable("PalletName");
        system->ReceiveMessage(std::move(m));
    }
    auto update = Message("SetUpdateEvent");
    update->SetUpdateEventName("AddToWorkList");
    system->ReceiveMessage(std::move(update));
    EXPECT_TRUE(gateway.received.empty());
    EXPECT_EQ(system->GetReportSubscriptions().GetCount(), 3);
    EXPECT_EQ(system->GetUpdateSubscriptions().GetCount(), 1);

    CGLPallet* pallet = Store("P7", 2, 3, 1);
    EXPECT_EQ(system->FireReportEvent("FinishShippingToExit2", pallet), 1);
    // Firing the same event twice shows that a subscription isn't used up. The two answers must be
    // different objects, since the gateway keeps the first while the second is sent.
    EXPECT_EQ(system->FireReportEvent("FinishShippingToExit2", pallet), 1);
    ASSERT_EQ(gateway.received.size(), 2u);
    EXPECT_EQ(Answer().GetCommand(), "ReportEvent");
    EXPECT_EQ(Answer().GetSender(), "SYSTEM_STREAMER_00001");
    EXPECT_EQ(Answer().GetString("PalletName"), "P7");
    EXPECT_NE(&Answer(0), &Answer(1));
    EXPECT_EQ(system->GetReportSubscriptions().GetCount(), 3);
    // Nobody subscribed to this name, so the call returns 0.
    EXPECT_EQ(system->FireReportEvent("FinishPicking", pallet), 0);

    // The executed update is kept under its WorkID, which is how GetExecutedUpdate finds it
    // afterwards.
    auto exec = Message("ExecUpdateEvent");
    exec->SetString("WorkID", "W1");
    system->ReceiveMessage(std::move(exec));
    ASSERT_NE(system->GetExecutedUpdate("W1"), nullptr);
    EXPECT_EQ(system->GetExecutedUpdate("W1")->GetString("WorkID"), "W1");

    system->ReceiveMessage(Message("ResetMessage"));
    EXPECT_TRUE(system->GetReportSubscriptions().IsEmpty());
    EXPECT_TRUE(system->GetUpdateSubscriptions().IsEmpty());
}

namespace {

// Bank and level are fixed, so callers have to pass a different bay each time to get a free cell.
std::unique_ptr<CMessage> AddToRack1(int bay) {
    auto m = Message("AddPalletToRack1");
    m->SetInt("Bank", 1);
    m->SetInt("Bay", bay);
    m->SetInt("Level", 1);
    return m;
}

// A "CommandList" whose list holds the message, nested `depth` lists deep.
std::unique_ptr<CMessage> Nested(std::unique_ptr<CMessage> inner, int depth) {
    // Wraps from the inside out. With depth 2 the first pass puts the message in a list and the
    // second puts that list in another; with depth 0 the message comes back as it was.
    for (int i = 0; i < depth; ++i) {
        auto list = Message("CommandList");
        auto item = std::make_unique<CMessageValue>();
        // The assignment that ends this pass destroys the wrapped message, so the raw pointer is
        // good only until then.
        item->SetSubMessage(inner.get());
        list->AddListItem("CommandList", "Command", std::move(item));
        inner = std::move(list);
    }
    return inner;
}

}  // namespace

TEST_F(LinearTrackSystemMessageTest, CommandListsRunTheirItemsInOrderUpToTheNestingLimit) {
    auto list = Message("CommandList");
    for (int bay : {1, 2}) {
        auto item = std::make_unique<CMessageValue>();
        item->SetSubMessage(AddToRack1(bay).get());
        list->AddListItem("CommandList", "Command", std::move(item));
    }
    // An entry that isn't a list is passed over: the two commands still run and no error is
    // answered.
    list->SetString("NotAList", "x");
    system->ReceiveMessage(std::move(list));
    ASSERT_EQ(system->GetRackList(1).GetCount(), 2);
    auto* first = static_cast<CGLElement*>(system->GetRackList(1).GetHead());
    auto* second = static_cast<CGLElement*>(system->GetRackList(1).GetTail());
    EXPECT_EQ(first->GetBay(), 1);
    EXPECT_EQ(second->GetBay(), 2);
    EXPECT_EQ(system->GetRackArray()->GetLoadAt(1, 2, 1), second);
    EXPECT_TRUE(gateway.received.empty());

    // Sixteen lists deep still run; one more is answered and runs nothing.
    system->ReceiveMessage(Nested(AddToRack1(3), 16));
    EXPECT_EQ(system->GetRackList(1).GetCount(), 3);
    EXPECT_TRUE(gateway.received.empty());
    // The count staying at 3 shows that the command at the bottom was not reached, and the single
    // answer shows that only one level reports the refusal.
    system->ReceiveMessage(Nested(AddToRack1(4), 17));
    EXPECT_EQ(system->GetRackList(1).GetCount(), 3);
    ASSERT_EQ(gateway.received.size(), 1u);
    EXPECT_EQ(Answer().GetCommand(), "Error(CommandList)");
    EXPECT_EQ(Answer().GetString("ErrorInfo"), "Unknown Command");
}

TEST_F(LinearTrackSystemMessageTest, LoadsMadeByMessageThatNobodyTakesLeaveTheModel) {
    // This pallet takes bank 2, bay 4, level 2, the cell that the second message below asks for
    // again.
    Store("HERE", 2, 4, 2);
    const int before = doc.GetModelList().GetCount();
    auto taken = Message("AddPalletToRack2");
    taken->SetInt("Bank", 2), taken->SetInt("Bay", 5), taken->SetInt("Level", 2);
    system->ReceiveMessage(std::move(taken));
    EXPECT_EQ(system->GetRackList(2).GetCount(), 2);
    // The accepted load stays in the model, one more than before, and is not among the deferred
    // ones counted below.
    EXPECT_EQ(doc.GetModelList().GetCount(), before + 1);

    auto occupied = Message("AddPalletToRack2");
    occupied->SetInt("Bank", 2), occupied->SetInt("Bay", 4), occupied->SetInt("Level", 2);
    system->ReceiveMessage(std::move(occupied));
    system->ReceiveMessage(Message("AddPallet"));
    system->ReceiveMessage(Message("AddBox"));
    // The refused rack pallet, the pallet and the box all wait for deletion.
    EXPECT_EQ(doc.GetDeferredList().GetCount(), 3);
    EXPECT_EQ(system->GetRackList(2).GetCount(), 2);
    // Three loads were refused but only two lines carry this text, so the log lines can't be used
    // to count the refusals.
    EXPECT_EQ(Logged("Not Stored.").size(), 2u);
    EXPECT_TRUE(LoggedAs("Not Stored.", 1, 12));
}

TEST_F(LinearTrackSystemMessageTest, TheStockFileStoresCustomerPalletsAndLogsItsFaults) {
    // Loading a stock file replaces the stock. This pallet must be gone from the model afterwards,
    // not just from its rack.
    Store("OLD", 1, 1, 1);
    const std::string longCode(1500, 'L');
    // Products of a case of any quantity on a pallet each, so that every stock line is one pallet.
    const MasterOf products(dir.file("products.txt"), "X\tN\t1\t1000\r\nY\tN\t1\t1000\r\nZ\tN\t1\t1000\r\n" +
                                                          longCode + "\tN\t1\t1000\r\n");
    // The fields are code, quantity, bank, bay and level, separated by tabs: the X line gives
    // quantity 2 in bank 1, bay 3, level 2. The line ends are mixed on purpose of the check. The
    // blank line, the comment and the zero quantity of Z give neither a pallet nor a log line; the
    // negative quantity and the lone word are logged as errors.
    WriteBytes(dir.file("stock.txt"), "X\t2\t1\t3\t2\r\n"
                                      "\n"
                                      "// a comment\n"
                                      "Y\t-1\t1\t4\t2\n"
                                      "Z\t0\t1\t5\t2\n"
                                      "lonely\n" +
                                          longCode + "\t5\t2\t7\t4\n");
    // Faulty lines don't make the load fail: the result is 1 and the good lines around them are
    // stored.
    EXPECT_EQ(system->LoadStockFile(dir.file("stock.txt").c_str()), 1);
    EXPECT_EQ(doc.FindElementByName("OLD"), nullptr);
    ASSERT_EQ(system->GetRackList(1).GetCount(), 1);
    auto* x = DynamicDownCast<CPradolPallet>(system->GetRackList(1).GetHead());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetProductCode(), "X");
    EXPECT_EQ(x->GetQuantity(), 2);
    EXPECT_EQ(x->GetBank(), 1);
    EXPECT_EQ(x->GetBay(), 3);
    EXPECT_EQ(x->GetLevel(), 2);
    EXPECT_EQ(x->GetStoragePlace(), "SYSTEM_STREAMER_00001");
    EXPECT_EQ(system->GetRackArray()->GetLoadAt(1, 3, 2), x);
    // A long line stays one record.
    ASSERT_EQ(system->GetRackList(2).GetCount(), 1);
    auto* l = DynamicDownCast<CPradolPallet>(system->GetRackList(2).GetHead());
    EXPECT_EQ(l->GetProductCode().GetLength(), 1500);
    EXPECT_EQ(l->GetLevel(), 4);
    EXPECT_TRUE(LoggedAs("Y\t-1\t1\t4\t2 LoadZaiko Error. ", 1, 12));
    EXPECT_TRUE(LoggedAs("lonely LoadZaiko Error. ", 1, 12));
    EXPECT_EQ(Logged("LoadZaiko Error.").size(), 2u);

    const std::string missing = dir.file("none.txt");
    // A file that can't be found gives 0 and is logged at another level than a bad line. The stock
    // from the first file stays in place, as the count below shows.
    EXPECT_EQ(system->LoadStockFile(missing.c_str()), 0);
    EXPECT_TRUE(LoggedAs(missing + ".", 3, 12));
    EXPECT_EQ(system->GetRackList(1).GetCount(), 1);
}

// A stock file named without a folder (as the stock controllers name it from their setting) is
// the one beside the model.
TEST_F(LinearTrackSystemMessageTest, AStockFileNamedWithoutAFolderIsReadBesideTheModel) {
    const MasterOf products(dir.file("products.txt"), "A\tN\t1\t1000\r\n");
    WriteBytes(dir.file("stock.txt"), "A\t7\t1\t1\t1\n");
    doc.SetPathName(dir.file("model.emu").c_str());
    EXPECT_EQ(system->LoadStockFile("stock.txt"), 1);
    EXPECT_EQ(system->GetRackList(1).GetCount(), 1);
    doc.SetPathName(CString());
}

TEST_F(LinearTrackSystemMessageTest, StockQueriesAnswerFromTheRacks) {
    const MasterOf products(dir.file("products.txt"), "A\tN\t1\t1000\r\nB\tN\t1\t1000\r\n");
    // Product A lies on three pallets of 7, 4 and 3, so the queries below can tell the choice of
    // one pallet from a sum over several.
    WriteBytes(dir.file("stock.txt"), "A\t7\t1\t1\t1\nA\t4\t2\t2\t1\nA\t3\t2\t3\t1\nB\t9\t1\t4\t2\n");
    ASSERT_EQ(system->LoadStockFile(dir.file("stock.txt").c_str()), 1);
    auto quantity = [this](const char* code, int count) { return system->GetShippingRank(code, count); };
    EXPECT_EQ(quantity("A", 3), 3);
    EXPECT_EQ(quantity("A", 4), 4);
    // The result is the smallest single pallet that covers the request: 5 skips the pallets of 3
    // and 4 and gives 7. A request for 8 gives 0, although the three pallets hold 14 together.
    EXPECT_EQ(quantity("A", 5), 7);
    EXPECT_EQ(quantity("A", 8), 0);
    EXPECT_EQ(quantity("C", 0), 0);
    EXPECT_NEAR(system->GetOccupancyRate(), system->GetRackArray()->GetOccupancyPercent(), 1e-6);
    EXPECT_GT(system->GetOccupancyRate(), 0.0);

    // Both racks are emptied along with the cell array, although the argument is 1.
    system->ClearPallets(1);
    EXPECT_TRUE(system->GetRackList(1).IsEmpty());
    EXPECT_TRUE(system->GetRackList(2).IsEmpty());
    EXPECT_EQ(system->GetRackArray()->GetLoadAt(1, 1, 1), nullptr);
    EXPECT_DOUBLE_EQ(system->GetOccupancyRate(), 0.0);
}

TEST_F(LinearTrackSystemMessageTest, LocationQueriesGiveOutsideBanksAndTheirTexts) {
    // With banks starting at 3, the outside bank is the inside bank plus 2: P1 in bank 1 is
    // reported as 3 and P2 in bank 2 as 4.
    system->SetBankStartNumber(3);
    system->SetWorkingArea("A1");
    CGLPallet* p1 = Store("P1", 1, 2, 3);
    CGLPallet* p2 = Store("P2", 2, 4, 5);
    p1->SetBarcode("B1");
    p2->SetBarcode("B2");
    p2->SetDestination("D2");
    p2->SetRouteText("R2");

    CString area;
    // Starting from -1 shows that a failed search writes zeros itself and doesn't just leave the
    // variables alone.
    int bank = -1, bay = -1, level = -1;
    EXPECT_TRUE(system->FindLocationByBarcode("B2", area, bank, bay, level));
    EXPECT_EQ(area, "A1");
    EXPECT_EQ(bank, 4);
    EXPECT_EQ(bay, 4);
    EXPECT_EQ(level, 5);
    EXPECT_FALSE(system->FindLocationByBarcode("B9", area, bank, bay, level));
    EXPECT_EQ(area, "");
    EXPECT_EQ(bank + bay + level, 0);

    CObList items;
    // The query fills the list with new objects that belong to the caller, which is why they are
    // deleted further down.
    EXPECT_TRUE(system->QueryElementList(&items));
    ASSERT_EQ(items.GetCount(), 2);
    auto texts = [](CObject* o) {
        std::vector<std::string> out;
        for (const CString& t : static_cast<CStringListObject*>(o)->m_texts) out.push_back(t.str());
        return out;
    };
    // P1 was given no destination and is listed as UNKNOWN, while P2 shows its own destination and
    // route text.
    EXPECT_EQ(texts(items.GetHead()), (std::vector<std::string>{"A1", "3", "2", "3", "B1", "UNKNOWN", "", "", "2"}));
    EXPECT_EQ(texts(items.GetTail()), (std::vector<std::string>{"A1", "4", "4", "5", "B2", "D2", "", "R2", "2"}));
    while (!items.IsEmpty()) delete items.RemoveHead();

    // Outside banks: odd ones to rack 1, even ones to rack 2, a negative odd one refused.
    const struct { int bank; int result; int rack; } cases[] = {{5, 1, 1}, {6, 1, 2}, {-1, 0, 0}};
    for (const auto& c : cases) {
        CGLPallet* pallet = Pallet("G", 0, 0, 0);
        int b = c.bank, y = 7, l = 2;
        // Despite its name, this call also stores the pallet: the accepted ones are found at the
        // tail of the chosen rack's list with the inside bank set.
        EXPECT_EQ(system->GetLocationCode(pallet, &b, &y, &l), c.result) << c.bank;
        if (c.rack) {
            EXPECT_EQ(system->GetRackList(c.rack).GetTail(), pallet);
            EXPECT_EQ(pallet->GetBank(), c.rack);
        }
    }
}

// Checks which loads CountStock adds up and which places it lists. Loads with fixed sums are put
// into both racks, and the expected totals follow from those that pass the filters.
TEST_F(LinearTrackSystemMessageTest, StockCountsAndGroupListsFollowTheirFilters) {
    system->SetWorkingArea("W");
    auto store = [this](CGLElement* load, int rack, int bay) {
        load->SetBankBayLevel(rack, bay, 1);
        doc.AddElement(load, TRUE);
        EXPECT_EQ(rack == 1 ? system->AddPalletToRack1(load) : system->AddPalletToRack2(load), 1);
    };
    store(new CountedLoad("R1A", 3, "route", "D"), 1, 1);
    store(new CountedLoad("R1B", 4, "", "D"), 1, 2);
    store(new CountedLoad("R2A", 5, "other", "D"), 2, 1);
    // This load passes the route filter but counts nothing, so its place W-02-02-01 must not be
    // listed.
    store(new CountedLoad("R2B", 0, "route", "D"), 2, 2);
    store(new CountedLoad("R2C", 6, "route", "E"), 2, 3);
    const struct { const char* destination; const char* product; int total; std::vector<std::string> places; } cases[] = {
        {"", "route", 9, {"W-01-01-01", "W-02-03-01"}},
        {"D", "route", 3, {"W-01-01-01"}},
        // An empty product filter matches every rack 2 load, but only rack 1 loads without a text.
        {"", "", 15, {"W-01-02-01", "W-02-01-01", "W-02-03-01"}},
    };
    for (const auto& c : cases) {
        CStringList places;
        // For the product "route" the total is 3 + 0 + 6 = 9, and asking for destination D as well
        // drops the 6 and leaves 3. The last case adds 4 from rack 1 to 5 + 0 + 6 from rack 2,
        // which is 15.
        EXPECT_EQ(system->CountStock("item", c.destination, c.product, places), c.total) << c.product;
        std::vector<std::string> got;
        for (const CString& p : places) got.push_back(p.str());
        EXPECT_EQ(got, c.places);
    }
}

TEST_F(LinearTrackSystemMessageTest, TheLocationMasterExportWritesEveryLocationWithTheWallClock) {
    // The master lines carry this time twice, so the clock has to be set before the export.
    clock.SetNow(COleDateTime(2024, 5, 6, 10, 20, 30));
    doc.SetTitle("M");
    system->SetWorkingArea("A1");
    system->SetLevelCount(2);
    system->SetBayCount(3);
    CString plain, master;
    system->ExportLocations(plain, "T", 0);
    system->ExportLocations(master, "T", 1);
    // The first line is 15 characters with its line end, so 18 characters reach into the start of
    // the second and show that nothing stands between them.
    EXPECT_EQ(plain.Left(18), "A1-01-01-01, T\nA1-");
    EXPECT_NE(plain.Find("A1-01-03-02, T\n"), -1);
    EXPECT_NE(master.Find("M,A1-01-03-02,T,,01,1,0,0,0,1,10:20:30 2024/05/06,10:20:30 2024/05/06\n"), -1);
    int lines = 0;
    for (char c : master.str()) lines += c == '\n';
    // Two banks of three bays and two levels give 12 lines, one for each location.
    EXPECT_EQ(lines, 2 * 3 * 2);

    CGLJobManager manager;
    manager.SetDeviceNameEx("JOB_MANAGER_1", FALSE);
    // Once the manager is linked, its name fills the field that was empty in the lines exported
    // above.
    system->AddControlLink1("ControlConnect8", &manager);
    master.Empty();
    system->WriteLocationMasterLines("T", master, 1);
    EXPECT_NE(master.Find("M,A1-02-03-02,T,JOB_MANAGER_1,01,1,0,0,0,1,10:20:30 2024/05/06,10:20:30 2024/05/06\n"), -1);
    // The manager is a local object and is gone before TearDown closes the document, so the system
    // must drop its reference here.
    system->RemoveReference(&manager);
}

// Sets up three levels of which only one is complete: level 1 has a shuttle but no feed from the
// lift, level 2 has both, and level 3 is fed but has no shuttle attached. ReserveLocationFor must
// pick level 2 for this lift, keep a pallet's own location when it is free, and fail once the lift
// feeds nothing.
TEST_F(LinearTrackSystemMessageTest, ALiftGetsACellOnlyOnTheLevelsItFeeds) {
    CGLReserver lift;
    lift.SetDeviceNameEx("LIFT_1", FALSE);
    CGLElement feed;
    // A station counts as fed by the lift when its previous device has the lift as parent, so this
    // one element stands in for the lift's cells.
    feed.SetParent(&lift);
    std::vector<CGLElement*> stations;
    for (int level = 1; level <= 3; ++level) {
        auto* station = new CGLElement;
        station->SetDeviceNameEx(FormatString("IN_%d", level), FALSE);
        doc.AddElement(station, TRUE);
        ASSERT_TRUE(system->AttachStation(station, CGLLinearTrackSystem::kInputPort));
        stations.push_back(station);
        if (level != 1) station->SetPreviousDevice(&feed);
        auto* track = new CGLLinearTrack;
        track->SetDeviceNameEx(FormatString("Linear_Track_%d", level), FALSE);
        doc.AddElement(track, TRUE);
        // The third track is added to the document but not attached, which leaves level 3 without
        // a shuttle.
        if (level != 3) {
            ASSERT_TRUE(system->AttachLinearTrack(track));
        }
    }
    // Level 2 alone has both a station fed by the lift and a shuttle.
    CGLPallet* pallet = Pallet("IN", 0, 0, 0);
    EXPECT_EQ(system->ReserveLocationFor(&lift, pallet), 1);
    EXPECT_EQ(pallet->GetLevel(), 2);
    EXPECT_GE(pallet->GetBank(), 1);
    // Its own free location is kept, with the outside bank made relative.
    system->SetBankStartNumber(3);
    // Outside bank 4 with a start number of 3 is inside bank 2. The level is 2, the one that the
    // lift can serve.
    CGLPallet* placed = Pallet("OWN", 4, 6, 2);
    EXPECT_EQ(system->ReserveLocationFor(&lift, placed), 1);
    EXPECT_EQ(placed->GetBank(), 2);
    EXPECT_EQ(placed->GetBay(), 6);
    // A lift that feeds no level finds no cell, and the pallet keeps its own bank.
    feed.SetParent(nullptr);
    CGLPallet* other = Pallet("OTHER", 4, 0, 0);
    EXPECT_EQ(system->ReserveLocationFor(&lift, other), -1);
    // On failure the outside bank 4 is not turned into 2, so the caller gets the pallet back as it
    // was.
    EXPECT_EQ(other->GetBank(), 4);
    EXPECT_EQ(other->GetLevel(), 0);
    // Afterwards every level takes pallets again.
    EXPECT_EQ(system->GetRackArray()->IsLevelEnabled(3), 1);
    // The stations live on in the document until TearDown, while the feed is a local object, so
    // their links to it have to be cut before it goes.
    for (CGLElement* station : stations) station->SetPreviousDevice(nullptr);
    feed.SetParent(nullptr);
}
