// Worker scripts that read and set what the worker carries and check the loads and devices around
// it, run through the worker's real keyword tables and dispatcher with the real load classes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/DummyBox.h"
#include "core/GLElementCommands.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "devices/lifting/GLLifter.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "devices/storage/racks/GLDandumiVirtualRack.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/StringListObject.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/picking/PickingInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

// A carrier whose second held load a test can set.
class Holder : public CGLElement {
public:
    // The name is what script lines put in their Device field to reach this element.
    explicit Holder(const char* name) { SetDeviceNameEx(name, FALSE); }
    bool IsSteppable() override { return false; }
    // Sets the pointer alone and leaves the load's parent as it is. Tests therefore set it back to
    // null before they end.
    void SetSecondLoad(CGLElement* load) { m_pLoad2 = load; }
    void SetHeldLoad(CGLElement* load) { m_pLoad = load; }
};

// Gives the script tests their helpers. A line is parsed, queued and dispatched, its result is
// read from the worker's variables, and a failed instruction shows up as a message in boxes.
class LoadScriptTest : public WorkerRunFixture {
protected:
    CGLBoxOfCarton* AddCarton(const char* name, int items) {
        auto* carton = AddLoad<CGLBoxOfCarton>(name);
        carton->SetQuantity(items);
        return carton;
    }
    // A load put on a carrier's first or second list.
    static void Put(CGLElement* carrier, CGLElement* load, bool second = false) {
        // The parent and the list entry belong together. Loads are found through the list but find
        // their carrier through the parent, so setting one without the other would leave them
        // disagreeing.
        load->SetParent(carrier);
        (second ? carrier->GetChildList2() : carrier->GetChildList())->AddTail(load);
    }
    // Parses the line as a script file would, so the order of the comma-separated fields must
    // match the keyword table.
    static void QueueScriptLine(CGLInstructionListMan* w, const char* line) {
        std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(w, line);
        // A failed assertion leaves only this helper. The caller then goes on without the line
        // having been queued.
        ASSERT_NE(m, nullptr) << line;
        // Release gives up the unique_ptr's hold on the message, which from here on belongs to the
        // queue.
        w->GetInstructions().AddTail(m.release());
    }
    // Queues the script lines and dispatches once: zero-time instructions run back to back.
    void Dispatch(CGLInstructionListMan* w, std::initializer_list<const char*> lines) {
        // The lines are all queued before the single dispatch below. A test can thus tell
        // instructions that run on at once from those that end the dispatch.
        for (const char* line : lines) QueueScriptLine(w, line);
        w->DispatchNextInstruction(1.0f);
    }
    // Runs one line alone; true when it did not fail.
    bool Run(CGLInstructionListMan* w, const char* line) {
        // Earlier messages are dropped first, because success is judged by boxes being empty after
        // this one dispatch. The queue should be empty too, or an older instruction would run in
        // place of this line.
        boxes.clear();
        Dispatch(w, {line});
        return boxes.empty();
    }
    // Runs one instruction given by its named arguments (a script line drops empty fields).
    bool Run(CGLInstructionListMan* w, const char* keyword, std::initializer_list<std::pair<const char*, const char*>> args) {
        boxes.clear();
        // Named arguments keep an empty field as an argument with an empty value, which a script
        // line cannot express.
        Queue(w, keyword, args);
        w->DispatchNextInstruction(1.0f);
        return boxes.empty();
    }
    // A pallet with missing products: its pending list holds an object.
    static void GiveMissingProducts(CGLPallet* pallet) {
        // What the object in the list is does not matter here. A list that is not empty is what
        // makes the pallet count as missing products.
        auto* pending = new CObList;
        pending->AddTail(new CStringListObject);
        pallet->SetPendingList(pending);
    }
    // Returns an empty string for a variable that was never set, so tests that expect an empty
    // result first store another text.
    static std::string Value(CGLInstructionListMan* w, const char* name) {
        return w->GetParameters().GetValue(name).str();
    }
    static std::string Failure(const char* keyword, const char* worker = "W1") {
        // The whole text is compared, including its line breaks, the worker's name and the
        // keyword. A changed message therefore breaks each test that checks it.
        return std::string("DEVICE ERROR:") + worker + "\n下列原因停止模拟。\n\n不能正常执行命令(" + keyword + ")。";
    }
};

// ---- Codes of the carried loads --------------------------------------------------------------

TEST_F(LoadScriptTest, LockModeIsSetByItsExactNameAndTheNextInstructionFollowsAtOnce) {
    // The mode text is matched with its case: RACK sets 1, but rack fails and leaves the old mode
    // in place.
    struct Case {
        const char* mode;
        int lockMode;  // -1: the instruction fails
    };
    for (const Case& k : {Case{"LOCATION", 0}, Case{"RACK", 1}, Case{"STREET_GROUP", 2}, Case{"rack", -1}}) {
        SCOPED_TRACE(k.mode);
        boxes.clear();
        // The worker takes the name of the mode, which keeps the names distinct and lets the
        // failure text be built from k.mode.
        CGLInstructionListMan* w = AddWorker(k.mode);
        // 7 is none of the expected modes, so a mode left alone cannot be mistaken for one that
        // was set.
        w->SetLockMode(7);
        const std::string line = std::string("SET_LOCK_MODE,") + k.mode;
        Dispatch(w, {line.c_str(), "SET_VALUE,@after,yes"});
        if (k.lockMode < 0) {
            EXPECT_EQ(w->GetLockMode(), 7);
            EXPECT_EQ(boxes, std::vector<std::string>{Failure("SET_LOCK_MODE", k.mode)});
            // The failed instruction stops the dispatch, so the SET_VALUE line behind it has not
            // run.
            EXPECT_EQ(Value(w, "@after"), "");
        } else {
            EXPECT_EQ(w->GetLockMode(), k.lockMode);
            EXPECT_EQ(Value(w, "@after"), "yes");  // same sub-step
            EXPECT_TRUE(boxes.empty());
        }
    }
}

// The instruction works with nothing carried too: it then schedules nothing but still sets the
// stack height back to zero.
TEST_F(LoadScriptTest, DeleteChildrenTakesEveryCarriedLoadAndEmptiesTheStack) {
    CGLInstructionListMan* empty = AddWorker("EMPTY");
    empty->m_fStackHeight = 1.5f;
    EXPECT_TRUE(Run(empty, "DELETE_CHILDREN"));
    EXPECT_EQ(empty->m_fStackHeight, 0.0f);
    EXPECT_TRUE(doc.GetDeferredList().IsEmpty());

    CGLInstructionListMan* w = AddWorker();
    auto* held = AddLoad<CGLBox>("HELD");
    // Three loads are carried in two ways, one in hand and two on the first list. The instruction
    // has to collect both kinds.
    w->TakeIntoHand(held, 1);
    auto* a = AddLoad<CGLBox>("A");
    auto* b = AddLoad<CGLBox>("B");
    Put(w, a);
    Put(w, b);
    w->m_fStackHeight = 0.8f;
    EXPECT_TRUE(Run(w, "DELETE_CHILDREN"));
    EXPECT_EQ(w->GetCarriedObject(), nullptr);
    EXPECT_EQ(w->m_fStackHeight, 0.0f);
    std::vector<CObject*> scheduled;
    // The loads are handed to the document's deferred list instead of being destroyed on the spot,
    // which is why their parents can still be read below.
    for (CObject* o : doc.GetDeferredList()) scheduled.push_back(o);
    // The order is part of the check: the load in hand first, then the first list from its head.
    EXPECT_EQ(scheduled, (std::vector<CObject*>{held, a, b}));
    for (CGLElement* load : {static_cast<CGLElement*>(held), static_cast<CGLElement*>(a), static_cast<CGLElement*>(b)})
        EXPECT_EQ(load->GetParent(), nullptr);
}

// The loads are placed again from the floor up, each on top of the one before, and the stack
// height is worked out afresh.
TEST_F(LoadScriptTest, ConvertWorkStyleRestacksTheFirstListFromTheFloorOrFailsForAnUnknownStyle) {
    CGLInstructionListMan* w = AddWorker();
    // The pallet in hand takes no part in the stacking: the lowest box still comes to lie at
    // height 0.
    w->TakeIntoHand(AddLoad<CGLPallet>("PALLET"), 1);
    auto* lower = AddLoad<CGLBox>("LOWER");
    auto* upper = AddLoad<CGLBox>("UPPER");
    lower->SetHeight(0.25f);
    upper->SetHeight(0.5f);
    // Loads pushed aside on the stack come back to the middle of it.
    lower->SetPosition(0.3f, 3.0f, -0.2f);
    upper->SetPosition(-0.1f, 4.0f, 0.4f);
    Put(w, lower);
    Put(w, upper);
    // A stale height that must be replaced and not added to.
    w->m_fStackHeight = 9.0f;
    EXPECT_TRUE(Run(w, "CONVERT_WORK_STYLE,Outer"));
    EXPECT_EQ(std::vector<float>({lower->GetX(), lower->GetY(), lower->GetZ()}), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    // The upper box rests on the 0.25 of the lower one, and 0.25 + 0.5 gives the new stack height
    // 0.75. These values are exact in binary, so the vectors can be compared with ==.
    EXPECT_EQ(std::vector<float>({upper->GetX(), upper->GetY(), upper->GetZ()}), (std::vector<float>{0.0f, 0.25f, 0.0f}));
    EXPECT_FLOAT_EQ(w->m_fStackHeight, 0.75f);

    // An unknown style is an error and not a silent default.
    EXPECT_FALSE(Run(w, "CONVERT_WORK_STYLE,case"));
    EXPECT_EQ(boxes, std::vector<std::string>{Failure("CONVERT_WORK_STYLE")});
}

// The job area is read as a place in the code, counted from 1. Area 2 turns 1111 into 1011 and
// area 4 turns it into 1110, while an empty area, 0 and 9 name no place and change nothing.
TEST_F(LoadScriptTest, SetBunkiMarksTheBranchOfTheJobAreaAndIgnoresAreasOutsideTheCode) {
    struct Case {
        const char* area;
        const char* level;
        const char* code;
    };
    const Case cases[] = {
        {"2", "0", "1011"}, {"2", "-1", "1011"}, {"4", "0", "1110"},
        {"", "0", "1111"},  {"0", "0", "1111"},  {"9", "0", "1111"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.area) + "/" + k.level);
        // The fixture's running number goes into the names so that the rows do not share a worker
        // or a cart.
        CGLInstructionListMan* w = AddWorker(("W" + std::to_string(number)).c_str());
        auto* cart = AddLoad<CGLPallet>(("CART" + std::to_string(number)).c_str(), "C1");
        cart->SetBoxFlagText("1111");
        Put(w, cart);
        w->SetJobArea(k.area);
        EXPECT_TRUE(Run(w, (std::string("SET_BUNKI,") + k.level + ",C1").c_str()));
        EXPECT_EQ(cart->GetBunkiCode(), k.code);
    }
    // An area outside the code is ignored, but a worker without a matching load is an error.
    CGLInstructionListMan* w = AddWorker("NOLOAD");
    EXPECT_FALSE(Run(w, "SET_BUNKI,0,C1"));
}

// With a picking and replenishment manager as its job manager the worker first resets the places
// of its batch's branches (each branch of the batch file once), then marks its own.
TEST_F(LoadScriptTest, SetBunkiResetsTheBranchesOfTheManagersBatchFirst) {
    auto* manager = new CGLPickingHojyuuJM;
    manager->SetDeviceNameEx("PICK_JM", FALSE);
    // The manager is built by hand, so it is given its name and document before it joins the
    // fixture and before the batch file is loaded.
    manager->SetDocument(&doc);
    Add(manager);
    const std::string path = scratch.file("batch.csv");
    // Opened in binary mode so that the \r\n line ends reach the file unchanged on every platform.
    // The second field is the branch: 1, 3, 1 and 9.
    std::ofstream(path, std::ios::binary) << "O1,1,x,01-01-01-01,G1\r\nO2,3,x,01-01-02-01,G1\r\n"
                                             "O3,1,x,01-01-03-01,G1\r\nO4,9,x,01-01-04-01,G1\r\n";
    ASSERT_TRUE(manager->LoadBatchFile(path.c_str()));
    CStringList branches;
    manager->GetBranchList(branches);
    // Branch 1 occurs twice in the file but is listed once, and the order is that of first
    // appearance.
    EXPECT_EQ(Names(branches), (std::vector<std::string>{"1", "3", "9"}));

    CGLInstructionListMan* w = AddWorker("W_PICK");
    auto* oricon = AddLoad<CGLOricon>("ORICON_1", "C1");
    oricon->SetWorkFlags("1111");
    Put(w, oricon);
    w->SetJobArea("2");
    EXPECT_TRUE(Run(w, "SET_BUNKI,0,C1"));
    EXPECT_EQ(oricon->GetWorkFlags(), "1111");  // no manager named yet
    // The worker finds its manager by name when the instruction runs, so setting the field between
    // two runs is enough to change the outcome.
    w->m_strJobManagerName = "PICK_JM";
    EXPECT_TRUE(Run(w, "SET_BUNKI,0,C1"));
    // Branches 1 and 3 set their places to 0, and 9 lies outside the four places. Place 2, the
    // worker's own, reads 1, and place 4 was not touched, which gives 0101.
    EXPECT_EQ(oricon->GetWorkFlags(), "0101");
}

// The loads are visited from the tail of the list to the head, so without Reverse the flag ends up
// on the head, and with REVERSE on the tail.
TEST_F(LoadScriptTest, TheLastFlagGoesToTheLastLoadVisitedOrWithReverseToTheFirst) {
    CGLInstructionListMan* single = AddWorker("SINGLE");
    auto* held = AddLoad<CGLPallet>("HELD");
    held->SetPickState(0);
    single->TakeIntoHand(held, 1);
    // An empty device name stands for the worker itself, and a load in hand counts as the only one
    // visited.
    EXPECT_TRUE(Run(single, "SET_LAST_FLAG_TO_CHILDREN", {{"Device", ""}, {"ChildLevel", "0"}, {"Reverse", ""}}));
    EXPECT_EQ(held->GetPickState(), 1);

    CGLInstructionListMan* w = AddWorker();
    auto* a = AddLoad<CGLPallet>("A");
    auto* b = AddLoad<CGLPallet>("B");
    Put(w, a);
    Put(w, b);
    // Starting with the flag on A shows that the instruction also takes it away from the loads
    // that are not last.
    a->SetPickState(1);
    EXPECT_TRUE(Run(w, "SET_LAST_FLAG_TO_CHILDREN", {{"ChildLevel", "0"}, {"Reverse", "REVERSE"}}));
    EXPECT_EQ(a->GetPickState(), 0);
    EXPECT_EQ(b->GetPickState(), 1);
    EXPECT_TRUE(Run(w, "SET_LAST_FLAG_TO_CHILDREN", {{"ChildLevel", "0"}}));  // the head of the first list
    EXPECT_EQ(a->GetPickState(), 1);
    EXPECT_EQ(b->GetPickState(), 0);

    // Both a worker that carries nothing and an unknown device make the instruction fail. It does
    // not pass quietly with no flag set.
    EXPECT_FALSE(Run(AddWorker("NONE"), "SET_LAST_FLAG_TO_CHILDREN", {{"ChildLevel", "0"}}));
    EXPECT_FALSE(Run(w, "SET_LAST_FLAG_TO_CHILDREN", {{"Device", "NO_SUCH"}, {"ChildLevel", "0"}}));
}

// The steps build on one another: codes are first stamped on the two loads and then read back, so
// their order cannot be changed freely.
TEST_F(LoadScriptTest, CodesAreStampedOnAndReadBackFromTheCarriedLoads) {
    CGLInstructionListMan* w = AddWorker();
    // Nothing picked yet: the last pick reads empty, the carried object is missing.
    w->GetParameters().SetString("@B", "before");
    // The two readers treat an empty worker differently. The last pick succeeds and overwrites the
    // variable with an empty text, while reading the carried load is an error.
    EXPECT_TRUE(Run(w, "GET_BARCODE_FROM_LAST_PICK_ONE,@B"));
    EXPECT_EQ(Value(w, "@B"), "");
    EXPECT_FALSE(Run(w, "GET_BARCODE_FROM_CHILD,@B"));
    EXPECT_FALSE(Run(w, "SET_CODE_INFO_TO_CHILD,X,Y,Z"));

    auto* first = AddLoad<CGLBox>("FIRST", "B1");
    auto* last = AddLoad<CGLBox>("LAST", "B2");
    Put(w, first);
    Put(w, last);
    // Goes to the head of the first list. The later readings of N1 and D1 confirm that LAST was
    // left alone.
    EXPECT_TRUE(Run(w, "SET_CODE_INFO_TO_CHILD,N1,S1,D1"));
    EXPECT_EQ(first->GetBarcode(), "N1");
    EXPECT_EQ(first->GetDestination(), "D1");
    // The load is chosen by its barcode B2. This must run before the next selection, which renames
    // that load to B3.
    EXPECT_TRUE(Run(w, "SET_DESTINATION_SELECTION,D2,B2"));
    EXPECT_EQ(last->GetDestination(), "D2");
    EXPECT_TRUE(Run(w, "SET_BARCODE_SELECTION,B3,B2"));
    EXPECT_EQ(last->GetBarcode(), "B3");
    struct Case {
        const char* line;
        const char* variable;
        const char* value;
    };
    // With nothing in hand, the child readers look at the head of the first list and the last-pick
    // readers at its tail.
    const Case cases[] = {
        {"GET_BARCODE_FROM_CHILD,@V", "@V", "N1"},
        {"GET_DESTINATION_FROM_CHILD,@V", "@V", "D1"},
        {"GET_BARCODE_FROM_LAST_PICK_ONE,@V", "@V", "B3"},
        {"GET_DESTINATION_FROM_LAST_PICK_ONE,@V,2", "@V", "D2"},  // nothing held: level 2 is not used
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        EXPECT_TRUE(Run(w, k.line));
        EXPECT_EQ(Value(w, k.variable), k.value);
    }
    // Holding a load whose first list is empty: one level deeper there is nothing.
    w->TakeIntoHand(AddLoad<CGLPallet>("HELD"), 1);
    // With a load in hand, level 2 means looking inside it. The pallet is empty, so the same line
    // that worked above now fails.
    EXPECT_FALSE(Run(w, "GET_DESTINATION_FROM_LAST_PICK_ONE,@V,2"));
}

TEST_F(LoadScriptTest, AGroupListHoldsEachValueOfAPickingListFieldOnce) {
    CGLInstructionListMan* w = AddWorker();
    // Builds one record of fifteen fields: the marker field *R, the given text, and fillers f2 to
    // f14, with a colon after each field.
    auto record = [](const char* second) {
        std::string r = std::string("*R:") + second + ":";
        for (int i = 2; i < 15; ++i) r += "f" + std::to_string(i) + ":";
        return r;
    };
    w->GetParameters().SetString("@PL", (record("7") + record("9") + record("7")).c_str());
    // Fields are counted from 1, so 2 is the text passed to the helper. The values 7, 9 and 7 give
    // the entries 7 and 9, each written with a leading star and a closing colon, and the count 2.
    EXPECT_TRUE(Run(w, "GET_GRPLIST_FROM_PICKINGLIST,@PL,2,@G,@N"));
    EXPECT_EQ(Value(w, "@G"), "*7:*9:");
    EXPECT_EQ(Value(w, "@N"), "2");
    // Entries are counted from 1 as well: the second entry of *7:*9: is 9.
    EXPECT_TRUE(Run(w, "GET_ITEM_FROM_LIST,@G,2,@ITEM"));
    EXPECT_EQ(Value(w, "@ITEM"), "9");
    EXPECT_TRUE(Run(w, "GET_ITEM_FROM_LIST,@G,3,@ITEM"));
    EXPECT_EQ(Value(w, "@ITEM"), "9");  // no third entry: unchanged
    // NULL stands for no list. The old results are not kept but replaced by an empty list and the
    // count 0.
    EXPECT_TRUE(Run(w, "GET_GRPLIST_FROM_PICKINGLIST,NULL,2,@G,@N"));
    EXPECT_EQ(Value(w, "@G"), "");
    EXPECT_EQ(Value(w, "@N"), "0");
}

// The carton's loading position yields three values: the stock's name, the cell within it, and the
// cell with the area in front.
TEST_F(LoadScriptTest, TheLocationOfTheCarriedCartonNamesItsStockAndCell) {
    struct Case {
        const char* code;
        const char* device;
        const char* location;
        const char* withArea;
    };
    // Two notations are read. Eight characters are cut into pairs, so 03040506 gives area 03 and
    // cell 04-05-06. Parts joined by dashes are filled up to two digits, so A-1-2-3 gives A and
    // 01-02-03.
    const Case cases[] = {
        {"03040506", "STOCK03", "04-05-06", "03-04-05-06"},
        {"A-1-2-3", "STOCKA", "01-02-03", "A-01-02-03"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        CGLInstructionListMan* w = AddWorker(k.code);
        auto* carton = AddLoad<CGLBoxOfCarton>((std::string("C") + k.code).c_str());
        carton->SetLoadingPosition(k.code);
        w->TakeIntoHand(carton, 1);
        EXPECT_TRUE(Run(w, "GET_LOCATION_FROM_BOX_ON_PALLET,@D,@L,@LA"));
        EXPECT_EQ(Value(w, "@D"), k.device);
        EXPECT_EQ(Value(w, "@L"), k.location);
        EXPECT_EQ(Value(w, "@LA"), k.withArea);
    }
    CGLInstructionListMan* w = AddWorker("PALLET");
    // The location comes from a carton, so an empty pallet has none to give and the instruction
    // fails.
    w->TakeIntoHand(AddLoad<CGLPallet>("EMPTY_PALLET"), 1);
    EXPECT_FALSE(Run(w, "GET_LOCATION_FROM_BOX_ON_PALLET,@D,@L,@LA"));
}

// ---- Checks ------------------------------------------------------------------------------------

TEST_F(LoadScriptTest, ChecksStoreTrueOrFalseOrFail) {
    auto* lift = Add(new CGLLifter);
    lift->SetDeviceNameEx("LIFTER_1", FALSE);
    CGLInstructionListMan* w = AddWorker();
    struct Case {
        const char* line;
        const char* answer;  // nullptr: the instruction fails
    };
    // The rows share one lifter and depend on their order. The first lock succeeds, the second
    // finds it taken, the first unlock frees it, and the second finds nothing to free. The table
    // leaves the lifter unlocked for the checks after the loop.
    const Case cases[] = {
        {"LOCK_LIFTER,LIFTER_1,@S", "TRUE"},
        {"LOCK_LIFTER,LIFTER_1,@S", "FALSE"},
        {"UNLOCK_LIFTER,LIFTER_1,@S", "TRUE"},
        {"UNLOCK_LIFTER,LIFTER_1,@S", "FALSE"},
        {"LOCK_LIFTER,W1,@S", nullptr},
        {"CHECK_AUTOWAREHOUSE,02000000,@S", "TRUE"},
        {"CHECK_AUTOWAREHOUSE,1000000,@S", "FALSE"},
        {"CHECK_HAVE_EMPTY_PALLET,@S", "FALSE"},  // nothing carried
        {"CHECK_EMPTY_PALLET,@S", nullptr},
        {"CHECK_ANOTHER_FLOOR,LIFTER_1,@S", "FALSE"},
        {"CHECK_ANOTHER_FLOOR,,@S", nullptr},
        {"CHECK_CASE_ON_DEVICE,NO_SUCH,@S", nullptr},
        {"CHECK_LOCATION_MODIFY_MODE,@S", "FALSE"},
        {"CHECK_EMPTY_LIST,@NOLIST,@S", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        // Set anew for each row, so that a failing row can be shown to have left the variable
        // alone.
        w->GetParameters().SetString("@S", "unset");
        EXPECT_EQ(Run(w, k.line), k.answer != nullptr);
        EXPECT_EQ(Value(w, "@S"), k.answer ? k.answer : "unset");
    }
    // A raw result name is used as it stands.
    EXPECT_TRUE(Run(w, "CHECK_AUTOWAREHOUSE,00000000,plain"));
    EXPECT_EQ(Value(w, "plain"), "TRUE");
    // A reference result needs a reference.
    EXPECT_TRUE(Run(w, "LOCK_LIFTER,LIFTER_1,plain2"));
    EXPECT_EQ(Value(w, "plain2"), "");
    EXPECT_EQ(lift->IsReserved(), 1);
}

// CHECK_HAVE_EMPTY_PALLET answers for whatever is held, a box simply giving FALSE.
// CHECK_EMPTY_PALLET accepts nothing but a pallet of loose goods and fails for the rest.
TEST_F(LoadScriptTest, EmptyPalletChecksTellPalletsOfLooseGoodsFromOthers) {
    struct Case {
        const char* load;  // what the worker holds
        bool filled;
        const char* have;   // CHECK_HAVE_EMPTY_PALLET
        const char* empty;  // CHECK_EMPTY_PALLET; nullptr: fails
    };
    const Case cases[] = {
        {"bulk", false, "TRUE", "TRUE"}, {"bulk", true, "FALSE", "FALSE"}, {"pallet", false, "TRUE", nullptr},
        {"pallet", true, "FALSE", nullptr}, {"box", false, "FALSE", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.load) + (k.filled ? " filled" : ""));
        CGLInstructionListMan* w = AddWorker(("W" + std::to_string(number)).c_str());
        // The number is read again here, after the worker was added, so that the load gets a name
        // of its own.
        const std::string name = "L" + std::to_string(number);
        // The casts to the common base are needed because the branches of a conditional expression
        // must agree on one pointer type.
        CGLElement* load = std::string(k.load) == "bulk"     ? static_cast<CGLElement*>(AddLoad<CGLPalletOfBara>(name.c_str()))
                           : std::string(k.load) == "pallet" ? static_cast<CGLElement*>(AddLoad<CGLPallet>(name.c_str()))
                                                             : static_cast<CGLElement*>(AddLoad<CGLBox>(name.c_str()));
        // The two kinds keep their contents in different lists: the pallet of loose goods is
        // filled through the second and the ordinary pallet through the first.
        if (k.filled) Put(load, AddLoad<CGLBox>((name + "_IN").c_str()), std::string(k.load) == "bulk");
        w->TakeIntoHand(load, 1);
        EXPECT_TRUE(Run(w, "CHECK_HAVE_EMPTY_PALLET,@H"));
        EXPECT_EQ(Value(w, "@H"), k.have);
        EXPECT_EQ(Run(w, "CHECK_EMPTY_PALLET,@E"), k.empty != nullptr);
        if (k.empty) {
            EXPECT_EQ(Value(w, "@E"), k.empty);
        }
    }
}

// The holder has loads in three places: SECOND as its second held load, LISTED on the first list
// and LATER on the second. SECOND and LATER miss products and LISTED does not.
TEST_F(LoadScriptTest, MissingProductChecksFollowTheHoldersLoadsInTheirOrder) {
    auto* holder = Add(new Holder("HOLDER"));
    auto* second = AddLoad<CGLPallet>("SECOND", "ANY");
    GiveMissingProducts(second);
    // SECOND bears the barcode ANY, which no row asks for. A TRUE for the empty barcode therefore
    // cannot come from matching its text.
    holder->SetSecondLoad(second);
    auto* listed = AddLoad<CGLPallet>("LISTED", "P1");  // no missing products
    Put(holder, listed);
    auto* later = AddLoad<CGLPallet>("LATER", "P1");
    GiveMissingProducts(later);
    Put(holder, later, true);
    CGLInstructionListMan* w = AddWorker();
    struct Case {
        const char* device;
        const char* barcode;
        const char* answer;
    };
    // A matching load that misses nothing does not end the search: LISTED and LATER share the
    // barcode P1, and the answer is TRUE because of LATER.
    const Case cases[] = {
        {"HOLDER", "", "TRUE"},     // an empty barcode matches the second held load whatever its barcode
        {"HOLDER", "P1", "TRUE"},   // the match in the first list answers false; the second list follows
        {"HOLDER", "NONE", "FALSE"},
        {"", "P1", "FALSE"},        // the worker carries nothing
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.device) + "/" + k.barcode);
        w->GetParameters().SetString("S", "unset");  // a raw result name
        EXPECT_TRUE(Run(w, "CHECK_CHILD_ELEMENT_OF_MISSING", {{"Device", k.device}, {"Barcode", k.barcode}, {"Status", "S"}}));
        EXPECT_EQ(Value(w, "S"), k.answer);
    }
    EXPECT_TRUE(Run(w, "CHECK_IS_MISSING,HOLDER,0,@M"));
    EXPECT_EQ(Value(w, "@M"), "TRUE");
    EXPECT_FALSE(Run(w, "CHECK_CHILD_ELEMENT_OF_MISSING", {{"Device", "NO_SUCH"}, {"Status", "S"}}));
    EXPECT_TRUE(Run(w, "GET_MISSING_BARCODE_LIST,HOLDER,0,@LIST"));
    auto* list = DynamicDownCast<CStringListObject>(w->GetParameters().GetObject("@LIST"));
    ASSERT_NE(list, nullptr);
    // P1 appears once, for LATER alone, since LISTED misses nothing. The second held load comes
    // before those on the second list.
    EXPECT_EQ(Names(list->m_texts), (std::vector<std::string>{"ANY", "P1"}));
    // Without a device the worker itself is asked. It carries nothing, yet a list object is still
    // stored, so the check on the next line can answer TRUE. A variable without a list would make
    // that check fail.
    EXPECT_TRUE(Run(w, "GET_MISSING_BARCODE_LIST", {{"ChildLevel", "0"}, {"MissingBarCodeList", "@EMPTY"}}));
    EXPECT_TRUE(Run(w, "CHECK_EMPTY_LIST,@EMPTY,@S"));
    EXPECT_EQ(Value(w, "@S"), "TRUE");
    // The pointer was set without making the holder the load's parent, so it is taken back before
    // the elements are torn down.
    holder->SetSecondLoad(nullptr);
}

// The marks are spread so that the two checks must find different loads: LISTED has a pending list
// but no marked flag, while LATER and SECOND have the flag but no pending list.
TEST_F(LoadScriptTest, TheReplenishmentCheckAsksTheMarkedFlagWhereTheMissingCheckAsksThePendingList) {
    auto* holder = Add(new Holder("HOLDER"));
    auto* listed = AddLoad<CGLPallet>("LISTED", "P1");  // missing products, no shortage
    GiveMissingProducts(listed);
    Put(holder, listed);
    auto* later = AddLoad<CGLPallet>("LATER", "P1");  // a shortage in the second list
    later->SetMarkedFlag(1);
    Put(holder, later, true);
    auto* second = AddLoad<CGLPallet>("SECOND", "ANY");
    second->SetMarkedFlag(1);
    holder->SetSecondLoad(second);
    CGLInstructionListMan* w = AddWorker();
    struct Case {
        const char* keyword;
        const char* device;
        const char* barcode;
        const char* answer;  // nullptr: the instruction fails
    };
    // For P1 both checks say TRUE, but through different loads. The empty barcode tells them
    // apart: SECOND has the marked flag and no pending list, so the first check says TRUE and the
    // other FALSE, although LISTED does miss products.
    const Case cases[] = {
        {"CHECK_CHILD_ELEMENT_OF_MISSING_HOJYUU", "HOLDER", "P1", "TRUE"},  // the first list's match is no shortage
        {"CHECK_CHILD_ELEMENT_OF_MISSING", "HOLDER", "P1", "TRUE"},         // ... but it misses products
        {"CHECK_CHILD_ELEMENT_OF_MISSING_HOJYUU", "HOLDER", "", "TRUE"},    // the second held load, any barcode
        {"CHECK_CHILD_ELEMENT_OF_MISSING", "HOLDER", "", "FALSE"},
        {"CHECK_CHILD_ELEMENT_OF_MISSING_HOJYUU", "HOLDER", "NONE", "FALSE"},
        {"CHECK_CHILD_ELEMENT_OF_MISSING_HOJYUU", "", "P1", "FALSE"},  // the worker carries nothing
        {"CHECK_CHILD_ELEMENT_OF_MISSING_HOJYUU", "NO_SUCH", "P1", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.keyword) + " " + k.device + "/" + k.barcode);
        w->GetParameters().SetString("S", "unset");  // a raw result name
        EXPECT_EQ(Run(w, k.keyword, {{"Device", k.device}, {"Barcode", k.barcode}, {"Status", "S"}}), k.answer != nullptr);
        EXPECT_EQ(Value(w, "S"), k.answer ? k.answer : "unset");
    }
    holder->SetSecondLoad(nullptr);
}

// The three checks look at the load in hand first, then at the head of the first list, then at the
// head of the second. They differ in the kinds of load they accept and in the mark they read.
TEST_F(LoadScriptTest, EndProductChecksAskTheCarriedLoadOfTheirKind) {
    // A carried load: its kind, then ":p" for the pallet-end (hand-over) mark or ":b" for the
    // batch-end mark; a list holds its loads separated by spaces, head first.
    auto make = [this](const std::string& token) -> CGLElement* {
        // For a token without a colon, find returns npos and substr then takes the whole token as
        // the kind.
        const std::string kind = token.substr(0, token.find(':'));
        // The next number is used because the load does not exist yet. Each load added moves the
        // number on, so several loads of one row get different names.
        const std::string name = "L" + std::to_string(number + 1);
        CGLElement* load = kind == "box"      ? static_cast<CGLElement*>(AddLoad<CGLBox>(name.c_str()))
                           : kind == "carton" ? static_cast<CGLElement*>(AddLoad<CGLBoxOfCarton>(name.c_str()))
                           : kind == "pallet" ? static_cast<CGLElement*>(AddLoad<CGLPallet>(name.c_str()))
                                              : static_cast<CGLElement*>(AddLoad<CGLOricon>(name.c_str()));
        // The colon is part of the search text. Without it the p of pallet and the b of box would
        // count as marks.
        if (token.find(":p") != std::string::npos) load->SetPickState(1);
        if (token.find(":b") != std::string::npos) load->SetBatchLast(1);
        return load;
    };
    struct Case {
        const char* line;
        const char* hand;
        const char* first;
        const char* second;
        const char* answer;  // nullptr: the instruction fails
    };
    // The palletizing check takes the first load of whatever kind. The track check skips the rest
    // until it finds a carton, so box:p in hand gives way to the carton. The batch check takes a
    // carton or an oricon, so a box and a pallet with the mark still make it fail.
    const Case cases[] = {
        {"CHECK_ONE_PALLETIZING_END_PRODUCT,@S", "", "", "", nullptr},  // nothing carried
        {"CHECK_ONE_PALLETIZING_END_PRODUCT,@S", "pallet:p", "", "", "TRUE"},
        {"CHECK_ONE_PALLETIZING_END_PRODUCT,@S", "carton:b", "", "", "FALSE"},
        {"CHECK_ONE_PALLETIZING_END_PRODUCT,@S", "", "box:p box", "", "TRUE"},
        {"CHECK_ONE_PALLETIZING_END_PRODUCT,@S", "", "", "oricon:p", "TRUE"},
        {"CHECK_ONE_TRACK_END_PRODUCT,@S", "box:p", "carton:p", "", "TRUE"},  // the first carton found
        {"CHECK_ONE_TRACK_END_PRODUCT,@S", "carton:b", "carton:p", "", "FALSE"},
        {"CHECK_ONE_TRACK_END_PRODUCT,@S", "", "", "carton:p", "TRUE"},
        {"CHECK_ONE_TRACK_END_PRODUCT,@S", "", "box carton:p", "", nullptr},  // only the heads count
        {"CHECK_ONE_TRACK_END_PRODUCT,@S", "pallet:p", "", "oricon:p", nullptr},
        {"CHECK_ONE_BATCH_END_PRODUCT,@S", "pallet:b", "oricon:b", "", "TRUE"},
        {"CHECK_ONE_BATCH_END_PRODUCT,@S", "", "carton:b", "", "TRUE"},
        {"CHECK_ONE_BATCH_END_PRODUCT,@S", "carton:p", "", "oricon:b", "FALSE"},
        {"CHECK_ONE_BATCH_END_PRODUCT,@S", "box:b", "pallet:b", "", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.line) + " [" + k.hand + "|" + k.first + "|" + k.second + "]");
        CGLInstructionListMan* w = AddWorker(("W" + std::to_string(number + 1)).c_str());
        if (*k.hand) w->TakeIntoHand(make(k.hand), 1);
        // The first list is filled before the second, in the order of the tokens. An empty text
        // yields no token and leaves its list empty.
        for (auto [specs, second] : {std::pair{k.first, false}, std::pair{k.second, true}}) {
            std::istringstream in(specs);
            for (std::string token; in >> token;) Put(w, make(token), second);
        }
        w->GetParameters().SetString("@S", "unset");
        EXPECT_EQ(Run(w, k.line), k.answer != nullptr);
        if (k.answer) {
            EXPECT_EQ(Value(w, "@S"), k.answer);
        } else {
            const std::string keyword = std::string(k.line).substr(0, std::string(k.line).find(','));
            // Exactly one message is expected, bearing the name of this row's worker, since each
            // row has a new one.
            EXPECT_EQ(boxes, std::vector<std::string>{Failure(keyword.c_str(), w->GetName().c_str())});
        }
    }
}

// A reservation needs three things together: a pack station, a placeholder among its loads, and
// the mark on that placeholder.
TEST_F(LoadScriptTest, AReservedCaseIsAPackStationsMarkedPlaceholder) {
    auto* station = Add(new CGLKVTPackStation);
    station->SetDeviceNameEx("PACK_1", FALSE);
    auto* placeholder = new CDummyBox;
    // The placeholder is put ahead of the real box, and both stay in place for all the rows. Only
    // the mark changes.
    Put(station, Add(placeholder));
    Put(station, AddLoad<CGLBox>("BOX"));  // a real box is no reservation
    Add(new Holder("HOLDER"));
    CGLInstructionListMan* w = AddWorker();
    struct Case {
        const char* line;
        int mark;            // the placeholder's reservation mark
        const char* answer;  // nullptr: the instruction fails
    };
    // An existing device that is no pack station answers FALSE, here even with the mark set,
    // whereas an unknown or empty name is a failure.
    const Case cases[] = {
        {"CHECK_CASE_RESERVED_ON_DEVICE,PACK_1,@S", 0, "FALSE"},
        {"CHECK_CASE_RESERVED_ON_DEVICE,PACK_1,@S", 1, "TRUE"},
        {"CHECK_CASE_RESERVED_ON_DEVICE,HOLDER,@S", 1, "FALSE"},
        {"CHECK_CASE_RESERVED_ON_DEVICE,PACK_1,plain", 1, "TRUE"},  // a raw result name
        {"CHECK_CASE_RESERVED_ON_DEVICE,NO_SUCH,@S", 1, nullptr},
        {"CHECK_CASE_RESERVED_ON_DEVICE,,@S", 1, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        placeholder->SetMarkFlag(k.mark);
        // One row names its result without the reference sign, so the variable to prepare and to
        // read depends on the row.
        const char* result = std::string(k.line).find("plain") != std::string::npos ? "plain" : "@S";
        w->GetParameters().SetString(result, "unset");
        EXPECT_EQ(Run(w, k.line), k.answer != nullptr);
        EXPECT_EQ(Value(w, result), k.answer ? k.answer : "unset");
    }
}

// ---- Attributes --------------------------------------------------------------------------------

TEST_F(LoadScriptTest, TheChildTypeNamesTheKindOfTheCarriedLoad) {
    struct Case {
        const char* kind;
        const char* type;
    };
    // The cart shares the answer of the oricon, and the carton that of the box. A pallet of loose
    // goods is named Pallet, but an ordinary pallet gets an empty type, just like an empty hand.
    for (const Case& k : {Case{"cart", "Oricon"}, Case{"oricon", "Oricon"}, Case{"bulk", "Pallet"},
                          Case{"carton", "Box"}, Case{"box", "Box"}, Case{"pallet", ""}, Case{"", ""}}) {
        SCOPED_TRACE(k.kind);
        CGLInstructionListMan* w = AddWorker(("W" + std::to_string(number)).c_str());
        const std::string name = "L" + std::to_string(number);
        const std::string kind = k.kind;
        CGLElement* load = kind == "cart"     ? static_cast<CGLElement*>(AddLoad<CGLPickingCart>(name.c_str()))
                           : kind == "oricon" ? static_cast<CGLElement*>(AddLoad<CGLOricon>(name.c_str()))
                           : kind == "bulk"   ? static_cast<CGLElement*>(AddLoad<CGLPalletOfBara>(name.c_str()))
                           : kind == "carton" ? static_cast<CGLElement*>(AddLoad<CGLBoxOfCarton>(name.c_str()))
                           : kind == "box"    ? static_cast<CGLElement*>(AddLoad<CGLBox>(name.c_str()))
                           : kind == "pallet" ? static_cast<CGLElement*>(AddLoad<CGLPallet>(name.c_str()))
                                              : nullptr;
        if (load) w->TakeIntoHand(load, 1);
        // Expecting an empty type means little unless the variable held something before, so it
        // starts as unset.
        w->GetParameters().SetString("@T", "unset");
        EXPECT_TRUE(Run(w, "GET_CHILD_TYPE,@T"));
        EXPECT_EQ(Value(w, "@T"), k.type);
    }
}

TEST_F(LoadScriptTest, CountsAndOrderIdsReachTheLoadsInsideTheCarriedLoad) {
    CGLInstructionListMan* w = AddWorker();
    EXPECT_FALSE(Run(w, "GET_BARA_COUNT_IN_CHILD,@N"));
    auto* oricon = AddLoad<CGLOricon>("ORICON");
    // The cartons go on the oricon's second list with six pieces each, and the plain box beside
    // them counts as one: 6 + 6 + 1 = 13.
    Put(oricon, AddCarton("C1", 6), true);
    Put(oricon, AddCarton("C2", 6), true);
    auto* other = AddLoad<CGLBox>("OTHER");
    Put(oricon, other, true);
    w->TakeIntoHand(oricon, 1);
    EXPECT_TRUE(Run(w, "GET_BARA_COUNT_IN_CHILD,@N"));
    EXPECT_EQ(Value(w, "@N"), "13");

    auto* inner = AddLoad<CGLPallet>("INNER");
    Put(oricon, inner);
    w->m_strOrderId = "O1";
    // The word first limits the order id to the carried load, so the pallet inside keeps its empty
    // id.
    EXPECT_TRUE(Run(w, "SET_ORDERID,first"));
    EXPECT_EQ(oricon->GetSequenceId(), "O1");
    EXPECT_EQ(inner->GetSequenceId(), "");
    // A new id is used for the second run, which shows that All overwrites the carried load's id
    // and also reaches the load inside it.
    w->m_strOrderId = "O2";
    EXPECT_TRUE(Run(w, "SET_ORDERID,All"));
    EXPECT_EQ(oricon->GetSequenceId(), "O2");
    EXPECT_EQ(inner->GetSequenceId(), "O2");
}

// Unlike the zero-time instructions, these two end the dispatch even though they succeed, so three
// queued lines need three dispatches.
TEST_F(LoadScriptTest, FloorAndPalletIdEndTheDispatchAndTheNextInstructionWaits) {
    auto* device = Add(new Holder("UPSTAIRS"));
    // Floors are stored from 0 and named from 1, so the stored 2 reads as 3F.
    device->SetFloor(2);
    CGLInstructionListMan* w = AddWorker();
    w->TakeIntoHand(AddLoad<CGLPalletOfBara>("BULK", "PB"), 1);
    Dispatch(w, {"GET_FLOOR,UPSTAIRS,@F", "GET_PALLET_ID,@P", "SET_VALUE,@after,yes"});
    EXPECT_EQ(Value(w, "@F"), "3F");
    EXPECT_EQ(Value(w, "@P"), "");
    w->DispatchNextInstruction(1.0f);
    EXPECT_EQ(Value(w, "@P"), "PB");
    // GET_PALLET_ID has stored its value in this dispatch, but the line behind it has to wait for
    // the next one.
    EXPECT_EQ(Value(w, "@after"), "");
    w->DispatchNextInstruction(1.0f);
    EXPECT_EQ(Value(w, "@after"), "yes");
    EXPECT_TRUE(boxes.empty());
}

// An assignment gives as much as is still free and reports that amount. Asking for too much is no
// failure.
TEST_F(LoadScriptTest, APalletOfLooseGoodsReservesNoMoreThanItHoldsUntilTheReservationsAreCancelled) {
    CGLInstructionListMan* w = AddWorker();
    auto* bulk = AddLoad<CGLPalletOfBara>("BULK");
    CGLBoxOfCarton* carton = AddCarton("C1", 8);
    carton->SetProductCode("P1");
    // The carton enters through the pallet's own stock method and not through Put, so that its
    // product and quantity are counted.
    bulk->AddCartonToStock(carton);
    w->TakeIntoHand(bulk, 1);
    const struct {
        const char* line;
        const char* result;  // nullptr: no result to read
    } steps[] = {
        {"ASSIGN_PRODUCT_OF_PALLET,P1,5,@R", "5"},
        {"ASSIGN_PRODUCT_OF_PALLET,P1,5,@R", "3"},  // only 3 left free
        {"ASSIGN_PRODUCT_OF_PALLET,P1,5,@R", "0"},
        {"ASSIGN_PRODUCT_OF_PALLET,P9,5,@R", "0"},  // a product the pallet does not hold
        {"CANCEL_ASSIGN_PRODUCT_OF_PALLET", nullptr},
        {"ASSIGN_PRODUCT_OF_PALLET,P1,8,@R", "8"},
    };
    // The steps share the pallet's state. Of 8 pieces the first takes 5, the second the remaining
    // 3 and the third none. The cancellation frees all 8 for the last step.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        // Asserted because each result rests on the steps before it, so going on after a failure
        // would only add misleading messages.
        ASSERT_TRUE(Run(w, step.line));
        if (step.result) {
            EXPECT_EQ(Value(w, "@R"), step.result);
        }
    }
    EXPECT_EQ(bulk->GetAssignedProduct("P1"), 8);

    // Anything but a pallet of loose goods in hand stops the script.
    CGLInstructionListMan* other = AddWorker("W2");
    other->TakeIntoHand(AddLoad<CGLPallet>("PALLET"), 1);
    for (const char* line : {"ASSIGN_PRODUCT_OF_PALLET,P1,5,@R", "CANCEL_ASSIGN_PRODUCT_OF_PALLET"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(Run(other, line));
    }
}

// Two conditions have to hold for a bay: it has more than one pallet, and its last pallet holds no
// more than the minimum set for that bay.
TEST_F(LoadScriptTest, TheInventoryLevelIsReachedAtOrBelowTheMinimumWithMoreThanOnePallet) {
    auto* stock = Add(new CGLDandumiStock(0.0f, 0.0f, 0.0f, "DSTOCK", 50, &doc));
    auto* rack = new CGLDandumiVirtualRack(0.0f, 0.0f, 0.0f, "DRACK", 51, &doc, stock);
    Add(rack);
    ASSERT_EQ(stock->AddMember(rack), 1);
    // The size of the rack is set before BuildCells, and the minimum of each bay after it.
    rack->SetBayCount(3);
    rack->SetDefaultLevelMax(2);
    rack->SetDepth(4);
    rack->BuildCells();
    rack->SetBank(1);
    // The bank is read back from the rack instead of being assumed, and the locations below are
    // built from it.
    const int bank = rack->GetBank();
    for (int bay = 1; bay <= 3; ++bay) rack->SetZaikoMin(bay, 5);
    // Bay 1: two pallets, the last holding 5 (at the minimum); bay 2: two, the last holding 6;
    // bay 3: one pallet holding 2.
    const int pieces[][2] = {{1, 20}, {1, 5}, {2, 20}, {2, 6}, {3, 2}};
    for (const auto& [bay, quantity] : pieces) {
        auto* pallet = AddLoad<CGLPallet>(("P" + std::to_string(number)).c_str());
        int merged = 0;
        // Both pallets of a bay are stored at the same level, which the rack's depth of 4 has room
        // for. The assertion stops the test if a place is refused.
        ASSERT_EQ(rack->StoreLoad(pallet, bay, 1, &merged), 1);
        auto* carton = AddCarton(("C" + std::to_string(number)).c_str(), quantity);
        ASSERT_TRUE(pallet->AcceptLoad(carton));
    }
    CGLInstructionListMan* w = AddWorker();
    const struct {
        int bay;
        const char* status;
    } cases[] = {{1, "TRUE"}, {2, "FALSE"}, {3, "FALSE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bay);
        // The rack has two levels, yet 9 is accepted as the level: the check depends on bank and
        // bay alone.
        const std::string line = "CHECK_INVENTORY_LEVEL,DSTOCK," + std::to_string(bank) + "-" + std::to_string(c.bay) +
                                 "-9,@S";
        ASSERT_TRUE(Run(w, line.c_str()));
        EXPECT_EQ(Value(w, "@S"), c.status);
    }
    // The three failures are a location with two parts, a device that is no such stock, and a
    // device that does not exist.
    for (const char* line : {"CHECK_INVENTORY_LEVEL,DSTOCK,1-1,@S", "CHECK_INVENTORY_LEVEL,W1,1-1-1,@S",
                             "CHECK_INVENTORY_LEVEL,NONE,1-1-1,@S"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(Run(w, line));
    }
}

// MISSING and NOT_MISSING split the loads by their pending list, and an empty type takes both. The
// status says whether a load received the destination.
TEST_F(LoadScriptTest, DestinationsGoToTheLoadsOfTheChosenKindAndTheStatusTellsWhetherAnyGotOne) {
    auto* missing = AddLoad<CGLPallet>("MISSING");
    auto* pending = new CObList;
    pending->AddTail(new CStringListObject);
    missing->SetPendingList(pending);
    auto* complete = AddLoad<CGLPallet>("COMPLETE");
    struct Case {
        const char* type;
        const char* missingDestination;
        const char* completeDestination;
        const char* status;
    };
    const Case cases[] = {
        {"MISSING", "D", "", "TRUE"},
        {"NOT_MISSING", "", "D", "TRUE"},
        {"", "D", "D", "TRUE"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        CGLInstructionListMan* w = AddWorker(("W" + std::to_string(number)).c_str());
        // The two pallets are used again in each row, so the destinations of the row before must
        // be wiped first.
        missing->SetDestination("");
        complete->SetDestination("");
        Put(w, missing);
        Put(w, complete);
        EXPECT_TRUE(Run(w, "SET_DESTINATION_TO_CHILDREN",
                        {{"ChildLevel", "0"}, {"Destination", "D"}, {"Type", k.type}, {"Status", "@S"}}));
        EXPECT_EQ(missing->GetDestination(), k.missingDestination);
        EXPECT_EQ(complete->GetDestination(), k.completeDestination);
        EXPECT_EQ(Value(w, "@S"), k.status);
        // The loads leave this worker's list before the next row puts them on another one.
        // Otherwise two workers would carry the same loads.
        w->GetChildList()->RemoveAll();
    }
    CGLInstructionListMan* w = AddWorker("NOTHING");
    // No load to mark is an ordinary FALSE, but a type outside the known ones is a failure.
    EXPECT_TRUE(Run(w, "SET_DESTINATION_TO_CHILDREN", {{"Destination", "D"}, {"Type", "MISSING"}, {"Status", "@S"}}));
    EXPECT_EQ(Value(w, "@S"), "FALSE");
    EXPECT_FALSE(Run(w, "SET_DESTINATION_TO_CHILDREN", {{"Destination", "D"}, {"Type", "OTHER"}}));
}

TEST_F(LoadScriptTest, AStockCheckResolvesItsTargetAndLeavesTheWorkerReadyForTheNextInstruction) {
    auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_1", ++number, &doc);
    doc.AddElement(stock, TRUE);
    Add(new Holder("OTHER"));
    CGLInstructionListMan* w = AddWorker();
    // Queued ahead of the line that Dispatch adds, so one dispatch has to run both. This shows
    // that the stock check takes no simulated time.
    Queue(w, "CHECK_STOCK_EMPTY_PALLET", {{"Device", "STOCK_1"}, {"Location", "01-02-03"}, {"Status", "@E"}});
    Dispatch(w, {"GET_FLOOR,STOCK_1,@F"});
    EXPECT_EQ(Value(w, "@E"), "FALSE");
    EXPECT_EQ(Value(w, "@F"), "1F");  // ran in the same dispatch
    // The check leaves the stock behind as the worker's target device, but it must not leave the
    // worker in a state that blocks the next instruction.
    EXPECT_EQ(w->m_pTargetDevice, stock);
    EXPECT_EQ(w->m_nState, 0);
    EXPECT_TRUE(boxes.empty());
    // A device that exists but is no stock fails, and the worker is still idle afterwards.
    EXPECT_FALSE(Run(w, "CHECK_STOCK_EMPTY_PALLET", {{"Device", "OTHER"}, {"Location", "01-02-03"}, {"Status", "@E"}}));
    EXPECT_EQ(w->m_nState, 0);
}

// One text is converted to suit the field: 12.5 becomes 12 for the count, 12.5 for the time, and
// stays a text for the device.
TEST_F(LoadScriptTest, APickingInfoValueIsReadFromItsVariableAsTheAttributeWantsIt) {
    CGLInstructionListMan* w = AddWorker();
    auto* info = new CPickingInfo;
    w->GetParameters().SetObject("@PI", info);
    w->GetParameters().SetString("@V", "12.5");
    struct Case {
        const char* attribute;
        bool done;
    };
    // ALL and COLOUR are not accepted as attributes to set, and they leave the record as it was.
    for (const Case& k : {Case{"PICKING_COUNT", true}, Case{"PICKING_TIME", true}, Case{"DEST_DEVICE", true},
                          Case{"ALL", false}, Case{"COLOUR", false}}) {
        SCOPED_TRACE(k.attribute);
        EXPECT_EQ(Run(w, "SET_PICKING_INFO_VALUE", {{"PickingInfo", "@PI"}, {"Attribute", k.attribute}, {"Value", "@V"}}),
                  k.done);
    }
    EXPECT_EQ(info->m_nPickingCount, 12);
    EXPECT_FLOAT_EQ(info->m_fPickingTime, 12.5f);
    EXPECT_EQ(info->m_strDestDevice, "12.5");
    EXPECT_EQ(info->m_strLocation, "");  // only the named fields
    // The value must come from a variable, so the literal 7 is refused even though the attribute
    // exists.
    EXPECT_FALSE(Run(w, "SET_PICKING_INFO_VALUE", {{"PickingInfo", "@PI"}, {"Attribute", "LOCATION"}, {"Value", "7"}}));
    // @V holds a text and not a picking record, so there is nothing whose field could be set.
    EXPECT_FALSE(Run(w, "SET_PICKING_INFO_VALUE", {{"PickingInfo", "@V"}, {"Attribute", "LOCATION"}, {"Value", "@V"}}));
    EXPECT_EQ(info->m_strLocation, "");
}

TEST_F(LoadScriptTest, ClassificationsAndBatchIdsAreReadFromTheNamedElement) {
    auto* bulk = AddLoad<CGLPalletOfBara>("BULK");
    bulk->SetKubunText(1, "P1");
    auto* carton = AddLoad<CGLBoxOfCarton>("CARTON");
    carton->SetKubunText(1, "C1");
    AddJobManager("JM")->SetCurrentBatchKey("B7");
    CGLInstructionListMan* w = AddWorker();
    struct Case {
        const char* line;
        const char* value;  // nullptr: fails
    };
    // Level 0 reads the pallet's own text, and level 1 looks for a carton of product X, which the
    // empty pallet lacks, so the result is empty and not an error. Elements of an unsuitable kind,
    // such as a worker asked for a classification or a pallet asked for a batch id, make the
    // instruction fail.
    const Case cases[] = {
        {"GET_KUBUN,BULK,X,1,0,@K", "P1"},   // level 0: the pallet's own
        {"GET_KUBUN,BULK,X,1,1,@K", ""},     // no carton of that product
        {"GET_KUBUN,CARTON,X,1,1,@K", "C1"}, // a carton answers its own whatever the level
        {"GET_KUBUN,W1,X,1,0,@K", nullptr},
        {"GET_CURRENT_BATCH_ID,JM,@K", "B7"},
        {"GET_CURRENT_BATCH_ID,BULK,@K", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        w->GetParameters().SetString("@K", "unset");
        EXPECT_EQ(Run(w, k.line), k.value != nullptr);
        EXPECT_EQ(Value(w, "@K"), k.value ? k.value : "unset");
    }
    // Without a product code a pallet without products has no classification either.
    w->GetParameters().SetString("@K", "unset");
    EXPECT_TRUE(Run(w, "GET_KUBUN", {{"Device", "BULK"}, {"KubunType", "1"}, {"Level", "1"}, {"Kubun", "@K"}}));
    EXPECT_EQ(Value(w, "@K"), "");
}

}  // namespace
