// Script commands on carried loads and other devices through the worker's real common table:
// branch codes, the worker's works read by index and sorted, loads tested by barcode, packing case
// ids, the last product of a conveyor, device locks and the run reset that frees them, connections,
// the reversal of a conveyor chain, the order of a conveyor's loads, positions, hoist cranes, berths
// and the commands no longer supported.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/ConnectElements.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/lifting/GLHoistCrane.h"
#include "devices/conveyors/merges/GLInsertSectionForConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "view/GL3DText.h"
#include "wms/GLNyuuShukkoMgr.h"
#include "wms/GLShippingMgr.h"
#include "wms/TrackInfoDB.h"
#include "wms/TrackScheduleData.h"
#include "worker/script/CommonCommandFixture.h"
#include "worker/GLInstructionListMan.h"

namespace {

// A sorter controller that notes the barcodes of the loads handed to it, in order.
class HearingSorterController : public CGLKVTSorterController {
public:
    // Notes the barcodes before the base class runs, so the list is read as the command handed it
    // over. List entries that are not CGLElement are skipped by the cast, and a null list notes
    // nothing.
    void RegisterLoads(CObList* loads) override {
        if (loads)
            for (CObject* o : *loads)
                if (auto* load = DynamicDownCast<CGLElement>(o)) registered.push_back(load->GetBarcode());
        // The base still receives the list, null included, so the controller does its real work
        // and only the noting is added.
        CGLKVTSorterController::RegisterLoads(loads);
    }
    // Grows over calls and is not cleared, so a test that expects it to be empty has to look
    // before the first loads are handed over.
    std::vector<CString> registered;
};

// Run sends one line with the keyword first and the arguments by position; RunNamed gives the
// arguments by name. Both return whether the command succeeded. Flag is a separate yes/no answer:
// a command can succeed and still answer false, so tests check the two apart.
class WorkerDeviceCommandsTest : public CommonCommandFixture {
protected:
    // Puts a box named HELD with barcode H1 into the worker's hand. The returned pointer lets a
    // test read the load directly instead of through another command.
    CGLBox* HoldBox(const char* code) {
        auto* box = AddLoad<CGLBox>("HELD", "H1");
        // This text is the branch code that the branch commands work on, one character per branch,
        // so "" means no code at all.
        box->SetBoxFlagText(code);
        w->TakeIntoHand(box, 1);
        return box;
    }
};

// ---- Branch codes -------------------------------------------------------------------------------------

TEST_F(WorkerDeviceCommandsTest, BranchNumbersAreSetAndResetOnTheCarriedLoadOrANamedOne) {
    CGLBox* held = HoldBox("");
    // Without a Device the carried load is the target.
    auto carried = [&](const char* keyword, const char* name, const char* value) {
        return RunNamed(keyword, {{"Device", ""}, {name, value}});
    };
    // The number is a position counted from 1: 3 on an empty code gives "001", with zeros filled
    // in before it.
    EXPECT_TRUE(carried("SET_BUNKI_NO", "BunkiNo", "3"));
    EXPECT_EQ(held->GetBunkiCode(), "001");
    // Zero is no position here but clears the whole code, while RESET_BUNKI_NO refuses the same
    // number further down.
    EXPECT_TRUE(carried("SET_BUNKI_NO", "BunkiNo", "0"));
    EXPECT_EQ(held->GetBunkiCode(), "");
    EXPECT_TRUE(carried("SET_BUNKI_CODE", "BunkiCode", "0110"));
    // Only the second character is cleared, so "0110" becomes "0010" and keeps its length.
    EXPECT_TRUE(carried("RESET_BUNKI_NO", "BunkiNo", "2"));
    EXPECT_EQ(held->GetBunkiCode(), "0010");
    // Position 5 lies past the four characters and 0 lies before the first. Both fail, and the
    // code read afterwards is still "0010".
    for (const char* n : {"5", "0"}) EXPECT_FALSE(carried("RESET_BUNKI_NO", "BunkiNo", n)) << n;
    EXPECT_EQ(held->GetBunkiCode(), "0010");

    auto* other = AddLoad<CGLBox>("OTHER", "O1");
    // A named device takes precedence over the carried load: the worker still holds HELD, yet the
    // code lands on OTHER.
    EXPECT_TRUE(Run("SET_BUNKI_CODE,OTHER,101"));
    EXPECT_TRUE(Run("GET_BUNKI_CODE,OTHER,@code"));
    EXPECT_EQ(Value("@code"), "101");
    EXPECT_EQ(other->GetBunkiCode(), "101");
    // An unknown name fails; it does not fall back to the carried load as an empty name does.
    EXPECT_FALSE(Run("GET_BUNKI_CODE,NO_SUCH,@code"));
}

// The bounds count from 1 and include both ends, and the answer is true when no position in
// between holds a 1. "1100" over 3,4 sees two zeros, while "1110" has a 1 at position 3. Empty
// bounds take the whole code.
TEST_F(WorkerDeviceCommandsTest, BranchEndTestsTheRangeOrTheWholeCode) {
    struct Case {
        const char* code;
        const char* range;
        bool expected;
    };
    // Ranges may run past the code: 9,12 on "0100" covers no character and is true, while 2,9 on
    // "0001" is cut to positions 2 to 4 and meets the 1 at position 4.
    const Case cases[] = {
        {"1100", "3,4", true}, {"1110", "3,4", false}, {"0000", ",", true},
        {"0100", ",", false},  {"0100", "9,12", true}, {"0001", "2,9", false},
    };
    // Has to run before HoldBox, because the failure comes from the empty hand.
    EXPECT_FALSE(Run("IS_BUNKI_END,1,2"));
    CGLBox* held = HoldBox("");
    for (const Case& c : cases) {
        held->SetBoxFlagText(c.code);
        // The flag says something about this case only if the command succeeded, so a failure ends
        // the test here.
        ASSERT_TRUE(Run(std::string("IS_BUNKI_END,") + c.range)) << c.code << " " << c.range;
        EXPECT_EQ(Flag(), c.expected) << c.code << " " << c.range;
    }
    // A negative bound fails the command, unlike an upper bound past the end, which is tolerated.
    EXPECT_FALSE(Run("IS_BUNKI_END,-1,2"));
}

// ---- Works of the worker and of the load in hand ---------------------------------------------------

TEST_F(WorkerDeviceCommandsTest, APickingCartsWorksRunOnIntoItsSecondList) {
    // A and B go into the cart's first list and C into its second. The index counts from 1
    // straight through both lists, so 3 reaches C as the first entry of the second list.
    auto* cart = AddLoad<CGLPickingCart>("CART");
    w->TakeIntoHand(cart, 1);
    auto* a = AddLoad<CGLBox>("A", "BA");
    auto* b = AddLoad<CGLBox>("B", "BB");
    auto* c = AddLoad<CGLBox>("C", "BC");
    c->SetDestination("DEST_C");
    c->SetRouteText("R9");
    Put(cart, a);
    Put(cart, b);
    Put(cart, c, true);
    EXPECT_TRUE(Run("GET_MY_WORK_INFO,3,@name,@dest,@code,@shiwake,@route"));
    EXPECT_TRUE(Flag());
    EXPECT_EQ(Value("@name"), "C");
    EXPECT_EQ(Value("@dest"), "DEST_C");
    EXPECT_EQ(Value("@code"), "BC");
    EXPECT_EQ(Value("@route"), "R9");
    EXPECT_TRUE(Run("GET_MY_WORK_INFO,1,@name,@dest,@code,@shiwake,@route"));
    EXPECT_EQ(Value("@name"), "A");
    // An index past the last load or below 1 is no failure: the command succeeds, the flag is
    // false and the variables keep what the previous read stored, here still "A".
    for (const char* index : {"4", "0"}) {
        EXPECT_TRUE(Run(std::string("GET_MY_WORK_INFO,") + index + ",@name,@dest,@code,@shiwake,@route"));
        EXPECT_FALSE(Flag()) << index;
        EXPECT_EQ(Value("@name"), "A") << index;
    }
}

TEST_F(WorkerDeviceCommandsTest, WorksAreSortedByTheNamedTextAndAnUnknownKeyFails) {
    std::vector<CGLBox*> boxes;
    // The routes go in unsorted, and R10 is there to tell text order from number order.
    for (const char* route : {"R3", "R1", "R2", "R10"}) {
        auto* box = AddLoad<CGLBox>((std::string("BOX_") + route).c_str(), route);
        box->SetRouteText(route);
        Put(w, box);
        boxes.push_back(box);
    }
    EXPECT_TRUE(Run("SORT_MY_WORKS,ROUTE"));
    std::vector<std::string> order;
    for (CObject* o : *w->GetChildList()) order.push_back(static_cast<CGLElement*>(o)->GetRouteText().str());
    // Compared as text, "R10" stands before "R2", because the second character '1' is less than
    // '2'; a numeric sort would put it last.
    EXPECT_EQ(order, (std::vector<std::string>{"R1", "R10", "R2", "R3"}));
    EXPECT_FALSE(Run("SORT_MY_WORKS,size"));
    // The refused key leaves the sorted list alone: its head is still the R1 box, the second one
    // created.
    EXPECT_EQ(w->GetChildList()->GetHead(), boxes[1]);

    // The R10 box was created last but stands second after the sort, so marking it does not yet
    // make the flag true.
    boxes.back()->SetPickState(1);
    EXPECT_TRUE(Run("IS_LASTONE_FLAG"));
    EXPECT_FALSE(Flag());
    // Marking the tail, the R3 box, turns the flag true although R1 and R2 are still unmarked, so
    // the answer does not wait for all of them.
    static_cast<CGLElement*>(w->GetChildList()->GetTail())->SetPickState(1);
    EXPECT_TRUE(Run("IS_LASTONE_FLAG"));
    EXPECT_TRUE(Flag());
}

TEST_F(WorkerDeviceCommandsTest, ChildElementsAreFoundByBarcodeOnDevicesAndInTheHand) {
    CGLConveyer* conveyor = AddConveyor("C1", 3.0f);
    // Returns the status text written by the command, or "failed" when the command itself failed.
    // Presetting "unset" keeps an answer left by an earlier call from passing as a new one.
    auto check = [&](const char* device, const char* barcode) {
        w->GetParameters().SetValue("@status", "unset", 0);
        const bool ok = RunNamed("CHECK_CHILD_ELEMENT", {{"Device", device}, {"BarCode", barcode}, {"Status", "@status"}});
        return ok ? Value("@status") : std::string("failed");
    };
    // With an empty barcode the question is whether the device carries anything at all: FALSE on
    // the bare belt, TRUE once B7 lies on it.
    EXPECT_EQ(check("C1", ""), "FALSE");
    Put(conveyor, AddLoad<CGLBox>("ON_BELT", "B7"));
    EXPECT_EQ(check("C1", ""), "TRUE");
    EXPECT_EQ(check("C1", "B7"), "TRUE");
    EXPECT_EQ(check("C1", "B8"), "FALSE");
    HoldBox("");
    // An empty device name means the worker's own hand, where HoldBox has just put H1.
    EXPECT_EQ(check("", "H1"), "TRUE");
    EXPECT_EQ(check("NO_SUCH", ""), "failed");

    // B7 is a plain box with nothing in it, so it counts as empty. A barcode that is not on the
    // device fails the command instead of answering FALSE.
    EXPECT_TRUE(Run("CHECK_EMPTY_WORK_BY_BARCORD,@empty,C1,B7"));
    EXPECT_EQ(Value("@empty"), "TRUE");
    EXPECT_FALSE(Run("CHECK_EMPTY_WORK_BY_BARCORD,@empty,C1,B8"));
}

TEST_F(WorkerDeviceCommandsTest, TextsOfTheCarriedLoadAndOfTheCaseOnADevice) {
    CGLBox* held = HoldBox("");
    EXPECT_TRUE(Run("SET_DESTINATION_TO_CHILD,D5,0"));
    EXPECT_TRUE(Run("SET_INFO_TO_CHILD,Route,R5,0"));
    EXPECT_EQ(held->GetDestination(), "D5");
    EXPECT_EQ(held->GetRouteText(), "R5");
    // An unknown field word is refused, as SORT_MY_WORKS refuses an unknown key.
    EXPECT_FALSE(Run("SET_INFO_TO_CHILD,size,1,0"));
    EXPECT_TRUE(Run("GET_CHILD_NAME,@name"));
    EXPECT_EQ(Value("@name"), "HELD");
    // Length, width and height are given and read back in the same order; three different values
    // would show a swap.
    EXPECT_TRUE(Run("SET_WORK_SIZE,1.5,0.5,0.25"));
    EXPECT_TRUE(Run("GET_WORK_SIZE,@l,@w,@h"));
    EXPECT_FLOAT_EQ(w->GetParameters().GetFloat("@l"), 1.5f);
    EXPECT_FLOAT_EQ(w->GetParameters().GetFloat("@h"), 0.25f);
    EXPECT_TRUE(Run("SET_DEPALETIZE_COUNT,3"));
    EXPECT_FALSE(Run("SET_DEPALETIZE_COUNT,-1"));

    CGLConveyer* conveyor = AddConveyor("C1", 3.0f);
    // With no case on the belt there is nothing to write to, so the command fails. The same line
    // succeeds once the container lies there.
    EXPECT_FALSE(Run("SET_PACKING_CASE_ID_TO_CASE_ON_DEVICE,C1,CASE1,"));
    auto* oricon = AddLoad<CGLOricon>("ORICON", "O1");
    oricon->SetRouteText("ROUTE_A");
    Put(conveyor, oricon);
    // The trailing comma passes an empty route, which leaves ROUTE_A in place. The packing case id
    // itself is stored as the barcode of the case.
    EXPECT_TRUE(Run("SET_PACKING_CASE_ID_TO_CASE_ON_DEVICE,C1,CASE1,"));
    EXPECT_EQ(oricon->GetBarcode(), "CASE1");
    EXPECT_EQ(oricon->GetRouteText(), "ROUTE_A");
    EXPECT_TRUE(Run("SET_PACKING_CASE_ID_TO_CASE_ON_DEVICE,C1,CASE2,ROUTE_B"));
    EXPECT_EQ(oricon->GetRouteText(), "ROUTE_B");
    EXPECT_TRUE(Run("SET_SHIWAKECODE_TO_CASE_ON_DEVICE,C1,S4"));
    EXPECT_EQ(oricon->GetShiwakeCode(), "S4");
    EXPECT_TRUE(Run("SET_INFO_TO_CASE_ON_DEVICE,C1,destination,D8"));
    EXPECT_EQ(oricon->GetDestination(), "D8");
}

// Where the product is read depends on the load's class: a carton gives its own, a CGLPalletOfBara
// that of the first load in its second list, a CGLPallet that of the first load in its first list.
TEST_F(WorkerDeviceCommandsTest, TheProductOfTheCarriedLoadIsReadAsItsKindHoldsIt) {
    auto carton = [&](const char* name, const char* product) {
        auto* c = AddLoad<CGLBoxOfCarton>(name);
        c->SetProductCode(product);
        return c;
    };
    auto* bara = AddLoad<CGLPalletOfBara>("BARA");
    Put(bara, carton("B1", "P2"), true);
    Put(bara, carton("B2", "P3"), true);
    auto* pallet = AddLoad<CGLPallet>("PALLET");
    Put(pallet, carton("C1", "P4"));
    Put(pallet, carton("C2", "P5"));
    // The plain box comes first and the carton with P6 second. The expected answer is empty, so
    // only the first load is asked and the search does not move on to the next.
    auto* boxPallet = AddLoad<CGLPallet>("BOX_PALLET");
    Put(boxPallet, AddLoad<CGLBox>("INNER"));
    Put(boxPallet, carton("C3", "P6"));
    struct Case {
        CGLElement* load;
        bool ok;
        const char* code;
    };
    // Empty pallets succeed with an empty code, while a plain box or an empty hand fails and
    // leaves the variable alone.
    const Case cases[] = {
        {carton("CARTON", "P1"), true, "P1"},
        {bara, true, "P2"},
        {AddLoad<CGLPalletOfBara>("EMPTY_BARA"), true, ""},
        {pallet, true, "P4"},
        {boxPallet, true, ""},
        {AddLoad<CGLPallet>("EMPTY_PALLET"), true, ""},
        {AddLoad<CGLBox>("BOX"), false, "keep"},
        {nullptr, false, "keep"},
    };
    for (const Case& c : cases) {
        const std::string name = c.load ? c.load->GetName().str() : "nothing";
        if (c.load) w->TakeIntoHand(c.load, 1);
        // The preset word separates a command that stored an empty text from one that stored
        // nothing.
        w->GetParameters().SetString("@code", "keep");
        EXPECT_EQ(Run("GET_SYOUHIN_CODE_OF_CHILD,@code"), c.ok) << name;
        EXPECT_EQ(Value("@code"), c.code) << name;
        // Empties the hand before the next case; without it the last case, which takes nothing up,
        // would still find the box before it.
        w->SetLoad(nullptr);
    }
}

TEST_F(WorkerDeviceCommandsTest, CountsAndTheBatchIdGoToTheCarriedLoad) {
    // With nothing in hand the limit and the batch id fail, but the depalletize count does not, so
    // success of that command is no proof that a load received the number.
    EXPECT_FALSE(Run("SET_MAX_COUNT,4"));
    EXPECT_FALSE(Run("SET_BATCH_ID_TO_CHILD,B0"));
    EXPECT_TRUE(Run("SET_DEPALETIZE_COUNT,4"));  // nothing carried: nothing to count
    auto* pallet = AddLoad<CGLPallet>("PALLET");
    w->TakeIntoHand(pallet, 1);
    EXPECT_TRUE(Run("SET_MAX_COUNT,7"));
    EXPECT_TRUE(Run("SET_DEPALETIZE_COUNT,5"));
    // The refused negative values must not disturb the stored ones, which the next reads show as 7
    // and 5.
    EXPECT_FALSE(Run("SET_MAX_COUNT,-1"));
    EXPECT_FALSE(Run("SET_DEPALETIZE_COUNT,-2"));
    EXPECT_EQ(pallet->GetLimit(), 7);
    EXPECT_EQ(pallet->GetDepalletizeCount(), 5);
    // Zero is a valid limit and replaces the 7; only negative numbers are turned down.
    EXPECT_TRUE(Run("SET_MAX_COUNT,0"));
    EXPECT_EQ(pallet->GetLimit(), 0);
    w->SetLoad(nullptr);
    auto* bara = AddLoad<CGLPalletOfBara>("BARA");
    w->TakeIntoHand(bara, 1);
    EXPECT_TRUE(Run("SET_MAX_COUNT,9"));
    EXPECT_TRUE(Run("SET_DEPALETIZE_COUNT,3"));
    EXPECT_EQ(bara->GetLimit(), 9);
    EXPECT_EQ(bara->GetDepalletizeCount(), 3);
    w->SetLoad(nullptr);
    auto* carton = AddLoad<CGLBoxOfCarton>("CARTON");
    w->TakeIntoHand(carton, 1);
    EXPECT_TRUE(Run("SET_BATCH_ID_TO_CHILD,B7"));
    // The batch id is kept in the carton's sequence id, which is where to look for it afterwards.
    EXPECT_EQ(carton->GetSequenceId(), "B7");
}

TEST_F(WorkerDeviceCommandsTest, ThePackingCaseIdOfTheCarriedCaseIsTheIdTheCaseOnADeviceWasGiven) {
    EXPECT_FALSE(Run("GET_PACKING_CASE_ID_OF_CHILD,@case,@dest"));
    // The id written to the case on a conveyor is the one read once the worker carries it.
    CGLConveyer* conveyor = AddConveyor("C1", 3.0f);
    auto* oricon = AddLoad<CGLOricon>("ORICON", "O1");
    Put(conveyor, oricon);
    ASSERT_TRUE(Run("SET_PACKING_CASE_ID_TO_CASE_ON_DEVICE,C1,CASE9,R9"));
    // Takes the container off the belt's list so that it is not on the conveyor and in the hand at
    // once. The container itself lives on and is used in the next step.
    conveyor->GetChildList()->RemoveAll();
    w->TakeIntoHand(oricon, 1);
    ASSERT_TRUE(Run("GET_PACKING_CASE_ID_OF_CHILD,@case,@dest"));
    EXPECT_EQ(Value("@case"), "CASE9");
    // The route written with the case id comes back in the second variable, although the script
    // calls it a destination.
    EXPECT_EQ(Value("@dest"), "R9");
    w->SetLoad(nullptr);

    struct Case {
        CGLElement* load;
        const char* route;
        bool ok;
        const char* caseId;
        const char* dest;  // an empty route leaves the variable alone
    };
    const Case cases[] = {
        {AddLoad<CGLBoxOfCarton>("CARTON", "CASE1"), "R1", true, "CASE1", "R1"},
        {AddLoad<CGLOricon>("EMPTY_ROUTE", "CASE2"), "", true, "CASE2", "keep"},
        {AddLoad<CGLBox>("BOX", "CASE3"), "R3", false, "keep", "keep"},
    };
    // Cartons and containers give their barcode as the case id. The plain box is refused even
    // though it has both a barcode and a route, and then neither variable is touched.
    for (const Case& c : cases) {
        c.load->SetRouteText(c.route);
        w->TakeIntoHand(c.load, 1);
        w->GetParameters().SetString("@case", "keep");
        w->GetParameters().SetString("@dest", "keep");
        EXPECT_EQ(Run("GET_PACKING_CASE_ID_OF_CHILD,@case,@dest"), c.ok) << c.load->GetName();
        EXPECT_EQ(Value("@case"), c.caseId) << c.load->GetName();
        EXPECT_EQ(Value("@dest"), c.dest) << c.load->GetName();
        w->SetLoad(nullptr);
    }
}

TEST_F(WorkerDeviceCommandsTest, TheLastProductOfAConveyorIsThatOfTheLoadThatCameOnLast) {
    CGLConveyer* conveyor = AddConveyor("C1", 3.0f);
    // An insert section is no CGLConveyer made by the fixture, yet GET_LAST_SYOUHIN_CODE has to
    // accept it as well.
    auto* section = new CGLInsertSectionForConveyer;
    section->SetDeviceNameEx("INSERT", FALSE);
    Add(section);
    // Both variables are preset to "keep", so an empty result shows that the command wrote an
    // empty text rather than nothing.
    auto last = [&](const char* device) {
        w->GetParameters().SetString("@code", "keep");
        w->GetParameters().SetString("@info", "keep");
        EXPECT_TRUE(Run(std::string("GET_LAST_SYOUHIN_CODE,") + device + ",@code")) << device;
        return Value("@code");
    };
    EXPECT_EQ(last("C1"), "");
    EXPECT_EQ(last("INSERT"), "");

    auto* carton = AddLoad<CGLBoxOfCarton>("CARTON");
    carton->SetProductCode("A1");
    Put(conveyor, carton);
    EXPECT_EQ(last("C1"), "A1");
    auto* oricon = AddLoad<CGLOricon>("ORICON");
    auto* inside = AddLoad<CGLBoxOfCarton>("INSIDE");
    inside->SetProductCode("B2");
    // The carton lies in the container's second list. Once the container is the last load on the
    // belt, the product of its content, B2, is reported instead of the earlier A1.
    Put(oricon, inside, true);
    Put(conveyor, oricon);
    EXPECT_EQ(last("C1"), "B2");
    ASSERT_TRUE(Run("GET_LAST_BOX_INFO,C1,@info"));
    EXPECT_EQ(Value("@info"), "B2");
    // A load with no product of its own came on last.
    Put(conveyor, AddLoad<CGLBox>("BOX"));
    // The last load alone decides: a plain box gives an empty text, and the B2 before it is not
    // used instead.
    EXPECT_EQ(last("C1"), "");
    ASSERT_TRUE(Run("GET_LAST_BOX_INFO,C1,@info"));
    EXPECT_EQ(Value("@info"), "");

    // BOX and ORICON exist but are loads, not conveyors. GET_LAST_BOX_INFO also refuses the insert
    // section that GET_LAST_SYOUHIN_CODE accepted above.
    for (const char* line : {"GET_LAST_SYOUHIN_CODE,BOX,@code", "GET_LAST_SYOUHIN_CODE,NO_SUCH,@code",
                             "GET_LAST_BOX_INFO,INSERT,@info", "GET_LAST_BOX_INFO,ORICON,@info"})
        EXPECT_FALSE(Run(line)) << line;
}

TEST_F(WorkerDeviceCommandsTest, TextBoardsAndTheSorterControllerAnswerOnlyForTheirOwnClass) {
    auto* board = new CGL3DText;
    board->SetDeviceNameEx("BOARD", FALSE);
    Add(board);
    EXPECT_TRUE(Run("SET_3D_TEXT,BOARD,Gate 4"));
    EXPECT_EQ(board->GetText(), "Gate 4");
    EXPECT_TRUE(Run("GET_3D_TEXT,BOARD,@text"));
    EXPECT_EQ(Value("@text"), "Gate 4");
    auto* controller = new HearingSorterController;
    controller->SetDeviceNameEx("KVT1", FALSE);
    controller->SetOperationModeText("2x");
    Add(controller);
    EXPECT_TRUE(Run("GET_OPERATION_MODE,KVT1,@mode"));
    // The mode is stored as text and read as a number from its leading digits, so "2x" gives 2.
    EXPECT_EQ(Int("@mode"), 2);
    // With an empty hand the command still succeeds but hands over no load. This has to come
    // before the cart is taken up, since the noted barcodes pile up.
    EXPECT_TRUE(Run("SET_KVT_DATA,KVT1"));
    EXPECT_TRUE(controller->registered.empty());
    auto* cart = AddLoad<CGLPickingCart>("CART");
    w->TakeIntoHand(cart, 1);
    Put(cart, AddLoad<CGLBox>("A", "BA"));
    Put(cart, AddLoad<CGLBox>("B", "BB"));
    EXPECT_TRUE(Run("SET_KVT_DATA,KVT1"));
    // The loads on the cart are handed over in list order; the cart itself is not among them.
    EXPECT_EQ(controller->registered, (std::vector<CString>{"BA", "BB"}));
    for (const char* line : {"SET_3D_TEXT,KVT1,x", "GET_3D_TEXT,NO_SUCH,@t", "GET_OPERATION_MODE,BOARD,@m",
                             "SET_KVT_DATA,BOARD"})
        EXPECT_FALSE(Run(line)) << line;
}

// A section a crane serves turns to the named direction and keeps its own mode: a section in the
// automatic mode goes on changing its direction by itself. A section switched off, one that serves
// no crane, another word than OUTPUT or INPUT and another kind of device are left as they are.
TEST_F(WorkerDeviceCommandsTest, AnIOSectionOfACraneTurnsAndKeepsItsMode) {
    // Builds a section under the given name and mode. It serves no crane until a test adds it to
    // one, which is what makes LOOSE different from the others.
    auto section = [&](const char* name, int mode) {
        auto* s = new CGLIOSection2;
        s->SetDeviceNameEx(name, FALSE);
        s->SetDocument(&doc);
        Add(s);
        s->SetMode(mode);
        return s;
    };
    auto* crane = new CGLCrane;
    crane->SetDeviceNameEx("CRANE_1", FALSE);
    crane->SetDocument(&doc);
    Add(crane);
    CGLIOSection2* automatic = section("AUTO", 2);
    CGLIOSection2* fixed = section("FIXED", 0);
    CGLIOSection2* off = section("OFF", 0);
    ASSERT_TRUE(crane->AddIOSection(automatic));
    ASSERT_TRUE(crane->AddIOSection(fixed));
    ASSERT_TRUE(crane->AddIOSection(off));
    off->SetPower(0);
    CGLIOSection2* loose = section("LOOSE", 0);
    AddConveyor("C1", 3.0f);
    // The section starts at direction 1, so the change to 0 below must come from the command.
    // INPUT is direction 0 and OUTPUT is 1.
    ASSERT_EQ(automatic->GetDirection(), 1);
    EXPECT_TRUE(Run("SET_IOSECTION_MODE,AUTO,INPUT"));
    EXPECT_EQ(automatic->GetDirection(), 0);
    EXPECT_EQ(automatic->GetMode(), 2);
    EXPECT_TRUE(Run("SET_IOSECTION_MODE,FIXED,OUTPUT"));
    EXPECT_EQ(fixed->GetDirection(), 1);
    EXPECT_EQ(fixed->GetMode(), 0);
    // Turned back to INPUT on purpose: if the lower-case "output" below were accepted, the
    // direction would read 1 again.
    EXPECT_TRUE(Run("SET_IOSECTION_MODE,FIXED,INPUT"));
    EXPECT_EQ(fixed->GetDirection(), 0);
    // These lines succeed without any effect, even for an unknown name, so a script cannot tell
    // from the result whether a section turned.
    for (const char* line : {"SET_IOSECTION_MODE,FIXED,output", "SET_IOSECTION_MODE,OFF,OUTPUT",
                             "SET_IOSECTION_MODE,LOOSE,OUTPUT", "SET_IOSECTION_MODE,C1,OUTPUT",
                             "SET_IOSECTION_MODE,NO_SUCH,OUTPUT"})
        EXPECT_TRUE(Run(line)) << line;
    EXPECT_EQ(fixed->GetDirection(), 0);
    EXPECT_EQ(off->GetDirection(), 0);
    EXPECT_EQ(loose->GetDirection(), 0);
    EXPECT_EQ(loose->GetMode(), 0);
    // An empty device name does fail, in contrast to an unknown one.
    EXPECT_FALSE(RunNamed("SET_IOSECTION_MODE", {{"Device", ""}, {"Mode", "OUTPUT"}}));
}

// ---- Locks, connections and chains ----------------------------------------------------------------------

TEST_F(WorkerDeviceCommandsTest, ALockAnswersWhetherItWasTakenAndTheRunResetFreesEveryLock) {
    CGLConveyer* conveyor = AddConveyor("C1", 3.0f);
    CGLJobManager* manager = AddJobManager("JM1");
    std::vector<bool> answers;
    for (const char* line : {"LOCK_DEVICE,C1", "LOCK_DEVICE,C1", "UNLOCK_DEVICE,C1", "LOCK_DEVICE,C1", "LOCK_DEVICE,JM1"}) {
        ASSERT_TRUE(Run(line)) << line;
        answers.push_back(Flag());
    }
    // For a lock, true means the device was already locked. C1 is free, then held; the unlock
    // answers true, after which C1 is free again, and JM1 has a lock of its own.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_FALSE(Run("LOCK_DEVICE,NO_SUCH"));
    // C1 and JM1 are both locked at this point, so the cleared lowest bit of their flags is the
    // work of the reset.
    doc.OnReset();
    EXPECT_EQ(conveyor->GetFlags() & 1, 0);
    EXPECT_EQ(manager->GetFlags() & 1, 0);
    EXPECT_TRUE(Run("LOCK_DEVICE,C1"));
    EXPECT_FALSE(Flag());
}

// A location reads bank-bay-level, but the lock sits on the rack found by bank and bay. Locking
// 01-02-03 therefore makes 01-02-01 answer that it is already locked, and an unlock at one level
// frees the others too.
TEST_F(WorkerDeviceCommandsTest, ARackOfAStockLocationIsLockedLikeADevice) {
    CGLStock* stock = AddStock("STOCK01");
    CGLElement* rack = stock->FindRackByBankBay(1, 2);
    ASSERT_NE(rack, nullptr);
    EXPECT_TRUE(Run("LOCK_CARROUSEL,STOCK01,01-02-03"));
    EXPECT_FALSE(Flag());
    EXPECT_TRUE(Run("LOCK_CARROUSEL,STOCK01,01-02-01"));
    EXPECT_TRUE(Flag());
    EXPECT_TRUE(Run("UNLOCK_CARROUSEL,STOCK01,01-02-03"));
    EXPECT_EQ(rack->GetFlags() & 1, 0);
    // A location without a rack changes nothing.
    EXPECT_TRUE(Run("LOCK_CARROUSEL,STOCK01,05-02-01"));
    AddConveyor("C1", 3.0f);
    EXPECT_FALSE(Run("LOCK_CARROUSEL,C1,01-02-03"));
}

TEST_F(WorkerDeviceCommandsTest, DevicesConnectOnlyForTheExactKindAndDisconnectBothWays) {
    CGLConveyer* c1 = AddConveyor("C1", 0.0f);
    CGLConveyer* c2 = AddConveyor("C2", 2.0f);
    // The kind word must match in case: "next" is refused and no link is made.
    EXPECT_FALSE(Run("CONNECT_DEVICE,next,C1,C2,0,0"));
    EXPECT_EQ(c1->GetNextDevice(), nullptr);
    EXPECT_FALSE(Run("CONNECT_DEVICE,NEXT,C1,NO_SUCH,0,0"));
    EXPECT_TRUE(Run("CONNECT_DEVICE,NEXT,C1,C2,0,0"));
    EXPECT_EQ(c1->GetNextDevice(), c2);
    // The names stand in the opposite order to the connection, and both ends of the link are still
    // cleared.
    EXPECT_TRUE(Run("DISCONNECT_DEVICE,C2,C1"));
    EXPECT_EQ(c1->GetNextDevice(), nullptr);
    EXPECT_EQ(c2->GetPreviousDevice(), nullptr);
    EXPECT_FALSE(Run("DISCONNECT_DEVICE,C1,NO_SUCH"));
}

TEST_F(WorkerDeviceCommandsTest, AReverseSwitchTurnsTheChainAndOffRestoresIt) {
    CGLConveyer* c1 = AddConveyor("C1", 0.0f);
    CGLConveyer* c2 = AddConveyor("C2", 2.0f);
    CGLConveyer* c3 = AddConveyor("C3", 4.0f);
    CGLConveyer* away = AddConveyor("AWAY", 9.0f);
    ConnectElementsOfKind(c1, c2, 0, 0);
    ConnectElementsOfKind(c2, c3, 0, 0);
    // Taken before any turn, as the reference for all three conveyors, which start with the same
    // heading.
    const float heading = c1->GetYRotation();

    // AWAY is not linked to C1, so no chain joins the two names. A refused command must leave
    // links and directions as they were, as the next checks show.
    EXPECT_FALSE(Run("SET_REVERSE_SWITCH,ON,C1,AWAY"));
    EXPECT_FALSE(Run("SET_REVERSE_SWITCH,on,C1,C3"));
    EXPECT_FALSE(Run("SET_REVERSE_SWITCH,ON,NO_SUCH,C3"));
    EXPECT_EQ(c1->GetNextDevice(), c2);
    EXPECT_EQ(away->IsReversed(), 0);

    EXPECT_TRUE(Run("SET_REVERSE_SWITCH,ON,C1,C3"));
    EXPECT_EQ(c3->GetNextDevice(), c2);
    EXPECT_EQ(c2->GetNextDevice(), c1);
    EXPECT_EQ(c1->GetNextDevice(), nullptr);
    for (CGLConveyer* c : {c1, c2, c3}) {
        EXPECT_EQ(c->IsReversed(), 1) << c->GetName();
        // The absolute difference allows the turn to be stored either way: a heading of 270 may
        // become 90 or 450, and both are 180 away.
        EXPECT_NEAR(std::fabs(c->GetYRotation() - heading), 180.0f, 0.01f) << c->GetName();
    }
    // Switching ON twice must not turn the chain back.
    EXPECT_TRUE(Run("SET_REVERSE_SWITCH,ON,C1,C3"));
    EXPECT_EQ(c3->GetNextDevice(), c2);

    // The names are given in the original order although the links now run from C3 to C1; OFF
    // brings back links, headings and the reversed mark.
    EXPECT_TRUE(Run("SET_REVERSE_SWITCH,OFF,C1,C3"));
    EXPECT_EQ(c1->GetNextDevice(), c2);
    EXPECT_EQ(c2->GetNextDevice(), c3);
    EXPECT_EQ(c3->GetNextDevice(), nullptr);
    for (CGLConveyer* c : {c1, c2, c3}) {
        EXPECT_EQ(c->IsReversed(), 0) << c->GetName();
        EXPECT_NEAR(c->GetYRotation(), heading, 0.01f) << c->GetName();
    }
}

TEST_F(WorkerDeviceCommandsTest, LoadsOfADeviceAreWalkedInOrderBothWays) {
    CGLConveyer* conveyor = AddConveyor("C1", 3.0f);
    Put(conveyor, AddLoad<CGLBox>("L1", "B1"));
    Put(conveyor, AddLoad<CGLBox>("L2", "B2"));
    struct Step {
        int index;
        bool flag;
    };
    // Repeats the command with the same index variable, which is both input and output, and notes
    // its value after each call together with the flag.
    auto walk = [&](const char* direction, int start) {
        std::vector<Step> steps;
        w->GetParameters().SetInt("@i", start);
        // The limit of four calls ends the walk if the flag never turns false; two loads need
        // three calls.
        for (int guard = 0; guard < 4; ++guard) {
            EXPECT_TRUE(Run(std::string("GET_DEVICE_NAME_IN_ORDER,C1,@i,@name,") + direction));
            steps.push_back({Int("@i"), Flag()});
            if (!Flag()) break;
        }
        return steps;
    };
    std::vector<Step> forward = walk("", 1);
    ASSERT_EQ(forward.size(), 3u);
    // From 1 the command reads L1 and moves to 2, then reads L2 and moves to 3. At 3 there is no
    // load: the index becomes -1, the flag false and the name empty.
    EXPECT_EQ(forward[0].index, 2);
    EXPECT_EQ(forward[1].index, 3);
    EXPECT_EQ(forward[2].index, -1);
    EXPECT_FALSE(forward[2].flag);
    EXPECT_EQ(Value("@name"), "");

    std::vector<Step> back = walk("REVERSE", 2);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].index, 1);
    // Index 0 with a true flag belongs to the call that read L1 at 1; only the next call, starting
    // from 0, reports the end.
    EXPECT_EQ(back[1].index, 0);
    EXPECT_TRUE(back[1].flag);
    EXPECT_EQ(back[2].index, -1);
    EXPECT_FALSE(Run("GET_DEVICE_NAME_IN_ORDER,NO_SUCH,1,@name,"));
}

TEST_F(WorkerDeviceCommandsTest, PositionsOfAnUnknownNameAreTheWorkersOwn) {
    w->SetPosition(2.0f, 0.0f, 5.0f);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // The expected values are read back from the worker rather than repeated from SetPosition, so
    // the check holds whatever the worker makes of the position it was given.
    w->GetPosition(&x, &y, &z);
    EXPECT_TRUE(Run("GET_DEVICE_POSITION,NO_SUCH,@x,@y,@z,0"));
    EXPECT_FLOAT_EQ(w->GetParameters().GetFloat("@x"), x);
    EXPECT_FLOAT_EQ(w->GetParameters().GetFloat("@z"), z);
    CGLConveyer* conveyor = AddConveyor("C1", 7.0f);
    conveyor->GetExitPosition(&x, &y, &z);
    // The last argument picks the point to report; 2 gives the exit position, which the lines
    // above asked of the conveyor directly.
    EXPECT_TRUE(Run("GET_DEVICE_POSITION,C1,@x,@y,@z,2"));
    EXPECT_FLOAT_EQ(w->GetParameters().GetFloat("@x"), x);
    EXPECT_TRUE(Run("GET_PARENT_NAME,C1,@parent"));
    EXPECT_EQ(Value("@parent"), "");
}

// ---- Hoist cranes, berths and unsupported commands -------------------------------------------------

TEST_F(WorkerDeviceCommandsTest, HoistStatusIsTestedByGroupAndCommandsAreQueued) {
    auto* hoist = new CGLHoistCrane;
    hoist->SetDeviceNameEx("HOIST1", FALSE);
    Add(hoist);
    struct Case {
        int state;
        const char* group;
        bool flag;
    };
    // The flag depends on state and group together: state 5 is true for WAKEUP and false for
    // WAIT_PICKUP, and GO is true for 11 but not for 7.
    for (const Case& c : {Case{2, "WAKEUP", false}, Case{5, "WAKEUP", true}, Case{5, "WAIT_PICKUP", false},
                          Case{0, "STOP", false}, Case{12, "STOP", false}, Case{7, "GO", false},
                          Case{10, "WAIT_DELIVER", false}, Case{11, "GO", true}}) {
        hoist->SetState(c.state);
        ASSERT_TRUE(Run(std::string("IS_HOIST_CRANE_STATUS,HOIST1,") + c.group));
        EXPECT_EQ(Flag(), c.flag) << c.state << " " << c.group;
    }
    // The group word must match in case, and the worker W1 is no hoist crane; both fail instead of
    // answering false.
    EXPECT_FALSE(Run("IS_HOIST_CRANE_STATUS,HOIST1,wakeup"));
    EXPECT_FALSE(Run("IS_HOIST_CRANE_STATUS,W1,WAKEUP"));
    EXPECT_TRUE(Run("SEND_STARTING_COMMAND,HOIST1"));
    EXPECT_TRUE(Run("SEND_COMPLETION_COMMAND,HOIST1"));
    std::vector<std::string> commands;
    for (CObject* o : hoist->GetCommandQueue()) commands.push_back(static_cast<CMessage*>(o)->GetCommand().str());
    // The two commands wait in the crane's queue in the order sent, each under its own keyword.
    EXPECT_EQ(commands, (std::vector<std::string>{"SEND_STARTING_COMMAND", "SEND_COMPLETION_COMMAND"}));
    EXPECT_FALSE(Run("IS_HOIST_CRANE_STATUS,HOIST1,FOO"));
    // The home position: YPos is the hook's distance below the top; ZPos is limited to the width.
    EXPECT_TRUE(Run("SET_HOIST_CRANE_HOME_POS,HOIST1,1,2,4"));
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // The getter hands out x, z, y in that order, so the last two arguments are swapped on
    // purpose. ZPos 4 comes back as 3.
    hoist->GetHomePosition(&x, &z, &y);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({1.0f, 2.0f, 3.0f}));
}

TEST_F(WorkerDeviceCommandsTest, HoistPickUpAndDeliveryPointsReachTheCrane) {
    auto* hoist = new CGLHoistCrane;
    hoist->SetDeviceNameEx("HOIST1", FALSE);
    Add(hoist);
    AddLoad<CGLBox>("WORK1", "B1");
    auto deliver = [&](const char* work) {
        return RunNamed("SET_DELIVER_POSITION",
                        {{"Device1", "HOIST1"}, {"Work", work}, {"XPos", "2"}, {"YPos", "1"}, {"ZPos", "0.5"}});
    };
    EXPECT_FALSE(deliver("NO_SUCH"));
    ASSERT_TRUE(deliver("WORK1"));
    // The delivery position ends up in the crane's entry point and the pickup position, further
    // down, in its exit point.
    EXPECT_EQ(std::vector<float>(hoist->GetEntryPoint(), hoist->GetEntryPoint() + 3), (std::vector<float>{2, 1, 0.5}));
    ASSERT_EQ(hoist->GetJobList().GetCount(), 1);
    EXPECT_EQ(static_cast<CMessage*>(hoist->GetJobList().GetHead())->GetString("ElementName"), CString("WORK1"));
    // The same load again makes no second job.
    ASSERT_TRUE(deliver("WORK1"));
    EXPECT_EQ(hoist->GetJobList().GetCount(), 1);

    // The delivery to the worker itself when no second device is named.
    ASSERT_TRUE(RunNamed("SET_PICKUP_POSITION", {{"Device1", "HOIST1"}, {"XPos", "-2"}, {"YPos", "0"}, {"ZPos", "1"}}));
    // Negative coordinates are kept as given.
    EXPECT_EQ(std::vector<float>(hoist->GetExitPoint(), hoist->GetExitPoint() + 3), (std::vector<float>{-2, 0, 1}));
    EXPECT_EQ(hoist->GetDeliveryTarget(), w);
}

TEST_F(WorkerDeviceCommandsTest, BerthsAreAskedOfTheirManagersAndAnUnknownRouteIsShown) {
    auto* shipping = new CGLShippingMgr;
    shipping->SetDeviceNameEx("SHIP1", FALSE);
    Add(shipping);
    auto* truck = new CTrackScheduleData;
    truck->m_strRoute = "R1";
    truck->m_strBerth = "BERTH_3";
    doc.GetTrackInfoDB()->InsertByShipTime(truck);
    auto* nyuu = new CGLNyuuShukkoMgr;
    nyuu->SetDeviceNameEx("NS1", FALSE);
    Add(nyuu);
    auto* berth = new CGLKarioki;
    berth->SetDeviceNameEx("BERTH_5", FALSE);
    Add(berth);
    // The link is made from both sides, manager to berth and berth to manager.
    nyuu->AddControlLink1("ControlConnect2", berth);
    berth->AddControlLink2("ControlConnect2", nyuu);
    // The route is registered first and then given a berth by AssignNextRoute; BERTH_5 is the only
    // one linked, so R2 gets it.
    nyuu->AddRoute("R2", 4, "");
    nyuu->AssignNextRoute();
    EXPECT_TRUE(Run("QUERY_BERTH_BY_ROOT,SHIP1,R1,@berth"));
    EXPECT_EQ(Value("@berth"), "BERTH_3");
    EXPECT_TRUE(Run("QUERY_BERTH,NS1,R2,@berth"));
    EXPECT_EQ(Value("@berth"), "BERTH_5");
    // No message so far, so the single one counted below belongs to the unknown route.
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_TRUE(Run("QUERY_BERTH,NS1,R7,@berth"));
    // The unknown route does not fail the command: it overwrites the BERTH_5 of the previous query
    // with an empty text and shows a message.
    EXPECT_EQ(Value("@berth"), "");
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "此路径( R7 )尚未登记。");
    // Each query accepts only its own class of manager, even when the other one knows the route.
    EXPECT_FALSE(Run("QUERY_BERTH,SHIP1,R1,@berth"));
    EXPECT_FALSE(Run("QUERY_BERTH_BY_ROOT,NS1,R2,@berth"));
}

TEST_F(WorkerDeviceCommandsTest, AnUnsupportedCommandIsShownAndFails) {
    EXPECT_FALSE(Run("QUERY_RACK_LOCATION,C1,W1"));
    // No C1 was added in this test, yet the single message is about the command and not about a
    // missing device.
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "当前版本Vemo不支持命令 QUERY_RACK_LOCATION 。");
}

}  // namespace
