// The customer stock's answer to a worker's request: the commands the worker runs, the requests
// the stock cannot serve (help asks, wait and retry) and what the answer leaves as it was.
#include <memory>
#include <string>
#include <vector>

#include "PradolDocFixture.h"
#include "common/ParamTestDevice.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolMovableStock.h"
#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"

namespace {

// Each test sends requests through Answer and reads the commands back with At, while the linked
// catcher keeps what the stock sends out. The messages left in the list belong to the fixture,
// which deletes them in Clear.
class PradolStockCommandsTest : public PradolDocFixture {
protected:
    PradolStockCommandsTest() {
        // The last column is the pieces a box holds: 1 for P, 12 for Q.
        const std::string master = "P\tNP\t20\t1\nQ\tNQ\t10\t12\n";
        EXPECT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", master).c_str()), 1);
        stock = Add(new CPradolStock(10.0f, 0.0f, 5.0f, "STOCK_00001", 0, &m_doc, nullptr), "STOCK_00001");
        worker = Add(new CPradolMan, "PICKING_MAN_00001");
        worker->SetDocument(&m_doc);
        // The start of the way in: x 2 and z 1 go to GetNextWaypoint for the expected aisle point,
        // and the height 0.25 comes back as YPos.
        worker->SetPosition(2.0f, 0.25f, 1.0f);
        listener = Add(new CMessageCatcher("CONTROLLER"), "CONTROLLER");
        stock->AddNamedLink2(listener);
    }
    ~PradolStockCommandsTest() override { Clear(); }

    std::unique_ptr<CMessage> Request(const char* command, const char* code = "P", int count = 0) {
        auto request = std::make_unique<CMessage>();
        request->SetCommand(command);
        request->SetSender("STOCK_00001");
        request->SetString("Code", code);
        request->SetInt("Count", count);
        request->SetBool("Reverse", FALSE);
        request->SetString("Comment", "c1");
        return request;
    }
    // The commands of the answer, in order.
    std::vector<std::string> Answer(CMessage& request) {
        // The stock empties the list without deleting what it held, so the last answer is freed
        // here first. References taken with At end with this call.
        Clear();
        stock->BuildWorkCommands(&request, worker, answer);
        std::vector<std::string> commands;
        for (CObject* o : answer) commands.push_back(static_cast<CMessage*>(o)->GetCommand().str());
        return commands;
    }
    CMessage& At(int i) { return *static_cast<CMessage*>(answer.GetAt(answer.FindIndex(i))); }
    void Clear() {
        while (!answer.IsEmpty()) delete answer.RemoveHead();
    }
    std::vector<CPradolPallet*> Store(const char* code, std::initializer_list<int> counts) {
        std::vector<CPradolPallet*> pallets;
        for (int count : counts) {
            CObList made;
            EXPECT_EQ(thePradolProductMaster.CreatePallets(&m_doc, code, count, made), 1);
            auto* pallet = static_cast<CPradolPallet*>(made.GetHead());
            pallet->SetBankBayLevel(0, 0, 0);
            EXPECT_TRUE(stock->AcceptLoad(pallet));
            pallets.push_back(pallet);
        }
        return pallets;
    }
    // Each server gets the same name, so a test removes one before it adds the next. Only x
    // varies: it sets the side of the stock, which stands at x 10.
    CPradolMovableStock* Server(float x) {
        auto* server = Add(new CPradolMovableStock, "MOVABLE_STOCK_00001");
        server->SetPosition(x, 0.0f, 5.0f);
        stock->AddNamedLink2(server);
        return server;
    }

    CPradolStock* stock = nullptr;
    CPradolMan* worker = nullptr;
    CMessageCatcher* listener = nullptr;
    CObList answer;
};

TEST_F(PradolStockCommandsTest, AnUnloadGoesToTheFreeCellThroughTheServersAisleWhenThereIsOne) {
    std::unique_ptr<CMessage> request = Request("ASK_UNLOAD");
    ASSERT_EQ(Answer(*request), (std::vector<std::string>{"DO_UNLOAD"}));
    EXPECT_EQ(At(0).GetSender(), CString("STOCK_00001"));
    EXPECT_EQ(At(0).GetString("Device"), CString("STOCK_00001"));
    // One digit each for bank, bay and level: 111 is bank 1, bay 1, level 1. This is unambiguous
    // only while bay and level stay below 10, as bank 1, bay 12, level 1 and bank 2, bay 2, level
    // 1 both give 221.
    EXPECT_EQ(At(0).GetInt("Bank") * 100 + At(0).GetInt("Bay") * 10 + At(0).GetInt("Level"), 111);
    EXPECT_FALSE(At(0).GetBool("Reverse"));
    // Nothing is reserved: the cell is still free for the pallet that comes.
    EXPECT_EQ(stock->GetLocationArray()->GetLoadAt(1, 1, 1), nullptr);
    EXPECT_FALSE(stock->GetLocationArray()->IsReserved(1, 1, 1));

    // One server on each side of the stock: x 0 lies before its x of 10 and expects bank 0 in
    // ASK_OPENBANK, x 30 lies beyond it and expects -1.
    for (const float x : {0.0f, 30.0f}) {
        SCOPED_TRACE(x);
        CPradolMovableStock* server = Server(x);
        request = Request("ASK_DELIVER");
        ASSERT_EQ(Answer(*request),
                  (std::vector<std::string>{"GOTO_POS", "ASK_OPENBANK", "DO_UNLOAD", "GOTO_POS", "ASK_END"}));
        const int bay = At(2).GetInt("Bay");
        float aisleX = 0.0f, aisleZ = 0.0f;
        // The expected point comes from the stock's own waypoint search, started at the worker's x
        // and z, for the bank and bay the answer chose. The check therefore holds whichever cell
        // is free.
        stock->GetNextWaypoint(2.0f, 1.0f, At(2).GetInt("Bank"), bay, &aisleX, &aisleZ, 0);
        EXPECT_FLOAT_EQ(float(At(0).GetFloat("XPos")), aisleX);
        EXPECT_FLOAT_EQ(float(At(0).GetFloat("YPos")), 0.25f);
        EXPECT_FLOAT_EQ(float(At(0).GetFloat("ZPos")), aisleZ);
        EXPECT_EQ(At(1).GetString("Server"), CString("MOVABLE_STOCK_00001"));
        EXPECT_EQ(At(1).GetInt("Bank"), x < 10.0f ? 0 : -1);
        EXPECT_EQ(At(1).GetInt("Bay"), bay);
        // The way out leaves the aisle at a rack end: outside the racks' length.
        const float z = float(At(3).GetFloat("ZPos"));
        // With 12 bays of 1.1 from z 5 the racks end at 18.2, so the exit must lie below 5 or
        // above 18.2.
        EXPECT_TRUE(z < 5.0f || z > 5.0f + 12 * 1.1f) << z;
        EXPECT_EQ(At(4).GetString("Server"), CString("MOVABLE_STOCK_00001"));
        m_doc.RemoveElement(server, 0);
        EXPECT_EQ(stock->GetServer(), nullptr);
    }
    EXPECT_TRUE(listener->received.empty());
}

TEST_F(PradolStockCommandsTest, ShortPickupsAndLoadsAskForHelpWaitAndRetry) {
    std::vector<CPradolPallet*> pallets = Store("P", {9, 5});
    // Gives the worker one order, so that the count of 2 below shows that the answer queued one
    // more.
    worker->AddOrder(Request("SET_BARDEST"));
    // Five of the 8 come from the smaller pallet, and the missing 8 - 5 = 3 go into both the help
    // message and the retry. The pallet of 9 is left out of this answer, although it could cover
    // the whole request.
    std::unique_ptr<CMessage> request = Request("ASK_PICKUP", "P", 8);
    ASSERT_EQ(Answer(*request), (std::vector<std::string>{"DO_PICKUP", "WAIT", "ASK_PICKUP"}));
    EXPECT_EQ(At(0).GetString("Pallet"), pallets[1]->GetName());  // the fewest boxes first
    EXPECT_EQ(At(0).GetString("Code"), CString("P"));
    EXPECT_EQ(At(0).GetInt("Count"), 5);
    EXPECT_EQ(At(0).GetInt("Bay") * 10 + At(0).GetInt("Level"), pallets[1]->GetBay() * 10 + pallets[1]->GetLevel());
    ASSERT_EQ(listener->received.size(), 1u);
    EXPECT_EQ(listener->received[0]->GetCommand(), CString("HELP_ASK"));
    EXPECT_EQ(listener->received[0]->GetString("Cmd"), CString("ASK_PICKUP"));
    EXPECT_EQ(listener->received[0]->GetInt("Count"), 3);
    EXPECT_EQ(At(1).GetString("Comment"), CString("c1"));
    EXPECT_DOUBLE_EQ(At(1).GetFloat("Seconds"), 5.0);
    EXPECT_EQ(At(2).GetInt("Retry"), 1);
    EXPECT_EQ(At(2).GetValueObject("Count")->GetTypeName(), CString("FLOAT"));
    EXPECT_DOUBLE_EQ(At(2).GetFloat("Count"), 3.0);
    EXPECT_EQ(request->GetInt("Retry"), 0);  // the request itself is left as it was
    EXPECT_EQ(worker->GetOrderCount(), 2);  // the current order runs again
    // The answer only plans the pick: the boxes are still on the pallet once DO_PICKUP is built.
    EXPECT_EQ(pallets[1]->GetCount(), 5);

    // Loads: a pallet of exactly the count, else help for the whole count.
    Store("P", {4, 6});
    stock->SetWaitSeconds(7.0f);
    request = Request("ASK_LOAD", "P", 6);
    ASSERT_EQ(Answer(*request), (std::vector<std::string>{"DO_LOAD"}));
    CPradolPallet* six = static_cast<CPradolPallet*>(stock->GetChildList()->GetTail());
    EXPECT_EQ(At(0).GetInt("Bank") * 100 + At(0).GetInt("Bay") * 10 + At(0).GetInt("Level"),
              six->GetBank() * 100 + six->GetBay() * 10 + six->GetLevel());
    EXPECT_EQ(At(0).GetInt("Count"), 6);
    // The pallets hold 9, 5, 4 and 6, so none matches 30. Unlike a pickup, a load is not served in
    // part: help and retry both name the full 30.
    request = Request("ASK_LOAD", "P", 30);
    ASSERT_EQ(Answer(*request), (std::vector<std::string>{"WAIT", "ASK_LOAD"}));
    EXPECT_DOUBLE_EQ(At(0).GetFloat("Seconds"), 7.0);
    EXPECT_EQ(At(1).GetInt("Count"), 30);
    ASSERT_EQ(listener->received.size(), 2u);
    EXPECT_EQ(listener->received[1]->GetString("Cmd"), CString("ASK_LOAD"));
    EXPECT_EQ(listener->received[1]->GetInt("Count"), 30);

    // Nothing asked of nothing; an unknown request leaves the list empty.
    request = Request("ASK_PICKUP", "NONE", 0);
    EXPECT_TRUE(Answer(*request).empty());
    auto* kept = new CMessage;
    answer.AddTail(kept);
    request = Request("ASK_OTHER");
    // Called directly, because Answer would delete kept before the stock could take it off the
    // list.
    stock->BuildWorkCommands(request.get(), worker, answer);
    EXPECT_TRUE(answer.IsEmpty());
    delete kept;  // only taken off the list
    EXPECT_EQ(listener->received.size(), 2u);

    // Zero seconds falls back to 5, not to the 7 set on the stock above.
    stock->AppendWaitAndRetry(answer, request.get(), 0.0f);
    EXPECT_DOUBLE_EQ(At(0).GetFloat("Seconds"), 5.0);
}

TEST_F(PradolStockCommandsTest, AMixedStockPicksFromItsMultiPalletAndChecksTheSupplement) {
    stock->SetStockForm(CPradolStock::kFormStockMix);
    ASSERT_EQ(stock->LoadStockFile(WriteShiftJis("czaiko.txt", "M1\tQ\t5\t2\t10\n").c_str()), 1);
    auto* multi = static_cast<CPradolMultiPallet*>(stock->GetChildList()->GetHead());
    std::unique_ptr<CMessage> request = Request("ASK_PICKUP", "Q", 3);
    request->SetBool("Reverse", TRUE);
    ASSERT_EQ(Answer(*request), (std::vector<std::string>{"DO_PICKUP"}));
    EXPECT_EQ(At(0).GetString("Pallet"), multi->GetName());
    EXPECT_EQ(At(0).GetInt("Count"), 3);
    EXPECT_TRUE(At(0).GetBool("Reverse"));
    // The pick would leave 5 - 3 = 2 pieces, which is the supplement point in the file line, so
    // the listener is told. Its count is the supplement 10 plus the 3 picked less the 5 held: 8.
    ASSERT_EQ(listener->received.size(), 1u);
    EXPECT_EQ(listener->received[0]->GetCommand(), CString("PALLET_DELETED"));
    EXPECT_EQ(listener->received[0]->GetInt("Count"), 8);
    EXPECT_EQ(multi->GetNumberOfObject("Q"), 5);
}

}  // namespace
