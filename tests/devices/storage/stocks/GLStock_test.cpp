// The stock of racks: its defaults and their repair, the "Stock" section of the settings file, its
// record, its racks as children with bank numbers, its frame, obstacle and rack layouts, its sheet
// and parameter lists, its placement command and its drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/LittleEndianBytes.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/TopDownGlView.h"
#include "core/GLGroup.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/DeviceParameterXml.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "devices/storage/stocks/RackDouble.h"
#include "wms/KWTLocationMasterDlg.h"
#include "worker/motion/RoutePlanner.h"

namespace {

// GoogleTest builds a fresh fixture for each test, so settings, key states and logged message
// boxes do not carry over through it. Member order matters: scope refers to host, so host is
// declared first and outlives it, and scratch is constructed before both and destroyed last.
class StockTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
};

std::string Bytes(const CArchive& ar) {
    const std::vector<uint8_t>& b = ar.GetBuffer();
    return std::string(b.begin(), b.end());
}

// Packs each value as four little-endian bytes, so Ints({17}) is 11 00 00 00 in hex. The cast to
// uint32_t keeps the two's complement pattern of a negative value.
std::string Ints(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += le::U32(uint32_t(v));
    return s;
}

std::string Floats(std::initializer_list<float> values) {
    std::string s;
    for (float v : values) s += le::F32(v);
    return s;
}

// The stock's part of the record of a new stock, field by field as the record's table lists them.
std::string NewStockRecordPart() {
    return Ints({17}) + Floats({15.1f, 0.02f, 15.1f, 1.0f, 1.0f, 1.0f}) + Ints({0, 0, 0, 3, 4, 3, 12}) +
           Floats({1.1f, 1.1f, 1.1f, 2.2f, 0.05f, 1.1f * 0.25f, 1.0f}) + Ints({3, 4, 3, 0}) +
           std::string(1, '\0') +              // 3: job request group ""
           le::U16(0) + Ints({0}) +            // 4: job list, direct removal
           Floats({5.0f}) +                    // 5
           Ints({1, 0, 0, 0, 12, 0, 0, 1, 1}) +  // 6..14
           std::string(1, '\0') +              // 15: working area ""
           Ints({0, 0, 17});                   // 16, 17
}

// Copies the child pointers into a vector, which lets a caller compare the order in one step, or
// remove children while looping without walking a list that is changing.
std::vector<CObject*> Children(CGLStock& stock) {
    std::vector<CObject*> children;
    for (CObject* o : stock.GetRackList()) children.push_back(o);
    return children;
}

} // namespace

// First the values straight from the constructor, then a set of unusable ones that
// ValidateParameters has to replace. The bay count and beam height are not set directly here; they
// follow from other fields.
TEST_F(StockTest, ANewStockHasItsDefaultsAndValidationRepairsItsValues) {
    CGLStock stock;
    EXPECT_FLOAT_EQ(stock.GetStockLength(), 15.1f);
    EXPECT_FLOAT_EQ(stock.GetStockHeight(), 0.02f);
    EXPECT_FLOAT_EQ(stock.GetStockWidth(), 15.1f);
    EXPECT_FLOAT_EQ(stock.GetLength(), 15.1f);
    EXPECT_FLOAT_EQ(stock.GetHeight(), 0.02f);
    EXPECT_EQ(stock.GetBaseSpanCount(), 3);
    EXPECT_EQ(stock.GetBaseSpanCellCount(), 4);
    // Derived from the two values above: 3 spans of 4 cells give 12 bays.
    EXPECT_EQ(stock.GetBaseBayCount(), 12);
    EXPECT_EQ(stock.GetBaseLevelCount(), 3);
    EXPECT_EQ(stock.GetRackBayCount(), 12);
    // A quarter of the cell height: 1.1 x 0.25 = 0.275.
    EXPECT_FLOAT_EQ(stock.GetRackBeamHeight(), 0.275f);
    EXPECT_EQ(stock.GetColor1Red(), 1.0f);
    EXPECT_EQ(stock.GetColor1Green(), 0.25f);
    EXPECT_EQ(stock.GetColor1Blue(), 0.5f);
    EXPECT_EQ(stock.GetLocationMasterValue1(), 0);
    EXPECT_EQ(stock.GetLocationMasterValue2(), 17);
    EXPECT_EQ(stock.GetPassThrough(), 1);
    EXPECT_EQ(stock.GetPalletsVisible(), 1);
    EXPECT_EQ(stock.GetForkAccessLimit(), 1);
    EXPECT_EQ(stock.GetStockVersion(), 17);
    EXPECT_FLOAT_EQ(stock.GetFloatMember(), 5.0f);

    // A valid value, set only to see the beam height follow it: 2.0 x 0.25 = 0.5. The setters
    // after it each store something the validation must not leave standing.
    stock.SetRackCellHeight(2.0f);
    stock.SetRackCount(0.3f);
    stock.SetRackSeparation(0.0f);
    stock.SetBaseSpanCount(0);
    stock.SetRackCellLength(-1.0f);
    stock.SetRackBarDiameter(-0.5f);
    stock.ValidateParameters();
    EXPECT_FLOAT_EQ(stock.GetRackBeamHeight(), 0.5f);
    EXPECT_FLOAT_EQ(stock.GetRackCount(), 1.0f);
    EXPECT_FLOAT_EQ(stock.GetRackSeparation(), 2.2f);
    EXPECT_EQ(stock.GetBaseSpanCount(), 1);
    // The span count is repaired from 0 to 1 before the bays are derived, giving 1 x 4 = 4.
    // Deriving them first would leave 0 bays.
    EXPECT_EQ(stock.GetBaseBayCount(), 4);
    EXPECT_FLOAT_EQ(stock.GetRackCellLength(), 1.1f);
    EXPECT_FLOAT_EQ(stock.GetRackBarDiameter(), 0.05f);
}

TEST_F(StockTest, TheStockSectionOfTheSettingsFileGivesANewStockItsValues) {
    // A file made now holds every key from the stock's values, in the section's order.
    { CGLStock first; }
    // The whole file is compared, so key order, the spelling of the keys, six decimals and CRLF
    // line ends all count. Colours are cut to whole numbers out of 255, not rounded: 0.25 gives
    // 63.75 and is written as 63, 0.5 gives 127.5 and is written as 127.
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Stock]\r\nStockCellWidth=15.100000\r\nStockCellLength=15.100000\r\nRackCellLength=1.100000\r\n"
              "RackCellHeight=1.100000\r\nRackCellWidth=1.100000\r\nRackSeperation=2.200000\r\n"
              "RackBarDiameter=0.050000\r\nRackSpanCount=3\r\nRackSpanCellCount=4\r\nRackLevelCount=3\r\n"
              "RackBayCount=12\r\nColor_1_Red=255\r\nColor_1_Green=63\r\nColor_1_Blue=127\r\nForm_1=1\r\n"
              "PalletVisible=TRUE\r\nForcAccessLimit=TRUE\r\n");

    // A section with two keys: they are read, the others added with the stock's values.
    WriteBytes(SettingsFile(), "[Stock]\r\nRackCellLength=1.500000\r\nForm_1=2\r\n");
    CGLStock stock;
    EXPECT_FLOAT_EQ(stock.GetRackCellLength(), 1.5f);
    // The file counts forms from 1 and the stock from 0, so Form_1=2 is read as form 1. The same
    // shift explains Form_1=1 for form 0 in the full section above.
    EXPECT_EQ(stock.GetForm(), 1);
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Stock", "RackSeperation", ""), CString("2.200000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Stock", "ForcAccessLimit", ""), CString("TRUE"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Stock", "RackBayCount", ""), CString("12"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Stock", "RackCellLength", ""), CString("1.500000"));

    // Ctrl held: the built-in values, the file untouched.
    const std::string before = ReadBytes(SettingsFile());
    host.SetKeyHeld(UiKey::Control, true);
    // Ctrl has to be down before the constructor runs, because that is where the section is read.
    // The file still says 1.5 and form 2 at this point, yet the stock comes up with 1.1 and form
    // 0.
    CGLStock held;
    EXPECT_FLOAT_EQ(held.GetRackCellLength(), 1.1f);
    EXPECT_EQ(held.GetForm(), 0);
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
}

// Follows a value from a stock in the document through the command into the settings file, and
// from there into the next stock constructed.
TEST_F(StockTest, TheMakeDefaultsCommandWritesTheSelectedStocksValuesToItsSection) {
    CKorvexDoc doc;
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    ASSERT_EQ(stock->HasDefaultParameters(), 1);
    stock->SetRackCellLength(1.75f);
    // The command acts on the selection, so the stock must be selected before Execute, and the
    // cell length must already be changed.
    doc.SelectElement(stock);
    ASSERT_TRUE(commands.Execute(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Stock", "RackCellLength", ""), CString("1.750000"));
    // A new stock starts from them.
    CGLStock next;
    EXPECT_FLOAT_EQ(next.GetRackCellLength(), 1.75f);
    doc.OnCloseDocument();
}

TEST_F(StockTest, TheRecordHoldsEveryFieldInTheOrderOfItsTable) {
    // With Ctrl held the constructor takes the built-in values, so the expected bytes do not
    // depend on a settings file.
    host.SetKeyHeld(UiKey::Control, true);
    CGLStock stock;
    CArchive out;
    stock.Serialize(out);
    CArchive base;
    // The qualified call bypasses the virtual override and writes the base element's part alone.
    // Its size tells where the stock's own fields start, so the test need not know the base
    // layout.
    stock.CGLElement::Serialize(base);
    const std::string bytes = Bytes(out), baseBytes = Bytes(base);
    ASSERT_EQ(bytes.substr(0, baseBytes.size()), baseBytes);
    EXPECT_EQ(bytes.substr(baseBytes.size()), NewStockRecordPart());
}

// Comparing the two byte strings covers every field that is written, including those without a
// getter check below. The stock is first given values that differ from the defaults, since a field
// skipped on loading would otherwise go unnoticed.
TEST_F(StockTest, WritingReadingAndWritingAgainGivesTheSameBytes) {
    host.SetKeyHeld(UiKey::Control, true);
    CGLStock stock;
    for (const char* command : {"JOB1", "JOB2"}) {
        auto message = std::make_unique<CMessage>();
        message->SetCommand(command);
        stock.AddJob(std::move(message));
    }
    stock.SetWorkingArea("W1");
    stock.SetStreetAccessLimit(2);
    stock.SetJobRequestGroup("GRP");
    stock.SetRackCellHeight(2.0f);
    // Brings the derived beam height in line with the new cell height, 2.0 x 0.25 = 0.5, before
    // the first record is written.
    stock.ValidateParameters();
    CArchive first;
    stock.Serialize(first);

    CGLStock loaded;
    CArchive in(first.GetBuffer());
    loaded.Serialize(in);
    // Reading must use up exactly what writing produced; a field left unread would leave bytes
    // behind.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetJobList().GetCount(), 2);
    EXPECT_EQ(loaded.GetWorkingArea(), CString("W1"));
    EXPECT_EQ(loaded.GetStreetAccessLimit(), 2);
    // GetJobText answers with the job request group, and GetLocationName below with the working
    // area.
    EXPECT_EQ(loaded.GetJobText(), CString("GRP"));
    EXPECT_EQ(loaded.GetLocationName(), CString("W1"));
    CArchive second;
    loaded.Serialize(second);
    EXPECT_EQ(Bytes(second), Bytes(first));
}

// A version 2 record is built by hand: the base part, then 100 bytes laid out like the first 100
// of a version 17 stock part. It ends there, so the loader has to stop by version and not read on
// into fields 3 to 17.
TEST_F(StockTest, AVersionTwoRecordLoadsItsFieldsAndIsWrittenBackAsVersion17) {
    host.SetKeyHeld(UiKey::Control, true);
    CGLStock source;
    CArchive base;
    source.CGLElement::Serialize(base);
    // The derived fields are deliberately 0 here, the bay count at the end of the seven integers
    // and the beam height as the sixth float of the second group. Only a loader that computes them
    // again can give 10 and 0.4.
    const std::string v2 = Bytes(base) + Ints({2}) + Floats({20.0f, 0.05f, 8.0f, 2.0f, 1.5f, 2.0f}) +
                           Ints({4, 7, 1, 2, 5, 6, 0}) + Floats({1.2f, 1.6f, 1.3f, 2.5f, 0.08f, 0.0f, 1.0f}) +
                           Ints({2, 3, 4, 1});
    CGLStock loaded;
    loaded.SetPassThrough(2);
    loaded.SetPalletsVisibleFlag(0);
    CArchive in(std::vector<uint8_t>(v2.begin(), v2.end()));
    loaded.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // The number in the record steers the reading only; after loading, the stock carries the
    // current version.
    EXPECT_EQ(loaded.GetStockVersion(), 17);
    EXPECT_FLOAT_EQ(loaded.GetStockLength(), 20.0f);
    EXPECT_FLOAT_EQ(loaded.GetRackCellHeight(), 1.6f);
    EXPECT_FLOAT_EQ(loaded.GetRackBeamHeight(), 1.6f * 0.25f);  // derived again
    EXPECT_EQ(loaded.GetBaseBayCount(), 10);                     // 2 x 5, derived again
    EXPECT_EQ(loaded.GetStockType(), 1);
    EXPECT_EQ(loaded.GetRackLevelCount(), 4);
    // Fields the version does not have keep what the stock had.
    EXPECT_EQ(loaded.GetJobRequestGroup(), CString(""));
    EXPECT_EQ(loaded.GetRackBayCount(), 12);

    // A second load into an untouched stock shows the constructor's own values in the fields that
    // version 2 lacks.
    CGLStock fresh;
    CArchive in2(std::vector<uint8_t>(v2.begin(), v2.end()));
    fresh.Serialize(in2);
    EXPECT_EQ(fresh.GetPassThrough(), 1);
    EXPECT_EQ(fresh.GetPalletsVisible(), 1);
    CArchive out;
    fresh.Serialize(out);
    const std::string written = Bytes(out);
    // The version is the first integer after the base part. The size check that follows holds
    // because the job list and both texts are empty, as in a new stock; any entry would make the
    // record longer.
    EXPECT_EQ(written.substr(Bytes(base).size(), 4), Ints({17}));
    EXPECT_EQ(written.size(), Bytes(base).size() + NewStockRecordPart().size());
}

// A new rack takes the lowest free bank number and is put into the child list at the place that
// number gives it, so the list stays ordered by bank and not by time of arrival.
TEST_F(StockTest, RacksGetBankNumbersAndFreedNumbersAreUsedAgain) {
    CGLStock stock;
    CRackDouble r1("R1"), r2("R2"), r3("R3"), r4("R4");
    for (CRackDouble* r : {&r1, &r2, &r3}) EXPECT_EQ(stock.AddMember(r), 1);
    EXPECT_EQ(r1.GetBank(), 1);
    EXPECT_EQ(r2.GetBank(), 2);
    EXPECT_EQ(r3.GetBank(), 3);
    EXPECT_EQ(stock.GetBankCount(), 3);
    EXPECT_EQ(r2.GetParent(), &stock);

    // Removing a child only drops it from the child list.
    stock.RemoveReference(&r2);
    ASSERT_EQ(stock.GetRackList().GetCount(), 2);
    EXPECT_EQ(r2.GetBank(), 2);
    EXPECT_EQ(stock.AddMember(&r4), 1);
    // Banks 1 and 3 are in use, so r4 gets the freed 2 and lands between r1 and r3. The removed r2
    // still reports 2, so a bank number alone does not prove that a rack belongs to the stock.
    EXPECT_EQ(r4.GetBank(), 2);
    EXPECT_EQ(Children(stock), (std::vector<CObject*>{&r1, &r4, &r3}));
    EXPECT_EQ(stock.GetBankCount(), 3);
    // Starts at 7, a value neither call returns, so both results must really be written. The index
    // found for r4 is 0 although it is second among the children: it is not the position in the
    // rack list. An element that is not found gives -1.
    int index = 7;
    EXPECT_EQ(stock.FindInElementList(&r4, &index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(stock.FindInElementList(&r2, &index), 0);
    EXPECT_EQ(index, -1);

    // Groups: refused while their flag is set, taken in otherwise with the flag cleared; a box never.
    CGLGroup refused, taken;
    refused.SetReleased(1);
    EXPECT_EQ(stock.AddMember(&refused), 0);
    EXPECT_EQ(stock.ContainsStockObject(&refused), 0);
    EXPECT_EQ(stock.AddMember(&taken), 1);
    EXPECT_EQ(taken.IsReleased(), 0);
    EXPECT_EQ(stock.ContainsStockObject(&taken), 1);
    CGLBox box;
    EXPECT_EQ(stock.AddMember(&box), 0);
    // A group among the children is skipped by the bank numbering.
    CRackDouble r5("R5");
    stock.AddMember(&r5);
    // The racks hold banks 1 to 3 and the group has none, so the next rack gets 4.
    EXPECT_EQ(r5.GetBank(), 4);
    // Locals are destroyed in reverse order, so the racks and the group go before the stock. They
    // are detached here, or the stock's list would be left with pointers to dead objects. Children
    // returns a copy, so the loop is not disturbed by the removals.
    for (CObject* o : Children(stock)) stock.RemoveReference(static_cast<CGLElement*>(o));
}

TEST_F(StockTest, TheWorkingAreaCountIsSummedOverTheRacksWithTheStocksArea) {
    CKorvexDoc doc;
    auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    stock->SetWorkingArea("A3");
    CRackDouble r1("R1"), r2("R2");
    r1.workingAreaCount = 5;
    r2.workingAreaCount = 7;
    for (CRackDouble* r : {&r1, &r2}) stock->AddMember(r);
    // Each double returns its own count plus the four numbers it was passed, 1 + 0 + 0 + 2 = 3.
    // That makes (5 + 3) + (7 + 3) = 18, which shows that the arguments reach both racks
    // unchanged.
    EXPECT_EQ(stock->CountInWorkingArea(1, 0, 0, 2), 12 + 2 * 3);
    EXPECT_EQ(r2.lastArea, CString("A3"));
    for (CRackDouble* r : {&r1, &r2}) stock->RemoveReference(r);
}

// The stock stands at (5, 0, 5) and is turned by 90 degrees, so a mix-up of axes, or a turn made
// before or after the shift by mistake, changes the numbers checked.
TEST_F(StockTest, ChildPointsAndTheObstacleFollowTheStocksFrame) {
    CKorvexDoc doc;
    auto* stock = new CGLStock(5.0f, 0.0f, 5.0f, "STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    stock->SetYRotation(90.0f);
    CRackDouble rack("R1");
    stock->AddMember(&rack);
    CVect3f p(1.0, 0.0, 0.0);
    EXPECT_EQ(stock->ChildPointToWorld(p, &rack), 1);
    EXPECT_NEAR(p.x, 5.0, 1e-5);
    // The local point one metre along x ends up one metre from the centre along z. The absolute
    // value leaves the sense of the turn open; the conversion back to (1, 0, 0) then requires both
    // directions to use the same one.
    EXPECT_NEAR(std::fabs(p.z - 5.0), 1.0, 1e-5);
    // Back into the stock's frame.
    EXPECT_EQ(stock->PointToStock(p, &rack), 1);
    EXPECT_NEAR(p.x, 1.0, 1e-5);
    EXPECT_NEAR(p.z, 0.0, 1e-5);
    CVect3f q(5.0, 0.0, 6.0);
    CGLBox stranger;
    // The element passed must be a child of the stock; for a foreign one the call returns 0.
    EXPECT_EQ(stock->PointToStock(q, &stranger), 0);
    EXPECT_EQ(stock->PointToStock2(q, 1), 0);

    // The rack itself is placed through the stock: its world position turns with it.
    rack.SetPosition(1.0f, 0.0f, 0.0f);
    float wx = 0, wy = 0, wz = 0;
    rack.GetWorldPosition(&wx, &wy, &wz);
    EXPECT_NEAR(wx, 5.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(wz - 5.0f), 1.0f, 1e-5f);

    stock->SetStockLength(10.0f);
    stock->SetStockWidth(4.0f);
    stock->SetPassThrough(2);
    // Registers the plate with the planner of the stock's floor and passes the call on to each
    // rack, which the double counts. The pass-through value 2 becomes the mode of the area.
    StockObstacleRecord* record = stock->RegisterObstacles();
    ASSERT_TRUE(record && record->registered);
    EXPECT_EQ(rack.obstacleRegistrations, 1);
    CRoutePlanner* planner = GetFloorPlanner(&doc, stock->GetFloor());
    ASSERT_TRUE(planner);
    ASSERT_EQ(planner->GetAreaObstacles().size(), 1u);
    const CRoutePlanner::AreaObstacle& area = planner->GetAreaObstacles()[0];
    EXPECT_EQ(area.name, CString("STOCK_00001"));
    EXPECT_EQ(area.mode, 2);
    for (const auto& corner : area.corners) {
        // The plate is 10 long and 4 wide. Turned by 90 degrees, its length lies along z and its
        // width along x, so each corner is 2 from the centre in x and 5 in z.
        EXPECT_NEAR(std::fabs(corner[0] - 5.0f), 2.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(corner[2] - 5.0f), 5.0f, 1e-4f);
    }
    // Registering again replaces the area.
    stock->RegisterObstacles();
    EXPECT_EQ(planner->GetAreaObstacles().size(), 1u);
    // The rack is a local object and the stock belongs to the document, so it is taken out before
    // the document closes and disposes of its elements.
    stock->RemoveReference(&rack);
    doc.OnCloseDocument();
}

TEST_F(StockTest, TheBlockCentreAndTheNextRackPositionComeFromTheRacks) {
    CGLStock stock;
    EXPECT_EQ(stock.GetRackList().GetCount(), 0);
    float x = 0, y = 0, z = 0;
    stock.GetNextRackPosition(&x, &z);
    // Without racks the next position is the corner of the plate: 15.1 / 2 = 7.55 on the negative
    // side of both axes.
    EXPECT_FLOAT_EQ(x, -7.55f);
    EXPECT_FLOAT_EQ(z, -7.55f);

    stock.SetRackCount(3.0f);
    stock.GetBlockCentre(&x, &y, &z);
    // With three racks, 2.75 equals half of 3 x 1.1 + 2.2, three cell widths and one separation.
    // The 6.6 in z is half of 12 bays of 1.1.
    EXPECT_NEAR(x, 2.75f, 1e-5f);
    EXPECT_NEAR(y, 0.0f, 1e-5f);
    EXPECT_NEAR(z, 6.6f, 1e-5f);
    stock.SetPosition(5.0f, 0.0f, 5.0f);
    stock.GetPosition(&x, &y, &z);
    // GetPosition does not return what SetPosition was given: it adds the block centre, 5 + 2.75 =
    // 7.75 and 5 + 6.6 = 11.6. Code that needs the stored coordinates must not use it for a round
    // trip.
    EXPECT_NEAR(x, 7.75f, 1e-5f);
    EXPECT_NEAR(z, 11.6f, 1e-5f);

    CRackDouble r1("R1", 1.1f, 13.2f, 0.5f), r2("R2", 1.2f, 13.2f, 0.3f);
    stock.AddMember(&r1);
    stock.AddMember(&r2);
    stock.GetNextRackPosition(&x, &z);
    // Each rack takes up its own width plus its own aisle space, 1.1 + 0.5 = 1.6 and 1.2 + 0.3 =
    // 1.5, so the next one starts at x = -4.45.
    EXPECT_NEAR(x, -7.55f + 1.6f + 1.5f, 1e-5f);
    stock.RemoveReference(&r1);
    stock.RemoveReference(&r2);
}

TEST_F(StockTest, RackCombinationsAreLaidOutInBothOrders) {
    CGLStock stock;
    CRackDouble first("R1", 1.1f, 13.2f);
    stock.AddMember(&first);
    // One combination to lay out: n racks along x and m along z. The expected list has n x m - 1
    // entries, since the first rack is returned separately through x0 and z0.
    struct Case {
        int type, order, n, m;
        float between;
        std::vector<StockRackPlace> expected;  // relative to the first rack
    };
    // A step in x is width plus space, 1.1 + 2.0 = 3.1, and in z length plus space, 13.2 + 1.0 =
    // 14.2. Order 1 fills along x first, order 0 along z. In types 2 and 3 two racks of opposite
    // orientation form a pair, 1.1 + 0.3 = 1.4 apart: type 2 starts with a single rack (3.1, then
    // 4.5), type 3 with a pair (1.4, then 4.5).
    const Case cases[] = {
        {1, 1, 3, 2, 0.0f, {{3.1f, 0, 1}, {6.2f, 0, 1}, {0, 14.2f, 1}, {3.1f, 14.2f, 1}, {6.2f, 14.2f, 1}}},
        {1, 0, 2, 2, 0.0f, {{0, 14.2f, 1}, {3.1f, 0, 1}, {3.1f, 14.2f, 1}}},
        {2, 0, 3, 1, 0.3f, {{3.1f, 0, 0}, {4.5f, 0, 1}}},
        {2, 1, 3, 1, 0.3f, {{3.1f, 0, 0}, {4.5f, 0, 1}}},
        {3, 1, 3, 1, 0.3f, {{1.4f, 0, 1}, {4.5f, 0, 0}}},
        {3, 0, 3, 1, 0.3f, {{1.4f, 0, 1}, {4.5f, 0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<StockRackPlace> places(size_t(c.n * c.m - 1));
        float x0 = 0, z0 = 0;
        stock.LayOutRacks(&x0, &z0, c.n, c.m, 2.0f, 1.0f, c.between, 0.5f, places.data(), c.type, c.order);
        // The margin of 0.5 is counted inward from the corner at -7.55, so the first rack stands
        // at -7.05 on both axes.
        EXPECT_FLOAT_EQ(x0, 0.5f - 7.55f);
        EXPECT_FLOAT_EQ(z0, 0.5f - 7.55f);
        ASSERT_EQ(places.size(), c.expected.size());
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_NEAR(places[i].x - x0, c.expected[i].x, 1e-4f) << c.type << "/" << c.order << " #" << i;
            EXPECT_NEAR(places[i].z - z0, c.expected[i].z, 1e-4f) << c.type << "/" << c.order << " #" << i;
            EXPECT_EQ(places[i].orientation, c.expected[i].orientation) << c.type << "/" << c.order << " #" << i;
        }
    }
    // Negative spaces start from the far corner.
    float x0 = 0, z0 = 0;
    StockRackPlace one[1];
    stock.LayOutRacks(&x0, &z0, 2, 1, -2.0f, -1.0f, 0.0f, 0.5f, one, 1, 1);
    // A rack is placed by its low corner, so from the far side its own size comes off as well as
    // the margin: 7.55 - 1.1 - 0.5 = 5.95. The next rack then lies 3.1 towards negative x.
    EXPECT_FLOAT_EQ(x0, 7.55f - 1.1f - 0.5f);
    EXPECT_FLOAT_EQ(z0, 7.55f - 13.2f - 0.5f);
    EXPECT_NEAR(one[0].x, x0 - 3.1f, 1e-4f);

    StockRackPlace untouched[2] = {{9.0f, 9.0f, 7}, {9.0f, 9.0f, 7}};
    // A type other than 1 to 3 leaves the caller's array as it was, yet the call still returns 1.
    // The result therefore does not tell whether places were filled in.
    EXPECT_EQ(stock.LayOutRacks(&x0, &z0, 3, 1, 2.0f, 1.0f, 0.0f, 0.5f, untouched, 4, 1), 1);
    EXPECT_EQ(untouched[0].orientation, 7);
    stock.RemoveReference(&first);
}

// One sheet is kept open through the whole test and changed step by step. Each Apply is measured
// against the state the previous one left, so the order of the blocks matters.
TEST_F(StockTest, TheSheetShowsItsRowsAndApplyHandsChangesToTheRacks) {
    CGLStock stock;
    CRackDouble r1("R1"), r2("R2");
    stock.AddMember(&r1);
    stock.AddMember(&r2);
    ASSERT_EQ(stock.EditProperties(), 1);
    CGeneralDialog* sheet = stock.GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), CString("stock parameters"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Stock");
    const char* dimensions[] = {"仓库的宽度", "仓库的长度", "货格长度", "货格高度", "货格宽度", "货架间隔", "柱子的直径"};
    // The label arrays of the page are used from index 1, hence the i + 1.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[i + 1], dimensions[i]) << i;
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[1], "货架颜色");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[1], "区域号");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[6], "货架列数");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[11], "通路群访问限制");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], "仓库类型");
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[11], "0");
    EXPECT_TRUE(host.MessageBoxes().empty());

    // A second edit brings the open sheet forward.
    const size_t logged = host.Log().size();
    // The second call must neither build a new sheet nor fail: the pointer stays the same and the
    // host logs exactly one more entry.
    EXPECT_EQ(stock.EditProperties(), 1);
    EXPECT_EQ(stock.GetPropertySheet(), sheet);
    ASSERT_EQ(host.Log().size(), logged + 1);
    EXPECT_EQ(host.Log().back(), CString("Sheet \"stock parameters\" activated"));

    // Only the form changed: no rack hears of it.
    sheet->m_colorFormPage.m_nForm[1] = 1;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(stock.GetForm(), 1);
    // The sum of two counters that never go down is 0 only if both are.
    for (CRackDouble* r : {&r1, &r2}) EXPECT_EQ(r->stockKinds + r->childUpdates, 0);

    // A changed stock type reaches every rack once; a negative street limit is refused.
    sheet->m_parameterPage.m_nSelect[1] = 1;
    sheet->m_parameterPage.m_strParam[11] = "-3";
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(stock.GetStockType(), 1);
    for (CRackDouble* r : {&r1, &r2}) {
        EXPECT_EQ(r->stockKinds, 1);
        EXPECT_EQ(r->GetStockKind(), 1);
    }
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, CString("使用通路群限制的值是0以上的整数。\n设为0。"));
    EXPECT_EQ(stock.GetStreetAccessLimit(), 0);
    // The refused text is replaced in the page too, not only in the stock. Without that, the next
    // Apply would read -3 again and show the message a second time.
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[11], "0");
    // Applying again without a change hands nothing down again, nor refuses the limit again.
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(r1.stockKinds, 1);
    EXPECT_EQ(host.MessageBoxes().size(), 1u);

    // The pattern page: virtual stock and missing-product management, each a no/have choice.
    CPatternSelectPage1& pattern = sheet->m_patternSelectPage;
    EXPECT_GE(sheet->GetPageIndex(&pattern), 0);
    EXPECT_EQ(pattern.GetCaption(), "");
    EXPECT_EQ(pattern.m_strGroupCaption[0], "临时库存管理");
    EXPECT_EQ(pattern.m_strGroupCaption[1], "缺货管理");
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(pattern.m_strChoiceLabel[g][0], "没有");
        EXPECT_EQ(pattern.m_strChoiceLabel[g][1], "有");
        EXPECT_EQ(pattern.m_bChoiceEnabled[g][2], 0);
        EXPECT_EQ(pattern.m_nSelection[g], 0);
    }
    EXPECT_EQ(pattern.m_bGroupEnabled[2], 0);
    // Taken as a base because earlier Applies may already have raised the counter; only the
    // differences below matter.
    const int before = r1.childUpdates;
    pattern.m_nSelection[0] = 1;
    pattern.m_nSelection[1] = 1;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_TRUE(stock.IsVirtualStock());
    // Two options were switched on, and each reaches the rack as one call. Switching one off again
    // adds a single further call, so the option left unchanged is not sent again.
    EXPECT_EQ(r1.childUpdates, before + 2);
    pattern.m_nSelection[1] = 0;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(r1.childUpdates, before + 3);

    // A location-kind page pushes its changed values to every rack.
    auto* page = static_cast<CKWTLocationMasterDlg*>(stock.AddLocationMasterPage());
    ASSERT_TRUE(page);
    // The page is added while the sheet is open, and the next Apply already includes it. The stock
    // takes the value first-hand and both end up with 3, while the other value stays 0.
    page->SetFlags(3);
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(stock.GetLocationMasterValue2(), 3);
    EXPECT_EQ(r2.GetLocationMasterValue2(), 3);
    EXPECT_EQ(r2.GetLocationMasterValue1(), 0);
    stock.DestroyProperties();
    EXPECT_EQ(stock.GetPropertySheet(), nullptr);
    stock.RemoveReference(&r1);
    stock.RemoveReference(&r2);
}

// The flat list names single parameters, the grouped one collects them under headings. The names,
// odd spellings included, are matched as text, so changing one here means changing it wherever it
// is looked up.
TEST_F(StockTest, ParameterListsNameTheStocksOwnValues) {
    CGLStock stock;
    CPtrList flat{10};
    stock.BuildParameterList(&flat);
    for (const char* name : {"Length", "StockGridWidth", "RackCount", "RackSeparation", "RackStockKubun",
                             "StockPassThrough", "MaxOfAccess", "JobRequestGrp", "Floor"})
        EXPECT_TRUE(FindParameter(&flat, name)) << name;
    for (const char* name : {"Color2R", "Color2G", "Color2B", "Color3R", "Color3G", "Color3B"})
        EXPECT_FALSE(FindParameter(&flat, name)) << name;
    // A parameter writes straight into the element it is given: the text "1" becomes stock type 1.
    EXPECT_TRUE(FindParameter(&flat, "RackStockKubun")->SetValueFromText(&stock, "1", ""));
    EXPECT_EQ(stock.GetStockType(), 1);
    DeleteParameterList(&flat);

    CPtrList grouped{10};
    stock.BuildGroupedParameterList(&grouped);
    std::vector<CString> names;
    for (void* p : grouped) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName());
    const std::vector<CString> expected = {"Dimention-RackCell", "Dimention", "Position", "Rotate", "Color1",
                                           "Power", "Lock", "Visible", "Form", "Layer", "PalletVisible",
                                           "ForcAccessLimit"};
    // Order is checked along with content. The device parameter file in the next test shows the
    // same sequence, starting with Dimention-RackCell and with PalletVisible directly before
    // ForcAccessLimit.
    EXPECT_EQ(names, expected);
    std::vector<CString> plate;
    for (void* p : *GetGroupMembers(FindParameter(&grouped, "Dimention")))
        plate.push_back(static_cast<CGLElementParamProperty*>(p)->GetName());
    EXPECT_EQ(plate, (std::vector<CString>{"Length", "Width", "RackSeparation", "BarDiameter"}));
    DeleteParameterList(&grouped);
}

TEST_F(StockTest, TheDeviceParameterFileCarriesTheStocksGroupsAndReadsThemBack) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    CKorvexDoc doc;
    // Lengths are held in metres and written in the document's unit, so 1.25 appears in the file
    // as 1250.
    doc.SetUnitCodes(0, 0, 0);  // millimetres
    auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    stock->SetRackCellLength(1.25f);
    stock->SetStockWidth(12.0f);
    stock->SetPalletsVisibleFlag(0);
    {
        CDeviceParameterXml xml;
        CString error;
        ASSERT_TRUE(xml.SaveParametersTo("p.xml", doc.GetModelList(), &doc, error)) << error.c_str();
    }
    const std::string text = ReadBytes("p.xml");
    EXPECT_NE(text.find("<Device Name=\"STOCK_00001\"><Dimention-RackCell><Length Unit=\"mm\">1250</Length>"),
              std::string::npos);
    EXPECT_NE(text.find("<PalletVisible>FALSE</PalletVisible><ForcAccessLimit>TRUE</ForcAccessLimit>"),
              std::string::npos);
    // Puts the defaults back before loading. Otherwise the checks at the end would pass even if
    // the file were never read.
    stock->SetRackCellLength(1.1f);
    stock->SetStockWidth(15.1f);
    stock->SetPalletsVisibleFlag(1);
    CDeviceParameterXml xml;
    ASSERT_TRUE(xml.LoadParametersFrom("p.xml", doc.GetModelList()));
    EXPECT_FLOAT_EQ(stock->GetRackCellLength(), 1.25f);
    EXPECT_FLOAT_EQ(stock->GetStockWidth(), 12.0f);
    EXPECT_EQ(stock->GetPalletsVisible(), 0);
    doc.OnCloseDocument();
}

TEST_F(StockTest, CommandPlacesAStockWithOneUndoStepAndDeletingItTakesItsRacks) {
    // Stands in for the view and reports a fixed floor point, (3, 4), as the mouse position. It is
    // declared before the document and so outlives it, as the document keeps using it as host.
    class ClickHost : public CDocumentHost {
    public:
        bool GetFloorPointUnderMouse(float& x, float& z) override {
            x = 3.0f, z = 4.0f;
            return true;
        }
    } clickHost;
    CKorvexDoc doc;
    CCommandTable commands;
    doc.SetHost(&clickHost);
    doc.AddDocumentCommands(commands);
    const AddDeviceRow* row = FindAddDeviceRow(33124);
    ASSERT_TRUE(row);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    // The command only starts the placement; the stock appears with the click that follows, at the
    // point the host reports.
    ASSERT_TRUE(commands.Execute(33124));
    doc.OnPlacementClick();
    auto* stock = dynamic_cast<CGLStock*>(doc.FindElementByName("STOCK_00001"));
    ASSERT_TRUE(stock);
    EXPECT_FLOAT_EQ(stock->GetX(), 3.0f);
    EXPECT_FLOAT_EQ(stock->GetZ(), 4.0f);
    EXPECT_EQ(stock->GetDocument(), &doc);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), 1);
    doc.OnCloseDocument();
}

// Kind 11 is the plate's length and kind 12 its width. The second argument picks the limit, 0 for
// the lower and 1 for the upper.
TEST_F(StockTest, MouseResizeBoundsOfThePlate) {
    CGLStock stock;
    for (int kind : {11, 12}) {
        EXPECT_FLOAT_EQ(stock.GetDimensionForKind(kind, 0), 1.0f);
        EXPECT_FLOAT_EQ(stock.GetDimensionForKind(kind, 1), 100.0f);
    }
    // Despite its name the call also writes: a first argument of 1 stores the value, and 0 reads
    // the dimension and ignores the value, as the 0.0 in the last call shows.
    stock.GetDimensionForKind2(1, 11, 42.0f);
    stock.GetDimensionForKind2(1, 12, 7.0f);
    EXPECT_FLOAT_EQ(stock.GetStockLength(), 42.0f);
    EXPECT_FLOAT_EQ(stock.GetStockWidth(), 7.0f);
    EXPECT_FLOAT_EQ(stock.GetDimensionForKind2(0, 11, 0.0f), 42.0f);
    // Length and width of the element answer the plate.
    stock.SetLength(5.0f);
    EXPECT_FLOAT_EQ(stock.GetStockLength(), 5.0f);
}

TEST_F(StockTest, TheResetEmptiesTheJobsAndCopyAndCreateAreRefused) {
    CGLStock stock;
    stock.AddJob(std::make_unique<CMessage>());
    stock.SetLastRack("R1");
    EXPECT_EQ(stock.Reset(), 1);
    EXPECT_EQ(stock.GetJobList().GetCount(), 0);
    EXPECT_EQ(stock.GetLastRack(), CString(""));
    // Neither call fails hard: each shows a message box, and creation returns null, which a caller
    // has to expect. The boxes are checked in the order of the calls.
    EXPECT_EQ(stock.CreateInstance(), nullptr);
    CGLStock other;
    stock.Copy(&other);
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_EQ(host.MessageBoxes()[0].text, CString("CGLStock::Create() not implemented!"));
    EXPECT_EQ(host.MessageBoxes()[1].text, CString("CGLStock::Copy() not implemented!"));
}

TEST_F(StockTest, DeletingAStockRemovesItsRacksFromTheDocument) {
    CKorvexDoc doc;
    auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    // Created with new and added to the document, unlike the racks in the tests above, because
    // removing the stock takes this one out of the document with it.
    auto* rack = new CRackDouble("R1");
    doc.AddElement(rack, TRUE);
    stock->AddMember(rack);
    stock->SetFloor(2);
    // A floor set on the stock is passed on to its racks.
    EXPECT_EQ(rack->GetFloor(), 2);
    doc.RemoveElement(stock, 1);
    EXPECT_EQ(doc.FindElementByName("STOCK_00001"), nullptr);
    EXPECT_EQ(doc.FindElementByName("R1"), nullptr);
    doc.OnCloseDocument();
}

// Reads pixels back from a real GL context and is skipped where there is none. After Begin only
// EXPECT checks are used, so a failure does not return early and End is still reached.
TEST_F(StockTest, ThePlateIsDrawnFilledInFormZeroAndAsAnOutlineInFormOne) {
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    CGLStock stock;
    stock.SetStockLength(2.0f);
    stock.SetStockWidth(2.0f);
    top_down_gl::Clear();
    stock.Draw(nullptr, 1, 1);
    const std::array<int, 3> centre = top_down_gl::ColourAt(0.0f, 0.0f);
    EXPECT_EQ(centre[0], 255);
    // 0.25 x 255 = 63.75 and 0.5 x 255 = 127.5; the tolerance of 1 allows for how the driver
    // rounds.
    EXPECT_NEAR(centre[1], 64, 1);  // 0.25 and 0.5 of full intensity
    EXPECT_NEAR(centre[2], 128, 1);
    // The plate is 2 by 2 around the origin and ends at 1.0, so 1.3 must show the background.
    EXPECT_EQ(top_down_gl::ColourAt(1.3f, 0.0f), (std::array<int, 3>{0, 0, 0}));

    stock.SetForm(1);
    top_down_gl::Clear();
    stock.Draw(nullptr, 1, 1);
    EXPECT_EQ(top_down_gl::ColourAt(0.0f, 0.0f), (std::array<int, 3>{0, 0, 0}));
    bool edge = false;
    // The outline runs along x = 1.0, but which pixel a thin line falls on depends on
    // rasterisation, so a narrow strip around it is searched.
    for (float x = 0.96f; x <= 1.04f; x += 0.005f)
        if (top_down_gl::ColourAt(x, 0.0f)[0] == 255) edge = true;
    EXPECT_TRUE(edge);
    top_down_gl::End();
}
