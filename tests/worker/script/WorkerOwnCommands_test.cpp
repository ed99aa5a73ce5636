// The worker's own script commands through its real common table: speed, form offsets, the memory
// map and the memos of the load in hand, power and device texts, children found by barcode on a
// conveyor and in a stock, the cage of a sorting code; job requests to real job managers with their
// queue order, counts and records; the worker's times, switches and event-log texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ObListObject.h"
#include "fw/StringArrayObject.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"
#include "worker/script/CommonCommandFixture.h"
#include "worker/GLInstructionListMan.h"

namespace {

// Each test sends script lines to the worker w and then reads the effect from the worker, the
// devices, the script variables or the event log. Run takes a comma-separated line whose arguments
// are positional, so a trailing comma stands for an empty argument; RunNamed takes the arguments
// by name. The return value says whether the command succeeded, which is a separate matter from a
// lookup that ran but found nothing: such lookups succeed and report through a variable or Flag().
class WorkerOwnCommandsTest : public CommonCommandFixture {
protected:
    // The name given here is what scripts pass as the JobManager argument, so it must be set for
    // JOB_REQUEST and GET_JOB_COUNT to find the manager.
    CGLPickingHojyuuJM* AddPickingManager(const char* name) {
        auto* manager = new CGLPickingHojyuuJM;
        manager->SetDeviceNameEx(name, FALSE);
        manager->SetDocument(&doc);
        return Add(manager);
    }
    // Lists the requester names from head to tail, so the result shows the order in which requests
    // stand in the queue. The cast is unchecked: the queue must hold nothing but CJobInfo records.
    std::vector<std::string> QueuedRequesters(CGLJobManager* manager) {
        std::vector<std::string> out;
        for (CObject* o : manager->m_listJobRequests)
            out.push_back(static_cast<CJobInfo*>(o)->m_strRequestDeviceName.str());
        return out;
    }
};

// ---- Speed, form offsets, memory and memos ----------------------------------------------------------

TEST_F(WorkerOwnCommandsTest, SpeedIsGivenInMetresPerMinuteAndTheOffsetSwapsHeightAndDepth) {
    // The argument is divided by 60 on its way to the worker: 60 metres per minute becomes 1.0 per
    // second.
    EXPECT_TRUE(Run("SET_SPEED,60"));
    EXPECT_FLOAT_EQ(w->GetSpeed(), 1.0f);
    // The second argument lands in Z and the third in Y, so 1,2,3 is read back as X 1, Y 3, Z 2.
    EXPECT_TRUE(Run("SET_WORK_OFFSET,1,2,3"));
    EXPECT_FLOAT_EQ(w->GetBoxPositionX(), 1.0f);
    EXPECT_FLOAT_EQ(w->GetBoxPositionY(), 3.0f);
    EXPECT_FLOAT_EQ(w->GetBoxPositionZ(), 2.0f);
    EXPECT_TRUE(Run("KEEP_FOLK,TRUE"));
    // The switch is the single bit 0x80 of m_nExecFlags, so it must be tested with a mask; other
    // switches share the same word.
    EXPECT_NE(w->m_nExecFlags & 0x80, 0);
    EXPECT_TRUE(Run("KEEP_FOLK,FALSE"));
    EXPECT_EQ(w->m_nExecFlags & 0x80, 0);
    EXPECT_TRUE(Run("GET_WORKER_NAME,@name"));
    EXPECT_EQ(Value("@name"), "W1");
}

TEST_F(WorkerOwnCommandsTest, TheMemoryMapNeedsAKeyAndAnEmptyKeyClearsItWhole) {
    EXPECT_TRUE(Run("WRITE_MEMORY,shop,north"));
    EXPECT_TRUE(Run("WRITE_MEMORY,gate,7"));
    EXPECT_TRUE(Run("READ_MEMORY,shop,@v"));
    EXPECT_EQ(Value("@v"), "north");
    EXPECT_TRUE(Run("CLEAR_MEMORY,gate"));
    // The variable still holds "north" from the read before. Getting "" shows that reading a
    // cleared key succeeds and overwrites the variable, so a script cannot tell a missing key from
    // an empty value by the result of the command.
    EXPECT_TRUE(Run("READ_MEMORY,gate,@v"));
    EXPECT_EQ(Value("@v"), "");
    EXPECT_FALSE(RunNamed("WRITE_MEMORY", {{"Key", ""}, {"Value", "x"}}));
    EXPECT_FALSE(RunNamed("READ_MEMORY", {{"Key", ""}, {"Value", "@v"}}));
    // The key "shop" is still stored at this point, so an empty map afterwards proves that the
    // empty key removed everything and not just one entry. Reading and writing with an empty key,
    // by contrast, are refused above.
    EXPECT_TRUE(Run("CLEAR_MEMORY,"));
    EXPECT_TRUE(w->m_mapAttributes.IsEmpty());
}

TEST_F(WorkerOwnCommandsTest, MemosBelongToTheLoadInHandAndFailWithEmptyHands) {
    // Nothing has been taken into the hand yet, so all three memo commands must fail; the same
    // commands succeed further down once the box is held.
    for (const char* line : {"READ_MEMO,k,@v", "WRITE_MEMO,k,v", "CLEAR_MEMO,k"}) EXPECT_FALSE(Run(line)) << line;
    auto* box = AddLoad<CGLBox>("BOX1", "B1");
    w->TakeIntoHand(box, 1);
    EXPECT_TRUE(Run("WRITE_MEMO,shop,south"));
    EXPECT_TRUE(Run("WRITE_MEMO,lane,3"));
    CString note;
    // Reads the memo from the box directly, without the script, to show that it is stored on the
    // load and not in the worker's own memory map.
    box->GetAttribute(0, "shop", &note);
    EXPECT_EQ(note, "south");
    EXPECT_TRUE(Run("READ_MEMO,lane,@v"));
    EXPECT_EQ(Value("@v"), "3");
    EXPECT_TRUE(Run("CLEAR_MEMO,"));
    // Both memos were written before the clear with an empty key. The variable holds "3" from the
    // last read, so "" shows that the memo is gone and that the read still succeeds.
    EXPECT_TRUE(Run("READ_MEMO,shop,@v"));
    EXPECT_EQ(Value("@v"), "");
}

TEST_F(WorkerOwnCommandsTest, PrePickingMarksAreKeptForTheNextPick) {
    EXPECT_TRUE(Run("SET_MEMO_PREPICKING,shop,east"));
    // The arguments are destination, barcode, sorting code and trace code, in that order. The word
    // ::SELF_NAME is stored as it stands; it is replaced by a load's name when
    // ApplyPrePickingMarks runs on the first picked load.
    EXPECT_TRUE(Run("SET_INFO_PREPIKING,D1,::SELF_NAME,S1,T1"));
    EXPECT_EQ(w->m_bPrePickingMarks, 1);
    EXPECT_EQ(w->m_strPrePickingMemoKey, "shop");
    EXPECT_EQ(w->m_strPrePickingMemoValue, "east");
    EXPECT_EQ(w->m_strPrePickBarcode, "::SELF_NAME");
    EXPECT_EQ(w->m_strPrePickDestination, "D1");
    EXPECT_EQ(w->m_strPrePickShiwakeCode, "S1");
    EXPECT_EQ(w->m_strPrePickTraceCode, "T1");
    // Replaces the barcode set by the longer command, so the later of the two commands decides
    // which barcode the next pick gets.
    EXPECT_TRUE(Run("SET_BARCODE_PREPIKING,BC9"));
    EXPECT_EQ(w->m_strPrePickBarcode, "BC9");
}

// ---- Named devices ------------------------------------------------------------------------------------

TEST_F(WorkerOwnCommandsTest, PowerSwitchesTheNamedDeviceOrTheWorkerItself) {
    CGLConveyer* conveyor = AddConveyor("C1", 3.0f);
    EXPECT_TRUE(Run("POWER_OFF,C1"));
    EXPECT_EQ(conveyor->GetPower(), 0);
    EXPECT_EQ(w->GetPower(), 1);
    EXPECT_TRUE(Run("POWER_ON,C1"));
    EXPECT_EQ(conveyor->GetPower(), 1);
    // An empty name means the worker itself. An unknown name must not fall back to that: it fails
    // below, otherwise a misspelt device name would switch the worker instead.
    EXPECT_TRUE(Run("POWER_OFF,"));
    EXPECT_EQ(w->GetPower(), 0);
    EXPECT_FALSE(Run("POWER_ON,NO_SUCH"));
    EXPECT_FALSE(Run("RESET,NO_SUCH"));
    EXPECT_TRUE(Run("RESET,C1"));
}

TEST_F(WorkerOwnCommandsTest, DeviceTextsAreReadAndOnlyNonEmptyOnesWritten) {
    auto* box = AddLoad<CGLBox>("BOX1", "B1");
    box->SetDestination("D0");
    // The arguments after the name are destination, barcode, sorting text and trace text. The
    // empty ones leave the box as it is, so the destination changes to D9 while the barcode stays
    // B1.
    EXPECT_TRUE(Run("SET_DEVICE_INFO_BY_NAME,BOX1,D9,,,"));
    EXPECT_EQ(box->GetBarcode(), "B1");
    EXPECT_EQ(box->GetDestination(), "D9");
    // The reverse case: the empty destination must not wipe D9 while the barcode changes to B2.
    // The read that follows sees both values together.
    EXPECT_TRUE(RunNamed("SET_DEVICE_INFO_BY_NAME", {{"Name", "BOX1"}, {"Dest", ""}, {"BarCode", "B2"}}));
    EXPECT_TRUE(Run("GET_DEVICE_INFO_BY_NAME,BOX1,@dest,@code,@assort,@trace"));
    EXPECT_EQ(Value("@dest"), "D9");
    EXPECT_EQ(Value("@code"), "B2");
    EXPECT_FALSE(Run("GET_DEVICE_INFO_BY_NAME,NO_SUCH,@dest,@code,@assort,@trace"));
    EXPECT_FALSE(Run("SET_DEVICE_INFO_BY_NAME,NO_SUCH,D,B,A,T"));
}

TEST_F(WorkerOwnCommandsTest, AChildIsFoundByBarcodeOnAConveyorAndInAStockCell) {
    CGLConveyer* conveyor = AddConveyor("C1", 3.0f);
    Put(conveyor, AddLoad<CGLBox>("ON_BELT", "B7"));
    EXPECT_TRUE(Run("GET_CHILD_DEVICE_NAME_BY_BARCODE,C1,B7,@name,@loc"));
    EXPECT_EQ(Value("@name"), "ON_BELT");
    // A conveyor has no cells, so the location variable comes back empty even though the child was
    // found.
    EXPECT_EQ(Value("@loc"), "");
    EXPECT_TRUE(Flag());

    CGLStock* stock = AddStock("STOCK01");
    // Both boxes go into the same cell, and the one looked for is stored second. The search
    // therefore has to go through all loads of a cell and not stop at the first.
    ASSERT_TRUE(stock->StoreLoadAtLocation(AddLoad<CGLBox>("FIRST", "A1"), 1, 2, 3));
    ASSERT_TRUE(stock->StoreLoadAtLocation(AddLoad<CGLBox>("IN_RACK", "S5"), 1, 2, 3));
    EXPECT_TRUE(Run("GET_CHILD_DEVICE_NAME_BY_BARCODE,STOCK01,S5,@name,@loc"));
    EXPECT_EQ(Value("@name"), "IN_RACK");
    EXPECT_EQ(Value("@loc"), "01-02-03");
    EXPECT_TRUE(Flag());

    // A barcode that is not there is a normal outcome: the command succeeds, both variables are
    // emptied and the flag is false. An unknown parent device makes the command itself fail.
    EXPECT_TRUE(Run("GET_CHILD_DEVICE_NAME_BY_BARCODE,STOCK01,NONE,@name,@loc"));
    EXPECT_EQ(Value("@name"), "");
    EXPECT_EQ(Value("@loc"), "");
    EXPECT_FALSE(Flag());
    EXPECT_FALSE(Run("GET_CHILD_DEVICE_NAME_BY_BARCODE,NO_SUCH,B7,@name,@loc"));
}

TEST_F(WorkerOwnCommandsTest, AProductsCategoryComesFromTheMasterAndAnUnknownCodeFails) {
    auto* record = new CProductMaster;
    record->SetCategory("DRINKS");
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("P1", record));
    EXPECT_TRUE(Run("GET_CATEGORY_BY_PRODUCT_ID,P1,@category"));
    EXPECT_EQ(Value("@category"), "DRINKS");
    // There is no empty answer for an unknown product here; the command fails, so a script cannot
    // go on with a blank category.
    EXPECT_FALSE(Run("GET_CATEGORY_BY_PRODUCT_ID,P2,@category"));
}

TEST_F(WorkerOwnCommandsTest, TheCageOfASortingCodeIsTheFirstOfItsDestinationWithRoom) {
    // The area's table maps a sorting code to a destination, and the cage is then searched by that
    // destination. S1 leads to D1, for which cages exist; S2 leads to D2, for which none is added.
    auto* area = Add(new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_1", ++number, &doc));
    area->SetDataTableEntry("S1", "D1");
    area->SetDataTableEntry("S2", "D2");
    auto cage = [&](const char* name, const char* barcode, const char* destination) {
        auto* pallet = AddLoad<CGLPallet>(name, barcode);
        pallet->SetDestination(destination);
        area->AcceptLoad(pallet);
        return pallet;
    };
    // The order of these cages is the test. For S1 the search passes K0 (destination D3) and K1
    // (D1 but full) and takes K2. K3 would suit as well, so it shows that the first match wins.
    cage("K0", "KB0", "D3");
    CGLPallet* full = cage("K1", "KB1", "D1");
    // One box against a limit of 1 leaves this cage without room.
    full->SetLimit(1);
    Put(full, AddLoad<CGLBox>("X"));
    CGLPallet* open = cage("K2", "KB2", "D1");
    cage("K3", "KB3", "D1");

    struct Case {
        const char* code;
        const char* kago;  // the variable is left alone when no cage is found
        const char* exist;
    };
    // S2 has a destination but no cage, and S9 is not in the table at all. Both count as not
    // found, not as failures.
    const Case cases[] = {{"S1", "KB2", "TRUE"}, {"S2", "keep", "FALSE"}, {"S9", "keep", "FALSE"}};
    for (const Case& c : cases) {
        // Set anew for each case, so that a variable the command left alone can be told from one
        // it wrote.
        w->GetParameters().SetString("@kago", "keep");
        ASSERT_TRUE(Run(std::string("GET_KAGO_BY_SHIWAKE_CODE,KARIOKI_1,") + c.code + ",@kago,@exist")) << c.code;
        EXPECT_EQ(Value("@kago"), c.kago) << c.code;
        EXPECT_EQ(Value("@exist"), c.exist) << c.code;
    }
    // A lookup reserves nothing.
    EXPECT_TRUE(open->GetChildList()->IsEmpty());
    // C1 exists but is no cage area, and NO_SUCH does not exist; both make the command fail,
    // unlike a code without a cage.
    AddConveyor("C1", 3.0f);
    for (const char* device : {"C1", "NO_SUCH"})
        EXPECT_FALSE(Run(std::string("GET_KAGO_BY_SHIWAKE_CODE,") + device + ",S1,@kago,@exist")) << device;
}

// ---- Job managers -------------------------------------------------------------------------------------

// The picking manager takes a script's requests; one that comes with batch records is queued at
// the head when the script asks for it.
TEST_F(WorkerOwnCommandsTest, JobRequestsQueueAtTheHeadOnlyForTheExactWordAndLogUnlessSwitchedOff) {
    CGLPickingHojyuuJM* manager = AddPickingManager("PM");
    AddConveyor("C1", 3.0f);
    // The requests need a record list, because the head position is granted to requests that carry
    // one. A single record without fields is enough for that.
    auto* records = new CObListObject;
    records->m_objects.AddTail(new CStringArrayObject);
    w->GetParameters().SetObject("@records", records);
    auto request = [&](const char* requester, const char* headOrTail, const char* log) {
        return RunNamed("JOB_REQUEST", {{"JobManager", "PM"}, {"RequestDeviceName", requester},
                                        {"AddHeadOrTail", headOrTail}, {"Priority", "0"}, {"LogOnOff", log},
                                        {"RecordList", "@records"}});
    };
    // The queue grows as FIRST, then HEAD, FIRST, and then TAIL and SILENT go to the end. The
    // lower-case add_head is not recognised and means the tail; likewise the lower-case log_off
    // does not silence the log, which is why TAIL appears among the logged texts and SILENT does
    // not.
    EXPECT_TRUE(request("FIRST", "", ""));
    EXPECT_TRUE(request("HEAD", "ADD_HEAD", ""));
    EXPECT_TRUE(request("TAIL", "add_head", "log_off"));
    EXPECT_TRUE(request("SILENT", "", "LOG_OFF"));
    EXPECT_EQ(QueuedRequesters(manager), (std::vector<std::string>{"HEAD", "FIRST", "TAIL", "SILENT"}));
    auto* first = static_cast<CJobInfo*>(manager->m_listJobRequests.GetAt(manager->m_listJobRequests.FindIndex(1)));
    EXPECT_EQ(first->m_nJobType, 1);
    std::vector<std::string> logged;
    for (const WorkerEvent& e : EventsOfKind("JOB_REQUEST")) logged.push_back(e.text);
    EXPECT_EQ(logged, (std::vector<std::string>{"receive JobRequest from FIRST.", "receive JobRequest from HEAD.",
                                                "receive JobRequest from TAIL."}));
    // A name that is no job manager drops the request without failing.
    EXPECT_TRUE(Run("JOB_REQUEST,C1,LOST,,,,0,,"));
    EXPECT_TRUE(Run("JOB_REQUEST,NO_SUCH,LOST,,,,0,,"));
    // Still the four requests from above, so neither dropped request ended up with this manager.
    EXPECT_EQ(manager->GetQueuedRequestCount(), 4);
    EXPECT_TRUE(Run("GET_JOB_COUNT,PM,@count"));
    EXPECT_EQ(w->GetParameters().GetInt("@count"), 4);
    // Asking for a count is stricter than sending a request: a device that is no job manager makes
    // it fail.
    EXPECT_FALSE(Run("GET_JOB_COUNT,C1,@count"));
}

TEST_F(WorkerOwnCommandsTest, AJobRequestHandsCopiesOfItsRecordsOverAndAPlainManagerDropsIt) {
    CGLPickingHojyuuJM* picking = AddPickingManager("PM");
    CGLJobManager* plain = AddJobManager("JM1");
    auto* records = new CObListObject;
    CStringArray fields;
    fields.Add("B01");
    fields.Add("P-7");
    records->m_objects.AddTail(new CStringArrayObject(fields));
    // The empty entry stands between two real records to show that it is skipped: three entries in
    // the script's list become two in the request.
    records->m_objects.AddTail(nullptr);
    records->m_objects.AddTail(new CStringArrayObject(fields));
    w->GetParameters().SetObject("@records", records);
    // The positional order is manager, requester, location, true requester, head or tail,
    // priority, log switch, record list.
    EXPECT_TRUE(Run("JOB_REQUEST,PM,W1,L1,TRUE_REQ,ADD_HEAD,5,LOG_OFF,@records"));
    ASSERT_EQ(picking->GetQueuedRequestCount(), 1);
    auto* request = static_cast<CJobInfo*>(picking->m_listJobRequests.GetHead());
    EXPECT_EQ(request->m_strRequestLocation, "L1");
    EXPECT_EQ(request->m_strTrueRequestDeviceName, "TRUE_REQ");
    EXPECT_EQ(request->m_nJobPriority, 5);
    ASSERT_TRUE(request->m_bHasRecordList);
    ASSERT_TRUE(request->m_pRecordList);
    ASSERT_EQ(request->m_pRecordList->GetCount(), 2);
    auto* copy = DynamicDownCast<CStringArrayObject>(request->m_pRecordList->GetHead());
    ASSERT_NE(copy, nullptr);
    // The request must hold its own objects. The script's list belongs to the variable store, and
    // records shared between the two would be tied to its lifetime.
    EXPECT_NE(copy, records->m_objects.GetHead());
    EXPECT_EQ(copy->m_texts.GetSize(), 2);
    EXPECT_EQ(copy->m_texts.GetAt(1), "P-7");
    // The script's own list is left as it was.
    EXPECT_EQ(records->m_objects.GetCount(), 3);
    // A plain job manager takes no script requests: nothing is queued or logged, and the script
    // goes on.
    EXPECT_TRUE(Run("JOB_REQUEST,JM1,W1,L1,TRUE_REQ,ADD_HEAD,5,LOG_ON,@records"));
    EXPECT_TRUE(Run("JOB_REQUEST,JM1,W2,L2,,,0,,"));
    EXPECT_EQ(plain->GetQueuedRequestCount(), 0);
    // Covers both managers: the request to PM was sent with LOG_OFF, and the plain manager logs
    // nothing even when LOG_ON is given.
    EXPECT_TRUE(EventsOfKind("JOB_REQUEST").empty());
    EXPECT_EQ(records->m_objects.GetCount(), 3);
}

TEST_F(WorkerOwnCommandsTest, WorkerStyleCommandsAskJobManagersAndRefuseOtherDevices) {
    AddJobManager("JM1");
    AddConveyor("C1", 3.0f);
    // An empty device name is accepted here, while CHECK_SAME_WORKER_STYLE below refuses it and
    // needs a real job manager.
    EXPECT_TRUE(RunNamed("GET_WORKER_STYLE", {{"Device", ""}, {"Form1", "@form1"}, {"ExistCartFlag", "@cart"},
                                              {"Form2", "@form2"}}));
    EXPECT_EQ(Value("@cart"), "FALSE");
    EXPECT_TRUE(Run("GET_WORKER_STYLE,JM1,@form1,@cart,@form2"));
    EXPECT_EQ(Value("@cart"), "FALSE");
    EXPECT_TRUE(Run("CHECK_SAME_WORKER_STYLE,JM1,@same1,@same2"));
    EXPECT_TRUE(Run("SET_WORKER_STYLE,JM1"));
    for (const char* line : {"GET_WORKER_STYLE,C1,@a,@b,@c", "CHECK_SAME_WORKER_STYLE,,@a,@b",
                             "CHECK_SAME_WORKER_STYLE,C1,@a,@b", "SET_WORKER_STYLE,C1", "SET_WORKER_STYLE,NO_SUCH"})
        EXPECT_FALSE(Run(line)) << line;
    // Puts one job into the worker's own queue, which is what GET_RESERVE_JOB_COUNT counts; no job
    // manager is involved.
    w->QueueSnapshot(new CJobInfo);
    EXPECT_TRUE(Run("GET_RESERVE_JOB_COUNT,@reserved"));
    EXPECT_EQ(w->GetParameters().GetInt("@reserved"), 1);
}

// ---- Times, switches and log texts --------------------------------------------------------------------

TEST_F(WorkerOwnCommandsTest, HandlingTimesAreSetByPropertyAndTheSimulationTimeIsAccepted) {
    EXPECT_TRUE(Run("SET_WORKER_TIME,PICKUP_TIME,2.5"));
    EXPECT_TRUE(Run("SET_WORKER_TIME,DELIVER_TIME,4"));
    // Accepted without touching the pick time, which stays 2.5 below. It cannot be read back
    // either: GET_WORKER_TIME refuses this property, as SET_WORKER_TIME refuses WALK_TIME.
    EXPECT_TRUE(Run("SET_WORKER_TIME,PICKUP_SIMULATION_TIME,5"));
    EXPECT_FLOAT_EQ(w->GetPickTime(), 2.5f);
    EXPECT_FLOAT_EQ(w->GetDeliverTime(), 4.0f);
    EXPECT_TRUE(Run("GET_WORKER_TIME,DELIVER_TIME,@t"));
    EXPECT_FLOAT_EQ(w->GetParameters().GetFloat("@t"), 4.0f);
    EXPECT_FALSE(Run("SET_WORKER_TIME,WALK_TIME,1"));
    EXPECT_FALSE(Run("GET_WORKER_TIME,PICKUP_SIMULATION_TIME,@t"));
}

TEST_F(WorkerOwnCommandsTest, SwitchesAreSetAndTheTerminalFollowsOnAndOffInAnyCase) {
    struct Case {
        const char* value;
        int expected;
    };
    // The same worker is used throughout, so the order matters: "off", the second "on" and "OFF"
    // each start from the opposite state and must really change it.
    for (const Case& c : {Case{"ON", 1}, Case{"yes", 1}, Case{"off", 0}, Case{"on", 1}, Case{"OFF", 0}}) {
        EXPECT_TRUE(Run(std::string("HANDY_TERMINAL,") + c.value));
        EXPECT_EQ(w->GetHasHT(), c.expected) << c.value;
    }
    for (const char* line : {"SET_SIDEWAYS", "SET_BACKWAYS", "SET_KEEP_POSITION", "SET_LOCK_AT_ARRIVED",
                             "DO_NOT_HAVE_WORK_AT_PICKUP"})
        EXPECT_TRUE(Run(line)) << line;
    // This switch is kept as a bit in m_nExecFlags, while the other four have fields of their own.
    EXPECT_NE(w->m_nExecFlags & 0x04, 0);
    EXPECT_EQ(w->m_bBackways, 1);
    EXPECT_EQ(w->m_bKeepPosition, 1);
    EXPECT_EQ(w->m_bLockAtArrived, 1);
    EXPECT_EQ(w->m_bNoWorkAtPickup, 1);
    // Back-ways and keep-position belong to the running script, so they must not survive a reset
    // of the execution state.
    w->ResetExecutionState();
    EXPECT_EQ(w->m_bBackways, 0);
    EXPECT_EQ(w->m_bKeepPosition, 0);
}

TEST_F(WorkerOwnCommandsTest, LogTextsCarryTheCurrentPlaceWhenTheCommandRuns) {
    // The place is added as the last field when the command runs. It is changed to DOCK halfway
    // through, and the commands after that carry the new name.
    w->SetCurrentPlace("JM1");
    EXPECT_TRUE(Run("SET_LOG_AT_STARTPOINT,7,Start"));
    EXPECT_EQ(w->m_strTimeLogLine, "7,Start,JM1");
    // Fills both log lines in one go and replaces the start text set before. The arrival command
    // further down writes to the second line.
    EXPECT_TRUE(Run("SET_LOG_AT_START_AND_ARRIVED,1,Go,2,There"));
    EXPECT_EQ(w->m_strTimeLogLine, "1,Go,JM1");
    EXPECT_EQ(w->m_strTimeLogLine2, "2,There,JM1");
    w->SetCurrentPlace("DOCK");
    EXPECT_TRUE(Run("SET_LOG_AT_ARRIVEDPOINT,3,Here"));
    EXPECT_EQ(w->m_strTimeLogLine2, "3,Here,DOCK");
    EXPECT_TRUE(Run("SET_LOG_AT_MISSING_PRODUCT,4,Short"));
    EXPECT_EQ(w->m_strMissingProductLog, "4,Short,DOCK");
    EXPECT_TRUE(Run("SET_LOG_AT_ENTRANCE,5,In,6,Out"));
    EXPECT_EQ(w->m_strEntranceLog, "5,In,DOCK");
    EXPECT_EQ(w->m_strEntranceLog2, "6,Out,DOCK");
}

TEST_F(WorkerOwnCommandsTest, ShipAndArriveReportsAddTheSelectedPiecesToTheirTotals) {
    // The reports take their amount from this field and not from an argument. Two ship reports add
    // 6 + 6 = 12 to counter 1, and one arrival adds 6 to counter 0.
    w->m_nSelectedLoadPieces = 6;
    EXPECT_TRUE(Run("REPORT_SHIP_DONE"));
    EXPECT_TRUE(Run("REPORT_SHIP_DONE"));
    EXPECT_TRUE(Run("REPORT_ARRIVE_DONE"));
    EXPECT_EQ(doc.GetProgressCounter(1).count, 12);
    EXPECT_EQ(doc.GetProgressCounter(0).count, 6);
}

}  // namespace
