// Every serialisable class of the program against the schema its record is written with: the
// schema number and whether the class reads other schemas of itself (the versionable flag). A
// class declared otherwise would refuse the records that other writers of the format store.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fw/Object.h"
#include "fw/RuntimeClassTable.h"

namespace {

// How strictly a row is checked. The first test compares a row's flag with just two of these
// values, kNotGiven and kClear, so kSet and kUnstated lead to the same check and differ only in
// what they tell the reader of the table. A further value added here would be treated as
// versionable until the test handles it.
enum class Flag {
    // The class must have the VERSIONABLE_SCHEMA bit in m_wSchema besides the right number.
    kSet,       // versionable
    // The bit must be absent: a class with the right number but with the bit set still fails.
    kClear,     // exactly the one schema
    // Checked just as kSet is. A row such as CJobInfo, 1, kUnstated passes only when the class is
    // declared with schema 1 and the versionable bit.
    kUnstated,  // the number alone: such classes carry the flag, so that they read every stored schema
    // Neither number nor bit is compared, but the class must still be registered, serialisable and
    // creatable by name, and the row still counts as an entry for the test that looks for unlisted
    // classes.
    kNotGiven,  // no schema fixed for the class: it keeps what it has
};

// Filler for the number column of kNotGiven rows. It is never compared, because the test leaves
// such a row before it looks at the number. Paired with another flag it would be taken as a real
// schema, since it fits in the 16 bits that the comparison keeps.
constexpr unsigned kNoSchemaGiven = 0xFFFFu;

// One expected class. Rows are filled by position, so the order of the fields is part of the
// table's format.
struct SchemaRow {
    // The key for both directions: the registry is searched for it, and registered names are
    // compared with it as text. It must therefore be spelt exactly as the class is registered, odd
    // capitals included (CGLStockIOpoint, CGLAGVcontroller).
    const char* name;
    // The bare number, without the versionable bit. It is compared with the low 16 bits of
    // m_wSchema, so a value above 0xFFFF could never match.
    unsigned schema;
    // Says whether the number counts at all and which state of the versionable bit is wanted.
    Flag flag;
};

// A new serialisable class needs a row here, or a name in kTestClasses if a test declares it;
// otherwise EverySerialisableClassIsInTheTable fails. A row whose class is removed or renamed
// fails the other test. Zero is a real schema here (CLocationSortData), so a class without a fixed
// number is marked by kNotGiven and not by 0. The tests don't depend on the order of the rows; it
// only sets the order in which mismatches are reported.
const SchemaRow kSchemas[] = {
    {"C3DFaceListEntry", 1, Flag::kSet},
    {"CAccelMotion", 1, Flag::kSet},
    {"CAccelMotionValues", 1, Flag::kSet},
    {"CAnchorTable", 1, Flag::kSet},
    {"CArcListEntry", 1, Flag::kSet},
    {"CAutoWHLocation", 1, Flag::kSet},
    {"CAutoWarehouseEntryData", 1, Flag::kUnstated},
    {"CAutoWarehouseEntryPalletProductInfo", 1, Flag::kSet},
    {"CBatchDeviceExpr", 2, Flag::kUnstated},
    {"CBatchDeviceExprObj", 2, Flag::kUnstated},
    {"CBatchDeviceExprTerm", 2, Flag::kUnstated},
    {"CBatchDeviceNextInf", 2, Flag::kUnstated},
    {"CBatchDeviceSchedInfo", kNoSchemaGiven, Flag::kNotGiven},
    {"CBatchFileReader", 1, Flag::kSet},
    {"CBmfGraphic", 1, Flag::kSet},
    {"CDWordArray", kNoSchemaGiven, Flag::kNotGiven},
    {"CDXFDataEntry", 1, Flag::kSet},
    {"CDXFFileEntry", 1, Flag::kSet},
    {"CDXFGraphics", 1, Flag::kSet},
    {"CDeliveryInfo", 1, Flag::kSet},
    {"CDib", 1, Flag::kSet},
    {"CDigitalPickingSystem", 1, Flag::kSet},
    {"CDummyBox", 1, Flag::kSet},
    {"CEllipseListEntry", 1, Flag::kSet},
    {"CFloatPtrCargo", 1, Flag::kSet},
    {"CFloatPtrList", 1, Flag::kSet},
    {"CGL3DSGraphic", 2, Flag::kSet},
    {"CGL3DText", 1, Flag::kSet},
    {"CGLAGVcontroller", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLAnchorPoint", 1, Flag::kSet},
    {"CGLAnimateMan", 1, Flag::kSet},
    {"CGLAnimateMan2", 1, Flag::kSet},
    {"CGLAnimateMan3", 1, Flag::kSet},
    {"CGLAutoWareHouseSIM", 1, Flag::kSet},
    {"CGLAutowarehouseShippingPickingJM", 1, Flag::kClear},
    {"CGLBarcodeInfoConverter", 1, Flag::kSet},
    {"CGLBarcodeReader", 1, Flag::kSet},
    {"CGLBatchDevice", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLBatchDeviceManager", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLBatchOperator", 2, Flag::kSet},
    {"CGLBatchOperatorInfo", 2, Flag::kSet},
    {"CGLBmfGraphicDevice", 1, Flag::kSet},
    {"CGLBox", 1, Flag::kSet},
    {"CGLBoxOfCarton", 1, Flag::kSet},
    {"CGLBrelMultiCrane", 1, Flag::kSet},
    {"CGLBypassPickingJM", 1, Flag::kSet},
    {"CGLCageInput", 1, Flag::kSet},
    {"CGLCageOutput", 1, Flag::kSet},
    {"CGLCageStation", 1, Flag::kSet},
    {"CGLCageStation2", 1, Flag::kSet},
    {"CGLCamera", 1, Flag::kSet},
    {"CGLCameraGate", 1, Flag::kSet},
    {"CGLCar", 1, Flag::kSet},
    {"CGLCarTrackBase", 1, Flag::kSet},
    {"CGLCargoCartSource", 1, Flag::kSet},
    {"CGLCarrousel", 1, Flag::kSet},
    {"CGLCart", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLCartonSource", 3, Flag::kSet},
    {"CGLColumn", 1, Flag::kSet},
    {"CGLCommunicationManager", 1, Flag::kSet},
    {"CGLCompactSorter", 1, Flag::kSet},
    {"CGLCone", 1, Flag::kSet},
    {"CGLConveyer", 2, Flag::kSet},
    {"CGLConveyer2", 1, Flag::kSet},
    {"CGLConveyerBlock", 1, Flag::kSet},
    {"CGLCrane", 2, Flag::kSet},
    {"CGLCrossConveyer", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLCrossConveyer2", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLCube", 1, Flag::kSet},
    {"CGLDXFElement", 1, Flag::kSet},
    {"CGLDXFTranslater", 1, Flag::kSet},
    {"CGLDanDumi", 1, Flag::kSet},
    {"CGLDandumiStock", 1, Flag::kSet},
    {"CGLDandumiVirtualRack", 1, Flag::kSet},
    {"CGLDePalletizingStation", 2, Flag::kSet},
    {"CGLDePalletizingStation2", 1, Flag::kSet},
    {"CGLDecisionPointCarTrack", 1, Flag::kSet},
    {"CGLDecisionPointCarTrack3", 1, Flag::kSet},
    {"CGLDecisionPointConveyer", 4, Flag::kSet},
    {"CGLDecisionPointConveyer3", 6, Flag::kSet},
    {"CGLDenpyouKanriMgr", 1, Flag::kSet},
    {"CGLDownCurveCompactSorter", 1, Flag::kSet},
    {"CGLDummyElement", 1, Flag::kSet},
    {"CGLEditLocationArrow", 1, Flag::kSet},
    {"CGLEditLocationBox", 1, Flag::kSet},
    {"CGLElement", 1, Flag::kSet},
    {"CGLElevator", 2, Flag::kSet},
    {"CGLElevator2", 2, Flag::kSet},
    {"CGLElevator3", 2, Flag::kSet},
    {"CGLElevator4", 2, Flag::kSet},
    {"CGLElevatorShippingDeliveryJM", 1, Flag::kClear},
    {"CGLEntryDecisionPoint", 1, Flag::kSet},
    {"CGLEntryPalletizeJM", 1, Flag::kClear},
    {"CGLEntryPalletizeStation", 1, Flag::kClear},
    {"CGLFerrowKarioki", 1, Flag::kSet},
    {"CGLFlowController", 1, Flag::kSet},
    {"CGLFlowRack", 1, Flag::kClear},
    {"CGLFractionPalletRackShippingJM", 1, Flag::kClear},
    {"CGLFromFilePartSource", 1, Flag::kSet},
    {"CGLGroup", 1, Flag::kSet},
    {"CGLHTCommManager", 1, Flag::kSet},
    {"CGLHandyTerminalMan", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLHoistCrane", 1, Flag::kSet},
    {"CGLHojyuuFusokuJRRouter", 1, Flag::kSet},
    {"CGLIOSection", 1, Flag::kSet},
    {"CGLIOSection2", 1, Flag::kSet},
    {"CGLIOSection3", 1, Flag::kSet},
    {"CGLInTrack", 1, Flag::kClear},
    {"CGLInputSection", 1, Flag::kSet},
    {"CGLInsertBelt", 1, Flag::kSet},
    {"CGLInsertSectionForConveyer", 1, Flag::kSet},
    {"CGLInstructionListMan", 1, Flag::kSet},
    {"CGLIntellPointRule", 3, Flag::kSet},
    {"CGLIntellPointRuleTerm", 2, Flag::kClear},
    {"CGLIntelligentDevice2", 1, Flag::kSet},
    {"CGLIntelligentPoint", 6, Flag::kSet},
    {"CGLJobManager", 1, Flag::kSet},
    {"CGLJobRequestRouter", 1, Flag::kSet},
    {"CGLKVTPackStation", 1, Flag::kUnstated},
    {"CGLKVTSorterController", 1, Flag::kUnstated},
    {"CGLKVTTerminal", 1, Flag::kClear},
    {"CGLKarioki", 1, Flag::kClear},
    {"CGLKenpinKonpouJM", 1, Flag::kClear},
    {"CGLLRMergeConveyer", 1, Flag::kSet},
    {"CGLLeftCurveCarTrackBase", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLLeftCurveCompactSorter", 1, Flag::kSet},
    {"CGLLeftDecisionPointCarTrack", 1, Flag::kSet},
    {"CGLLeftDecisionPointConveyer", 6, Flag::kSet},
    {"CGLLeftTurnConveyer", 1, Flag::kSet},
    {"CGLLeftTurnCurveConveyer", 1, Flag::kClear},
    {"CGLLifter", 1, Flag::kSet},
    {"CGLLifterIOPoint", 1, Flag::kSet},
    {"CGLLinearTrack", 1, Flag::kSet},
    {"CGLLinearTrackSystem", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLMan", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLMasterBatchController", 1, Flag::kSet},
    {"CGLMergeConveyer", 1, Flag::kSet},
    {"CGLMessageDevice", 2, Flag::kSet},
    {"CGLMovableRack", 1, Flag::kSet},
    {"CGLMovableStock", 1, Flag::kSet},
    {"CGLMultiCrane", 1, Flag::kSet},
    {"CGLNizumiDevice", 1, Flag::kSet},
    {"CGLNykaTrack", 1, Flag::kClear},
    {"CGLNyuuShukkoMgr", 1, Flag::kSet},
    {"CGLOrderScheduler", 1, Flag::kSet},
    {"CGLOricon", 1, Flag::kSet},
    {"CGLOriconSource", 2, Flag::kSet},
    {"CGLOriconSourceBlender", 1, Flag::kUnstated},
    {"CGLOutputSection", 1, Flag::kSet},
    {"CGLPalDepalSectionConveyer", 1, Flag::kSet},
    {"CGLPallet", 1, Flag::kClear},
    {"CGLPalletIDManager", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLPalletOfBara", 1, Flag::kUnstated},
    {"CGLPalletOfBaraSource", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLPalletSource", 1, Flag::kSet},
    {"CGLPalletizingStation", 1, Flag::kSet},
    {"CGLPalletizingStation2", 1, Flag::kSet},
    {"CGLPartSink", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLPartSource", 1, Flag::kClear},
    {"CGLPartStore", 1, Flag::kSet},
    {"CGLPartTurn", 1, Flag::kSet},
    {"CGLPickingCart", 1, Flag::kClear},
    {"CGLPickingHojyuuJM", 1, Flag::kSet},
    {"CGLPickingJobRequestRouter", 2, Flag::kSet},
    {"CGLPickingPatternCatalogue", 1, Flag::kUnstated},
    {"CGLPickupCheckDevice", 1, Flag::kUnstated},
    {"CGLPositionMover", 1, Flag::kUnstated},
    {"CGLPowerControler", 1, Flag::kSet},
    {"CGLPrism", 1, Flag::kSet},
    {"CGLPyramid", 1, Flag::kSet},
    {"CGLRack", 1, Flag::kSet},
    {"CGLRemovePalletizePalletJM", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLReservationAgent", 1, Flag::kClear},
    {"CGLReserver", 2, Flag::kSet},
    {"CGLRightCurveCarTrackBase", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLRightCurveCompactSorter", 1, Flag::kSet},
    {"CGLRightDecisionPointCarTrack", 1, Flag::kSet},
    {"CGLRightTurnConveyer", 1, Flag::kSet},
    {"CGLRightTurnCurveConveyer", 1, Flag::kSet},
    {"CGLRobot", 2, Flag::kSet},
    {"CGLRobot2", 2, Flag::kSet},
    {"CGLRobot3", 1, Flag::kSet},
    {"CGLRoundRobinDeliveryDevice", 1, Flag::kUnstated},
    {"CGLSatFCrane", 1, Flag::kSet},
    {"CGLSectionConveyer", 1, Flag::kSet},
    {"CGLShippingController", 1, Flag::kSet},
    {"CGLShippingMgr", 1, Flag::kSet},
    {"CGLShkaTrack", 1, Flag::kClear},
    {"CGLShootConveyer", 2, Flag::kSet},
    {"CGLShootShiwake", 1, Flag::kSet},
    {"CGLSorterInputSection", 1, Flag::kSet},
    {"CGLSorterOutputSection", 1, Flag::kSet},
    {"CGLSpecialPartSource", 1, Flag::kUnstated},
    {"CGLSphere", 2, Flag::kSet},
    {"CGLStock", 1, Flag::kSet},
    {"CGLStockIOpoint", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLStockOfFlowRack", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLStockPalletManager", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLStraightStairway", 2, Flag::kUnstated},
    {"CGLSupplyPalletJM", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLTaskMaster", 1, Flag::kUnstated},
    {"CGLTimerCounter", 1, Flag::kClear},
    {"CGLTrackRobot", 1, Flag::kSet},
    {"CGLTraverser", 1, Flag::kSet},
    {"CGLTraverser2", 1, Flag::kSet},
    {"CGLTray", 1, Flag::kSet},
    {"CGLTurnCurveConveyer", 1, Flag::kSet},
    {"CGLTurnTable", 1, Flag::kSet},
    {"CGLUpCurveCompactSorter", 1, Flag::kSet},
    {"CGLVerticalCompactSorter", 1, Flag::kSet},
    {"CGLWarehousingWithPalletJM", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLWorkRecorder", 1, Flag::kSet},
    {"CGLWorkerSetupManager", kNoSchemaGiven, Flag::kNotGiven},
    {"CGLZoneManager", 1, Flag::kUnstated},
    {"CGeneralOperationRateCalc", 1, Flag::kSet},
    {"CGeneralOperationRateCalcValue", 1, Flag::kSet},
    {"CGotoAction", 1, Flag::kSet},
    {"CGroupInfoEntry", 1, Flag::kSet},
    {"CHikiDataListEntry", 1, Flag::kSet},
    {"CHikiKepnInfo", 1, Flag::kSet},
    {"CInOutputSectionCommon", 1, Flag::kSet},
    {"CInTrackScheduleInfo", 1, Flag::kClear},
    {"CJobInfo", 1, Flag::kUnstated},
    {"CJobRequestTypeInfo", 1, Flag::kUnstated},
    {"CKariokiArrange", 1, Flag::kSet},
    {"CKariokiJobRequestTable", 1, Flag::kUnstated},
    {"CKariokiOriconReturnTable", 1, Flag::kUnstated},
    {"CLabelData", 1, Flag::kSet},
    {"CLabelDataTemp", 1, Flag::kSet},
    {"CLabelInfo", 1, Flag::kSet},
    {"CLabelInfoOfOneHome", 1, Flag::kSet},
    {"CLabelInfoOfOneLabel", 1, Flag::kSet},
    {"CLabelInfoOfOneProduct", 1, Flag::kSet},
    {"CLineListEntry", 1, Flag::kSet},
    {"CLinkInfo", 1, Flag::kUnstated},
    {"CLocTable", 1, Flag::kSet},
    {"CLocalMatrixCalculator", 1, Flag::kSet},
    {"CLocationSortData", 0, Flag::kSet},
    {"CLocationSortItem", kNoSchemaGiven, Flag::kNotGiven},
    {"CMachineProcess", 1, Flag::kSet},
    {"CManDeviceEntry", 1, Flag::kUnstated},
    {"CManFloorMoveManager", 1, Flag::kSet},
    {"CManFloorMoveManagerData", 1, Flag::kSet},
    {"CMapStringToOb", kNoSchemaGiven, Flag::kNotGiven},
    {"CMapStringToString", kNoSchemaGiven, Flag::kNotGiven},
    {"CMessage", 2, Flag::kSet},
    {"CMessageReportCondition", 1, Flag::kUnstated},
    {"CMissingProductInfo", 1, Flag::kSet},
    {"CObArray", kNoSchemaGiven, Flag::kNotGiven},
    {"CObList", kNoSchemaGiven, Flag::kNotGiven},
    {"COrderData", 1, Flag::kSet},
    {"COrderFileDB", 1, Flag::kSet},
    {"COrderInfo", 1, Flag::kSet},
    {"COrderListAttr", 1, Flag::kSet},
    {"COrderSection", 1, Flag::kSet},
    {"COutLabel", 1, Flag::kSet},
    {"CPalletInfo", 1, Flag::kSet},
    {"CPalletProductsLinkInfo", 1, Flag::kSet},
    {"CParametersOfILM", 1, Flag::kUnstated},
    {"CPatternCaseEntry", kNoSchemaGiven, Flag::kNotGiven},
    {"CPatternLine", kNoSchemaGiven, Flag::kNotGiven},
    {"CPickingInfo", 1, Flag::kSet},
    {"CPickingPattern", kNoSchemaGiven, Flag::kNotGiven},
    {"CPickingPatternInfo", 1, Flag::kSet},
    {"CPickingPatternSectionInfo", 1, Flag::kSet},
    {"CPickingResultInfo", 1, Flag::kSet},
    {"CPickingReturnInfo", 1, Flag::kSet},
    {"CPointListClimbAction", 1, Flag::kSet},
    {"CPolygonListEntry", 1, Flag::kSet},
    {"CPolylineListEntry", 1, Flag::kSet},
    {"CPradolAutoWH", 2, Flag::kUnstated},
    {"CPradolAutoWHController", 1, Flag::kUnstated},
    {"CPradolBox", 1, Flag::kUnstated},
    {"CPradolCarTrackController", 1, Flag::kUnstated},
    {"CPradolController", 1, Flag::kSet},
    {"CPradolControllerBase", 1, Flag::kSet},
    {"CPradolDPController", 1, Flag::kSet},
    {"CPradolDummyBox", 1, Flag::kSet},
    {"CPradolDummyPallet", 1, Flag::kSet},
    {"CPradolFactoryController", 1, Flag::kUnstated},
    {"CPradolFloorController", 1, Flag::kUnstated},
    {"CPradolHiraokiController", 1, Flag::kUnstated},
    {"CPradolHotenController", 1, Flag::kUnstated},
    {"CPradolMovableStock", kNoSchemaGiven, Flag::kNotGiven},
    {"CPradolPallet", 1, Flag::kUnstated},
    {"CPradolPickingController", 1, Flag::kSet},
    {"CPradolPickingController2", 1, Flag::kSet},
    {"CPradolStock", 1, Flag::kSet},
    {"CPradolStockController", 1, Flag::kUnstated},
    {"CPradolWorkController", 1, Flag::kUnstated},
    {"CProductAmountInfo", 1, Flag::kSet},
    {"CProductLabel", 1, Flag::kSet},
    {"CProductMaster", 1, Flag::kSet},
    {"CProductMasterDB", 1, Flag::kSet},
    {"CRoundRobinList", 1, Flag::kSet},
    {"CShkaDataTemp", 1, Flag::kSet},
    {"CShkaSijiData", 1, Flag::kSet},
    {"CShkoConv", 1, Flag::kSet},
    {"CShkoDataInfo", 1, Flag::kSet},
    {"CShkoDataListEntry", 1, Flag::kSet},
    {"CShkoStation", 1, Flag::kSet},
    {"CStringArray", kNoSchemaGiven, Flag::kNotGiven},
    {"CStringList", kNoSchemaGiven, Flag::kNotGiven},
    {"CStringToStringListJMTable", 1, Flag::kSet},
    {"CThreeDDetailInfo", 1, Flag::kClear},
    {"CTimer", 1, Flag::kSet},
    {"CTraceListEntry", 1, Flag::kSet},
    {"CTrackInfoDB", 1, Flag::kSet},
    {"CVarnameToTypeAndValue", 1, Flag::kUnstated},
    {"CVect3f", 1, Flag::kSet},
    {"CVertex", 1, Flag::kSet},
    {"CViewPoint", 1, Flag::kSet},
    {"CVirtualZaikoInfo", 1, Flag::kUnstated},
    {"CWareHouseInfo", 1, Flag::kUnstated},
    {"CXYZPointForClimb", 1, Flag::kSet},
    {"CYRotateAction", 1, Flag::kSet},
    {"CZaikoTable", 1, Flag::kUnstated},
    {"InTrackInfo", 1, Flag::kClear},
};

// Classes that the tests themselves declare.
const std::set<std::string> kTestClasses = {"CTestRecord", "CVersioned", "CAfterCreateCounter"};

// Puts a class's declared schema into words for the failure message, for example "2 versionable"
// or just "2". It dereferences rc at once, so the caller must have ruled out null first.
std::string Describe(const CRuntimeClass* rc) {
    // m_wSchema carries the number and the versionable bit in one value, so the mask takes out the
    // number before it is printed. The parentheses around the conditional are needed because +
    // binds tighter than ?:, and without them the joined string would become the condition.
    return std::to_string(rc->m_wSchema & 0xFFFFu) + ((rc->m_wSchema & VERSIONABLE_SCHEMA) ? " versionable" : "");
}

// Goes from the table to the registry: each row is looked up by name and its class compared with
// what the row expects. The next test goes the other way, and both are needed, since this one
// can't notice a class that has no row.
TEST(RuntimeClassTable, EveryClassCarriesItsRecordSchema) {
    // Mismatches are gathered and checked once after the loop, so that a single run names every
    // wrong class instead of the first one only.
    std::vector<std::string> wrong;
    for (const SchemaRow& row : kSchemas) {
        // The lookup goes by name, the same key a stored file gives, and the result can be null
        // when nothing is registered under it.
        const CRuntimeClass* rc = CRuntimeClass::FromName(row.name);
        // The null test must come first, as the other two operands dereference rc. A class without
        // a create function is refused as well: a reader that has only the name from a file could
        // not make the object.
        if (!rc || !rc->IsSerializable() || !rc->m_pfnCreateObject) {
            wrong.push_back(std::string(row.name) + ": not a serialisable class that can be created by name");
            // Needed for more than skipping: rc may be null here, and the lines below dereference
            // it.
            continue;
        }
        // Stands after the registration check on purpose of order: a row such as CObList must
        // still name a creatable class, and only its number and bit go unchecked.
        if (row.flag == Flag::kNotGiven) continue;
        const bool versionable = (rc->m_wSchema & VERSIONABLE_SCHEMA) != 0;
        // True for kSet and kUnstated alike; kNotGiven can't get this far.
        const bool wantVersionable = row.flag != Flag::kClear;
        // Number and bit must both agree, and a row that is wrong in both still yields one
        // message. Take CGLIntellPointRuleTerm with 2 and kClear: a class declared as plain 2
        // passes, while 2 with the bit set is reported as "declared 2 versionable, its record has
        // 2".
        if ((rc->m_wSchema & 0xFFFFu) != row.schema || versionable != wantVersionable)
            wrong.push_back(std::string(row.name) + ": declared " + Describe(rc) + ", its record has " +
                            std::to_string(row.schema) + (wantVersionable ? " versionable" : ""));
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

// Goes from the registry to the table and reports serialisable classes that have no row, so that a
// new class can't escape the schema check unnoticed.
TEST(RuntimeClassTable, EverySerialisableClassIsInTheTable) {
    // Holds std::string and not const char*, so that names are compared by their text; a set of
    // pointers would compare addresses.
    std::set<std::string> listed;
    // Rows marked kNotGiven go in too: being listed is enough here, whether or not a schema is
    // fixed.
    for (const SchemaRow& row : kSchemas) listed.insert(row.name);
    std::vector<std::string> missing;
    // Classes that aren't serialisable are passed over, as they need no record schema. The names
    // in kTestClasses are the only other exception.
    for (const CRuntimeClass* rc : fw::ListRuntimeClasses())
        if (rc->IsSerializable() && !listed.count(rc->m_lpszClassName) && !kTestClasses.count(rc->m_lpszClassName))
            missing.push_back(rc->m_lpszClassName);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

} // namespace

namespace {

// Two classes registered under one name: a file names the class, so only one of them is made when
// it is read, whichever registered last.
TEST(RuntimeClassTable, NoTwoClassesShareAName) {
    // The two tests above can't see such a clash: a lookup by name gives a single class, and both
    // classes of a clashing pair would find the same name in the table. There is no list of
    // exceptions here, so a clash that involves a test's own class fails as well if it is
    // returned.
    const std::vector<std::string> twice = fw::ListClassNameClashes();
    EXPECT_TRUE(twice.empty()) << ::testing::PrintToString(twice);
}

}  // namespace
